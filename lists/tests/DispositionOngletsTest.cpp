/*
 * Checks the layout of tabs, the hover timing that opens a tab's menu, and the menu colours, with
 * plain numbers and no window or clock. The layout takes pairs of full and short widths plus the
 * room available, and gives back a mode, widths and left edges. The hover logic keeps state
 * between Entrer, MenuFerme and Tick; the caller passes the time in milliseconds, so tests can
 * place a call exactly on either side of a limit.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "lists/navigation/DispositionOnglets.h"

namespace {

TEST(DispositionOnglets, ATabIsCaptionMarginAndRadiusWideAndAtLeast40) {
  const TParametresOnglets p;
  EXPECT_EQ(LargeurOnglet(50, p), 73);
  // 17 + 23 is exactly the minimum of 40; narrower captions no longer shrink the tab.
  EXPECT_EQ(LargeurOnglet(17, p), 40);
  EXPECT_EQ(LargeurOnglet(0, p), 40);
  EXPECT_EQ(HauteurControleOnglets(p.HauteurOnglet), 23);
}

TEST(DispositionOnglets, ShortCaptionsExactlyWhenTheFullOnesReachTheWidth) {
  const TParametresOnglets p;
  const std::vector<std::pair<int, int>> largeurs{{100, 50}, {80, 40}, {60, 45}};
  // 8 + 240 − 2 × 5 = 238.
  const struct {
    int largeur;
    int mode;
  } cas[] = {{239, 0}, {238, 1}, {200, 1}, {1000, 0}};
  // At 239 the full widths still fit. At 238 they reach the edge, so mode 1, the short widths, is
  // taken.
  for (const auto& c : cas) EXPECT_EQ(DisposerOnglets(largeurs, c.largeur, p).Mode, c.mode) << c.largeur;
  EXPECT_EQ(DisposerOnglets(largeurs, 200, p).Largeurs, (std::vector<int>{50, 40, 45}));
  EXPECT_EQ(DisposerOnglets({{10, 10}}, 30, p).Largeurs, std::vector<int>{40});
}

TEST(DispositionOnglets, TabsOverlapFromTheLeftOrFromTheRight) {
  TParametresOnglets p;
  const std::vector<std::pair<int, int>> largeurs{{100, 50}, {80, 40}, {60, 45}};
  // The first tab starts at the margin, then 8 + 100 − 5 = 103 and 103 + 80 − 5 = 178.
  EXPECT_EQ(DisposerOnglets(largeurs, 500, p).Gauches, (std::vector<int>{8, 103, 178}));
  p.AlignementDroite = true;
  // From 500 − 8: the last tab ends there, each earlier one overlaps it by 5.
  EXPECT_EQ(DisposerOnglets(largeurs, 500, p).Gauches, (std::vector<int>{262, 357, 432}));
  EXPECT_TRUE(DisposerOnglets({}, 500, p).Gauches.empty());
}

TEST(SurvolOnglets, TheMenuOpensOnTheSixteenthTick) {
  TSurvolOnglets survol;
  int onglet = 0;
  survol.Entrer(&onglet);
  TSurvolOnglets::TSituation dedans;
  dedans.CurseurDansOnglet = true;
  int64_t t = 0;
  for (int tick = 1; tick <= 15; ++tick)
    ASSERT_EQ(survol.Tick(dedans, t += 100), TSurvolOnglets::TAction::Rien) << tick;
  EXPECT_EQ(survol.Tick(dedans, t += 100), TSurvolOnglets::TAction::OuvrirMenu);
}

TEST(SurvolOnglets, ComingBackWithinTheDelayOfAClosingOpensAtOnce) {
  TSurvolOnglets survol;
  int a = 0, b = 0;
  TSurvolOnglets::TSituation dedans;
  dedans.CurseurDansOnglet = true;
  survol.MenuFerme(10'000);
  EXPECT_FALSE(survol.Actif());
  survol.Entrer(&b);
  // This is 1,499 ms after the closing; at 1,500 ms, as below, the shortcut no longer applies.
  EXPECT_EQ(survol.Tick(dedans, 11'499), TSurvolOnglets::TAction::OuvrirMenu);
  survol.MenuFerme(20'000);
  survol.Entrer(&a);
  EXPECT_EQ(survol.Tick(dedans, 21'500), TSurvolOnglets::TAction::Rien) << "1.5 s passed: wait again";
}

TEST(SurvolOnglets, TicksStopOrWaitAsTheSituationSays) {
  using A = TSurvolOnglets::TAction;
  TSurvolOnglets survol;
  TSurvolOnglets::TSituation s;
  EXPECT_EQ(survol.Tick(s, 0), A::Arreter) << "no hovered tab";
  int onglet = 0;
  const struct {
    const char* nom;
    // The flags are filled in by position, so reordering the fields of TSituation would change
    // these cases without a compile error.
    TSurvolOnglets::TSituation situation;
    A attendu;
  } cas[] = {
      {"application inactive", {false, false, false, false, false, true}, A::Arreter},
      {"bouton enfoncé", {true, true, false, false, false, true}, A::Rien},
      {"menu, curseur sur l'onglet", {true, false, true, true, false, false}, A::GarderMenu},
      {"menu, curseur sur le menu", {true, false, true, false, true, false}, A::Rien},
      {"menu, curseur ailleurs", {true, false, true, false, false, false}, A::FermerMenu},
      {"curseur sorti", {true, false, false, false, false, false}, A::QuitterOnglet},
  };
  for (const auto& c : cas) {
    // Without a hovered tab Tick answers Arreter, as checked above, so each case enters one first.
    survol.Entrer(&onglet);
    EXPECT_EQ(survol.Tick(c.situation, 0), c.attendu) << c.nom;
  }
}

}  // namespace

namespace {

// Offsets of tenths of a point barely move a colour (30 and 7 points would).
TEST(CouleursMenuOnglet, OffsetsArePointsNotTensOfPoints) {
  // Each 8-bit channel is compared by itself: 0xF2 may come out anywhere from 0xEF to 0xF5.
  for (const int couleur : {0xF2F2F2, 0x3C8AB4, 0x4D4D4D, 0x80C0E0}) {
    const TCouleursMenuOnglet couleurs = CouleursMenuOnglet(couleur, couleur);
    for (const int obtenue : {couleurs.Fond, couleurs.FinDegrade})
      for (int decalage : {0, 8, 16})
        EXPECT_LE(std::abs((obtenue >> decalage & 0xFF) - (couleur >> decalage & 0xFF)), 3)
            << std::hex << couleur << " -> " << obtenue;
  }
}

}  // namespace
