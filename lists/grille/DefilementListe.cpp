/*
 * Turns scroll commands, wheel steps and mouse positions into new values for the grid, and carries
 * out column and row moves. Scrolling and sizing take the model as const and return a result that
 * the caller must apply; DeplacerColonne and DeplacerLigne write to the model. The draw
 * information must match the model's current state, because visible limits and edges are read from
 * it. A single-column list scrolls horizontally by pixels, the other cases by whole cells.
 */
#include "lists/grille/DefilementListe.h"

#include <algorithm>

namespace DefilementListe {

namespace {

int32_t Borner(int32_t v, int32_t min, int32_t max) { return std::max(min, std::min(v, max)); }

TPlage Limites(const TModeleGrille& m, const TInfosDessin& d, TAxe axe) {
  const TListCoord max = GeometrieListe::TopLeftMax(m, d);
  return axe == TAxe::Horizontal ? TPlage{m.FixedCols(), max.X} : TPlage{m.FixedRows(), max.Y};
}

// The current cell and the anchor follow a moved column (row).
void SuivreDeplacement(TModeleGrille& m, int32_t origine, int32_t cible, int32_t TListCoord::*axe) {
  // Both cells are read before either is written, so the new anchor is computed from the old one
  // whatever SetCourante does.
  TListCoord courante = m.Courante();
  TListCoord ancre = m.Ancre();
  courante.*axe = ApresDeplacement(origine, cible, courante.*axe);
  ancre.*axe = ApresDeplacement(origine, cible, ancre.*axe);
  m.SetCourante(courante);
  m.SetAncre(ancre);
}

int32_t DebordementPixels(const TModeleGrille& m, const TInfosDessin& d) {
  return std::max(0, m.GetColWidths(0) - d.X.Etendue);
}

}  // namespace

bool UneSeuleColonne(const TModeleGrille& m) { return m.ColCount() == 1; }

TPlage Plage(const TModeleGrille& m, const TInfosDessin& d, TAxe axe) {
  if (axe == TAxe::Horizontal && UneSeuleColonne(m)) return {0, DebordementPixels(m, d)};
  const TPlage l = Limites(m, d, axe);
  return {0, l.Max > l.Min ? PositionMax : 0};
}

int32_t Position(const TModeleGrille& m, const TInfosDessin& d, TAxe axe) {
  if (axe == TAxe::Horizontal && UneSeuleColonne(m)) return m.DecalageHorizontal();
  const TPlage l = Limites(m, d, axe);
  if (l.Max <= l.Min) return 0;
  // 64 bits because the product passes 32 bits beyond about 65,000 rows. With limits 1 to 101 and
  // TopRow 51, the position is 50 * 32767 / 100 = 16383.
  const int64_t courant = axe == TAxe::Horizontal ? m.LeftCol() : m.TopRow();
  const int64_t p = (courant - l.Min) * PositionMax / (l.Max - l.Min);
  return int32_t(std::clamp<int64_t>(p, -PositionMax, PositionMax));
}

int32_t Appliquer(const TModeleGrille& m, const TInfosDessin& d, TAxe axe, TCommande commande, int32_t position,
                  int32_t largeurZero) {
  const bool suivi = m.Options() & goThumbTracking;
  if (axe == TAxe::Horizontal && UneSeuleColonne(m)) {
    const int32_t max = DebordementPixels(m, d);
    int32_t v = m.DecalageHorizontal();
    switch (commande) {
      case TCommande::LigneAvant: v -= largeurZero; break;
      case TCommande::LigneApres: v += largeurZero; break;
      case TCommande::PageAvant: v -= d.X.Etendue; break;
      case TCommande::PageApres: v += d.X.Etendue; break;
      case TCommande::Position: v = position; break;
      case TCommande::Suivi:
        if (suivi) v = position;
        break;
      case TCommande::Debut: v = 0; break;
      case TCommande::Fin: v = max; break;
    }
    return Borner(v, 0, max);
  }
  TPlage l = Limites(m, d, axe);
  l.Max = std::max(l.Max, l.Min);
  const bool h = axe == TAxe::Horizontal;
  const int32_t courant = h ? m.LeftCol() : m.TopRow();
  int32_t v = courant;
  switch (commande) {
    case TCommande::LigneAvant: v -= 1; break;
    case TCommande::LigneApres: v += 1; break;
    // Finds the top-left cell that makes the current first cell the last visible one: with ten
    // equal rows in view, TopRow 20 becomes 11. The other axis is passed 0 and its result ignored.
    // The minimum of 1 keeps a cell larger than the view from blocking the command.
    case TCommande::PageAvant: {
      const TListCoord avant = GeometrieListe::TopLeftPour(m, d, h ? courant : 0, h ? 0 : courant);
      v -= std::max(1, courant - (h ? avant.X : avant.Y));
      break;
    }
    // The last fully visible cell becomes the first, so one cell stays in view as a landmark: 20
    // to 29 in view gives 29.
    case TCommande::PageApres:
      v += std::max(1, (h ? d.X.DerniereVisible : d.Y.DerniereVisible) - courant);
      break;
    case TCommande::Suivi:
      // Without goThumbTracking a drag leaves v at the current cell; only the final Position
      // command scrolls.
      if (!suivi) break;
      [[fallthrough]];
    case TCommande::Position:
      v = int32_t(int64_t(position) * (l.Max - l.Min) / PositionMax + l.Min);
      break;
    case TCommande::Debut: v = l.Min; break;
    case TCommande::Fin: v = l.Max; break;
  }
  return Borner(v, l.Min, l.Max);
}

int32_t PasMolette(const TModeleGrille& m, const TInfosDessin& d, bool versLeBas) {
  const int32_t max = std::max(GeometrieListe::TopLeftMax(m, d).Y, m.FixedRows());
  if (versLeBas) return m.TopRow() < max ? m.TopRow() + 1 : m.TopRow();
  return m.TopRow() > m.FixedRows() ? m.TopRow() - 1 : m.TopRow();
}

TDecalage Decalage(const TModeleGrille& m, const TInfosDessin& d, TListCoord ancien, TListCoord nouveau) {
  TDecalage r;
  auto distance = [](int32_t de, int32_t a, int32_t ligne, auto taille) {
    int32_t s = 0;
    // Sums the cells from the lower index up to, but excluding, the higher one. Going from row 5
    // to 8 with heights of 20 and a line of 1 gives 63, and going back gives -63.
    for (int32_t i = std::min(de, a); i < std::max(de, a); ++i) s += taille(i) + ligne;
    return de < a ? -s : s;
  };
  r.DX = distance(ancien.X, nouveau.X, d.X.LargeurLigne, [&m](int32_t c) { return m.GetColWidths(c); });
  r.DY = distance(ancien.Y, nouveau.Y, d.Y.LargeurLigne, [&m](int32_t l) { return m.GetRowHeights(l); });
  // A shift longer than the scrollable area leaves no old pixels to reuse.
  r.ToutRepeindre = std::abs(r.DX) > d.X.DebutFixeDroite - d.X.LimiteFixe ||
                    std::abs(r.DY) > d.Y.LimiteGrille - d.Y.LimiteFixe;
  return r;
}

TPrise PriseTaille(const TModeleGrille& m, const TInfosDessin& d, int32_t x, int32_t y) {
  TPrise r;
  if (!(m.Options() & goColSizing) || y >= d.Y.LimiteFixe || x < d.X.LimiteFixe || x >= d.X.DebutFixeDroite)
    return r;
  const int32_t l = d.X.LargeurLigne;
  // The grab zone is at least 7 pixels wide and centred on the grid line: with a line of 1, b is 3
  // and the zone runs from e - 3 to e + 3. Where zones of narrow columns overlap, the leftmost
  // column wins.
  const int32_t b = l >= 7 ? 0 : (7 - l) / 2;
  const int32_t zone = std::max(7, l);
  int32_t gauche = d.X.LimiteFixe;
  const int32_t premiereDroite = m.ColCount() - m.RightFixedCols();
  int32_t col = m.LeftCol();
  for (; col < premiereDroite; ++col) {
    const int32_t e = gauche + m.GetColWidths(col);
    if (e > d.X.DebutFixeDroite) break;
    // Half-open: zone positions from e - b.
    if (x >= e - b && x < e - b + zone) {
      r.Col = col;
      r.Position = e;
      r.Ecart = e - x;
      return r;
    }
    gauche = e + l;
  }
  // The loop stopped at a column whose right edge lies past the scrollable area; its last b
  // visible pixels serve as the handle instead.
  if (col < premiereDroite && x >= d.X.DebutFixeDroite - b) {
    r.Col = col;
    r.Position = d.X.Etendue;
    r.Ecart = r.Position - x;
  }
  return r;
}

// Rebuilds the column's left edge from LeftCol, so `col` must be a scrollable column at or after
// it. With LimiteFixe 30, one 50-pixel column before it and a line of 1, the edge is 81 and a
// release at 141 gives 60.
int32_t LargeurRelachee(const TModeleGrille& m, const TInfosDessin& d, int32_t col, int32_t position) {
  int32_t gauche = d.X.LimiteFixe;
  for (int32_t c = m.LeftCol(); c < col; ++c) gauche += m.GetColWidths(c) + d.X.LargeurLigne;
  const int32_t largeur = position - gauche;
  return largeur <= 1 ? -1 : largeur;
}

// Moving 2 to 5 turns 2 into 5 and 3, 4, 5 into 2, 3, 4; moving 5 to 2 turns 5 into 2 and 2, 3, 4
// into 3, 4, 5.
int32_t ApresDeplacement(int32_t origine, int32_t cible, int32_t valeur) {
  if (valeur == origine) return cible;
  if (origine < cible && valeur > origine && valeur <= cible) return valeur - 1;
  if (cible < origine && valeur >= cible && valeur < origine) return valeur + 1;
  return valeur;
}

void DeplacerColonne(TModeleGrille& m, int32_t origine, int32_t cible) {
  if (origine == cible) return;
  // Widths are copied before any is written, as the writes would overwrite values still to be
  // moved. Both indexes must be valid columns for QList::move.
  QList<int32_t> largeurs;
  for (int32_t c = 0; c < m.ColCount(); ++c) largeurs.append(m.GetColWidths(c));
  largeurs.move(origine, cible);
  if (m.AvecLargeurs())
    for (int32_t c = std::min(origine, cible); c <= std::max(origine, cible); ++c) m.SetColWidths(c, largeurs[c]);
  SuivreDeplacement(m, origine, cible, &TListCoord::X);
}

void DeplacerLigne(TModeleGrille& m, int32_t origine, int32_t cible) {
  if (origine == cible) return;
  if (m.AvecHauteurs()) {
    QList<int32_t> hauteurs;
    for (int32_t r = 0; r < m.RowCount(); ++r) hauteurs.append(m.GetRowHeights(r));
    hauteurs.move(origine, cible);
    for (int32_t r = std::min(origine, cible); r <= std::max(origine, cible); ++r) m.SetRowHeights(r, hauteurs[r]);
  }
  SuivreDeplacement(m, origine, cible, &TListCoord::Y);
}

}  // namespace DefilementListe
