// Rounded windows: where a point lies, their defaults and builders, the
// band's buttons and height, scaling, help, skins and activation; frames and
// skinned panels.

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include "controls/cadres/Cadre.h"
#include "controls/fiches/Constructeurs.h"
#include "controls/fiches/FormArrondie.h"
#include "controls/panneaux/SkinPanel.h"
#include "controls/tests/MonsieurFicheEssai.h"
#include "controls/tests/OutilsControles.h"
#include "foundation/noyau/ExceptionsTranstypage.h"

namespace {

using test_controles::SkinEssai;

// A point in window coordinates, the state of the window around it, and the hit code expected.
// surBouton says that the point lies on one of the band's buttons.
struct CasAtteinte {
  QPoint point;
  bool resizeable, titre, surBouton;
  int code;
};

class AtteinteFiche : public testing::TestWithParam<CasAtteinte> {};

// A 424 × 211 window, border 4, a band 22 high, a 17-pixel grip.
TEST_P(AtteinteFiche, TheEdgesTheGripAndTheBand) {
  const CasAtteinte c = GetParam();
  // Only what the cases need is set; the border and the grip's size keep the values the structure
  // starts with.
  TGeometrieFiche g;
  g.Fenetre = QSize(424, 211);
  g.HauteurTitre = 22;
  g.TitreVisible = c.titre;
  g.Resizeable = c.resizeable;
  EXPECT_EQ(TesterAtteinte(g, c.point, c.surBouton), c.code) << c.point.x() << "," << c.point.y();
}

// The last rows start at 211 - 3 = 208 and the last columns at 424 - 3 = 421. The grip starts at
// (424 - 17, 211 - 17) = (407, 194), so (415, 200) is in it though outside both edge zones. At (8,
// 12) the left edge wins over the band. A point on the band gives HTOBJECT, or HTBORDER on a
// button; with the band hidden, surBouton has no effect.
INSTANTIATE_TEST_SUITE_P(
    Cas, AtteinteFiche,
    testing::Values(
        // Resizeable, band shown: the last 3 rows and columns, the top 8 rows, the left 12 columns.
        CasAtteinte{{200, 208}, true, true, false, HTBOTTOM}, CasAtteinte{{200, 207}, true, true, false, HTCLIENT},
        CasAtteinte{{421, 100}, true, true, false, HTRIGHT}, CasAtteinte{{420, 100}, true, true, false, HTCLIENT},
        CasAtteinte{{200, 7}, true, true, false, HTTOP}, CasAtteinte{{200, 8}, true, true, false, HTOBJECT},
        CasAtteinte{{11, 100}, true, true, false, HTLEFT}, CasAtteinte{{12, 100}, true, true, false, HTCLIENT},
        CasAtteinte{{415, 200}, true, true, false, HTBOTTOMRIGHT}, CasAtteinte{{300, 12}, true, true, true, HTBORDER},
        CasAtteinte{{8, 12}, true, true, false, HTLEFT},
        // Not resizeable: the band, else the platform's answer.
        CasAtteinte{{300, 12}, false, true, true, HTBORDER}, CasAtteinte{{300, 12}, false, true, false, HTOBJECT},
        CasAtteinte{{200, 7}, false, true, false, HTOBJECT}, CasAtteinte{{200, 209}, false, true, false, HTCLIENT},
        CasAtteinte{{2, 100}, false, true, false, HTCLIENT}, CasAtteinte{{415, 200}, false, true, false, HTCLIENT},
        // Band hidden: no band, and the top zone is the border's 12 rows.
        CasAtteinte{{300, 12}, false, false, true, HTCLIENT}, CasAtteinte{{200, 11}, true, false, false, HTTOP},
        CasAtteinte{{200, 12}, true, false, false, HTCLIENT}, CasAtteinte{{200, 208}, true, false, false, HTBOTTOM}));

TEST(RectangleGlisse, AMoveTranslatesAndAResizeMovesItsEdgesDownToTheMinimum) {
  const QRect depart(100, 100, 400, 200);
  const QSize minimum(100, 100);
  // No edge means a move: both coordinates shift and the size stays, and the minimum plays no
  // part.
  EXPECT_EQ(RectangleGlisse(depart, {}, QPoint(30, -20), minimum), QRect(130, 80, 400, 200));
  // The far edges follow the pointer: 400 + 30 = 430 and 200 - 20 = 180, with the top left corner
  // fixed.
  EXPECT_EQ(RectangleGlisse(depart, Qt::BottomEdge | Qt::RightEdge, QPoint(30, -20), minimum),
            QRect(100, 100, 430, 180));
  // The near edges take the position with them and the size makes up for it: left 90 and width
  // 410, top 115 and height 185.
  EXPECT_EQ(RectangleGlisse(depart, Qt::LeftEdge | Qt::TopEdge, QPoint(-10, 15), minimum), QRect(90, 115, 410, 185));
  // 350 to the right would leave a width of 50. The right side stays at 500, so the left stops at
  // 400, where the width is 100.
  EXPECT_EQ(RectangleGlisse(depart, Qt::LeftEdge, QPoint(350, 0), minimum), QRect(400, 100, 100, 200));
  // The height would become negative; it stops at the minimum and the top does not move.
  EXPECT_EQ(RectangleGlisse(depart, Qt::BottomEdge, QPoint(0, -500), minimum), QRect(100, 100, 400, 100));
}

// A window that records what it asks of the window manager.
template <class Base>
class TFicheEssai : public Base {
 public:
  using Base::Base;
  // The name that ClassName gives, and under which the fixture registers the class's builder.
  static constexpr const char* NomClasseEssai = "TFicheEssai";
  const char* ClassName() const override { return NomClasseEssai; }
  // The work area a test wants; while it is empty, the real one counts.
  QRect Zone;
  int Deplacements = 0;
  QList<Qt::Edges> Retaillages;
  QRect ZoneTravail() const override { return Zone.isEmpty() ? Base::ZoneTravail() : Zone; }

