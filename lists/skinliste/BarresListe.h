#pragma once
// The side panels' bars of a skinned list in pixels over the scrollable
// columns (rows), apart from the widgets: the range and page, the command
// a bar action sends to the inner list with its thumb value on 0..0x7FFF,
// the cell a dragged thumb shows and the position that follows the list.
// Sums over the scrollable columns (rows), products while the axis has no
// size array (every cell at the default); pure functions.

#include <cstdint>
#include <optional>

#include "lists/grille/DefilementListe.h"

namespace BarresListe {

using DefilementListe::TAxe;

struct TPlageBarre {
  int32_t Min = 1;
  int32_t Max = 1;
  int32_t Page = 1;
  bool Active = false;  // Max - Min >= Page
};
// `taille`: the inner list's width (height).
TPlageBarre Plage(const TModeleGrille& m, TAxe axe, int32_t taille);

// The value a bar command carries, none when it is not sent: the page must
// be below Max and, but for a step back, position + page - 1 below Max.
std::optional<int32_t> ValeurCommande(const TPlageBarre& plage, int32_t position, DefilementListe::TCommande commande);

// The first scrollable column (row) whose cumulated edge reaches the dragged
// position, less one unless the position is the last (Max - Page + 1).
int32_t CelluleDePosition(const TModeleGrille& m, TAxe axe, const TPlageBarre& plage, int32_t position);
// 1 + the sizes and lines of the scrollable columns (rows) before LeftCol (TopRow).
int32_t PositionDeCellule(const TModeleGrille& m, TAxe axe);

}  // namespace BarresListe
