#pragma once
// IFormatter and the abstract formatter: typed values, class references by
// name, whole objects (their class, then their content) and named elements
// over one stream. TCustomFormatter holds what does not depend on the byte
// layout; the binary and text formatters give the layout.
//
// Ownership: a formatter is created without auto-free and freed by its
// creator (Liberer(), or TObjetPossede); with a controller its reference
// counting goes to that controller. Without a stream it makes a memory
// stream of its own; a stream given is owned only when asked.
// Threads: one user at a time. The meta-information lock is held only around
// class names and the creation of instances, never around an object's content.
//
// Failure rule: a short or malformed stream fails the read or write of a
// whole object with EReadError or EWriteError, whatever LeverExceptions
// says; LeverExceptions only chooses between a raise and -1 for the values
// read or written one by one outside an object.
//
// Objects read from a stream are created only from classes that have an
// instanciator, after their class was checked against the class the caller
// expects; their nesting is capped at ProfondeurObjetsMax. Lengths and counts
// read are bounded by the bytes left in the stream and by LongueurMaxFlux
// before anything is allocated.

#include <QIODevice>
#include <QString>
#include <cstdint>

#include "foundation/noyau/ExceptionsFlux.h"
#include "foundation/noyau/ObjetInterfacable.h"
#include "foundation/noyau/ObjetPossede.h"
#include "foundation/reflexion/FormatterTypesSimples.h"
#include "foundation/reflexion/InfosTypes.h"
#include "foundation/texte/Encodages.h"
#include "serialisation/formatters/FormatsSerialisation.h"
#include "serialisation/metainfo/MetaInfo.h"

// The interface handed to the objects being read by the owner of the
// formatter (its operations come with the base instantiators).
struct IContexteSerialisation : IInterface {
  static constexpr TGUID IID = "{665A926C-FCCC-4A68-93AB-744271BB08A1}"_guid;
  using Parent = IInterface;

 protected:
  ~IContexteSerialisation() = default;
};

struct IFormatter : IFormatterTypesSimples {
  static constexpr TGUID IID = "{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}"_guid;
  using Parent = IFormatterTypesSimples;
  virtual IPtr<IContexteSerialisation> GetContexteSerialisation() = 0;
  virtual void SetContexteSerialisation(IContexteSerialisation* contexte) = 0;
  // The object's class name ("NIL" for no object), then its content in `format`.
  virtual void EcrireObjet(IInterface* objet, TypeClasseFormatSerialisation format) = 0;
  // An object rebuilt from its class name, or null for "NIL". When
  // `classeAttendue` is given, a class that does not descend from it is
  // refused before anything is created. An object not counted by reference
  // (an exception, an object without auto-free) is the caller's to free
  // (LibererObjetLu).
  virtual IPtr<IInterface> LireObjet(TypeClasseFormatSerialisation format, TClass classeAttendue) = 0;
  virtual void EcrireObjetClasse(IInterface* objet, TypeClasseFormatSerialisation format) = 0;
  // As LireObjet, for objects not freed by reference counting: the object
  // itself, uncounted; the caller frees it.
  virtual IInterface* LireObjetClasse(TypeClasseFormatSerialisation format, TClass classeAttendue) = 0;

  IPtr<IInterface> LireObjet(TypeClasseFormatSerialisation format) { return LireObjet(format, nullptr); }

 protected:
  ~IFormatter() = default;
};

struct IBinaryFormatter : IFormatter {
  static constexpr TGUID IID = "{8108BB82-8C3D-43F2-9B13-B5E18CE1B96A}"_guid;
  using Parent = IFormatter;
  // A stream as an int32 size and its bytes.
  virtual int32_t EcrireFlux(QIODevice* flux) = 0;
  virtual int32_t LireFlux(QIODevice* flux) = 0;

 protected:
  ~IBinaryFormatter() = default;
};

// The limits of every reader (docs/formats/serialised-objects.md).
namespace LimitesFlux {
// The most bytes one length read from a stream may announce (the frame limit).
inline constexpr int64_t LongueurMaxFlux = 0x0C800000;
// The deepest nesting of objects inside objects a stream may hold.
inline constexpr int ProfondeurObjetsMax = 64;
// Bytes left to read in `flux`; for a sequential device, what it has now.
int64_t OctetsRestants(QIODevice* flux);
}  // namespace LimitesFlux

// Frees an object read from a stream: objects counted by reference go with
// the last reference (this one), the others (exceptions, objects created
// without auto-free) are freed here. `objet` is null afterwards.
void LibererObjetLu(IPtr<IInterface>& objet);

