/*
 * Keeps the counts, the fixed parts and the sizes of a grid consistent with each other. Bad counts
 * and indexes are refused by an exception before anything is stored, and the list hears of
 * accepted changes through callbacks. Both count setters go through AppliquerNombres, which also
 * trims the fixed parts and resizes the size arrays. Those arrays are optional: without one, the
 * getters answer the default size.
 */
#include "lists/grille/ModeleGrille.h"

#include <algorithm>

namespace {

[[noreturn]] void Refuser(const TChaineRessource& message) { throw EInvalidListOperation(ChargerChaine(message)); }

}  // namespace

QSize TModeleGrille::TailleInitiale() const {
  // With the starting values, 5 columns of 64 by 5 rows of 19 give 320 × 95; the grid lines are
  // not counted.
  return QSize(FColCount * FDefaultColWidth, FRowCount * FDefaultRowHeight);
}

// The checks of a resize come first, so that a refused one changes nothing.
void TModeleGrille::Redimensionner(TTailles& tailles, int32_t nombre, int32_t defaut) {
  if (nombre < 0) Refuser(Grille_RS_TropSupprimees);
  if (nombre > NombreMax) Refuser(Grille_RS_TropGrande);
  // Without an array every size is the default, so there is nothing to keep in step with the
  // count.
  if (!tailles) return;
  const auto ancien = int32_t(tailles->size());
  if (nombre < ancien) tailles->resize(nombre);
  else
    for (int32_t i = ancien; i < nombre; ++i) tailles->append(defaut);
}

void TModeleGrille::AppliquerNombres(int32_t cols, int32_t rows) {
  // Every check before any change: a refused count leaves the model as it was.
  if (cols < 0 || rows < 0) Refuser(Grille_RS_TropSupprimees);
  if (cols > NombreMax || rows > NombreMax) Refuser(Grille_RS_TropGrande);
  FColCount = cols;
  FRowCount = rows;
  if (FFixedCols > cols) FFixedCols = cols;
  // The right fixed columns are dropped as a whole, not lowered one by one.
  if (FFixedCols + FRightFixedCols > cols) FRightFixedCols = 0;
  if (FFixedRows > rows) FFixedRows = rows;
  Redimensionner(FLargeurs, cols, FDefaultColWidth);
  Redimensionner(FHauteurs, rows, FDefaultRowHeight);
  // The callbacks come last because they read the counts and sizes, which must agree by then.
  Notifier(Repeindre);
  Notifier(TaillesChangees);
}

void TModeleGrille::SetColCount(int32_t valeur) {
  if (valeur == FColCount) return;
  const int32_t fixes = FFixedCols;
  const int32_t fixesDroite = FRightFixedCols;
  if (valeur == 0) {
    FFixedCols = 0;
    FRightFixedCols = 0;
  } else if (valeur > 0 && valeur - FFixedCols - FRightFixedCols <= 0) {
    // One scrollable column must be left: from 2 left and 1 right fixed columns, a count of 3
    // gives min(2, 2) = 2, then 2 + 1 >= 3 drops the right one.
    FFixedCols = std::min(FFixedCols, valeur - 1);
    if (FFixedCols + FRightFixedCols >= valeur) FRightFixedCols = 0;
  }
  // The fixed counts were lowered ahead of the checks in AppliquerNombres, so a refused count has
  // to put them back.
  try {
    AppliquerNombres(valeur, FRowCount);
  } catch (...) {
    FFixedCols = fixes;
    FRightFixedCols = fixesDroite;
    throw;
  }
}

void TModeleGrille::SetRowCount(int32_t valeur) {
  if (valeur < 1) valeur = 1;
  if (valeur != FRowCount) {
    const int32_t fixes = FFixedRows;
    if (FFixedRows > valeur) FFixedRows = valeur;
    try {
      AppliquerNombres(FColCount, valeur);
    } catch (...) {
      FFixedRows = fixes;
      throw;
    }
  }
  Notifier(OnRowCountChanged);
}

void TModeleGrille::RevenirAuCoin() {
  // The three cells go to the first scrollable one, since the old ones may now lie in a fixed
  // part; 2 fixed columns and 1 fixed row give (2, 1).
  FTopLeft = FCourante = FAncre = TListCoord{FFixedCols, FFixedRows};
  FTexteRecherche.clear();
  Notifier(Repeindre);
}

