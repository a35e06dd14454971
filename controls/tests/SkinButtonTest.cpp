// The skinned push button: charter width and alignment groups, state,
// keys and mouse, glyph and caption layout, the faces it paints.

#include <gtest/gtest.h>
#include <QAction>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include "controls/boutons/BRbsSkinButton.h"
#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/regions/RegionsArrondies.h"
#include "controls/tests/OutilsSkinPack.h"

using namespace test_controles;

namespace {

// ---- Charter width, alignment groups ----

TEST(LargeurCharteBouton, TextWidthPlusThirtyOrSixtyAtLeast75) {
  struct Cas {
    int largeur;
    int caracteres;
    int attendu;
  };
  // A text of 60 gains 30 and gives 90. From 26 characters on the supplement is 60, so 150 gives
  // 180 with 25 characters and 210 with 26. 44 + 30 = 74 is raised to 75.
  for (const Cas c : {Cas{40, 10, 75}, Cas{44, 10, 75}, Cas{45, 10, 75}, Cas{60, 10, 90}, Cas{150, 30, 210},
                      Cas{150, 25, 180}, Cas{150, 26, 210}, Cas{0, 0, 75}})
    EXPECT_EQ(TDispositionBoutonSkin::LargeurCharte(c.largeur, c.caracteres), c.attendu) << c.largeur << " " << c.caracteres;
}

TEST(LargeurCharteBouton, ANewButtonIs75By26InArial8) {
  TBRbsSkinButton bouton;
  EXPECT_EQ(bouton.size(), QSize(75, 26));
  EXPECT_EQ(bouton.font().family(), QStringLiteral("Arial"));
  EXPECT_EQ(bouton.font().pointSize(), 8);
  EXPECT_FALSE(bouton.font().bold());
  // With TabFocus Qt itself does not focus the button on a click; the mouse press does so all the
  // same in the window tests below, so the button takes the focus itself.
  EXPECT_EQ(bouton.focusPolicy(), Qt::TabFocus);
}

TEST(LargeurCharteBouton, TheRightEdgeStaysWithTheInjectedMeasure) {
  QWidget panneau;
  panneau.resize(400, 60);
  TBRbsSkinButton bouton(&panneau);
  bouton.move(300, 10);
  int largeurTexte = 40;
  // The injected measure frees the expected sizes from the machine's fonts. It reads the variable
  // by reference, so a new value counts at the next measure.
  bouton.SetMesureTexte([&](const QString&) { return largeurTexte; });
  bouton.SetCaption(QStringLiteral("0123456789"));
  EXPECT_EQ(bouton.geometry(), QRect(300, 10, 75, 26));
  largeurTexte = 60;
  // The measure changed but the caption did not, so the charter is applied by hand. The right edge
  // stays at 300 + 75 = 375: a width of 90 starts at 285, and one of 210 at 165.
  bouton.AppliquerCharte();
  EXPECT_EQ(bouton.geometry(), QRect(285, 10, 90, 26));
  largeurTexte = 150;
  bouton.SetCaption(QString(30, u'x'));
  EXPECT_EQ(bouton.geometry(), QRect(165, 10, 210, 26));
  // With a left alignment the left edge stays instead: shrinking to 75 keeps x at 165.
  bouton.SetGroupeAlignement(TGroupeAlignement::gaGauche);
  largeurTexte = 40;
  bouton.SetCaption(QStringLiteral("court"));
  EXPECT_EQ(bouton.geometry(), QRect(165, 10, 75, 26));
}

TEST(LargeurCharteBouton, WideningTheMiddleButtonOfARightGroupMovesItAndTheLeftOne) {
  QWidget panneau;
  panneau.resize(400, 60);
  QList<TBRbsSkinButton*> boutons;
  int largeurs[3] = {40, 40, 40};
  for (int i = 0; i < 3; ++i) {
    auto* b = new TBRbsSkinButton(&panneau);
    // The index is captured by value, since the loop variable is gone when the measure runs later;
    // the array goes by reference so that new widths are seen.
    b->SetMesureTexte([&largeurs, i](const QString&) { return largeurs[i]; });
    b->SetCaption(QStringLiteral("Bouton %1").arg(i));
    // Side by side at 175, 250 and 325, ending at the panel's right edge.
    b->move(400 - 75 * (3 - i), 20);
    b->SetGroupeAlignementIndex(1);
    boutons << b;
  }
  EXPECT_EQ(boutons[0]->x(), 175);
  // 100 + 30 makes the button 130 wide. The one on its right stays, it ends at 325 and so starts
  // at 195, and the left one is pushed to 195 − 75 = 120.
  largeurs[1] = 100;
  boutons[1]->AppliquerCharte();
  EXPECT_EQ(boutons[2]->geometry(), QRect(325, 20, 75, 26));
  EXPECT_EQ(boutons[1]->geometry(), QRect(195, 20, 130, 26));
  EXPECT_EQ(boutons[0]->geometry(), QRect(120, 20, 75, 26));
  // Wider by more than its left neighbour: it has moved past that one's left edge, the order stays.
  largeurs[1] = 200;
  boutons[1]->AppliquerCharte();
  EXPECT_EQ(boutons[2]->geometry(), QRect(325, 20, 75, 26));
  EXPECT_EQ(boutons[1]->geometry(), QRect(95, 20, 230, 26));
  EXPECT_EQ(boutons[0]->geometry(), QRect(20, 20, 75, 26));
}

TEST(GroupeAlignementBouton, LeftGroupsPackFromTheChangedButtonOn) {
  // Given out of order: the layout sorts by left edge.
  const QList<TDispositionBoutonSkin::TMembre> membres = {{300, 50}, {0, 80}, {100, 120}};
  // Sorted by left edge the order is 1, 2, 0. Button 2 goes to 0 + 80 = 80 and button 0 to 80 +
  // 120 = 200; the results come back in the order given.
  EXPECT_EQ(TDispositionBoutonSkin::DisposerGroupe(membres, 2, TGroupeAlignement::gaGauche), QList<int>({200, 0, 80}));
  // The buttons before the changed one are not packed: the gap from 80 to 100 stays, and button 0
  // goes to 100 + 120 = 220.
  EXPECT_EQ(TDispositionBoutonSkin::DisposerGroupe(membres, 0, TGroupeAlignement::gaGauche), QList<int>({220, 0, 100}));
  // A right group works leftwards from the member that stays at 300: 300 − 120 = 180, then 180 −
  // 80 = 100.
  EXPECT_EQ(TDispositionBoutonSkin::DisposerGroupe(membres, 2, TGroupeAlignement::gaDroite), QList<int>({300, 100, 180}));
}

TEST(GroupeAlignementBouton, TheAlignmentIsCopiedToTheGroupWithoutLayout) {
  QWidget panneau;
  TBRbsSkinButton a(&panneau), b(&panneau), c(&panneau);
  a.SetGroupeAlignementIndex(2);
  b.SetGroupeAlignementIndex(2);
  a.move(0, 0);
  b.move(300, 0);
  // `b` shares index 2 and receives the alignment; `c` has no group and keeps the default. Copying
  // it moves nothing, so `b` stays at 300.
  a.SetGroupeAlignement(TGroupeAlignement::gaGauche);
  EXPECT_EQ(b.GroupeAlignement(), TGroupeAlignement::gaGauche);
  EXPECT_EQ(c.GroupeAlignement(), TGroupeAlignement::gaDroite);
  EXPECT_EQ(b.x(), 300);
}

// ---- State ----

struct CasGlyphe {
  bool bas, survol, actif;
  int numGlyphs, index;
};
class IndexGlypheBouton : public testing::TestWithParam<CasGlyphe> {};

TEST_P(IndexGlypheBouton, PictureOfTheStrip) {
  const CasGlyphe c = GetParam();
  EXPECT_EQ(TEtatBoutonSkin::IndexGlyphe(c.bas, c.survol, c.actif, c.numGlyphs), c.index);
}

// Pictures count from 1: normal, disabled, down, hot. Down comes before disabled, and disabled
// before hot. A strip too short for the state falls back to picture 1, as for down with 2 pictures
// or hot with 3.
INSTANTIATE_TEST_SUITE_P(
    Cas, IndexGlypheBouton,
    testing::Values(CasGlyphe{true, true, true, 3, 3}, CasGlyphe{true, true, false, 4, 3},
                    CasGlyphe{true, true, true, 2, 1}, CasGlyphe{false, true, true, 4, 4},
                    CasGlyphe{true, false, true, 4, 1}, CasGlyphe{false, true, true, 3, 1},
                    CasGlyphe{false, false, false, 2, 2}, CasGlyphe{false, false, false, 1, 1},
                    CasGlyphe{false, true, false, 3, 2}));

TEST(EtatBoutonSkin, AGroupMakesTheButtonUnfocusableAndMarginBelowMinusOneIsIgnored) {
  TEtatBoutonSkin etat;
  EXPECT_TRUE(etat.CanFocused());
  etat.SetGroupIndex(1);
  EXPECT_FALSE(etat.CanFocused());
  // −1 is the lowest margin accepted and means centred in the layout tests below. A refused value
  // returns false and leaves the current margin, be it −1 or 4.
  EXPECT_FALSE(etat.SetMargin(-2));
  EXPECT_EQ(etat.Margin(), -1);
  EXPECT_TRUE(etat.SetMargin(4));
  EXPECT_FALSE(etat.SetMargin(-5));
  EXPECT_EQ(etat.Margin(), 4);
  TBRbsSkinButton bouton;
  bouton.SetMargin(-2);
  EXPECT_EQ(bouton.Margin(), -1);
}

TEST(EtatBoutonSkin, PressedLook) {
  TEtatBoutonSkin seul;
  seul.SetDownSeul(true);
  // The argument says whether the button has the focus. A lone button that is down needs the focus
  // or the hover to look pressed; a grouped one needs neither.
  EXPECT_FALSE(seul.AspectEnfonce(false));
  EXPECT_TRUE(seul.AspectEnfonce(true));
  seul.MouseDown();  // held by the mouse: focus alone no longer shows it
  EXPECT_FALSE(seul.AspectEnfonce(true));
  seul.SetSurvol(true);
  EXPECT_TRUE(seul.AspectEnfonce(false));
  TEtatBoutonSkin groupe;
  groupe.SetGroupIndex(3);
  groupe.SetDownSeul(true);
  EXPECT_TRUE(groupe.AspectEnfonce(false));
}

TEST(EtatBoutonSkin, AGroupedButtonClicksAtOnceAndGoesUpOnlyWithAllowAllUp) {
  TEtatBoutonSkin etat;
  etat.SetGroupIndex(1);
  // The result lists what the owner has to do, which the test then applies with SetDownSeul. In a
  // group the click comes with the press, so the first release has nothing left to do.
  TActionBouton a = etat.MouseDown();
  EXPECT_TRUE(a.ChangerDown && a.NouveauDown && a.Clic);
  etat.SetDownSeul(true);
  a = etat.MouseUp(true);
  EXPECT_FALSE(a.ChangerDown || a.Clic);
  // The press remembers that the button was already down. The release would then raise it, which
  // needs AllowAllUp.
  etat.MouseDown();
  EXPECT_TRUE(etat.BasMemorise());
  EXPECT_FALSE(etat.MouseUp(true).Clic);
  etat.SetAllowAllUp(true);
  etat.MouseDown();
  a = etat.MouseUp(true);
  EXPECT_TRUE(a.ChangerDown && !a.NouveauDown && a.Clic);
  etat.MouseDown();
  // False stands for a release outside the button: the press is dropped without a click.
  EXPECT_FALSE(etat.MouseUp(false).Clic);
}

// ---- Widgets in a shown window ----

class BoutonSkinFenetre : public testing::Test {
 protected:
  // Keys and focus need an active window, so the setup waits for it. The edit gives the tests
  // another place to put the focus.
  void SetUp() override {
    Fenetre.resize(400, 200);
    Edition = new QLineEdit(&Fenetre);
    Edition->move(10, 150);
    Fenetre.show();
    Fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Fenetre));
  }
  TBRbsSkinButton* Bouton(int x, const QString& caption = QStringLiteral("OK")) {
    auto* b = new TBRbsSkinButton(&Fenetre);
    b->SetCaption(caption);
    b->move(x, 10);
    b->show();
    // Clicks are stored as buttons and not counted, so the tests can check their order too.
    b->OnClick = [this, b](QObject* emetteur) {
      EXPECT_EQ(emetteur, b);
      Clics << b;
    };
    return b;
  }
  void Focaliser(QWidget* w) {
    w->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w);
  }

  QWidget Fenetre;
  QLineEdit* Edition = nullptr;
  QList<TBRbsSkinButton*> Clics;
};