 protected:
  // Does not call the base, so no real move starts and the window stays in place during a test.
  // The same holds for resizing, whose edges are kept in order.
  void CommencerDeplacement() override { ++Deplacements; }
  void CommencerRetaillage(Qt::Edges bords) override { Retaillages << bords; }
};
using TFicheSkinEssai = TFicheEssai<TBRSkinFormArrondie>;
using TFicheSimpleEssai = TFicheEssai<TBRCustomFormArrondie>;

class FicheArrondie : public testing::Test {
 protected:
  // An empty builder is enough for Fabriquer to accept the class; with none registered it throws,
  // as a test below shows. It stays for the whole suite, so a test that replaces it has to put it
  // back.
  static void SetUpTestSuite() { EnregistrerConstructeur(QLatin1String(TFicheSkinEssai::NomClasseEssai), nullptr); }
  static void TearDownTestSuite() { RetirerConstructeur(QLatin1String(TFicheSkinEssai::NomClasseEssai)); }
};

TEST_F(FicheArrondie, Defaults) {
  std::unique_ptr<TBRCustomFormArrondie> fiche(Fabriquer<TBRCustomFormArrondie>());
  EXPECT_EQ(fiche->size(), QSize(424, 211));
  EXPECT_EQ(fiche->GetRayonCourbure(), 8);
  EXPECT_TRUE(fiche->GetBordure());
  EXPECT_EQ(fiche->GetLargeurBordure(), 2u);
  EXPECT_EQ(fiche->GetCouleurBordure()->CouleurActive(), TColor(0x737373));
  EXPECT_EQ(fiche->Color(), TColor(0xF2F2F2));
  EXPECT_EQ(fiche->BorderWidth(), 4);
  // A width of 0 is not taken: the border still reads 4.
  fiche->SetBorderWidth(0);
  EXPECT_EQ(fiche->BorderWidth(), 4);
  fiche->SetBorderWidth(6);
  EXPECT_EQ(fiche->BorderWidth(), 6);
  // Back to 4, since the band's place and the margins below are worked out from it.
  fiche->SetBorderWidth(4);
  TBRCustomPanelTitre* bandeau = fiche->PanelTitre();
  ASSERT_TRUE(bandeau);
  EXPECT_STREQ(bandeau->ClassName(), "TBRPanelTitre");
  EXPECT_EQ(bandeau->objectName(), QStringLiteral("_BarreDeTitre"));
  // The band lies inside the border: 424 - 2 × 4 = 416 wide.
  EXPECT_EQ(bandeau->geometry(), QRect(4, 4, 416, bandeau->height()));
  // The height depends on the font of the platform, so only its least value is fixed, and the
  // tests use the real one.
  EXPECT_GE(bandeau->height(), 22);
  EXPECT_EQ(bandeau->font().pointSize(), 9);
  EXPECT_TRUE(bandeau->font().bold());
  EXPECT_EQ(bandeau->CouleurPolice(), clWhite);
  EXPECT_EQ(bandeau->Color(), TColor(0x737373));
  EXPECT_TRUE(bandeau->BoutonFermer());
  EXPECT_FALSE(bandeau->BoutonAide());
  // The top margin holds the border, the band and another 4 pixels beneath it.
  EXPECT_EQ(fiche->contentsMargins(), QMargins(4, 4 + bandeau->height() + 4, 4, 4));
  // The 12 are the 4 above the band, the 4 beneath it and the 4 at the bottom.
  EXPECT_EQ(fiche->ClientHeight(), 211 - 12 - bandeau->height());
}

TEST_F(FicheArrondie, AClassOfItsOwnWithoutBuilderCannotBeMade) {
  // Its own ClassName, never registered, is what makes the search for a builder fail; the
  // inherited builder is not used in its place.
  struct TMaFiche : TBRSkinFormArrondie {
    const char* ClassName() const override { return "TMaFiche"; }
  };
  try {
    // Frees the window should one be made after all, in which case the next line fails the test.
    delete Fabriquer<TMaFiche>();
    FAIL() << "no error";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Ressource TMaFiche non trouvée"));
  }
}

TEST_F(FicheArrondie, ASkinnedWindowRefusesABandOfAnotherClass) {
  struct TFicheMauvaisBandeau : TBRSkinFormArrondie {
    const char* ClassName() const override { return "TFicheMauvaisBandeau"; }
    // The skinned window expects a TBRSkinPanelTitreDlg; this one is a skinned band too, but of
    // another class.
    TBRCustomPanelTitre* CreerPanelTitre() override { return new TBRSkinPanelTitre(this); }
  };
  // Without this registration the missing builder would be reported first, and the band would
  // never be checked.
  EnregistrerConstructeur(QStringLiteral("TFicheMauvaisBandeau"), nullptr);
  try {
    delete Fabriquer<TFicheMauvaisBandeau>();
    FAIL() << "no error";
  } catch (const EInvalidCast& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("TFicheMauvaisBandeau"))) << e.what();
    // The space before the name and the full stop after it keep a longer class name, such as
    // TBRSkinPanelTitreDlg, from passing.
    EXPECT_TRUE(e.Message().contains(QStringLiteral(" TBRSkinPanelTitre."))) << e.what();
  }
  // Builders are kept outside the fixture, so this one is taken out before the next test.
  RetirerConstructeur(QStringLiteral("TFicheMauvaisBandeau"));
}

