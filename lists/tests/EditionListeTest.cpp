/*
 * Runs the list's in-place creation and modification loops with scripted editors and compares the
 * trace they leave. A press on the creation row starts a creation, a double click on a data row a
 * modification. The fixture's handlers write to one shared trace, so edits, selections and end
 * notices can be compared in order. Answers must be queued before the mouse event, because the
 * loop has ended by the time that event returns.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <QTest>

#include "lists/liste/ListeTessel.h"
#include "lists/tests/OutilsListes.h"

namespace {

// One scripted answer of a column's editor: the key that ends it and whether to go on.
struct TReponseEditeur {
  TypeToucheDeValidation Touche = tvRetour;
  bool Continuer = true;
};

// 300 × 200, no border or bars; a fixed number column then A, B, C (numbers
// 2 to 4) of 60; two fixed rows (the creation row is grid row 1); five data
// rows. Every editor records its cell and plays the next scripted answer
// (cancelled when none is left).
struct TListeEditee {
  // Held by pointer so that a test can destroy it during an edit; deleting null afterwards is
  // harmless.
  TTesselStringList* Liste = new TTesselStringList;
  QStringList Traces;
  QList<TReponseEditeur> Reponses;
  std::function<void()> PendantEdition;
  TListeEditee() {
    TModeleGrille& m = Liste->Modele();
    Liste->resize(300, 200);
    m.SetBorderStyle(TBorderStyle::bsNone);
    m.SetScrollBars(TScrollStyle::ssNone);
    Liste->Colonnes().AjouterColonne("N", 30, nullptr, nullptr, nullptr, nullptr);
    for (const char* nom : {"A", "B", "C"})
      Liste->Colonnes().AjouterColonneObjet(
          nom, 60, {}, {}, {},
          [this](TTesselStringList* l, int32_t col, int32_t row, TypeToucheDeValidation& touche, bool& continuer) {
            // The closure may go with the list: only the fixture is used after the edit.
            TListeEditee* const essai = this;
            // Gives B@2,5 for instance. The grid column counts from 0 and the displayed rank from
            // 1, hence col + 1.
            essai->Traces << QString("%1@%2,%3").arg(l->Colonnes().GetNomColParRangAffiche(col + 1)).arg(col).arg(row);
            if (essai->PendantEdition) essai->PendantEdition();
            // An empty script cancels, so a loop that runs too long still stops and leaves one
            // edit too many in the trace.
            const TReponseEditeur r =
                essai->Reponses.isEmpty() ? TReponseEditeur{tvAucune, false} : essai->Reponses.takeFirst();
            touche = r.Touche;
            continuer = r.Continuer;
          });
    m.SetFixedCols(1);
    m.SetRowCount(7);
    // Rows 2 to 6 hold the data, so selected line n is grid row n + 1.
    m.SetFixedRows(2);
    m.SetTesselOptions(AvecCreation | AvecModification);
    Liste->SurTerminerEdition = [this] { Traces << "fin edition"; };
    Liste->SurSelection = [this] { Traces << QString("selection %1").arg(Liste->GetLigneSelectionnee(1)); };
  }
  ~TListeEditee() { delete Liste; }
  TModeleGrille& M() { return Liste->Modele(); }
  // Steps count from 1: with {3, 2, 0}, B gets step 1, A step 2 and the number 0 step 3. Reaching
  // 0 ends the element, and SurTerminerCreation is asked whether to start another.
  void Ordre(std::initializer_list<int32_t> numeros) {
    int32_t etape = 0;
    for (int32_t n : numeros) Liste->Colonnes().SetOrdreEdition(n, ++etape);
  }
  QStringList Editions() const { return Traces.filter("@"); }
  // The column pressed does not choose where the creation starts: without an order the first edit
  // is in A.
  void Creer(int32_t col = 2) { QTest::mousePress(Liste, Qt::LeftButton, {}, Liste->CellRect(col, 1).center()); }
  void DoubleCliquer(int32_t col, int32_t row, Qt::KeyboardModifiers m = {}) {
    QTest::mouseDClick(Liste, Qt::LeftButton, m, Liste->CellRect(col, row).center());
  }
};

// In a modification the keys move by one row or one column; in a creation Return alone moves, to
// the next column, and the other keys leave a zero offset.
TEST(SuiteEdition, RegleParDefaut) {
  struct TCas {
    TypeToucheDeValidation Touche;
    TListCoord Modification;
    TListCoord Creation;
  };
  const TCas cas[] = {
      {tvAucune, {0, 0}, {0, 0}},           {tvRetour, {0, 1}, {1, 0}},
      {tvFlecheBas, {0, 1}, {0, 0}},        {tvPageBas, {0, 1}, {0, 0}},
      {tvTabulationAvant, {1, 0}, {0, 0}},  {tvFin, {1, 0}, {0, 0}},
      {tvFlecheDroite, {1, 0}, {0, 0}},     {tvTabulationArriere, {-1, 0}, {0, 0}},
      {tvDebut, {-1, 0}, {0, 0}},           {tvFlecheGauche, {-1, 0}, {0, 0}},
      {tvFlecheHaut, {0, -1}, {0, 0}},      {tvPageHaut, {0, -1}, {0, 0}},
  };
  TListeEditee l;
  for (const TCas& c : cas) {
    EXPECT_EQ(EditionListe::OffsetParDefaut(false, c.Touche), c.Modification) << int(c.Touche);
    EXPECT_EQ(EditionListe::OffsetParDefaut(true, c.Touche), c.Creation) << int(c.Touche);
    // Starts from a value no rule returns, so an offset left unwritten shows up even where {0, 0}
    // is expected.
    TListCoord offset{9, 9};
    l.Liste->ContinuerEditionSelonOrdre({1, 3}, c.Touche, offset);
    EXPECT_EQ(offset, c.Modification) << int(c.Touche);
  }
  // During a creation, through the list's own rule.
  QList<TListCoord> offsets;
  l.Liste->SurContinuerEdition = [&](TListCoord c, TypeToucheDeValidation t, TListCoord& o) {
    l.Liste->ContinuerEditionSelonOrdre(c, t, o);
    offsets << o;
  };
  l.Ordre({2, 3, 0});
  l.Reponses = {{tvTabulationAvant, true}, {tvRetour, true}, {tvRetour, true}};
  l.Liste->SurTerminerCreation = [] { return false; };
  l.Creer();
  EXPECT_EQ(offsets, (QList<TListCoord>{{0, 0}, {1, 0}, {1, 0}}));
}

TEST(BoucleCreation, OrdreEtNouvelElement) {
  TListeEditee l;
  l.Ordre({3, 2, 0});
  // One answer per finished element: true starts the second, false ends the creation.
  QList<bool> encore{true, false};
  l.Liste->SurTerminerCreation = [&] {
    l.Traces << "terminer creation";
    return encore.takeFirst();
  };
  l.Reponses = {{}, {}, {}, {}};
  l.Liste->AjouterLigneSelectionnee(2);
  l.Creer();
  EXPECT_EQ(l.Traces, (QStringList{"selection 0", "B@2,1", "A@1,1", "terminer creation", "selection 0", "B@2,1",
                                   "A@1,1", "terminer creation", "fin edition"}));
  EXPECT_EQ(l.Liste->Geste(), TTesselStringList::TGeste::Aucun);
  EXPECT_TRUE(l.M().Options() & goRangeSelect);
  EXPECT_FALSE(l.M().Options() & goEditing);
  EXPECT_FALSE(l.Liste->EditionEnCours);

  // Without SurTerminerCreation a second element starts at once; cancelled in its first column, it ends.
  TListeEditee s;
  s.Ordre({3, 2, 0});
  s.Reponses = {{}, {}};
  s.Creer();
  EXPECT_EQ(s.Editions(), (QStringList{"B@2,1", "A@1,1", "B@2,1"}));
  EXPECT_EQ(s.Traces.filter("fin edition").size(), 1);
}

// The first editor cancels, so no element is complete and SurTerminerCreation is not asked, yet
// the end is still announced.
TEST(BoucleCreation, AnnuleeDansLaPremiereColonne) {
  TListeEditee l;
  int demandes = 0;
  l.Liste->SurTerminerCreation = [&] { return ++demandes, true; };
  l.Creer();
  EXPECT_EQ(l.Editions(), QStringList{"A@1,1"});
  EXPECT_EQ(demandes, 0);
  EXPECT_EQ(l.Traces.last(), "fin edition");
}

// Tab gives a zero offset in a creation, so A is edited a second time before Return moves on to B.
TEST(BoucleCreation, TabulationRefaitLaColonne) {
  TListeEditee l;
  l.Ordre({2, 3, 0});
  l.Reponses = {{tvTabulationAvant, true}, {tvRetour, true}, {tvRetour, true}};
  l.Liste->SurTerminerCreation = [] { return false; };
  l.Creer();
  EXPECT_EQ(l.Editions(), (QStringList{"A@1,1", "A@1,1", "B@2,1"}));
}

// Steps 1 and 2 are passed without an editor. C then sits in grid column 2, since the hidden A no
// longer takes one.
TEST(BoucleCreation, ColonnesMasqueesOuNonEditablesSautees) {
  TListeEditee l;
  l.Ordre({2, 3, 4, 0});
  l.Liste->Colonnes().SetColVisibleParNum(2, false);
  l.Liste->Colonnes().SetColEditableParNum(3, false);
  l.Reponses = {{}};
  l.Liste->SurTerminerCreation = [] { return false; };
  l.Creer();
  EXPECT_EQ(l.Editions(), QStringList{"C@2,1"});
  // A handler that does not pass a skipped column does not loop.
  TListeEditee s;
  s.Liste->Colonnes().SetColEditableParNum(2, false);
  // A zero offset on a column that cannot be edited would ask for the same cell for ever; the loop
  // has to give up and still announce its end.
  s.Liste->SurContinuerEdition = [](TListCoord, TypeToucheDeValidation, TListCoord& o) { o = {0, 0}; };
  s.Creer();
  EXPECT_TRUE(s.Editions().isEmpty());
  EXPECT_EQ(s.Traces.last(), "fin edition");
}

TEST(BoucleCreation, CelluleEditeeBlancheEtVueRamenee) {
  TListeEditee l;
  l.M().SetRowCount(40);
  // Scrolled away first, so that the creation has to bring the view back to row 2, the first below
  // the fixed rows.
  l.Liste->MoveTopLeft(1, 10);
  QList<QRgb> pixels;
  l.PendantEdition = [&] {
    EXPECT_TRUE(l.Liste->EditionEnCours);
    EXPECT_EQ(l.M().TopRow(), 2);
    const TListCoord c = l.Liste->CelluleEditee();
    QImage image(l.Liste->size(), QImage::Format_RGB32);
    QPainter p(&image);
    l.Liste->Peindre(p, image.rect());
    // The first pixel is from the edited cell, the second from column C of the same row, which
    // keeps the creation colour.
    pixels << image.pixel(l.Liste->CellRect(c.X, c.Y).center()) << image.pixel(l.Liste->CellRect(3, 1).center());
  };
  l.Creer(1);
  ASSERT_EQ(pixels.size(), 2);
  EXPECT_EQ(pixels[0], qRgb(255, 255, 255));
  EXPECT_EQ(pixels[1], CouleurQt(l.M().CreateColor()).rgb());
  EXPECT_EQ(l.Liste->CelluleEditee(), (TListCoord{-1, -1}));
  // Refused: only OnClick.
  TListeEditee r;
  r.Liste->SurRequeteCreation = [](TListCoord) { return false; };
  int clics = 0;
  r.Liste->OnClick = [&] { ++clics; };
  r.Creer();
  EXPECT_TRUE(r.Traces.isEmpty());
  EXPECT_EQ(clics, 1);
}

TEST(BoucleCreation, ListeDetruitePendantLaSaisie) {
  TListeEditee l;
  l.Ordre({2, 3, 0});
  // Both answers ask to go on, so a loop that outlived the list would leave a second trace.
  l.Reponses = {{}, {}};
  l.PendantEdition = [&] {
    delete l.Liste;
    l.Liste = nullptr;
  };
  QTest::mousePress(l.Liste, Qt::LeftButton, {}, l.Liste->CellRect(2, 1).center());
  EXPECT_EQ(l.Editions().size(), 1);
}

TEST(BoucleModification, BasEditeLaLigneSuivante) {
  TListeEditee l;
  int modifications = 0;
  l.Liste->SurModification = [&] { ++modifications; };
  l.Reponses = {{tvFlecheBas, true}, {tvFlecheBas, true}};
  l.DoubleCliquer(2, 5);
  EXPECT_EQ(modifications, 1);
  EXPECT_EQ(l.Editions(), (QStringList{"B@2,5", "B@2,6"}));  // Down at the last row ends it
  EXPECT_EQ(l.Traces.filter("selection 5").size(), 1);  // the row moved to, selected
  EXPECT_EQ(l.Liste->GetLigneSelectionnee(1), 5);
  EXPECT_EQ(l.Traces.last(), "fin edition");
  EXPECT_EQ(l.Liste->Geste(), TTesselStringList::TGeste::Aucun);
}

TEST(BoucleModification, DerniereLigneEtDerniereColonne) {
  TListeEditee l;
  l.Reponses = {{tvFlecheBas, true}};
  l.DoubleCliquer(1, 6);  // the last row
  EXPECT_EQ(l.Editions(), QStringList{"A@1,6"});
  EXPECT_EQ(l.Traces.last(), "fin edition");

  TListeEditee d;
  d.Liste->Colonnes().SetColEditableParNum(4, false);
  // Right goes from A to B, then meets C and stops: a modification ends at a column it cannot
  // edit, where a creation passes over it.
  d.Reponses = {{tvFlecheDroite, true}, {tvFlecheDroite, true}};
  d.DoubleCliquer(1, 3);
  EXPECT_EQ(d.Editions(), (QStringList{"A@1,3", "B@2,3"}));
  EXPECT_EQ(d.Traces.last(), "fin edition");

  // Left from the first editable column walks into the number column, which is not editable.
  TListeEditee g;
  g.Reponses = {{tvFlecheGauche, true}};
  g.DoubleCliquer(1, 3);
  EXPECT_EQ(g.Editions(), QStringList{"A@1,3"});
}

// Shift or a refused request prevents the edit but not OnDblClick, which also comes when the edit
// takes place.
TEST(BoucleModification, ConditionsDeDepart) {
  TListeEditee l;
  int doubles = 0;
  l.Liste->OnDblClick = [&] { ++doubles; };
  l.DoubleCliquer(2, 3, Qt::ShiftModifier);
  EXPECT_TRUE(l.Editions().isEmpty());
  l.Liste->SurRequeteModification = [](TListCoord c) { return c.Y != 4; };
  l.DoubleCliquer(2, 4);
  EXPECT_TRUE(l.Editions().isEmpty());
  EXPECT_EQ(doubles, 2);
  // A row not selected is selected first.
  l.DoubleCliquer(2, 5);
  EXPECT_EQ(l.Editions(), QStringList{"B@2,5"});
  EXPECT_TRUE(l.Liste->EstLigneSelectionnee(4));
  EXPECT_EQ(doubles, 3);
  EXPECT_FALSE(l.Liste->GesteLigne().EnCours());
}

}  // namespace
