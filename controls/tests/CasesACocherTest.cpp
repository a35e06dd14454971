// The own-drawn check box and radio button: state and clicks, sizes and
// layout, keys, mouse and accelerator, the pixels they paint, the skin.

#include <gtest/gtest.h>
#include <QFontMetrics>
#include <QTest>

#include "controls/cases/BRCheckBox.h"
#include "controls/cases/BRRadioButton.h"
#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/tests/OutilsControles.h"

using namespace test_controles;

namespace {

// Each grey repeats one byte three times, so it reads the same in TColor's blue-green-red order as
// in Qt's red-green-blue order.
constexpr TColor GrisClairCBRB = 0xF2F2F2;
constexpr TColor GrisMoyenCBRB = 0xB3B3B3;
constexpr TColor GrisFonceCBRB = 0x737373;

// Turns a Qt pixel into a TColor, so that the painting tests compare in the colour type the
// controls use.
TColor PixelCBRB(const QImage& image, int x, int y) { return CouleurPixel(image.pixel(x, y)); }

// ---- State ----

TEST(EtatCBRB, ClicksCycleThroughGrayedOnlyWithAllowGrayed) {
  using S = TCheckBoxState;
  struct Cas {
    bool allowGrayed;
    S depart;
    S attendu;
  };
  // With grayed allowed the cycle is unchecked, grayed, checked, unchecked. Without it a click
  // swaps checked and unchecked, and a box that code has set to grayed still leaves that state,
  // for checked.
  for (const Cas c : {Cas{true, S::cbUnchecked, S::cbGrayed}, Cas{true, S::cbGrayed, S::cbChecked},
                      Cas{true, S::cbChecked, S::cbUnchecked}, Cas{false, S::cbUnchecked, S::cbChecked},
                      Cas{false, S::cbChecked, S::cbUnchecked}, Cas{false, S::cbGrayed, S::cbChecked}})
    EXPECT_EQ(TEtatCBRB::SuivantCaseACocher(c.depart, c.allowGrayed), c.attendu) << int(c.depart) << c.allowGrayed;
}

// SetChecked returns whether the state changed. A grayed box reads as not checked, yet
// SetChecked(false) on it must report a change, so the comparison has to be made on the
// three-valued state and not on Checked().
TEST(EtatCBRB, CheckedToItsValueChangesNothingUnlessGrayed) {
  TEtatCBRB etat;
  EXPECT_FALSE(etat.SetChecked(false));
  EXPECT_TRUE(etat.SetChecked(true));
  EXPECT_EQ(etat.State(), TCheckBoxState::cbChecked);
  EXPECT_FALSE(etat.SetChecked(true));
  etat.SetState(TCheckBoxState::cbGrayed);
  EXPECT_FALSE(etat.Checked());
  EXPECT_TRUE(etat.SetChecked(false));
  EXPECT_EQ(etat.State(), TCheckBoxState::cbUnchecked);
}

// ---- Layout ----

TEST(DispositionCBRB, SizeFromTheTextWidthAndHeight) {
  struct Cas {
    bool radio;
    int largeurTexte;
    int hauteurTexte;
    bool vide;
    QSize attendu;
  };
  // Width is the text plus 25 for a check box and plus 23 for a radio button: 40 gives 65 and 63.
  // Only the empty check box shrinks to 13; the empty radio button keeps 0 + 23. Height is max(11,
  // text + 2) + 4, so 14 gives 20, 5 gives 15 because the box needs its 11 rows, and 28 gives 34.
  for (const Cas c : {Cas{false, 0, 14, true, {13, 20}}, Cas{false, 40, 14, false, {65, 20}},
                      Cas{true, 40, 14, false, {63, 20}}, Cas{true, 0, 14, true, {23, 20}},
                      Cas{false, 40, 5, false, {65, 15}}, Cas{false, 40, 28, false, {65, 34}}}) {
    const TMesuresCBRB m = c.radio ? TMesuresCBRB::BoutonRadio() : TMesuresCBRB::CaseACocher();
    EXPECT_EQ(TDispositionCBRB::Taille(m, c.largeurTexte, c.hauteurTexte, c.vide), c.attendu)
        << c.radio << " " << c.largeurTexte << " " << c.hauteurTexte;
  }
}

// LargeurTexteRetaille must be the inverse of Taille: the text width it finds for a control 150
// wide has to measure back to 150, or a wrapped control would change width each time it is resized
// to fit.
TEST(DispositionCBRB, WrappedWidthKeepsTheControlsWidth) {
  for (const bool radio : {false, true})
    for (const bool vide : {false, true}) {
      const TMesuresCBRB m = radio ? TMesuresCBRB::BoutonRadio() : TMesuresCBRB::CaseACocher();
      const int t = TDispositionCBRB::LargeurTexteRetaille(m, 150, vide);
      // The empty flag goes through for the check box alone, as an empty radio button is measured
      // like one with text.
      EXPECT_EQ(TDispositionCBRB::Taille(m, t, 14, vide && !radio).width(), 150) << radio << vide;
    }
}

TEST(DispositionCBRB, BoxMarkDotAndCaptionLeftToRightAndMirrored) {
  // H = 14: A = (14 + 6 - 11) div 2 = 4.
  const TPlanCBRB c = TDispositionCBRB::Plan(TMesuresCBRB::CaseACocher(), {93, 20}, 14, 40, 14, false, false);
  // The box is 11 by 11 from column 1. The inside is one pixel in from it on each side and the
  // mark two, which leaves a one-pixel gap between mark and outline.
  EXPECT_EQ(c.Contour, QRect(1, 4, 11, 11));
  EXPECT_EQ(c.Interieur, QRect(2, 5, 9, 9));
  EXPECT_EQ(c.Marque, QRect(3, 6, 7, 7));
  // A QRect made from two points includes both corners, so the caption is 70 wide, from 17 to 86,
  // and 16 high.
  EXPECT_EQ(c.Texte, QRect(QPoint(17, 3), QPoint(86, 18)));
  const TPlanCBRB r = TDispositionCBRB::Plan(TMesuresCBRB::BoutonRadio(), {93, 20}, 14, 40, 14, false, false);
  EXPECT_EQ(r.Contour, QRect(1, 4, 11, 11));
  // The dot is 5 by 5 and shares the circle's centre, (6, 9).
  EXPECT_EQ(r.Marque, QRect(QPoint(4, 7), QPoint(8, 11)));  // (4, A + 3, 9, A + 8)
  // Mirroring sends column x to 92 - x in a control 93 wide: the outline's 1 to 11 becomes 81 to
  // 91, and the caption's 17 to 86 becomes 6 to 75. Rows do not move.
  const TPlanCBRB m = TDispositionCBRB::Plan(TMesuresCBRB::CaseACocher(), {93, 20}, 14, 40, 14, false, true);
  EXPECT_EQ(m.Contour, QRect(QPoint(93 - 11 - 1, 4), QPoint(93 - 2, 14)));
  EXPECT_EQ(m.Interieur.right(), 93 - 3);
  EXPECT_EQ(m.Marque, QRect(93 - 10, 6, 7, 7));
  EXPECT_EQ(m.Texte, QRect(QPoint(6, 3), QPoint(93 - 11 - 7, 18)));
}

// The focus rectangle follows the measured size, not the whole control, and is centred in height:
// at 30 high, (30 - 20) / 2 = 5 moves 2..18 to 7..23. At 17 high the half difference truncates to
// -1, so the top is 1, and the bottom stops at 16, the last row. The right edge is the smaller of
// control and measured width, less 5: 65 gives 60, 50 gives 45.
TEST(DispositionCBRB, FocusRectangle) {
  struct Cas {
    bool radio;
    QSize taille;
    int largeurTexte;
    bool vide;
    bool rtl;
    int haut, bas, gauche, droite;
  };
  // HF = 20, WF = 65 (check box), 63 (radio), 13 (empty check box).
  for (const Cas c : {Cas{false, {93, 20}, 40, false, false, 2, 18, 0, 60}, Cas{false, {50, 20}, 40, false, false, 2, 18, 0, 45},
                      Cas{false, {93, 30}, 40, false, false, 7, 23, 0, 60}, Cas{false, {93, 17}, 40, false, false, 1, 16, 0, 60},
                      Cas{false, {93, 20}, 0, true, false, 2, 18, 0, 14}, Cas{true, {93, 20}, 40, false, false, 2, 18, 0, 58},
                      Cas{false, {93, 20}, 40, false, true, 2, 18, 93 - 65 + 5, 93}}) {
    const TMesuresCBRB m = c.radio ? TMesuresCBRB::BoutonRadio() : TMesuresCBRB::CaseACocher();
    const TPlanCBRB p = TDispositionCBRB::Plan(m, c.taille, 14, c.largeurTexte, 14, c.vide, c.rtl);
    EXPECT_EQ(QList<int>({p.FocusHaut, p.FocusBas, p.FocusGauche, p.FocusDroite}),
              QList<int>({c.haut, c.bas, c.gauche, c.droite}))
        << c.radio << " " << c.taille.width() << "x" << c.taille.height() << " rtl " << c.rtl;
  }
}

// ---- Widgets ----

TEST(CaseACocher, ConstructionDefaults) {
  // AutoSize is already on here, but the size is still 93 by 17: construction alone does not fit
  // the control to its text.
  TBRCustomCheckBox caseACocher;
  EXPECT_EQ(caseACocher.size(), QSize(93, 17));
  EXPECT_EQ(caseACocher.font().family(), QStringLiteral("Arial"));
  EXPECT_EQ(caseACocher.font().pointSize(), 8);
  EXPECT_EQ(caseACocher.CouleurCoche(), GrisFonceCBRB);
  EXPECT_EQ(caseACocher.CouleurCadre(), GrisMoyenCBRB);
  EXPECT_EQ(caseACocher.CouleurInactif(), GrisMoyenCBRB);
  EXPECT_EQ(caseACocher.CouleurEnfonce(), GrisMoyenCBRB);
  EXPECT_EQ(caseACocher.CouleurFondCase(), clWhite);
  EXPECT_TRUE(caseACocher.ParentColor());
  EXPECT_EQ(caseACocher.Color(), GrisClairCBRB);  // no parent
  EXPECT_TRUE(caseACocher.TabStop());
  EXPECT_TRUE(caseACocher.AutoSize());
  EXPECT_FALSE(caseACocher.WordWrap());
  EXPECT_EQ(caseACocher.State(), TCheckBoxState::cbUnchecked);
}

TEST(CaseACocher, AutoSizeFollowsTheCaption) {
  TBRCustomCheckBox caseACocher;
  // Setting AutoSize to the value it already has still measures the control, which takes it from
  // 93 wide to the 13 of an empty check box.
  caseACocher.SetAutoSize(true);
  const int H = caseACocher.HauteurW();
  EXPECT_EQ(caseACocher.size(), QSize(13, std::max(11, H + 2) + 4));
  caseACocher.SetCaption(QStringLiteral("&Options"));
  // Measured with the mnemonic flag, so that the ampersand adds no width. Without it T would be
  // too large by one character.
  const int T = QFontMetrics(caseACocher.font()).size(Qt::TextShowMnemonic, QStringLiteral("&Options")).width();
  EXPECT_EQ(caseACocher.size(), QSize(T + 25, std::max(11, H + 2) + 4));
  TBRCustomRadioButton radio;
  radio.SetCaption(QStringLiteral("&Options"));
  EXPECT_EQ(radio.size(), QSize(T + 23, std::max(11, H + 2) + 4));
  // Wrapped: the width stays, the height grows per line.
  caseACocher.SetWordWrap(true);
  // The width is set before the caption, because wrapping breaks the text to the width the control
  // has at that moment. Two lines need at least (2 * H + 2) + 4 rows, 34 when H is 14.
  caseACocher.resize(80, 17);
  caseACocher.SetCaption(QStringLiteral("Un libellé bien trop long pour une seule ligne"));
  EXPECT_EQ(caseACocher.width(), 80);
  EXPECT_GE(caseACocher.height(), 2 * H + 6);
  // Not while read by a builder: at its end.
  TBRCustomCheckBox lue;
  // Between CommencerLecture and Loaded a new caption is kept but not measured, so a control being
  // read keeps its size until Loaded fits it once.
  lue.CommencerLecture();
  lue.SetCaption(QStringLiteral("Lue"));
  EXPECT_EQ(lue.size(), QSize(93, 17));
  lue.Loaded();
  EXPECT_NE(lue.size(), QSize(93, 17));
}

// SetChecked tells OnClick only when the state changes, while SetState tells it even when given
// the present state. SetCheckedSansEvenement changes the state silently, and during reading
// SetState does too, so loading a form cannot run its handlers.
TEST(CaseACocher, CheckedFiresOnlyOnAChangeStateAlwaysNotWhileRead) {
  TBRCustomCheckBox caseACocher;
  int clics = 0;
  // The handler receives the control itself as sender, so one handler can serve several controls.
  caseACocher.SetOnClick([&](QObject* envoyeur) {
    EXPECT_EQ(envoyeur, &caseACocher);
    ++clics;
  });
  caseACocher.SetChecked(false);
  EXPECT_EQ(clics, 0);
  caseACocher.SetChecked(true);
  EXPECT_EQ(clics, 1);
  caseACocher.SetChecked(true);
  EXPECT_EQ(clics, 1);
  caseACocher.SetState(TCheckBoxState::cbChecked);
  EXPECT_EQ(clics, 2);
  caseACocher.SetCheckedSansEvenement(false);
  EXPECT_EQ(clics, 2);
  EXPECT_FALSE(caseACocher.Checked());
  caseACocher.CommencerLecture();
  caseACocher.SetState(TCheckBoxState::cbGrayed);
  EXPECT_EQ(clics, 2);
  EXPECT_EQ(caseACocher.State(), TCheckBoxState::cbGrayed);
}

TEST(CaseACocher, MouseClicksCycleAndDisabledDoesNothing) {
  QWidget fenetre;
  auto* caseACocher = new TBRCustomCheckBox(&fenetre);
  caseACocher->SetAllowGrayed(true);
  fenetre.show();
  fenetre.activateWindow();
  // Qt gives the keyboard focus only within the active window; hasFocus() below would stay false
  // without this.
  QApplication::setActiveWindow(&fenetre);
  int clics = 0;
  caseACocher->SetOnClick([&](QObject*) { ++clics; });
  QList<TCheckBoxState> etats;
  for (int i = 0; i < 3; ++i) {
    // The point (5, 8) lies inside the control even at the 13 pixels of an empty check box.
    QTest::mouseClick(caseACocher, Qt::LeftButton, {}, QPoint(5, 8));
    etats << caseACocher->State();
  }
  // Three clicks bring the box back to unchecked, which the later checks rely on.
  EXPECT_EQ(etats, QList<TCheckBoxState>({TCheckBoxState::cbGrayed, TCheckBoxState::cbChecked, TCheckBoxState::cbUnchecked}));
  EXPECT_EQ(clics, 3);
  // Pressed shows until the button comes up; released outside, no click.
  QTest::mousePress(caseACocher, Qt::LeftButton, {}, QPoint(5, 8));
  EXPECT_TRUE(caseACocher->Enfonce());
  EXPECT_TRUE(caseACocher->hasFocus());
  // Column 200 is beyond the right edge. The release still has to end the pressed state, but
  // neither the state nor the click count may move.
  QTest::mouseRelease(caseACocher, Qt::LeftButton, {}, QPoint(200, 8));
  EXPECT_FALSE(caseACocher->Enfonce());
  EXPECT_EQ(clics, 3);
  caseACocher->setEnabled(false);
  QTest::mouseClick(caseACocher, Qt::LeftButton, {}, QPoint(5, 8));
  EXPECT_EQ(caseACocher->State(), TCheckBoxState::cbUnchecked);
  EXPECT_EQ(clics, 3);
}

TEST(CaseACocher, SpaceOrEnterToggleAFocusedCheckBoxNotARadioButton) {
  QWidget fenetre;
  auto* caseACocher = new TBRCustomCheckBox(&fenetre);
  auto* radio = new TBRCustomRadioButton(&fenetre);
  radio->move(0, 30);
  fenetre.show();
  QApplication::setActiveWindow(&fenetre);
  // Return and Enter are separate keys in Qt, the main one and the keypad one, so both are tried.
  for (const Qt::Key touche : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
    caseACocher->setFocus();
    // The box flips on each round, so the result is compared with the value just before the key
    // and not with a fixed one.
    const bool avant = caseACocher->Checked();
    QTest::keyClick(caseACocher, touche);
    EXPECT_NE(caseACocher->Checked(), avant) << touche;
    radio->setFocus();
    QTest::keyClick(radio, touche);
    EXPECT_FALSE(radio->Checked()) << touche;
  }
  // Without the focus, nothing.
  radio->setFocus();
  const bool avant = caseACocher->Checked();
  // QTest sends the key straight to the check box although the radio button has the focus, so the
  // control itself has to look at its focus before it toggles.
  QTest::keyClick(caseACocher, Qt::Key_Space);
  EXPECT_EQ(caseACocher->Checked(), avant);
}

TEST(CaseACocher, TheAcceleratorFocusesAndClicks) {
  QWidget fenetre;
  auto* caseACocher = new TBRCustomCheckBox(&fenetre);
  caseACocher->SetCaption(QStringLiteral("&Couleur"));
  auto* radio = new TBRCustomRadioButton(&fenetre);
  radio->SetCaption(QStringLiteral("&Radio"));
  radio->move(0, 30);
  auto* inactive = new TBRCustomCheckBox(&fenetre);
  inactive->SetCaption(QStringLiteral("&Inactive"));
  inactive->setEnabled(false);
  inactive->move(0, 60);
  fenetre.show();
  fenetre.activateWindow();
  QApplication::setActiveWindow(&fenetre);
  // The key goes to the window and not to a control: the accelerator has to find its target from
  // the caption, then both focus and click it.
  QTest::keyClick(&fenetre, Qt::Key_C, Qt::AltModifier);
  EXPECT_TRUE(caseACocher->Checked());
  EXPECT_TRUE(caseACocher->hasFocus());
  QTest::keyClick(&fenetre, Qt::Key_R, Qt::AltModifier);
  EXPECT_TRUE(radio->Checked());
  EXPECT_TRUE(radio->hasFocus());
  // A disabled control must not answer its accelerator, even though its caption has one.
  QTest::keyClick(&fenetre, Qt::Key_I, Qt::AltModifier);
  EXPECT_EQ(inactive->State(), TCheckBoxState::cbUnchecked);
}

TEST(BoutonRadio, CheckingUnchecksAndUntabsTheSameParentAndGroupOnly) {
  QWidget fenetre;
  // Declared after its parent window, so it is destroyed first and leaves the parent's list of
  // children. In the other order the window would delete an object that lives on the stack.
  QWidget autreParent(&fenetre);
  auto* a = new TBRCustomRadioButton(&fenetre);
  auto* b = new TBRCustomRadioButton(&fenetre);
  auto* autreGroupe = new TBRCustomRadioButton(&fenetre);
  autreGroupe->SetGroupeIndex(2);
  auto* ailleurs = new TBRCustomRadioButton(&autreParent);
  // These three can all be checked together: autreGroupe has another group index and ailleurs
  // another parent, and both must match for one button to uncheck another.
  a->SetChecked(true);
  autreGroupe->SetChecked(true);
  ailleurs->SetChecked(true);
  int clics = 0;
  b->SetOnClick([&](QObject*) { ++clics; });
  // Set only after a was checked, since checking it would itself call the handler. From here on,
  // any call means that being unchecked by b was told as a click.
  a->SetOnClick([&](QObject*) { ADD_FAILURE() << "an unchecked radio button tells nothing"; });
  b->SetChecked(true);
  EXPECT_EQ(clics, 1);
  EXPECT_FALSE(a->Checked());
  // An unchecked neighbour also loses its tab stop, so that Tab reaches the group through its
  // checked button.
  EXPECT_FALSE(a->TabStop());
  EXPECT_TRUE(b->TabStop());
  EXPECT_TRUE(autreGroupe->Checked());
  EXPECT_TRUE(autreGroupe->TabStop());
  EXPECT_TRUE(ailleurs->Checked());
  // A click on a checked radio button changes nothing; on another, it moves.
  fenetre.show();
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 8));
  EXPECT_TRUE(b->Checked());
  EXPECT_EQ(clics, 1);
  // Removes the handler that fails the test, because this click on a is a real change and is told.
  a->SetOnClick({});
  QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(5, 8));
  EXPECT_TRUE(a->Checked());
  EXPECT_FALSE(b->Checked());
  EXPECT_FALSE(b->TabStop());
}

