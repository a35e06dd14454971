#pragma once
// Typed parameters: a serialisable object holding one named value of one
// value type. TCustomParametre is the common part; TParametreDe<Derived, M>
// gives the value, with M the methods class of the value type (its empty
// value, null test, order, trace and serialised form: see MethodesParametres.h).
//
// Complete form (IFSComplet, and every format that falls back to it):
//   Boolean False (header) | String Nom | Boolean LibererValeur |
//   Integer Reserve | the value in its kind's form
// Value-only form (TFSElements, through IFSElements): the value alone.
//
// Ownership: a parameter is created auto-free or not (the flag of its
// constructor) and lives as long as its ICustomParametre references. Its
// destructor clears the value. LibererValeur, set by the owner, says whether
// clearing or replacing a value also frees it (the object kind only). The
// flag read from a stream goes into the bytes only: it never decides what
// the receiver frees. An object that a parameter rebuilt itself from a
// stream belongs to the parameter (freed with the value) until ExtraireValeur.
//
// Declaration: the first declaration of a parameter class links, through
// extensions of the meta-information, the class to its value type
// (IAvecMetaInfoTypeDonnee) and the value type to the first parameter class
// declared for it (IAvecClasseParametre). Callers hold the meta-information
// lock. One thread at a time per parameter.

#include <QList>
#include <QString>
#include <cstdint>
#include <utility>

#include "foundation/journal/Traceur.h"
#include "foundation/noyau/ExceptionsTranstypage.h"
#include "serialisation/formatters/FormatsSerialisation.h"
#include "serialisation/formatters/Formatter.h"
#include "serialisation/metainfo/MetaInfo.h"
#include "serialisation/objets/ObjetSerialisable.h"

class TCustomParametre;

// -1, 0 or 1 from the comparers (the type allows -2 to 2).
using TypeResultatComparaison = int32_t;

// What a reference kind accepts when it reads its value from a stream: an
// object of `Classe` or a descendant (any class with an instanciator when
// null) and, for the interface kind, one that offers `Interface`.
struct TContrainteValeur {
  TClass Classe = nullptr;
  TGUID Interface{};
  bool AvecInterface = false;
};

struct ICustomParametre : IInterface {
  static constexpr TGUID IID = "{1E1B3732-7B06-4F59-AEFD-42FB1C176AE6}"_guid;
  using Parent = IInterface;
  virtual QString GetNom() = 0;
  virtual TCustomParametre* GetObjet() = 0;

 protected:
  ~ICustomParametre() = default;
};

using ICustomParametres = QList<IPtr<ICustomParametre>>;

// The value-only form. Its two operations are Serialiser and Deserialiser of
// the interface's original; they carry other names here so that an object
// may offer both IFSComplet and IFSElements.
struct IFSElements : IInterface {
  static constexpr TGUID IID = "{AAFF827C-3801-422D-9B48-C8EE525F3E50}"_guid;
  using Parent = IInterface;
  virtual void SerialiserElements(IFormatter* formatter, TypeClasseFormatSerialisation format) = 0;
  virtual void DeserialiserElements(IFormatter* formatter, TypeClasseFormatSerialisation format) = 0;

 protected:
  ~IFSElements() = default;
};

struct IInstanciateurParametre : IInterface {
  static constexpr TGUID IID = "{B69D7FFA-9184-4D80-A2AE-8C2B59264A76}"_guid;
  using Parent = IInterface;
  // A new auto-free parameter of the class, with this name.
  virtual IPtr<ICustomParametre> InstancierParametre(const QString& nom) = 0;

 protected:
  ~IInstanciateurParametre() = default;
};

struct IAvecMetaInfoTypeDonnee : IInterface {
  static constexpr TGUID IID = "{562E19EB-E9DE-4043-8C4C-C79148289B61}"_guid;
  using Parent = IInterface;
  virtual IPtr<IMetaInfo> GetMetaInfoTypeDonnee() = 0;
  virtual void SetMetaInfoTypeDonnee(IMetaInfo* metaInfo) = 0;

 protected:
  ~IAvecMetaInfoTypeDonnee() = default;
};

struct IAvecClasseParametre : IInterface {
  static constexpr TGUID IID = "{C4474EA3-44F0-4A50-B99A-5DFF3744F4F9}"_guid;
  using Parent = IInterface;
  virtual IPtr<IMetaInfoClasse> GetMetaInfoClasseParametre() = 0;
  virtual void SetMetaInfoClasseParametre(IMetaInfoClasse* metaInfo) = 0;
  // No effect: the first parameter class stays linked.
  virtual void AjouterClasseParametre(TClass classe) = 0;

 protected:
  ~IAvecClasseParametre() = default;
};

struct IComparable : IInterface {
  static constexpr TGUID IID = "{1ED26CE5-2DC2-4CB2-BB76-45997728BDC6}"_guid;
  using Parent = IInterface;
  virtual TypeResultatComparaison Comparer(IInterface* autre, int32_t mode) = 0;

