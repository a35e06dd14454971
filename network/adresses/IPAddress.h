#pragma once
// TIPAddress: an IPv4 address. The value is kept as the sockets interface
// stores it: network byte order, the first octet in the lowest byte
// (10.0.0.1 is 0x0100000A). The family is always 2 (AF_INET).
//
// Parse removes every space, then reads the standard dotted forms; any other
// character (a host name, a tab, trailing text) makes the text no address.

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "foundation/noyau/Interface.h"

struct IErreur;

using TypeAddressIPV4InBytes = std::array<uint8_t, 4>;

inline constexpr uint16_t AF_INET_IPV4 = 2;

class TIPAddress {
 public:
  explicit TIPAddress(const TypeAddressIPV4InBytes& adresse);
  // A value in network byte order.
  explicit TIPAddress(uint32_t adresse);

  static std::unique_ptr<TIPAddress> Any();        // 0.0.0.0
  static std::unique_ptr<TIPAddress> Broadcast();  // 255.255.255.255
  static std::unique_ptr<TIPAddress> Loopback();   // 127.0.0.1

  // None when the text is not an address.
  static std::unique_ptr<TIPAddress> Parse(const QString& chaine);
  // The four octets, the first in `ip1`; all four 0 and false when invalid.
  static bool Parse(const QString& chaine, uint8_t& ip1, uint8_t& ip2, uint8_t& ip3, uint8_t& ip4);
  // None when the text is an address, else an error naming the text.
  [[nodiscard]] static IPtr<IErreur> TryParse(const QString& chaine);
  // The same, with the address written back in dotted form (empty when invalid).
  [[nodiscard]] static IPtr<IErreur> TryParse(const QString& chaine, QString& ipFormattee);

  static QString EnChaine(uint32_t adresse);
  QString ToString() const { return EnChaine(FAdresse); }

  bool IsLoopback() const { return (FAdresse & 0xFF) == 127; }
  // False when either is missing.
  static bool Equal(const TIPAddress* adresse1, const TIPAddress* adresse2);
  TypeAddressIPV4InBytes GetAddressBytes() const;

  uint32_t Adresse() const { return FAdresse; }
  uint16_t AddressFamily() const { return AF_INET_IPV4; }

  static uint16_t HostToNetworkOrder(uint16_t nombre);
  static uint32_t HostToNetworkOrder(uint32_t nombre);
  static uint64_t HostToNetworkOrder(uint64_t nombre);
  static uint16_t NetworkToHostOrder(uint16_t nombre) { return HostToNetworkOrder(nombre); }
  static uint32_t NetworkToHostOrder(uint32_t nombre) { return HostToNetworkOrder(nombre); }
  static uint64_t NetworkToHostOrder(uint64_t nombre) { return HostToNetworkOrder(nombre); }

 private:
  uint32_t FAdresse = 0;
};

// The four numbers of a dotted text, `ip[0]` first; 0.0.0.0 when the text is not an address.
std::array<uint32_t, 4> DecomposerAdresseIP(const QString& adresse);
// The same from an address in network order (sockaddr_in's s_addr).
std::array<uint32_t, 4> DecomposerAdresseIP(uint32_t adresseReseau);
bool EstAdresseIPValide(const QString& adresse);
