/*
 * Drives the model that lists a source's fields as tickable rows, the arithmetic that sizes and
 * places the window, and the dialog around them. The model tests fill a source, hand it to
 * Initialiser with a source kind and an optional mapping, then read the rows back as one character
 * each. The dialog tests click list cells while a hook stands in for the modal display, and look
 * at the source once ShowModal has returned. The source is the shared state: its field list sets
 * the first ticks and receives the result on OK.
 */
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include "import/correspondances/Correspondances.h"
#include "import/selection/FicheSelectionChamps.h"
#include "import/selection/SelectionChamps.h"
#include "import/sources/SourceAvecSelection.h"
#include "import/tests/EssaisImport.h"
#include "import/tests/SourceSelectionEssai.h"

namespace {

// Two classes of a directory, every field offered until told otherwise.
class TAnnuaireEssai : public TSourceSelectionEssai {
 public:
  // The order of these calls fixes the row numbers used below. For LDAP, 0 is person, 1 cn, 2 sn,
  // 3 inetOrgPerson, 4 mail and 5 uid; SQL drops the two table rows and numbers the fields 0 to 3.
  TAnnuaireEssai() {
    AjouterChampSelection("person", "cn");
    AjouterChampSelection("person", "sn");
    AjouterChampSelection("inetOrgPerson", "mail");
    AjouterChampSelection("inetOrgPerson", "uid");
  }
};

// "T" a ticked row, "-" an unticked one; table rows in capitals.
QString Coches(const TSelectionChamps& selection) {
  // Fields have their own pair of signs, 't' ticked and '.' unticked. With cn, sn and mail ticked
  // out of four the text is "Ttt-t.".
  QString texte;
  for (const TypeChampAffiche& ligne : selection.Lignes())
    texte += ligne.EstGroupe ? (ligne.Selectionne ? 'T' : '-') : (ligne.Selectionne ? 't' : '.');
  return texte;
}

// A table row starts ticked only when all its fields are in the source's list. With sn alone,
// person stays '-' because cn is missing, hence "-.t-..", and the heading is grey as soon as the
// ticks are neither full nor empty.
TEST(SelectionChamps, RowsOfAnLdapSourceWithTheirTablesAndTheHeadingPicture) {
  struct Cas {
    QStringList Offerts;
    const char* Coches;
    const char* Image;
  };
  const Cas cas[] = {
      {{"cn", "sn", "mail", "uid"}, "TttTtt", "CocheVerteAvecCadre"},
      {{}, "-..-..", "CocheVideAvecCadre"},
      {{"mail", "uid"}, "-..Ttt", "CocheGriseAvecCadre"},
      {{"sn"}, "-.t-..", "CocheGriseAvecCadre"},
  };
  for (const Cas& c : cas) {
    TAnnuaireEssai source;
    source.SetListeChamps(c.Offerts);
    TSelectionChamps selection;
    selection.Initialiser(TypeSourceImport::tsiLDAP, &source, nullptr);
    EXPECT_EQ(Coches(selection), QString::fromLatin1(c.Coches)) << c.Offerts.join(',').toStdString();
    EXPECT_EQ(selection.ImageEntete(), QString::fromLatin1(c.Image));
  }
  // No SetListeChamps here: the rows come from the offered fields, so they exist even when none is
  // ticked.
  TAnnuaireEssai source;
  TSelectionChamps selection;
  selection.Initialiser(TypeSourceImport::tsiLDAP, &source, nullptr);
  const TypeChampAffiche& table = selection.Lignes()[3];
  EXPECT_TRUE(table.EstGroupe);
  EXPECT_EQ(table.Nom, "inetOrgPerson");
  EXPECT_EQ(table.Groupe, "inetOrgPerson");
  EXPECT_EQ(selection.Lignes()[4].Groupe, "inetOrgPerson");
  EXPECT_TRUE(selection.Lignes()[4].EstImporte);  // no mapping: every field counts
}

TEST(SelectionChamps, SqlHasNoTableRowsOtherKindsNoRows) {
  TAnnuaireEssai source;
  source.SetListeChamps({"cn", "uid"});
  TSelectionChamps selection;
  selection.Initialiser(TypeSourceImport::tsiSQL, &source, nullptr);
  EXPECT_EQ(Coches(selection), "t..t");
  EXPECT_TRUE(selection.Lignes()[0].Groupe.isEmpty());
  // Reuses the selection filled for SQL, so the empty result also shows that Initialiser drops the
  // rows of an earlier call.
  selection.Initialiser(TypeSourceImport::tsiTexteAvecSeparateur, &source, nullptr);
  EXPECT_TRUE(selection.Lignes().empty());
  selection.Valider(&source);  // not a kind that chooses: the fields stay
  EXPECT_EQ(source.GetListeChamps(), QStringList({"cn", "uid"}));
}

// Being named in the mapping is not enough to count as imported: mail has an entry without a
// target and is refused like cn, which has no entry. All three are in the source's list, so being
// ticked does not decide it either.
TEST(SelectionChamps, ImportedIsWhatTheMappingAssociates) {
  TAnnuaireEssai source;
  source.SetListeChamps({"cn", "sn", "mail", "uid"});
  TChampImportString nom("Nom", true);
  TCorrespondanceImport correspondance(true);
  correspondance.Associer("sn", &nom);
  correspondance.Associer("mail", nullptr);
  TSelectionChamps selection;
  selection.Initialiser(TypeSourceImport::tsiLDAP, &source, &correspondance);
  EXPECT_FALSE(selection.Lignes()[1].EstImporte);  // cn
  EXPECT_TRUE(selection.Lignes()[2].EstImporte);   // sn
  EXPECT_FALSE(selection.Lignes()[4].EstImporte);  // mail, mapped to nothing
}

// Each step starts from the ticks left by the one before, so the order of the toggles matters.
TEST(SelectionChamps, TickingRulesOfTablesAndFields) {
  TAnnuaireEssai source;
  source.SetListeChamps({"cn", "sn", "mail", "uid"});
  TSelectionChamps selection;
  selection.Initialiser(TypeSourceImport::tsiLDAP, &source, nullptr);
  // Unticking one field of a full table unticks the table; ticking it back ticks it.
  selection.BasculerLigne(5);
  EXPECT_EQ(Coches(selection), "Ttt-t.");
  EXPECT_EQ(selection.CocheEntete(), TypeCocheEntete::Grise);
  selection.BasculerLigne(5);
  EXPECT_EQ(Coches(selection), "TttTtt");
  EXPECT_EQ(selection.CocheEntete(), TypeCocheEntete::Verte);
  // A table's row carries its fields, and only them.
  selection.BasculerLigne(0);
  EXPECT_EQ(Coches(selection), "-..Ttt");
  selection.BasculerLigne(3);
  EXPECT_EQ(Coches(selection), "-..-..");
  EXPECT_EQ(selection.CocheEntete(), TypeCocheEntete::Vide);
  // Row 0 is unticked by now, so the call that cleared person a moment ago ticks it again with cn
  // and sn.
  selection.BasculerLigne(0);
  EXPECT_EQ(Coches(selection), "Ttt-..");
  // One field of an empty table: the table stays unticked.
  selection.BasculerLigne(4);
  EXPECT_EQ(Coches(selection), "Ttt-t.");
  // Only field names come out, in row order; the ticked person row adds none.
  EXPECT_EQ(selection.ChampsCoches(), QStringList({"cn", "sn", "mail"}));
  // The heading: all, then none.
  selection.BasculerTout();
  // From a partial selection the first toggle completes it; only a full one is cleared by the
  // next.
  EXPECT_EQ(Coches(selection), "TttTtt");
  EXPECT_TRUE(selection.ToutSelectionne());
  selection.BasculerTout();
  EXPECT_EQ(Coches(selection), "-..-..");
  EXPECT_TRUE(selection.RienSelectionne());
  selection.BasculerLigne(99);  // outside: nothing
  EXPECT_EQ(Coches(selection), "-..-..");
}

// With five entries the window keeps its 397 and the list gets 397 - 40 - 43 = 314. With four the
// list is fixed at 150 and the window follows it, 40 + 150 + 50 = 240, which is the height then
// handed to HauteurListe.
TEST(SelectionChamps, GeometryShrinksUnderFiveEntriesAndStaysOnTheMonitor) {
  EXPECT_EQ(TGeometrieSelectionChamps::HauteurFenetre(5, 397, 40), 397);
  EXPECT_EQ(TGeometrieSelectionChamps::HauteurListe(5, 397, 40), 397 - 40 - 43);
  EXPECT_EQ(TGeometrieSelectionChamps::HauteurFenetre(4, 397, 40), 40 + 150 + 50);
  EXPECT_EQ(TGeometrieSelectionChamps::HauteurListe(4, 240, 40), 150);
  // The window opens at the rectangle's corner as long as it fits. From 900, 600 it would end at
  // 1150, 997, beyond the 1000 by 800 screen, so it is pushed back to 750, 403. A null rectangle
  // gives the fallback point.
  const QRect ecran(0, 0, 1000, 800);
  const QSize taille(250, 397);
  EXPECT_EQ(TGeometrieSelectionChamps::Position(QRect(100, 50, 10, 10), taille, ecran, {7, 7}), QPoint(100, 50));
  EXPECT_EQ(TGeometrieSelectionChamps::Position(QRect(900, 600, 10, 10), taille, ecran, {7, 7}),
            QPoint(1000 - 250, 800 - 397));
  EXPECT_EQ(TGeometrieSelectionChamps::Position(QRect(), taille, ecran, {7, 7}), QPoint(7, 7));
}

// The dialog clicked through the offscreen platform, answered by the modal hook.
class FicheSelectionChamps : public testing::Test {
 protected:
  void SetUp() override { Source.SetListeChamps({"cn", "sn", "mail", "uid"}); }
  // The hook is reached through a static call and outlives the test, while the function stored in
  // it refers to the test's locals. Clearing it keeps a later dialog from running it once they are
  // gone.
  void TearDown() override { TBRCustomBoiteDeDialogue::CrochetAffichageModal() = nullptr; }
  // Clicks the ticks' column of a row of the list (0 the heading).
  static void Cocher(TFicheImportSelectionChamps& fiche, int ligne) {
    // List rows are one more than the indexes of Lignes(), because of the heading: list row 6 is
    // uid, index 5.
    TListeSelectionChamps* liste = fiche.ListeSelection();
    QTest::mouseClick(liste, Qt::LeftButton, {}, liste->RectangleCellule(0, ligne).center());
  }
  // ShowModal reaches the hook, which runs the clicks of avant and then presses bouton. The clicks
  // have to come first, since the button answers the dialog and its result is what ShowModal
  // returns.
  int Montrer(TFicheImportSelectionChamps& fiche, TBRBDBouton bouton, std::function<void()> avant = {}) {
    TBRCustomBoiteDeDialogue::CrochetAffichageModal() = [&, bouton, avant](TBRCustomBoiteDeDialogue* boite) {
      if (avant) avant();
      boite->CliquerBouton(bouton);
    };
    return fiche.ShowModal();
  }
  TAnnuaireEssai Source;
};

TEST_F(FicheSelectionChamps, ValiderWithNothingTickedLeavesNoField) {
  TFicheImportSelectionChamps fiche;
  fiche.Initialiser(TypeSourceImport::tsiLDAP, &Source, nullptr);
  EXPECT_EQ(fiche.Caption(), "Sélection des champs à importer");
  EXPECT_EQ(fiche.width(), 250);
  EXPECT_EQ(fiche.height(), 397);
  const int resultat = Montrer(fiche, BRBOK, [&] {
    Cocher(fiche, 0);  // all ticked: the heading unticks all
    EXPECT_EQ(fiche.Selection().ImageEntete(), "CocheVideAvecCadre");
  });
  EXPECT_EQ(resultat, ResultatModalBouton(BRBOK));
  EXPECT_TRUE(Source.GetListeChamps().isEmpty());
  // The pointer starts null and InitialiserCorrespondance creates the mapping, here without any
  // source field.
  std::unique_ptr<TCorrespondanceImport> correspondance;
  Source.InitialiserCorrespondance(correspondance);
  EXPECT_EQ(correspondance->NbChampsSources(), 0);
}

// All four fields start ticked, so the clicks untick: person takes cn and sn with it, uid goes
// alone, and mail remains.
TEST_F(FicheSelectionChamps, ValiderGivesTheTickedFieldsInRowOrder) {
  TFicheImportSelectionChamps fiche;
  fiche.Initialiser(TypeSourceImport::tsiLDAP, &Source, nullptr);
  Montrer(fiche, BRBOK, [&] {
    Cocher(fiche, 1);  // the table "person"
    Cocher(fiche, 6);  // uid
    EXPECT_EQ(fiche.Selection().ImageEntete(), "CocheGriseAvecCadre");
    EXPECT_EQ(fiche.ListeSelection()->LigneCourante(), 6);
  });
  EXPECT_EQ(Source.GetListeChamps(), QStringList({"mail"}));
}

// The heading click clears the dialog's own ticks, but they do not reach the source when the
// answer is Cancel.
TEST_F(FicheSelectionChamps, AnnulerChangesNothing) {
  TFicheImportSelectionChamps fiche;
  fiche.Initialiser(TypeSourceImport::tsiLDAP, &Source, nullptr);
  const int resultat = Montrer(fiche, BRBCancel, [&] { Cocher(fiche, 0); });
  EXPECT_EQ(resultat, ResultatModalBouton(BRBCancel));
  EXPECT_EQ(Source.GetListeChamps(), QStringList({"cn", "sn", "mail", "uid"}));
}

TEST_F(FicheSelectionChamps, UnderFiveEntriesLowerAndPlacedInsideTheMonitor) {
  TSourceSelectionEssai courte;
  courte.AjouterChampSelection("", "a");
  courte.AjouterChampSelection("", "b");
  TFicheImportSelectionChamps fiche;
  fiche.Initialiser(TypeSourceImport::tsiSQL, &courte, nullptr);
  EXPECT_LT(fiche.height(), 397);
  EXPECT_EQ(fiche.ListeSelection()->height(), 150);
  const QRect ecran = fiche.screen()->geometry();
  // Twenty pixels from the corner there is no room for the window, so FormShow, called after
  // Rectangle is set, must pull it back. QRect::right() is left + width - 1, hence the - 1 in the
  // comparisons.
  fiche.Rectangle = QRect(ecran.right() - 20, ecran.bottom() - 20, 10, 10);
  fiche.FormShow();
  EXPECT_EQ(fiche.x() + fiche.width() - 1, ecran.right());
  EXPECT_EQ(fiche.y() + fiche.height() - 1, ecran.bottom());
}

}  // namespace
