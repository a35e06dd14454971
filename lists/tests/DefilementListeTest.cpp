/*
 * Checks the scroll arithmetic of a grid without a window: a model is built, Calculer turns it and
 * a view size into drawing geometry, and the functions under test combine the two. A grid with
 * several columns scrolls in whole cells, while a single wide column scrolls in pixels. After
 * moving the top row, the tests compute the geometry again before reading positions there. Later
 * tests cover shifting against repainting, column resizing, and what happens to the current cell
 * and the widths when columns or rows move.
 */
#include <gtest/gtest.h>

#include "lists/grille/DefilementListe.h"

namespace {

using namespace DefilementListe;

TModeleGrille Liste(int32_t cols, int32_t rows) {
  TModeleGrille m;
  m.SetBorderStyle(TBorderStyle::bsNone);
  m.SetColCount(cols);
  m.SetRowCount(rows);
  return m;
}

TEST(DefilementListe, UneColonneEnPixels) {
  TModeleGrille m = Liste(1, 5);
  // A 300 px column in a 200 px view leaves 100 px to scroll, so the results below are pixel
  // offsets, not column numbers.
  m.SetColWidths(0, 300);
  const TInfosDessin d = GeometrieListe::Calculer(m, {200, 100, 200, 0});
  EXPECT_EQ(Plage(m, d, TAxe::Horizontal).Max, 100);
  struct TCas {
    int32_t Depart;
    TCommande Commande;
    int32_t Position;
    int32_t Attendu;
  };
  // Results are clamped to 0..100: a page forward from 50 stops at 100, and a dragged position of
  // 150 gives 100. A line step adds the last argument of Appliquer, here 7.
  const TCas cas[] = {
      {0, TCommande::LigneApres, 0, 7},   {0, TCommande::LigneAvant, 0, 0},    {50, TCommande::PageApres, 0, 100},
      {50, TCommande::PageAvant, 0, 0},   {0, TCommande::Position, 150, 100}, {0, TCommande::Suivi, 40, 40},
      {30, TCommande::Debut, 0, 0},       {0, TCommande::Fin, 0, 100},
  };
  for (const TCas& c : cas) {
    m.SetDecalageHorizontal(c.Depart);
    EXPECT_EQ(Appliquer(m, d, TAxe::Horizontal, c.Commande, c.Position, 7), c.Attendu) << int(c.Commande);
  }
  m.SetDecalageHorizontal(40);
  EXPECT_EQ(Position(m, d, TAxe::Horizontal), 40);
}

TEST(DefilementListe, LignesParLeCurseur) {
  TModeleGrille m = Liste(3, 20);  // 100 high: the title and four rows
  const TInfosDessin d = GeometrieListe::Calculer(m, {200, 100, 200, 0});
  // Row 0 is the title, so the last page shows rows 16 to 19 and the top row stops at 20 − 4 = 16.
  const int32_t max = GeometrieListe::TopLeftMax(m, d).Y;
  EXPECT_EQ(max, 16);
  EXPECT_EQ(Plage(m, d, TAxe::Vertical).Max, PositionMax);
  EXPECT_EQ(Appliquer(m, d, TAxe::Vertical, TCommande::Position, PositionMax, 0), max);
  EXPECT_EQ(Appliquer(m, d, TAxe::Vertical, TCommande::Position, 0, 0), m.FixedRows());
  EXPECT_EQ(Appliquer(m, d, TAxe::Vertical, TCommande::LigneAvant, 0, 0), 1);
  // A page keeps one row in view: rows 1 to 4 are visible, so row 4 becomes the top.
  EXPECT_EQ(Appliquer(m, d, TAxe::Vertical, TCommande::PageApres, 0, 0), 4);
  EXPECT_EQ(Appliquer(m, d, TAxe::Vertical, TCommande::Fin, 0, 0), max);
  m.SetTopLeft({1, max});
  const TInfosDessin bas = GeometrieListe::Calculer(m, {200, 100, 200, 0});
  EXPECT_EQ(Position(m, bas, TAxe::Vertical), PositionMax);
  EXPECT_EQ(Appliquer(m, bas, TAxe::Vertical, TCommande::LigneApres, 0, 0), max);
  EXPECT_EQ(Appliquer(m, bas, TAxe::Vertical, TCommande::PageAvant, 0, 0), max - 3);
  // A wheel step down at the last page does nothing; up goes back one row.
  EXPECT_EQ(PasMolette(m, bas, true), max);
  EXPECT_EQ(PasMolette(m, bas, false), max - 1);
  m.SetTopLeft({1, 1});
  EXPECT_EQ(PasMolette(m, GeometrieListe::Calculer(m, {200, 100, 200, 0}), false), 1);
}

TEST(DefilementListe, RienADefiler) {
  // Everything fits: the positions stay 0 rather than dividing by zero.
  TModeleGrille m = Liste(3, 3);
  const TInfosDessin d = GeometrieListe::Calculer(m, {400, 300, 400, 0});
  for (TAxe axe : {TAxe::Horizontal, TAxe::Vertical}) {
    EXPECT_EQ(Plage(m, d, axe).Max, 0);
    EXPECT_EQ(Position(m, d, axe), 0);
    // The smallest valid top-left cell comes after the fixed ones, hence 1 and not 0.
    EXPECT_EQ(Appliquer(m, d, axe, TCommande::Fin, 0, 0), 1);
  }
  // No scrollable column between the fixed parts: the clamp keeps LeftCol at FixedCols.
  m.SetFixedCols(2);
  m.SetRightFixedCols(1);
  const TInfosDessin serre = GeometrieListe::Calculer(m, {400, 300, 400, 0});
  EXPECT_EQ(Appliquer(m, serre, TAxe::Horizontal, TCommande::Fin, 0, 0), 2);
  EXPECT_EQ(Appliquer(m, serre, TAxe::Horizontal, TCommande::Position, PositionMax, 0), 2);
  EXPECT_EQ(Position(m, serre, TAxe::Horizontal), 0);
}

TEST(DefilementListe, DecalageOuRepeinture) {
  TModeleGrille m = Liste(10, 30);
  const TInfosDessin d = GeometrieListe::Calculer(m, {300, 200, 300, 0});
  // One column forward shifts the picture left by 65 px, two rows forward shift it up by 2 × 20
  // px.
  const TDecalage un = Decalage(m, d, {1, 1}, {2, 3});
  EXPECT_EQ(un.DX, -65);
  EXPECT_EQ(un.DY, -40);
  EXPECT_FALSE(un.ToutRepeindre);
  // Five columns make 325 px, more than the 300 px view, so nothing already drawn can be reused.
  EXPECT_TRUE(Decalage(m, d, {1, 1}, {6, 1}).ToutRepeindre);
  EXPECT_EQ(Decalage(m, d, {3, 1}, {2, 1}).DX, 65);
}

TEST(DefilementListe, PriseDeTaille) {
  TModeleGrille m = Liste(5, 5);
  m.SetOptions(m.Options() | goColSizing);
  const TInfosDessin d = GeometrieListe::Calculer(m, {400, 100, 400, 0});
  // The boundary after column 1 (65 + 64 = 129): seven positions from 126.
  for (int32_t x = 120; x <= 135; ++x) {
    const TPrise p = PriseTaille(m, d, x, 5);
    EXPECT_EQ(p.Col, x >= 126 && x <= 132 ? 1 : -1) << x;
    if (p.Col == 1) {
      EXPECT_EQ(p.Position, 129);
      // Ecart is the boundary minus the pointer: 3 at x = 126, −3 at x = 132.
      EXPECT_EQ(p.Ecart, 129 - x);
    }
  }
  EXPECT_EQ(PriseTaille(m, d, 129, 25).Col, -1);  // not in the titles
  m.SetOptions(m.Options() & ~goColSizing);
  EXPECT_EQ(PriseTaille(m, d, 129, 5).Col, -1);
  // Released 1 px from the left edge: ignored; further: the new width.
  EXPECT_EQ(LargeurRelachee(m, d, 1, 66), -1);
  // Column 1 starts at 65, so a release at 100 gives 100 − 65 = 35.
  EXPECT_EQ(LargeurRelachee(m, d, 1, 100), 35);
}

TEST(DefilementListe, DeplacementDesCellulesCourantes) {
  struct TCas {
    int32_t Avant, Apres;
  };
  // Moving 2 to 4 carries cell 2 along, pulls 3 and 4 back by one to fill the gap, and leaves 1
  // and 5, outside the span, alone.
  for (const TCas c : {TCas{2, 4}, TCas{3, 2}, TCas{4, 3}, TCas{1, 1}, TCas{5, 5}}) {
    TModeleGrille m = Liste(6, 6);
    m.SetCourante({c.Avant, c.Avant});
    m.SetAncre({c.Avant, 1});
    DeplacerColonne(m, 2, 4);
    EXPECT_EQ(m.Courante().X, c.Apres) << c.Avant;
    EXPECT_EQ(m.Ancre().X, c.Apres) << c.Avant;
    DeplacerLigne(m, 2, 4);
    EXPECT_EQ(m.Courante().Y, c.Apres) << c.Avant;
  }
  // The widths move with the column.
  TModeleGrille m = Liste(6, 6);
  m.SetColWidths(2, 20);
  DeplacerColonne(m, 2, 4);
  EXPECT_EQ(m.GetColWidths(4), 20);
  // The former column 3, of default width, has slid into place 2.
  EXPECT_EQ(m.GetColWidths(2), 64);
}

}  // namespace
