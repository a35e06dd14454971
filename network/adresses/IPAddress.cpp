/*
 * Converts IPv4 addresses between text, four octets and a 32-bit value. Parse, TryParse,
 * EstAdresseIPValide and the text form of DecomposerAdresseIP all read through LireAdresse, so
 * they agree on what is valid. The shifts take the first octet from the lowest byte, which matches
 * the result of inet_addr on a little-endian host.
 */
#include "network/adresses/IPAddress.h"

#include <arpa/inet.h>

#include <QtEndian>

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "serialisation/objets/Resultat.h"

RESOURCESTRING(BRIPAddress_RS_BRIPAddress_TryParse, "la chaîne %s n'est pas une adresse valide");

namespace {

bool LireAdresse(const QString& chaine, uint32_t& adresse) {
  QString texte = chaine;
  texte.remove(QLatin1Char(' '));
  // inet_addr answers the same all-ones value for this address as for a failure (INADDR_NONE), so
  // it has to be recognised before the call.
  if (texte == QLatin1String("255.255.255.255")) {
    adresse = 0xFFFFFFFFu;
    return true;
  }
  if (texte.isEmpty()) return false;
  for (QChar c : texte)
    if (c.unicode() > 0x7F || !(c.isLetterOrNumber() || c == QLatin1Char('.'))) return false;
  const QByteArray ascii = texte.toLatin1();
  const in_addr_t valeur = ::inet_addr(ascii.constData());
  if (valeur == INADDR_NONE) return false;
  adresse = uint32_t(valeur);
  return true;
}

}  // namespace

// 127, 0, 0, 1 gives 0x0100007F. Each octet is widened before its shift: left as uint8_t it would
// be promoted to a signed int, too small for an octet of 128 or more shifted by 24.
TIPAddress::TIPAddress(const TypeAddressIPV4InBytes& adresse)
    : FAdresse(uint32_t(adresse[0]) | uint32_t(adresse[1]) << 8 | uint32_t(adresse[2]) << 16 |
               uint32_t(adresse[3]) << 24) {}

TIPAddress::TIPAddress(uint32_t adresse) : FAdresse(adresse) {}

std::unique_ptr<TIPAddress> TIPAddress::Any() { return std::make_unique<TIPAddress>(0u); }
std::unique_ptr<TIPAddress> TIPAddress::Broadcast() { return std::make_unique<TIPAddress>(0xFFFFFFFFu); }
std::unique_ptr<TIPAddress> TIPAddress::Loopback() {
  return std::make_unique<TIPAddress>(TypeAddressIPV4InBytes{127, 0, 0, 1});
}

std::unique_ptr<TIPAddress> TIPAddress::Parse(const QString& chaine) {
  uint32_t adresse = 0;
  if (!LireAdresse(chaine, adresse)) return nullptr;
  return std::make_unique<TIPAddress>(adresse);
}

bool TIPAddress::Parse(const QString& chaine, uint8_t& ip1, uint8_t& ip2, uint8_t& ip3, uint8_t& ip4) {
  uint32_t adresse = 0;
  const bool valide = LireAdresse(chaine, adresse);
  if (!valide) adresse = 0;
  ip1 = uint8_t(adresse);
  ip2 = uint8_t(adresse >> 8);
  ip3 = uint8_t(adresse >> 16);
  ip4 = uint8_t(adresse >> 24);
  return valide;
}

IPtr<IErreur> TIPAddress::TryParse(const QString& chaine) {
  QString ignoree;
  return TryParse(chaine, ignoree);
}

IPtr<IErreur> TIPAddress::TryParse(const QString& chaine, QString& ipFormattee) {
  uint32_t adresse = 0;
  if (LireAdresse(chaine, adresse)) {
    ipFormattee = EnChaine(adresse);
    return nullptr;
  }
  ipFormattee.clear();
  return NouvelleErreur(Format(ChargerChaine(BRIPAddress_RS_BRIPAddress_TryParse), {chaine}));
}

QString TIPAddress::EnChaine(uint32_t adresse) {
  return QStringLiteral("%1.%2.%3.%4")
      .arg(adresse & 0xFF)
      .arg((adresse >> 8) & 0xFF)
      .arg((adresse >> 16) & 0xFF)
      .arg((adresse >> 24) & 0xFF);
}

bool TIPAddress::Equal(const TIPAddress* adresse1, const TIPAddress* adresse2) {
  // Two missing addresses are not equal either.
  if (!adresse1 || !adresse2) return false;
  return adresse1->FAdresse == adresse2->FAdresse;
}

TypeAddressIPV4InBytes TIPAddress::GetAddressBytes() const {
  return {uint8_t(FAdresse), uint8_t(FAdresse >> 8), uint8_t(FAdresse >> 16), uint8_t(FAdresse >> 24)};
}

// Reversing the bytes twice restores the number, which is why NetworkToHostOrder can call these
// same functions. On a little-endian host 80 (0x0050) becomes 0x5000; on a big-endian one nothing
// changes.
uint16_t TIPAddress::HostToNetworkOrder(uint16_t nombre) { return qToBigEndian(nombre); }
uint32_t TIPAddress::HostToNetworkOrder(uint32_t nombre) { return qToBigEndian(nombre); }
uint64_t TIPAddress::HostToNetworkOrder(uint64_t nombre) { return qToBigEndian(nombre); }

std::array<uint32_t, 4> DecomposerAdresseIP(const QString& adresse) {
  uint8_t a = 0, b = 0, c = 0, d = 0;
  TIPAddress::Parse(adresse, a, b, c, d);
  return {a, b, c, d};
}

std::array<uint32_t, 4> DecomposerAdresseIP(uint32_t adresseReseau) {
  return {adresseReseau & 0xFF, (adresseReseau >> 8) & 0xFF, (adresseReseau >> 16) & 0xFF, (adresseReseau >> 24) & 0xFF};
}

bool EstAdresseIPValide(const QString& adresse) {
  uint32_t valeur = 0;
  return LireAdresse(adresse, valeur);
}