 protected:
  ~IComparable() = default;
};

class TCustomParametre
    : public TSerialisableDerive<TCustomParametre, TObjetSerialisable, ICustomParametre, IFSElements, ITracable> {
 public:
  static constexpr const char* NomClasse = "TCustomParametre";

  TCustomParametre(QString nom, bool autoLibere);
  explicit TCustomParametre(TLiberationAuto liberation = {}) : TCustomParametre(QString(), liberation.Active) {}

  QString GetNom() override { return FNom; }
  void SetNom(const QString& nom) { FNom = nom; }
  TCustomParametre* GetObjet() override { return this; }
  bool GetLibererValeur() const { return FLibererValeur; }
  void SetLibererValeur(bool liberer) { FLibererValeur = liberer; }
  int32_t GetReserve() const { return FReserve; }
  void SetReserve(int32_t reserve) { FReserve = reserve; }
  const TContrainteValeur& Contrainte() const { return FContrainte; }
  void SetContrainte(const TContrainteValeur& contrainte) { FContrainte = contrainte; }
  ICustomParametre* CommeParametre() { return this; }

  // The complete form.
  void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  // The value-only form.
  void SerialiserElements(IFormatter* f, TypeClasseFormatSerialisation format) override { SerialiserValeur(f, format); }
  void DeserialiserElements(IFormatter* f, TypeClasseFormatSerialisation format) override {
    DeserialiserValeur(f, format);
  }

  virtual void SerialiserValeur(IFormatter* formatter, TypeClasseFormatSerialisation format) = 0;
  virtual void DeserialiserValeur(IFormatter* formatter, TypeClasseFormatSerialisation format) = 0;
  // Copies the name and LibererValeur (not Reserve); the kinds then copy the
  // value, or raise EInvalidCast for a source of another kind.
  virtual void Assigner(TCustomParametre* source);
  // The value type's entry.
  virtual IPtr<IMetaInfo> MetaInfoValeur() const = 0;

  // Trace: the "classe" paragraph named by the class, around the value's
  // "Donnee" paragraph. A parameter named as a secret, or whose value type is
  // a credential, traces the mask as its "Valeur".
  bool GetTracable() override { return FTracable; }
  void SetTracable(bool tracable) override { FTracable = tracable; }
  QString TracerEnTete(TCustomTraceur* traceur) override;
  QString TracerContenu(bool complet, TCustomTraceur* traceur) override;
  QString Tracer(bool complet, TCustomTraceur* traceur) override;
  QString TracerSiActif() override;
  bool ValeurSecrete();

  // Attaches the instanciators and the links between the class's entry and
  // the value type's entry (the first time only).
  static void DeclarerParametre(IMetaInfoClasse* metaInfo, IPtr<IMetaInfo> typeValeur);

 protected:
  // The value's own trace, unmasked.
  virtual QString TracerValeur(bool complet, TCustomTraceur* traceur) = 0;
  virtual QString NomTraceValeur() const = 0;
  // Whether clearing the current value frees it.
  bool LibererEffectif() const { return FLibererValeur || FPossedeValeurLue; }
  bool FPossedeValeurLue = false;

 private:
  QString FNom;
  bool FLibererValeur = false;
  int32_t FReserve = 0;
  bool FTracable = true;
  TContrainteValeur FContrainte;
};

// The parameter class of one value type. M gives TypeValeur and the class
// operations of the kind.
template <class Derived, class M>
class TParametreDe : public TSerialisableDerive<Derived, TCustomParametre> {
  using Base = TSerialisableDerive<Derived, TCustomParametre>;

 public:
  using TypeValeur = typename M::TypeValeur;
  using Methodes = M;

  explicit TParametreDe(TLiberationAuto liberation = {}) : Base(QString(), liberation.Active) {}
  TParametreDe(QString nom, bool autoLibere) : Base(std::move(nom), autoLibere) {}
  ~TParametreDe() override { M::Vider(FValeur, this->LibererEffectif()); }

  const TypeValeur& GetValeur() const { return FValeur; }
  // Clears the current value (freeing it when LibererValeur), then stores the new one.
  void SetValeur(TypeValeur valeur) {
    M::Vider(FValeur, this->LibererEffectif());
    this->FPossedeValeurLue = false;
    FValeur = std::move(valeur);
  }
  // The value, forgotten without being freed.
  TypeValeur ExtraireValeur() {
    TypeValeur v = std::move(FValeur);
    FValeur = TypeValeur();
    M::Vider(FValeur, false);
    this->FPossedeValeurLue = false;
    return v;
  }

