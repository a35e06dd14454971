/*
 * Checks the ghost, a small frameless window showing a text as a plain label or a balloon, from
 * the arithmetic of its placing to its pixels. The placing tests pass invented monitors, so their
 * numbers do not depend on the real screen. The drawing tests need an order: flags and size, then
 * the region, then the rendering, because the mask gives both the shape and the offset of the
 * picture.
 */
#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

#include "lists/fantome/Fantome.h"
#include "lists/tests/OutilsListes.h"

namespace {

// Two monitors side by side; the desktop is both.
const QList<QRect> Moniteurs = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
// As high as the taller monitor, so the strip below y = 1024 on the right is in the desktop but on
// neither monitor.
const QRect Bureau(0, 0, 3200, 1080);

// Nom becomes part of the test name, so it must be unique and hold no spaces.
struct TCasPlacement {
  const char* Nom;
  bool Bulle, AvecPointe, PlacementDirect, Garder;
  QPoint Point;
  QRect Attendu;
  bool PointeADroite;
};

class PlacementFantome : public testing::TestWithParam<TCasPlacement> {};

// A window 40 high; its text 100 wide.
TEST_P(PlacementFantome, Rectangle) {
  const TCasPlacement& c = GetParam();
  TDrapeauxFantome d;
  d.Bulle = c.Bulle;
  d.AvecPointe = c.AvecPointe;
  d.PlacementDirect = c.PlacementDirect;
  // The width comes from the text, not from the 50 passed in: 100 + 26 for a balloon, 100 + 10 for
  // a plain ghost. The height of 40 is kept.
  const TPlacementFantome p =
      TGeometrieFantome::Positionner(d, false, QSize(50, 40), 100, c.Point, c.Garder, Moniteurs, Bureau);
  EXPECT_EQ(p.Rectangle, c.Attendu);
  EXPECT_EQ(p.PointeADroite, c.PointeADroite);
}

// A window that would cross an edge is set back 3 pixels inside it: 1920 - 3 - 126 = 1791, 1024 -
// 3 - 40 = 981. With Garder, the balloon at the right edge ends at the point instead: 1919 - 126 =
// 1793. Without PlacementDirect the window rises by three quarters of its height, 500 - 30 = 470.
INSTANTIATE_TEST_SUITE_P(
    Table, PlacementFantome,
    testing::Values(
        // At the right edge of the first monitor: the pointer on the right, the window on that monitor.
        TCasPlacement{"BordDroitDuMoniteur", true, false, true, true, {1919, 500}, {1793, 500, 126, 40}, true},
        TCasPlacement{"BordDroitSansGarder", true, false, true, false, {1919, 500}, {1791, 500, 126, 40}, false},
        TCasPlacement{"AGaucheDeTousLesMoniteurs", true, false, true, true, {-50, 300}, {3, 300, 126, 40}, false},
        TCasPlacement{"TroisQuartsAuDessus", true, false, false, true, {500, 500}, {500, 470, 126, 40}, false},
        TCasPlacement{"AuDessusDuMoniteur", true, false, false, false, {500, -20}, {500, 30, 126, 40}, false},
        TCasPlacement{"AvecPointeCinqPlusBas", true, true, true, true, {500, 500}, {500, 505, 126, 40}, false},
        TCasPlacement{"BasDuSecondMoniteur", true, false, true, true, {2000, 1020}, {2000, 981, 126, 40}, false},
        TCasPlacement{"SimpleDirect", false, false, true, false, {500, 500}, {503, 503, 110, 40}, false},
        TCasPlacement{"SimpleADroiteDuBureau", false, false, true, false, {3190, 500}, {3087, 503, 110, 40}, false},
        TCasPlacement{"SimpleAuDessus", false, false, false, false, {500, 500}, {503, 470, 110, 40}, false}),
    [](const testing::TestParamInfo<TCasPlacement>& cas) { return std::string(cas.param.Nom); });

// With no monitor in the list, the desktop is returned.
TEST(GeometrieFantome, UnPointHorsDeTousLesMoniteursPrendLePlusProche) {
  EXPECT_EQ(TGeometrieFantome::MoniteurDuPoint({5000, 100}, Moniteurs, Bureau), Moniteurs[1]);
  EXPECT_EQ(TGeometrieFantome::MoniteurDuPoint({-9, 100}, Moniteurs, Bureau), Moniteurs[0]);
  EXPECT_EQ(TGeometrieFantome::MoniteurDuPoint({1, 1}, {}, Bureau), Bureau);
}

// A balloon adds 27 by 9 to its text, a plain ghost 6 by 4. The resizing flags hold the right or
// the bottom edge still: 100 + 50 - 80 = 70, 200 + 20 - 30 = 190.
TEST(GeometrieFantome, TaillesMultiLignesEtAncres) {
  EXPECT_EQ(TGeometrieFantome::TailleMultiLigne(true, {100, 30}), QSize(127, 39));
  EXPECT_EQ(TGeometrieFantome::TailleMultiLigne(false, {100, 30}), QSize(106, 34));
  const QRect actuel(100, 200, 50, 20);
  EXPECT_EQ(TGeometrieFantome::Redimensionner(actuel, {80, 30}, false, false), QRect(100, 200, 80, 30));
  EXPECT_EQ(TGeometrieFantome::Redimensionner(actuel, {80, 30}, true, false), QRect(70, 200, 80, 30));
  EXPECT_EQ(TGeometrieFantome::Redimensionner(actuel, {80, 30}, false, true), QRect(100, 190, 80, 30));
}

// The diameter is 16 at most and never exceeds the smaller side of the window.
TEST(GeometrieFantome, DiametreDesCoins) {
  EXPECT_EQ(TGeometrieFantome::DiametreCoins({100, 40}), 16);
  EXPECT_EQ(TGeometrieFantome::DiametreCoins({100, 10}), 10);
  EXPECT_EQ(TGeometrieFantome::DiametreCoins({12, 30}), 12);
}

TEST(GeometrieFantome, LargeurDeLaPlusLongueLigne) {
  const QFont police(QStringLiteral("Liberation Sans"), 10);
  const QFontMetrics m(police);
  EXPECT_EQ(TGeometrieFantome::LargeurMaxLignes(&m, QStringLiteral("a\r\nbbbb\ncc")), m.horizontalAdvance("bbbb"));
  EXPECT_EQ(TGeometrieFantome::LargeurMaxLignes(nullptr, QStringLiteral("abc")), 0);
}

// The window rendered over magenta: what its region leaves out stays magenta.
// render() puts the top left corner of the masked region at the offset given.
QImage Rendu(TFantome& f) {
  QImage image(f.size(), QImage::Format_RGB32);
  image.fill(PixelCouleur(clFuchsia));
  // IgnoreMask is left out of the flags; with it the region would no longer show in the picture.
  f.render(&image, f.mask().boundingRect().topLeft(), QRegion(), QWidget::DrawChildren);
  return image;
}

struct TCasPointe {
  const char* Nom;
  bool ADroite;
  QPoint DansLaPointe, HorsRegion;
};

class PointeFantome : public testing::TestWithParam<TCasPointe> {};

// A pointer on the left shifts the body 5 pixels to the right, hence the pairs 0 and 5, 3 and 8, 2
// and 7 below.
TEST_P(PointeFantome, RegionSurUneCapture) {
  const TCasPointe& c = GetParam();
  TFantome f;
  f.Drapeaux.Bulle = true;
  f.Drapeaux.AvecPointe = true;
  f.Drapeaux.PlacementDirect = true;
  f.PointeADroite = c.ADroite;
  f.SetTexte(QStringLiteral("Sélection"));
  f.resize(120, 40);
  f.ReconstruireRegion();
  const QImage image = Rendu(f);
  EXPECT_EQ(CouleurPixel(image.pixel(c.DansLaPointe)) == clFuchsia, false) << "the pointer is drawn";
  EXPECT_EQ(CouleurPixel(image.pixel(c.HorsRegion)), clFuchsia) << "the other bottom corner is cut";
  EXPECT_EQ(CouleurPixel(image.pixel(60, 0)), clBlack) << "the outline";
  EXPECT_EQ(CouleurPixel(image.pixel(c.ADroite ? 0 : 5, 0)), clFuchsia) << "a rounded top corner";
  // Row 1 of a 16-pixel corner starts 3 pixels in (the pixel centre inside the circle).
  EXPECT_EQ(CouleurPixel(image.pixel(c.ADroite ? 3 : 8, 1)), clBlack) << "where the 16-pixel corner starts";
  // Radius 8, row 1 lying 6.5 above the centre: the half chord is the root of 64 - 42.25, about
  // 4.66, so the circle starts at 3.34. Pixel 3, centred at 3.5, is inside; pixel 2 is not.
  EXPECT_EQ(CouleurPixel(image.pixel(c.ADroite ? 2 : 7, 1)), clFuchsia);
  EXPECT_EQ(CouleurPixel(image.pixel(c.ADroite ? 5 : 10, 1)), TFantome::CouleurFaceBouton);
}

INSTANTIATE_TEST_SUITE_P(Table, PointeFantome,
                         testing::Values(TCasPointe{"ADroite", true, {114, 34}, {2, 38}},
                                         TCasPointe{"AGauche", false, {6, 34}, {117, 38}}),
                         [](const testing::TestParamInfo<TCasPointe>& cas) { return std::string(cas.param.Nom); });

// At 12 high the corners shrink to 12, and without a pointer the region spans the full rectangle.
TEST(Fantome, SansPointeCoinsDeSeizeOuMoins) {
  TFantome f;
  f.Drapeaux.Bulle = true;
  f.resize(120, 12);
  f.ReconstruireRegion();
  const QImage image = Rendu(f);
  EXPECT_EQ(CouleurPixel(image.pixel(0, 0)), clFuchsia);
  EXPECT_NE(CouleurPixel(image.pixel(60, 6)), clFuchsia);
  EXPECT_EQ(TGeometrieFantome::RegionBulle({120, 12}, false, false).boundingRect(), QRect(0, 0, 120, 12));
}

TEST(Fantome, BulleMultiLigneSeDimensionneASonTexte) {
  TFantome f;
  f.Drapeaux.Bulle = true;
  f.Drapeaux.AvecPointe = true;
  f.SetTexte(QStringLiteral("Première ligne\nSeconde"));
  f.resize(10, 10);
  PositionnerFantome(&f, {400, 300}, true, Moniteurs, Bureau);
  const QFontMetrics m = f.fontMetrics();
  // The same measure as the window is expected to make: wrapped at the longest line plus 26, in a
  // height too large to limit it.
  const QRect texte = m.boundingRect(QRect(0, 0, TGeometrieFantome::LargeurMaxLignes(&m, f.Texte()) + 26, 100000),
                                     Qt::TextWordWrap, f.Texte());
  EXPECT_EQ(f.size(), QSize(texte.width() + 27, texte.height() + 9));
  EXPECT_FALSE(f.RegionAReconstruire);
}

// The second point is tested against a zone of 50 by 20: {10, 5} is inside, {60, 5} outside.
// Colours are written blue, green, red, so these are yellow and red.
TEST(Fantome, ColoreSelonLePointTeste) {
  TFantome f;
  f.resize(60, 19);
  PositionnerFantomeColore(&f, {100, 100}, {10, 5}, 50, 20);
  EXPECT_EQ(f.CouleurFond, 0x00FFFF);
  EXPECT_EQ(f.CouleurTexte, clBlack);
  PositionnerFantomeColore(&f, {100, 100}, {60, 5}, 50, 20);
  EXPECT_EQ(f.CouleurFond, 0x0000FF);
  EXPECT_EQ(f.CouleurTexte, clWhite);
}

// The pointer is set to null on release, so a second call on the same variable does nothing.
TEST(Fantome, LibererUnFantomeNulNeFaitRien) {
  TFantome* f = nullptr;
  LibererFantome(f);
  EXPECT_EQ(f, nullptr);
  f = new TFantome;
  f->show();
  LibererFantome(f);
  EXPECT_EQ(f, nullptr);
}

TEST(Fantome, FenetreSansCadreAuDessus) {
  TFantome f;
  EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
  // Qt::ToolTip is a window type made of several bits, so it is compared whole rather than tested
  // with &.
  EXPECT_EQ(f.windowType(), Qt::ToolTip);
}

}  // namespace
