// Hint windows: the balloon's geometry, the manager's choice of window, hiding.

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include "controls/hints/GestionnaireHints.h"
#include "controls/tests/OutilsControles.h"

namespace {

TEST(GeometrieHints, TheRadiusIsBoundedByHalfTheSidesAndEight) {
  struct Cas {
    QSize hint;
    int rayon;
  };
  // The radius is the smallest of half the width, half the height and 8, in whole numbers: 40 x 12
  // gives 6, 10 x 30 gives 5, and 17 x 17 gives 17 / 2 = 8.
  for (const Cas c : {Cas{{40, 30}, 8}, Cas{{40, 12}, 6}, Cas{{10, 30}, 5}, Cas{{17, 17}, 8}}) {
    int rayon = 0;
    const QSize bulle = TGeometrieHints::TailleBulle(c.hint, rayon);
    EXPECT_EQ(rayon, c.rayon) << c.hint.width() << "x" << c.hint.height();
    // The balloon adds a radius on each side and 10 both ways for the pointer: 40 x 30 becomes 66
    // x 40. The plain rounded hint adds the radii only, 56 x 30.
    EXPECT_EQ(bulle, QSize(c.hint.width() + 2 * c.rayon + 10, c.hint.height() + 10));
    EXPECT_EQ(TGeometrieHints::TailleArrondi(c.hint, rayon), QSize(c.hint.width() + 2 * c.rayon, c.hint.height()));
  }
}

struct CasPlacement {
  // Becomes the end of the test's name, so it must be unique and made of letters and digits.
  const char* nom;
  QRect controle, propose;
  QRect attendu;
  // The balloon's corner that carries the pointer, on the side facing the control.
  TCoinBulle coin;
};

class PlacementBulle : public testing::TestWithParam<CasPlacement> {};

TEST_P(PlacementBulle, PlacesNextToTheControlOnTheMonitor) {
  const CasPlacement c = GetParam();
  // The proposed rectangle mainly decides the side. Below the button, y becomes its lower edge,
  // 100 + 20 = 120; above it, 100 - 30 = 70. Past the right edge, x moves back by the width, 1890
  // - 100 = 1790. Past the bottom, the balloon ends on the monitor's edge, 1170 + 30 = 1200.
  const TPlacementBulle p = TGeometrieHints::Placer(c.propose, c.controle, QRect(0, 0, 1920, 1200));
  EXPECT_EQ(p.Rectangle, c.attendu);
  EXPECT_EQ(p.Coin, c.coin);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, PlacementBulle,
    testing::Values(
        CasPlacement{
            "BelowRightOfASmallButton", {100, 100, 20, 20}, {110, 130, 100, 30}, {110, 120, 100, 30}, cbHautGauche},
        CasPlacement{"AboveMovesDown", {100, 100, 20, 20}, {110, 20, 100, 30}, {110, 70, 100, 30}, cbBasGauche},
        CasPlacement{"PastTheRightEdge", {1880, 100, 20, 20}, {1890, 130, 100, 30}, {1790, 120, 100, 30}, cbHautDroit},
        CasPlacement{"PastTheBottom", {100, 1180, 20, 20}, {110, 1210, 100, 30}, {110, 1170, 100, 30}, cbBasGauche},
        CasPlacement{
            "BottomRightCorner", {1880, 1180, 20, 20}, {1890, 1210, 100, 30}, {1790, 1170, 100, 30}, cbBasDroit}),
    [](const testing::TestParamInfo<CasPlacement>& cas) { return std::string(cas.param.nom); });

TEST(GeometrieHints, ThePointerIsInItsCornerAndTheOthersAreRounded) {
  // The size TailleBulle gives for a 100 x 30 text with a radius of 8: 100 + 16 + 10 by 30 + 10.
  const QSize taille(126, 40);
  const int r = 8;
  // Both tables are indexed by the numeric value of TCoinBulle, so their order, top left, top
  // right, bottom left, bottom right, must follow the enumeration.
  const QPoint coins[4] = {{0, 0}, {125, 0}, {0, 39}, {125, 39}};
  // Three pixels in from each corner, since the very tip may fall on either side of the region's
  // edge.
  const QPoint presPointe[4] = {{3, 3}, {122, 3}, {3, 36}, {122, 36}};
  for (int coin = 0; coin < 4; ++coin) {
    const QRegion region = TGeometrieHints::RegionBulle(TCoinBulle(coin), taille, r);
    EXPECT_TRUE(region.contains(presPointe[coin])) << coin;
    for (int autre = 0; autre < 4; ++autre) {
      if (autre == coin) continue;
      EXPECT_FALSE(region.contains(coins[autre])) << coin << " " << autre;
    }
    EXPECT_TRUE(region.contains(QPoint(63, 20))) << coin;
    // Nothing of the shape may lie outside the window's rectangle.
    EXPECT_TRUE((region - QRegion(0, 0, taille.width(), taille.height())).isEmpty());
  }
  // With the pointer at the top left, the text moves by its 10 pixels: x = 8 + 10 and y = 1 + 10.
  // At the bottom right it stays at (8, 1). The size is the same, 126 - 16 - 10 by 40 - 10 - 2.
  EXPECT_EQ(TGeometrieHints::RectangleTexteBulle(cbHautGauche, QRect(0, 0, 126, 40), 8), QRect(18, 11, 100, 28));
  EXPECT_EQ(TGeometrieHints::RectangleTexteBulle(cbBasDroit, QRect(0, 0, 126, 40), 8), QRect(8, 1, 100, 28));
}

TEST(FenetresHint, NoMonitorAtThePointMeansThePrimaryOne) {
  EXPECT_EQ(THintWindow::Moniteur(QPoint(-100000, -100000)), QGuiApplication::primaryScreen()->geometry());
}

TEST(GestionnaireHints, TheObjectsClassThenItsExactClassThenTheDefault) {
  THintManager gestionnaire;
  QPushButton bouton;
  QPushButton autre;
  QWidget simple;
  // With no association and no default set, the manager falls back to the plain THintWindow.
  EXPECT_EQ(gestionnaire.ClassePour(&simple), &THintWindow::staticMetaObject);
  gestionnaire.SetDefautTypeHint(&TBRHintBulle::staticMetaObject);
  gestionnaire.AjouterAssociationClasseHint(&QPushButton::staticMetaObject, &TBRHintArrondi::staticMetaObject);
  gestionnaire.AjouterAssociationObjetHint(&bouton, &TBRHintArrondiBlanc::staticMetaObject);
  EXPECT_EQ(gestionnaire.ClassePour(&bouton), &TBRHintArrondiBlanc::staticMetaObject);
  EXPECT_EQ(gestionnaire.ClassePour(&autre), &TBRHintArrondi::staticMetaObject);
  EXPECT_EQ(gestionnaire.ClassePour(&simple), &TBRHintBulle::staticMetaObject);
  // Exact class only: a widget derived from QPushButton without a class of its own is a QPushButton.
  gestionnaire.AjouterAssociationClasseHint(&QAbstractButton::staticMetaObject, &TBRHint::staticMetaObject);
  EXPECT_EQ(gestionnaire.ClassePour(&autre), &TBRHintArrondi::staticMetaObject);
  // Without its own entry the button falls back to the one for its class, not straight to the
  // default.
  gestionnaire.SupprimerAssociationObjetHint(&bouton);
  EXPECT_EQ(gestionnaire.ClassePour(&bouton), &TBRHintArrondi::staticMetaObject);
}

TEST(GestionnaireHints, AnAssociationGoesWithItsObject) {
  THintManager gestionnaire;
  // A raw buffer and placement new force the second widget onto the first one's address, which the
  // heap would only do by luck. An entry that outlived its widget would then be applied to the
  // wrong one.
  alignas(QWidget) unsigned char place[sizeof(QWidget)];
  QWidget* premier = new (place) QWidget;
  gestionnaire.AjouterAssociationObjetHint(premier, &TBRHintArrondi::staticMetaObject);
  EXPECT_EQ(gestionnaire.ClassePour(premier), &TBRHintArrondi::staticMetaObject);
  // Objects built by placement new are destroyed by hand. This is also the moment when the manager
  // has to forget the association.
  premier->~QWidget();
  QWidget* second = new (place) QWidget;  // the same address
  EXPECT_EQ(gestionnaire.ClassePour(second), &THintWindow::staticMetaObject);
  second->~QWidget();
}

TEST(GestionnaireHints, AnEmptyHintIsLeftAlone) {
  THintManager gestionnaire;
  QWidget controle;
  QString hint;
  bool peutMontrer = true;
  THintInfo info;
  info.HintControl = &controle;
  info.HintWindowClass = &TBRHintBulle::staticMetaObject;
  // With an empty text neither the window class nor the data is touched, so the caller's choice
  // stands.
  gestionnaire.OnShowHint(hint, peutMontrer, info);
  EXPECT_EQ(info.HintWindowClass, &TBRHintBulle::staticMetaObject);
  EXPECT_EQ(info.HintData, nullptr);
  hint = QStringLiteral("Aide");
  gestionnaire.OnShowHint(hint, peutMontrer, info);
  ASSERT_NE(info.HintData, nullptr);
  EXPECT_EQ(info.HintData->HintControl, &controle);
  EXPECT_EQ(info.HintData->Proprietes, &gestionnaire.HintPropriete());
  // Once there is a text, the manager's own choice replaces the class passed in. No default was
  // set on it, hence the plain window.
  EXPECT_EQ(info.HintWindowClass, &THintWindow::staticMetaObject);
}

// A small button with a hint on a window, and a manager whose default is the balloon.
struct BulleSurBouton : testing::Test {
  QWidget fenetre;
  // Owned by the window. The manager is declared last and so destroyed first, while both widgets
  // still exist.
  QPushButton* bouton = new QPushButton(QStringLiteral("OK"), &fenetre);
  THintManager gestionnaire;