TEST_F(FicheArrondie, BuildersRunFromTheFurthestClassAndBeforeOnCreate) {
  QStringList ordre;
  // Takes the place of the suite's empty builder and names TFicheBase as the class before it in
  // the chain.
  EnregistrerConstructeur(
      QStringLiteral("TFicheEssai"),
      [&](QWidget* cible) {
        ordre << QStringLiteral("essai");
        // Loading is under way while a builder runs and over once Fabriquer has returned.
        EXPECT_TRUE(ChargementEnCours());
        // The handler is set from within the builder and still gets called, since OnCreate comes
        // after the last builder.
        static_cast<TBRSkinFormArrondie*>(cible)->OnCreate = [&](QObject*) { ordre << QStringLiteral("OnCreate"); };
      },
      QStringLiteral("TFicheBase"));
  // Registered after the class that names it, yet it runs first: the chain decides, not the order
  // of registration.
  EnregistrerConstructeur(QStringLiteral("TFicheBase"), [&](QWidget*) { ordre << QStringLiteral("base"); });
  std::unique_ptr<TFicheSkinEssai> fiche(Fabriquer<TFicheSkinEssai>());
  EXPECT_EQ(ordre, (QStringList{"base", "essai", "OnCreate"}));
  EXPECT_FALSE(ChargementEnCours());
  // Puts the suite's empty builder back. The one above refers to ordre, which ends with this test.
  EnregistrerConstructeur(QLatin1String(TFicheSkinEssai::NomClasseEssai), nullptr);
  RetirerConstructeur(QStringLiteral("TFicheBase"));
}

TEST_F(FicheArrondie, EscapeClosesTheWindow) {
  std::unique_ptr<TFicheSkinEssai> fiche(Fabriquer<TFicheSkinEssai>());
  fiche->show();
  // An ordinary key first, to show that it is Escape that closes the window and not just any key.
  QTest::keyClick(fiche.get(), Qt::Key_A);
  EXPECT_TRUE(fiche->isVisible());
  QTest::keyClick(fiche.get(), Qt::Key_Escape);
  EXPECT_FALSE(fiche->isVisible());
  // Another key handler keeps the window up.
  fiche->show();
  // Even an empty handler is enough: with it set, Escape no longer closes the window.
  fiche->OnKeyDown = [](QObject*, QKeyEvent*) {};
  QTest::keyClick(fiche.get(), Qt::Key_Escape);
  EXPECT_TRUE(fiche->isVisible());
}

TEST_F(FicheArrondie, TheBandsCloseButtonCallsItsEventThenCloses) {
  std::unique_ptr<TFicheSkinEssai> fiche(Fabriquer<TFicheSkinEssai>());
  fiche->show();
  // Starts as false, so it also tells when the event was never called.
  bool visibleDansEvenement = false;
  fiche->OnBoutonFermerTitreClick = [&](QObject* s) {
    EXPECT_EQ(s, fiche.get());
    visibleDansEvenement = fiche->isVisible();
  };
  TBRFlatBoutonImage* fermer = fiche->PanelTitre()->BoutonStandard(btFermer);
  // A real mouse click, sent through the button, so that the press could reach the band if the
  // button let it pass.
  QTest::mouseClick(fermer, Qt::LeftButton, {}, QPoint(9, 9));
  EXPECT_TRUE(visibleDansEvenement);
  EXPECT_FALSE(fiche->isVisible());
  // The press on the button did not start a drag of the window.
  EXPECT_EQ(fiche->Deplacements, 0);
}

