#pragma once
// IServeur: the server component as the application and the services see
// it, found in the extension registry.

#include "foundation/noyau/Interface.h"

struct IServeur : IInterface {
  static constexpr TGUID IID = "{4BB83311-72B8-4400-A065-56720087C40D}"_guid;
  using Parent = IInterface;

 protected:
  ~IServeur() = default;
};

// The registered server, none when absent.
IPtr<IServeur> GetServeur();
