#pragma once
// The parameter serialisers by kind, and their factory from type information.
//
//   kind            size   written as (TBinaryFormatter)          complete form after the base's
//   Raw (Taille)    Taille Taille bytes, no length                Taille (Integer)
//   Interface (G)   4      object with class, or "NIL"            G (16 bytes)
//   Object          4      object with class, or "NIL"            nothing
//   Record          Taille its fields in order                    Taille, field list
//   String          4      string                                 nothing
//   TableauDynamique 4     Integer count, then the elements       element description
//   TableauOuvert   8      Integer last index, then the elements  element description
//   TableauTailleFixe n*e  the elements, no count                 element description, NombreElements
// In in/out mode an interface or object value is its content alone, and
// nothing when it is nil.
//
// Building (CreerSerialisateurParametre), by type kind: ordinals, floats,
// sets and 64-bit integers are raw (1, 2 or 4 bytes by ordinal type; Single 4,
// Double 8, Extended 10, Comp 8, Currency 8; a set of Min..Max
// TailleEnsemble bytes); classes are objects (the class is recorded for
// declaration); strings, records, interfaces (the type's GUID), static and
// dynamic arrays have their own kinds; the others (short strings, variants,
// pointers, class references...) get none. A record whose field offsets stop
// increasing has a variant part: from there one raw pseudo-field
// "PartieVariable" + the record's name, to the record's end.
//
// Safety of the local form: raw copies are made only of values whose C++
// bytes are the original bytes (numbers, sets, and records or arrays of them
// laid out as the original); types that do not meet this get no serialiser.
// A Boolean read is normalised to 0 or 1; an enumeration outside its values
// is refused. Counts and last indexes read are bounded by the bytes left
// before anything is allocated. An object value must be of the declared
// class (checked on the name before it is made); an interface value must be
// a counted object supporting the declared interface.

#include <QList>

#include "foundation/reflexion/InfosTypes.h"
#include "serialisation/invocation/InfosParametres.h"

// The classes met while serialisers are built (no duplicates).
class TInfosADeclarer {
 public:
  void Ajouter(TClass classe) {
    if (classe && !FClasses.contains(classe)) FClasses.append(classe);
  }
  const QList<TClass>& Classes() const { return FClasses; }

 private:
  QList<TClass> FClasses;
};

// An open array as a method receives it: the first element and the last index.
template <class T>
struct TTableauOuvert {
  const T* PtrValeurs = nullptr;
  int32_t TailleMoinsUn = -1;

  TTableauOuvert() = default;
  TTableauOuvert(const T* valeurs, qsizetype nombre) : PtrValeurs(valeurs), TailleMoinsUn(int32_t(nombre) - 1) {}
  qsizetype Nombre() const { return qsizetype(TailleMoinsUn) + 1; }
  const T& operator[](qsizetype i) const { return PtrValeurs[i]; }
  static const TTypeInfo* InfoType();
};

namespace detail_invocation {
TTypeInfo ConstruireTableauOuvert(const TTypeInfo* element, std::size_t tailleNative);
}

template <class T>
const TTypeInfo* TTableauOuvert<T>::InfoType() {
  static const TTypeInfo info = detail_invocation::ConstruireTableauOuvert(TypeInfoDe<T>(), sizeof(TTableauOuvert<T>));
  return &info;
}

// (Max - (Min div 8) x 8 + 8) div 8 bytes of a set type.
int32_t TailleEnsemble(const TTypeInfo* typeEnsemble);

// Null for a type without serialiser. `declarer` may be null.
IPtr<ISerialisateurParametre> CreerSerialisateurParametre(const QString& nomComplet, const TTypeInfo* type,
                                                          TInfosADeclarer* declarer);
IPtr<ISerialisateurParametre> CreerSerialisateurTableauOuvert(const QString& nomComplet, const TTypeInfo* typeElement,
                                                              TInfosADeclarer* declarer);

class TSerialisateurParametreRaw : public TSerialisableDerive<TSerialisateurParametreRaw, TSerialisateurParametre> {
 public:
  static constexpr const char* NomClasse = "TSerialisateurParametreRaw";
  using TSerialisableDerive::TSerialisableDerive;
  // `type`: the value's type, whose read values are checked (may be null).
  TSerialisateurParametreRaw(int32_t taille, std::size_t tailleNative, const TTypeInfo* type);

