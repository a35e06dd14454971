/*
 * Joins an address and a port and converts the pair to text, to a sockaddr_in and to its
 * serialised form. The port is swapped on its way in or out, while the address is already in
 * network order and passes unchanged. Every constructor creates the address object, so the methods
 * use it without a null check.
 */
#include "network/adresses/IPEndPoint.h"

#include <cstring>

TIPEndPoint::TIPEndPoint(TLiberationAuto liberation)
    : TSerialisableDerive(liberation), FAdresse(std::make_unique<TIPAddress>(0u)) {}

TIPEndPoint::TIPEndPoint(const TIPAddress& adresse, uint16_t port)
    : FAdresse(std::make_unique<TIPAddress>(adresse.Adresse())), FPort(port) {}

TIPEndPoint::TIPEndPoint(uint32_t adresse, uint16_t port)
    : FAdresse(std::make_unique<TIPAddress>(adresse)), FPort(port) {}

QString TIPEndPoint::ToString() const { return FAdresse->ToString() + QLatin1Char(':') + QString::number(FPort); }

sockaddr_in TIPEndPoint::VersSockAddr() const {
  sockaddr_in adresse;
  std::memset(&adresse, 0, sizeof adresse);
  adresse.sin_family = AF_INET;
  adresse.sin_port = TIPAddress::HostToNetworkOrder(FPort);
  adresse.sin_addr.s_addr = FAdresse->Adresse();
  return adresse;
}

// Deserialiser reads in this same order; change both together.
void TIPEndPoint::Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation) {
  formatter->EcrireCardinal(FAdresse->Adresse());
  if (AddressFamily() == AF_INET_IPV4) formatter->EcrireWord(TIPAddress::HostToNetworkOrder(FPort));
}

void TIPEndPoint::Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation) {
  uint32_t adresse = FAdresse->Adresse();
  formatter->LireCardinal(adresse);
  FAdresse = std::make_unique<TIPAddress>(adresse);
  if (AddressFamily() == AF_INET_IPV4) {
    // Starts from the current port in network order, so that the swap below would restore FPort if
    // LireWord left the variable untouched.
    uint16_t port = TIPAddress::HostToNetworkOrder(FPort);
    formatter->LireWord(port);
    FPort = TIPAddress::NetworkToHostOrder(port);
  }
}
