/*
 * Turns font height, border width and check box size into margins and rectangles; no state is
 * held, so equal measures give equal layouts.
 */
#include "controls/groupes/DispositionGroupBox.h"

#include <algorithm>
#include <cmath>

int TDispositionGroupBox::BorderWidthMinimal(int largeurBordure, int rayon) {
  // Width 1 and radius 8 give 3.4, so 3; radius 5 gives 2.5, which rounds to 2.
  return int(std::nearbyint(largeurBordure + rayon * 0.3));
}

int TDispositionGroupBox::HautClient(const TMesuresGroupBox& m) {
  // With BorderWidth 10, H 14 and a square of 18 this is 28.
  return m.BorderWidth + m.HauteurW + std::max(0, m.HauteurCase - m.HauteurW);
}

QMargins TDispositionGroupBox::Marges(const TMesuresGroupBox& m) {
  return {m.BorderWidth, HautClient(m), m.BorderWidth, m.BorderWidth};
}

QRect TDispositionGroupBox::RectangleContour(QSize taille, int hauteurW) {
  const int haut = hauteurW / 2 + 3;
  return {0, haut, taille.width(), std::max(0, taille.height() - haut)};
}

QRect TDispositionGroupBox::RectangleLibelle(QSize taille, int hauteurW, int largeurTexte, bool droiteAGauche) {
  const int gauche = droiteAGauche ? taille.width() - largeurTexte : 0;
  return {gauche, 0, largeurTexte, hauteurW};
}

QPoint TDispositionGroupBox::PositionCase(const TMesuresGroupBox& m, QSize taille, int largeurCase,
                                          bool droiteAGauche) {
  // Works out to 0, since HautClient already contains the larger of the two heights.
  const int haut = HautClient(m) - m.BorderWidth - std::max(m.HauteurW, m.HauteurCase);
  const int gauche = droiteAGauche ? taille.width() + m.LargeurBordure - largeurCase : -m.LargeurBordure;
  return {gauche, haut};
}
