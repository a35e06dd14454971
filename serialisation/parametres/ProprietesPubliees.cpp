/*
 * Turns the reflection data of a class into a list of property descriptions whose place in the
 * list is the property's position. Each description copies what it needs from the reflection, with
 * fillers where the type is missing, and can trace itself. The list is filled once by its
 * constructor, which pads missing indexes with empty descriptions.
 */
#include "serialisation/parametres/ProprietesPubliees.h"

// FClasse is never null, as TObject stands in for a missing class. The upper-cased type name is
// the key used later to find the type's entry.
TProprietePubliee::TProprietePubliee(TClass classeParente, bool stocke, TClass classe, TTypeKind type,
                                     const QString& nomDuType, const QString& libelle)
    : TImplemente(false),
      FClasseParente(classeParente),
      FLibelle(libelle),
      FNomDuType(nomDuType.toUpper()),
      FType(type),
      FClasse(classe ? classe : ClasseTObject()),
      FStocke(stocke) {}

TProprietePubliee::TProprietePubliee(TClass classeParente, const TInfoProprietePubliee& info)
    : TProprietePubliee(classeParente, info.Stocke,
                        info.Type && info.Type->Kind == TTypeKind::tkClass ? info.Type->Classe : ClasseTObject(),
                        info.Type ? info.Type->Kind : TTypeKind::tkUnknown, info.Type ? info.Type->Nom : QString(),
                        info.Nom) {
  // Set in the body because a delegating constructor cannot also initialise members.
  FInfoType = info.Type;
}

QString TProprietePubliee::TracerEnTete(TCustomTraceur* traceur) {
  if (!FTracable) return {};
  if (!traceur) traceur = &TTraceurParDefaut::TraceurParDefaut();
  QString texte = traceur->TracerAttribut(QStringLiteral("Libelle"), FLibelle);
  texte += traceur->TracerAttribut(QStringLiteral("NomDuType"), FNomDuType);
  texte += traceur->TracerAttribut(QStringLiteral("Type"), NomTypeKind(FType));
  // For other kinds FClasse may be just the TObject filler, so it is left out.
  if (FType == TTypeKind::tkClass) texte += traceur->TracerAttribut(QStringLiteral("Classe"), FClasse->ClassName());
  return texte;
}

QString TProprietePubliee::TracerContenu(bool, TCustomTraceur*) { return {}; }

QString TProprietePubliee::Tracer(bool complet, TCustomTraceur* traceur) {
  return TracerParagrapheClasse(*this, ClassName(), complet, traceur);
}

QString TProprietePubliee::TracerSiActif() { return FTracable ? Tracer(false, nullptr) : QString(); }

QString TProprietePubliee::TracerSiActif(TProprietePubliee* propriete) {
  return propriete ? propriete->TracerSiActif() : QStringLiteral("NULL");
}

TListeProprietesPubliees::TListeProprietesPubliees(TClass classeParente) : FClasseParente(classeParente) {
  if (!classeParente) return;
  int position = 0;
  for (const TInfoProprietePubliee& info : classeParente->ProprietesPubliees()) {
    // position equals the number of elements so far. With indexes 0 and 2, the second property
    // finds position at 1, one empty description is added, and it lands at 2. An index at or below
    // position adds no padding.
    while (position < info.Index) {
      AjouterProprieteVide();
      ++position;
    }
    FElements.emplace_back(Creer<TProprietePubliee>(classeParente, info));
    ++position;
  }
}

int TListeProprietesPubliees::AjouterProprieteVide() {
  FElements.emplace_back(
      Creer<TProprietePubliee>(FClasseParente, false, ClasseTObject(), TTypeKind::tkUnknown, QString(), QString()));
  return int(FElements.size()) - 1;
}