// ---- Painting ----

struct CasPeinture {
  // Becomes the last part of the test's name, so it must be unique in the list and hold only
  // letters, digits and underscores.
  const char* nom;
  bool radio;
  TCheckBoxState etat;
  bool actif;
  bool rtl;
};

class PeintureCBRB : public testing::TestWithParam<CasPeinture> {};

TEST_P(PeintureCBRB, BoxMarkAndColours) {
  const CasPeinture c = GetParam();
  QWidget fenetre;
  QPalette palette = fenetre.palette();
  // ParentColor is on by default, so the control's background comes from this window; a known grey
  // makes it testable.
  palette.setColor(QPalette::Window, CouleurQt(GrisClairCBRB));
  fenetre.setPalette(palette);
  TBRCustomCBRB* controle = c.radio ? static_cast<TBRCustomCBRB*>(new TBRCustomRadioButton(&fenetre))
                                    : new TBRCustomCheckBox(&fenetre);
  controle->SetAllowGrayed(true);
  controle->SetTabStop(false);
  if (c.rtl) controle->setLayoutDirection(Qt::RightToLeft);
  controle->SetCaption(QStringLiteral("Libellé"));
  controle->SetState(c.etat);
  controle->setEnabled(c.actif);
  fenetre.show();
  const QImage image = controle->grab().toImage();
  const int W = controle->width();
  // First row of the box for this control's font, the A of the layout tests. Rows below are
  // counted from it, so the test does not depend on the font's height.
  const int A = TDispositionCBRB::HautBoite(controle->Mesures(), controle->HauteurW());
  // Columns are written for left to right and mirrored here: in a control 93 wide, column 1
  // becomes 91.
  auto x = [&](int gauche) { return c.rtl ? W - 1 - gauche : gauche; };
  const TColor marque = c.actif ? GrisFonceCBRB : GrisMoyenCBRB;
  const TColor fond = c.actif ? clWhite : GrisClairCBRB;
  EXPECT_EQ(PixelCBRB(image, x(0), A + 5), GrisClairCBRB) << "background";
  if (c.radio) {
    EXPECT_EQ(PixelCBRB(image, x(6), A), c.actif ? GrisMoyenCBRB : GrisMoyenCBRB) << "circle top";
    EXPECT_EQ(PixelCBRB(image, x(3), A + 5), fond) << "inside the circle";
    // Only the checked state draws a dot, so a grayed radio button looks like an unchecked one.
    EXPECT_EQ(PixelCBRB(image, x(6), A + 5), c.etat == TCheckBoxState::cbChecked ? marque : fond) << "dot";
  } else {
    EXPECT_EQ(PixelCBRB(image, x(1), A + 5), GrisMoyenCBRB) << "outline";
    EXPECT_EQ(PixelCBRB(image, x(11), A + 5), GrisMoyenCBRB) << "outline";
    // The corner of the inside, next to the outline and outside the mark, so it shows the fill in
    // all three states.
    EXPECT_EQ(PixelCBRB(image, x(2), A + 1), fond) << "inside";
    switch (c.etat) {
      case TCheckBoxState::cbUnchecked:
        EXPECT_EQ(PixelCBRB(image, x(6), A + 5), fond);
        break;
      case TCheckBoxState::cbChecked:
        // The mark is a solid block of 7 by 7. The assertion stops at the first wrong pixel
        // instead of reporting up to 49.
        for (int ligne = A + 2; ligne < A + 9; ++ligne)
          for (int colonne = 3; colonne < 10; ++colonne) ASSERT_EQ(PixelCBRB(image, x(colonne), ligne), marque) << colonne << "," << ligne;
        // Column 10 is the gap between the mark, which ends at 9, and the outline at 11.
        EXPECT_EQ(PixelCBRB(image, x(10), A + 5), fond);
        break;
      case TCheckBoxState::cbGrayed: {
        // Counts the painted pixels among the mark's 49, so the hatching is checked without fixing
        // where its lines fall.
        int peints = 0;
        for (int ligne = A + 2; ligne < A + 9; ++ligne)
          for (int colonne = 3; colonne < 10; ++colonne) peints += PixelCBRB(image, x(colonne), ligne) == marque;
        EXPECT_GT(peints, 5);
        EXPECT_LT(peints, 49) << "hatched, not solid";
        break;
      }
    }
  }
  // The caption: its darkest pixel black when enabled, the disabled grey when not.
  int plusSombre = 255;
  // Leaving out 17 columns at both ends skips the box on whichever side it stands. The text is
  // grey or black, so the green channel serves as brightness.
  for (int ligne = 0; ligne < image.height(); ++ligne)
    for (int colonne = 17; colonne < W - 17; ++colonne) plusSombre = std::min(plusSombre, qGreen(image.pixel(colonne, ligne)));
  // Limits rather than exact values, as smoothed letters may have no pixel of the full text
  // colour.
  if (c.actif) {
    EXPECT_LT(plusSombre, 0x50);
  } else {
    EXPECT_GE(plusSombre, 0xA8);
    EXPECT_LE(plusSombre, 0xB8);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Etats, PeintureCBRB,
    testing::Values(CasPeinture{"CaseVide", false, TCheckBoxState::cbUnchecked, true, false},
                    CasPeinture{"CaseCochee", false, TCheckBoxState::cbChecked, true, false},
                    CasPeinture{"CaseGrisee", false, TCheckBoxState::cbGrayed, true, false},
                    CasPeinture{"CaseCocheeInactive", false, TCheckBoxState::cbChecked, false, false},
                    CasPeinture{"CaseCocheeDroiteAGauche", false, TCheckBoxState::cbChecked, true, true},
                    CasPeinture{"RadioVide", true, TCheckBoxState::cbUnchecked, true, false},
                    CasPeinture{"RadioCoche", true, TCheckBoxState::cbChecked, true, false},
                    CasPeinture{"RadioGrise", true, TCheckBoxState::cbGrayed, true, false},
                    CasPeinture{"RadioInactif", true, TCheckBoxState::cbChecked, false, false},
                    CasPeinture{"RadioDroiteAGauche", true, TCheckBoxState::cbChecked, true, true}),
    [](const testing::TestParamInfo<CasPeinture>& cas) { return std::string(cas.param.nom); });

// The parameterised cases run as Etats/PeintureCBRB, so this plain test forms a suite of its own
// and does not use the fixture class.
TEST(PeintureCBRB, PressedFillsTheBox) {
  QWidget fenetre;
  auto* caseACocher = new TBRCustomCheckBox(&fenetre);
  fenetre.show();
  // The button is left down while the picture is taken. The box is unchecked, so the grey at its
  // centre can only be the pressed fill and not a mark.
  QTest::mousePress(caseACocher, Qt::LeftButton, {}, QPoint(5, 8));
  const QImage image = caseACocher->grab().toImage();
  const int A = TDispositionCBRB::HautBoite(caseACocher->Mesures(), caseACocher->HauteurW());
  EXPECT_EQ(PixelCBRB(image, 6, A + 5), GrisMoyenCBRB);
  // Released outside, which ends the press without a click.
  QTest::mouseRelease(caseACocher, Qt::LeftButton, {}, QPoint(200, 8));
}

// ---- Skin ----

TEST(CaseACocherSkin, SkinColoursAndFontOfItsKind) {
  // Declared before the controls, hence destroyed after them.
  TBRbsSkinData skin;
  TJeuxCouleurs jeu;
  for (const TJeuxCouleurs& j : JeuxCouleursPredefinis())
    if (j.Nom == QLatin1String("Azur")) jeu = j;
  skin.SetSkinJeuxCouleurs(jeu);
  // Font 1 goes to the check box and font 0 to the radio button. Different sizes, and bold on one
  // only, show up any mix-up.
  skin.GetPolice(1).Police = QFont(QStringLiteral("Arial"), 9);
  skin.GetPolice(0).Police = QFont(QStringLiteral("Arial"), 11);
  skin.GetPolice(0).Police.setBold(true);
  TBRSkinCheckBox caseACocher;
  TBRSkinRadioButton radio;
  radio.SetColor(clWhite);  // ParentColor off: takes the skin's light colour
  caseACocher.SetBRSkinData(&skin);
  radio.SetBRSkinData(&skin);
  EXPECT_TRUE(caseACocher.ParentColor());
  EXPECT_EQ(caseACocher.CouleurCoche(), jeu.CouleurFoncee);
  EXPECT_EQ(caseACocher.CouleurEnfonce(), jeu.CouleurMoyen1);
  EXPECT_EQ(caseACocher.font().pointSize(), 9);
  EXPECT_EQ(radio.Color(), jeu.CouleurLight);
  EXPECT_EQ(radio.CouleurCoche(), jeu.CouleurFoncee);
  // The radio button keeps its default pressed grey, unlike the check box, which takes the skin's
  // CouleurMoyen1.
  EXPECT_EQ(radio.CouleurEnfonce(), GrisMoyenCBRB);
  EXPECT_EQ(radio.font().pointSize(), 11);
  EXPECT_TRUE(radio.font().bold());
}

}  // namespace