void TModeleGrille::SetFixedCols(int32_t valeur) {
  if (valeur < 0) Refuser(Grille_RS_IndiceHorsLimites);
  // A scrollable column must remain: with 5 columns and 1 right fixed one, 3 is accepted and 4 is
  // refused.
  if (valeur + FRightFixedCols >= FColCount) Refuser(Grille_RS_ColonnesFixes);
  FFixedCols = valeur;
  RevenirAuCoin();
}

void TModeleGrille::SetRightFixedCols(int32_t valeur) {
  if (valeur < 0) Refuser(Grille_RS_IndiceHorsLimites);
  if (FFixedCols + valeur > FColCount) Refuser(Grille_RS_ColonnesFixes);
  FRightFixedCols = valeur;
  RevenirAuCoin();
}

void TModeleGrille::SetFixedRows(int32_t valeur) {
  if (valeur < 0) Refuser(Grille_RS_IndiceHorsLimites);
  if (valeur > FRowCount) Refuser(Grille_RS_LignesFixes);
  FFixedRows = valeur;
  RevenirAuCoin();
}

void TModeleGrille::SetDefaultColWidth(int32_t valeur) {
  FLargeurs.reset();
  FDefaultColWidth = std::max(valeur, FDefaultMinColWidth);
  Notifier(OnColWidthsChanged);
  Notifier(Repeindre);
}

void TModeleGrille::SetDefaultRowHeight(int32_t valeur) {
  FHauteurs.reset();
  FDefaultRowHeight = valeur;
  Notifier(OnRowHeightsChanged);
  Notifier(Repeindre);
}

void TModeleGrille::SetDefaultMinColWidth(int32_t valeur) {
  if (valeur == FDefaultMinColWidth) return;
  // The array is filled with the current default, which is not raised itself; from here on each
  // column has its own stored width.
  if (!FLargeurs) FLargeurs = QList<int32_t>(FColCount, FDefaultColWidth);
  FDefaultMinColWidth = valeur;
  for (int32_t& largeur : *FLargeurs) largeur = std::max(largeur, valeur);
  Notifier(OnColWidthsChanged);
  Notifier(Repeindre);
}

// An index outside the grid gets the default width, not an exception.
int32_t TModeleGrille::GetColWidths(int32_t col) const {
  if (FLargeurs && col >= 0 && col < FColCount && col < FLargeurs->size()) return (*FLargeurs)[col];
  return FDefaultColWidth;
}

int32_t TModeleGrille::GetRowHeights(int32_t row) const {
  if (FHauteurs && row >= 0 && row < FRowCount && row < FHauteurs->size()) return (*FHauteurs)[row];
  return FDefaultRowHeight;
}

void TModeleGrille::SetColWidths(int32_t col, int32_t largeur) {
  if (col < 0 || col >= FColCount) Refuser(Grille_RS_IndiceHorsLimites);
  if (!FLargeurs) FLargeurs = QList<int32_t>(FColCount, FDefaultColWidth);
  // A width below the minimum is raised: 3 becomes 5 with the starting minimum.
  largeur = std::max(largeur, FDefaultMinColWidth);
  // The repaint comes first: it closes a floating window shown over the list.
  Notifier(Repeindre);
  (*FLargeurs)[col] = largeur;
  Notifier(OnColWidthsChanged);
}

void TModeleGrille::SetRowHeights(int32_t row, int32_t hauteur) {
  if (row < 0 || row >= FRowCount) Refuser(Grille_RS_IndiceHorsLimites);
  if (!FHauteurs) FHauteurs = QList<int32_t>(FRowCount, FDefaultRowHeight);
  Notifier(Repeindre);
  (*FHauteurs)[row] = hauteur;
  Notifier(OnRowHeightsChanged);
}

void TModeleGrille::SetListLineWidth(int32_t valeur) { Changer(FListLineWidth, valeur); }

void TModeleGrille::SetOptions(TListOptions valeur) { Changer(FOptions, valeur); }

void TModeleGrille::SetTesselOptions(TTesselOptions valeur) {
  if (valeur & SansSelection) valeur = TTesselOptions(valeur & ~AvecMultiSelec);
  // The creation row is the last fixed row, so one must exist; SetFixedRows also sends the list
  // back to its first scrollable cell.
  if ((valeur & AvecCreation) && !(FTesselOptions & AvecCreation) && FFixedRows == 0) SetFixedRows(1);
  FTesselOptions = valeur;
}
