/*
 * Drives the string list widget with synthetic mouse, key and context-menu events and checks which
 * data rows end up selected, where the view stands and which callbacks fired. Nearly every test
 * builds its own TListeSelection, whose callbacks append to one trace list, so both the set of
 * events and their order can be compared. Rows set up through the selection calls leave that trace
 * empty, which lets a test prepare a state and then observe only the gesture. The clock, the
 * entry-in-progress hooks and the last key state live outside the list, so the tests that set them
 * put them back before they end.
 */
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QStringList>
#include <QTest>

#include "foundation/dates/Horloge.h"
#include "lists/liste/ListeTessel.h"
#include "lists/tests/OutilsListes.h"

namespace {

// 200 × 100 without border: columns of 40, 50 and 60 (the first fixed), one
// title row, `lignes` data rows of 19 + 1 (four fully visible, page 4).
struct TListeSelection {
  TTesselStringList Liste;
  QStringList Traces;
  // The callbacks capture this, so the object has to stay where it was built. The default of 30
  // rows against a page of 4 leaves room to scroll: the last possible top row is 30 - 4 + 1 = 27.
  explicit TListeSelection(int32_t lignes = 30) {
    test_listes::PreparerListeEssai(Liste, QSize(200, 100), lignes);
    Liste.SurSelection = [this] { Traces << "selection"; };
    Liste.SurAfficherInfos = [this] { Traces << "infos"; };
    Liste.SurSuppression = [this] { Traces << "suppression"; };
    Liste.OnClick = [this] { Traces << "clic"; };
  }
  TModeleGrille& M() { return Liste.Modele(); }
  // Selected rows are read by rank from 1 and come out in ascending order whatever the order of
  // insertion, so expected lists must be written sorted.
  QList<int32_t> Lignes() const {
    QList<int32_t> l;
    for (int32_t i = 1; i <= Liste.GetNombreLignesSelectionnees(); ++i) l << Liste.GetLigneSelectionnee(i);
    return l;
  }
  // Replaces the selection without firing any callback, so Traces stays as it was before the call.
  void Selectionner(std::initializer_list<int32_t> lignes) {
    Liste.ViderLignesSelectionnees();
    for (int32_t n : lignes) Liste.AjouterLigneSelectionnee(n);
  }
  // The centre of the cell of grid column 1 and the data row's grid row.
  QPoint Point(int32_t ligne, int32_t col = 1) const {
    // Data rows count from 1 below the title rows. With one title row the two numberings coincide:
    // data row 2 gives 2 + 1 - 1 = grid row 2.
    return Liste.CellRect(col, ligne + Liste.Modele().FixedRows() - 1).center();
  }
  void Touche(int cle, Qt::KeyboardModifiers m = {}) { QTest::keyClick(&Liste, Qt::Key(cle), m); }
};

TEST(SelectionLignes, EnsembleTrie) {
  TLignesSelectionnees s;
  EXPECT_TRUE(s.AjouterLigneSelectionnee(7));
  EXPECT_TRUE(s.AjouterLigneSelectionnee(3));
  EXPECT_FALSE(s.AjouterLigneSelectionnee(3));
  EXPECT_TRUE(s.AjouterLigneSelectionnee(1));
  // Ranks run from 1 to the number of selected rows. Any other rank, here -1, 0 and 4 with three
  // rows selected, answers 0, which is free to mean "none" since data rows start at 1.
  const int32_t attendus[][2] = {{-1, 0}, {0, 0}, {1, 1}, {2, 3}, {3, 7}, {4, 0}};
  for (auto [n, ligne] : attendus) EXPECT_EQ(s.GetLigneSelectionnee(n), ligne) << n;
  EXPECT_TRUE(s.RetirerLigneSelectionnee(3));
  EXPECT_FALSE(s.RetirerLigneSelectionnee(3));
  EXPECT_FALSE(s.EstLigneSelectionnee(3));
  EXPECT_TRUE(s.EstLigneSelectionnee(7));
  s.ViderLignesSelectionnees();
  EXPECT_FALSE(s.EstLigneSelectionnee(7));
  EXPECT_EQ(s.GetLigneSelectionnee(1), 0);
}

TEST(SelectionLignes, OperationsSansEvenement) {
  TListeSelection l;
  EXPECT_TRUE(l.Liste.AjouterLigneSelectionnee(2));
  EXPECT_FALSE(l.Liste.AjouterLigneSelectionnee(2));
  EXPECT_TRUE(l.Liste.RetirerLigneSelectionnee(2));
  l.Liste.AjouterLigneSelectionnee(4);
  l.Liste.ViderLignesSelectionnees();
  EXPECT_TRUE(l.Traces.isEmpty());
  // Indices count from 0 and rows from 1, so {1, 3} selects rows 2 and 4.
  l.Liste.SetLignesSelectionneesParIndices({1, 3});
  EXPECT_EQ(l.Lignes(), (QList<int32_t>{2, 4}));
  EXPECT_TRUE(l.Traces.isEmpty());
}

TEST(SelectionLignes, PermissionDeSelectionner) {
  TListeSelection l;
  QList<TListCoord> demandes;
  l.Liste.SurRequeteSelection = [&](TListCoord c) {
    demandes << c;
    return c.Y != 3;
  };
  EXPECT_FALSE(l.Liste.PeutSelectionner({0, 2}));  // fixed column
  EXPECT_FALSE(l.Liste.PeutSelectionner({1, 0}));  // title row
  EXPECT_TRUE(l.Liste.PeutSelectionner({1, 2}));
  EXPECT_FALSE(l.Liste.PeutSelectionner({1, 3}));
  // Only the two cells of the data area reached the callback; the fixed column and the title row
  // were refused before it was asked. The count stays at 2 below because SansSelection also
  // refuses without asking.
  EXPECT_EQ(demandes.size(), 2);
  l.M().SetTesselOptions(SansSelection);
  EXPECT_FALSE(l.Liste.PeutSelectionner({1, 2}));
  EXPECT_EQ(demandes.size(), 2);

  // A running edition of the list is ended (validated) and the answer is False.
  l.M().SetTesselOptions(AvecMultiSelec);
  int fins = 0;
  SetFonctionSaisieEnCours([] { return true; });
  SetSurFinSaisie([&] { ++fins; });
  l.Liste.EditionEnCours = true;
  EXPECT_FALSE(l.Liste.PeutSelectionner({1, 2}));
  EXPECT_EQ(fins, 1);
  EXPECT_EQ(EtatFinSaisie(), FinSaisie::Validee);
  l.Liste.EditionEnCours = false;
  // These hooks are not part of the list, and the second one refers to the local counter, so they
  // must be cleared before the test returns. EXPECT checks carry on after a failure, so these
  // lines are reached even then.
  SetSurFinSaisie({});
  SetFonctionSaisieEnCours({});
  SetEtatFinSaisie(0);

  // Selecting through this call does report, unlike AjouterLigneSelectionnee: selection first,
  // then infos.
  l.Liste.SelectionnerLigne({1, 2});
  EXPECT_EQ(l.Lignes(), QList<int32_t>{2});
  EXPECT_EQ(l.Traces, (QStringList{"selection", "infos"}));
}

// One click on the list, from a starting selection, as a table.
struct TCasClic {
  const char* Nom;
  TTesselOptions Options;
  QList<int32_t> Avant;
  int32_t Ligne;  // data row clicked (grid column 1, or 0 with FixeeCol)
  Qt::KeyboardModifiers Touches;
  QList<int32_t> Apres;
  // True when the press must report selection then infos; false when it must report neither, as
  // when the clicked row is refused or already covered.
  bool Evenements;
  // The gesture expected while the button is still down, before any movement.
  TTesselStringList::TGeste Geste = TTesselStringList::TGeste::Aucun;
  bool ColonneFixe = false;
};

TEST(ClicsSelection, Table) {
  using G = TTesselStringList::TGeste;
  // Row 4 is refused throughout. Shift extends the selection to the clicked row and skips refused
  // ones: from {2}, a click on 6 gives {2, 3, 5, 6}, and from {5, 6}, a click on 2 gives the same
  // set. Without AvecMultiSelec, Shift acts as a plain click and Ctrl either clears the one
  // selected row or replaces it. Ctrl+Alt leaves the selection alone, whether or not moving is
  // enabled.
  const TCasClic cas[] = {
      {"simple", AvecMultiSelec, {2}, 3, {}, {3}, true},
      {"shift sans selection", AvecMultiSelec, {}, 4, Qt::ShiftModifier, {}, false},
      {"shift sur une selectionnee", AvecMultiSelec, {2, 5}, 5, Qt::ShiftModifier, {2, 5}, false},
      {"shift en dessous, ligne 4 refusee", AvecMultiSelec, {2}, 6, Qt::ShiftModifier, {2, 3, 5, 6}, true},
      {"shift au-dessus", AvecMultiSelec, {5, 6}, 2, Qt::ShiftModifier, {2, 3, 5, 6}, true},
      {"shift sans multiselection", 0, {2}, 6, Qt::ShiftModifier, {6}, true},
      {"ctrl ajoute", AvecMultiSelec, {2}, 5, Qt::ControlModifier, {2, 5}, true},
      {"ctrl retire", AvecMultiSelec, {2, 5}, 5, Qt::ControlModifier, {2}, true},
      {"ctrl sur la seule d'une selection simple", 0, {3}, 3, Qt::ControlModifier, {}, true},
      {"ctrl ailleurs en selection simple", 0, {3}, 5, Qt::ControlModifier, {5}, true},
      {"ctrl sur une refusee", AvecMultiSelec, {2}, 4, Qt::ControlModifier, {2}, false},
      {"bascule", AvecMultiSelec | AvecToggle, {2}, 5, {}, {2, 5}, true},
      {"bascule retire", AvecMultiSelec | AvecToggle, {2, 5}, 2, {}, {5}, true},
      {"ctrl alt arme le deplacement", AvecMultiSelec | AvecDeplacement, {2}, 5,
       Qt::ControlModifier | Qt::AltModifier, {2}, false, G::GlisserDeplacement},
      {"ctrl alt sans deplacement", AvecMultiSelec, {2}, 5, Qt::ControlModifier | Qt::AltModifier, {2}, false},
      {"suppression armee", AvecSuppression, {2}, 5, {}, {5}, true, G::GlisserSuppression},
      {"cellule fixe", AvecMultiSelec, {2}, 5, {}, {2}, false, G::Aucun, true},
  };
  for (const TCasClic& c : cas) {
    TListeSelection l;
    // The clicks go down to row 6, which at 20 pixels a row ends at 140, beyond the fixture's
    // usual height of 100.
    l.Liste.resize(200, 200);
    l.M().SetTesselOptions(c.Options);
    l.Liste.SurRequeteSelection = [](TListCoord cellule) { return cellule.Y != 4; };
    l.Selectionner({});
    for (int32_t n : c.Avant) l.Liste.AjouterLigneSelectionnee(n);
    QTest::mousePress(&l.Liste, Qt::LeftButton, c.Touches, l.Point(c.Ligne, c.ColonneFixe ? 0 : 1));
    EXPECT_EQ(l.Lignes(), c.Apres) << c.Nom;
    const QStringList evenements{"selection", "infos"};
    // Pressing a data cell adds the click as a last entry, which is cut off before comparing. The
    // fixed column gets no such allowance: there the whole trace must be empty.
    EXPECT_EQ(l.Traces.mid(0, l.Traces.size() - (c.ColonneFixe ? 0 : 1)),
              c.Evenements ? evenements : QStringList())
        << c.Nom;
    // Has to be read between press and release, since the gesture belongs to the held button.
    EXPECT_EQ(l.Liste.Geste(), c.Geste) << c.Nom;
    QTest::mouseRelease(&l.Liste, Qt::LeftButton, c.Touches, l.Point(c.Ligne, c.ColonneFixe ? 0 : 1));
  }
}

TEST(ClavierListe, BasSelectionneLaCourantepuisAvance) {
  TListeSelection l;
  l.M().SetCourante({1, 3});
  // With nothing selected, Down takes the current row itself, 3, and does not advance; only the
  // second press moves on to 4.
  l.Touche(Qt::Key_Down);
  EXPECT_EQ(l.Lignes(), QList<int32_t>{3});
  EXPECT_EQ(l.Traces, (QStringList{"selection", "infos"}));
  l.Touche(Qt::Key_Down);
  EXPECT_EQ(l.Lignes(), QList<int32_t>{4});
  EXPECT_EQ(l.M().Courante().Y, 4);
}

// Without Ctrl: from the selection (grid row), the data row selected after the key.
TEST(ClavierListe, ToucheSansCtrl) {
  struct TCas {
    int Cle;
    int32_t Avant;  // data row; 0: nothing selected (the current row is 1)
    int32_t Apres;  // 0: nothing selected
    int32_t TopRow;
  };
  // A page is 4 rows and the target is held within 1 to 30: PageDown from 28 would reach 32 and
  // stops at 30, with the view at its last top row, 27. The view stays put while the target is
  // visible (Up from 3 keeps top row 1) and otherwise moves, as when Down from 4 puts row 5 at the
  // top. Up with no selection selects nothing, unlike Down.
  const TCas cas[] = {
      {Qt::Key_PageDown, 1, 5, 5},   {Qt::Key_PageDown, 28, 30, 27}, {Qt::Key_PageUp, 10, 6, 6},
      {Qt::Key_PageUp, 2, 1, 1},     {Qt::Key_End, 3, 30, 27},        {Qt::Key_Home, 20, 1, 1},
      {Qt::Key_Up, 1, 1, 1},         {Qt::Key_Up, 3, 2, 1},           {Qt::Key_Down, 30, 30, 27},
      {Qt::Key_Up, 0, 0, 1},         {Qt::Key_Down, 4, 5, 5},
  };
  for (const TCas& c : cas) {
    TListeSelection l;
    if (c.Avant > 0) {
      l.Selectionner({c.Avant});
      // Scrolls to the starting row first, so that the final top row reflects the key pressed from
      // a view that already shows the selection.
      l.Liste.RendreSelectionVisible();
    }
    l.Touche(c.Cle);
    EXPECT_EQ(l.Lignes(), c.Apres ? QList<int32_t>{c.Apres} : QList<int32_t>{}) << c.Cle << " " << c.Avant;
    EXPECT_EQ(l.M().TopRow(), c.TopRow) << c.Cle << " " << c.Avant;
  }
}

TEST(ClavierListe, ToucheAvecCtrl) {
  struct TCas {
    int Cle;
    TListCoord Courante;
    int32_t TopRow;
  };
  // From TopRow 5 and the current cell (1, 6); the view moves only by Ctrl+Up and Ctrl+Down.
  const TCas cas[] = {
      {Qt::Key_PageUp, {1, 5}, 5}, {Qt::Key_PageDown, {1, 8}, 5}, {Qt::Key_End, {2, 30}, 5},
      {Qt::Key_Home, {1, 1}, 5},   {Qt::Key_Up, {1, 6}, 4},       {Qt::Key_Down, {1, 6}, 6},
  };
  for (const TCas& c : cas) {
    TListeSelection l;
    l.Selectionner({9});
    l.Liste.MoveTopLeft(1, 5);
    l.M().SetCourante({1, 6});
    l.Touche(c.Cle, Qt::ControlModifier);
    EXPECT_EQ(l.Lignes(), QList<int32_t>{9}) << c.Cle;
    EXPECT_EQ(l.M().Courante(), c.Courante) << c.Cle;
    EXPECT_EQ(l.M().TopRow(), c.TopRow) << c.Cle;
    EXPECT_EQ(l.Traces.filter("selection").size(), 0) << c.Cle;
  }
}

TEST(ClavierListe, Suppression) {
  TListeSelection l;
  l.Touche(Qt::Key_Delete);
  EXPECT_TRUE(l.Traces.isEmpty());
  l.Selectionner({4, 6});
  QList<TListCoord> demandes;
  bool permis = false;
  l.Liste.SurRequeteSuppression = [&](TListCoord c) {
    demandes << c;
    return permis;
  };
  l.Touche(Qt::Key_Delete);
  EXPECT_TRUE(l.Traces.isEmpty());
  // One question is asked for the whole selection, about its first row in column 1, although rows
  // 4 and 6 are both selected.
  EXPECT_EQ(demandes, (QList<TListCoord>{TListCoord{1, 4}}));
  permis = true;
  l.Touche(Qt::Key_Delete);
  EXPECT_EQ(l.Traces, QStringList{"suppression"});
  // The list only announces the deletion: the rows remain selected, and removing them is left to
  // the callback's owner.
  EXPECT_EQ(l.Lignes(), (QList<int32_t>{4, 6}));
}

// With AvecModification the selection moves from 2 to 6 while the current row stays at 2, and no
// click is reported. Once that option is gone, the next page goes from 6 to 10, the current row
// goes with it and the click appears.
TEST(ClavierListe, ModificationGardeLaLigneCourante) {
  TListeSelection l;
  l.M().SetTesselOptions(AvecModification);
  l.Selectionner({2});
  l.M().SetCourante({1, 2});
  l.Touche(Qt::Key_PageDown);
  EXPECT_EQ(l.Lignes(), QList<int32_t>{6});
  EXPECT_EQ(l.M().Courante().Y, 2);
  EXPECT_FALSE(l.Traces.contains("clic"));
  // Without edition options the current row follows.
  l.M().SetTesselOptions(AvecMultiSelec);
  l.Touche(Qt::Key_PageDown);
  EXPECT_EQ(l.M().Courante().Y, 10);
  EXPECT_TRUE(l.Traces.contains("clic"));
}

TEST(ClavierListe, EntreeAvaleeEnEdition) {
  for (TTesselOptions options : {TTesselOptions(0), TTesselOptions(AvecCreation), TTesselOptions(AvecModification)}) {
    TListeSelection l;
    l.M().SetTesselOptions(options);
    // The event is built by hand because its accepted flag is what is tested. Qt creates it
    // accepted, so a false result means it was explicitly ignored and remains available to others.
    QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&l.Liste, &entree);
    EXPECT_EQ(entree.isAccepted(), options != 0) << int(options);
  }
}

