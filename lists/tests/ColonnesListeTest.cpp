/*
 * Checks the column model against the grid it drives: numbers, ranks, visibility, widths, moves
 * and cell callbacks. A column has a fixed number, a rank among all columns and a shown rank among
 * the visible ones, all counted from 1, whereas the grid counts its columns from 0. Width changes
 * travel both ways, and the helper struct wires the way back from the grid. Most tests change the
 * model, then compare the names in shown order and in rank order.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "lists/colonnes/ColonnesListe.h"
#include "lists/tests/OutilsListes.h"

namespace {

using test_listes::TMessagesEnregistres;

// A grid with its column model; the grid's width changes come back to the columns.
struct TListeColonnes {
  // Declared before Colonnes, which takes it by reference in its initialiser and is destroyed
  // first.
  TModeleGrille Grille;
  TColonnesListe Colonnes{Grille, nullptr};
  QList<int32_t> TaillesChangees;
  explicit TListeColonnes(const QStringList& noms = {"A", "B", "C"}) {
    // Both callbacks capture `this`, so an instance must stay where it was built and not be
    // copied.
    Grille.OnColWidthsChanged = [this] { Colonnes.RetourLargeurs(); };
    Colonnes.SurTailleColonneChangee = [this](int32_t n) { TaillesChangees.append(n); };
    int32_t largeur = 40;
    // The width grows before it is passed: three columns get 50, 60 and 70.
    for (const QString& nom : noms) Colonnes.AjouterColonne(nom, largeur += 10, nullptr, nullptr, nullptr, nullptr);
  }
  QString Affichees() const {
    QStringList noms;
    // Stops at the first null column, which is the answer just past the last shown rank.
    for (int32_t r = 1; Colonnes.GetColParRangAffiche(r); ++r) noms << Colonnes.GetNomColParRangAffiche(r);
    return noms.join(',');
  }
  QString ParRang() const {
    QStringList noms;
    for (int32_t r = 1; r <= Colonnes.GetNombreColonnes(); ++r)
      noms << Colonnes.GetNomColParNum(Colonnes.GetNumColParRang(r));
    return noms.join(',');
  }
  // The grid follows the shown columns.
  void VerifierGrille() const {
    // Splitting an empty string gives one empty item, not zero, so the case of no shown column is
    // handled apart.
    ASSERT_EQ(Grille.ColCount(), Affichees().isEmpty() ? 0 : int32_t(Affichees().split(',').size()));
    for (int32_t i = 0; i < Grille.ColCount(); ++i)
      EXPECT_EQ(Grille.GetColWidths(i), Colonnes.GetColParRangAffiche(i + 1)->Largeur);
  }
};

TEST(ColonnesListe, DeclarationNumerosEtRangs) {
  TListeColonnes l;
  for (int32_t n = 1; n <= 3; ++n) {
    EXPECT_EQ(l.Colonnes.GetRangColParNum(n), n);
    EXPECT_EQ(l.Colonnes.GetRangAfficheColParNum(n), n);
    EXPECT_EQ(l.Colonnes.GetColParNum(n)->Numero, n);
  }
  EXPECT_EQ(l.Colonnes.GetNumColParNom("B"), 2);
  EXPECT_EQ(l.Grille.ColCount(), 3);
  EXPECT_EQ(l.Grille.RightFixedCols(), 0);
  l.VerifierGrille();
  // Outside 1..count.
  for (int32_t n : {0, 4, -1}) {
    // Each lookup has its own answer for a bad number: -1 for the rank, 0 for the shown rank, null
    // or an empty name for the rest.
    EXPECT_EQ(l.Colonnes.GetRangColParNum(n), -1) << n;
    EXPECT_EQ(l.Colonnes.GetRangAfficheColParNum(n), 0) << n;
    EXPECT_EQ(l.Colonnes.GetColParNum(n), nullptr) << n;
    EXPECT_EQ(l.Colonnes.GetNomColParNum(n), QString()) << n;
  }
  EXPECT_EQ(l.Colonnes.GetNumColParNom("Z"), -1);
  // An unknown name is not an error here: it gets the width of the grid's first column.
  EXPECT_EQ(l.Colonnes.GetLargeurColParNom("Z"), l.Grille.GetColWidths(0));
}

TEST(ColonnesListe, MasquerAfficherEtRangs) {
  TListeColonnes l;
  l.Colonnes.SetColVisibleParNom("B", false);
  EXPECT_EQ(l.Affichees(), "A,C");
  // A hidden column has shown rank 0 but keeps its rank among all columns.
  EXPECT_EQ(l.Colonnes.GetRangAfficheColParNum(2), 0);
  l.VerifierGrille();
  l.Colonnes.SetColVisibleParNom("B", true);
  EXPECT_EQ(l.Affichees(), "A,B,C");
  l.VerifierGrille();

  l.Colonnes.SetColVisibleParNom("B", false);
  // C goes from rank 3 to 1 and pushes the others down: A to 2 and the hidden B to 3.
  l.Colonnes.SetRangColParNom("C", 1);
  EXPECT_EQ(l.Affichees(), "C,A");
  EXPECT_EQ(l.ParRang(), "C,A,B");
  EXPECT_EQ(l.Colonnes.GetRangColParNom("B"), 3);
  EXPECT_FALSE(l.Colonnes.GetColVisibleParNom("B"));
  l.VerifierGrille();
  // Shown again: after C and A, the shown ones before it in rank.
  l.Colonnes.SetColVisibleParNom("B", true);
  EXPECT_EQ(l.Affichees(), "C,A,B");
  // To a later rank: just after the shown column it passes.
  l.Colonnes.SetRangColParNom("C", 2);
  EXPECT_EQ(l.ParRang(), "A,C,B");
  EXPECT_EQ(l.Affichees(), "A,C,B");
}

TEST(ColonnesListe, Indisponible) {
  TListeColonnes l;
  l.Colonnes.SetColDispoParNum(2, false);
  EXPECT_EQ(l.Affichees(), "A,C");
  l.Colonnes.SetColVisibleParNum(2, true);
  // Asking to show an unavailable column changes nothing: availability wins over visibility.
  EXPECT_EQ(l.Affichees(), "A,C");
  EXPECT_FALSE(l.Colonnes.GetColDispoParNum(2));
  EXPECT_FALSE(l.Colonnes.GetColDispoParNum(9));
}

TEST(ColonnesListe, NomsDoublesEtVides) {
  // Created before the columns, so that it would also catch a warning raised while they are
  // declared.
  TMessagesEnregistres messages;
  TListeColonnes l;
  EXPECT_TRUE(messages.Messages.isEmpty());
  // A duplicate or empty name only warns: the column is still added and takes the next number,
  // hence the five grid columns at the end.
  EXPECT_EQ(l.Colonnes.AjouterColonne("A", 30, nullptr, nullptr, nullptr, nullptr), 4);
  EXPECT_EQ(l.Colonnes.AjouterColonne("", 30, nullptr, nullptr, nullptr, nullptr), 5);
  l.Colonnes.SetNomColParNum(1, "A");  // its own name: no warning
  l.Colonnes.SetNomColParNum(2, "C");
  ASSERT_EQ(messages.Messages.size(), 3);
  EXPECT_EQ(messages.Messages[0].Texte, QString::fromUtf8("ATTENTION : la colonne nommée 'A' existe déjà "));
  EXPECT_EQ(messages.Messages[1].Texte, QString::fromUtf8("ATTENTION : impossible de gérer une colonne nommée '' "));
  EXPECT_EQ(messages.Messages[2].Texte, QString::fromUtf8("ATTENTION : la colonne nommée 'C' existe déjà "));
  EXPECT_EQ(l.Colonnes.GetNomColParNum(2), "C");
  EXPECT_EQ(l.Grille.ColCount(), 5);
}

TEST(ColonnesListe, LargeursDansLesDeuxSens) {
  TListeColonnes l;
  l.Colonnes.SetLargeurColMMParNum(2, 25);
  EXPECT_EQ(l.Colonnes.GetLargeurColMMParNum(2), 25);
  l.Colonnes.SetLargeurColParNom("B", 90);
  EXPECT_EQ(l.Grille.GetColWidths(1), 90);
  // A width set by the program reaches the grid but is not reported as a change, even though the
  // grid calls back.
  EXPECT_TRUE(l.TaillesChangees.isEmpty());
  // A width changed on the grid (the mouse) comes back once, and drops the millimetres.
  l.Grille.SetColWidths(1, 77);
  EXPECT_EQ(l.Colonnes.GetLargeurColParNum(2), 77);
  EXPECT_EQ(l.Colonnes.GetLargeurColMMParNum(2), 0);
  EXPECT_EQ(l.TaillesChangees, QList<int32_t>{2});
  // Above the count: the grid's own columns.
  EXPECT_EQ(l.Colonnes.GetLargeurColParNum(4), l.Grille.GetColWidths(3));
}

TEST(ColonnesListe, DeplacementParLaSouris) {
  TListeColonnes l({"A", "B", "C", "D"});
  QList<std::pair<int32_t, int32_t>> deplacements;
  l.Colonnes.OnColumnMoved = [&](int32_t f, int32_t t) { deplacements.append({f, t}); };
  l.Colonnes.ColonneDeplacee(0, 2);
  EXPECT_EQ(l.Affichees(), "B,C,A,D");
  EXPECT_EQ(l.ParRang(), "B,C,A,D");
  l.Colonnes.SetColVisibleParNom("C", false);
  // The positions are those of the grid, which shows B,A,D: D goes from 2 to 0. In the full order
  // B,C,A,D becomes D,B,C,A, with the hidden C still right after B.
  l.Colonnes.ColonneDeplacee(2, 0);
  EXPECT_EQ(l.Affichees(), "D,B,A");
  EXPECT_EQ(l.ParRang(), "D,B,C,A");
  EXPECT_EQ(deplacements, (QList<std::pair<int32_t, int32_t>>{{0, 2}, {2, 0}}));
}

TEST(ColonnesListe, PositionsSansDefilement) {
  TListeColonnes l;  // 50, 60, 70, line 1, bsSingle
  EXPECT_EQ(l.Colonnes.PositionColParNom("A"), 3);
  // Each column takes its width plus one pixel of line after a start of 3, so C begins at 3 + 51 +
  // 61 = 115.
  EXPECT_EQ(l.Colonnes.PositionColParNom("C"), 3 + 51 + 61);
  EXPECT_EQ(l.Colonnes.NomColParPosition(1), "A");
  // A covers 3 to 53 and B starts at 54. Positions before the first column's start still give A,
  // and those past the end give the last column.
  EXPECT_EQ(l.Colonnes.NomColParPosition(53), "A");
  EXPECT_EQ(l.Colonnes.NomColParPosition(54), "B");
  EXPECT_EQ(l.Colonnes.NomColParPosition(999), "C");
  EXPECT_EQ(l.Colonnes.NomColParPosition(-1), QString());
}

TEST(ColonnesListe, RappelsSimplesOuMethodes) {
  // Static because a lambda turned into a plain function pointer cannot capture a local; the
  // method variant below can.
  static int simples = 0;
  int methodes = 0;
  TInfoColonneCallbacks c("A", 10, "aide");
  c.SetDrawCell(+[](TTesselStringList*, int32_t, int32_t, TListTesselDrawState, QRect) { ++simples; });
  c.SetDrawCell(TTesselDrawCellProcObj([&](TTesselStringList*, int32_t, int32_t, TListTesselDrawState, QRect) {
    ++methodes;
  }));
  // Setting one kind of callback clears the other, so each DessinerCellule call runs just one of
  // them and both counters end at 1.
  EXPECT_EQ(c.ProcedureDrawCell, nullptr);
  c.DessinerCellule(0, 1, 0, {});
  c.SetDrawCell(+[](TTesselStringList*, int32_t, int32_t, TListTesselDrawState, QRect) { ++simples; });
  EXPECT_FALSE(c.ProcedureDrawCellObj);
  c.DessinerCellule(0, 1, 0, {});
  EXPECT_EQ(simples, 1);
  EXPECT_EQ(methodes, 1);
  // Editing takes both an edit procedure and the Editable flag; the steps below add the first,
  // then remove the second.
  EXPECT_FALSE(c.EditableAvecProcedureEdition());
  c.SetDrawCellEdition(+[](TTesselStringList*, int32_t, int32_t, TypeToucheDeValidation&, bool&) {});
  EXPECT_TRUE(c.EditableAvecProcedureEdition());
  c.Editable = false;
  EXPECT_FALSE(c.EditableAvecProcedureEdition());
  EXPECT_EQ(c.HintCelluleTitre(0, 0), "aide");
}

}  // namespace
