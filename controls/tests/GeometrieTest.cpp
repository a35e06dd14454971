/*
 * Checks plane geometry on small cases that can be worked by hand: vectors, infinite lines, and a
 * curve made of straight segments. Calculations that may have no answer return a bool and write
 * the result through an argument, so the tests check the return value before they trust the
 * number. Results that go through divisions or rotations are compared with a tolerance, the others
 * almost exactly. Each test builds its own objects, so the order in which they run doesn't matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "controls/geometrie/Droite2D.h"
#include "controls/images/DroitesParMorceaux.h"

namespace {

TEST(Point2D, DivisionParZeroEtToleranceDeNormalisation) {
  const TPoint2D p(3, -4);
  EXPECT_TRUE(p.Divise(0).EstEgalA(p));
  EXPECT_DOUBLE_EQ(p.Norme(), 5);
  // Squaring 1e300 directly would overflow a double, so the norm has to be computed without
  // forming that square.
  EXPECT_DOUBLE_EQ(TPoint2D(1e300, 1e300).Norme(), 1e300 * std::sqrt(2.0));
  TPoint2D minuscule(1e-12, 0);
  EXPECT_FALSE(minuscule.EstVecteurNul());
  // Too short to normalise although not null: the call fails and leaves the vector as it was.
  EXPECT_FALSE(minuscule.Normalise());
  EXPECT_DOUBLE_EQ(minuscule.X(), 1e-12);
  TPoint2D normal;
  EXPECT_TRUE(p.GetVecteurNormal(&normal, true));
  // Perpendicular to (3, -4), since 3 * -0.8 + -4 * -0.6 = 0, and of length 1 as the flag asks.
  EXPECT_TRUE(normal.EstEgalA(TPoint2D(-0.8, -0.6)));
  EXPECT_FALSE(TPoint2D().GetVecteurNormal(&normal, false));
  EXPECT_FALSE(p.GetVecteurNormal(nullptr, false));
  TPoint2D tourne;
  EXPECT_TRUE(TPoint2D(1, 0).GetVecteurRotated(&tourne, M_PI / 2));
  EXPECT_TRUE(tourne.EstEgalA(TPoint2D(0, 1)));
  EXPECT_DOUBLE_EQ(TPoint2D::Determinant(TPoint2D(1, 2), TPoint2D(3, 4)), -2);
}

// One row per question asked of a line.
struct TCasDroite {
  const char* Nom;
  TPoint2D A, B;
  // When true, A is the direction and B a point of the line; when false, both are points.
  bool EstVecteur;
  double X;
  bool YConnu;
  double Y;
};

class Droite : public testing::TestWithParam<TCasDroite> {};

TEST_P(Droite, CalcYFromX) {
  const TCasDroite& c = GetParam();
  const TDroite2D d(c.A, c.B, c.EstVecteur);
  double y = -1;
  ASSERT_EQ(d.CalcYFromX(c.X, y), c.YConnu);
  if (c.YConnu) {
    EXPECT_NEAR(y, c.Y, 1e-12);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Droite,
                         testing::Values(TCasDroite{"diagonale", {0, 0}, {100, 100}, false, 37.5, true, 37.5},
                                         TCasDroite{"verticale", {0, 1}, {5, 0}, true, 5, false, 0},
                                         TCasDroite{"nulle", {0, 0}, {2, 2}, true, 1, false, 0},
                                         TCasDroite{"pente", {40, 30}, {55, 45}, false, 47, true, 37}),
                         [](const testing::TestParamInfo<TCasDroite>& cas) { return std::string(cas.param.Nom); });

TEST(Droite2D, DistanceParallelesEtIntersection) {
  const TDroite2D axe(TPoint2D(1, 0), TPoint2D(0, 0), true);
  double distance = 0;
  TPoint2D pied(9, 9);
  ASSERT_TRUE(axe.DistancePoint(TPoint2D(0, 1), distance, &pied));
  EXPECT_NEAR(distance, 1, 1e-12);
  EXPECT_TRUE(pied.EstEgalA(TPoint2D(0, 0)));

  const TDroite2D d1(TPoint2D(1, 1), TPoint2D(0, 0), true);
  const TDroite2D d2(TPoint2D(-2, -2), TPoint2D(0, 3), true);
  EXPECT_TRUE(d1.EstParallele(d2));
  TPoint2D point;
  EXPECT_FALSE(d1.GetPointIntersection(d2, point));
  ASSERT_TRUE(d1.GetPointIntersection(TDroite2D(TPoint2D(1, -1), TPoint2D(0, 2), true), point));
  EXPECT_TRUE(point.EstEgalA(TPoint2D(1, 1)));

  double ord0 = 0;
  // Direction (2, 1) is a slope of 0.5, so from (2, 4) back to x = 0 gives 4 - 1 = 3.
  ASSERT_TRUE(TDroite2D(TPoint2D(2, 1), TPoint2D(2, 4), true).GetOrd0(ord0));
  EXPECT_DOUBLE_EQ(ord0, 3);
  EXPECT_TRUE(d1.IsPointBelongTo(TPoint2D(5, 5)));
  EXPECT_FALSE(TDroite2D().IsPointBelongTo(TPoint2D()));
  double x = 0;
  EXPECT_FALSE(axe.CalcXFromY(0, x));
}

TEST(DroitesParMorceaux, SegmentsExtrapolationEtPointsDouble) {
  TDroitesParMorceaux courbe;
  double y = 0;
  // Points may come in any order, but a single one gives no segment to compute from.
  courbe.AjoutePoint(50, 10);
  EXPECT_FALSE(courbe.CalculeYFromX(50, y));
  courbe.AjoutePoint(0, 0);
  courbe.AjoutePoint(100, 110);
  courbe.AjoutePoint(50, 99);  // same x: ignored
  EXPECT_EQ(courbe.NombrePoints(), 3);
  // Outside the points the end segments are prolonged: slope 0.2 gives -2 at -10, and slope 2
  // gives 110 + 40 = 150 at 120.
  struct {
    double X, Y;
  } attendus[] = {{-10, -2}, {25, 5}, {50, 10}, {75, 60}, {120, 150}};
  for (const auto& a : attendus) {
    ASSERT_TRUE(courbe.CalculeYFromX(a.X, y)) << a.X;
    EXPECT_NEAR(y, a.Y, 1e-12) << a.X;
  }
  courbe.Clear();
  EXPECT_EQ(courbe.NombrePoints(), 0);
}

}  // namespace
