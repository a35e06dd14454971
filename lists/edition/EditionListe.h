#pragma once
// The in-place edition of a list apart from the widget: the next-cell rule,
// the view a creation's cell needs, and the two loops (creating elements from
// the creation row along the edit order, modifying a row from a double
// click). The list lends the loops its hooks: editing one cell (which runs
// the column's nested input and answers False when the list was destroyed
// meanwhile: the loop then returns at once and touches nothing), the next
// offset, and the selection and end steps. Main thread only.

#include <cstdint>
#include <functional>

#include "lists/colonnes/ColonnesListe.h"
#include "lists/grille/GeometrieListe.h"

namespace EditionListe {

// The default offset to the next cell: in a creation (1, 0) after Enter and
// (0, 0) after any other key; else by the key (down, right, left, up).
TListCoord OffsetParDefaut(bool creation, TypeToucheDeValidation touche);

// The top-left cell that shows a creation's cell (row taken as at least
// FixedRows, column as at least FixedCols); TopLeft itself when it is fully visible.
TListCoord TopLeftPourCreation(const TModeleGrille& m, const TInfosDessin& d, TListCoord cellule);

// The column shown at grid column `col` can be edited.
bool ColonneEditable(const TColonnesListe& colonnes, int32_t col);

struct TCrochets {
  // Edits the cell; False when the list went under the nested input.
  std::function<bool(int32_t col, int32_t row, TypeToucheDeValidation& touche, bool& continuer)> Editer;
  std::function<TListCoord(TListCoord cellule, TypeToucheDeValidation touche)> Continuer;
  // Creation: the selection emptied (with its events); asked after each element
  // whether another is created; the remembered current cell put back.
  std::function<void()> ViderSelection;
  std::function<bool()> TerminerCreation;
  std::function<void()> RestaurerCourante;
  // Modification: the row alone selected at the new cell (with its events), or the end.
  std::function<void(TListCoord cellule)> SelectionnerCellule;
  std::function<void()> TerminerEdition;
};

// The elements created one per pass along the edit order, on `ligneCreation`.
// False when the list went.
bool BoucleCreation(const TColonnesListe& colonnes, int32_t ligneCreation, const TCrochets& crochets);
// The cells edited from `depart` as the offsets lead. False when the list went.
bool BoucleModification(const TColonnesListe& colonnes, const TModeleGrille& m, TListCoord depart,
                        const TCrochets& crochets);

}  // namespace EditionListe
