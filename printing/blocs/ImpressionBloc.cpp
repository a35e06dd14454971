/*
 * Converts the row and column numbers a printable works with into pixel rectangles on its block,
 * chooses the grid for several pages on one sheet, and keeps one rectangle per numbered page.
 * Every row rectangle is measured from a reference (a row number, a pixel offset and the current
 * row height), so advancing the reference or changing the height moves all later answers but not
 * rectangles already handed out. Reset comes first, since it sets the canvas and drops any column
 * layout. Page numbers need AjouterPage, then SetDernierRect, before RectPageNumero can find their
 * place.
 */
#include "printing/blocs/ImpressionBloc.h"

#include <cmath>

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "printing/utilitaires/ImpressionUtil.h"

RESOURCESTRING(ImpressionBloc_RS_EspaceInsuffisant,
               "La zone d'impression déterminée par les paramètres d'impression (taille de police, marges ...) "
               "n'est pas suffisamment grande pour imprimer les grilles d'emplois du temps définies.");
RESOURCESTRING(ImpressionBloc_RS_Page, "Page");

// FTaille has to be set before FHauteurCellule, which copies its height. The column layout is
// cleared without being freed, so SetColonnes must follow Reset, never precede it.
void TBlocImpression::Reset(TCanvas* canvas, const TRect& rect) {
  FCanvas = canvas;
  FRect = rect;
  FTaille = QSize(rect.Width(), rect.Height());
  FNumLigneRef = 0;
  FPosLigneRef = 0;
  FReserve = 0;
  FHauteurCellule = FTaille.height();
  FColonnes = nullptr;
}

void TBlocImpression::SetHauteurCellule(int valeur) { FHauteurCellule = valeur == -1 ? HauteurLibre() : valeur; }

// The division drops any partial row: 1000 free pixels with rows of 300 give 3. A row height of
// zero or less answers 0 instead of dividing by it.
int TBlocImpression::NbLignesLibres() const { return FHauteurCellule > 0 ? HauteurLibre() / FHauteurCellule : 0; }

// Shares the free height equally and loses the remainder: 1000 pixels over 3 rows give rows of
// 333, with one pixel unused. A count of zero or less keeps the current row height.
void TBlocImpression::SetNbLignesLibres(int valeur) {
  if (valeur > 0) FHauteurCellule = HauteurLibre() / valeur;
}

// With rows of 50, advancing by 2 adds 100 to the offset. If the number follows, row 2 is found
// where it already was; if not, row 0 is now found there, so a printable can restart its numbering
// lower down.
void TBlocImpression::AvancerLigneRef(int deltaLignes, bool numeroSuit) {
  FPosLigneRef += deltaLignes * FHauteurCellule;
  if (numeroSuit) FNumLigneRef += deltaLignes;
}

// Half of a 25-pixel row moves the reference by 12 pixels, not 13.
void TBlocImpression::AvancerLigneRef(double deltaLignes) {
  FPosLigneRef += int(std::trunc(double(FHauteurCellule) * deltaLignes));
}

// For a block 1000 high with a reserve of 80, the offset becomes 920 and row 0 covers the strip
// exactly. HauteurLibre is then 0, so no free row is reported afterwards.
void TBlocImpression::AvancerALaReserve() {
  FPosLigneRef = FTaille.height() - FReserve;
  FNumLigneRef = 0;
  FHauteurCellule = FReserve;
}

// The right edge is the offset of the column after the last one requested, so a layout must also
// answer GetOffsetColonne for the index just past its final column. Columns 2 and 3 run from
// offset 2 to offset 4.
TRect TBlocImpression::GetCellulesParNombre(int numLigne, int numCol, int nbLignes, int nbCols) const {
  TRect r;
  r.Top = FRect.Top + FPosLigneRef + (numLigne - FNumLigneRef) * FHauteurCellule;
  r.Bottom = r.Top + nbLignes * FHauteurCellule;
  if (!FColonnes) {
    r.Left = FRect.Left;
    r.Right = FRect.Right;
    return r;
  }
  r.Left = FRect.Left + FColonnes->GetOffsetColonne(numCol);
  r.Right = nbCols < 0 ? FRect.Right : FRect.Left + FColonnes->GetOffsetColonne(numCol + nbCols);
  return r;
}

// Both ends are included, hence the + 1: rows 2 to 4 are three rows.
TRect TBlocImpression::GetCellulesParRange(int numLigne1, int numCol1, int numLigne2, int numCol2) const {
  return GetCellulesParNombre(numLigne1, numCol1, numLigne2 - numLigne1 + 1, numCol2 - numCol1 + 1);
}

