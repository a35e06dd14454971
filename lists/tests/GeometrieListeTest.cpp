/*
 * Checks the arithmetic that turns a grid model and a client area into visible columns, cell
 * rectangles, mouse hits and scroll limits, without any widget. A case takes a fresh model, may
 * alter it, then checks what Calculer made of it. The alteration has to come before the
 * calculation, whose result does not follow later changes.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "lists/grille/GeometrieListe.h"

namespace {

using namespace GeometrieListe;

// 150 px wide and 100 high, no border, bar or fixed column, 3 columns of 64, line 1, LeftCol 0.
TModeleGrille ListeSimple() {
  TModeleGrille m;
  m.SetBorderStyle(TBorderStyle::bsNone);
  m.SetFixedCols(0);
  m.SetColCount(3);
  m.SetRowCount(10);
  m.SetFixedRows(0);
  m.SetTopLeft({0, 0});
  return m;
}

const TZoneClient Zone150{150, 100, 150, 0};

struct TCasGeometrie {
  const char* Nom;
  std::function<void(TModeleGrille&)> Preparer;
  std::function<void(const TModeleGrille&, const TInfosDessin&)> Verifier;
};

// This class hides the namespace of the same name from here on, so the functions under test are
// called without a prefix.
class GeometrieListe : public testing::TestWithParam<TCasGeometrie> {};

TEST_P(GeometrieListe, Cas) {
  TModeleGrille m = ListeSimple();
  // A null Preparer leaves the model as ListeSimple made it.
  if (GetParam().Preparer) GetParam().Preparer(m);
  GetParam().Verifier(m, Calculer(m, Zone150));
}

const TCasGeometrie CasGeometrie[] = {
    {"limites", nullptr,
     [](const TModeleGrille& m, const TInfosDessin& d) {
       // Two columns of 64 + 1 end at 130; the third is cut by the edge at 150 and does not count
       // as visible.
       EXPECT_EQ(d.X.DerniereVisible, 1);
       EXPECT_EQ(d.X.LimiteVisible, 130);
       EXPECT_EQ(d.X.LimiteGrille, 150);
       EXPECT_EQ(d.X.DebutFixeDroite, 150);
       EXPECT_EQ(VisibleColCount(m, d), 2);
       // 100 px of rows of 19 + 1: five whole rows.
       EXPECT_EQ(d.Y.DerniereVisible, 4);
       EXPECT_EQ(d.Y.LimiteVisible, 100);
     }},
    {"souris sur les lignes et hors du client", nullptr,
     [](const TModeleGrille& m, const TInfosDessin& d) {
       // The line after a cell belongs to that cell, so x = 64 is still column 0. The edge at 150
       // still hits, 151 does not.
       EXPECT_EQ(MouseCoord(m, d, 64, 5), (TListCoord{0, 0}));
       EXPECT_EQ(MouseCoord(m, d, 65, 5), (TListCoord{1, 0}));
       EXPECT_EQ(MouseCoord(m, d, 10, 19), (TListCoord{0, 0}));
       EXPECT_EQ(MouseCoord(m, d, 10, 20), (TListCoord{0, 1}));
       EXPECT_EQ(MouseCoord(m, d, 150, 5), (TListCoord{2, 0}));
       EXPECT_EQ(MouseCoord(m, d, 151, 5), (TListCoord{-1, -1}));
       EXPECT_EQ(MouseCoord(m, d, -1, 5), (TListCoord{-1, -1}));
     }},
    {"colonne coupee par le bord", nullptr,
     [](const TModeleGrille& m, const TInfosDessin& d) {
       const QRect r = CellRect(m, d, 2, 0);
       EXPECT_EQ(r.left(), 130);
       EXPECT_EQ(r.left() + r.width(), 150);
       EXPECT_EQ(CellRect(m, d, 0, 0), QRect(0, 0, 64, 19));
       // The last argument takes in the closing lines: 2 × 65 by 2 × 20. A box that ends before it
       // starts is empty.
       EXPECT_EQ(BoxRect(m, d, 0, 0, 1, 1, true), QRect(0, 0, 130, 40));
       EXPECT_TRUE(BoxRect(m, d, 1, 0, 0, 0).isEmpty());
     }},
    {"colonne avant LeftCol", [](TModeleGrille& m) { m.SetTopLeft({1, 0}); },
     [](const TModeleGrille& m, const TInfosDessin& d) {
       EXPECT_TRUE(CellRect(m, d, 0, 0).isEmpty());
       EXPECT_EQ(CellRect(m, d, 1, 0), QRect(0, 0, 64, 19));
       // A block starting before LeftCol starts at it.
       EXPECT_EQ(BoxRect(m, d, 0, 0, 2, 0), QRect(0, 0, 129, 19));
     }},
    {"colonne fixe a droite trop large",
     [](TModeleGrille& m) {
       m.SetColCount(4);
       m.SetRightFixedCols(1);
       m.SetColWidths(3, 200);
     },
     [](const TModeleGrille& m, const TInfosDessin& d) {
       // 200 + 1 pixels do not fit in 150, so the right fixed column is not shown and the mouse
       // finds column 2 there.
       EXPECT_EQ(d.X.DebutFixeDroite, 150);
       EXPECT_TRUE(CellRect(m, d, 3, 0).isEmpty());
       EXPECT_EQ(MouseCoord(m, d, 140, 0).X, 2);
     }},
    {"colonne fixe a droite",
     [](TModeleGrille& m) {
       m.SetColCount(4);
       m.SetRightFixedCols(1);
       m.SetColWidths(3, 29);
     },
     [](const TModeleGrille& m, const TInfosDessin& d) {
       // 150 - 30 puts the fixed column at 120. Column 1 would end at 130, so column 0 is the last
       // whole one.
       EXPECT_EQ(d.X.DebutFixeDroite, 120);
       EXPECT_EQ(d.X.DerniereVisible, 0);
       EXPECT_EQ(CellRect(m, d, 3, 0), QRect(120, 0, 29, 19));
       EXPECT_EQ(MouseCoord(m, d, 125, 0).X, 3);
       // 150 - 1 - 30 leaves 119: one column of 64 + 1 from the last scrollable one.
       EXPECT_EQ(TopLeftMax(m, d).X, 2);
     }},
    {"bordure, habillage et barre",
     [](TModeleGrille& m) {
       m.SetBorderStyle(TBorderStyle::bsSingle);
       m.Skinne = true;
     },
     [](const TModeleGrille& m, const TInfosDessin&) {
       // Calculated again for another client area; the sum is 130, the width passed first.
       EXPECT_EQ(Calculer(m, TZoneClient{130, 100, 150, 17}).X.DebutFixeDroite, 150 + 1 - 4 - 17);
     }},
    {"tout tient", [](TModeleGrille& m) { m.SetFixedCols(1); },
     [](const TModeleGrille& m, const TInfosDessin&) {
       // Three columns of 65 take 195 of 400 pixels: nothing scrolls, and the limit is the first
       // column after the fixed one.
       const TInfosDessin large = Calculer(m, TZoneClient{400, 100, 400, 0});
       EXPECT_EQ(TopLeftMax(m, large).X, m.FixedCols());
       EXPECT_EQ(large.X.LimiteGrille, 195);
     }},
    {"rien entre les parties fixes",
     [](TModeleGrille& m) {
       m.SetColCount(3);
       m.SetFixedCols(2);
       m.SetRightFixedCols(1);
     },
     [](const TModeleGrille& m, const TInfosDessin& d) { EXPECT_EQ(TopLeftMax(m, d).X, 2); }},
    {"lignes dernieres visibles", [](TModeleGrille& m) {
       m.SetFixedRows(1);
       m.SetTopLeft({0, 1});
     },
     [](const TModeleGrille& m, const TInfosDessin& d) {
       // 10 rows of 19 + 1 in 100: the last four data rows fill the view below the title.
       EXPECT_EQ(TopLeftMax(m, d).Y, 6);
       // Row 3 is already in view below the title, so showing it scrolls nothing.
       EXPECT_EQ(TopLeftPour(m, d, 1, 3).Y, 1);
       EXPECT_EQ(MouseCoord(m, d, 0, 25), (TListCoord{0, 1}));
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, GeometrieListe, testing::ValuesIn(CasGeometrie),
                         [](const auto& cas) {
                           // GoogleTest takes letters, digits and underscores in a name, so "tout
                           // tient" becomes tout_tient; names must still differ afterwards. The
                           // cast keeps std::isalnum defined for negative char values.
                           std::string n = cas.param.Nom;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