TEST_F(FicheArrondie, MaximiseTogglesAndTheButtonsFollow) {
  std::unique_ptr<TFicheSkinEssai> fiche(Fabriquer<TFicheSkinEssai>());
  // Asks for the maximise button, which the test needs visible on the band.
  fiche->SetMaximiser(true);
  fiche->show();
  QCoreApplication::processEvents();
  TBRCustomPanelTitre* bandeau = fiche->PanelTitre();
  int evenements = 0;
  fiche->OnBoutonMaximiserTitreClick = [&](QObject*) { ++evenements; };
  ASSERT_TRUE(bandeau->BoutonStandard(btMaximiser)->isVisible());
  bandeau->BoutonStandard(btMaximiser)->Click();
  // The change of window state may arrive as an event, and the buttons follow it, so pending
  // events are handled before looking.
  QCoreApplication::processEvents();
  EXPECT_TRUE(fiche->windowState() & Qt::WindowMaximized);
  EXPECT_FALSE(bandeau->BoutonStandard(btMaximiser)->isVisible());
  EXPECT_TRUE(bandeau->BoutonStandard(btRestaurer)->isVisible());
  bandeau->BoutonStandard(btRestaurer)->Click();
  QCoreApplication::processEvents();
  EXPECT_FALSE(fiche->windowState() & Qt::WindowMaximized);
  EXPECT_TRUE(bandeau->BoutonStandard(btMaximiser)->isVisible());
  // Maximising and restoring call the same event, hence two.
  EXPECT_EQ(evenements, 2);
  // A double click on the band maximises once asked for.
  EXPECT_FALSE(fiche->DblClickTitreMaximiser());
  fiche->SetDblClickTitreMaximiser(true);
  // The window was just restored, so this double click has to maximise it again, now that the
  // option is on.
  QTest::mouseDClick(bandeau, Qt::LeftButton, {}, QPoint(40, 10));
  EXPECT_TRUE(fiche->windowState() & Qt::WindowMaximized);
}

TEST_F(FicheArrondie, ABandHeightChangeGrowsTheWindowAndHidingTheBandKeepsTheClient) {
  std::unique_ptr<TFicheSkinEssai> fiche(Fabriquer<TFicheSkinEssai>());
  TBRCustomPanelTitre* bandeau = fiche->PanelTitre();
  // Taken before the caption changes; everything after is compared with these, as the band's
  // height depends on the font.
  const int hauteur = fiche->height();
  const int client = fiche->ClientHeight();
  const int avant = bandeau->height();
  fiche->SetCaption(
      QStringLiteral("Un titre de fenêtre bien trop long pour une seule ligne du bandeau, qui passe donc "
                     "sur deux lignes et plus"));
  const int apres = bandeau->height();
  EXPECT_GT(apres, avant);
  // The window grows by exactly what the band gained, so the content beneath it keeps its room.
  EXPECT_EQ(fiche->height(), hauteur + apres - avant);
  EXPECT_EQ(fiche->ClientHeight(), client);
  EXPECT_EQ(fiche->contentsMargins().top(), 4 + apres + 4);

  fiche->SetAvecTitre(false);
  EXPECT_EQ(fiche->ClientHeight(), client);
  // With the band goes the 4 pixels beneath it; only the border above and below is left, 2 × 4 =
  // 8.
  EXPECT_EQ(fiche->height(), client + 8);
  EXPECT_TRUE(bandeau->isHidden());
  fiche->SetAvecTitre(true);
  // Showing the band again gives its height back to the window and takes nothing from the client
  // area.
  EXPECT_EQ(fiche->ClientHeight(), client);
}

TEST_F(FicheArrondie, AWindowLargerThanItsWorkAreaIsScaledDown) {
  std::unique_ptr<TFicheSkinEssai> fiche(Fabriquer<TFicheSkinEssai>());
  // Stands in for the screen, so that the result does not depend on the machine.
  fiche->Zone = QRect(0, 0, 1600, 1200);
  fiche->setMinimumSize(100, 100);
  fiche->resize(2000, 1000);
  auto* enfant = new QLabel(QStringLiteral("Texte"), fiche.get());
  enfant->setGeometry(100, 100, 200, 50);
  QFont police = enfant->font();
  // A size in pixels scales to an exact number, whatever the resolution.
  police.setPixelSize(20);
  enfant->setFont(police);
  // The scaling is done as the window is shown, so the child and its font must be in place before.
  fiche->show();
  // 2000 is too wide for 1600, a factor of 0.8. The height follows it, 1000 to 800, although it
  // would have fitted.
  EXPECT_EQ(fiche->size(), QSize(1600, 800));
  // The same factor applies to the child: 100 becomes 80, 200 becomes 160, 50 becomes 40, and the
  // font goes from 20 to 16.
  EXPECT_EQ(enfant->geometry(), QRect(80, 80, 160, 40));
  EXPECT_EQ(enfant->font().pixelSize(), 16);
  // The border is not scaled: it still takes 4 pixels on each side of the band.
  EXPECT_EQ(fiche->PanelTitre()->width(), 1600 - 8);
}

