#pragma once
// The published properties of a class as the declaration of serialisable
// objects reads them: one TProprietePubliee per property position, built
// from the class's reflection (inherited properties first, then its own,
// each group in declaration order) and laid out by index: a property waits
// until the position counter reaches its index, a missing index leaves an
// empty description (kind tkUnknown) at its place, and properties without
// an index take the next positions.
//
// A TProprietePubliee is not freed by reference count: its list frees it.

#include <QList>
#include <QString>
#include <vector>

#include "foundation/journal/Traceur.h"
#include "foundation/noyau/ObjetPossede.h"
#include "foundation/reflexion/InfosTypes.h"

class TProprietePubliee : public TImplemente<TObjetInterfacable, ITracable> {
 public:
  static constexpr const char* NomClasse = "TProprietePubliee";

  // An empty description, or one given item by item (the type name is
  // stored upper-cased).
  TProprietePubliee(TClass classeParente, bool stocke, TClass classe, TTypeKind type, const QString& nomDuType,
                    const QString& libelle);
  // From the reflection's description of one property.
  TProprietePubliee(TClass classeParente, const TInfoProprietePubliee& info);

  virtual const char* ClassName() const { return NomClasse; }

  TClass ClasseParente() const { return FClasseParente; }
  const QString& Libelle() const { return FLibelle; }
  const QString& NomDuType() const { return FNomDuType; }
  TTypeKind Type() const { return FType; }
  TClass Classe() const { return FClasse; }
  bool Stocke() const { return FStocke; }
  // The reflection's type of the property (null for an empty description).
  const TTypeInfo* InfoType() const { return FInfoType; }

  bool GetTracable() override { return FTracable; }
  void SetTracable(bool tracable) override { FTracable = tracable; }
  // "Libelle", "NomDuType", "Type" and, for a class-kind property, "Classe".
  QString TracerEnTete(TCustomTraceur* traceur) override;
  QString TracerContenu(bool complet, TCustomTraceur* traceur) override;
  QString Tracer(bool complet, TCustomTraceur* traceur) override;
  QString TracerSiActif() override;
  // "NULL" for no description.
  static QString TracerSiActif(TProprietePubliee* propriete);

 private:
  bool FTracable = true;
  TClass FClasseParente;
  QString FLibelle;
  QString FNomDuType;
  TTypeKind FType;
  TClass FClasse;
  bool FStocke;
  const TTypeInfo* FInfoType = nullptr;
};

class TListeProprietesPubliees {
 public:
  // The class's descriptions by position; empty without a class.
  explicit TListeProprietesPubliees(TClass classeParente);

  TClass ClasseParente() const { return FClasseParente; }
  int Count() const { return int(FElements.size()); }
  TProprietePubliee* operator[](int i) const { return FElements[std::size_t(i)].get(); }
  // Appends an empty description; answers its position.
  int AjouterProprieteVide();

 private:
  TClass FClasseParente;
  std::vector<TObjetPossede<TProprietePubliee>> FElements;
};
