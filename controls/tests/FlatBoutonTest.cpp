// Flat picture buttons: the frame shown, toggles and groups, the strip.

#include <gtest/gtest.h>
#include <QMouseEvent>

#include "controls/boutons/FlatBoutonImage.h"
#include "controls/tests/OutilsControles.h"

namespace {

// One row of the table: the four flags in the order ChoisirImage takes them, then the index of the
// frame expected.
struct CasImage {
  bool desactive, bas, survol, presse;
  int image;
};

class ImageFlatBouton : public testing::TestWithParam<CasImage> {};

TEST_P(ImageFlatBouton, TheStateChoosesTheFrame) {
  const CasImage c = GetParam();
  EXPECT_EQ(TEtatFlatBouton::ChoisirImage(c.desactive, c.bas, c.survol, c.presse), c.image);
}

// The rows fix an order of priority. Disabled wins over everything, so even the row with all four
// flags set gives 1. A button that is down comes next: 5 under the mouse, 3 away from it. Only an
// up button goes on to the last flags: hovered and pressed gives 2, hovered alone 4, nothing 0.
INSTANTIATE_TEST_SUITE_P(Cas, ImageFlatBouton,
                         testing::Values(CasImage{true, true, true, true, 1}, CasImage{true, false, false, false, 1},
                                         CasImage{false, true, true, true, 5}, CasImage{false, true, false, true, 3},
                                         CasImage{false, false, true, true, 2}, CasImage{false, false, true, false, 4},
                                         CasImage{false, false, false, false, 0}));

// The strip holds six frames side by side, so the width is divided by six as integers: 108 / 6 =
// 18, and 110 / 6 is 18 too, the two spare pixels being dropped.
TEST(EtatFlatBouton, OneFrameOfTheStripIsTheButton) {
  EXPECT_EQ(TEtatFlatBouton::TailleBouton(QSize(108, 18)), QSize(18, 18));
  EXPECT_EQ(TEtatFlatBouton::TailleBouton(QSize(110, 18)), QSize(18, 18));
}

TEST(EtatFlatBouton, ClicksToggleOnlyInAGroup) {
  struct Cas {
    int groupe;
    bool allowAllUp;
    bool apresUn, apresDeux;
  };
  // Group 0 never stays down, whatever AllowAllUp says. In group 1 with AllowAllUp, the first
  // click lowers the button and the second raises it. Without AllowAllUp the second click changes
  // nothing, because a group must keep one button down.
  for (const Cas c : {Cas{0, true, false, false}, Cas{1, true, true, false}, Cas{1, false, true, true}}) {
    TEtatFlatBouton etat;
    etat.SetGroupIndex(c.groupe);
    etat.SetAllowAllUp(c.allowAllUp);
    etat.Click();
    EXPECT_EQ(etat.Bas(), c.apresUn) << c.groupe << c.allowAllUp;
    etat.Click();
    EXPECT_EQ(etat.Bas(), c.apresDeux) << c.groupe << c.allowAllUp;
  }
  TEtatFlatBouton seul;
  // Starts at true so that the refused SetDown is seen to write false into it: a button outside
  // any group can't be held down, and its owner has nothing to be told.
  bool notifier = true;
  EXPECT_FALSE(seul.SetDown(true, notifier));
  EXPECT_FALSE(notifier);
}

TEST(EtatFlatBouton, OnlyALeftPressOnAnUpEnabledButtonShows) {
  TEtatFlatBouton etat;
  // The mouse enters first, so the refused press below must leave the hover frame rather than the
  // normal one.
  etat.Entrer();
  EXPECT_FALSE(etat.Enfoncer(false));
  EXPECT_EQ(etat.Image(), TEtatFlatBouton::imSurvol);
  EXPECT_TRUE(etat.Enfoncer(true));
  EXPECT_EQ(etat.Image(), TEtatFlatBouton::imPresse);
  EXPECT_TRUE(etat.Relacher());
  // The first release used up the press, so a second one has nothing to end and returns false.
  EXPECT_FALSE(etat.Relacher());
  EXPECT_EQ(etat.Image(), TEtatFlatBouton::imNormal);
  etat.SetDesactive(true);
  EXPECT_FALSE(etat.Enfoncer(true));
}

// A strip whose six frames are six colours.
TGraphique BandeauCouleurs(int largeurImage, int hauteur) {
  // The position in this table is the frame index, which lets a test name a frame by its colour:
  // 0x0000FF is frame 0, 0x00FF00 frame 1 and 0xFF0000 frame 2.
  static const TColor couleurs[6] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0x808080};
  QImage image(6 * largeurImage, hauteur, QImage::Format_RGB32);
  for (int i = 0; i < 6; ++i)
    for (int y = 0; y < hauteur; ++y)
      for (int x = 0; x < largeurImage; ++x) image.setPixel(i * largeurImage + x, y, PixelCouleur(couleurs[i]));
  return TGraphique(TClasseGraphique::Bitmap, image);
}

