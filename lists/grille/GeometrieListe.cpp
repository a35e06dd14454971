/*
 * Computes where the cells of a list lie and converts between cells and pixels. Calculer comes
 * first: it measures the fixed parts, then walks the scrollable cells from LeftCol and TopRow to
 * find the last ones that fit. The other functions take its result together with the same model,
 * so it must be computed again after a change of size, scroll position or cell sizes. On each axis
 * a cell's extent is its size plus the line that follows it.
 */
#include "lists/grille/GeometrieListe.h"

#include <algorithm>

namespace GeometrieListe {

namespace {

// Either flag is enough to reserve the line's width after every column, fixed or scrollable.
int32_t LigneX(const TModeleGrille& m) {
  return m.Options() & (goFixedVertLine | goVertLine) ? m.ListLineWidth() : 0;
}

int32_t LigneY(const TModeleGrille& m) {
  return m.Options() & (goFixedHorzLine | goHorzLine) ? m.ListLineWidth() : 0;
}

int32_t PremiereFixeDroite(const TModeleGrille& m) { return m.ColCount() - m.RightFixedCols(); }

}  // namespace

TInfosDessin Calculer(const TModeleGrille& m, const TZoneClient& zone) {
  TInfosDessin d;
  TInfosAxe& x = d.X;
  TInfosAxe& y = d.Y;
  x.LargeurLigne = LigneX(m);
  y.LargeurLigne = LigneY(m);
  for (int32_t c = 0; c < m.FixedCols(); ++c) x.LimiteFixe += m.GetColWidths(c) + x.LargeurLigne;
  for (int32_t r = 0; r < m.FixedRows(); ++r) y.LimiteFixe += m.GetRowHeights(r) + y.LargeurLigne;

  // Leaves the start of the right fixed columns: a bordered, unskinned control of 300 with a bar
  // of 17 and one such column of 40 plus a line of 1 gives 300 - 4 - 17 - 41 = 238.
  int32_t debut = zone.LargeurControle;
  if (m.Skinne) debut += x.LargeurLigne;
  if (m.BorderStyle() == TBorderStyle::bsSingle) debut -= 4;
  debut -= zone.BarreVerticale;
  for (int32_t c = PremiereFixeDroite(m); c < m.ColCount(); ++c) {
    const int32_t l = m.GetColWidths(c) + x.LargeurLigne;
    // A right fixed column that would use up the remaining width is not subtracted, nor are those
    // after it.
    if (l >= debut) break;
    debut -= l;
  }
  x.DebutFixeDroite = debut;
  x.Etendue = zone.Largeur;
  y.Etendue = zone.Hauteur;

  // Scrollable columns (the right fixed ones are placed apart).
  int32_t bord = x.LimiteFixe;
  // Starting one before LeftCol makes the visible count 0 when not even the first column fits.
  x.DerniereVisible = m.LeftCol() - 1;
  x.LimiteVisible = bord;
  // -1 means that no column has overflowed yet; if none does, the limit becomes the end of the
  // last column.
  x.LimiteGrille = -1;
  for (int32_t c = m.LeftCol(); c < PremiereFixeDroite(m); ++c) {
    bord += m.GetColWidths(c) + x.LargeurLigne;
    if (bord > x.DebutFixeDroite) {
      x.LimiteGrille = zone.Largeur;
      break;
    }
    x.DerniereVisible = c;
    x.LimiteVisible = bord;
  }
  if (x.LimiteGrille < 0) x.LimiteGrille = bord;

  bord = y.LimiteFixe;
  y.DerniereVisible = m.TopRow() - 1;
  y.LimiteVisible = bord;
  y.LimiteGrille = -1;
  for (int32_t r = m.TopRow(); r < m.RowCount(); ++r) {
    bord += m.GetRowHeights(r) + y.LargeurLigne;
    // The last row's line may fall outside the view: five rows of 20 plus a line of 1 end at 105
    // and still fit a height of 104.
    if (bord > zone.Hauteur + y.LargeurLigne) {
      y.LimiteGrille = zone.Hauteur;
      break;
    }
    y.DerniereVisible = r;
    y.LimiteVisible = bord;
  }
  if (y.LimiteGrille < 0) y.LimiteGrille = bord;
  return d;
}

// The result 0 is ambiguous: it is also the true edge of column 0 when that column is fixed or
// first in view. BoxRect relies on this function and copes with both meanings.
int32_t BordColonne(const TModeleGrille& m, const TInfosDessin& d, int32_t col) {
  const int32_t l = d.X.LargeurLigne;
  if (col >= PremiereFixeDroite(m)) {
    int32_t bord = d.X.DebutFixeDroite;
    for (int32_t c = PremiereFixeDroite(m); c < col; ++c) bord += m.GetColWidths(c) + l;
    return bord;
  }
  int32_t bord = 0;
  int32_t depuis = 0;
  if (col >= m.FixedCols()) {
    if (col < m.LeftCol()) return 0;
    bord = d.X.LimiteFixe;
    depuis = m.LeftCol();
  }
  for (int32_t c = depuis; c < col; ++c) {
    bord += m.GetColWidths(c) + l;
    if (bord > d.X.DebutFixeDroite) return 0;
  }
  return bord;
}

int32_t BordLigne(const TModeleGrille& m, const TInfosDessin& d, int32_t row) {
  const int32_t l = d.Y.LargeurLigne;
  int32_t bord = 0;
  int32_t depuis = 0;
  if (row >= m.FixedRows()) {
    if (row < m.TopRow()) return 0;
    bord = d.Y.LimiteFixe;
    depuis = m.TopRow();
  }
  for (int32_t r = depuis; r < row; ++r) {
    bord += m.GetRowHeights(r) + l;
    if (bord > d.Y.Etendue) return 0;
  }
  return bord;
}

QRect BoxRect(const TModeleGrille& m, const TInfosDessin& d, int32_t gauche, int32_t haut, int32_t droite,
              int32_t bas, bool avecLignes) {
  if (gauche > droite || haut > bas || gauche < 0 || haut < 0 || droite >= m.ColCount() || bas >= m.RowCount())
    return {};
  const bool droiteFixe = gauche >= PremiereFixeDroite(m);
  if (!droiteFixe) {
    // A block reaching the right fixed columns stops at the scrollable ones.
    droite = std::min(droite, PremiereFixeDroite(m) - 1);
    // One past the last fully visible column is accepted because that column may be partly shown.
    if (gauche > d.X.DerniereVisible + 1) return {};
    if (gauche >= m.FixedCols() && gauche < m.LeftCol()) {
      if (droite < m.LeftCol()) return {};
      gauche = m.LeftCol();
    }
    // The end is pulled back to the partly shown column: with 6 the last full one, a block 2 to 9
    // ends at 7, or at 6 if column 7 has no edge in view.
    if (droite > d.X.DerniereVisible && d.X.DerniereVisible + 1 < PremiereFixeDroite(m)) {
      droite = d.X.DerniereVisible + 1;
      if (BordColonne(m, d, droite) == 0) --droite;
    }
  }
  if (haut > d.Y.DerniereVisible + 1) return {};
  if (haut >= m.FixedRows() && haut < m.TopRow()) {
    if (bas < m.TopRow()) return {};
    haut = m.TopRow();
  }
  if (bas > d.Y.DerniereVisible && d.Y.DerniereVisible + 1 < m.RowCount()) {
    bas = d.Y.DerniereVisible + 1;
    if (BordLigne(m, d, bas) == 0) --bas;
  }
  if (gauche > droite || haut > bas) return {};

  const int32_t x1 = BordColonne(m, d, gauche);
  const int32_t xd = BordColonne(m, d, droite);
  // An edge of 0 means that the last column is column 0 itself or is not shown; the first column's
  // width then gives the right side.
  int32_t x2 = xd == 0 ? x1 + m.GetColWidths(gauche) : xd + m.GetColWidths(droite);
  x2 = std::min(x2, d.X.Etendue);
  const int32_t y1 = BordLigne(m, d, haut);
  const int32_t yb = BordLigne(m, d, bas);
  int32_t y2 = yb == 0 ? y1 + m.GetRowHeights(haut) : yb + m.GetRowHeights(bas);
  y2 = std::min(y2, d.Y.Etendue);
  // Added after the clipping, so the rectangle may pass the client area by one line.
  if (avecLignes) {
    x2 += d.X.LargeurLigne;
    y2 += d.Y.LargeurLigne;
  }
  if (x2 <= x1 || y2 <= y1) return {};
  // This QRect constructor takes an inclusive bottom-right corner, hence the -1.
  return QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
}

TListCoord MouseCoord(const TModeleGrille& m, const TInfosDessin& d, int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x > d.X.Etendue || y > d.Y.Etendue) return {-1, -1};
  auto chercher = [](int32_t pos, int32_t bord, int32_t de, int32_t a, int32_t ligne, auto taille) {
    for (int32_t i = de; i < a; ++i) {
      bord += taille(i) + ligne;
      // The line counts with the cell before it: with columns of 50 and a line of 1, position 50
      // is in the first column and 51 in the second.
      if (bord > pos) return i;
    }
    return -1;
  };
  auto largeur = [&m](int32_t c) { return m.GetColWidths(c); };
  auto hauteur = [&m](int32_t r) { return m.GetRowHeights(r); };
  int32_t col;
  // The fixed parts are tested first because they do not scroll. Without right fixed columns, a
  // point past DebutFixeDroite is still searched among the scrollable ones, which finds a partly
  // shown last column.
  if (x < d.X.LimiteFixe) col = chercher(x, 0, 0, m.FixedCols(), d.X.LargeurLigne, largeur);
  else if (x >= d.X.DebutFixeDroite && m.RightFixedCols() > 0)
    col = chercher(x, d.X.DebutFixeDroite, PremiereFixeDroite(m), m.ColCount(), d.X.LargeurLigne, largeur);
  else col = chercher(x, d.X.LimiteFixe, m.LeftCol(), PremiereFixeDroite(m), d.X.LargeurLigne, largeur);
  int32_t row;
  if (y < d.Y.LimiteFixe) row = chercher(y, 0, 0, m.FixedRows(), d.Y.LargeurLigne, hauteur);
  else row = chercher(y, d.Y.LimiteFixe, m.TopRow(), m.RowCount(), d.Y.LargeurLigne, hauteur);
  if (col < 0 || row < 0) return {-1, -1};
  return {col, row};
}