  void SerialiserValeur(IFormatter* formatter, TypeClasseFormatSerialisation format) override {
    M::Serialiser(FValeur, formatter, format);
  }
  void DeserialiserValeur(IFormatter* formatter, TypeClasseFormatSerialisation format) override {
    TypeValeur lue = M::Deserialiser(formatter, format, this->Contrainte());
    M::Vider(FValeur, this->LibererEffectif());
    FValeur = std::move(lue);
    this->FPossedeValeurLue = M::PossedeValeurLue;
  }
  void Assigner(TCustomParametre* source) override {
    TCustomParametre::Assigner(source);
    auto* meme = dynamic_cast<TParametreDe*>(source);
    if (!meme) throw EInvalidCast(TexteTranstypageIncorrect());
    if (meme == this) return;
    SetValeur(meme->FValeur);
    // An object is shared, not copied: only the source frees it.
    if constexpr (M::PossedeValeurLue)
      if (meme->LibererEffectif()) this->SetLibererValeur(false);
  }
  IPtr<IMetaInfo> MetaInfoValeur() const override { return M::DeclarerMetaInfo(); }
  static IPtr<IMetaInfo> DeclarerMetaInfoValeur() { return M::DeclarerMetaInfo(); }
  static void DeclarerMetaInfo(IMetaInfoClasse* metaInfo) {
    TCustomParametre::DeclarerParametre(metaInfo, M::DeclarerMetaInfo());
  }

 protected:
  QString TracerValeur(bool complet, TCustomTraceur* traceur) override { return M::Tracer(FValeur, complet, traceur); }
  QString NomTraceValeur() const override { return QString::fromLatin1(M::NomTrace); }

 private:
  TypeValeur FValeur{};
};

// Makes parameters of one class: auto-free, with an empty name when an
// object is rebuilt by name, with the given name through InstancierParametre.
class TInstanciateurParametre : public TImplemente<TCustomInstanciateur, IInstanciateurParametre> {
 public:
  using TImplemente::TImplemente;
  IInterface* CreerInstance() override;
  IPtr<ICustomParametre> InstancierParametre(const QString& nom) override;
};

// Extension of a parameter class's entry: its value type's entry (held).
class TAvecMetaInfoTypeDonnee : public TImplemente<TObjetInterfacable, IAvecMetaInfoTypeDonnee> {
 public:
  TAvecMetaInfoTypeDonnee(IPtr<IMetaInfo> typeDonnee, IMetaInfoClasse* proprietaire);
  ~TAvecMetaInfoTypeDonnee() override;
  IPtr<IMetaInfo> GetMetaInfoTypeDonnee() override { return FTypeDonnee; }
  void SetMetaInfoTypeDonnee(IMetaInfo* metaInfo) override { FTypeDonnee = metaInfo; }

 private:
  IPtr<IMetaInfo> FTypeDonnee;
  IMetaInfoClasse* FProprietaire;  // the entry that owns this extension
};

// Extension of a value type's entry: the entry of the parameter class that
// represents it (not held: the class's TAvecMetaInfoTypeDonnee resets it).
class TAvecClasseParametre : public TImplemente<TObjetInterfacable, IAvecClasseParametre> {
 public:
  explicit TAvecClasseParametre(IMetaInfoClasse* classeParametre);
  ~TAvecClasseParametre() override { FClasseParametre = nullptr; }
  IPtr<IMetaInfoClasse> GetMetaInfoClasseParametre() override { return FClasseParametre; }
  IMetaInfoClasse* ClasseParametreBrute() const { return FClasseParametre; }
  void SetMetaInfoClasseParametre(IMetaInfoClasse* metaInfo) override { FClasseParametre = metaInfo; }
  void AjouterClasseParametre(TClass) override {}

 private:
  IMetaInfoClasse* FClasseParametre;
};

// The value-only format: IFSElements, else the complete form.
class TFSElements : public TFSComplet {
 public:
  static constexpr const char* NomClasse = "TFSElements";
  static TClass ClasseStatique();
  static TypeClasseFormatSerialisation Classe();
  TClass ClassType() const override { return ClasseStatique(); }
  void Serialiser(IInterface* objet, IFormatter* formatter) const override;
  void Deserialiser(IInterface* objet, IFormatter* formatter) const override;
};

// Objects that know how to order themselves.
class TCustomComparable : public TImplemente<TObjetInterfacable, IComparable> {
 public:
  using TImplemente::TImplemente;
  // The first object's order when it is comparable, else the negation of the
  // second's, else the two addresses (reversed when `mode` is 1).
  static TypeResultatComparaison ComparerObjets(IInterface* objet1, IInterface* objet2, int32_t mode);
};

// The sign of `resultat`, reversed when `mode` is 1.
inline TypeResultatComparaison AppliquerModeComparaison(int resultat, int32_t mode) {
  const int signe = resultat < 0 ? -1 : (resultat > 0 ? 1 : 0);
  return mode == 1 ? -signe : signe;
}

// Defined with the methods classes (MethodesParametres.cpp).
// True when the value type's registered name is one of the credential types.
bool EstTypeDeSecret(const QString& nomType);
// The "Donnee" paragraph of a value: its trace name and its "Valeur" text.
QString TracerDonnee(TCustomTraceur* traceur, const char* nomTrace, const QString& valeur);