TEST_F(FicheArrondie, TheBandDragsTheWindowAndTheEdgesResizeIt) {
  std::unique_ptr<TFicheSkinEssai> fiche(Fabriquer<TFicheSkinEssai>());
  fiche->show();
  TBRCustomPanelTitre* bandeau = fiche->PanelTitre();
  QTest::mousePress(bandeau, Qt::LeftButton, {}, QPoint(60, 10));
  EXPECT_EQ(fiche->Deplacements, 1);
  // Within the last 3 rows, but the window is not resizeable yet, so the press asks for nothing.
  QTest::mousePress(fiche.get(), Qt::LeftButton, {}, QPoint(200, fiche->height() - 2));
  EXPECT_TRUE(fiche->Retaillages.isEmpty());
  fiche->SetResizeable(true);
  QTest::mousePress(fiche.get(), Qt::LeftButton, {}, QPoint(200, fiche->height() - 2));
  QTest::mousePress(fiche.get(), Qt::LeftButton, {}, QPoint(2, 100));
  // The last pixel lies in the grip, which pulls the bottom and the right edge together.
  QTest::mousePress(fiche.get(), Qt::LeftButton, {}, QPoint(fiche->width() - 1, fiche->height() - 1));
  // The band's top rows resize the window upwards.
  QTest::mousePress(bandeau, Qt::LeftButton, {}, QPoint(60, 1));
  // Four presses, four requests, in the order made. The band's row 1 is the window's row 5, within
  // the top 8 rows.
  EXPECT_EQ(fiche->Retaillages,
            (QList<Qt::Edges>{Qt::BottomEdge, Qt::LeftEdge, Qt::BottomEdge | Qt::RightEdge, Qt::TopEdge}));
  // Still the one move from the start: the press on the band's top rows became a resize and not a
  // drag.
  EXPECT_EQ(fiche->Deplacements, 1);
  // The button's place is relative to the band, which itself starts at (4, 4) in the window.
  const QPoint fermer = bandeau->BoutonStandard(btFermer)->geometry().center() + QPoint(4, 4);
  EXPECT_EQ(fiche->TesterAtteinte(fermer), HTBORDER);
  EXPECT_EQ(fiche->TesterAtteinte(QPoint(60, 14)), HTOBJECT);
}

// Sends one mouse event straight to the widget, handled before the call returns. A move carries no
// button of its own, only those held in boutons, as Qt does it. The global position is taken from
// where the widget is at that moment.
void EnvoyerSouris(QWidget* cible, QEvent::Type type, QPoint local, Qt::MouseButtons boutons) {
  const QPointF point(local);
  QMouseEvent evenement(type, point, QPointF(cible->mapToGlobal(local)),
                        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, boutons, {});
  QCoreApplication::sendEvent(cible, &evenement);
}

TEST_F(FicheArrondie, WithoutAWindowManagerTheWindowFollowsThePointerItself) {
  // The plain class, not the recording one, whose methods would swallow the move.
  std::unique_ptr<TBRSkinFormArrondie> fiche(Fabriquer<TBRSkinFormArrondie>());
  fiche->move(100, 100);
  fiche->show();
  const QRect depart = fiche->geometry();
  TBRCustomPanelTitre* bandeau = fiche->PanelTitre();
  EnvoyerSouris(bandeau, QEvent::MouseButtonPress, QPoint(60, 10), Qt::LeftButton);
  // From (60, 10) to (90, 30) is a shift of (30, 20), which the window takes over whole.
  EnvoyerSouris(bandeau, QEvent::MouseMove, QPoint(90, 30), Qt::LeftButton);
  EXPECT_EQ(fiche->geometry(), depart.translated(30, 20));
  EnvoyerSouris(bandeau, QEvent::MouseButtonRelease, QPoint(90, 30), Qt::NoButton);
  // After the release, a move without a held button must leave the window where it is.
  EnvoyerSouris(bandeau, QEvent::MouseMove, QPoint(120, 30), Qt::NoButton);
  EXPECT_EQ(fiche->geometry(), depart.translated(30, 20));

  fiche->SetResizeable(true);
  const QRect avant = fiche->geometry();
  // One of the last 3 rows, and far enough from the right to miss the grip.
  const QPoint bas(200, fiche->height() - 2);
  EnvoyerSouris(fiche.get(), QEvent::MouseButtonPress, bas, Qt::LeftButton);
  // Only the bottom edge is held: the 40 downwards count and the 5 sideways do not.
  EnvoyerSouris(fiche.get(), QEvent::MouseMove, bas + QPoint(5, 40), Qt::LeftButton);
  EXPECT_EQ(fiche->geometry(), avant.adjusted(0, 0, 0, 40));
  EnvoyerSouris(fiche.get(), QEvent::MouseButtonRelease, bas + QPoint(5, 40), Qt::NoButton);
}

TEST_F(FicheArrondie, HelpGoesToTheServiceWithItsTitleElseToTheEvent) {
  std::unique_ptr<TFicheSkinEssai> fiche(Fabriquer<TFicheSkinEssai>());
  fiche->SetAide(true);
  int evenements = 0;
  fiche->OnBoutonAideTitreClick = [&](QObject*) { ++evenements; };
  fiche->SetIdentifiantAide(QStringLiteral("Connexions"));
  TBRFlatBoutonImage* aide = fiche->PanelTitre()->BoutonStandard(btAide);
  ASSERT_TRUE(aide);
  // No help service is there yet, so no title can be found for the hint, and the click below goes
  // to the event.
  EXPECT_EQ(fiche->PanelTitre()->HintBoutonAide(), QString());
  aide->Click();
  EXPECT_EQ(evenements, 1);
  {
    // The service lasts for this block only, so the tests that follow run without it.
    test_controles::TServiceAideEssai service;
    // Set again with the same name, now that the service can give the title for the hint.
    fiche->SetIdentifiantAide(QStringLiteral("Connexions"));
    EXPECT_EQ(fiche->PanelTitre()->HintBoutonAide(), QStringLiteral("Fiche Connexions"));
    aide->Click();
    EXPECT_EQ(service.Service->Affichees, QStringList{"Connexions"});
    // The count stays at 1: the service showed the topic, so the event was not called.
    EXPECT_EQ(evenements, 1);
  }
}

