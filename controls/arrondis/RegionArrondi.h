#pragma once
// The region of a rounded control: its rectangle with the corners of
// `coins` cut by an ellipse (2r + 1) pixels wide, the other corners square.
// A radius too large for the rectangle (w < 2r or h < 2r) becomes
// min(w, h) div 2.

#include <QRect>
#include <QRegion>

#include "controls/regions/RegionsArrondies.h"

// The corners rounded by default: all but the top-left one.
inline constexpr TCoins CoinsArrondisParDefaut = TCoins(TCoin::BasGauche) | TCoin::HautDroit | TCoin::BasDroit;

class TRegionArrondi {
 public:
  TRegionArrondi() = delete;
  static int RayonEffectif(const QRect& rectangle, int rayon);
  static QRegion CalculerRegion(const QRect& rectangle, TCoins coins, int rayon);
};
