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
#include "foundation/reflexion/TypesSimples.h"

class QIODevice;
class TEncodage;
struct TTypeInfo;

struct IFormatterTypesSimples : IInterface {
  static constexpr TGUID IID = "{19CEF9EA-8FAD-4D17-AABF-FB3AC0893777}"_guid;
  using Parent = IInterface;

  // EcrireBool/LireBool ... EcrireGUID/LireGUID: a pair per row of KV_TYPES_SIMPLES.
  KV_TYPES_SIMPLES(KV_DECLARER_TYPE_SIMPLE_ABSTRAIT)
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
