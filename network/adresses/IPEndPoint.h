#pragma once
// TIPEndPoint: an IPv4 address (owned) and a port in host byte order.
//
// Serialised form, through the formatter's typed writers:
//   Cardinal  the address value (network byte order: first octet lowest)
//   Word      for family 2 only: the port in network byte order
// (with the binary formatter: the four octets in order, then the port
// high byte first).

#include <netinet/in.h>

#include <memory>

#include "network/adresses/IPAddress.h"
#include "serialisation/objets/ObjetSerialisable.h"

class TIPEndPoint : public TSerialisableDerive<TIPEndPoint, TObjetSerialisable> {
 public:
  static constexpr const char* NomClasse = "TIPEndPoint";

  explicit TIPEndPoint(TLiberationAuto liberation = {});
  // The address is copied.
  TIPEndPoint(const TIPAddress& adresse, uint16_t port);
  TIPEndPoint(uint32_t adresse, uint16_t port);

  const TIPAddress& Address() const { return *FAdresse; }
  uint16_t Port() const { return FPort; }
  uint16_t AddressFamily() const { return FAdresse->AddressFamily(); }

  // "a.b.c.d:port".
  QString ToString() const;
  sockaddr_in VersSockAddr() const;

  void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;

 private:
  std::unique_ptr<TIPAddress> FAdresse;
  uint16_t FPort = 0;
};
