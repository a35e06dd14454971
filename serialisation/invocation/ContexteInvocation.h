#pragma once
// An invocator that gives the serialisation context of the calls it carries
// (for a peer: the interlocutor's associated interface); the caller writes
// the sent values and reads the returned ones with it.

#include "foundation/noyau/Interface.h"

struct IContexteInvocation : IInterface {
  static constexpr TGUID IID = "{B61C24E1-F533-4887-951B-7DF8D7A6D536}"_guid;
  using Parent = IInterface;
  // Null: no context.
  virtual IPtr<IInterface> GetContexteInvocation() = 0;

 protected:
  ~IContexteInvocation() = default;
};