  void SetUp() override {
    fenetre.setGeometry(100, 100, 300, 200);
    bouton->setGeometry(20, 20, 24, 20);
    bouton->setToolTip(QStringLiteral("Enregistre les changements"));
    fenetre.show();
    gestionnaire.SetDefautTypeHint(&TBRHintBulle::staticMetaObject);
    // From here on the manager reacts to events sent to the widgets; the tests never hand it one
    // directly.
    gestionnaire.Installer();
  }
  // Imitates the pointer resting on the button. The event must be reported as handled. A failed
  // ASSERT leaves only this helper, so callers that use the window still go on.
  void Montrer() {
    QHelpEvent evenement(QEvent::ToolTip, QPoint(10, 10), bouton->mapToGlobal(QPoint(10, 10)));
    EXPECT_TRUE(QApplication::sendEvent(bouton, &evenement));
    ASSERT_NE(gestionnaire.FenetreCourante(), nullptr);
    EXPECT_TRUE(gestionnaire.FenetreCourante()->isVisible());
  }
  // Null when no window exists or when the current one is of another class.
  TBRHintBulle* Bulle() { return qobject_cast<TBRHintBulle*>(gestionnaire.FenetreCourante()); }
  // Takes a temporary so that events can be written inline. sendEvent is synchronous, so the event
  // lives long enough.
  void Envoyer(QWidget* cible, QEvent&& evenement) { QApplication::sendEvent(cible, &evenement); }
};

TEST_F(BulleSurBouton, ABalloonBelowRightPointsFromItsTopLeft) {
  Montrer();
  TBRHintBulle* bulle = Bulle();
  ASSERT_NE(bulle, nullptr);
  EXPECT_EQ(bulle->Coin(), cbHautGauche);
  // The widest text plus the largest radius on both sides and the pointer, as in TailleBulle.
  EXPECT_LE(bulle->width(), TGeometrieHints::LargeurMaxBulle + 2 * 8 + 10);
  EXPECT_EQ(bulle->geometry().top(), bouton->mapToGlobal(QPoint(0, bouton->height())).y());
  const QImage image = bulle->grab().toImage();
  EXPECT_EQ(bulle->mask(), TGeometrieHints::RegionBulle(cbHautGauche, bulle->size(), bulle->Rayon()));
  // With the pointer at the top, the body starts at row 10, so the outline is looked for there and
  // on the last row.
  EXPECT_EQ(CouleurPixel(image.pixel(bulle->width() / 2, 10)), clBlack);
  EXPECT_EQ(CouleurPixel(image.pixel(bulle->width() / 2, bulle->height() - 1)), clBlack);
}

TEST_F(BulleSurBouton, TypingLeavesItUpUnlessKeysHideIt) {
  // Only the keyboard is made optional: the mouse press further down still hides the hint with
  // this setting off.
  gestionnaire.HintPropriete().SetSensibleClavier(false);
  Montrer();
  Envoyer(bouton, QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
  EXPECT_TRUE(gestionnaire.FenetreCourante()->isVisible());
  Envoyer(bouton, QMouseEvent(QEvent::MouseButtonPress, QPointF(1, 1), bouton->mapToGlobal(QPointF(1, 1)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  // Hiding does not clear FenetreCourante, so visibility is what has to be checked.
  EXPECT_FALSE(gestionnaire.FenetreCourante()->isVisible());

  gestionnaire.HintPropriete().SetSensibleClavier(true);
  Montrer();
  Envoyer(bouton, QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
  EXPECT_FALSE(gestionnaire.FenetreCourante()->isVisible());
}

TEST_F(BulleSurBouton, TheSameHintStaysUpUntilThePointerLeaves) {
  Montrer();
  THintWindow* premiere = gestionnaire.FenetreCourante();
  const QRect ou = premiere->geometry();
  // A second tooltip event on the same control must neither create another window nor move the one
  // shown, which would make it flicker.
  Montrer();
  EXPECT_EQ(gestionnaire.FenetreCourante(), premiere);
  EXPECT_EQ(premiere->geometry(), ou);
  EXPECT_EQ(gestionnaire.HintHidePause(), 2500);
  Envoyer(bouton, QEvent(QEvent::Leave));
  EXPECT_FALSE(premiere->isVisible());
}

TEST_F(BulleSurBouton, AClickOnTheHintHidesIt) {
  Montrer();
  THintWindow* hint = gestionnaire.FenetreCourante();
  Envoyer(hint, QMouseEvent(QEvent::MouseButtonPress, QPointF(20, 20), hint->mapToGlobal(QPointF(20, 20)),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  EXPECT_FALSE(hint->isVisible());
}

TEST_F(BulleSurBouton, AControlWithoutHintKeepsThePlatformsTooltip) {
  QWidget* muet = new QWidget(&fenetre);
  QHelpEvent evenement(QEvent::ToolTip, QPoint(1, 1), muet->mapToGlobal(QPoint(1, 1)));
  // The result is not checked, since a control without a hint is left to the normal handling. What
  // matters is that the manager created no window.
  QApplication::sendEvent(muet, &evenement);
  EXPECT_EQ(gestionnaire.FenetreCourante(), nullptr);
}

TEST_F(BulleSurBouton, TheWhiteRoundedHintIsWiderByTwoRadii) {
  // The button's own association wins over the balloon set as default in SetUp.
  gestionnaire.AjouterAssociationObjetHint(bouton, &TBRHintArrondiBlanc::staticMetaObject);
  Montrer();
  auto* arrondi = qobject_cast<TBRHintArrondiBlanc*>(gestionnaire.FenetreCourante());
  ASSERT_NE(arrondi, nullptr);
  THintWindow simple;
  // The plain window measures the same text against the same screen width, which gives a reference
  // free of assumptions about fonts.
  const QRect plateforme = simple.CalcHintRect(THintWindow::Moniteur(QPoint()).width(), bouton->toolTip(), nullptr);
  // Only the width grows, by one radius on each side; the height stays that of the plain hint.
  EXPECT_EQ(arrondi->size(), QSize(plateforme.width() + 2 * arrondi->Rayon(), plateforme.height()));
  const QImage image = arrondi->grab().toImage();
  // One row below the top edge, just inside the outline, where the white filling begins.
  EXPECT_EQ(CouleurPixel(image.pixel(arrondi->Rayon(), 1)), clWhite);
  EXPECT_EQ(CouleurPixel(image.pixel(arrondi->width() / 2, 0)), clBlack);
  EXPECT_FALSE(arrondi->mask().contains(QPoint(0, 0)));
}

}  // namespace
