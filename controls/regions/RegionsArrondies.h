#pragma once
// Regions of rounded rectangles, for window masks and outlines.
//
// The region covers exactly the pixels of `pixels`; each rounded corner is
// cut by an ellipse `diametre` pixels wide and high set in that corner. A
// pixel belongs to the region when its centre is inside. A corner left out
// of `coins` stays square.

#include <QFlags>
#include <QRect>
#include <QRegion>

enum class TCoin : int { HautGauche = 1, HautDroit = 2, BasGauche = 4, BasDroit = 8 };
Q_DECLARE_FLAGS(TCoins, TCoin)
Q_DECLARE_OPERATORS_FOR_FLAGS(TCoins)

inline constexpr TCoins TousLesCoins =
    TCoins(TCoin::HautGauche) | TCoin::HautDroit | TCoin::BasGauche | TCoin::BasDroit;

class TConstructeurRegions {
 public:
  TConstructeurRegions() = delete;
  // Empty for an empty rectangle; a plain rectangle for a diameter ≤ 0 or no corner.
  static QRegion RectangleArrondi(const QRect& pixels, int diametre, TCoins coins = TousLesCoins);
  // Whether the pixel (x, y) belongs to that region.
  static bool Contient(const QRect& pixels, int diametre, TCoins coins, int x, int y);
};
