#pragma once
// A control over which an in-place editor is placed: it gives the rectangle
// (in its own coordinates) for a kind of editor (0 text, 2 integer).

#include <QRect>

#include "foundation/noyau/Interface.h"

struct IControleFacadeEdition : IInterface {
  static constexpr TGUID IID = "{331FC059-5A73-43ED-A37E-DB928F064646}"_guid;
  using Parent = IInterface;
  virtual QRect RectangleEdition(int genre) = 0;

 protected:
  ~IControleFacadeEdition() = default;
};
