/*
 * Builds the region with all four corners rounded, then adds a square back over each corner that
 * must stay sharp.
 */
#include "controls/arrondis/RegionArrondi.h"

#include <algorithm>

int TRegionArrondi::RayonEffectif(const QRect& rectangle, int rayon) {
  const int w = rectangle.width();
  const int h = rectangle.height();
  // A 20 x 10 rectangle with radius 8 has h < 16, so the radius becomes 10 / 2 = 5.
  return w < 2 * rayon || h < 2 * rayon ? std::min(w, h) / 2 : rayon;
}

QRegion TRegionArrondi::CalculerRegion(const QRect& rectangle, TCoins coins, int rayon) {
  if (rectangle.isEmpty()) return {};
  const int r = RayonEffectif(rectangle, rayon);
  QRegion region = TConstructeurRegions::RectangleArrondi(rectangle, 2 * r + 1);
  const int gauche = rectangle.left();
  const int haut = rectangle.top();
  // One past the last pixel, unlike QRect::right(), so that droite - r starts a square of exactly
  // r pixels.
  const int droite = rectangle.x() + rectangle.width();
  const int bas = rectangle.y() + rectangle.height();
  if (!coins.testFlag(TCoin::HautGauche)) region |= QRegion(gauche, haut, r, r);
  if (!coins.testFlag(TCoin::HautDroit)) region |= QRegion(droite - r, haut, r, r);
  if (!coins.testFlag(TCoin::BasGauche)) region |= QRegion(gauche, bas - r, r, r);
  if (!coins.testFlag(TCoin::BasDroit)) region |= QRegion(droite - r, bas - r, r, r);
  return region;
}
