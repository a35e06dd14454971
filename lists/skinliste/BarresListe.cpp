/*
 * Turns a list's cell sizes into the pixel figures of a side panel's bar, and a bar position back
 * into a cell. Fixed cells are left out of the scrolled length and only shorten the page. Plage
 * gives the range that ValeurCommande and CelluleDePosition take as argument, so it has to be
 * computed from the same model and axis. Positions start at 1, which is also what
 * PositionDeCellule returns when nothing is scrolled. Nothing is kept between calls.
 */
#include "lists/skinliste/BarresListe.h"

#include <algorithm>
#include <climits>

namespace BarresListe {

namespace {

int32_t Nombre(const TModeleGrille& m, TAxe axe) { return axe == TAxe::Horizontal ? m.ColCount() : m.RowCount(); }
int32_t Fixes(const TModeleGrille& m, TAxe axe) { return axe == TAxe::Horizontal ? m.FixedCols() : m.FixedRows(); }
int32_t Taille(const TModeleGrille& m, TAxe axe, int32_t i) {
  return (axe == TAxe::Horizontal ? m.GetColWidths(i) : m.GetRowHeights(i)) + m.ListLineWidth();
}
// The common size (with its line) when the axis has no size array, else 0.
int32_t TailleUniforme(const TModeleGrille& m, TAxe axe) {
  const bool tableau = axe == TAxe::Horizontal ? m.AvecLargeurs() : m.AvecHauteurs();
  if (tableau) return 0;
  // A negative sum is raised to 0, which CelluleDePosition takes as having no uniform size and so
  // walks the cells instead of dividing.
  return std::max((axe == TAxe::Horizontal ? m.DefaultColWidth() : m.DefaultRowHeight()) + m.ListLineWidth(), 0);
}
// The sizes (with their lines) of the cells de..a-1.
int32_t Somme(const TModeleGrille& m, TAxe axe, int32_t de, int32_t a) {
  if (a <= de) return 0;
  // The product spares a walk over the cells when the axis has no size array. Both branches count
  // in 64 bits and stop at INT32_MAX, so a huge list saturates instead of wrapping to a negative
  // length.
  if (!(axe == TAxe::Horizontal ? m.AvecLargeurs() : m.AvecHauteurs()))
    return int32_t(std::min<int64_t>(int64_t(a - de) * TailleUniforme(m, axe), INT32_MAX));
  int64_t total = 0;
  for (int32_t i = de; i < a; ++i) total += Taille(m, axe, i);
  return int32_t(std::min<int64_t>(total, INT32_MAX));
}

}  // namespace

// Ten rows of 20 with a line of 1, one of them fixed, in a height of 100: nine scrollable rows
// make 189, less the last line gives Max 188, and the page is 100 - 21 = 79. Max and Page stay at
// 1 or more even for an empty list.
TPlageBarre Plage(const TModeleGrille& m, TAxe axe, int32_t taille) {
  TPlageBarre p;
  int32_t total = Somme(m, axe, Fixes(m, axe), Nombre(m, axe));
  if (total > 0) total -= m.ListLineWidth();
  p.Max = std::max(total, 1);
  const int32_t fixes = Somme(m, axe, 0, Fixes(m, axe));
  p.Page = std::max(std::min(std::max(taille - fixes, 0), p.Max), 1);
  p.Active = p.Max - p.Min >= p.Page;
  return p;
}

std::optional<int32_t> ValeurCommande(const TPlageBarre& plage, int32_t position, DefilementListe::TCommande commande) {
  using DefilementListe::TCommande;
  if (plage.Page >= plage.Max) return std::nullopt;
  if (commande != TCommande::LigneAvant && position + plage.Page - 1 >= plage.Max) return std::nullopt;
  // With Max 188 and Page 79, position 1 gives 32767 / 109 = 300. The test above excludes a zero
  // divisor, and the product needs 64 bits. At the last position, 110, the quotient passes
  // PositionMax, hence the cap.
  const int64_t v = int64_t(position) * DefilementListe::PositionMax / (plage.Max - plage.Page);
  return int32_t(std::min<int64_t>(v, DefilementListe::PositionMax));
}

int32_t CelluleDePosition(const TModeleGrille& m, TAxe axe, const TPlageBarre& plage, int32_t position) {
  const bool derniere = position == plage.Max - plage.Page + 1;
  const int32_t fixes = Fixes(m, axe);
  if (const int32_t t = TailleUniforme(m, axe); t > 0) {
    // The first cell whose edge 1 + (k + 1) × t reaches the position.
    const int64_t k = position <= 1 ? 0 : std::max<int64_t>((int64_t(position) - 1 + t - 1) / t - 1, 0);
    // Past the last cell the answer is the last cell, or the first scrollable index when the axis
    // has no scrollable cell.
    if (k >= int64_t(Nombre(m, axe)) - fixes) return std::max(Nombre(m, axe) - 1, fixes);
    const int32_t i = fixes + int32_t(k);
    // With cells of 21 after one fixed cell, position 50 gives k = 2 and i = 3, whose edge is 64,
    // so cell 2 is returned. The loop below finds the same cell when sizes differ.
    return std::max(derniere ? i : i - 1, fixes);
  }
  int32_t bord = 1;
  for (int32_t i = fixes; i < Nombre(m, axe); ++i) {
    bord += Taille(m, axe, i);
    if (bord >= position) return std::max(derniere ? i : i - 1, Fixes(m, axe));
  }
  return std::max(Nombre(m, axe) - 1, Fixes(m, axe));
}

int32_t PositionDeCellule(const TModeleGrille& m, TAxe axe) {
  const int32_t jusqua = axe == TAxe::Horizontal ? m.LeftCol() : m.TopRow();
  return 1 + Somme(m, axe, Fixes(m, axe), jusqua);
}

}  // namespace BarresListe