TEST_F(FicheArrondie, ASkinnedWindowTakesItsSkinAndItsBandFollowsTheActivation) {
  // Owns the skin data. Declared before the window, it is destroyed after it, so the window never
  // outlives its skin.
  QObject parent;
  TBRbsSkinData* skin = SkinEssai(&parent);
  std::unique_ptr<TFicheSkinEssai> fiche(Fabriquer<TFicheSkinEssai>());
  EXPECT_EQ(fiche->minimumSize(), QSize(100, 100));
  QList<TBRbsSkinData*> annonces;
  fiche->OnPostInitSkinData = [&](TBRbsSkinData* d) {
    // Checked inside the handler: the window already has its new colours when it tells of them.
    EXPECT_EQ(fiche->Color(), d->SkinJeuxCouleurs().CouleurLight);
    annonces << d;
  };
  fiche->SetBRSkinData(skin);
  // The data are told once, and with the object that was given.
  EXPECT_EQ(annonces, QList<TBRbsSkinData*>{skin});
  EXPECT_EQ(fiche->GetCouleurBordure()->CouleurActive(), skin->SkinJeuxCouleurs().CouleurFoncee);
  TBRSkinPanelTitreDlg* bandeau = fiche->PanelTitreDlg();
  EXPECT_EQ(bandeau->Color(), skin->SkinJeuxCouleurs().CouleurFoncee);

  fiche->show();
  fiche->activateWindow();
  QCoreApplication::processEvents();
  // Some platforms do not activate windows, and everything after this line depends on activation.
  if (!fiche->isActiveWindow()) GTEST_SKIP() << "the platform does not activate windows";
  EXPECT_TRUE(bandeau->Active());
  // A second window takes the activation away, the usual way for the first to lose it.
  QWidget autre;
  autre.show();
  autre.activateWindow();
  QCoreApplication::processEvents();
  EXPECT_FALSE(bandeau->Active());
  // The band changes shade with the activation, from CouleurFoncee to CouleurMoyen1.
  EXPECT_EQ(bandeau->Color(), skin->SkinJeuxCouleurs().CouleurMoyen1);
  // The band's colours on screen, and the window's own around it.
  const QImage image = fiche->grab().toImage();
  EXPECT_EQ(CouleurPixel(image.pixel(200, 12)), skin->SkinJeuxCouleurs().CouleurMoyen1);
  EXPECT_EQ(CouleurPixel(image.pixel(200, 100)), skin->SkinJeuxCouleurs().CouleurLight);
  // The border is 2 wide: columns 0 and 1 are dark and column 2 is already the window's colour. It
  // keeps its dark shade though the window is inactive.
  EXPECT_EQ(CouleurPixel(image.pixel(0, 100)), skin->SkinJeuxCouleurs().CouleurFoncee);
  EXPECT_EQ(CouleurPixel(image.pixel(1, 100)), skin->SkinJeuxCouleurs().CouleurFoncee);
  EXPECT_EQ(CouleurPixel(image.pixel(2, 100)), skin->SkinJeuxCouleurs().CouleurLight);
}

TEST_F(FicheArrondie, FormsAreFoundByNameWithoutCase) {
  std::unique_ptr<TFicheSkinEssai> fiche(Fabriquer<TFicheSkinEssai>());
  fiche->setObjectName(QStringLiteral("FicheConnexions"));
  EXPECT_EQ(ChercherFiche(QStringLiteral("ficheconnexions")), fiche.get());
  // An unknown name gives a null pointer, not an error.
  EXPECT_FALSE(ChercherFiche(QStringLiteral("Autre")));
}

// Frames.

class TCadreEssai : public TBRSkinFrame {
 public:
  using TBRSkinFrame::TBRSkinFrame;
  static constexpr const char* NomClasseEssai = "TCadreEssai";
  const char* ClassName() const override { return NomClasseEssai; }
  // Each parent the frame was given, in order, to show which changes went through SetParent.
  QList<QWidget*> Parents;
  void SetParent(QWidget* parent) override {
    TBRSkinFrame::SetParent(parent);
    // Noted after the base has done its work, so it is the parent really in effect.
    Parents << parentWidget();
  }
};

// Has a class name but no registered builder. A frame accepts that and keeps its standard size,
// where a window would throw.
class TCadreSansConstructeur : public TBRSkinFrame {
 public:
  using TBRSkinFrame::TBRSkinFrame;
  const char* ClassName() const override { return "TCadreSansConstructeur"; }
};

// A skinned window of our own.
class TConteneurSkinne : public QWidget, public TImplementeSkinnable<TBRCustomSkinnable> {
 public:
  // The skin part is given the widget it works for, here the object itself.
  TConteneurSkinne() : TImplementeSkinnable(this) {}
};

