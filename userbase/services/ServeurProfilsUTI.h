#pragma once
// What the server-profile service needs of the server component, declared
// here so that the user base does not depend on the network layer, which
// implements it: the socket address of a peer's connection, the profile a
// connection serves, and the machine's local IPv4 addresses.

#include <netinet/in.h>

#include <QList>

#include "foundation/noyau/Interface.h"

struct IServeurProfilsUTI : IInterface {
  static constexpr TGUID IID = "{7C1D2E3F-4A5B-4C6D-8E9F-0A1B2C3D4E5F}"_guid;
  using Parent = IInterface;
  // False when no connection has that identifier.
  virtual bool LireAdresseClient(int32_t identConnexion, sockaddr_in& adresse) = 0;
  virtual void SetIdentProfilServeurConnexion(int32_t identConnexion, uint32_t identProfil) = 0;
  // In network byte order, as in sockaddr_in.
  virtual QList<uint32_t> AdressesLocalesIPv4() = 0;

 protected:
  ~IServeurProfilsUTI() = default;
};

// The identifier that stands for the controller itself (in process only).
inline constexpr int32_t IdentConnexionControleur = 2147483647;