TEST_F(BoutonSkinFenetre, PressingOneOfAGroupRaisesTheOtherUnlessAllowAllUp) {
  // The buttons are built anew and deleted in each round; left alive, the first pair would still
  // belong to group 1 in the second.
  for (const bool allowAllUp : {false, true}) {
    TBRbsSkinButton* a = Bouton(10);
    TBRbsSkinButton* b = Bouton(100);
    for (TBRbsSkinButton* x : {a, b}) {
      x->SetGroupIndex(1);
      x->SetAllowAllUp(allowAllUp);
    }
    QTest::mouseClick(a, Qt::LeftButton);
    EXPECT_TRUE(a->Down());
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(b->Down());
    // With AllowAllUp, pressing one button leaves the other down, so both end up down.
    EXPECT_EQ(a->Down(), allowAllUp);
    EXPECT_EQ(Clics, QList<TBRbsSkinButton*>({a, b}));
    Clics.clear();
    delete a;
    delete b;
  }
}

TEST_F(BoutonSkinFenetre, ReleasingOutsideRaisesWithoutClick) {
  TBRbsSkinButton* b = Bouton(10);
  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_TRUE(b->hasFocus());
  EXPECT_TRUE(b->Down());
  // x = 200 lies beyond the button's 75 pixels, while the press was inside.
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(200, 10));
  EXPECT_FALSE(b->Down());
  EXPECT_TRUE(Clics.isEmpty());
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_FALSE(b->Down());
  EXPECT_EQ(Clics.size(), 1);
}

