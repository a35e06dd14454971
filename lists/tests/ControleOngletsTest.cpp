/*
 * Exercises the plain tab control: layout, caption choice, activation with its vetoes, hover timer
 * and menus. Time and input are under the tests' control: the clock is manual, the cursor position
 * comes from a fixture field, and timer ticks are sent by hand. A hook receives each menu in place
 * of the user, so no test waits for a real choice. Tabs and menus are freed by deferred deletion,
 * which has to be flushed before checking that they are gone. The hover timer is a singleton
 * shared by all tests, so SetUp configures it and TearDown stops it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPointer>
#include <QTest>

#include "foundation/dates/Horloge.h"
#include "lists/navigation/GroupesDeTravail.h"
#include "lists/onglets/ControleCollectionAffichage.h"
#include "lists/tests/OutilsListes.h"

namespace {

class TGroupesOnglets : public TGroupesDeTravail {
 public:
  // Leaves the flag alone, so the vetoes seen below come from the handlers that a test sets.
  void OnQueryActivation(TObjetAffichage*, bool, bool&) override {}
};

// Every tab menu shown is recorded; `Reponse` picks the action chosen, `Pendant` runs while it is "open".
struct TMenusEnregistres {
  // Guarded pointers, because a menu may be deleted after it was recorded: isNull() then tells
  // that it was freed.
  QList<QPointer<TMenuOnglet>> Menus;
  std::function<QAction*(TMenuOnglet*)> Reponse;
  std::function<void(TMenuOnglet*)> Pendant;
  TMenusEnregistres() {
    // The returned action stands for the user's choice; null means that the menu was closed
    // without one.
    TMenuOnglet::DefinirCrochet([this](TMenuOnglet* menu, const QPoint&) -> QAction* {
      Menus << menu;
      if (Pendant) Pendant(menu);
      return Reponse ? Reponse(menu) : nullptr;
    });
  }
  // The hook captures `this`, so it must be removed before this object dies.
  ~TMenusEnregistres() { TMenuOnglet::DefinirCrochet({}); }
};

// Tabs "Emplois du temps" (two displays), "Salles" (one), "Professeurs" (none) of group G in the Olive set.
class ControleOnglets : public testing::Test {
 protected:
  void SetUp() override {
    // Installed first, so that everything built below reads the manual clock.
    DefinirHorloge(&Horloge);
    G = new TGroupeDeTravailKV(&Groupes, "G");
    G->SetJeuCouleurs(JeuCouleursOlive());
    T1 = new TBROnglet(G->GetOnglets(), "T1");
    T1->Libelle = "Emplois du temps";
    T1->LibelleCourt = "EDT";
    T2 = new TBROnglet(G->GetOnglets(), "T2");
    T2->Libelle = "Salles";
    T3 = new TBROnglet(G->GetOnglets(), "T3");
    T3->Libelle = "Professeurs";
    T3->LibelleCourt = "Profs";
    D1 = new TAffichageKV(T1->GetAffichages(), "D1");
    D1->Libelle = "Semaine";
    // Left without a caption on purpose: the menu test expects the replacement text for it.
    D2 = new TAffichageKV(T1->GetAffichages(), "D2");
    new TAffichageKV(T2->GetAffichages(), "D3");
    Controle = std::make_unique<TBRControleCollectionAffichage>();
    Controle->resize(600, Controle->height());
    Controle->OnPageActivate = [this](QObject*, TObjetAffichage* o) { Journal << "page:" + o->ID(); };
    Controle->show();
    TUTabTimer& timer = TUTabTimer::Instance();
    // Set again for each test, because one of them makes the application inactive and the
    // singleton would carry that over to the next.
    timer.ApplicationActive = [] { return true; };
    timer.PositionCurseur = [this] { return Curseur; };
  }
  void TearDown() override {
    // The order matters: the control goes first, then the objects it released, then the timer that
    // could still point to a tab, and the clock last, since it is a member of this fixture.
    Controle.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TUTabTimer::Instance().Arreter();
    DefinirHorloge(nullptr);
  }
  TGraphicTab* Onglet(TObjetAffichage* o) const { return Controle->GetGraphicsObjetAffichage(o); }
  // The cursor over the middle of a tab's caption.
  void CurseurSur(TGraphicTab* onglet) { Curseur = onglet->mapToGlobal(QPoint(12, onglet->height() / 2)); }
  static void LibererDiffere() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  THorlogeManuelle Horloge;
  TGroupesOnglets Groupes;
  TGroupeDeTravailKV* G;
  TBROnglet *T1, *T2, *T3;
  TAffichageKV *D1, *D2;
  std::unique_ptr<TBRControleCollectionAffichage> Controle;
  QStringList Journal;
  // Far off any tab, so nothing counts as hovered until a test calls CurseurSur.
  QPoint Curseur{-1000, -1000};
};

TEST_F(ControleOnglets, StartsWithItsDefaultsAndItsHeightFollowsTheTabHeight) {
  EXPECT_EQ(Controle->font().family(), "Arial");
  EXPECT_EQ(Controle->font().pointSize(), 9);
  EXPECT_EQ(Controle->Chevauchement(), 5);
  EXPECT_EQ(Controle->HauteurOnglet(), 20);
  EXPECT_EQ(Controle->RayonCourbure(), 13);
  EXPECT_EQ(Controle->MargeTexte(), 10);
  // The control is 3 pixels taller than its tabs: 20 gives 23, and 30 gives 33 below.
  EXPECT_EQ(Controle->height(), 23);
  EXPECT_EQ(Controle->CouleurNonSelectionne, 0xC0C0C0);
  EXPECT_TRUE(Controle->PoliceCourant().bold());
  Controle->SetHauteurOnglet(30);
  EXPECT_EQ(Controle->height(), 33);
}

TEST_F(ControleOnglets, TabsAreCaptionMarginAndRadiusWideAndOverlapFromEitherSide) {
  T1->LibelleCourt.clear();
  auto* court = new TBROnglet(G->GetOnglets(), "T4");
  court->Libelle = "A";
  Controle->SetCollection(G->GetOnglets());
  const std::vector<TObjetAffichage*> ordre{T1, T2, T3, court};
  for (TObjetAffichage* o : ordre) {
    TGraphicTab* onglet = Onglet(o);
    ASSERT_TRUE(onglet);
    // Caption plus 10 of margin plus 13 of radius, but at least 40. The tab "A" falls under that
    // and gets the minimum.
    const int attendu = std::max(40, QFontMetrics(onglet->PoliceTexte()).horizontalAdvance(o->Libelle) + 10 + 13);
    EXPECT_EQ(onglet->width(), attendu) << o->ID().toStdString();
    EXPECT_EQ(onglet->y(), 3);
    EXPECT_EQ(onglet->height(), 20);
  }
  EXPECT_EQ(Onglet(court)->width(), 40);
  int x = 8;
  for (TObjetAffichage* o : ordre) {
    EXPECT_EQ(Onglet(o)->x(), x) << o->ID().toStdString();
    // The next tab starts 5 pixels before this one ends, which is the default overlap.
    x += Onglet(o)->width() - 5;
  }
  Controle->SetAlignement(TLeftRight::taRightJustify);
  // Aligned right, the walk goes backwards from 592: the last tab ends there, and each earlier tab
  // ends 5 pixels inside the one after it.
  int droite = 600 - 8;
  for (auto it = ordre.rbegin(); it != ordre.rend(); ++it) {
    EXPECT_EQ(Onglet(*it)->x() + Onglet(*it)->width(), droite) << (*it)->ID().toStdString();
    droite = Onglet(*it)->x() + 5;
  }
  // The graphics list the last object first.
  EXPECT_EQ(Controle->GraphiquesOnglets().front()->ObjetAffichage(), court);
}

TEST_F(ControleOnglets, CaptionsGoShortExactlyWhenTheFullOnesReachTheWidth) {
  Controle->SetCollection(G->GetOnglets());
  // A left margin of 8 less two overlaps of 5, since three tabs overlap twice; the full widths are
  // added below.
  int total = 8 - 2 * 5;
  for (TObjetAffichage* o : {T1, T2, T3}) total += Onglet(o)->LargeurPour(0);
  // One pixel more than the full captions need keeps them; at exactly that width the short ones
  // take over.
  Controle->resize(total + 1, Controle->height());
  EXPECT_EQ(Controle->ModeLibelle(), 0);
  EXPECT_EQ(Onglet(T1)->Texte(), "Emplois du temps");
  Controle->resize(total, Controle->height());
  EXPECT_EQ(Controle->ModeLibelle(), 1);
  EXPECT_EQ(Onglet(T1)->Texte(), "EDT");
  EXPECT_EQ(Onglet(T2)->Texte(), "Salles") << "no short caption: the full one";
  EXPECT_EQ(Onglet(T3)->Texte(), "Profs");
  EXPECT_EQ(Onglet(T1)->width(), Onglet(T1)->LargeurPour(1));
}

TEST_F(ControleOnglets, AnUnavailableCurrentObjectIsReplacedByTheLastVisibleOne) {
  G->GetOnglets()->SetOngletCourant(T2);
  TSetupObjetAffichage::SetVisible(T2, false);
  Controle->SetCollection(G->GetOnglets());
  // The replacement is the last visible tab, not the neighbour of the hidden one or the first in
  // the list.
  EXPECT_EQ(G->GetOnglets()->OngletCourant(), T3);
  EXPECT_EQ(Journal, QStringList{"page:T3"});
  EXPECT_FALSE(Onglet(T2));
  // A current object that is available stays.
  Journal.clear();
  G->GetOnglets()->SetOngletCourant(T1);
  Controle->SetCollection(G->GetOnglets());
  EXPECT_EQ(G->GetOnglets()->OngletCourant(), T1);
  EXPECT_EQ(Journal, QStringList{"page:T1"});
}

TEST_F(ControleOnglets, DisablingClearsTheCurrentObjectAndTheTabsFollow) {
  TSetupObjetAffichage::SetActif(T2, false);
  G->GetOnglets()->SetOngletCourant(T1);
  Controle->SetCollection(G->GetOnglets());
  EXPECT_FALSE(Onglet(T2)->isEnabled());
  Controle->setEnabled(false);
  // Disabling also drops the current tab, not just the look of the control.
  EXPECT_EQ(G->GetOnglets()->OngletCourant(), nullptr);
  EXPECT_FALSE(Onglet(T1)->isEnabled());
  Controle->setEnabled(true);
  EXPECT_TRUE(Onglet(T1)->isEnabled());
  // T2 was made inactive on its own account, so enabling the control again must not bring it back.
  EXPECT_FALSE(Onglet(T2)->isEnabled());
}

TEST_F(ControleOnglets, AClickMustStartInsideTheRoundedShape) {
  G->GetOnglets()->SetOngletCourant(T1);
  Controle->SetCollection(G->GetOnglets());
  Journal.clear();
  TGraphicTab* salles = Onglet(T2);
  const QPoint coinArrondi(salles->width() - 1, 0);
  ASSERT_FALSE(salles->PointDansOnglet(coinArrondi, true));
  // The press lands in the cut corner and the release inside the shape. The tab must not activate,
  // because it is the press that decides.
  QTest::mousePress(salles, Qt::LeftButton, {}, coinArrondi);
  QTest::mouseRelease(salles, Qt::LeftButton, {}, QPoint(12, 10));
  EXPECT_EQ(G->GetOnglets()->OngletCourant(), T1);
  EXPECT_TRUE(Journal.isEmpty());
  QTest::mouseClick(salles, Qt::LeftButton, {}, QPoint(12, 10));
  EXPECT_EQ(G->GetOnglets()->OngletCourant(), T2);
  EXPECT_EQ(Journal, QStringList{"page:T2"});
}

TEST_F(ControleOnglets, AVetoedClickChangesNothing) {
  G->GetOnglets()->SetOngletCourant(T1);
  Controle->SetCollection(G->GetOnglets());
  Journal.clear();
  QStringList demandes;
  Controle->OnQueryPageActivate = [&](QObject*, TObjetAffichage* o, bool& activer) {
    demandes << o->ID();
    activer = false;
  };
  QTest::mouseClick(Onglet(T3), Qt::LeftButton, {}, QPoint(12, 10));
  // The handler is asked once, and for the clicked tab.
  EXPECT_EQ(demandes, QStringList{"T3"});
  EXPECT_EQ(G->GetOnglets()->OngletCourant(), T1);
  EXPECT_TRUE(Journal.isEmpty());
  // The model's own veto too.
  Controle->OnQueryPageActivate = {};
  T3->OnQueryActivation = [](TObjetAffichage*, bool, bool& activer) { activer = false; };
  QTest::mouseClick(Onglet(T3), Qt::LeftButton, {}, QPoint(12, 10));
  EXPECT_EQ(G->GetOnglets()->OngletCourant(), T1);
  EXPECT_TRUE(Journal.isEmpty());
}

TEST_F(ControleOnglets, HoveringOpensTheMenuOnTheSixteenthTickAndAtOnceSoonAfterAClosing) {
  TMenusEnregistres menus;
  Controle->SetCollection(G->GetOnglets());
  TGraphicTab* salles = Onglet(T2);
  CurseurSur(salles);
  // Called directly in place of a real enter event; the cursor is put there first because each
  // tick checks its position.
  salles->EntreeSouris();
  TUTabTimer& timer = TUTabTimer::Instance();
  EXPECT_TRUE(timer.Actif());
  EXPECT_EQ(timer.Onglet(), salles);
  for (int tick = 1; tick <= 15; ++tick) {
    timer.Tick();
    ASSERT_TRUE(menus.Menus.isEmpty()) << tick;
  }
  timer.Tick();
  // The hook answers null at once, so this menu is already closed and the closing time is the
  // current manual time.
  ASSERT_EQ(menus.Menus.size(), 1);
  EXPECT_FALSE(timer.Actif()) << "the closed menu stops the timer";
  EXPECT_EQ(timer.Onglet(), nullptr);
  // Back on a tab within 1.5 s of the closing: at once.
  Horloge.Avancer(1499);
  TGraphicTab* profs = Onglet(T3);
  CurseurSur(profs);
  profs->EntreeSouris();
  timer.Tick();
  EXPECT_EQ(menus.Menus.size(), 2);
  // 1.5 s later, the full wait again.
  Horloge.Avancer(1500);
  profs->EntreeSouris();
  timer.Tick();
  EXPECT_EQ(menus.Menus.size(), 2);
}

TEST_F(ControleOnglets, TheTimerLetsGoWhenTheCursorLeavesOrTheApplicationIsInactive) {
  Controle->SetCollection(G->GetOnglets());
  TGraphicTab* salles = Onglet(T2);
  QStringList sorties;
  Controle->OnPageLeave = [&](QObject*, TObjetAffichage* o) { sorties << o->ID(); };
  CurseurSur(salles);
  salles->EntreeSouris();
  EXPECT_TRUE(salles->Survole());
  // No leave event is sent: the tick itself has to notice that the cursor has gone and report the
  // exit.
  Curseur = QPoint(-500, -500);
  TUTabTimer::Instance().Tick();
  EXPECT_FALSE(salles->Survole());
  EXPECT_EQ(sorties, QStringList{"T2"});
  EXPECT_FALSE(TUTabTimer::Instance().Actif());
  CurseurSur(salles);
  salles->EntreeSouris();
  // The cursor is still over the tab, so only the inactive application can stop the timer here.
  TUTabTimer::Instance().ApplicationActive = [] { return false; };
  TUTabTimer::Instance().Tick();
  EXPECT_FALSE(TUTabTimer::Instance().Actif());
}

TEST_F(ControleOnglets, TheHoverTimerForgetsATabThatIsFreed) {
  Controle->SetCollection(G->GetOnglets());
  TGraphicTab* salles = Onglet(T2);
  CurseurSur(salles);
  salles->EntreeSouris();
  // Drops the tabs while the timer still holds one of them.
  Controle->SetCollection(nullptr);
  LibererDiffere();
  EXPECT_EQ(TUTabTimer::Instance().Onglet(), nullptr);
  // A tick after the deletion would reach a freed tab if the timer had kept its pointer.
  TUTabTimer::Instance().Tick();
  EXPECT_FALSE(TUTabTimer::Instance().Actif());
}

TEST_F(ControleOnglets, TheMenuListsTheChildrenInTheTabColours) {
  TMenusEnregistres menus;
  Controle->CocheSurMenuObjetCourant = true;
  T1->GetAffichages()->SetAffichageCourant(D1);
  Controle->SetCollection(G->GetOnglets());
  TGraphicTab* edt = Onglet(T1);
  ASSERT_TRUE(edt->AfficherMenu(QPoint(12, 10)));
  ASSERT_EQ(menus.Menus.size(), 1);
  // Still alive after AfficherMenu returned, since its deletion is deferred; its properties can be
  // read until the flush below.
  TMenuOnglet* menu = menus.Menus[0];
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->objectName(), "T1");
  // The expected background and gradient are computed from the tab's own light and middle colours,
  // so the test does not fix any colour value.
  const TCouleursMenuOnglet couleurs = CouleursMenuOnglet(T1->GetCouleurClaire(), T1->GetCouleurMoyenne());
  EXPECT_EQ(menu->Color, couleurs.Fond);
  EXPECT_EQ(menu->BarColor, couleurs.Fond);
  EXPECT_EQ(menu->EndGradientColor, couleurs.FinDegrade);
  EXPECT_EQ(menu->CheckedColor, T1->GetCouleurClaire());
  EXPECT_EQ(menu->SelectedColor, T1->GetCouleurFoncee());
  EXPECT_EQ(menu->MenuItemHeight(), 20);
  EXPECT_EQ(menu->BarWidth(), 26);
  EXPECT_TRUE(menu->FlatMenu);
  EXPECT_TRUE(menu->Degrade());
  EXPECT_TRUE(menu->PositionnementLikeBarMenu);
  const QList<QAction*> actions = menu->actions();
  ASSERT_EQ(actions.size(), 2);
  EXPECT_EQ(actions[0]->text(), "Semaine");
  EXPECT_TRUE(actions[0]->isChecked());
  EXPECT_EQ(actions[1]->text(), "D2 Oubli de la description !");
  EXPECT_FALSE(actions[1]->isChecked());
  // Freed once closed, by the control that showed it.
  LibererDiffere();
  EXPECT_TRUE(menus.Menus[0].isNull());
  EXPECT_FALSE(Controle->MenuOuvert());
}

TEST_F(ControleOnglets, AMenuEntryActivatesItsObjectWithItsParents) {
  // Over the work groups: a group's menu lists its tabs, a tab with displays is a sub-menu.
  auto* g2 = new TGroupeDeTravailKV(&Groupes, "G2");
  g2->Libelle = "Autre";
  G->Libelle = "Principal";
  // Another group is current, so that the choice in G's menu has to change the group, the tab and
  // the display.
  Groupes.SetGroupeDeTravailCourant(g2);
  Controle->SetCollection(&Groupes);
  TMenusEnregistres menus;
  menus.Reponse = [](TMenuOnglet* menu) {
    // Picks the second entry of the first tab's sub-menu, which is D2. Without a sub-menu it
    // answers null, and the expectations below fail instead of crashing.
    QMenu* sousMenu = menu->actions()[0]->menu();
    return sousMenu ? sousMenu->actions()[1] : nullptr;
  };
  Journal.clear();
  ASSERT_TRUE(Onglet(G)->AfficherMenu(QPoint(12, 10)));
  const QList<QAction*> actions = menus.Menus[0]->actions();
  ASSERT_EQ(actions.size(), 3);
  EXPECT_EQ(actions[0]->text(), "Emplois du temps");
  EXPECT_TRUE(actions[0]->menu());
  EXPECT_TRUE(actions[1]->menu());
  EXPECT_FALSE(actions[2]->menu()) << "a tab without displays is an entry";
  EXPECT_EQ(Groupes.GroupeDeTravailCourant(), G);
  EXPECT_EQ(G->GetOnglets()->OngletCourant(), T1);
  EXPECT_EQ(T1->GetAffichages()->AffichageCourant(), D2);
  // One page event only, for the group: the control reports the object of the collection it shows,
  // not the tab or display set along with it.
  EXPECT_EQ(Journal, QStringList{"page:G"});
}

TEST_F(ControleOnglets, TheProgramClosesItsOwnMenuOnlyWhenTheCursorGoesElsewhere) {
  Controle->SetCollection(G->GetOnglets());
  TGraphicTab* salles = Onglet(T2);
  QMenu etranger;
  etranger.addAction("autre");
  TMenusEnregistres menus;
  bool ouvertPendant = false;
  bool fermePendant = false;
  menus.Pendant = [&](TMenuOnglet* menu) {
    // The hook takes the place of the real opening, so the menu is popped up here to be truly
    // visible during the ticks.
    menu->popup(salles->PositionMenu());
    ouvertPendant = menu->isVisible() && QApplication::activePopupWidget() == menu;
    // The cursor on the tab keeps the menu.
    TUTabTimer::Instance().Tick();
    const bool garde = menu->isVisible();
    Curseur = QPoint(-500, -500);
    TUTabTimer::Instance().Tick();
    // Counts only if the menu survived the first tick, so one that closes too early fails as well.
    fermePendant = garde && !menu->isVisible();
  };
  CurseurSur(salles);
  salles->EntreeSouris();
  // At most the sixteen ticks a hover needs, stopping as soon as the menu has been recorded.
  for (int tick = 0; tick < 16 && menus.Menus.isEmpty(); ++tick) TUTabTimer::Instance().Tick();
  ASSERT_EQ(menus.Menus.size(), 1);
  EXPECT_TRUE(ouvertPendant);
  EXPECT_TRUE(fermePendant);
  // Another pop-up is none of the control's business.
  etranger.popup(QPoint(0, 0));
  Controle->FermerMenu();
  EXPECT_TRUE(etranger.isVisible());
  etranger.hide();
}

TEST_F(ControleOnglets, RefreshingKeepsMovesMakesAndFreesTabGraphics) {
  Controle->SetCollection(G->GetOnglets());
  // These pointers serve twice: to check that a kept tab is the same object, and to see when a
  // dropped one is deleted.
  const QPointer<TGraphicTab> edt = Onglet(T1);
  const QPointer<TGraphicTab> salles = Onglet(T2);
  const QPointer<TGraphicTab> profs = Onglet(T3);
  auto* t4 = new TBROnglet(G->GetOnglets(), "T4");
  t4->Libelle = "Matières";
  TSetupObjetAffichage::SetVisible(T2, false);
  TSetupObjetAffichage::SetActif(T3, false);
  // With true, only the existing tabs are refreshed: the hidden T2 keeps its graphic and the new
  // T4 gets none yet.
  Controle->Actualiser(true);
  EXPECT_EQ(Onglet(T2), salles.data()) << "the structure kept";
  EXPECT_FALSE(Onglet(t4));
  // With false, the set of tabs is matched again: T2 goes, T4 is made, and T1 and T3 keep their
  // objects. The list runs from last to first.
  Controle->Actualiser(false);
  std::vector<TObjetAffichage*> objets;
  for (TGraphicTab* onglet : Controle->GraphiquesOnglets()) objets.push_back(onglet->ObjetAffichage());
  EXPECT_EQ(objets, (std::vector<TObjetAffichage*>{t4, T3, T1}));
  EXPECT_EQ(Onglet(T1), edt.data());
  EXPECT_EQ(Onglet(T3), profs.data());
  EXPECT_FALSE(profs->isEnabled());
  EXPECT_FALSE(Onglet(T2));
  // Hidden at once, while the object lives on until the deferred deletion below.
  EXPECT_FALSE(salles->isVisible());
  LibererDiffere();
  EXPECT_TRUE(salles.isNull());
  EXPECT_FALSE(edt.isNull());
  // On screen the order is that of the collection, T1, T3, T4, the reverse of the graphics list.
  EXPECT_LT(edt->x(), profs->x());
  EXPECT_LT(profs->x(), Onglet(t4)->x());
}

}  // namespace