// One pixel is enough because each frame of the strip is a single flat colour. A strip must be set
// first, since without one ImageEtat is a null image.
TColor CouleurAffichee(TBRFlatBoutonImage& bouton) { return CouleurPixel(bouton.ImageEtat().pixel(1, 1)); }

// sendEvent delivers at once, without an event loop, so the caller can read the new state on its
// next line. The point (2, 2) lies inside the button.
void Presser(QWidget& w, Qt::MouseButton bouton, QEvent::Type type) {
  QMouseEvent evenement(type, QPointF(2, 2), w.mapToGlobal(QPointF(2, 2)), bouton, bouton, Qt::NoModifier);
  QApplication::sendEvent(&w, &evenement);
}

TEST(FlatBoutonImage, ShowsTheFrameOfItsState) {
  TBRFlatBoutonImage bouton;
  // The size before any strip is set; SetImage then resizes the button to one frame, 108 / 6 = 18
  // wide.
  EXPECT_EQ(bouton.size(), QSize(20, 20));
  const TGraphique bandeau = BandeauCouleurs(18, 18);
  bouton.SetImage(&bandeau);
  EXPECT_EQ(bouton.size(), QSize(18, 18));
  EXPECT_EQ(CouleurAffichee(bouton), TColor(0x0000FF));
  Presser(bouton, Qt::RightButton, QEvent::MouseButtonPress);
  EXPECT_EQ(CouleurAffichee(bouton), TColor(0x0000FF));
  Presser(bouton, Qt::RightButton, QEvent::MouseButtonRelease);
  Presser(bouton, Qt::LeftButton, QEvent::MouseButtonPress);
  EXPECT_EQ(CouleurAffichee(bouton), TColor(0xFF0000));
  // The handler is installed after the press, so the count of one proves that the release raises
  // the click.
  int clics = 0;
  bouton.OnClick = [&clics](QObject*) { ++clics; };
  Presser(bouton, Qt::LeftButton, QEvent::MouseButtonRelease);
  EXPECT_EQ(clics, 1);
  EXPECT_EQ(CouleurAffichee(bouton), TColor(0x0000FF));
  bouton.setEnabled(false);
  EXPECT_EQ(CouleurAffichee(bouton), TColor(0x00FF00));
}

TEST(FlatBoutonImage, GoingDownReleasesTheGroup) {
  QWidget parent;
  TBRFlatBoutonImage* a = new TBRFlatBoutonImage(&parent);
  TBRFlatBoutonImage* b = new TBRFlatBoutonImage(&parent);
  TBRFlatBoutonImage* autreGroupe = new TBRFlatBoutonImage(&parent);
  a->SetGroupIndex(1);
  b->SetGroupIndex(1);
  autreGroupe->SetGroupIndex(2);
  a->Click();
  autreGroupe->Click();
  EXPECT_TRUE(a->Down());
  // Set on b alone: the option belongs to the whole group, and without it the second click on b
  // further down would leave b down.
  b->SetAllowAllUp(true);
  EXPECT_TRUE(a->AllowAllUp());  // taken from the other member
  b->Click();
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down());
  EXPECT_TRUE(autreGroupe->Down());
  b->Click();
  EXPECT_FALSE(b->Down());
  // SetDown from code must keep the same rule as a click: lowering b raises a.
  a->SetDown(true);
  b->SetDown(true);
  EXPECT_FALSE(a->Down());
}

