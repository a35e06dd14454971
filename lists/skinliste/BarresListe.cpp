#include "lists/skinliste/BarresListe.h"

#include <algorithm>

namespace BarresListe {

namespace {

int32_t Nombre(const TModeleGrille& m, TAxe axe) { return axe == TAxe::Horizontal ? m.ColCount() : m.RowCount(); }
int32_t Fixes(const TModeleGrille& m, TAxe axe) { return axe == TAxe::Horizontal ? m.FixedCols() : m.FixedRows(); }
int32_t Taille(const TModeleGrille& m, TAxe axe, int32_t i) {
  return (axe == TAxe::Horizontal ? m.GetColWidths(i) : m.GetRowHeights(i)) + m.ListLineWidth();
}

}  // namespace

TPlageBarre Plage(const TModeleGrille& m, TAxe axe, int32_t taille) {
  TPlageBarre p;
  int32_t total = 0;
  for (int32_t i = Fixes(m, axe); i < Nombre(m, axe); ++i) total += Taille(m, axe, i);
  if (total > 0) total -= m.ListLineWidth();
  p.Max = std::max(total, 1);
  int32_t fixes = 0;
  for (int32_t i = 0; i < Fixes(m, axe); ++i) fixes += Taille(m, axe, i);
  p.Page = std::max(std::min(std::max(taille - fixes, 0), p.Max), 1);
  p.Active = p.Max - p.Min >= p.Page;
  return p;
}

std::optional<int32_t> ValeurCommande(const TPlageBarre& plage, int32_t position, DefilementListe::TCommande commande) {
  using DefilementListe::TCommande;
  if (plage.Page >= plage.Max) return std::nullopt;
  if (commande != TCommande::LigneAvant && position + plage.Page - 1 >= plage.Max) return std::nullopt;
  const int64_t v = int64_t(position) * DefilementListe::PositionMax / (plage.Max - plage.Page);
  return int32_t(std::min<int64_t>(v, DefilementListe::PositionMax));
}

int32_t CelluleDePosition(const TModeleGrille& m, TAxe axe, const TPlageBarre& plage, int32_t position) {
  const bool derniere = position == plage.Max - plage.Page + 1;
  int32_t bord = 1;
  for (int32_t i = Fixes(m, axe); i < Nombre(m, axe); ++i) {
    bord += Taille(m, axe, i);
    if (bord >= position) return std::max(derniere ? i : i - 1, Fixes(m, axe));
  }
  return std::max(Nombre(m, axe) - 1, Fixes(m, axe));
}

int32_t PositionDeCellule(const TModeleGrille& m, TAxe axe) {
  const int32_t jusqua = axe == TAxe::Horizontal ? m.LeftCol() : m.TopRow();
  int32_t p = 1;
  for (int32_t i = Fixes(m, axe); i < jusqua; ++i) p += Taille(m, axe, i);
  return p;
}

}  // namespace BarresListe
