/*
 * Checks the grid model without a window: its defaults, the limits of its setters, and the
 * callbacks it sends. Column widths and row heights are held in optional arrays, made when a
 * single size is set and dropped when the default changes. The setters of counts and fixed parts
 * depend on each other, so the order of calls matters: a fixed part is checked against the current
 * counts, and a smaller count lowers the fixed parts. TModeleObserve counts the notifications, and
 * AttendreRefus checks that a call is refused with the exact message.
 */
#include <gtest/gtest.h>

#include "lists/grille/ModeleGrille.h"

namespace {

// A model that counts what it tells its list.
struct TModeleObserve {
  TModeleGrille Modele;
  int Repeints = 0;
  int LargeursChangees = 0;
  int HauteursChangees = 0;
  int NombresLignes = 0;
  // The callbacks capture this, so an observer must stay where it was built; a copy would still
  // count in the original.
  TModeleObserve() {
    Modele.Repeindre = [this] { ++Repeints; };
    Modele.OnColWidthsChanged = [this] { ++LargeursChangees; };
    Modele.OnRowHeightsChanged = [this] { ++HauteursChangees; };
    Modele.OnRowCountChanged = [this] { ++NombresLignes; };
  }
};

// Fails when the action returns normally or the message differs. An exception of another type is
// not caught here and fails the test by itself.
void AttendreRefus(const std::function<void()>& action, const char* message) {
  try {
    action();
    ADD_FAILURE() << "accepted; expected: " << message;
  } catch (const EInvalidListOperation& e) {
    EXPECT_EQ(e.Message(), QString::fromUtf8(message));
  }
}

TEST(ModeleGrille, ValeursParDefaut) {
  const TModeleGrille m;
  // The size matches the default cells without their lines: 5 × 64 = 320 and 5 × 19 = 95.
  EXPECT_EQ(m.TailleInitiale(), QSize(320, 95));
  EXPECT_EQ(m.ColCount(), 5);
  EXPECT_EQ(m.RowCount(), 5);
  EXPECT_EQ(m.FixedCols(), 1);
  EXPECT_EQ(m.FixedRows(), 1);
  EXPECT_EQ(m.RightFixedCols(), 0);
  EXPECT_EQ(m.DefaultColWidth(), 64);
  EXPECT_EQ(m.DefaultRowHeight(), 19);
  EXPECT_EQ(m.DefaultMinColWidth(), 5);
  EXPECT_EQ(m.ListLineWidth(), 1);
  EXPECT_EQ(m.Options(), goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect | goThumbTracking);
  EXPECT_EQ(m.TesselOptions(), AvecMultiSelec);
  EXPECT_EQ(m.CreateColor(), 0xFFFF80);
  EXPECT_EQ(m.Color(), CouleursSysteme::clWindow);
  EXPECT_EQ(m.FixedColor(), CouleursSysteme::clBtnFace);
  EXPECT_EQ(m.CreateBitmap(), TCreateBitmap::cbIndicators);
  EXPECT_EQ(m.BorderStyle(), TBorderStyle::bsSingle);
  EXPECT_EQ(m.ScrollBars(), TScrollStyle::ssBoth);
  EXPECT_TRUE(m.Editable);
  EXPECT_FALSE(m.ShowTesselHint);
  EXPECT_EQ(m.HintCursor, 2);
  EXPECT_EQ(m.TopLeft(), (TListCoord{1, 1}));
  EXPECT_EQ(m.Courante(), (TListCoord{1, 1}));
  EXPECT_EQ(m.Ancre(), (TListCoord{1, 1}));
  EXPECT_FALSE(m.AvecLargeurs());
  EXPECT_FALSE(m.AvecHauteurs());
}

TEST(ModeleGrille, LargeursSansTableauPuisCreeesALaPremiere) {
  TModeleObserve o;
  o.Modele.SetColCount(1);
  o.Modele.SetFixedCols(0);
  EXPECT_EQ(o.Modele.GetColWidths(0), 64);
  // Reading past the last column is tolerated, whereas writing there is refused, as the end of
  // this test shows.
  EXPECT_EQ(o.Modele.GetColWidths(7), 64) << "beyond the count: the default";
  o.Modele.SetColWidths(0, 2);
  EXPECT_TRUE(o.Modele.AvecLargeurs());
  EXPECT_EQ(o.Modele.GetColWidths(0), 5) << "raised to DefaultMinColWidth";
  EXPECT_EQ(o.LargeursChangees, 1);
  // One column allows index 0 alone, and the five default rows allow 0 to 4, so 1 and 5 are the
  // first indices refused.
  AttendreRefus([&] { o.Modele.SetColWidths(1, 20); }, "Indice de grille hors limites");
  AttendreRefus([&] { o.Modele.SetRowHeights(5, 20); }, "Indice de grille hors limites");
}

TEST(ModeleGrille, LesDefautsAbandonnentLeurTableau) {
  TModeleObserve o;
  o.Modele.SetColWidths(2, 100);
  o.Modele.SetRowHeights(1, 30);
  o.Modele.SetDefaultColWidth(80);
  // A new default discards the sizes set one by one: column 2 goes from 100 to 80, the same as the
  // others.
  EXPECT_FALSE(o.Modele.AvecLargeurs());
  EXPECT_EQ(o.Modele.GetColWidths(2), 80);
  o.Modele.SetDefaultColWidth(3);
  EXPECT_EQ(o.Modele.DefaultColWidth(), 5) << "at least DefaultMinColWidth";
  o.Modele.SetDefaultRowHeight(25);
  EXPECT_FALSE(o.Modele.AvecHauteurs());
  EXPECT_EQ(o.Modele.GetRowHeights(1), 25);
}

TEST(ModeleGrille, UnMinimumPlusGrandReleveLesLargeursStockees) {
  TModeleObserve o;
  o.Modele.SetColWidths(1, 10);
  o.Modele.SetColWidths(2, 50);
  // Taken after the two widths are set, so that the checks below count one notification for the
  // whole change of minimum, not one per column.
  const int avant = o.LargeursChangees;
  o.Modele.SetDefaultMinColWidth(20);
  // With a minimum of 20, the stored 10 is raised, while 50 and the untouched 64 are already large
  // enough.
  EXPECT_EQ(o.Modele.GetColWidths(1), 20);
  EXPECT_EQ(o.Modele.GetColWidths(2), 50);
  EXPECT_EQ(o.Modele.GetColWidths(0), 64);
  EXPECT_EQ(o.LargeursChangees, avant + 1);
  o.Modele.SetDefaultMinColWidth(20);
  EXPECT_EQ(o.LargeursChangees, avant + 1) << "no change, no event";
  TModeleGrille sansTableau;
  sansTableau.SetDefaultMinColWidth(8);
  EXPECT_TRUE(sansTableau.AvecLargeurs()) << "the array is made to hold the minimum";
}

// The fixed parts' setters, one case a row.
struct TCasFixes {
  // Used as the end of the test's name, so it must be unique and made of characters a test name
  // accepts.
  const char* Nom;
  int32_t ColCount, FixedCols, RightFixedCols, RowCount;
  enum { Fixes, FixesDroite, LignesFixes } Setter;
  int32_t Valeur;
  const char* Refus;  // null: accepted
};

class FixesGrille : public testing::TestWithParam<TCasFixes> {};

TEST_P(FixesGrille, AccepteOuRefuse) {
  const TCasFixes& c = GetParam();
  TModeleObserve o;
  TModeleGrille& m = o.Modele;
  // The counts come before the fixed parts, which are validated against them.
  m.SetColCount(c.ColCount);
  m.SetRowCount(c.RowCount);
  m.SetFixedCols(c.FixedCols);
  m.SetRightFixedCols(c.RightFixedCols);
  // Set after the fixed parts, whose setters would reset them. The values differ from the expected
  // corner so that a reset shows. They are not limited to the grid: with three columns, column 3
  // is still read back after a refusal.
  m.SetCourante({3, 3});
  m.SetAncre({4, 4});
  m.SetTopLeft({2, 2});
  m.SetTexteRecherche(QStringLiteral("ab"));
  auto action = [&] {
    switch (c.Setter) {
      case TCasFixes::Fixes: m.SetFixedCols(c.Valeur); break;
      case TCasFixes::FixesDroite: m.SetRightFixedCols(c.Valeur); break;
      case TCasFixes::LignesFixes: m.SetFixedRows(c.Valeur); break;
    }
  };
  if (c.Refus) {
    AttendreRefus(action, c.Refus);
    EXPECT_EQ(m.Courante(), (TListCoord{3, 3})) << "a refusal changes nothing";
    return;
  }
  // Read after the preparation, which may itself have asked for repaints.
  const int repeints = o.Repeints;
  action();
  // Computed after the action, from the new fixed parts: it is the first scrollable cell. With
  // three fixed columns and one fixed row it is column 3, row 1.
  const TListCoord coin{m.FixedCols(), m.FixedRows()};
  EXPECT_EQ(m.TopLeft(), coin);
  EXPECT_EQ(m.Courante(), coin);
  EXPECT_EQ(m.Ancre(), coin);
  EXPECT_TRUE(m.TexteRecherche().isEmpty());
  EXPECT_GT(o.Repeints, repeints);
}

// The limits depend on the setter. SetFixedCols needs a scrollable column left, so 2 + 1 on the
// right out of 3 is refused. SetRightFixedCols accepts a total equal to the count, 2 + 1 = 3, and
// refuses 2 + 2 = 4. SetFixedRows accepts 4 out of 4 and refuses 5. Negative values are refused as
// bad indices.
INSTANTIATE_TEST_SUITE_P(
    Cas, FixesGrille,
    testing::Values(
        TCasFixes{"FixesAvecUneADroite", 3, 1, 1, 5, TCasFixes::Fixes, 2,
                  "Le nombre de colonnes fixes doit être inférieur au nombre de colonnes"},
        TCasFixes{"DroiteAvecDeuxFixes", 3, 2, 0, 5, TCasFixes::FixesDroite, 1, nullptr},
        TCasFixes{"DroiteTropGrande", 3, 2, 0, 5, TCasFixes::FixesDroite, 2,
                  "Le nombre de colonnes fixes doit être inférieur au nombre de colonnes"},
        TCasFixes{"FixesNegatives", 3, 1, 0, 5, TCasFixes::Fixes, -1, "Indice de grille hors limites"},
        TCasFixes{"DroiteNegative", 3, 1, 0, 5, TCasFixes::FixesDroite, -1, "Indice de grille hors limites"},
        TCasFixes{"LignesEgalesAuNombre", 3, 1, 0, 4, TCasFixes::LignesFixes, 4, nullptr},
        TCasFixes{"LignesAuDela", 3, 1, 0, 4, TCasFixes::LignesFixes, 5,
                  "Le nombre de lignes fixes doit être inférieur au nombre de lignes"},
        TCasFixes{"LignesNegatives", 3, 1, 0, 4, TCasFixes::LignesFixes, -1, "Indice de grille hors limites"},
        TCasFixes{"FixesAccepte", 5, 1, 0, 5, TCasFixes::Fixes, 3, nullptr}),
    [](const testing::TestParamInfo<TCasFixes>& cas) { return std::string(cas.param.Nom); });

TEST(ModeleGrille, NombreDeLignesAuMoinsUnEtSignaleAChaqueAffectation) {
  TModeleObserve o;
  // A count of 0 is raised to 1 instead of being refused, unlike columns, where 0 is kept.
  o.Modele.SetRowCount(0);
  EXPECT_EQ(o.Modele.RowCount(), 1);
  EXPECT_LE(o.Modele.FixedRows(), 1);
  EXPECT_EQ(o.NombresLignes, 1);
  o.Modele.SetRowCount(1);
  EXPECT_EQ(o.NombresLignes, 2) << "also when unchanged";
  o.Modele.SetRowCount(10);
  o.Modele.SetFixedRows(6);
  // Six fixed rows no longer fit in three, so they are cut to three: all the rows may be fixed.
  o.Modele.SetRowCount(3);
  EXPECT_EQ(o.Modele.FixedRows(), 3) << "lowered to fit";
}

TEST(ModeleGrille, NombreDeColonnes) {
  TModeleGrille m;
  m.SetFixedCols(2);
  m.SetRightFixedCols(2);
  // Two fixed columns on each side make 4, more than the new count of 3. The right ones are given
  // up entirely, and the left ones keep 2, which leaves one scrollable column.
  m.SetColCount(3);
  EXPECT_EQ(m.FixedCols(), 2) << "no scrollable column: FixedCols lowered to ColCount - 1";
  EXPECT_EQ(m.RightFixedCols(), 0);
  m.SetColCount(0);
  EXPECT_EQ(m.ColCount(), 0) << "0 is accepted: no column";
  EXPECT_EQ(m.FixedCols(), 0);
  EXPECT_EQ(m.RightFixedCols(), 0);
}

TEST(ModeleGrille, NombreTropGrandRefuseEtAnciensGardes) {
  TModeleGrille m;
  m.SetColWidths(1, 30);
  m.SetFixedRows(2);
  // The count is refused before anything is touched: the fixed rows and the stored width keep
  // their values. The largest count and a negative one give different messages.
  AttendreRefus([&] { m.SetRowCount(TModeleGrille::NombreMax + 1); }, "Grille trop grande pour l'opération");
  EXPECT_EQ(m.RowCount(), 5);
  EXPECT_EQ(m.FixedRows(), 2);
  AttendreRefus([&] { m.SetColCount(TModeleGrille::NombreMax + 1); }, "Grille trop grande pour l'opération");
  EXPECT_EQ(m.ColCount(), 5);
  EXPECT_EQ(m.GetColWidths(1), 30);
  AttendreRefus([&] { m.SetColCount(-1); }, "Trop de lignes ou colonnes supprimées");
  EXPECT_EQ(m.FixedCols(), 1);
}

TEST(ModeleGrille, LesTableauxSuiventLesNombres) {
  TModeleGrille m;
  m.SetColWidths(4, 30);
  // Shrinking to three columns forgets the 30 of column 4, so growing back does not revive it.
  m.SetColCount(3);
  m.SetColCount(6);
  EXPECT_EQ(m.GetColWidths(4), 64) << "a new column takes the default";
  // Index 5 exists only since the growth to six columns; the array has to have grown with the
  // count.
  m.SetColWidths(5, 40);
  EXPECT_EQ(m.GetColWidths(5), 40);
}

TEST(ModeleGrille, OptionsDeTessel) {
  TModeleGrille m;
  m.SetTesselOptions(AvecMultiSelec | SansSelection | AvecToggle);
  // SansSelection wins over AvecMultiSelec, which is removed, while AvecToggle is unaffected.
  EXPECT_EQ(m.TesselOptions(), SansSelection | AvecToggle);
  m.SetFixedRows(0);
  m.SetTesselOptions(AvecCreation);
  EXPECT_EQ(m.FixedRows(), 1) << "the creation row needs a fixed row";
  // The options are replaced, not added to: those set before are gone.
  EXPECT_EQ(m.TesselOptions(), AvecCreation);
}

TEST(ModeleGrille, RepeintSeulementAuChangement) {
  TModeleObserve o;
  o.Modele.SetListLineWidth(1);
  o.Modele.SetOptions(TModeleGrille::OptionsParDefaut);
  o.Modele.SetFixedColor(CouleursSysteme::clBtnFace);
  // These three calls assign the default values again, so they ask for no repaint; the two real
  // changes below ask for one each.
  EXPECT_EQ(o.Repeints, 0);
  o.Modele.SetListLineWidth(2);
  o.Modele.SetCreateColor(0x00FF00);
  EXPECT_EQ(o.Repeints, 2);
}

}  // namespace