void PeindreEnBlanc(QWidget& parent) {
  // Without this a child widget doesn't fill its own background. Here the parent paints the white
  // that must show wherever the button draws nothing, so counting white pixels measures what was
  // left unpainted.
  parent.setAutoFillBackground(true);
  QPalette palette = parent.palette();
  palette.setColor(QPalette::Window, Qt::white);
  parent.setPalette(palette);
}

TEST(FlatBoutonImage, WithoutAStripPaintsNothing) {
  QWidget parent;
  PeindreEnBlanc(parent);
  parent.resize(30, 30);
  TBRFlatBoutonImage* bouton = new TBRFlatBoutonImage(&parent);
  const TGraphique bandeau = BandeauCouleurs(18, 18);
  bouton->SetImage(&bandeau);
  // The 18 by 18 button covers 324 of the parent's 900 pixels with frame 0. Once the strip is
  // removed, all 900 must be white again.
  EXPECT_EQ(test_controles::CompterPixels(parent.grab().toImage(), 0x0000FF), 18 * 18);
  bouton->SetImage(nullptr);
  EXPECT_FALSE(bouton->AUneImage());
  EXPECT_TRUE(bouton->ImageEtat().isNull());
  EXPECT_EQ(test_controles::CompterPixels(parent.grab().toImage(), clWhite), 30 * 30);
}

TEST(FlatBoutonImage, TheTransparentColourShowsTheParent) {
  QWidget parent;
  PeindreEnBlanc(parent);
  parent.resize(10, 10);
  TBRFlatBoutonImage* bouton = new TBRFlatBoutonImage(&parent);
  QImage image(60, 10, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  // Frames are 60 / 6 = 10 wide, so column 4 falls in frame 0 only: 10 black pixels, and the other
  // 90 of the frame let the parent through.
  for (int y = 0; y < 10; ++y) image.setPixel(4, y, PixelCouleur(clBlack));
  const TGraphique png(TClasseGraphique::Png, image);
  bouton->SetImage(&png);
  const QImage vue = parent.grab().toImage();
  EXPECT_EQ(test_controles::CompterPixels(vue, clBlack), 10);
  EXPECT_EQ(test_controles::CompterPixels(vue, clWhite), 90);
}

TEST(FlatBoutonImage, TheCaptionsEdgesBlendWithTheParentNotTheTransparentColour) {
  QWidget parent;
  PeindreEnBlanc(parent);
  parent.resize(40, 40);
  TBRFlatBoutonImage* bouton = new TBRFlatBoutonImage(&parent);
  QImage image(240, 40, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  const TGraphique png(TClasseGraphique::Png, image);
  bouton->SetImage(&png);
  QFont police = bouton->font();
  // A size in pixels doesn't depend on the screen's resolution, and a large glyph gives enough
  // smoothed edge pixels to examine.
  police.setPixelSize(30);
  bouton->setFont(police);
  bouton->SetCaption(QStringLiteral("8"));
  const QImage vue = parent.grab().toImage();
  int encre = 0, teintes = 0;
  for (int y = 0; y < vue.height(); ++y)
    for (int x = 0; x < vue.width(); ++x) {
      const QColor c = vue.pixelColor(x, y);
      if (c.lightness() < 128) ++encre;
      // Counts pixels where red and blue both exceed green by more than 40, a magenta tint that
      // black text blended over white can't produce. The dark pixels are counted as well, because
      // a caption that was never drawn would also give zero tints.
      if (c.red() - c.green() > 40 && c.blue() - c.green() > 40) ++teintes;
    }
  EXPECT_GT(encre, 0);
  EXPECT_EQ(teintes, 0);
}

}  // namespace
