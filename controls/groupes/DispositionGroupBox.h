#pragma once
// The arithmetic of the group boxes, apart from their widgets. The caption
// strip is the top of the box: the client area (the contents rectangle)
// starts below it, inset by BorderWidth on every side; the outline starts
// half-way down the caption's height. A check-box group box puts its check
// box in the strip, over the outline's top-left corner.
//
// H is the height of "W" in the box's font; coordinates are the widget's.

#include <QMargins>
#include <QRect>
#include <QSize>

struct TMesuresGroupBox {
  int BorderWidth = 10;
  int HauteurW = 0;
  int HauteurCase = 0;     // the caption check box's square; 0 without one
  int LargeurBordure = 1;  // the outline's width
};

class TDispositionGroupBox {
 public:
  TDispositionGroupBox() = delete;
  // BorderWidth never goes below the outline's width + 0.3 × the radius (half to even).
  static int BorderWidthMinimal(int largeurBordure, int rayon);
  // The client area's top: BorderWidth + H, lower still when the check box's square is higher than H.
  static int HautClient(const TMesuresGroupBox& m);
  static QMargins Marges(const TMesuresGroupBox& m);
  // The outlined rectangle: from (0, H div 2 + 3) to the box's bottom-right corner.
  static QRect RectangleContour(QSize taille, int hauteurW);
  // The caption at the top, from the left edge or, right to left, ending at the right edge.
  static QRect RectangleLibelle(QSize taille, int hauteurW, int largeurTexte, bool droiteAGauche);
  // The check box: its top BorderWidth + max(H, square) above the client
  // area, its left the outline's width left of the box (right to left: the
  // mirror of that at the right edge).
  static QPoint PositionCase(const TMesuresGroupBox& m, QSize taille, int largeurCase, bool droiteAGauche);
};