TEST_F(BoutonSkinFenetre, SpaceDownThenUpClicksOnceAndEnterClicks) {
  TBRbsSkinButton* b = Bouton(10);
  Focaliser(b);
  // Space lowers the button and the click waits for the release, which lets a loss of focus cancel
  // it.
  QTest::keyPress(b, Qt::Key_Space);
  EXPECT_TRUE(b->Down());
  EXPECT_TRUE(Clics.isEmpty());
  QTest::keyRelease(b, Qt::Key_Space);
  EXPECT_FALSE(b->Down());
  EXPECT_EQ(Clics.size(), 1);
  QTest::keyClick(b, Qt::Key_Return);
  EXPECT_EQ(Clics.size(), 2);
  // The keypad's Enter has a key code of its own, distinct from Return.
  QTest::keyClick(b, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(Clics.size(), 3);
}

TEST_F(BoutonSkinFenetre, EscapeClicksACancelButtonOnlyWithoutShift) {
  TBRbsSkinButton* annuler = Bouton(10, QStringLiteral("Annuler"));
  TBRbsSkinButton* autre = Bouton(100, QStringLiteral("Autre"));
  annuler->SetCancel(true);
  Focaliser(Edition);
  QTest::keyClick(Edition, Qt::Key_Escape, Qt::ShiftModifier);
  EXPECT_TRUE(Clics.isEmpty());
  QTest::keyClick(Edition, Qt::Key_Escape);
  EXPECT_EQ(Clics, QList<TBRbsSkinButton*>({annuler}));
  // Without CanFocused the cancel button no longer answers Escape. A default button still answers
  // Enter in that state, as the next test shows.
  annuler->SetCanFocused(false);
  QTest::keyClick(Edition, Qt::Key_Escape);
  EXPECT_EQ(Clics.size(), 1);
  (void)autre;
}

TEST_F(BoutonSkinFenetre, EnterClicksTheActiveButtonEvenWithoutCanFocused) {
  TBRbsSkinButton* defaut = Bouton(10);
  TBRbsSkinButton* autre = Bouton(100, QStringLiteral("Autre"));
  defaut->SetCanFocused(false);
  defaut->SetDefault(true);
  Focaliser(Edition);
  QTest::keyClick(Edition, Qt::Key_Return);
  EXPECT_EQ(Clics, QList<TBRbsSkinButton*>({defaut}));
  // The focused button is the active one; leaving it gives the default back.
  Focaliser(autre);
  // Activity follows the focus among the buttons: the default loses it to the focused one and gets
  // it back when the focus goes to the edit.
  EXPECT_FALSE(defaut->Etat().Actif());
  QTest::keyClick(autre, Qt::Key_Return);
  EXPECT_EQ(Clics.last(), autre);
  EXPECT_EQ(Clics.size(), 2);
  Focaliser(Edition);
  EXPECT_TRUE(defaut->Etat().Actif());
  EXPECT_FALSE(autre->Etat().Actif());
}

TEST_F(BoutonSkinFenetre, TheCaptionsAcceleratorFocusesAndClicks) {
  TBRbsSkinButton* ouvrir = Bouton(10, QStringLiteral("&Ouvrir"));
  TBRbsSkinButton* autre = Bouton(100, QStringLiteral("A&utre"));
  Focaliser(Edition);
  QTest::keyClick(Edition, Qt::Key_O);  // the edit takes the letter
  EXPECT_TRUE(Clics.isEmpty());
  EXPECT_EQ(Edition->text(), QStringLiteral("o"));
  QTest::keyClick(Edition, Qt::Key_O, Qt::AltModifier);
  EXPECT_EQ(Clics, QList<TBRbsSkinButton*>({ouvrir}));
  EXPECT_TRUE(ouvrir->hasFocus());
  QTest::keyClick(ouvrir, Qt::Key_U);  // a button takes no text: the letter alone
  EXPECT_EQ(Clics.last(), autre);
}

TEST_F(BoutonSkinFenetre, LosingTheFocusReleasesALoneButton) {
  TBRbsSkinButton* b = Bouton(10);
  Focaliser(b);
  // The key is pressed and not released: losing the focus raises the button and drops the pending
  // click.
  QTest::keyPress(b, Qt::Key_Space);
  ASSERT_TRUE(b->Down());
  Focaliser(Edition);
  EXPECT_FALSE(b->Down());
  EXPECT_TRUE(Clics.isEmpty());
}

TEST_F(BoutonSkinFenetre, TheFormsModalResultOnlyWithCanFocused) {
  TBRbsSkinButton* b = Bouton(10);
  b->SetModalResult(2);
  // OnClick runs both times, but the window's modal result is written just when CanFocused is
  // true: 0 after the first click, 2 after the second.
  b->SetCanFocused(false);
  b->DeclencherClic();
  EXPECT_EQ(ModalResultFenetre(&Fenetre), 0);
  b->SetCanFocused(true);
  b->DeclencherClic();
  EXPECT_EQ(ModalResultFenetre(&Fenetre), 2);
  EXPECT_EQ(Clics.size(), 2);
}

TEST(BoutonSkinAction, TheActionRunsWithoutOnClickAndGivesItsImageOnlyToAnEmptyGlyph) {
  QImage icone(16, 16, QImage::Format_RGB32);
  icone.fill(Qt::blue);
  QAction action(QIcon(QPixmap::fromImage(icone)), QStringLiteral("Agir"));
  int executions = 0;
  QObject::connect(&action, &QAction::triggered, [&] { ++executions; });
  TBRbsSkinButton vide;
  // The glyph is empty, so it takes the action's icon. With no OnClick set, the click triggers the
  // action.
  vide.SetAction(&action);
  ASSERT_FALSE(vide.Glyph().EstVide());
  EXPECT_EQ(vide.Glyph().Width(), 16);
  EXPECT_EQ(CouleurPixel(vide.Glyph().Image().pixel(3, 3)), TColor(0xFF0000));
  vide.DeclencherClic();
  EXPECT_EQ(executions, 1);
  TBRbsSkinButton avecGlyphe;
  avecGlyphe.SetGlyph(TGraphique(TClasseGraphique::Bitmap, ImageUnie(8, 8, 0x00FF00)));
  avecGlyphe.SetAction(&action);
  EXPECT_EQ(avecGlyphe.Glyph().Width(), 8);
  int clics = 0;
  // An OnClick takes the place of the action's trigger: this click counts once here and leaves
  // `executions` at 1.
  avecGlyphe.OnClick = [&](QObject*) { ++clics; };
  avecGlyphe.DeclencherClic();
  EXPECT_EQ(clics, 1);
  EXPECT_EQ(executions, 1);
}

// ---- Layout ----

struct CasDisposition {
  TLayoutBouton layout;
  int margin;
  QPoint glyphe, texte;
};
class DispositionBouton : public testing::TestWithParam<CasDisposition> {};

// In (0, 0, 75, 26): glyph 16 × 16, text 30 × 14, spacing 4.
TEST_P(DispositionBouton, GlyphAndText) {
  const CasDisposition c = GetParam();
  const TDispositionBouton d = TDispositionBoutonSkin::CalculerDispositionBouton(
      QRect(0, 0, 75, 26), QSize(16, 16), QSize(30, 14), c.margin, 4, c.layout);
  EXPECT_EQ(d.Glyphe, c.glyphe);
  EXPECT_EQ(d.Texte, c.texte);
}

// Glyph left, centred: 16 + 4 + 30 = 50, so it starts at (75 − 50) div 2 = 12 and the text at 32.
// Glyph right, margin 4: 75 − 4 − 16 = 55, then 55 − 4 − 30 = 21. Tops may be negative: the
// stacked pair takes 34 pixels of a height of 26, and the layout does not clamp it.
INSTANTIATE_TEST_SUITE_P(
    Cas, DispositionBouton,
    testing::Values(CasDisposition{TLayoutBouton::blGlyphLeft, -1, {12, 5}, {32, 6}},
                    CasDisposition{TLayoutBouton::blGlyphLeft, 4, {4, 5}, {24, 6}},
                    CasDisposition{TLayoutBouton::blGlyphRight, -1, {46, 5}, {12, 6}},
                    CasDisposition{TLayoutBouton::blGlyphRight, 4, {55, 5}, {21, 6}},
                    // vertically s = (16 + 14 + 4) div 2 = 17 around 13
                    CasDisposition{TLayoutBouton::blGlyphTop, -1, {29, -4}, {22, 16}},
                    CasDisposition{TLayoutBouton::blGlyphTop, 2, {29, 2}, {22, 22}},
                    CasDisposition{TLayoutBouton::blGlyphBottom, -1, {29, 14}, {22, -4}},
                    CasDisposition{TLayoutBouton::blGlyphBottom, 2, {29, 8}, {22, -10}}));

// ---- Faces ----

TColor Pixel(const QImage& image, int x, int y) { return CouleurPixel(image.pixel(x, y)); }

TEST(FaceBoutonSansSkin, PressedHotFocusedAndPlain) {
  QWidget fenetre;
  fenetre.resize(200, 60);
  auto* b = new TBRbsSkinButton(&fenetre);
  b->SetCaption(QStringLiteral("OK"));
  fenetre.show();
  fenetre.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&fenetre));
  b->clearFocus();  // the window gave it the focus
  QImage image = b->grab().toImage();
  EXPECT_EQ(Pixel(image, 0, 0), clBtnShadowBouton);
  EXPECT_EQ(Pixel(image, 5, 5), clBtnFaceBouton);
  // The focus alone gives the hot fill inside the pressed frame.
  b->setFocus();
  image = b->grab().toImage();
  EXPECT_EQ(Pixel(image, 0, 0), CouleurCadreBoutonEnfonce);
  EXPECT_EQ(Pixel(image, 5, 5), CouleurFondBoutonSurvol);
  b->SetDown(true);  // down, focused, not held by the mouse
  image = b->grab().toImage();
  EXPECT_EQ(Pixel(image, 74, 25), CouleurCadreBoutonEnfonce);
  EXPECT_EQ(Pixel(image, 5, 5), CouleurFondBoutonEnfonce);
  b->SetDown(false);
  b->clearFocus();
  // The enter event is sent by hand, as no real pointer moves. Down and focus were cleared first,
  // so the fill comes from the hover.
  QEnterEvent entree(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(b, &entree);
  image = b->grab().toImage();
  EXPECT_EQ(Pixel(image, 5, 5), CouleurFondBoutonSurvol);
}