class Cadres : public testing::Test {
 protected:
  void SetUp() override {
    // The builder keeps a pointer to the fixture and is called for each TCadreEssai made. It has
    // to be taken out in TearDown, or it would outlive the fixture it points to.
    EnregistrerConstructeur(QLatin1String(TCadreEssai::NomClasseEssai), [this](QWidget* cible) {
      auto* cadre = static_cast<TCadreEssai*>(cible);
      cadre->setObjectName(QStringLiteral("CadreEssai"));
      cadre->resize(200, 100);
      auto* enfant = new QLabel(QStringLiteral("Enfant"), cadre);
      enfant->setObjectName(QStringLiteral("Enfant"));
      // Belongs to the frame and goes with it; with several frames, FPanneau is the panel of the
      // last one built.
      FPanneau = new TBRSkinPanel(cadre);
      FPanneau->OnPreResize = [this](QObject*) { ++FAvant; };
      FPanneau->OnPostResize = [this](QObject*) { ++FApres; };
      // Two real changes of size with both handlers already set: if the panel told them during
      // building, the counters would not stay at 0.
      FPanneau->resize(50, 40);
      FPanneau->resize(60, 40);
      cadre->OnCreate = [this, cadre] { FCouleurAOnCreate = cadre->Color(); };
      // Searches by name at the moment of destruction, which finds the label only while the frame
      // still has its children.
      cadre->OnDestroy = [this, cadre] { FEnfantAOnDestroy = cadre->findChild<QLabel*>(QStringLiteral("Enfant")); };
    });
  }
  // Runs after each test, since the builder refers to that test's fixture.
  void TearDown() override { RetirerConstructeur(QLatin1String(TCadreEssai::NomClasseEssai)); }

  TBRSkinPanel* FPanneau = nullptr;
  int FAvant = 0;
  int FApres = 0;
  // The colour seen in OnCreate. Empty when the frame had none at that time.
  std::optional<TColor> FCouleurAOnCreate;
  QLabel* FEnfantAOnDestroy = nullptr;
};

TEST_F(Cadres, AFrameWithoutBuilderIs320By240) {
  std::unique_ptr<TCadreSansConstructeur> cadre(Fabriquer<TCadreSansConstructeur>());
  EXPECT_EQ(cadre->size(), QSize(320, 240));
  std::unique_ptr<TBRFrame> simple(Fabriquer<TBRFrame>());
  EXPECT_EQ(simple->size(), QSize(320, 240));
  std::unique_ptr<TCadreEssai> construit(Fabriquer<TCadreEssai>());
  // With a builder, the size it sets replaces the standard one.
  EXPECT_EQ(construit->size(), QSize(200, 100));
}

TEST_F(Cadres, TwoFramesOfOneClassAreUnnamedAndOnDestroySeesTheChildren) {
  QWidget fiche;
  TCadreEssai* premier = Fabriquer<TCadreEssai>(&fiche);
  TCadreEssai* second = Fabriquer<TCadreEssai>(&fiche);
  // The builder named both "CadreEssai", yet the name is gone once they are made, so two frames of
  // one class can share a parent without sharing a name.
  EXPECT_EQ(premier->objectName(), QString());
  EXPECT_EQ(second->objectName(), QString());
  // The second frame is still alive here, so what FEnfantAOnDestroy holds comes from the first
  // one's destruction. It is only compared with null, as the label itself is gone.
  delete premier;
  EXPECT_TRUE(FEnfantAOnDestroy);
}

TEST_F(Cadres, AFrameMadeWithSkinDataHasItsColoursBeforeOnCreate) {
  QObject parent;
  TBRbsSkinData* skin = SkinEssai(&parent);
  // The first argument is the parent, none here, so the colour can only come from the skin data
  // given to Fabriquer.
  std::unique_ptr<TCadreEssai> cadre(Fabriquer<TCadreEssai>(nullptr, skin));
  EXPECT_EQ(FCouleurAOnCreate, skin->SkinJeuxCouleurs().CouleurLight);
  std::unique_ptr<TCadreEssai> sans(Fabriquer<TCadreEssai>());
  // This frame's OnCreate replaced the colour noted by the first one with none, since it had no
  // skin data.
  EXPECT_FALSE(FCouleurAOnCreate);
}

TEST_F(Cadres, SetParentIsTheFramesOwnAndTakesTheSkinOfItsNewParent) {
  QObject parent;
  TBRbsSkinData* skin = SkinEssai(&parent);
  TConteneurSkinne fenetre;
  fenetre.SetBRSkinData(skin);
  std::unique_ptr<TCadreEssai> cadre(Fabriquer<TCadreEssai>());
  cadre->SetParent(&fenetre);
  EXPECT_EQ(cadre->Parents, QList<QWidget*>{&fenetre});
  // No skin data were given to the frame itself; they came from the window it was put on.
  EXPECT_EQ(cadre->GetBRSkinData(), skin);
  EXPECT_EQ(cadre->Color(), skin->SkinJeuxCouleurs().CouleurLight);
  // A layout that takes the frame goes through it too.
  QWidget autre;
  auto* colonne = new QVBoxLayout(&autre);
  // The layout moves the frame to its own widget by Qt's setParent, and the frame's SetParent
  // still gets to know of it.
  colonne->addWidget(cadre.get());
  EXPECT_EQ(cadre->Parents, (QList<QWidget*>{&fenetre, &autre}));
  // The widget autre is destroyed before the unique_ptr and would delete the frame as its child,
  // which would then be deleted twice. Taking the frame off first leaves a single owner.
  cadre->setParent(nullptr);
}