  int32_t Taille() const { return FTaille; }
  TConteneurParametre* CreerConteneur(TGestionnaireConteneurs& conteneurs, const QString& nom) override;
  void CopierValeur(const void* source, void* destination, bool libererObjets) override;
  void ViderValeur(void* adresse, bool libererObjets) override;
  void SerialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter, bool entreeSortie) override;
  void DeserialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter, bool entreeSortie) override;
  int32_t GetTaille() override { return FTaille; }
  void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void SerialiserTraceInfoInvocation(IFormatter* formatter) override;

 private:
  int32_t FTaille = 0;
  const TTypeInfo* FType = nullptr;
};

class TSerialisateurParametreInterface
    : public TSerialisableDerive<TSerialisateurParametreInterface, TSerialisateurParametre> {
 public:
  static constexpr const char* NomClasse = "TSerialisateurParametreInterface";
  using TSerialisableDerive::TSerialisableDerive;
  explicit TSerialisateurParametreInterface(const TGUID& guid);

  const TGUID& Guid() const { return FGuid; }
  TConteneurParametre* CreerConteneur(TGestionnaireConteneurs& conteneurs, const QString& nom) override;
  void CopierValeur(const void* source, void* destination, bool libererObjets) override;
  void ViderValeur(void* adresse, bool libererObjets) override;
  void SerialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter, bool entreeSortie) override;
  void DeserialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter, bool entreeSortie) override;
  int32_t GetTaille() override { return 4; }
  void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void SerialiserTraceInfoInvocation(IFormatter* formatter) override;

 private:
  TGUID FGuid;
};

// The value is a pointer to an object of the declared class, which descends
// from TObjetInterfacable through its first bases (as every class made with
// TImplemente or TSerialisableDerive).
class TSerialisateurParametreObject
    : public TSerialisableDerive<TSerialisateurParametreObject, TSerialisateurParametre> {
 public:
  static constexpr const char* NomClasse = "TSerialisateurParametreObject";
  using TSerialisableDerive::TSerialisableDerive;
  explicit TSerialisateurParametreObject(TClass classe);

  TConteneurParametre* CreerConteneur(TGestionnaireConteneurs& conteneurs, const QString& nom) override;
  void CopierValeur(const void* source, void* destination, bool libererObjets) override;
  void ViderValeur(void* adresse, bool libererObjets) override;
  void SerialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter, bool entreeSortie) override;
  void DeserialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter, bool entreeSortie) override;
  int32_t GetTaille() override { return 4; }

 private:
  TClass FClasse = nullptr;
};

class TSerialisateurParametreString
    : public TSerialisableDerive<TSerialisateurParametreString, TSerialisateurParametre> {
 public:
  static constexpr const char* NomClasse = "TSerialisateurParametreString";
  explicit TSerialisateurParametreString(TLiberationAuto liberation = {});

  TConteneurParametre* CreerConteneur(TGestionnaireConteneurs& conteneurs, const QString& nom) override;
  void CopierValeur(const void* source, void* destination, bool libererObjets) override;
  void ViderValeur(void* adresse, bool libererObjets) override;
  void SerialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter, bool entreeSortie) override;
  void DeserialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter, bool entreeSortie) override;
  int32_t GetTaille() override { return 4; }
};

class TSerialisateurParametreRecord
    : public TSerialisableDerive<TSerialisateurParametreRecord, TSerialisateurParametre> {
 public:
  static constexpr const char* NomClasse = "TSerialisateurParametreRecord";
  explicit TSerialisateurParametreRecord(TLiberationAuto liberation = {});

  void SetTaille(int32_t taille) { FTaille = taille; }
  TListeInfoParametresServiceInvocable& Champs() { return *FChamps; }

  TInfoParametreServiceInvocable* GetInfoParametre(const QString& nom) override { return FChamps->GetParametre(nom); }
  void AjouterInfosParNomComplet(TInfosParametresParNomComplet& infos) override {
    FChamps->EnregistrerParametres(infos);
  }
  TConteneurParametre* CreerConteneur(TGestionnaireConteneurs& conteneurs, const QString& nom) override;
  void ViderConteneur(TConteneurParametre* conteneur, bool libererObjets) override;
  void PreparerEnvoi(TConteneurParametre* conteneur) override;
  void TerminerReception(TConteneurParametre* conteneur) override;
  void CopierValeur(const void* source, void* destination, bool libererObjets) override;
  void ViderValeur(void* adresse, bool libererObjets) override;
  void SerialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter, bool entreeSortie) override;
  void DeserialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter, bool entreeSortie) override;
  int32_t GetTaille() override { return FTaille; }
  void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void SerialiserTraceInfoInvocation(IFormatter* formatter) override;

 private:
  int32_t FTaille = 0;
  TObjetPossede<TListeInfoParametresServiceInvocable> FChamps;
};