TEST(ClavierListe, NombreDeLignesEtSelectionVisible) {
  TListeSelection l(3);
  // Row 9 does not exist yet in a list of 3 rows; the selection keeps it, and it takes effect once
  // the count grows to 10.
  l.Selectionner({9});
  QStringList changements;
  l.M().OnRowCountChanged = [&] { changements << "lignes"; };
  l.Liste.MettreAJourNombreLignes(10, 2, 0);
  // The row count includes the title row: 10 + 1.
  EXPECT_EQ(l.M().RowCount(), 11);
  EXPECT_EQ(changements, QStringList{"lignes"});
  // Grid row 9 is the last fully visible one.
  EXPECT_EQ(l.M().TopRow(), 6);
  // With 2 as last argument the view ends at top row 2, even though selected row 9 then lies
  // outside the visible rows 2 to 5.
  l.Liste.MettreAJourNombreLignes(10, 0, 2);
  EXPECT_EQ(l.M().TopRow(), 2);
  l.Selectionner({1});
  l.Liste.RendreSelectionVisible();
  EXPECT_EQ(l.M().TopRow(), 1);
  // A selected row already in view keeps the view.
  l.Selectionner({2, 9});
  l.Liste.RendreSelectionVisible();
  EXPECT_EQ(l.M().TopRow(), 1);
}