TEST_F(Cadres, ShowingAndHidingAFrameIsTold) {
  std::unique_ptr<TCadreEssai> cadre(Fabriquer<TCadreEssai>());
  int fois = 0;
  cadre->OnShowingChanged = [&] { ++fois; };
  cadre->show();
  cadre->hide();
  EXPECT_EQ(fois, 2);
}

TEST_F(Cadres, APanelBuiltByABuilderTellsNoResizeOfItsBuilding) {
  std::unique_ptr<TCadreEssai> cadre(Fabriquer<TCadreEssai>());
  cadre->show();
  // Lets any resize that was put off during building come through before the counters are read.
  QCoreApplication::processEvents();
  EXPECT_EQ(FAvant, 0);
  EXPECT_EQ(FApres, 0);
  int ordre = 0;
  // Replaces the handlers set by the builder, so only resizes from now on are seen.
  FPanneau->OnPreResize = [&](QObject* s) {
    EXPECT_EQ(s, FPanneau);
    ordre = ordre * 10 + 1;
  };
  FPanneau->OnPostResize = [&](QObject*) { ordre = ordre * 10 + 2; };
  FPanneau->resize(80, 40);
  // Each call adds a digit: 1 from before and 2 from after give 12. The reverse order would give
  // 21, and a repeated call a third digit.
  EXPECT_EQ(ordre, 12);
}

TEST(SkinPanel, PaintAndShowingHooksFollowThePlatformsWork) {
  TBRSkinPanel panneau;
  panneau.resize(30, 20);
  panneau.SetColor(0x00FF00);
  int peintures = 0;
  int visibilites = 0;
  panneau.OnShowingChanged = [&](QObject*) { ++visibilites; };
  // The hook paints over the panel's own painting.
  panneau.OnPaint = [&](QObject*) {
    ++peintures;
    // Opening a painter on the panel works here because the hook is called during the panel's own
    // painting.
    QPainter peintre(&panneau);
    peintre.fillRect(0, 0, 5, 5, Qt::red);
  };
  // Grabbing makes the panel paint itself once, without being shown.
  const QImage image = panneau.grab().toImage();
  EXPECT_EQ(peintures, 1);
  // Red in a TColor is the low byte: the hook's square lies on top. The next pixel, outside it,
  // still has the panel's green.
  EXPECT_EQ(CouleurPixel(image.pixel(2, 2)), TColor(0x0000FF));
  EXPECT_EQ(CouleurPixel(image.pixel(20, 10)), TColor(0x00FF00));
  panneau.show();
  panneau.hide();
  EXPECT_EQ(visibilites, 2);
}

TEST(SkinPanel, ActivationIsRelayedOnlyWhenManaged) {
  TBRSkinPanel panneau;
  auto* enfant = new QWidget(&panneau);
  panneau.SetEnabled(false);
  EXPECT_FALSE(panneau.isEnabled());
  // Qt sets this attribute on a widget disabled by a call of its own, not on one that is merely
  // inside a disabled parent. It therefore shows whether the panel passed the change on.
  EXPECT_FALSE(enfant->testAttribute(Qt::WA_ForceDisabled));
  panneau.SetEnabled(true);
  // From here on the panel hands its own changes to its children, in both directions.
  panneau.SetGestionActivation(true);
  panneau.SetEnabled(false);
  EXPECT_TRUE(enfant->testAttribute(Qt::WA_ForceDisabled));
  panneau.SetEnabled(true);
  EXPECT_FALSE(enfant->testAttribute(Qt::WA_ForceDisabled));
}

TEST(SkinPanel, APanelOnASkinnedWindowTakesItsLightestShadeOnce) {
  QObject parent;
  TBRbsSkinData* skin = SkinEssai(&parent);
  std::unique_ptr<TBRSkinFormArrondie> fiche(Fabriquer<TBRSkinFormArrondie>());
  fiche->SetBRSkinData(skin);
  // Made directly on the skinned window, it has the colour as soon as it is constructed.
  auto* direct = new TBRSkinPanel(fiche.get());
  EXPECT_EQ(direct->Color(), skin->SkinJeuxCouleurs().CouleurLight);

  TBRSkinPanel panneau;
  int annonces = 0;
  panneau.OnPostInitSkinData = [&](TBRbsSkinData* d) {
    EXPECT_EQ(d, skin);
    ++annonces;
  };
  // Made without a parent, this panel gets its skin data only now, on joining the window.
  panneau.setParent(fiche.get());
  EXPECT_EQ(annonces, 1);
  EXPECT_EQ(panneau.Color(), skin->SkinJeuxCouleurs().CouleurLight);
  panneau.resize(40, 30);
  const QImage image = panneau.grab().toImage();
  EXPECT_EQ(CouleurPixel(image.pixel(20, 15)), skin->SkinJeuxCouleurs().CouleurLight);
  // Leaving and coming back to the same window brings the same skin data, which are not announced
  // a second time.
  panneau.setParent(nullptr);
  panneau.setParent(fiche.get());
  EXPECT_EQ(annonces, 1);
  panneau.setParent(nullptr);
}

}  // namespace
