// Rounded controls: parent following, the mask and the outline, the rounded panel.

#include <gtest/gtest.h>

#include "controls/arrondis/PanelArrondi.h"
#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/tests/OutilsControles.h"

namespace {

// A rounded panel holding a plain widget that holds a rounded panel.
struct ArbreArrondi : testing::Test {
  // The parent comes first because the next two members are built inside it. Qt's parent link owns
  // them, so nothing deletes them here. The plain widget in the middle is not rounded: values
  // handed down have to pass through it to reach the child.
  TBRPanelArrondi parent;
  QWidget* intermediaire = new QWidget(&parent);
  TBRPanelArrondi* enfant = new TBRPanelArrondi(intermediaire);
};

TEST_F(ArbreArrondi, AFollowerTakesTheNewRadiusUntilItsOwnIsSet) {
  parent.SetRayonCourbure(12);
  EXPECT_EQ(enfant->GetRayonCourbure(), 12);
  EXPECT_TRUE(enfant->GetParentRayonCourbure());
  parent.SetRayonCourbure(10);
  EXPECT_EQ(enfant->GetRayonCourbure(), 10);

  // Setting a radius of its own detaches the child, so the 6 given to the parent next does not
  // reach it.
  enfant->SetRayonCourbure(4);
  EXPECT_FALSE(enfant->GetParentRayonCourbure());
  parent.SetRayonCourbure(6);
  EXPECT_EQ(enfant->GetRayonCourbure(), 4);

  // Following again takes the ancestor's present value at once, without waiting for its next
  // change.
  enfant->SetParentRayonCourbure(true);
  EXPECT_EQ(enfant->GetRayonCourbure(), 6);
}

TEST_F(ArbreArrondi, ARadiusSetWhileBuildingKeepsFollowing) {
  {
    // While this object lives, setting a value does not detach the control. The inner block ends
    // it before the checks, and the child then takes the parent's 9 over its own 3.
    TEnConstruction construction(enfant);
    enfant->SetRayonCourbure(3);
  }
  EXPECT_EQ(enfant->GetRayonCourbure(), 3);
  EXPECT_TRUE(enfant->GetParentRayonCourbure());
  parent.SetRayonCourbure(9);
  EXPECT_EQ(enfant->GetRayonCourbure(), 9);
}

TEST_F(ArbreArrondi, CornersEqualToTheAncestorsKeepFollowing) {
  parent.SetCoinsArrondis(TousLesCoins);
  EXPECT_EQ(enfant->GetCoinsArrondis(), TousLesCoins);
  // These corners differ from the ancestor's, so the child detaches, and following again brings
  // back all four.
  enfant->SetCoinsArrondis(CoinsArrondisParDefaut);
  EXPECT_FALSE(enfant->GetParentCoinsArrondis());
  enfant->SetParentCoinsArrondis(true);
  EXPECT_EQ(enfant->GetCoinsArrondis(), TousLesCoins);

  parent.SetCoinsArrondis(TCoin::HautGauche);
  enfant->SetCoinsArrondis(TCoinsArrondis());
  enfant->SetCoinsArrondis(TCoin::HautGauche);  // back to the ancestor's: detached already
  EXPECT_FALSE(enfant->GetParentCoinsArrondis());

  TBRPanelArrondi* autre = new TBRPanelArrondi(&parent);
  autre->SetCoinsArrondis(TousLesCoins);
  autre->SetCoinsArrondis(TCoin::HautGauche);
  EXPECT_FALSE(autre->GetParentCoinsArrondis());
  TBRPanelArrondi* egal = new TBRPanelArrondi(&parent);
  // Switching the following off and on makes this panel fetch the ancestor's corners, so the test
  // starts from a known equal value.
  egal->SetParentCoinsArrondis(false);
  egal->SetParentCoinsArrondis(true);
  EXPECT_EQ(egal->GetCoinsArrondis(), TCoins(TCoin::HautGauche));
  {
    // This leaves the panel with corners that differ from the ancestor's while it still follows.
    // The next call is then a real change to the ancestor's value, not a repeat of the current
    // one.
    TEnConstruction construction(egal);
    egal->SetCoinsArrondis(TCoinsArrondis());
  }
  egal->SetCoinsArrondis(TCoin::HautGauche);  // the ancestor's own: still following
  EXPECT_TRUE(egal->GetParentCoinsArrondis());
  parent.SetCoinsArrondis(TousLesCoins);
  EXPECT_EQ(egal->GetCoinsArrondis(), TousLesCoins);
}

TEST(PanelArrondi, StartsAsTheChartSays) {
  TBRPanelArrondi panel;
  EXPECT_EQ(panel.GetRayonCourbure(), 8);
  EXPECT_EQ(panel.GetCoinsArrondis(), CoinsArrondisParDefaut);
  EXPECT_TRUE(panel.GetParentRayonCourbure());
  EXPECT_TRUE(panel.GetParentCoinsArrondis());
  EXPECT_FALSE(panel.GetBordure());
  EXPECT_EQ(panel.GetLargeurBordure(), 1u);
  EXPECT_EQ(panel.GetCouleurBordure()->CouleurActive(), TColor(0xB3B3B3));
  EXPECT_EQ(panel.GetCouleurBordure()->CouleurInactive(), TColor(0xB3B3B3));
  EXPECT_TRUE(panel.GetMAJRegion());
  EXPECT_EQ(panel.font().family(), QStringLiteral("Arial"));
  EXPECT_EQ(panel.font().pointSize(), 8);
  // The helper alone outlines 2 pixels wide.
  QWidget w;
  EXPECT_EQ(TBRCustomArrondi(&w).LargeurBordure(), 2u);
}

// The mask is computed lazily: a resize only marks it as out of date, and the paint caused by
// grab() recomputes it and clears the mark.
TEST(PanelArrondi, TheMaskFollowsTheSizeAtTheNextPaint) {
  QWidget fenetre;
  fenetre.resize(200, 100);
  TBRPanelArrondi& panel = *new TBRPanelArrondi(&fenetre);
  panel.resize(100, 10);
  fenetre.show();
  (void)panel.grab();
  EXPECT_FALSE(panel.GetMAJRegion());
  // The height of 10 limits the radius of 8 to 5, and the default corners leave the top left one
  // square.
  EXPECT_EQ(panel.mask(), TRegionArrondi::CalculerRegion(QRect(0, 0, 100, 10), CoinsArrondisParDefaut, 8));
  EXPECT_TRUE(panel.mask().contains(QPoint(0, 0)));
  EXPECT_FALSE(panel.mask().contains(QPoint(99, 9)));

  panel.resize(60, 40);
  EXPECT_TRUE(panel.GetMAJRegion());
  (void)panel.grab();
  EXPECT_EQ(panel.mask(), TRegionArrondi::CalculerRegion(QRect(0, 0, 60, 40), CoinsArrondisParDefaut, 8));
  panel.SetCoinsArrondis(TCoinsArrondis());
  (void)panel.grab();
  // With no rounded corner the mask is the full rectangle and not an empty region, which in Qt
  // would mean no mask.
  EXPECT_EQ(panel.mask(), QRegion(0, 0, 60, 40));
}

struct CasContour {
  bool bordure;
  uint32_t largeur;
  bool actif;
  // At width 1 the top and bottom rows take 2 × 60 and the sides 2 × 38, the corners being counted
  // once: 196. At width 2 it is 240 + 144 = 384.
  int pixelsContour;  // on the 60 × 40 plain rectangle
};

class ContourArrondi : public testing::TestWithParam<CasContour> {};

TEST_P(ContourArrondi, OutlinesInsideTheEdgeInTheStateColour) {
  const CasContour cas = GetParam();
  TBRPanelArrondi panel;
  panel.SetColor(clWhite);
  // Square corners make the number of outline pixels exact; an arc would cut into it.
  panel.SetCoinsArrondis(TCoinsArrondis());
  panel.resize(60, 40);
  panel.GetCouleurBordure()->SetCouleurActive(0x0000FF);
  panel.GetCouleurBordure()->SetCouleurInactive(0x00FF00);
  panel.SetBordure(cas.bordure);
  panel.SetLargeurBordure(cas.largeur);
  panel.setEnabled(cas.actif);
  const QImage image = panel.grab().toImage();
  const TColor attendue = cas.actif ? 0x0000FF : 0x00FF00;
  EXPECT_EQ(test_controles::CompterPixels(image, attendue), cas.pixelsContour);
  // At width 0 the row read below would be -1, outside the image, so the cases without an outline
  // stop at the count.
  if (cas.pixelsContour > 0) {
    // Going down column 30, the last outline row is largeur - 1 and the next one is already
    // background: the line grows inwards from the edge.
    EXPECT_EQ(CouleurPixel(image.pixel(30, int(cas.largeur) - 1)), attendue);
    EXPECT_EQ(CouleurPixel(image.pixel(30, int(cas.largeur))), clWhite);
  }
  EXPECT_EQ(panel.mask(), QRegion(0, 0, 60, 40));
}

INSTANTIATE_TEST_SUITE_P(Cas, ContourArrondi,
                         testing::Values(CasContour{true, 1, true, 2 * 60 + 2 * 38},
                                         CasContour{true, 2, true, 2 * 2 * 60 + 2 * 2 * 36},
                                         CasContour{true, 1, false, 2 * 60 + 2 * 38}, CasContour{false, 2, true, 0},
                                         CasContour{true, 0, true, 0}));

TEST(ContourArrondi, TheOutlineOfARoundedRegionStaysInside) {
  const QRegion region = TRegionArrondi::CalculerRegion(QRect(0, 0, 40, 30), TousLesCoins, 8);
  const QRegion contour = TBRCustomArrondi::Contour(region, 2);
  // Subtracting the region leaves nothing, so no outline pixel falls where the mask would hide it.
  // At column 20 the outline takes rows 0 and 1 and not row 2, and the cut corner (0, 0) stays
  // out.
  EXPECT_TRUE((contour - region).isEmpty());
  EXPECT_TRUE(contour.contains(QPoint(20, 0)));
  EXPECT_TRUE(contour.contains(QPoint(20, 1)));
  EXPECT_FALSE(contour.contains(QPoint(20, 2)));
  EXPECT_FALSE(contour.contains(QPoint(0, 0)));
}

}  // namespace