TEST(ClavierListe, MenuContextuel) {
  TListeSelection l;
  QMenu menu;
  menu.addAction(QStringLiteral("Supprimer"));
  l.Liste.PopupMenu = &menu;
  l.Selectionner({2});
  // Returns whether the event was accepted and whether the menu appeared. Visibility is read after
  // sendEvent returns, so this relies on the list opening the menu without waiting for it to
  // close. Hiding it afterwards keeps one request from affecting the next.
  auto demander = [&](QPoint p, QContextMenuEvent::Reason raison) {
    QContextMenuEvent e(raison, p, l.Liste.mapToGlobal(p));
    QApplication::sendEvent(&l.Liste, &e);
    const bool montre = menu.isVisible();
    menu.hide();
    return std::pair{e.isAccepted(), montre};
  };
  EXPECT_EQ(demander(l.Point(2), QContextMenuEvent::Mouse), std::pair(true, true));
  // A right click needs a selected row under the pointer, and row 3 is not selected. The same
  // point passes with the keyboard reason, where the position does not count.
  EXPECT_EQ(demander(l.Point(3), QContextMenuEvent::Mouse), std::pair(false, false));
  EXPECT_EQ(demander(l.Point(3), QContextMenuEvent::Keyboard), std::pair(true, true));
  // A callback that answers true has handled the request: the event is accepted but the list's own
  // menu stays closed.
  l.Liste.OnContextPopup = [](QPoint, bool) { return true; };
  EXPECT_EQ(demander(l.Point(2), QContextMenuEvent::Mouse), std::pair(true, false));
}

