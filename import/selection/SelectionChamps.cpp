/*
 * Holds the rows of the field list, applies the ticking rules and computes the dialog's sizes and
 * position, with no widget involved. Initialiser builds the rows from the source, the Basculer
 * methods change them, and Valider hands the ticked field names back. A table row precedes its
 * fields and is ticked while all of them are, so a change in one has to be carried to the other.
 * The kind of source kept by Initialiser decides whether Valider writes anything.
 */
#include "import/selection/SelectionChamps.h"

#include <QRect>

#include "import/correspondances/Correspondances.h"
#include "import/sources/SourceAvecSelection.h"

void TSelectionChamps::Initialiser(TypeSourceImport type, const TSourceImportAvecSelection* source,
                                   const TCorrespondanceImport* correspondance) {
  FType = type;
  FLignes.clear();
  FToutSelectionne = true;
  FRienSelectionne = true;
  // Other kinds keep an empty list, for which both flags stay true.
  if (!source || (type != TypeSourceImport::tsiLDAP && type != TypeSourceImport::tsiSQL)) return;
  const bool avecTables = type == TypeSourceImport::tsiLDAP;
  const QStringList courants = source->GetListeChamps();
  QString tablePrecedente;
  int ligneTable = -1;
  bool premier = true;
  for (const TypeChampSelection& champ : source->TousLesChampsSource()) {
    // A table row is added whenever the table changes, so the fields are expected table by table:
    // A, A, B gives the rows A, field, field, B, field. The premier flag covers a first table with
    // an empty name, which would equal the initial tablePrecedente.
    if (avecTables && (premier || champ.Table != tablePrecedente)) {
      FLignes.push_back({true, true, true, champ.Table, champ.Table});
      // An index is kept because a pointer to the row would dangle once push_back moves the
      // vector.
      ligneTable = int(FLignes.size()) - 1;
    }
    premier = false;
    tablePrecedente = champ.Table;
    TypeChampAffiche ligne;
    ligne.Selectionne = courants.contains(champ.Champs);
    if (!ligne.Selectionne) {
      FToutSelectionne = false;
      if (ligneTable >= 0) FLignes[size_t(ligneTable)].Selectionne = false;
    } else {
      FRienSelectionne = false;
    }
    ligne.EstImporte = !correspondance || correspondance->GetAssocie(champ.Champs) != nullptr;
    ligne.Nom = champ.Champs;
    if (avecTables) ligne.Groupe = champ.Table;
    FLignes.push_back(ligne);
  }
}

TypeCocheEntete TSelectionChamps::CocheEntete() const {
  // Tested first, so an empty list, where both flags are set, shows the full tick.
  if (FToutSelectionne) return TypeCocheEntete::Verte;
  if (FRienSelectionne) return TypeCocheEntete::Vide;
  return TypeCocheEntete::Grise;
}

QString TSelectionChamps::ImageEntete() const {
  switch (CocheEntete()) {
    case TypeCocheEntete::Verte:
      return QStringLiteral("CocheVerteAvecCadre");
    case TypeCocheEntete::Vide:
      return QStringLiteral("CocheVideAvecCadre");
    case TypeCocheEntete::Grise:
      break;
  }
  return QStringLiteral("CocheGriseAvecCadre");
}

void TSelectionChamps::BasculerTout() {
  // From a partial selection FToutSelectionne is false, so the first click ticks everything and
  // the second clears it.
  for (TypeChampAffiche& ligne : FLignes) ligne.Selectionne = !FToutSelectionne;
  FRienSelectionne = FToutSelectionne;
  FToutSelectionne = !FToutSelectionne;
}

void TSelectionChamps::BasculerLigne(int index) {
  if (index < 0 || index >= int(FLignes.size())) return;
  TypeChampAffiche& ligne = FLignes[size_t(index)];
  ligne.Selectionne = !ligne.Selectionne;
  const bool coche = ligne.Selectionne;
  // The fields directly follow their table row, so the run ends at the first row of another group.
  if (ligne.EstGroupe)
    for (size_t i = size_t(index) + 1; i < FLignes.size() && FLignes[i].Groupe == ligne.Nom; ++i)
      FLignes[i].Selectionne = coche;
  if (coche) {
    FRienSelectionne = false;
    FToutSelectionne = true;
    TypeChampAffiche* table = nullptr;
    for (TypeChampAffiche& autre : FLignes) {
      if (autre.EstGroupe) {
        // A table is presumed ticked, then cleared at its first unticked field; this is how
        // ticking the last missing field ticks its table too.
        autre.Selectionne = true;
        table = &autre;
      } else if (!autre.Selectionne) {
        FToutSelectionne = false;
        if (table) table->Selectionne = false;
      }
    }
  } else {
    FToutSelectionne = false;
    FRienSelectionne = true;
    for (const TypeChampAffiche& autre : FLignes)
      if (autre.Selectionne) FRienSelectionne = false;
    // A table cannot stay ticked above an unticked field, so the nearest table row of that name
    // going upwards is cleared.
    if (!ligne.EstGroupe && !ligne.Groupe.isEmpty())
      for (int i = index - 1; i >= 0; --i)
        if (FLignes[size_t(i)].EstGroupe && FLignes[size_t(i)].Nom == ligne.Groupe) {
          FLignes[size_t(i)].Selectionne = false;
          break;
        }
  }
}

QStringList TSelectionChamps::ChampsCoches() const {
  QStringList champs;
  for (const TypeChampAffiche& ligne : FLignes)
    if (ligne.Selectionne && !ligne.EstGroupe) champs << ligne.Nom;
  return champs;
}

void TSelectionChamps::Valider(TSourceImportAvecSelection* source) const {
  if (!source || (FType != TypeSourceImport::tsiLDAP && FType != TypeSourceImport::tsiSQL)) return;
  source->SetListeChamps(ChampsCoches());
}

int TGeometrieSelectionChamps::HauteurListe(int entrees, int hauteur, int hauteurBoutons) {
  // With 10 entries, a window of 397 and 60 pixels of buttons, the list gets 397 - 60 - 43 = 294.
  return entrees < 5 ? HauteurListeCourte : hauteur - hauteurBoutons - 43;
}

int TGeometrieSelectionChamps::HauteurFenetre(int entrees, int hauteur, int hauteurBoutons) {
  if (entrees >= 5) return hauteur;
  // With 60 pixels of buttons a short list asks for 60 + 150 + 50 = 260; that is below 397, so the
  // window shrinks.
  const int reduite = hauteurBoutons + HauteurListeCourte + 50;
  return reduite < hauteur ? reduite : hauteur;
}

QPoint TGeometrieSelectionChamps::Position(const QRect& rectangle, QSize taille, const QRect& ecran,
                                           QPoint actuelle) {
  QPoint position = actuelle;
  if (rectangle.top() > 0) {
    position.setY(rectangle.top());
    // QRect's bottom is top + height - 1, hence the + 1. On a screen 1080 high, a window of 397
    // asked at y 900 would end at 1297 and is moved up to 683.
    if (position.y() + taille.height() > ecran.bottom() + 1) position.setY(ecran.bottom() + 1 - taille.height());
  }
  if (rectangle.left() != 0) {
    position.setX(rectangle.left());
    if (position.x() + taille.width() > ecran.right() + 1) position.setX(ecran.right() + 1 - taille.width());
  }
  return position;
}
