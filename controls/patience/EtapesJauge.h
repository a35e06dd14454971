#pragma once
// The steps of the indeterminate gauge as a plain class: where the group of
// squares (or the strip of pictures) stands in the drawing area, and the
// drawing of one step off screen.
//
// The drawing area is (gauge width − 4) × square height, at (2, 2) of the
// gauge. The group starts wholly left of it, at 2 − count × (square width
// + 2), moves one pixel a step and starts again once its left edge reaches
// gauge width − 2.

#include <QImage>
#include <QRect>
#include <QVector>

#include "controls/couleurs/UtilitairesCouleur.h"

class TEtapesJauge {
 public:
  // The gauge's width; the square's size (the gauge's height − 4); the count.
  void Configurer(int largeurJauge, int largeurCarre, int hauteurCarre, int nombre);
  int LargeurJauge() const { return FLargeurJauge; }
  int LargeurCarre() const { return FLargeurCarre; }
  int HauteurCarre() const { return FHauteurCarre; }
  int Nombre() const { return FNombre; }

  // The group wholly left of the drawing area.
  int Depart() const { return 2 - FNombre * (FLargeurCarre + 2); }
  void Recommencer() { FPosition = Depart(); }
  int Position() const { return FPosition; }
  void SetPosition(int position) { FPosition = position; }
  // One pixel right; back to the start once the left edge reaches width − 2.
  void Avancer();

  // The squares of the group in the drawing area (13 × 13 in a 17-high gauge).
  QVector<QRect> Carres() const;
  QSize TailleZone() const { return {qMax(FLargeurJauge - 4, 0), qMax(FHauteurCarre, 0)}; }

  // The drawing area of the current step: `fond`, then the rounded squares
  // in `couleur` (corners 5 × 5) or, when `bande` is not null, the strip at
  // the position with its `transparente` pixels left out. `image` is reused
  // when it has the right size.
  void Dessiner(QImage& image, TColor fond, TColor couleur, const QImage* bande, TColor transparente) const;

  // The strip of `nombre` pictures, 2 pixels apart, `transparente` between them.
  static QImage Bande(const QImage& element, int nombre, TColor transparente);
  static int LargeurBande(int largeurElement, int nombre) { return nombre * (largeurElement + 2) - 2; }

 private:
  int FLargeurJauge = 0;
  int FLargeurCarre = 0;
  int FHauteurCarre = 0;
  int FNombre = 0;
  int FPosition = 0;
};
