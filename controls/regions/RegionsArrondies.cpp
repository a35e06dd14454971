/*
 * Builds the pixel region of a rectangle with elliptical corners row by row, and tests single
 * pixels with the same corner function, DansCoins, so that a mask and a hit test agree.
 */
#include "controls/regions/RegionsArrondies.h"

#include <QList>

namespace {

// Whether the centre of pixel column `x` of row `y` lies inside the corner ellipses.
bool DansCoins(const QRect& r, double d, TCoins coins, int x, int y) {
  // A 10 by 10 rectangle at the origin with d = 4 has a radius of 2. Pixel (0, 0) gives 0.75² +
  // 0.75² = 1.125 and is out; pixel (1, 0) gives 0.25² + 0.75² = 0.625 and is in.
  const double rayon = d / 2;
  const double cx = x + 0.5;
  const double cy = y + 0.5;
  const double gauche = r.left() + rayon;
  const double droite = r.left() + r.width() - rayon;
  const double haut = r.top() + rayon;
  const double bas = r.top() + r.height() - rayon;
  double ex = 0;
  double ey = 0;
  TCoin coin;
  if (cx < gauche && cy < haut) {
    coin = TCoin::HautGauche, ex = gauche, ey = haut;
  } else if (cx > droite && cy < haut) {
    coin = TCoin::HautDroit, ex = droite, ey = haut;
  } else if (cx < gauche && cy > bas) {
    coin = TCoin::BasGauche, ex = gauche, ey = bas;
  } else if (cx > droite && cy > bas) {
    coin = TCoin::BasDroit, ex = droite, ey = bas;
  } else {
    return true;
  }
  if (!coins.testFlag(coin)) return true;
  const double dx = (cx - ex) / rayon;
  const double dy = (cy - ey) / rayon;
  return dx * dx + dy * dy <= 1.0;
}

}  // namespace

bool TConstructeurRegions::Contient(const QRect& pixels, int diametre, TCoins coins, int x, int y) {
  if (!pixels.contains(x, y)) return false;
  if (diametre <= 0) return true;
  return DansCoins(pixels, diametre, coins, x, y);
}

QRegion TConstructeurRegions::RectangleArrondi(const QRect& pixels, int diametre, TCoins coins) {
  if (pixels.isEmpty()) return {};
  if (diametre <= 0 || coins == TCoins()) return QRegion(pixels);
  // One run per row: the corners only ever shorten a row at its two ends.
  QList<QRect> lignes;
  for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
    int debut = pixels.left();
    int fin = pixels.right();
    while (debut <= fin && !DansCoins(pixels, diametre, coins, debut, y)) ++debut;
    while (fin >= debut && !DansCoins(pixels, diametre, coins, fin, y)) --fin;
    // A row cut away entirely, possible when the diameter far exceeds the rectangle, is left out.
    if (debut <= fin) lignes.append(QRect(debut, y, fin - debut + 1, 1));
  }
  QRegion region;
  // setRects needs rectangles sorted from top to bottom without overlap, which one run per row in
  // ascending y gives.
  region.setRects(lignes.constData(), int(lignes.size()));
  return region;
}
