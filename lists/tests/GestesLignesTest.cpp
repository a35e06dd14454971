/*
 * Checks row drags and title balloons, first in the bare state machine TGesteLigne, then through
 * the list with simulated mouse events. A press arms the drag; a move past the threshold or the
 * end of the timer brings the ghost if the request is granted; the release then deletes, moves or
 * does nothing. Ghost and title balloon both appear in the window given by Fantome(), which is
 * null again after the release. The tests call MinuterieEcoulee themselves instead of waiting.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <QTest>

#include "lists/liste/ListeTessel.h"
#include "lists/tests/OutilsListes.h"

namespace {

// 200 × 200 without border or bars; columns of 40, 50 and 60 (the first fixed),
// one title row, ten data rows; rows can be dragged out to be deleted.
struct TListeGestes {
  TTesselStringList Liste;
  QStringList Traces;
  TListeGestes() {
    test_listes::PreparerListeEssai(Liste, QSize(200, 200), 10, "Nom");
    Liste.Modele().SetTesselOptions(AvecMultiSelec | AvecSuppression | AvecDeplacement);
    Liste.SurSuppression = [this] { Traces << "suppression"; };
    Liste.SurDeplacement = [this](Qt::MouseButton, TShiftState, int x, int y) {
      Traces << QString("deplacement %1,%2").arg(x).arg(y);
    };
  }
  TModeleGrille& M() { return Liste.Modele(); }
  // Takes the row first and the column second, the reverse of CellRect. With a single title row,
  // grid row and line number are the same.
  QPoint Point(int32_t ligne, int32_t col = 1) const { return Liste.CellRect(col, ligne).center(); }
  void Appuyer(QPoint p, Qt::KeyboardModifiers m = {}) { QTest::mousePress(&Liste, Qt::LeftButton, m, p); }
  void Deplacer(QPoint p) {
    // Built by hand so that it carries the left button as held and may lie outside the list, at
    // (-30, 50) for instance. sendEvent delivers it at once, so its effect can be checked straight
    // away.
    QMouseEvent e(QEvent::MouseMove, p, Liste.mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Liste, &e);
  }
  void Relacher(QPoint p, Qt::KeyboardModifiers m = {}) { QTest::mouseRelease(&Liste, Qt::LeftButton, m, p); }
};

TEST(GesteLigne, MachineDEtats) {
  TGesteLigne g;
  // Armer returns the delay before the ghost in milliseconds: 400 for a deletion, 10 for a move.
  EXPECT_EQ(g.Armer(TGesteLigne::TGenre::Suppression, {100, 100}, {1, 2}), 400);
  // More than 5 pixels are needed on one axis: 5 on both is not enough, 6 on one is.
  EXPECT_FALSE(g.SeuilDepasse({105, 95}));
  EXPECT_TRUE(g.SeuilDepasse({106, 100}));
  EXPECT_TRUE(g.SeuilDepasse({100, 94}));
  EXPECT_TRUE(g.Declencher(true));
  EXPECT_FALSE(g.Arme());
  EXPECT_EQ(g.Relacher(false), TGesteLigne::TAction::Rien);
  g.Armer(TGesteLigne::TGenre::Suppression, {0, 0}, {1, 2});
  g.Declencher(true);
  // True goes with a release outside the list, as the widget tests show: a deletion needs it,
  // while a move is carried out with false.
  EXPECT_EQ(g.Relacher(true), TGesteLigne::TAction::Suppression);
  EXPECT_EQ(g.Armer(TGesteLigne::TGenre::Deplacement, {0, 0}, {1, 2}), 10);
  EXPECT_EQ(g.Relacher(true), TGesteLigne::TAction::Rien);  // before the ghost
  g.Armer(TGesteLigne::TGenre::Deplacement, {0, 0}, {1, 2});
  // False means the request was refused: the gesture is over and the release does nothing.
  EXPECT_FALSE(g.Declencher(false));
  EXPECT_EQ(g.Relacher(true), TGesteLigne::TAction::Rien);
  g.Armer(TGesteLigne::TGenre::Deplacement, {0, 0}, {1, 2});
  g.Declencher(true);
  EXPECT_EQ(g.Relacher(false), TGesteLigne::TAction::Deplacement);
}

TEST(GesteLigne, CouleursDuFantome) {
  using G = TGesteLigne::TGenre;
  // Here true means inside the list, the opposite sense to Relacher. Colours are written blue,
  // green, red: a deletion is dark blue inside and red outside, a move green unless a colour is
  // given.
  EXPECT_EQ(GestesListe::CouleursParDefaut(G::Suppression, true), (TCouleursFantome{0x800000, 0xFFFFFF}));
  EXPECT_EQ(GestesListe::CouleursParDefaut(G::Suppression, false), (TCouleursFantome{0x0000FF, 0xFFFFFF}));
  EXPECT_EQ(GestesListe::CouleursParDefaut(G::Deplacement, false), (TCouleursFantome{0x008000, 0xFFFFFF}));
  EXPECT_EQ(GestesListe::CouleursParDefaut(G::Deplacement, true, 0x123456), (TCouleursFantome{0x123456, 0xFFFFFF}));
  EXPECT_EQ(GestesListe::CouleursSuiviLigne(true), (TCouleursFantome{0x00FFFF, 0}));
  EXPECT_EQ(GestesListe::CouleursSuiviLigne(false), (TCouleursFantome{0x0000FF, 0xFFFFFF}));
}

TEST(GestesWidget, AppuiRelacheSelectionneSeulement) {
  TListeGestes l;
  l.Appuyer(l.Point(3));
  EXPECT_TRUE(l.Liste.GesteLigne().Arme());
  // 5 pixels each way stay within the threshold, so no ghost comes and the press remains a plain
  // selection.
  l.Deplacer(l.Point(3) + QPoint(5, -5));
  EXPECT_FALSE(l.Liste.FantomeAffiche());
  l.Relacher(l.Point(3) + QPoint(5, -5));
  EXPECT_TRUE(l.Liste.EstLigneSelectionnee(3));
  EXPECT_FALSE(l.Liste.GesteLigne().EnCours());
  EXPECT_EQ(l.Liste.Fantome(), nullptr);
  EXPECT_TRUE(l.Traces.isEmpty());
}

// The same drag is released outside, then inside. The request is made once, before the ghost
// appears, and is not repeated at the release.
TEST(GestesWidget, GlisserHorsDeLaListeSupprime) {
  for (bool dehors : {true, false}) {
    TListeGestes l;
    int demandes = 0;
    l.Liste.SurRequeteSuppression = [&](TListCoord c) {
      ++demandes;
      EXPECT_EQ(c, (TListCoord{1, 3}));
      return true;
    };
    l.Appuyer(l.Point(3));
    l.Deplacer(l.Point(3) + QPoint(6, 0));
    ASSERT_TRUE(l.Liste.FantomeAffiche());
    TFantome* f = l.Liste.Fantome();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    // Without SurAccederInfoFantome the text is twelve spaces, which leaves a plain coloured
    // block.
    EXPECT_EQ(f->Texte(), QString(12, ' '));
    EXPECT_EQ(f->size(), QSize(64, 19));
    EXPECT_EQ(f->CouleurFond, TColor(0x800000));
    EXPECT_EQ(f->CouleurTexte, clWhite);
    // Hints are off while the ghost is out and come back with the release.
    EXPECT_FALSE(l.Liste.ShowHint);
    // Placed by the press point, then following the mouse.
    const QPoint depart = f->pos();
    EXPECT_LE((depart - l.Liste.mapToGlobal(l.Point(3))).manhattanLength(), 20);
    const QPoint fin = dehors ? QPoint(-30, 50) : QPoint(150, 150);
    l.Deplacer(fin);
    EXPECT_EQ(f->CouleurFond, dehors ? TColor(0x0000FF) : TColor(0x800000));
    if (!dehors) {
      // The shift is counted from the press point, not from the point 6 pixels away where the
      // ghost came up.
      EXPECT_EQ(f->pos() - depart, fin - l.Point(3));
    }
    l.Relacher(fin);
    EXPECT_EQ(l.Traces, dehors ? QStringList{"suppression"} : QStringList());
    EXPECT_EQ(demandes, 1);
    EXPECT_EQ(l.Liste.Fantome(), nullptr);
    EXPECT_TRUE(l.Liste.ShowHint);
    EXPECT_EQ(l.Liste.Geste(), TTesselStringList::TGeste::Aucun);
  }
}

TEST(GestesWidget, SuppressionRefuseeSansFantome) {
  TListeGestes l;
  l.Liste.SurRequeteSuppression = [](TListCoord) { return false; };
  l.Appuyer(l.Point(3));
  // Plays the end of the 400 ms delay. After the refusal, even a release outside the list deletes
  // nothing.
  l.Liste.MinuterieEcoulee();
  EXPECT_FALSE(l.Liste.FantomeAffiche());
  EXPECT_EQ(l.Liste.Fantome(), nullptr);
  l.Deplacer(QPoint(-30, 50));
  l.Relacher(QPoint(-30, 50));
  EXPECT_TRUE(l.Traces.isEmpty());
}

TEST(GestesWidget, DeplacementAvecCtrlAlt) {
  TListeGestes l;
  // Selected beforehand to show that the Ctrl+Alt press on row 3 leaves the selection alone.
  l.Liste.AjouterLigneSelectionnee(5);
  l.Liste.SurAccederInfoFantome = [](int32_t col, int32_t row) { return QString("ligne %1,%2").arg(col).arg(row); };
  const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
  l.Appuyer(l.Point(3), ctrlAlt);
  EXPECT_EQ(l.Liste.Geste(), TTesselStringList::TGeste::GlisserDeplacement);
  l.Liste.MinuterieEcoulee();  // its 10 ms
  ASSERT_NE(l.Liste.Fantome(), nullptr);
  EXPECT_EQ(l.Liste.Fantome()->Texte(), "ligne 1,3");
  l.Deplacer(QPoint(-10, 40));
  // Outside the list a move stays green, where a deletion turns red.
  EXPECT_EQ(l.Liste.Fantome()->CouleurFond, TColor(0x008000));
  l.Relacher(l.Point(7), ctrlAlt);
  const QPoint p = l.Point(7);
  // The handler receives the release point in the list's own coordinates, not a row.
  EXPECT_EQ(l.Traces, QStringList{QString("deplacement %1,%2").arg(p.x()).arg(p.y())});
  EXPECT_EQ(l.Liste.GetNombreLignesSelectionnees(), 1);
  EXPECT_TRUE(l.Liste.EstLigneSelectionnee(5));
}

TEST(GestesWidget, FantomeQuiSuitLesLignes) {
  TListeGestes l;
  l.M().ShowTesselLigne = true;
  l.Liste.SurAccederInfoFantome = [](int32_t, int32_t row) { return row == 5 ? QString() : QString("ligne %1").arg(row); };
  QList<TColor> demandes;
  l.Liste.SurAccederCouleursFantome = [&](TColor& fond, TColor&) { demandes << fond; };
  l.Appuyer(l.Point(3));
  // 8 pixels pass the threshold but stay within row 3, so the first text is that of the pressed
  // row.
  l.Deplacer(l.Point(3) + QPoint(0, 8));
  TFantome* f = l.Liste.Fantome();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Texte(), "ligne 3");
  EXPECT_EQ(f->CouleurFond, TColor(0x00FFFF));
  EXPECT_EQ(f->CouleurTexte, clBlack);
  l.Deplacer(l.Point(4));
  EXPECT_EQ(f->Texte(), "ligne 4");
  // Static, so the last cell is shared between lists rather than kept by this one.
  EXPECT_EQ(TTesselStringList::DerniereCelluleFantome(), (TListCoord{1, 4}));
  l.Deplacer(l.Point(5));
  // An empty text from the handler falls back to the twelve spaces.
  EXPECT_EQ(f->Texte(), QString(12, ' '));
  l.Deplacer(QPoint(250, 50));
  EXPECT_EQ(f->CouleurFond, TColor(0x0000FF));
  EXPECT_EQ(f->CouleurTexte, clWhite);
  EXPECT_TRUE(demandes.isEmpty());  // the row-following colours are the list's own
  l.Relacher(QPoint(250, 50));
  EXPECT_EQ(l.Traces, QStringList{"suppression"});
}

// Both colours reach the handler by reference, and the ghost takes whatever it leaves in them.
TEST(GestesWidget, CouleursParEvenement) {
  TListeGestes l;
  l.Liste.SurAccederCouleursFantome = [](TColor& fond, TColor& forme) {
    fond = 0x112233;
    forme = 0x445566;
  };
  l.Appuyer(l.Point(2));
  l.Liste.MinuterieEcoulee();
  ASSERT_NE(l.Liste.Fantome(), nullptr);
  EXPECT_EQ(l.Liste.Fantome()->CouleurFond, TColor(0x112233));
  EXPECT_EQ(l.Liste.Fantome()->CouleurTexte, TColor(0x445566));
  l.Relacher(l.Point(2));
}

// A right press on a title with a hint shows the balloon and captures the mouse; the release of
// that button removes it and gives the mouse back.
TEST(BulleTitre, ClicDroitSurUnTitre) {
  TListeGestes l;
  l.M().ShowTesselHint = true;
  // A title without a hint: nothing.
  QTest::mousePress(&l.Liste, Qt::RightButton, {}, l.Point(0, 2));
  EXPECT_FALSE(l.Liste.BulleTitreAffichee());
  QTest::mouseRelease(&l.Liste, Qt::RightButton, {}, l.Point(0, 2));
  QTest::mousePress(&l.Liste, Qt::RightButton, {}, l.Point(0, 1));
  ASSERT_TRUE(l.Liste.BulleTitreAffichee());
  TFantome* f = l.Liste.Fantome();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->Texte(), "Nom");
  EXPECT_EQ(f->CouleurFond, TColor(0xE1FFFF));
  EXPECT_EQ(f->CouleurTexte, clBlack);
  EXPECT_EQ(f->font().family(), "Arial");
  EXPECT_FALSE(f->font().bold());
  EXPECT_EQ(f->size(), QSize(64, 19));
  // Just below the title: 19 pixels of row and 1 of line make 20.
  EXPECT_EQ(f->pos(), l.Liste.mapToGlobal(QPoint(l.Liste.CellRect(1, 0).left(), 20)));
  EXPECT_TRUE(l.Liste.CaptureSouris());
  // A left click meanwhile is ignored.
  l.Appuyer(l.Point(4));
  EXPECT_FALSE(l.Liste.EstLigneSelectionnee(4));
  l.Relacher(l.Point(4));
  QTest::mouseRelease(&l.Liste, Qt::RightButton, {}, l.Point(0, 1));
  EXPECT_FALSE(l.Liste.BulleTitreAffichee());
  EXPECT_EQ(l.Liste.Fantome(), nullptr);
  EXPECT_FALSE(l.Liste.CaptureSouris());
  EXPECT_TRUE(l.Liste.ShowHint);

  // Skinned: white, larger, centred above the title; the event's text first.
  l.M().Skinne = true;
  l.Liste.OnTesselHint = [](int32_t col, int32_t) { return col == 2 ? QString("Court") : QString(); };
  QTest::mousePress(&l.Liste, Qt::RightButton, {}, l.Point(0, 2));
  f = l.Liste.Fantome();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Texte(), "Court");
  EXPECT_EQ(f->CouleurFond, clWhite);
  EXPECT_EQ(f->size(), QSize(85, 24));
  const QRect titre = l.Liste.CellRect(2, 0);
  // Column 2 is 60 wide, so the offset is (60 - 85) / 2 = -12 and the balloon overhangs the title
  // on both sides.
  EXPECT_EQ(f->pos(), l.Liste.mapToGlobal(QPoint(titre.left() + (titre.width() - 85) / 2, titre.top() - 24)));
  QTest::mouseRelease(&l.Liste, Qt::RightButton, {}, l.Point(0, 2));
  // A longer hint widens the balloon rather than being cut.
  const QString longue = "Un texte bien plus long que la colonne";
  l.Liste.OnTesselHint = [&](int32_t, int32_t) { return longue; };
  QTest::mousePress(&l.Liste, Qt::RightButton, {}, l.Point(0, 2));
  ASSERT_NE(l.Liste.Fantome(), nullptr);
  EXPECT_EQ(l.Liste.Fantome()->width(), l.Liste.Fantome()->fontMetrics().horizontalAdvance(longue) + 10);
  QTest::mouseRelease(&l.Liste, Qt::RightButton, {}, l.Point(0, 2));
}

// The cursor changes over a title that has a hint, and is 0 over a data row or a title without
// one.
TEST(BulleTitre, CurseurSurLesTitres) {
  TListeGestes l;
  l.M().ShowTesselHint = true;
  l.Deplacer(l.Point(0, 1));
  EXPECT_EQ(l.Liste.CurseurCourant(), 2);
  l.Deplacer(l.Point(3, 1));
  EXPECT_EQ(l.Liste.CurseurCourant(), 0);
  l.Deplacer(l.Point(0, 2));  // no hint
  EXPECT_EQ(l.Liste.CurseurCourant(), 0);
  // The balloon follows the titles while shown, and hides elsewhere.
  l.Liste.OnTesselHint = [](int32_t col, int32_t) { return col == 2 ? QString("C") : QString(); };
  QTest::mousePress(&l.Liste, Qt::RightButton, {}, l.Point(0, 1));
  l.Deplacer(l.Point(0, 2));
  ASSERT_NE(l.Liste.Fantome(), nullptr);
  EXPECT_EQ(l.Liste.Fantome()->Texte(), "C");
  l.Deplacer(l.Point(3, 2));
  // Away from the titles the window is hidden but still exists; the release is what frees it.
  EXPECT_FALSE(l.Liste.Fantome()->isVisible());
  EXPECT_EQ(l.Liste.CurseurCourant(), 0);
  QTest::mouseRelease(&l.Liste, Qt::RightButton, {}, l.Point(3, 2));
  EXPECT_EQ(l.Liste.Fantome(), nullptr);
}

// A registered in-place input that records how it is ended.
class TSaisieEssai final : public TSansComptageReferences<IControleDynamiqueSaisie> {
 public:
  HRESULT QueryInterface(const TGUID&, void**) override { return E_NOINTERFACE; }
  void Terminer(bool valider) override { Fins << valider; }
  bool EstActif() override { return true; }
  QList<bool> Fins;
};

// A press that finds an input registered or an edit running selects nothing; the first case also
// ends the input with true, once.
TEST(PreconditionsAppui, SaisieEnregistreeOuEnCours) {
  TListeGestes l;
  TSaisieEssai saisie;
  SetSaisieDynamique(&saisie);
  l.Appuyer(l.Point(3));
  l.Relacher(l.Point(3));
  // The object lives on the stack, so it must be unregistered before it goes out of scope.
  SetSaisieDynamique(nullptr);
  EXPECT_EQ(saisie.Fins, QList<bool>{true});
  EXPECT_EQ(l.Liste.GetNombreLignesSelectionnees(), 0);

  QWidget autre;
  autre.setFocusPolicy(Qt::StrongFocus);
  l.Liste.EditionEnCours = true;
  l.Appuyer(l.Point(3));
  l.Relacher(l.Point(3));
  l.Liste.EditionEnCours = false;
  EXPECT_EQ(l.Liste.GetNombreLignesSelectionnees(), 0);
  // The press still gives the list the focus. The window's focusWidget() is used because it holds
  // even when the window is not active.
  EXPECT_EQ(l.Liste.window()->focusWidget(), &l.Liste);

  // Refused focus: the press is ignored.
  l.Liste.setFocusPolicy(Qt::NoFocus);
  // The list has the focus from the press before and must lose it, or the refusal would not be put
  // to the test.
  l.Liste.clearFocus();
  l.Appuyer(l.Point(3));
  l.Relacher(l.Point(3));
  EXPECT_EQ(l.Liste.GetNombreLignesSelectionnees(), 0);
}

}  // namespace
