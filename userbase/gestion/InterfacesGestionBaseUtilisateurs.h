#pragma once
// The process's user base as its services reach it.

#include "foundation/noyau/Interface.h"

class TBaseXiUtilisateurs;

struct IGestionBaseUtilisateurs : IInterface {
  static constexpr TGUID IID = "{56456DC1-F35D-45B6-9B82-E6DA9D29EDFE}"_guid;
  using Parent = IInterface;
  // The base of tables; null when none is made.
  virtual TBaseXiUtilisateurs* GetBaseXi() = 0;

 protected:
  ~IGestionBaseUtilisateurs() = default;
};
