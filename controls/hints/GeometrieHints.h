#pragma once
// The geometry of the balloon and rounded hint windows, as plain functions
// of sizes and screen rectangles (right and bottom edges exclusive).
//
// Balloon: its pointer sits in one corner (TCoinBulle), 10 pixels out of the
// rounded box on that corner's two sides; the box's corners are cut by an
// ellipse 2R wide, R = min(w div 2, h div 2, 8) of the text's hint size.

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>

enum TCoinBulle : int { cbHautGauche = 0, cbHautDroit = 1, cbBasGauche = 2, cbBasDroit = 3 };

struct TPlacementBulle {
  QRect Rectangle;
  TCoinBulle Coin = cbHautGauche;
};

class TGeometrieHints {
 public:
  TGeometrieHints() = delete;
  static constexpr int LargeurMaxBulle = 200;
  static constexpr int RayonMax = 8;
  static constexpr int Pointe = 10;

  static int Rayon(QSize hint);
  // The hint size grown by 2R + 10 and 10 for the pointer.
  static QSize TailleBulle(QSize hint, int& rayon);
  // The hint size grown by 2R.
  static QSize TailleArrondi(QSize hint, int& rayon);

  // The proposed rectangle placed next to the control (both in screen
  // coordinates), kept on the monitor, with the corner of its pointer.
  static TPlacementBulle Placer(const QRect& propose, const QRect& controle, const QRect& moniteur);

  // The balloon's window region for its size and radius.
  static QRegion RegionBulle(TCoinBulle coin, QSize taille, int rayon);
  // Where its text goes.
  static QRect RectangleTexteBulle(TCoinBulle coin, const QRect& client, int rayon);

  static QRegion RegionArrondi(QSize taille, int rayon);
  static QRect RectangleTexteArrondi(const QRect& client, int rayon);
};