class FaceBoutonSkin : public testing::Test {
 protected:
  void SetUp() override {
    Skin = SkinDataEssai();
    Fenetre.SetBRSkinData(Skin.get());
    Fenetre.resize(200, 60);
    // A known background is painted so that the magenta corner, which lets the parent through, has
    // a colour to be compared with.
    Fenetre.setAutoFillBackground(true);
    QPalette palette = Fenetre.palette();
    palette.setColor(QPalette::Window, CouleurQt(CouleurFondFenetreEssai));
    Fenetre.setPalette(palette);
    B = new TBRbsSkinButton(&Fenetre);
    B->SetCaption(QStringLiteral("Valider"));
    B->move(10, 10);
    Fenetre.show();
    Fenetre.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Fenetre));
    B->clearFocus();
  }
  void Survoler() {
    QEnterEvent entree(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(B, &entree);
  }

  // Declared before the window, so destroyed after it: the window is given a raw pointer to this
  // object.
  std::unique_ptr<TBRbsSkinData> Skin;
  TFenetreSkinEssai Fenetre;
  TBRbsSkinButton* B = nullptr;
};

TEST_F(FaceBoutonSkin, EachStateItsRectangleAndFocusFrameMagentaShowsTheParent) {
  QImage image = B->grab().toImage();
  EXPECT_EQ(Pixel(image, 2, 2), CouleurEtatEssai[0]);
  EXPECT_EQ(Pixel(image, 0, 0), CouleurFondFenetreEssai);  // magenta corner
  // The text rectangle (6, 5, 18, 11) grown by 45 × 4, inflated by 1.
  EXPECT_EQ(B->CadreFocus(), QRect(5, 4, 65, 17));
  Survoler();
  image = B->grab().toImage();
  EXPECT_EQ(Pixel(image, 2, 2), CouleurEtatEssai[1]);
  // The frame follows the state's own text rectangle: here it is 2 pixels larger on every side
  // than the normal one, and the pressed one gains 2 more.
  EXPECT_EQ(B->CadreFocus(), QRect(3, 2, 69, 21));
  B->SetDown(true);
  image = B->grab().toImage();
  EXPECT_EQ(Pixel(image, 2, 2), CouleurEtatEssai[2]);
  EXPECT_EQ(B->CadreFocus(), QRect(1, 0, 73, 25));
  // Down is lifted first, so that the fourth picture comes from the disabled state.
  B->SetDown(false);
  B->setEnabled(false);
  image = B->grab().toImage();
  EXPECT_EQ(Pixel(image, 2, 2), CouleurEtatEssai[3]);
  // The letters' pixels depend on the font, so it is enough that some carry the disabled colour.
  EXPECT_GT(CompterPixels(image, Skin->SkinJeuxCouleurs().CouleurMoyen1), 0);
}