// The array kinds: one element description "Elements".
class TSerialisateurParametreTableau
    : public TSerialisableDerive<TSerialisateurParametreTableau, TSerialisateurParametre> {
 public:
  static constexpr const char* NomClasse = "TSerialisateurParametreTableau";
  explicit TSerialisateurParametreTableau(TLiberationAuto liberation = {});

  TInfoParametreServiceInvocable& Element() { return *FElement; }
  TConteneurParametre* GetConteneurElement(TConteneurParametre* conteneur) {
    return conteneur->FConteneursMembres.at(0);
  }

  // "Elements" itself for a name without "."; otherwise the element's member.
  TInfoParametreServiceInvocable* GetInfoParametre(const QString& nom) override;
  void AjouterInfosParNomComplet(TInfosParametresParNomComplet& infos) override {
    FElement->EnregistrerParNomComplet(infos);
  }
  TConteneurParametre* CreerConteneur(TGestionnaireConteneurs& conteneurs, const QString& nom) override;
  void ViderConteneur(TConteneurParametre* conteneur, bool libererObjets) override;
  void PreparerEnvoi(TConteneurParametre* conteneur) override;
  void TerminerReception(TConteneurParametre* conteneur) override;
  void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void SerialiserTraceInfoInvocation(IFormatter* formatter) override;

 protected:
  ISerialisateurParametre* SerialisateurElement();
  std::size_t PasElement();
  // Reads a count or last index + 1 and bounds it by the bytes left and the stream limit.
  int64_t BornerNombre(IFormatter* formatter, int32_t lu);

 private:
  TObjetPossede<TInfoParametreServiceInvocable> FElement;
};

class TSerialisateurParametreTableauDynamique
    : public TSerialisableDerive<TSerialisateurParametreTableauDynamique, TSerialisateurParametreTableau> {
 public:
  static constexpr const char* NomClasse = "TSerialisateurParametreTableauDynamique";
  using TSerialisableDerive::TSerialisableDerive;
  void SetAcces(const TAccesTableauDynamique* acces) { FAcces = acces; }

  void CopierValeur(const void* source, void* destination, bool libererObjets) override;
  void ViderValeur(void* adresse, bool libererObjets) override;
  void SerialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter, bool entreeSortie) override;
  void DeserialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter, bool entreeSortie) override;
  int32_t GetTaille() override { return 4; }

 private:
  const TAccesTableauDynamique* FAcces = nullptr;
};

class TSerialisateurParametreTableauOuvert
    : public TSerialisableDerive<TSerialisateurParametreTableauOuvert, TSerialisateurParametreTableau> {
 public:
  static constexpr const char* NomClasse = "TSerialisateurParametreTableauOuvert";
  using TSerialisableDerive::TSerialisableDerive;

  void ViderConteneur(TConteneurParametre* conteneur, bool libererObjets) override;
  void CopierValeur(const void* source, void* destination, bool libererObjets) override;
  void ViderValeur(void* adresse, bool libererObjets) override;
  void SerialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter, bool entreeSortie) override;
  void DeserialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter, bool entreeSortie) override;
  int32_t GetTaille() override { return 8; }
};

class TSerialisateurParametreTableauTailleFixe
    : public TSerialisableDerive<TSerialisateurParametreTableauTailleFixe, TSerialisateurParametreTableau> {
 public:
  static constexpr const char* NomClasse = "TSerialisateurParametreTableauTailleFixe";
  using TSerialisableDerive::TSerialisableDerive;
  void SetNombreElements(int32_t nombre) { FNombreElements = nombre; }
  int32_t NombreElements() const { return FNombreElements; }

  void CopierValeur(const void* source, void* destination, bool libererObjets) override;
  void ViderValeur(void* adresse, bool libererObjets) override;
  void SerialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter, bool entreeSortie) override;
  void DeserialiserValeur(TConteneurParametre* conteneur, IFormatter* formatter, bool entreeSortie) override;
  int32_t GetTaille() override;
  void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void SerialiserTraceInfoInvocation(IFormatter* formatter) override;

 private:
  int32_t FNombreElements = 0;
};

// Declares the serialisers' classes (with the meta-information lock held).
void DeclarerClassesSerialisateurs();