// The read and write errors of the layouts, with the run-time library's texts.
EReadError CreerErreurLecture();
EWriteError CreerErreurEcriture();
// A transfer that answered -1 (the formatter's exceptions off) as the error.
inline void ExigerLu(int32_t octets) {
  if (octets < 0) throw CreerErreurLecture();
}
inline void ExigerEcrit(int32_t octets) {
  if (octets < 0) throw CreerErreurEcriture();
}

// The formatter's common part over the interface it implements (IFormatter,
// or IBinaryFormatter for the binary formatters); TCustomFormatter is the
// one over IFormatter.
template <class IFormatterImplemente>
class TCustomFormatterSur : public TImplemente<TObjetInterfacable, IFormatterImplemente> {
 public:
  TCustomFormatterSur(const TEncodage* encodage, bool leverExceptions, QIODevice* flux, bool possedeFlux,
                      IInterface* controleur);
  ~TCustomFormatterSur() override;

  // The formatter's class name, as messages show it.
  virtual const char* ClassName() const = 0;

  QIODevice* GetFlux() override { return FFlux; }
  const TEncodage* GetEncoding() override { return FEncodage; }
  void SetEncoding(const TEncodage* encodage) override { FEncodage = encodage; }
  bool GetLeverExceptions() override { return FLeverExceptions; }
  void SetLeverExceptions(bool lever) override { FLeverExceptions = lever; }
  IPtr<IContexteSerialisation> GetContexteSerialisation() override { return FContexte; }
  void SetContexteSerialisation(IContexteSerialisation* contexte) override { FContexte = contexte; }

  // Class references: the entry's name, or "NIL".
  [[nodiscard]] virtual int32_t EcrireMetaInfo(IMetaInfo* metaInfo);
  [[nodiscard]] virtual int32_t LireMetaInfo(IPtr<IMetaInfo>& metaInfo);
  // Bytes written before each value.
  virtual int32_t GetTailleEnteteValeur() { return 0; }

  int32_t EcrireInteger(int32_t v) override { return this->EcrireLongInt(v); }
  int32_t LireInteger(int32_t& v) override { return this->LireLongInt(v); }
  int32_t EcrireCardinal(uint32_t v) override { return this->EcrireLongWord(v); }
  int32_t LireCardinal(uint32_t& v) override { return this->LireLongWord(v); }
  int32_t EcrireReal(double v) override { return this->EcrireDouble(v); }
  int32_t LireReal(double& v) override { return this->LireDouble(v); }
  int32_t EcrireTClass(TClass classe) override;
  int32_t LireTClass(TClass& classe) override;
  // Byte after byte through EcrireByte/LireByte.
  int32_t EcrireOctets(const void* donnees, int32_t nombre) override;
  int32_t LireOctets(void* donnees, int32_t nombre) override;
  int32_t Write(const void* valeur, const TTypeInfo* type) override;
  int32_t Read(void* valeur, const TTypeInfo* type) override;

  void EcrireObjet(IInterface* objet, TypeClasseFormatSerialisation format) override;
  using IFormatter::LireObjet;
  IPtr<IInterface> LireObjet(TypeClasseFormatSerialisation format, TClass classeAttendue) override;
  void EcrireObjetClasse(IInterface* objet, TypeClasseFormatSerialisation format) override;
  IInterface* LireObjetClasse(TypeClasseFormatSerialisation format, TClass classeAttendue) override;

 protected:
  IFormatter* CommeFormatter() { return this; }
  const TEncodage* EncodageExige();
  [[noreturn]] void TypeNonPrisEnCharge(bool ecriture, const TTypeInfo* type) const;
  // Adds up the bytes of the parts of a value: -1 stays -1.
  static int32_t Cumuler(int32_t total, int32_t partie) { return total < 0 || partie < 0 ? -1 : total + partie; }
  // A short read or write of the stream: the read or write error with
  // exceptions on; otherwise -1, and the object being read or written fails.
  [[nodiscard]] int32_t EchecLecture();
  [[nodiscard]] int32_t EchecEcriture();

 private:
  QIODevice* FFlux = nullptr;
  bool FPossedeFlux = false;
  const TEncodage* FEncodage = nullptr;
  bool FLeverExceptions = true;
  IPtr<IContexteSerialisation> FContexte;
  int FProfondeurObjets = 0;
  // Short transfers so far: an object whose transfer adds one fails whole.
  int64_t FEchecsLecture = 0;
  int64_t FEchecsEcriture = 0;
};

extern template class TCustomFormatterSur<IFormatter>;
extern template class TCustomFormatterSur<IBinaryFormatter>;

using TCustomFormatter = TCustomFormatterSur<IFormatter>;
