#pragma once
// The mechanics of scrolling, column sizing and row or column moving, as
// plain functions of the grid model and its draw information. The window's
// bars run on 0 .. PositionMax (pixels for a single-column list).

#include <cstdint>

#include "lists/grille/GeometrieListe.h"

namespace DefilementListe {

inline constexpr int32_t PositionMax = 0x7FFF;

enum class TCommande : uint8_t { LigneAvant, LigneApres, PageAvant, PageApres, Position, Suivi, Debut, Fin };
enum class TAxe : uint8_t { Horizontal, Vertical };

struct TPlage {
  int32_t Min = 0;
  int32_t Max = 0;
};

bool UneSeuleColonne(const TModeleGrille& m);
// The bar's range: pixels for a single-column list, else 0..PositionMax when there is something to scroll.
TPlage Plage(const TModeleGrille& m, const TInfosDessin& d, TAxe axe);
// The bar's position for the current top-left cell (0 when nothing scrolls).
int32_t Position(const TModeleGrille& m, const TInfosDessin& d, TAxe axe);
// The new LeftCol or TopRow (or pixel offset for a single-column list's horizontal bar)
// after a command; `position` for Position and Suivi, `largeurZero` the width of "0".
int32_t Appliquer(const TModeleGrille& m, const TInfosDessin& d, TAxe axe, TCommande commande, int32_t position,
                  int32_t largeurZero);
// TopRow after a wheel step (down or up): unchanged at the limits.
int32_t PasMolette(const TModeleGrille& m, const TInfosDessin& d, bool versLeBas);

// The pixel distance between two top-left cells and whether the content can be shifted
// rather than repainted.
struct TDecalage {
  int32_t DX = 0;
  int32_t DY = 0;
  bool ToutRepeindre = false;
};
TDecalage Decalage(const TModeleGrille& m, const TInfosDessin& d, TListCoord ancien, TListCoord nouveau);

// A column boundary under the pointer in the title rows.
struct TPrise {
  int32_t Col = -1;  // -1: none
  int32_t Position = 0;
  int32_t Ecart = 0;  // position - x
};
TPrise PriseTaille(const TModeleGrille& m, const TInfosDessin& d, int32_t x, int32_t y);
// The width given by releasing at `position`; -1 when it is ignored (1 or less).
int32_t LargeurRelachee(const TModeleGrille& m, const TInfosDessin& d, int32_t col, int32_t position);

// Where an index lies after the entry at `origine` moved to `cible` (the ones between shift towards the origin).
int32_t ApresDeplacement(int32_t origine, int32_t cible, int32_t valeur);
// Moves the column's width (row's height) and the current cell and anchor.
void DeplacerColonne(TModeleGrille& m, int32_t origine, int32_t cible);
void DeplacerLigne(TModeleGrille& m, int32_t origine, int32_t cible);

}  // namespace DefilementListe
