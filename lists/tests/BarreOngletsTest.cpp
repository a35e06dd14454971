/*
 * Drives the tab bar with display buttons through simulated clicks and grabbed images. The fixture
 * builds a group of three tabs, and most tests choose the current tab and display first, then call
 * SetOnglets, which shows them at once and logs the active display in Journal. A click that
 * changes tab afterwards places the buttons step by step instead, and that state is static, shared
 * by all bars. Tests that go through such a placement must therefore run it to its end or destroy
 * the bar.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include "lists/navigation/GroupesDeTravail.h"
#include "lists/onglets/ControleOngletsEtAffichages.h"
#include "lists/onglets/GeometrieOnglets.h"
#include "lists/tests/OutilsListes.h"

namespace {

class TGroupesBarre : public TGroupesDeTravail {
 public:
  // Leaves the flag as it came, so a refusal seen in a test comes from the handler that test
  // installs or from a placement under way.
  void OnQueryActivation(TObjetAffichage*, bool, bool&) override {}
};

// A strip of six 16 × 16 frames in plain colours.
TGraphique BandeauBouton() {
  QImage image(96, 16, QImage::Format_ARGB32);
  image.fill(QColor(0x30, 0x60, 0x90));
  return TGraphique(TClasseGraphique::Png, image);
}

QColor Pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// Group G (Olive): tab "Emplois" with three displays, "Salles" with one, "Vide" with none.
class BarreOnglets : public testing::Test {
 protected:
  void SetUp() override {
    // A static setting, so it outlasts the fixture. With no delay, FinirPlacement has only to turn
    // the event loop.
    TBRControleOngletsEtAffichages::DelaiPlacement = 0;
    G = new TGroupeDeTravailKV(&Groupes, "G");
    G->SetJeuCouleurs(JeuCouleursOlive());
    G->GetJeuxCouleurs(Jeu);
    T1 = new TBROnglet(G->GetOnglets(), "T1");
    T1->Libelle = "Emplois";
    T2 = new TBROnglet(G->GetOnglets(), "T2");
    T2->Libelle = "Salles";
    T3 = new TBROnglet(G->GetOnglets(), "T3");
    T3->Libelle = "Vide";
    for (const char* id : {"D1", "D2", "D3"}) D << new TAffichageKV(T1->GetAffichages(), id);
    D << new TAffichageKV(T2->GetAffichages(), "D4");
    for (TAffichageKV* d : D) d->SetImage(BandeauBouton());
    Barre = std::make_unique<TBRControleOngletsEtAffichages>();
    Barre->resize(700, Barre->height());
    // A null display is logged as "nil", which keeps "told that there is none" apart from "not
    // told at all" (an empty Journal).
    Barre->OnAffichageActivate = [this](QObject*, TObjetAffichage* o) { Journal << (o ? o->ID() : "nil"); };
    // The bar has to be shown for isVisible() to answer true on its buttons: a Qt child is not
    // visible while its parent is hidden.
    Barre->show();
  }
  void TearDown() override {
    // The bar goes while the groups it displays are still alive. The objects it released with
    // deleteLater are then flushed by hand, since no event loop runs between tests.
    Barre.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  TGraphicOnglet* Onglet(TObjetAffichage* o) const {
    // The cast is unchecked: it relies on this bar making TGraphicOnglet for its tabs. A null
    // answer stays null.
    return static_cast<TGraphicOnglet*>(Barre->GetGraphicsObjetAffichage(o));
  }
  // Runs the animated placement to its end.
  static void FinirPlacement() {
    // Bounded to 100 turns, so a placement that does not finish shows up in the caller's
    // expectations instead of hanging the run.
    for (int i = 0; i < 100 && TBRControleOngletsEtAffichages::PlacementEnCours(); ++i)
      QCoreApplication::processEvents();
  }

  TGroupesBarre Groupes;
  TGroupeDeTravailKV* G;
  TJeuxCouleurs Jeu;
  TBROnglet *T1, *T2, *T3;
  QList<TAffichageKV*> D;
  std::unique_ptr<TBRControleOngletsEtAffichages> Barre;
  QStringList Journal;
};

TEST_F(BarreOnglets, StartsWithItsDefaultsAndTheGroupsColours) {
  EXPECT_EQ(Barre->Chevauchement(), 0);
  EXPECT_EQ(Barre->HauteurOnglet(), 21);
  EXPECT_EQ(Barre->MargeTexte(), 6);
  EXPECT_EQ(Barre->RayonCourbure(), 5);
  EXPECT_EQ(Barre->height(), 39);
  EXPECT_EQ(Barre->CouleurPoliceCourant, clWhite);
  EXPECT_EQ(Barre->CouleurPoliceSurvol, clBlack);
  Barre->SetOnglets(G->GetOnglets());
  EXPECT_EQ(Barre->GroupeDeTravail(), G);
  EXPECT_EQ(Barre->GetOnglets(), G->GetOnglets());
  EXPECT_EQ(Barre->Color(), Jeu.CouleurMoyen1);
  EXPECT_EQ(Barre->CouleurNonSelectionne, Jeu.CouleurMoyen1);
  EXPECT_EQ(Barre->CouleurPoliceInactif, Jeu.CouleurLegere);
}

TEST_F(BarreOnglets, TheCurrentTabMakesRoomForItsButtonsAndTheOthersForTheirMarkers) {
  G->GetOnglets()->SetOngletCourant(T1);
  Barre->SetOnglets(G->GetOnglets());
  TGraphicOnglet* emplois = Onglet(T1);
  // The qualified call bypasses the override and gives the width for the caption alone; 94 is the
  // room added for the three buttons.
  EXPECT_EQ(emplois->width(), emplois->TGraphicTab::LargeurPour(0) + 94);
  const struct {
    TObjetAffichage* objet;
    int affichages;
  } autres[] = {{T2, 1}, {T3, 0}};
  for (const auto& c : autres) {
    TGraphicOnglet* onglet = Onglet(c.objet);
    // One display needs 15 + 7 = 22 pixels and none needs 15, so the caption decides the width as
    // soon as it is wider than that.
    EXPECT_EQ(onglet->width(), std::max(onglet->TGraphicTab::LargeurPour(0), 15 + 7 * c.affichages));
  }
  // Nothing overlaps: each tab starts where the previous one ends.
  EXPECT_EQ(Onglet(T2)->x(), emplois->x() + emplois->width());
  // Six markers need 15 + 7 × 6 = 57, more than the 40 passed first, so here the markers decide.
  EXPECT_EQ(TGeometrieOnglets::LargeurOngletAffichages(40, 6, false, 5, 6), 15 + 42);
}

TEST_F(BarreOnglets, ButtonsFollowTheCaptionTenPixelsApart) {
  G->GetOnglets()->SetOngletCourant(T1);
  T1->GetAffichages()->SetAffichageCourant(D[1]);
  Barre->SetOnglets(G->GetOnglets());
  EXPECT_EQ(Journal, QStringList{"D2"});
  EXPECT_FALSE(TBRControleOngletsEtAffichages::PlacementEnCours()) << "the first showing is immediate";
  TGraphicOnglet* emplois = Onglet(T1);
  const auto& boutons = Barre->BoutonsAffichages();
  ASSERT_EQ(boutons.size(), 3u);
  // The caption's width is relative to the tab while the buttons are placed in the bar, hence the
  // tab's own x in the sum.
  int x = emplois->LargeurTexte(emplois->Texte()) + emplois->x() + 10;
  for (size_t i = 0; i < boutons.size(); ++i) {
    EXPECT_EQ(boutons[i]->x(), x) << i;
    // 3 + 13 - 8 + 1 = 9: the button's 16 pixel frame is centred on the tab's height, one pixel
    // lower.
    EXPECT_EQ(boutons[i]->y(), 3 + (21 + 5) / 2 - 16 / 2 + 1) << i;
    EXPECT_EQ(boutons[i]->Tag, int(i));
    EXPECT_TRUE(boutons[i]->isVisible());
    EXPECT_EQ(boutons[i]->Down(), i == 1);
    x += boutons[i]->width() + 10;
  }
  EXPECT_EQ(Barre->BoutonBas(), boutons[1]);
  EXPECT_FALSE(Barre->BoutonsEnAttente());
}

TEST_F(BarreOnglets, ATabWithoutCurrentDisplayReportsNoneAndShowsNoPointer) {
  G->GetOnglets()->SetOngletCourant(T1);
  Barre->SetOnglets(G->GetOnglets());
  EXPECT_EQ(Journal, QStringList{"nil"});
  EXPECT_EQ(Barre->BoutonBas(), nullptr);
  // Still waiting because no display has been chosen: the same set-up with a current display
  // answers false in the test above.
  EXPECT_TRUE(Barre->BoutonsEnAttente());
  const QImage image = Barre->grab().toImage();
  const TBRFlatBoutonImageOptim* premier = Barre->BoutonsAffichages()[0];
  // Where the pointer would be: the light band.
  EXPECT_EQ(Pixel(image, premier->x() + 8, Barre->height() - 6), CouleurQt(Jeu.CouleurLight));
}

TEST_F(BarreOnglets, ADisplayClickActivatesItOrPutsTheOldButtonBackDown) {
  G->GetOnglets()->SetOngletCourant(T1);
  T1->GetAffichages()->SetAffichageCourant(D[0]);
  Barre->SetOnglets(G->GetOnglets());
  Journal.clear();
  // A copy of the list, so the indexes keep meaning the same buttons whatever the clicks do to the
  // bar's own list.
  const auto boutons = Barre->BoutonsAffichages();
  QTest::mouseClick(boutons[2], Qt::LeftButton, {}, QPoint(8, 8));
  EXPECT_EQ(T1->GetAffichages()->AffichageCourant(), D[2]);
  EXPECT_EQ(Journal, QStringList{"D3"});
  EXPECT_TRUE(boutons[2]->Down());
  EXPECT_FALSE(boutons[0]->Down());
  // From here on each activation is refused. The clicked button must come back up, the old one
  // must be down again, and Journal must keep its single entry from the first click.
  Barre->OnQueryPageActivate = [](QObject*, TObjetAffichage*, bool& activer) { activer = false; };
  QTest::mouseClick(boutons[1], Qt::LeftButton, {}, QPoint(8, 8));
  EXPECT_EQ(T1->GetAffichages()->AffichageCourant(), D[2]);
  EXPECT_EQ(Journal, QStringList{"D3"});
  EXPECT_TRUE(boutons[2]->Down());
  EXPECT_FALSE(boutons[1]->Down());
}

TEST_F(BarreOnglets, TheCurrentTabAnswersForItsCaptionOnly) {
  G->GetOnglets()->SetOngletCourant(T1);
  Barre->SetOnglets(G->GetOnglets());
  TGraphicOnglet* emplois = Onglet(T1);
  const TBRFlatBoutonImageOptim* bouton = Barre->BoutonsAffichages()[0];
  // The button's geometry is in the bar's coordinates; mapFromParent turns its centre into the
  // tab's, which PointDansOnglet expects.
  const QPoint surBouton = emplois->mapFromParent(bouton->geometry().center());
  EXPECT_FALSE(emplois->PointDansOnglet(surBouton, true));
  EXPECT_TRUE(emplois->PointDansOnglet(QPoint(8, 10), true));
  // A press in the button area of the current tab is no press on the tab.
  int pages = 0;
  Barre->OnPageActivate = [&](QObject*, TObjetAffichage*) { ++pages; };
  // Press and release are sent apart so that the pressed state can be read between them.
  QTest::mousePress(emplois, Qt::LeftButton, {}, surBouton);
  EXPECT_FALSE(emplois->Enfonce());
  QTest::mouseRelease(emplois, Qt::LeftButton, {}, surBouton);
  EXPECT_EQ(pages, 0);
  // The other tabs: the rounded top right corner only.
  TGraphicOnglet* vide = Onglet(T3);
  EXPECT_FALSE(vide->PointDansOnglet(QPoint(vide->width() - 1, 0), true));
  EXPECT_TRUE(vide->PointDansOnglet(QPoint(vide->width() - 1, vide->height() - 1), true));
}

TEST_F(BarreOnglets, TheBandThePointerAndTheMarkersArePainted) {
  G->GetOnglets()->SetOngletCourant(T1);
  T1->GetAffichages()->SetAffichageCourant(D[0]);
  Barre->SetOnglets(G->GetOnglets());
  const QImage image = Barre->grab().toImage();
  const int h = Barre->height();
  // With the default height of 39, the dark band is sampled on row 26 and the light one on row 36.
  EXPECT_EQ(Pixel(image, 20, h - 13), CouleurQt(Jeu.CouleurSombre)) << "dark band";
  EXPECT_EQ(Pixel(image, 20, h - 3), CouleurQt(Jeu.CouleurLight)) << "light band";
  EXPECT_EQ(Pixel(image, 4, h - 3), CouleurQt(Jeu.CouleurMoyen1)) << "the band starts at 8";
  EXPECT_EQ(Pixel(image, Barre->width() - 2, h - 3), CouleurQt(Jeu.CouleurMoyen1)) << "and ends at width - 8";
  const TBRFlatBoutonImageOptim* bas = Barre->BoutonBas();
  ASSERT_TRUE(bas);
  EXPECT_EQ(Pixel(image, bas->x() + bas->width() / 2, h - 4), CouleurQt(Jeu.CouleurFoncee)) << "pointer";
  // Two pixels left of the button: the light patch behind the down button is wider than the button
  // itself.
  EXPECT_EQ(Pixel(image, bas->x() - 2, h - 12), CouleurQt(Jeu.CouleurLight)) << "under the down button";
  // The other tab's one marker, and nothing 7 pixels further.
  TGraphicOnglet* salles = Onglet(T2);
  const QImage onglet = salles->grab().toImage();
  const std::vector<QRect> marqueurs = TGeometrieOnglets::Marqueurs(6, salles->height(), 2);
  EXPECT_EQ(marqueurs[1].topLeft(), marqueurs[0].topLeft() + QPoint(7, 0));
  EXPECT_EQ(marqueurs[0], QRect(8, 21 - 7, 5, 5));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x)
      ASSERT_EQ(Pixel(onglet, 8 + x, 14 + y), CouleurQt(Jeu.CouleurFoncee)) << x << "," << y;
  // A second marker would cover x 15 to 19 and y 14 to 18, so this point would take its colour if
  // one were drawn.
  EXPECT_NE(Pixel(onglet, 15, 16), CouleurQt(Jeu.CouleurFoncee));
  // Its left edge carries the stripe unless the current tab, active, is right before it.
  EXPECT_NE(Pixel(onglet, 0, 2), CouleurQt(Jeu.CouleurFoncee));
  const QImage vide = Onglet(T3)->grab().toImage();
  // "Vide" follows "Salles", which is not current, so it has the stripe that "Salles" lacks right
  // after the current tab.
  EXPECT_EQ(Pixel(vide, 0, 2), CouleurQt(Jeu.CouleurFoncee));
}

TEST_F(BarreOnglets, NothingIsActivatedWhileTheButtonsAreBeingPlaced) {
  // Another tab is current first, so that the click on T1 is a change after the first showing and
  // starts the animated placement.
  G->GetOnglets()->SetOngletCourant(T2);
  Barre->SetOnglets(G->GetOnglets());
  Journal.clear();
  QTest::mouseClick(Onglet(T1), Qt::LeftButton, {}, QPoint(8, 10));
  EXPECT_EQ(G->GetOnglets()->OngletCourant(), T1);
  ASSERT_TRUE(TBRControleOngletsEtAffichages::PlacementEnCours()) << "the buttons come one by one";
  EXPECT_TRUE(Barre->BoutonsEnAttente());
  // The refusal is checked at both entrances: the direct request here, then a real click on the
  // same tab.
  EXPECT_FALSE(Barre->DemanderActivation(Onglet(T3)));
  QTest::mouseClick(Onglet(T3), Qt::LeftButton, {}, QPoint(8, 10));
  EXPECT_EQ(G->GetOnglets()->OngletCourant(), T1);
  T1->GetAffichages()->SetAffichageCourant(D[0]);
  // Called directly and not through the mouse, so the refusal has to come from the bar and not
  // from a button that is still hidden.
  Barre->ClicBouton(Barre->BoutonsAffichages()[2]);
  EXPECT_EQ(T1->GetAffichages()->AffichageCourant(), D[0]);
  FinirPlacement();
  EXPECT_FALSE(TBRControleOngletsEtAffichages::PlacementEnCours());
  for (const TBRFlatBoutonImageOptim* bouton : Barre->BoutonsAffichages()) EXPECT_TRUE(bouton->isVisible());
  // The same click as before, now accepted, which shows that only the placement was holding it
  // back.
  QTest::mouseClick(Onglet(T3), Qt::LeftButton, {}, QPoint(8, 10));
  EXPECT_EQ(G->GetOnglets()->OngletCourant(), T3);
}

TEST_F(BarreOnglets, FreeingTheButtonsEndsAPlacementUnderWay) {
  G->GetOnglets()->SetOngletCourant(T2);
  Barre->SetOnglets(G->GetOnglets());
  QTest::mouseClick(Onglet(T1), Qt::LeftButton, {}, QPoint(8, 10));
  ASSERT_TRUE(TBRControleOngletsEtAffichages::PlacementEnCours());
  Barre.reset();
  // The flag is static: left set by a destroyed bar, it would block activation in the next one.
  EXPECT_FALSE(TBRControleOngletsEtAffichages::PlacementEnCours());
  // Turns the event loop once with the bar gone, so that a placement step still queued for it
  // would run here and be noticed.
  QCoreApplication::processEvents();
}

TEST_F(BarreOnglets, DisablingTheBarRemakesTheButtons) {
  G->GetOnglets()->SetOngletCourant(T1);
  Barre->SetOnglets(G->GetOnglets());
  // A QPointer turns null when its object is deleted, which is how the end of the old button is
  // observed.
  const QPointer<TBRFlatBoutonImageOptim> ancien = Barre->BoutonsAffichages()[0];
  Barre->setEnabled(false);
  EXPECT_EQ(G->GetOnglets()->OngletCourant(), nullptr);
  EXPECT_TRUE(Barre->BoutonsAffichages().empty()) << "no current tab, no buttons";
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(ancien.isNull());
}

}  // namespace