TEST(RechercheListe, FrappesSurHorlogeInjectee) {
  // Declared before the list so that it outlives it, and advanced by hand so that the search delay
  // is tested without waiting.
  THorlogeManuelle horloge;
  DefinirHorloge(&horloge);
  TListeSelection l;
  QStringList textes;
  int32_t reponse = 3;
  l.Liste.SurParseur = [&](const QString& t) {
    textes << t;
    return reponse;
  };
  QTest::keyClicks(&l.Liste, QStringLiteral("ab"));
  EXPECT_EQ(textes, (QStringList{"a", "ab"}));
  EXPECT_EQ(l.Lignes(), QList<int32_t>{3});
  // Long enough to drop "ab", so the next key starts a new text; the later step of 400 is short
  // enough to extend "c" to "cd.".
  horloge.Avancer(1001);
  reponse = 12;
  QTest::keyClick(&l.Liste, Qt::Key_C, {}, -1);
  EXPECT_EQ(textes.last(), "c");
  EXPECT_EQ(l.Lignes(), QList<int32_t>{12});
  // Row 12 was out of view, so it becomes the top row.
  EXPECT_EQ(l.M().TopRow(), 12);
  horloge.Avancer(400);
  QTest::keyClicks(&l.Liste, QStringLiteral("d."));
  EXPECT_EQ(textes.last(), "cd.");
  QTest::keyClick(&l.Liste, Qt::Key_Backspace);
  EXPECT_EQ(textes.last(), "cd");
  // Past the last row: clamped; a negative answer selects nothing.
  reponse = 99;
  QTest::keyClick(&l.Liste, Qt::Key_Space);
  EXPECT_EQ(l.Lignes(), QList<int32_t>{30});
  reponse = -1;
  QTest::keyClick(&l.Liste, Qt::Key_E);
  EXPECT_EQ(l.Lignes(), QList<int32_t>{30});
  // A navigation key clears the text.
  l.Touche(Qt::Key_Up);
  QTest::keyClick(&l.Liste, Qt::Key_F);
  EXPECT_EQ(textes.last(), "f");
  // Must be undone before the manual clock on this stack frame disappears.
  DefinirHorloge(nullptr);
}

