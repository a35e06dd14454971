/*
 * Forwards a column's draw and edit requests to whichever callback was installed for that role.
 * The base class answers with its default title hint and otherwise does nothing, so a plain column
 * draws nothing itself. The three draw overrides differ only in the pair of callbacks they hand to
 * Dessiner.
 */
#include "lists/colonnes/InfoColonne.h"

QString TInfoColonne::HintCelluleTitre(int32_t, int32_t) { return FDefaultHintCelluleTitre; }
void TInfoColonne::DessinerCellule(int32_t, int32_t, TListTesselDrawState, QRect) {}
void TInfoColonne::DessinerCelluleTitre(int32_t, int32_t, TListTesselDrawState, QRect) {}
void TInfoColonne::DessinerCelluleCreation(int32_t, int32_t, TListTesselDrawState, QRect) {}
// Leaves toucheFinale and continuerEdition as the caller set them.
void TInfoColonne::AppliquerProcedureEdition(int32_t, int32_t, TypeToucheDeValidation&, bool&) {}

// The plain procedure is tried first, then the function object; with neither set the cell is
// skipped without an error.
void TInfoColonneCallbacks::Dessiner(TTesselDrawCellProc p, const TTesselDrawCellProcObj& o, int32_t col,
                                     int32_t row, TListTesselDrawState etat, QRect rect) {
  if (p) p(TesselStringList, col, row, etat, rect);
  else if (o) o(TesselStringList, col, row, etat, rect);
}

void TInfoColonneCallbacks::DessinerCellule(int32_t col, int32_t row, TListTesselDrawState etat, QRect rect) {
  Dessiner(ProcedureDrawCell, ProcedureDrawCellObj, col, row, etat, rect);
}

void TInfoColonneCallbacks::DessinerCelluleTitre(int32_t col, int32_t row, TListTesselDrawState etat, QRect rect) {
  Dessiner(ProcedureDrawCellTitre, ProcedureDrawCellTitreObj, col, row, etat, rect);
}

void TInfoColonneCallbacks::DessinerCelluleCreation(int32_t col, int32_t row, TListTesselDrawState etat,
                                                    QRect rect) {
  Dessiner(ProcedureDrawCellCreation, ProcedureDrawCellCreationObj, col, row, etat, rect);
}

// Both references go straight to the callback, which may change them; without a callback they come
// back untouched.
void TInfoColonneCallbacks::AppliquerProcedureEdition(int32_t col, int32_t row, TypeToucheDeValidation& toucheFinale,
                                                      bool& continuerEdition) {
  if (ProcedureEdition) ProcedureEdition(TesselStringList, col, row, toucheFinale, continuerEdition);
  else if (ProcedureEditionObj) ProcedureEditionObj(TesselStringList, col, row, toucheFinale, continuerEdition);
}
