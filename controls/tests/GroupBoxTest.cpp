// The group boxes: border width, client area, the caption and outline they
// paint, the relay of the enabled state, the caption check box's clicks and
// place, the skin.

#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>

#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/groupes/GroupBox.h"
#include "controls/tests/OutilsControles.h"

using namespace test_controles;

namespace {

// Default colour of the outline in both states, and of the caption when the box is disabled.
constexpr TColor GrisGroupBox = 0xB3B3B3;
// White, so that anything the box paints shows up as a darker pixel.
constexpr TColor FondGroupBox = 0xFFFFFF;

// A box on a white window, painted.
struct TBoiteSurFond {
  // Declared before the box because the box is created as its child. The window also deletes it,
  // so the raw pointer needs no delete.
  QWidget fond;
  TBRGroupBox* boite;
  TBoiteSurFond() : boite(new TBRGroupBox(&fond)) {
    fond.setAutoFillBackground(true);
    QPalette palette = fond.palette();
    palette.setColor(QPalette::Window, CouleurQt(FondGroupBox));
    fond.setPalette(palette);
    fond.resize(300, 200);
    boite->setGeometry(10, 10, 200, 120);
  }
  // The picture covers the box alone: pixel (0, 0) is its own corner, not the window's, and the
  // last pixel is (199, 119).
  QImage Image() { return boite->grab().toImage(); }
};

// The darkest pixel's red component inside `zone`.
int PlusSombre(const QImage& image, const QRect& zone) {
  // Starts at white, so an empty or blank zone gives 255. Reading red alone is enough for black
  // and grey on white. QRect's bottom and right are inclusive, hence the <= in both loops.
  int minimum = 255;
  for (int y = zone.top(); y <= zone.bottom(); ++y)
    for (int x = zone.left(); x <= zone.right(); ++x) minimum = std::min(minimum, qRed(image.pixel(x, y)));
  return minimum;
}

TEST(DispositionGroupBox, BorderWidthAtLeastTheOutlineAndAThirdOfTheRadius) {
  struct Cas {
    int demande, largeurBordure, rayon, attendu;
  };
  // The five cases fit a minimum of outline + radius / 3 in whole numbers: 1 + 8 / 3 = 3, 1 + 5 /
  // 3 = 2, 2 + 20 / 3 = 8. A larger request, such as 10, is kept as it is.
  for (const Cas c : {Cas{2, 1, 8, 3}, Cas{10, 1, 8, 10}, Cas{0, 1, 8, 3}, Cas{0, 1, 5, 2}, Cas{0, 2, 20, 8}}) {
    TBRGroupBox boite;
    boite.SetLargeurBordure(uint32_t(c.largeurBordure));
    // The box must stop following its parent's radius, or the value set next would not be the one
    // in force. Outline and radius come before the width because they fix its minimum.
    boite.SetParentRayonCourbure(false);
    boite.SetRayonCourbure(c.rayon);
    boite.SetBorderWidth(c.demande);
    EXPECT_EQ(boite.BorderWidth(), c.attendu) << c.demande << " " << c.largeurBordure << " " << c.rayon;
  }
}

TEST(DispositionGroupBox, ClientBelowTheCaptionAndTheCheckBoxSquare) {
  // The top margin is the border plus the taller of caption and check box: 10 + 14 = 24 here, then
  // 10 + max(8, 11) = 21. The other sides keep the plain border of 10.
  EXPECT_EQ(TDispositionGroupBox::Marges({10, 14, 0, 1}), QMargins(10, 24, 10, 10));
  EXPECT_EQ(TDispositionGroupBox::Marges({10, 8, 11, 1}), QMargins(10, 21, 10, 10));
  // The outline starts at H / 2 + 3, here 14 / 2 + 3 = 10, so its top line runs behind the
  // caption. The remaining height is 120 - 10 = 110.
  EXPECT_EQ(TDispositionGroupBox::RectangleContour({200, 120}, 14), QRect(0, 10, 200, 110));
  // Aligned to the right, a caption 50 wide starts at 200 - 50 = 150.
  EXPECT_EQ(TDispositionGroupBox::RectangleLibelle({200, 120}, 14, 50, true), QRect(150, 0, 50, 14));
  // The check box over the corner: BorderWidth + max(H, 11) above the client area, 1 left of the box.
  EXPECT_EQ(TDispositionGroupBox::PositionCase({10, 14, 11, 1}, {200, 120}, 60, false), QPoint(-1, 0));
  EXPECT_EQ(TDispositionGroupBox::PositionCase({10, 8, 11, 1}, {200, 120}, 60, false), QPoint(-1, 0));
  // On the right the position is mirrored: 200 - 60 = 140, plus 1, so the check box sticks out one
  // pixel on that side instead.
  EXPECT_EQ(TDispositionGroupBox::PositionCase({10, 8, 11, 1}, {200, 120}, 60, true), QPoint(141, 0));
}

TEST(GroupBox, CreatedWithItsDefaults) {
  TBRGroupBox boite;
  EXPECT_EQ(boite.BorderWidth(), 10);
  EXPECT_TRUE(boite.GestionActivation());
  EXPECT_EQ(boite.font().family(), QStringLiteral("Arial"));
  EXPECT_EQ(boite.font().pointSize(), 8);
  EXPECT_EQ(boite.GetRayonCourbure(), 8);
  EXPECT_EQ(boite.GetCoinsArrondis(), CoinsArrondisParDefaut);
  EXPECT_TRUE(boite.GetParentRayonCourbure());
  EXPECT_TRUE(boite.GetParentCoinsArrondis());
  EXPECT_TRUE(boite.GetBordure());
  EXPECT_EQ(boite.GetLargeurBordure(), 1u);
  EXPECT_EQ(boite.GetCouleurBordure()->GetCouleur(true), GrisGroupBox);
  EXPECT_EQ(boite.GetCouleurBordure()->GetCouleur(false), GrisGroupBox);
  EXPECT_EQ(boite.CouleurLibelleInactif(), GrisGroupBox);
  boite.resize(200, 120);
  // The caption height depends on the fonts installed, so it is asked of the box and never written
  // as a number.
  const int H = boite.HauteurW();
  // For a 200 x 120 box with a border of 10, the width is 200 - 20 = 180, and the height is 120 -
  // 10 - (10 + H) = 100 - H.
  EXPECT_EQ(boite.ClientRect(), QRect(10, 10 + H, 180, 100 - H));
}

TEST(GroupBox, RadiusAndCornersFromTheNearestRoundedParent) {
  TBRGroupBox parent;
  // The parent's own inheritance is turned off so its values stand. The child keeps the default,
  // which is to follow its parent.
  parent.SetParentRayonCourbure(false);
  parent.SetRayonCourbure(4);
  parent.SetParentCoinsArrondis(false);
  parent.SetCoinsArrondis(TCoins(TCoin::HautDroit));
  // Declared after its parent so that it is destroyed first and leaves the parent's child list. In
  // the other order the parent would try to delete an object on the stack.
  TBRGroupBox enfant(&parent);
  EXPECT_EQ(enfant.GetRayonCourbure(), 4);
  EXPECT_EQ(enfant.GetCoinsArrondis(), TCoins(TCoin::HautDroit));
}

TEST(GroupBox, CaptionBreaksTheOutlineAndGoesGreyWhenDisabled) {
  TBoiteSurFond f;
  f.boite->SetCaption(QStringLiteral("Paramètres"));
  const int H = f.boite->HauteurW();
  // Row of the outline's top line, by the same H / 2 + 3 as RectangleContour.
  const int ligne = H / 2 + 3;
  // Measured with the box's own font to know where the gap ends; the check 20 pixels further on
  // leaves room for any padding.
  const int largeur = QFontMetrics(f.boite->font()).horizontalAdvance(QStringLiteral("Paramètres"));
  QImage image = f.Image();
  const QRect libelle(0, 0, largeur, H);
  // The limit is 0x40 and not 0 because smoothing can keep thin strokes from reaching full black.
  EXPECT_LT(PlusSombre(image, libelle), 0x40);  // black text
  // The top line stops under the caption, then runs on; the sides and the bottom.
  EXPECT_NE(CouleurPixel(image.pixel(largeur / 2, ligne)), GrisGroupBox);
  EXPECT_EQ(CouleurPixel(image.pixel(largeur + 20, ligne)), GrisGroupBox);
  EXPECT_EQ(CouleurPixel(image.pixel(0, 60)), GrisGroupBox);
  EXPECT_EQ(CouleurPixel(image.pixel(199, 60)), GrisGroupBox);
  EXPECT_EQ(CouleurPixel(image.pixel(100, 119)), GrisGroupBox);
  EXPECT_EQ(CouleurPixel(image.pixel(100, 60)), FondGroupBox);
  // Rounded bottom corners: the corner pixel itself stays the background.
  EXPECT_EQ(CouleurPixel(image.pixel(199, 119)), FondGroupBox);
  EXPECT_EQ(CouleurPixel(image.pixel(0, 119)), FondGroupBox);

  f.boite->SetEnabled(false);
  image = f.Image();
  // Nothing darker than the grey may remain, which rules out black text; the next check rules out
  // an absent caption.
  EXPECT_GE(PlusSombre(image, libelle), 0xB3);
  EXPECT_LT(PlusSombre(image, libelle), 0xFF);  // drawn, in grey
  EXPECT_EQ(CouleurPixel(image.pixel(0, 60)), GrisGroupBox);
}

TEST(GroupBox, EmptyCaptionDrawsTheOutlineOnly) {
  TBoiteSurFond f;
  const int H = f.boite->HauteurW();
  const QImage image = f.Image();
  // The zone stops on row H / 2 + 2, just above the outline, so a single stray caption pixel would
  // lower the result.
  EXPECT_EQ(PlusSombre(image, QRect(0, 0, 200, H / 2 + 3)), 0xFF);
  // The top-left corner is square: the line runs from x = 0.
  for (int x : {0, 5, 100}) EXPECT_EQ(CouleurPixel(image.pixel(x, H / 2 + 3)), GrisGroupBox) << x;
}

TEST(GroupBox, DisablingRelaysToTheChildrenOnlyWithGestionActivation) {
  for (const bool gestion : {true, false}) {
    TBRGroupBox boite;
    boite.SetGestionActivation(gestion);
    auto* enfant = new QWidget(&boite);
    auto* petitEnfant = new QWidget(enfant);
    boite.SetEnabled(false);
    EXPECT_FALSE(boite.isEnabled());
    // Qt makes children of a disabled widget report disabled anyway, so isEnabled would not tell
    // the two cases apart. WA_ForceDisabled is set only when a widget is itself disabled
    // explicitly, which is what the relay does, down to the grandchildren.
    EXPECT_EQ(enfant->testAttribute(Qt::WA_ForceDisabled), gestion) << gestion;
    EXPECT_EQ(petitEnfant->testAttribute(Qt::WA_ForceDisabled), gestion) << gestion;
    boite.SetEnabled(true);
    // Qt does not re-enable an explicitly disabled child along with its parent, so enabling has to
    // be relayed as well.
    EXPECT_TRUE(enfant->isEnabled());
    EXPECT_TRUE(petitEnfant->isEnabled());
  }
}

// ---- The check-box group box ----

void Souris(QWidget* cible, QEvent::Type type, QPoint position) {
  // After a release no button is held any more, so the buttons state differs from that of a press.
  // sendEvent returns once the event is handled, so results can be checked at once.
  QMouseEvent evenement(type, position, cible->mapToGlobal(position), Qt::LeftButton,
                        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(cible, &evenement);
}

struct TBoiteCase : testing::Test {
  TBRCheckBoxGroupBox boite;
  int clics = 0;
  QObject* emetteur = nullptr;
  void SetUp() override {
    boite.resize(220, 120);
    boite.SetCaption(QStringLiteral("Activer la sécurité"));
    // The handler counts calls and keeps the sender, which turns out to be the check box and not
    // the group box.
    boite.SetOnCBClick([this](QObject* sender) {
      ++clics;
      emetteur = sender;
    });
  }
  QPoint CentreCase() { return boite.CaseACocher()->rect().center(); }
};

TEST_F(TBoiteCase, TheCheckBoxSitsInTheCaptionStrip) {
  TCaseGroupBox* caseACocher = boite.CaseACocher();
  EXPECT_EQ(caseACocher->parentWidget(), &boite);
  EXPECT_FALSE(caseACocher->TabStop());
  EXPECT_EQ(boite.Caption(), QStringLiteral("Activer la sécurité"));
  EXPECT_EQ(caseACocher->Caption(), boite.Caption());
  // The qualified call bypasses the override and reads the base box's own caption. It stays empty
  // because the check box carries the text.
  EXPECT_TRUE(boite.TBRCustomGroupBox::Caption().isEmpty());
  const int H = boite.HauteurW();
  EXPECT_EQ(caseACocher->pos(), QPoint(-1, 0));
  EXPECT_EQ(boite.RectCase(), caseACocher->geometry());
  EXPECT_EQ(boite.ClientRect().top(), 10 + std::max(H, 11));
  EXPECT_EQ(caseACocher->font(), boite.font());
}

TEST_F(TBoiteCase, AClickTogglesOnceAndSoDoesADoubleClick) {
  QWidget* c = boite.CaseACocher();
  Souris(c, QEvent::MouseButtonPress, CentreCase());
  Souris(c, QEvent::MouseButtonRelease, CentreCase());
  EXPECT_TRUE(boite.GetCBChecked());
  EXPECT_EQ(clics, 1);
  EXPECT_EQ(emetteur, c);
  // A double click: press, release, double click, release.
  Souris(c, QEvent::MouseButtonPress, CentreCase());
  Souris(c, QEvent::MouseButtonRelease, CentreCase());
  // Of the four events only the first press and release toggle the state; the double click and its
  // release add nothing. The state goes from true to false and the count from 1 to 2.
  Souris(c, QEvent::MouseButtonDblClick, CentreCase());
  Souris(c, QEvent::MouseButtonRelease, CentreCase());
  EXPECT_FALSE(boite.GetCBChecked());
  EXPECT_EQ(clics, 2);
}

TEST_F(TBoiteCase, SettingTheStateTellsOnCBClick) {
  // The handler runs when code sets the state too, not only on a user's click, so a handler must
  // expect calls during initialisation.
  boite.SetCBChecked(true);
  EXPECT_TRUE(boite.GetCBChecked());
  EXPECT_EQ(clics, 1);
  // Allowing the grey state calls no handler by itself: the count goes up by one for both lines. A
  // grey box reads as not checked.
  boite.SetCBAllowGrayed(true);
  boite.SetCBState(TCheckBoxState::cbGrayed);
  EXPECT_EQ(boite.CBState(), TCheckBoxState::cbGrayed);
  EXPECT_FALSE(boite.GetCBChecked());
  EXPECT_EQ(clics, 2);
}

TEST_F(TBoiteCase, TagGoesToTheCheckBox) {
  boite.SetTag(42);
  EXPECT_EQ(boite.Tag(), 42);
  EXPECT_EQ(boite.CaseACocher()->Tag(), 42);
}

TEST_F(TBoiteCase, ALargerFontMovesTheClientAreaDown) {
  QFont police = boite.font();
  police.setPointSize(20);
  boite.setFont(police);
  EXPECT_EQ(boite.CaseACocher()->font().pointSize(), 20);
  // At 20 points the caption is taller than the 11-pixel check box, so the max drops out and only
  // H counts.
  EXPECT_EQ(boite.ClientRect().top(), 10 + boite.HauteurW());
  EXPECT_EQ(boite.CaseACocher()->pos().y(), 0);
}

// ---- Skin ----

TBRbsSkinData* SkinAzur(TBRbsSkinData& skin) {
  for (const TJeuxCouleurs& j : JeuxCouleursPredefinis())
    if (j.Nom == QLatin1String("Azur")) skin.SetSkinJeuxCouleurs(j);
  // Sizes 9 and 11 differ from each other and from the default 8, so a test can tell which font,
  // if any, was taken.
  skin.GetPolice(1).Police = QFont(QStringLiteral("Arial"), 9);
  skin.GetPolice(4).Police = QFont(QStringLiteral("Arial"), 11);
  skin.GetPolice(4).Police.setBold(true);
  return &skin;
}

TEST(GroupBoxSkin, OutlineAndTheFontOfKind4WithUseSkinFont) {
  // The boxes hold a pointer to it, so it is declared first and outlives them.
  TBRbsSkinData skin;
  SkinAzur(skin);
  const TJeuxCouleurs& jeu = skin.SkinJeuxCouleurs();
  for (const bool policeSkin : {true, false}) {
    TBRSkinGroupBox boite;
    boite.SetUseSkinFont(policeSkin);
    boite.SetBRSkinData(&skin);
    EXPECT_EQ(boite.GetCouleurBordure()->GetCouleur(true), jeu.CouleurMoyen1);
    EXPECT_EQ(boite.GetCouleurBordure()->GetCouleur(false), jeu.CouleurMoyen1);
    // Turning the skin font off affects only the font: the outline colour still comes from the
    // skin.
    EXPECT_EQ(boite.font().pointSize(), policeSkin ? 11 : 8);
    EXPECT_EQ(boite.font().bold(), policeSkin);
  }
}

TEST(GroupBoxSkin, CheckBoxVariantTakesItsColoursAndTheFontOfKind1) {
  TBRbsSkinData skin;
  SkinAzur(skin);
  const TJeuxCouleurs& jeu = skin.SkinJeuxCouleurs();
  TBRSkinCheckBoxGroupBox boite;
  boite.SetBRSkinData(&skin);
  EXPECT_EQ(boite.Color(), jeu.CouleurLight);
  EXPECT_EQ(boite.CaseACocher()->Color(), jeu.CouleurLight);
  EXPECT_EQ(boite.CaseACocher()->CouleurCoche(), jeu.CouleurFoncee);
  EXPECT_EQ(boite.CaseACocher()->CouleurEnfonce(), jeu.CouleurMoyen1);
  EXPECT_EQ(boite.GetCouleurBordure()->GetCouleur(true), jeu.CouleurMoyen1);
  EXPECT_EQ(boite.font().pointSize(), 9);
  EXPECT_EQ(boite.CaseACocher()->font().pointSize(), 9);
}

TEST(GroupBoxSkin, TakesTheSkinOfItsParentWhenPlacedInIt) {
  TBRbsSkinData skin;
  SkinAzur(skin);
  TBRSkinGroupBox parent;
  parent.SetBRSkinData(&skin);
  TBRSkinGroupBox boite;
  // Placing the box in a skinned parent is enough; SetBRSkinData is never called on it. It is
  // declared after the parent, so it is destroyed before the parent could delete it.
  boite.setParent(&parent);
  EXPECT_EQ(boite.GetBRSkinData(), &skin);
  EXPECT_EQ(boite.GetCouleurBordure()->GetCouleur(true), skin.SkinJeuxCouleurs().CouleurMoyen1);
}

}  // namespace