TEST_F(FaceBoutonSkin, TheFocusFrameIsWhiteEverySecondPixel) {
  B->setFocus();
  const QImage image = B->grab().toImage();
  const QRect cadre = B->CadreFocus();
  const QList<QPoint> points = TDessinSkin::PointsCadrePointille(cadre, true);
  ASSERT_FALSE(points.isEmpty());
  for (const QPoint& p : points) EXPECT_EQ(Pixel(image, p.x(), p.y()), clWhite) << p.x() << "," << p.y();
  // The points in between must not be white, or a solid frame would pass as well.
  for (const QPoint& p : TDessinSkin::PointsCadrePointille(cadre, false))
    EXPECT_NE(Pixel(image, p.x(), p.y()), clWhite) << p.x() << "," << p.y();
}

TEST_F(FaceBoutonSkin, HotAndPressedTextIsBoldDisabledTextInMoyen1) {
  const TElementSkin& e = *Skin->Element(QStringLiteral("button"));
  QFont police;
  TColor couleur = 0;
  // The two flags are hot and pressed; font and colour come back through the last two arguments.
  B->PoliceFace(e, false, false, police, couleur);
  EXPECT_FALSE(police.bold());
  EXPECT_EQ(couleur, e.Police.Couleur);
  B->PoliceFace(e, true, false, police, couleur);
  EXPECT_TRUE(police.bold());
  EXPECT_EQ(couleur, e.CouleurSurvol);
  B->PoliceFace(e, true, true, police, couleur);
  EXPECT_TRUE(police.bold());
  EXPECT_EQ(couleur, e.CouleurEnfonce);
  // The disabled state is read from the button itself and not passed as a flag.
  B->setEnabled(false);
  B->PoliceFace(e, false, false, police, couleur);
  EXPECT_EQ(couleur, Skin->SkinJeuxCouleurs().CouleurMoyen1);
}