// The bounds are checked only when there is a stroke to draw. A rectangle touching the block's
// edge is accepted; one pixel beyond throws before anything is drawn.
void TBlocImpression::EncadrerRect(const TRect& rect, TypeTraitsCellule traits) {
  if (traits.Bits == 0) return;
  if (rect.Left < FRect.Left || rect.Top < FRect.Top || rect.Right > FRect.Right || rect.Bottom > FRect.Bottom)
    throw EExceptionImpressionAnnoncee(ChargerChaine(ImpressionBloc_RS_EspaceInsuffisant));
  TDessinImp::EncadrerRect(*FCanvas, rect, traits);
}

void TBlocImpression::PeindreRect(const TRect& rect, TColor couleur) { TDessinImp::PeindreRect(*FCanvas, rect, couleur); }

void TBlocImpression::SetColonnes(TColonnesImprimable* colonnes) {
  FColonnes = colonnes;
  if (FColonnes) FColonnes->SetLargeurVisible(FTaille.width());
}

// The first bound not below the count wins, so the table must stay in ascending order. Five copies
// fall under 6 and get 2 x 3 in portrait, 3 x 2 in landscape, with one cell left empty.
QSize TRepartiteurBloc::RepartirBlocs(uint32_t nbBlocTotal, TPrinterOrientation orientation) const {
  // Upper bound of each range of copies, and its columns x rows in portrait.
  struct TPalier {
    uint32_t Jusqua;
    int Colonnes;
    int Lignes;
  };
  static constexpr TPalier paliers[] = {{1, 1, 1},   {2, 1, 2},   {3, 1, 3},   {4, 2, 2},   {6, 2, 3},
                                        {8, 2, 4},   {9, 3, 3},   {10, 2, 5},  {12, 3, 4},  {15, 3, 5},
                                        {16, 4, 4},  {18, 3, 6},  {20, 4, 5},  {25, 5, 5},  {36, 6, 6},
                                        {49, 7, 7},  {64, 8, 8}};
  QSize r(1, 1);
  if (nbBlocTotal >= 2 && nbBlocTotal <= 64) {
    for (const TPalier& p : paliers) {
      if (nbBlocTotal <= p.Jusqua) {
        r = QSize(p.Colonnes, p.Lignes);
        break;
      }
    }
  }
  if (orientation != TPrinterOrientation::poPortrait) r.transpose();
  return r;
}

// These values repeat the upper bounds in RepartirBlocs, each equal to its columns times rows; a
// change to one list must be made in the other.
TRepartiteurBloc::TypeBytes TRepartiteurBloc::NbExactsPourRepartirBlocs() const {
  TypeBytes r;
  for (int n : {1, 2, 3, 4, 6, 8, 9, 10, 12, 15, 16, 18, 20, 25, 36, 49, 64}) r.set(std::size_t(n));
  return r;
}

TReservationRectsNumeroPage::TReservationRectsNumeroPage() {
  FPolice.FNom = QStringLiteral("Arial");
  FPolice.FTailleSouhaitee = 8;
  FPolice.FTailleMin = 3;
}

// Refusing a duplicate keeps page numbers unique, so the first match in RectPageNumero is the only
// one. The new pair starts with an empty rectangle, to be filled through SetDernierRect before
// another page is added.
bool TReservationRectsNumeroPage::AjouterPage(int numeroPage) {
  for (const TCouple& c : FCouples)
    if (c.NumeroPage == numeroPage) return false;
  FCouples.push_back({numeroPage, TRect{}});
  return true;
}

TRect TReservationRectsNumeroPage::DernierRect() const { return FCouples.empty() ? TRect{} : FCouples.back().Rect; }

void TReservationRectsNumeroPage::SetDernierRect(const TRect& rect) {
  if (!FCouples.empty()) FCouples.back().Rect = rect;
}

TRect TReservationRectsNumeroPage::RectPageNumero(int numeroPage) const {
  for (const TCouple& c : FCouples)
    if (c.NumeroPage == numeroPage) return c.Rect;
  return TRect{};
}

QString TReservationRectsNumeroPage::StrPage() { return ChargerChaine(ImpressionBloc_RS_Page); }

QString TReservationRectsNumeroPage::TexteNumero(int k, int n) const {
  QString texte = AvecPageTotale ? Format("%d/%d", {k, n}) : Format("%d", {k});
  if (LibellePage) texte = StrPage() + ' ' + texte;
  return texte;
}

// Measures a sample text with 99 for both numbers, so the width follows the same label and total
// options as the real text. The negative height asks for the character height rather than the full
// line height.
int TReservationRectsNumeroPage::LargeurTexteEnPixels(TCanvas& canvas) const {
  TFontSauvegarde sauvegarde(&canvas.Font);
  canvas.Font.Name = FPolice.FNom;
  canvas.Font.Height = -FPolice.TailleSouhaiteeEnPixels();
  canvas.Font.Style = FStyle;
  return canvas.TextWidth(TexteNumero(99, 99));
}