int32_t VisibleColCount(const TModeleGrille& m, const TInfosDessin& d) { return d.X.DerniereVisible - m.LeftCol() + 1; }
int32_t VisibleRowCount(const TModeleGrille& m, const TInfosDessin& d) { return d.Y.DerniereVisible - m.TopRow() + 1; }

// Walks back from the given cell while the cells still fit beside the fixed part. With a height of
// 100, LimiteFixe 21 and rows of 20 plus a line of 1, row 10 leaves 80, then 59, 38 and 17, so the
// result is row 8. A cell too large for the view is returned unchanged.
TListCoord TopLeftPour(const TModeleGrille& m, const TInfosDessin& d, int32_t col, int32_t row) {
  TListCoord r{col, row};
  int32_t dispo = d.X.Etendue - d.X.LargeurLigne;
  for (int32_t c = PremiereFixeDroite(m); c < m.ColCount(); ++c) {
    const int32_t l = m.GetColWidths(c) + d.X.LargeurLigne;
    if (l >= dispo) break;
    dispo -= l;
  }
  for (int32_t c = col; c >= m.FixedCols(); --c) {
    dispo -= m.GetColWidths(c) + d.X.LargeurLigne;
    if (dispo < d.X.LimiteFixe) break;
    r.X = c;
  }
  // The added line matches Calculer, which lets the last row's line fall outside the view.
  dispo = d.Y.Etendue + d.Y.LargeurLigne;
  for (int32_t l = row; l >= m.FixedRows(); --l) {
    dispo -= m.GetRowHeights(l) + d.Y.LargeurLigne;
    if (dispo < d.Y.LimiteFixe) break;
    r.Y = l;
  }
  return r;
}

TListCoord TopLeftMax(const TModeleGrille& m, const TInfosDessin& d) {
  // Reads no scroll-dependent field of `d`, so the limits do not change as the list scrolls.
  TListCoord r = TopLeftPour(m, d, PremiereFixeDroite(m) - 1, m.RowCount() - 1);
  r.X = std::max(r.X, m.FixedCols());
  r.Y = std::max(r.Y, m.FixedRows());
  return r;
}

}  // namespace GeometrieListe