TEST_F(FaceBoutonSkin, AStateOutsideThePictureOrEmptyDrawsTheUnskinnedFace) {
  // The rectangles lie beyond the picture, are empty, or start at a negative x. The content is
  // rebuilt for each, so that one thing is wrong at a time, and the button falls back to its plain
  // face.
  for (const QRect faux : {QRect(100, 0, 30, 22), QRect(0, 0, 0, 0), QRect(-4, 0, 30, 22)}) {
    TContenuSkin contenu = ContenuSkinEssai();
    contenu.Elements[0].Normal = faux;
    Skin->ChargerContenu(contenu);
    const QImage image = B->grab().toImage();
    EXPECT_EQ(Pixel(image, 0, 0), clBtnShadowBouton) << faux.x() << " " << faux.width();
    EXPECT_EQ(Pixel(image, 5, 5), clBtnFaceBouton);
  }
}

// ---- Regions and the dotted frame ----

TEST(RegionControleSkin, RoundedShapeAndCutCorners) {
  // The rounded rectangle is one pixel larger than the control both ways: 76 × 27 for 75 × 26.
  EXPECT_EQ(TDessinSkin::RegionControleSkin(QSize(75, 26), 0),
            TConstructeurRegions::RectangleArrondi(QRect(0, 0, 76, 27), 5));
  const QRegion coupee = TDessinSkin::RegionControleSkin(QSize(75, 26), 1);
  // Three pixels are cut at each left corner and six at each right one, 18 in all.
  const QList<QPoint> absents = {{0, 0},   {1, 0},   {0, 1},   {72, 0},  {73, 0},  {74, 0},  {73, 1},
                                 {74, 1},  {74, 2},  {0, 24},  {0, 25},  {1, 25},  {74, 23}, {73, 24},
                                 {74, 24}, {72, 25}, {73, 25}, {74, 25}};
  for (const QPoint& p : absents) EXPECT_FALSE(coupee.contains(p)) << p.x() << "," << p.y();
  int presents = 0;
  for (int y = 0; y < 26; ++y)
    for (int x = 0; x < 75; ++x) presents += coupee.contains(QPoint(x, y));
  // The full count, 1950 − 18 = 1932, shows that no pixel outside the list is cut.
  EXPECT_EQ(presents, 75 * 26 - int(absents.size()));
}

TEST(CadrePointille, EverySecondPixelClockwise) {
  // Right and bottom edges lie at x + width and y + height, so the outline has 2 × (2 + 1) = 6
  // points and half of them are taken. A 4 × 4 frame has 16 and gives 8.
  EXPECT_EQ(TDessinSkin::PointsCadrePointille(QRect(0, 0, 2, 1), true),
            QList<QPoint>({{0, 0}, {2, 0}, {1, 1}}));  // of (0,0) (1,0) (2,0) (2,1) (1,1) (0,1)
  EXPECT_EQ(TDessinSkin::PointsCadrePointille(QRect(0, 0, 2, 1), false), QList<QPoint>({{1, 0}, {2, 1}, {0, 1}}));
  EXPECT_EQ(TDessinSkin::PointsCadrePointille(QRect(10, 10, 4, 4), true).size(), 8);
}

}  // namespace
