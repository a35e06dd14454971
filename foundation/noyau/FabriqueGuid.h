#pragma once
// TBRFactoryGUID: new GUIDs (random, version 4) from the system's generator.

#include <QString>

#include "foundation/noyau/ClassesFinalisables.h"
#include "foundation/noyau/Guid.h"

class TBRFactoryGUID : public TClasseNonInstanciable {
 public:
  // Raises EInOutError when the system's generator fails.
  static TGUID CreateTGUID();
  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case.
  static QString CreateGUID();
  // 32 upper-case hexadecimal digits: the 16 bytes in memory order (D1 to D3
  // little-endian), no separator.
  static QString CreateGUIDHexa();
  static QString EnHexa(const TGUID& guid);
};
