/*
 * Checks the text form of a window placement, its restoration and the positioning modes, using a
 * fake window whose Placement field shows the outcome. Restoring may refuse a placement, whereas a
 * positioning mode moves the window and falls back when its reference window is missing.
 */
#include <gtest/gtest.h>

#include "foundation/registre/PlacementFenetre.h"
#include "foundation/tests/FenetreEssai.h"
#include "foundation/tests/ImpressionQt.h"

TEST(PlacementFenetre, TexteDesCinqChamps) {
  TypePlacementFenetre p;
  ASSERT_TRUE(PlacementDepuisTexte(QStringLiteral("0;10;20;300;400"), p));
  EXPECT_FALSE(p.Maximisee);
  // The text runs top, left, bottom, right, while TypeRectangle takes left, top, right, bottom, so
  // 10;20;300;400 becomes {20, 10, 400, 300}.
  EXPECT_EQ(p.PositionNormale, (TypeRectangle{20, 10, 400, 300}));
  EXPECT_EQ(PlacementEnTexte(p), QStringLiteral("0;10;20;300;400"));
  // Too few fields, too many, a non-number, an empty text and the wrong separator are all refused.
  for (const char* mauvais : {"0;10;20;300", "0;10;20;300;400;1", "0;x;20;300;400", "", "0,10,20,300,400"})
    EXPECT_FALSE(PlacementDepuisTexte(QString::fromLatin1(mauvais), p)) << mauvais;
}

TEST(PlacementFenetre, HorsDuBureauSeulementSiMaximisee) {
  TFenetreEssai f;
  const TypePlacementFenetre dedans{false, {20, 10, 400, 300}};
  const TypePlacementFenetre dehors{false, {1500, 10, 1700, 300}};
  const TypePlacementFenetre dehorsMaximisee{true, {1500, 10, 1700, 300}};
  EXPECT_TRUE(AppliquerPlacementMemorise(f, dedans));
  EXPECT_EQ(f.Placement, dedans);
  EXPECT_FALSE(AppliquerPlacementMemorise(f, dehors));
  // A refused placement leaves the window where it was.
  EXPECT_EQ(f.Placement, dedans);
  EXPECT_TRUE(AppliquerPlacementMemorise(f, dehorsMaximisee));
  EXPECT_TRUE(f.Placement.Maximisee);
}

// The size stays 200 by 100 in each row. Screen centring gives 300;250, hence a centre at 400;300.
// Without an owner the main window is used, and without a main window the screen.
TEST(PlacementFenetre, ModesDePosition) {
  const struct {
    TypePositionFiche Mode;
    bool Principale, Proprietaire;
    int Gauche, Haut;
  } cas[] = {
      {poDesigned, false, false, 5, 5},           {poDefault, false, false, 0, 0},
      {poScreenCenter, false, false, 300, 250},   {poDesktopCenter, false, false, 700, 250},
      {poMainFormCenter, true, false, 1100, 250}, {poMainFormCenter, false, false, 300, 250},
      {poOwnerFormCenter, true, true, 100, 150},  {poOwnerFormCenter, true, false, 1100, 250},
  };
  for (const auto& c : cas) {
    // A new window per row, so no position or flag carries over from the previous mode.
    TFenetreEssai f;
    f.AvecPrincipale = c.Principale;
    f.AvecProprietaire = c.Proprietaire;
    PositionnerSelonMode(f, c.Mode);
    EXPECT_EQ(f.Placement.PositionNormale, (TypeRectangle{c.Gauche, c.Haut, c.Gauche + 200, c.Haut + 100}))
        << "mode " << c.Mode;
  }
}

TEST(PlacementFenetre, CentrageNeSortPasDuBureauParLeHaut) {
  TFenetreEssai f;
  // Centred on 400;300, a 1000 by 700 window would start at 400 - 500 = -100 and 300 - 350 = -50;
  // both are raised to 0.
  f.Placement.PositionNormale = TypeRectangle{0, 0, 1000, 700};  // larger than the screen
  PositionnerSelonMode(f, poScreenCenter);
  EXPECT_EQ(f.Placement.PositionNormale.Gauche, 0);
  EXPECT_EQ(f.Placement.PositionNormale.Haut, 0);
  PositionnerSelonMode(f, poDesktopCenter);  // not raised
  EXPECT_EQ(f.Placement.PositionNormale.Haut, -50);
}
