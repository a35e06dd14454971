#pragma once
// TSerializable: the base of objects whose content is a fixed list of typed
// parameters, one per published property with an index (network orders and
// commands). A class states its properties in
//   static QList<TInfoProprietePubliee> ProprietesPubliees();
// (name, type, index), and derives through TSerializableDerive:
//
//   class TOrdreFoo : public TSerializableDerive<TOrdreFoo, TSerializable> {
//    public:
//     static constexpr const char* NomClasse = "TOrdreFoo";
//     using TSerializableDerive::TSerializableDerive;
//     static QList<TInfoProprietePubliee> ProprietesPubliees() {
//       return {{"IdentifiantConnexion", TypesBase::Cardinal(), 0}};
//     }
//     uint32_t IdentifiantConnexion() { return GetParametreCardinal(0); }
//   };
//
// Declaration: at the first construction or rebuild by name, under the
// meta-information lock, the class's properties become a list of (name,
// parameter instanciator) kept in its entry (IInstanciateurParametres). A
// property whose type has no parameter class, or a gap in the indexes,
// raises "Les méta-informations de nom "%s" sont incomplètes ou manquantes."
// and nothing is kept: every later construction raises again. A class that
// declares its own DeclarerMetaInfo calls TSerializable's. The registry keeps
// the list found for each class (TSingletonMetaInfo::ExtensionRetenue) until
// it adds an entry or is freed: later constructions skip the look-up by name.
//
// Each instance gets one parameter per property, in index order. A class
// property's parameter reads only objects of the property's class, an
// interface property's only counted objects offering the property's
// interface (when the property's type information names one).
//
// Serialised form: each parameter in index order through the format that
// writes the object; nothing else (no count, no header).
// Accessors check the index and the kind (EListError, EInvalidCast).
// One thread at a time per object; constructions may run on any thread.

#include <QList>
#include <QString>

#include "foundation/journal/Traceur.h"
#include "foundation/reflexion/InfosTypes.h"
#include "serialisation/objets/ObjetSerialisable.h"
#include "serialisation/parametres/Parametre.h"

struct IInstanciateurParametres : IInterface {
  static constexpr TGUID IID = "{AD956616-1388-44EB-856F-2999D8559100}"_guid;
  using Parent = IInterface;
  // A new list: one new parameter per declared entry, with its name.
  virtual void Instancier(ICustomParametres& parametres) = 0;
  // Appends to `parametres` the entries beyond its length.
  virtual void Completer(ICustomParametres& parametres) = 0;
  virtual void Ajouter(const QString& nom, IInstanciateurParametre* instanciateur,
                       const TContrainteValeur& contrainte) = 0;
  virtual int32_t Nombre() = 0;

 protected:
  ~IInstanciateurParametres() = default;
};

class TInstanciateurParametres : public TImplemente<TObjetInterfacable, IInstanciateurParametres> {
 public:
  TInstanciateurParametres() : TImplemente(true) {}
  void Instancier(ICustomParametres& parametres) override;
  void Completer(ICustomParametres& parametres) override;
  void Ajouter(const QString& nom, IInstanciateurParametre* instanciateur,
               const TContrainteValeur& contrainte) override;
  int32_t Nombre() override { return int32_t(FNoms.size()); }
  const QStringList& Noms() const { return FNoms; }

 private:
  QStringList FNoms;
  QList<IPtr<IInstanciateurParametre>> FInstanciateurs;
  QList<TContrainteValeur> FContraintes;
};

class TSerializable : public TSerialisableDerive<TSerializable, TObjetSerialisable, ITracable> {
 public:
  static constexpr const char* NomClasse = "TSerializable";

  explicit TSerializable(TLiberationAuto liberation = {});

  // The parameters, entry i that of the property of index i.
  const ICustomParametres& Parametres();

  void Serialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formatter, TypeClasseFormatSerialisation format) override;

  // The instanciators of the entry's class and its parameter list (raises,
  // keeping nothing, when a property has no parameter class).
  static void DeclarerMetaInfo(IMetaInfoClasse* metaInfo);
  // Declares the parameter classes whose value types lead to them.
  static void DeclarerTypesParametres();
  // Fills `instanciateur` from `classe`'s published properties, or raises.
  static void DeclarerProprietesPubliees(TClass classe, IInstanciateurParametres* instanciateur);

  bool GetTracable() override { return FTracable; }
  void SetTracable(bool tracable) override { FTracable = tracable; }
  QString TracerEnTete(TCustomTraceur* traceur) override;
  // Every parameter's trace, in index order.
  QString TracerContenu(bool complet, TCustomTraceur* traceur) override;
  QString Tracer(bool complet, TCustomTraceur* traceur) override;
  QString TracerSiActif() override;

  // The parameter of index `indice` (EListError outside the list).
  ICustomParametre* Parametre(int32_t indice);
  // Its object as P (EInvalidCast for another kind).
  template <class P>
  P& ParametreDeGenre(int32_t indice) {
    P* p = dynamic_cast<P*>(Parametre(indice)->GetObjet());
    if (!p) throw EInvalidCast(TexteTranstypageIncorrect());
    return *p;
  }
  template <class P>
  const typename P::TypeValeur& GetParametre(int32_t indice) {
    return ParametreDeGenre<P>(indice).GetValeur();
  }
  template <class P>
  void SetParametre(int32_t indice, typename P::TypeValeur valeur) {
    ParametreDeGenre<P>(indice).SetValeur(std::move(valeur));
  }

  uint32_t GetParametreCardinal(int32_t indice);
  void SetParametreCardinal(int32_t indice, uint32_t valeur);
  QString GetParametreString(int32_t indice);
  void SetParametreString(int32_t indice, const QString& valeur);
  IPtr<IInterface> GetParametreInterface(int32_t indice);
  void SetParametreInterface(int32_t indice, IPtr<IInterface> valeur);

 protected:
  // Appends the parameters that `classe` declares beyond those already made
  // (a descendant's list starts with its parent's).
  void InstancierParametres(TClass classe);

 private:
  ICustomParametres FParametres;
  TClass FClasseInstanciee = nullptr;
  bool FTracable = true;
};

// The derivation of serialisable objects with declared parameters: each
// level's constructor completes the parameter list with its class's own.
template <class Derived, class Base, class... Interfaces>
class TSerializableDerive : public TSerialisableDerive<Derived, Base, Interfaces...> {
  using Parent = TSerialisableDerive<Derived, Base, Interfaces...>;

 public:
  explicit TSerializableDerive(TLiberationAuto liberation = {}) : Parent(liberation) {
    this->InstancierParametres(Derived::ClasseStatique());
  }
};
