#pragma once
// IFormatterTypesSimples: writing and reading simple values over a stream,
// whatever the layout (the binary and text formatters give one each).
//
// Every operation answers the number of bytes it moved (value and any
// prefix), or -1 after a short transfer when exceptions are off; with
// exceptions on, a short transfer raises the stream's read or write error.
// A read stores into its argument only what it read. Values by type
// information (Write/Read) take the address of a value of the C++ type that
// the information describes. Elements group values under a name; layouts
// decide whether the name is written. A formatter is used by one thread.

#include <QString>
#include <cstdint>

#include "foundation/dates/DateTime.h"
#include "foundation/noyau/Guid.h"
#include "foundation/noyau/Interface.h"
#include "foundation/reflexion/MetaClasse.h"

class QIODevice;
class TEncodage;
struct TTypeInfo;

struct IFormatterTypesSimples : IInterface {
  static constexpr TGUID IID = "{19CEF9EA-8FAD-4D17-AABF-FB3AC0893777}"_guid;
  using Parent = IInterface;

  virtual int32_t EcrireBool(bool valeur) = 0;
  virtual int32_t LireBool(bool& valeur) = 0;
  virtual int32_t EcrireChar(char16_t valeur) = 0;  // one UTF-16 code unit
  virtual int32_t LireChar(char16_t& valeur) = 0;
  virtual int32_t EcrireShortInt(int8_t valeur) = 0;
  virtual int32_t LireShortInt(int8_t& valeur) = 0;
  virtual int32_t EcrireSmallInt(int16_t valeur) = 0;
  virtual int32_t LireSmallInt(int16_t& valeur) = 0;
  virtual int32_t EcrireLongInt(int32_t valeur) = 0;
  virtual int32_t LireLongInt(int32_t& valeur) = 0;
  virtual int32_t EcrireInt64(int64_t valeur) = 0;
  virtual int32_t LireInt64(int64_t& valeur) = 0;
  virtual int32_t EcrireInteger(int32_t valeur) = 0;
  virtual int32_t LireInteger(int32_t& valeur) = 0;
  virtual int32_t EcrireByte(uint8_t valeur) = 0;
  virtual int32_t LireByte(uint8_t& valeur) = 0;
  virtual int32_t EcrireWord(uint16_t valeur) = 0;
  virtual int32_t LireWord(uint16_t& valeur) = 0;
  virtual int32_t EcrireLongWord(uint32_t valeur) = 0;
  virtual int32_t LireLongWord(uint32_t& valeur) = 0;
  virtual int32_t EcrireCardinal(uint32_t valeur) = 0;
  virtual int32_t LireCardinal(uint32_t& valeur) = 0;
  virtual int32_t EcrireSingle(float valeur) = 0;
  virtual int32_t LireSingle(float& valeur) = 0;
  virtual int32_t EcrireDouble(double valeur) = 0;
  virtual int32_t LireDouble(double& valeur) = 0;
  virtual int32_t EcrireExtended(long double valeur) = 0;  // 80 bits in the layouts
  virtual int32_t LireExtended(long double& valeur) = 0;
  virtual int32_t EcrireReal(double valeur) = 0;
  virtual int32_t LireReal(double& valeur) = 0;
  virtual int32_t EcrireTDateTime(TDateTime valeur) = 0;
  virtual int32_t LireTDateTime(TDateTime& valeur) = 0;
  virtual int32_t EcrireString(const QString& valeur) = 0;
  virtual int32_t LireString(QString& valeur) = 0;
  virtual int32_t EcrireTClass(TClass valeur) = 0;
  virtual int32_t LireTClass(TClass& valeur) = 0;
  virtual int32_t EcrireGUID(const TGUID& valeur) = 0;
  virtual int32_t LireGUID(TGUID& valeur) = 0;
  virtual int32_t EcrireOctets(const void* donnees, int32_t nombre) = 0;
  virtual int32_t LireOctets(void* donnees, int32_t nombre) = 0;
  virtual int32_t Write(const void* valeur, const TTypeInfo* type) = 0;
  virtual int32_t Read(void* valeur, const TTypeInfo* type) = 0;
  virtual int32_t DebutEcritureElement(const QString& nom) = 0;
  virtual int32_t DebutLectureElement(const QString& nom) = 0;
  virtual int32_t FinEcritureElement() = 0;
  virtual int32_t FinLectureElement() = 0;
  virtual QIODevice* GetFlux() = 0;
  virtual const TEncodage* GetEncoding() = 0;
  virtual void SetEncoding(const TEncodage* encodage) = 0;
  virtual bool GetLeverExceptions() = 0;
  virtual void SetLeverExceptions(bool lever) = 0;

 protected:
  ~IFormatterTypesSimples() = default;
};
