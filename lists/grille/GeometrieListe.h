#pragma once
// Where the parts of a list lie in its client area: the draw information,
// the rectangle of a block of cells, the cell under a point and the top-left
// cell that fills the view. Pure functions of the grid model and the client
// size; nothing is cached.

#include <QRect>
#include <cstdint>

#include "lists/grille/ModeleGrille.h"

// The sizes the computation needs from the widget.
struct TZoneClient {
  int32_t Largeur = 0;
  int32_t Hauteur = 0;
  // The control's own width (the client width plus frame and bar).
  int32_t LargeurControle = 0;
  // The width of the window's vertical bar when it is shown, else 0.
  int32_t BarreVerticale = 0;
};

struct TInfosAxe {
  int32_t LargeurLigne = 0;
  int32_t LimiteFixe = 0;
  int32_t DebutFixeDroite = 0;  // columns only
  int32_t Etendue = 0;
  int32_t LimiteGrille = 0;
  int32_t DerniereVisible = 0;
  int32_t LimiteVisible = 0;
};

struct TInfosDessin {
  TInfosAxe X;
  TInfosAxe Y;
};

namespace GeometrieListe {

TInfosDessin Calculer(const TModeleGrille& m, const TZoneClient& zone);

// Left (top) edge of a column (row) in view; 0 when it is not shown.
int32_t BordColonne(const TModeleGrille& m, const TInfosDessin& d, int32_t col);
int32_t BordLigne(const TModeleGrille& m, const TInfosDessin& d, int32_t row);

// The block of cells, grid lines included only when asked; empty when out of view.
QRect BoxRect(const TModeleGrille& m, const TInfosDessin& d, int32_t gauche, int32_t haut, int32_t droite,
              int32_t bas, bool avecLignes = false);
inline QRect CellRect(const TModeleGrille& m, const TInfosDessin& d, int32_t col, int32_t row) {
  return BoxRect(m, d, col, row, col, row);
}
// The cell under a client point; (-1, -1) when none. A grid line belongs to the cell before it.
TListCoord MouseCoord(const TModeleGrille& m, const TInfosDessin& d, int32_t x, int32_t y);

int32_t VisibleColCount(const TModeleGrille& m, const TInfosDessin& d);
int32_t VisibleRowCount(const TModeleGrille& m, const TInfosDessin& d);

// The smallest LeftCol and TopRow for which (col, row) is the last fully visible cell.
TListCoord TopLeftPour(const TModeleGrille& m, const TInfosDessin& d, int32_t col, int32_t row);
// The upper limit of LeftCol and TopRow; never below FixedCols (FixedRows), even
// when no column is left between the fixed parts.
TListCoord TopLeftMax(const TModeleGrille& m, const TInfosDessin& d);

}  // namespace GeometrieListe
