/*
 * Packs strings into length-prefixed UTF-8 entries and unpacks them; appended bytes gather in
 * FOctets, while the reading side keeps no state.
 */
#include "foundation/reflexion/DebugStream.h"

#include "foundation/noyau/CodageOctets.h"

void TDebugStream::AjouterChaine(const QString& chaine) {
  const QByteArray utf8 = chaine.toUtf8();
  uint8_t compte[4];
  // The count is in UTF-8 bytes, not characters: a lone "é" gives 2, an empty string a bare zero
  // count.
  CodageOctets::EcrireLE(compte, int32_t(utf8.size()));
  FOctets.append(reinterpret_cast<const char*>(compte), 4);
  FOctets.append(utf8);
}

QStringList TDebugStream::Decoder(const char* octets, qsizetype taille) {
  QStringList chaines;
  std::span<const uint8_t> reste(reinterpret_cast<const uint8_t*>(octets), std::size_t(std::max<qsizetype>(taille, 0)));
  while (reste.size() > 1) {
    int32_t n = 0;
    if (!CodageOctets::Decoder(reste, n) || n < 0 || std::size_t(n) > reste.size()) break;
    chaines << QString::fromUtf8(reinterpret_cast<const char*>(reste.data()), n);
    reste = reste.subspan(std::size_t(n));
  }
  return chaines;
}