TEST(RechercheListe, CaracteresEtTexte) {
  for (QChar c : {QChar('a'), QChar(u'é'), QChar('7'), QChar('.'), QChar(' '), QChar('-')})
    EXPECT_TRUE(SelectionListe::EstCaractereRecherche(c)) << int(c.unicode());
  for (QChar c : {QChar('\t'), QChar('\r'), QChar(0x7F), QChar('+')})
    EXPECT_FALSE(SelectionListe::EstCaractereRecherche(c)) << int(c.unicode());
  using SelectionListe::DelaiRecherche;
  // Half the delay and slightly more than the delay bracket the limit: the first appends to the
  // text, the second starts again from the new character. In the last call an erasure on an empty
  // text leaves it empty.
  EXPECT_EQ(SelectionListe::TexteApresFrappe("ab", 10.0, 10.0 + DelaiRecherche / 2, false, 'c'), "abc");
  EXPECT_EQ(SelectionListe::TexteApresFrappe("ab", 10.0, 10.0 + DelaiRecherche * 1.01, false, 'c'), "c");
  EXPECT_EQ(SelectionListe::TexteApresFrappe("", 10.0, 10.0, true, QChar()), "");
}

TEST(EtatTouchesListe, DernierEtatGlobal) {
  TListeSelection l;
  // This state is shared beyond one list, and it is expected to be 0 before any key is sent here;
  // hence the reset at the end.
  EXPECT_EQ(DernierEtatTouches(), 0);
  l.Touche(Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(DernierEtatTouches(), ssShift);
  QTest::mousePress(&l.Liste, Qt::LeftButton, Qt::ControlModifier, l.Point(2));
  // The mouse press replaces the earlier state: the Shift left by the key is gone.
  EXPECT_EQ(DernierEtatTouches(), ssCtrl | ssLeft);
  QTest::mouseRelease(&l.Liste, Qt::LeftButton, Qt::ControlModifier, l.Point(2));
  EXPECT_EQ(EtatTouches(Qt::AltModifier, Qt::RightButton, true), ssAlt | ssRight | ssDouble);
  SetDernierEtatTouches(0);
}

}  // namespace
