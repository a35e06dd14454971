// The region of rounded controls.

#include <gtest/gtest.h>

#include "controls/arrondis/RegionArrondi.h"

// The radius is capped at half the smaller side, rounded down: a height of 10 turns 8 into 5 and a
// width of 15 turns it into 7, while 16 is just enough to keep 8.
TEST(RegionArrondi, RadiusTooLargeIsHalfTheSmallerSide) {
  EXPECT_EQ(TRegionArrondi::RayonEffectif(QRect(0, 0, 100, 10), 8), 5);
  EXPECT_EQ(TRegionArrondi::RayonEffectif(QRect(0, 0, 100, 16), 8), 8);
  EXPECT_EQ(TRegionArrondi::RayonEffectif(QRect(0, 0, 15, 100), 8), 7);
}

TEST(RegionArrondi, DefaultCornersLeaveTheTopLeftSquare) {
  const QRect r(0, 0, 100, 10);
  const QRegion region = TRegionArrondi::CalculerRegion(r, CoinsArrondisParDefaut, 8);
  EXPECT_EQ(region.boundingRect(), r);
  EXPECT_TRUE(region.contains(QPoint(0, 0)));
  EXPECT_FALSE(region.contains(QPoint(99, 0)));
  EXPECT_FALSE(region.contains(QPoint(0, 9)));
  EXPECT_FALSE(region.contains(QPoint(99, 9)));
  // The height of 10 brings the radius down to 5, so column 5 is the first one past the corner
  // square.
  EXPECT_TRUE(region.contains(QPoint(5, 0)));
  EXPECT_TRUE(region.contains(QPoint(50, 9)));
  // The cut of an ellipse 2r + 1 = 11 wide stays inside the r × r square.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 100; ++x)
      if (!region.contains(QPoint(x, y))) {
        // Testing the columns is enough: two radii of 5 fill the whole height, so no row lies
        // between the corner squares.
        const bool dansCoin = x < 5 || x >= 95;
        EXPECT_TRUE(dansCoin) << x << "," << y;
      }
}

TEST(RegionArrondi, NoCornerIsAPlainRectangleEvenAwayFromTheOrigin) {
  // The rectangle is offset so that a region computed from (0, 0) and not moved to its place would
  // fail.
  const QRect r(7, 3, 40, 30);
  EXPECT_EQ(TRegionArrondi::CalculerRegion(r, TCoins(), 8), QRegion(r));
  const QRegion tous = TRegionArrondi::CalculerRegion(r, TousLesCoins, 8);
  for (QPoint coin : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) EXPECT_FALSE(tous.contains(coin));
  const QRegion hautGauche = TRegionArrondi::CalculerRegion(r, TCoin::HautGauche, 8);
  EXPECT_FALSE(hautGauche.contains(r.topLeft()));
  for (QPoint coin : {r.topRight(), r.bottomLeft(), r.bottomRight()}) EXPECT_TRUE(hautGauche.contains(coin));
}
