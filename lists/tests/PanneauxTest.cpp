// The bevelled panel, the label with margins and the skinned rounded panel.

#include <QImage>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/couleurs/PaletteSysteme.h"
#include "controls/panneaux/SkinPanel.h"
#include "controls/skin/BRbsSkinData.h"
#include "lists/panneaux/BRLabel.h"
#include "lists/panneaux/SkinPanelArrondi.h"
#include "lists/panneaux/TesselPanel.h"
#include "lists/tests/OutilsListes.h"

namespace {

using namespace DispositionTesselPanel;

// TColor holds red in its low byte and blue in its high one, so 0x0000FF is red and 0xFF0000 is
// blue.
constexpr TColor Rouge = 0x0000FF;
constexpr TColor Bleu = 0xFF0000;
constexpr TColor Vert = 0x00FF00;
constexpr TColor Jaune = 0x00FFFF;
constexpr TColor Cyan = 0xFFFF00;
constexpr TColor Magenta = 0xFF00FF;

// QImage gives pixels in Qt's own layout, with red in the high byte; the conversion to TColor must
// come before any comparison with the constants above.
TColor Pixel(const QImage& image, int x, int y) { return CouleurPixel(image.pixel(x, y)); }

TEST(DispositionTesselPanel, ChildrenStartInsideTheBorderAndEveryShownBevel) {
  struct Cas {
    TBiseaux Biseaux;
    int Retrait;
  };
  // The inset is the border width, plus the bevel width once for a bevel that is not bvNone, plus
  // 2 when the last flag is set. The second case gives 2 + 2 + 3 = 7 and the last one 1 + 2 = 3. A
  // bvSpace bevel takes room like a drawn one, while a width of 5 with no bevel at all counts for
  // nothing.
  const Cas cas[] = {
      {{TBevelCut::bvRaised, TBevelCut::bvNone, 1, 0, false}, 1},
      {{TBevelCut::bvRaised, TBevelCut::bvLowered, 2, 3, false}, 7},
      {{TBevelCut::bvNone, TBevelCut::bvNone, 5, 0, false}, 0},
      {{TBevelCut::bvNone, TBevelCut::bvLowered, 2, 1, false}, 3},
      {{TBevelCut::bvSpace, TBevelCut::bvNone, 1, 0, true}, 3},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(Retrait(c.Biseaux), c.Retrait);
    // The inset applies to both sides: with 7, the 185 × 41 panel leaves 171 × 27 at (7, 7).
    EXPECT_EQ(RectangleEnfants(QRect(0, 0, 185, 41), c.Biseaux),
              QRect(c.Retrait, c.Retrait, 185 - 2 * c.Retrait, 41 - 2 * c.Retrait));
  }
}

TEST(DispositionTesselPanel, ColoursOfBevelsFillAndCaption) {
  // The light colour is passed first, then the shadow. Raised puts the light at the top left;
  // lowered swaps the two.
  EXPECT_EQ(CouleursBiseau(TBevelCut::bvRaised, Rouge, Bleu).HautGauche, Rouge);
  EXPECT_EQ(CouleursBiseau(TBevelCut::bvRaised, Rouge, Bleu).BasDroite, Bleu);
  EXPECT_EQ(CouleursBiseau(TBevelCut::bvLowered, Rouge, Bleu).HautGauche, Bleu);
  EXPECT_EQ(CouleursBiseau(TBevelCut::bvLowered, Rouge, Bleu).BasDroite, Rouge);
  // The arguments are the enabled state, the normal colour and the disabled one. clNone as the
  // disabled colour means there is none, so the normal fill stays.
  EXPECT_EQ(CouleurFond(true, Vert, Jaune), Vert);
  EXPECT_EQ(CouleurFond(false, Vert, Jaune), Jaune);
  EXPECT_EQ(CouleurFond(false, Vert, clNone), Vert);
  // Qt reads a single & as a shortcut mark; doubling it makes the character itself appear. The
  // flag decides whether the text needs this.
  EXPECT_EQ(TexteAffiche("a&b", false), "a&b");
  EXPECT_EQ(TexteAffiche("a&b", true), "a&&b");
  // A caption longer than 255 characters is cut, not refused.
  EXPECT_EQ(TexteAffiche(QString(300, QLatin1Char('x')), false).size(), 255);
}

TEST(TesselPanel, DefaultsAtCreation) {
  TTesselPanel panneau;
  EXPECT_EQ(panneau.size(), QSize(185, 41));
  EXPECT_EQ(panneau.Alignment(), TAlignment::taCenter);
  EXPECT_EQ(panneau.BevelInner(), TBevelCut::bvNone);
  EXPECT_EQ(panneau.BevelOuter(), TBevelCut::bvRaised);
  EXPECT_EQ(panneau.BevelWidth(), 1);
  EXPECT_EQ(panneau.BorderWidth(), 0);
  EXPECT_EQ(panneau.BorderStyle(), TBorderStyle::bsNone);
  EXPECT_EQ(panneau.BevelInnerLightColor(), PaletteSysteme::clBtnHighlight);
  EXPECT_EQ(panneau.BevelOuterShadowColor(), PaletteSysteme::clBtnShadow);
  EXPECT_EQ(panneau.DisabledColor(), PaletteSysteme::clBtnFace);
  EXPECT_EQ(panneau.Color(), PaletteSysteme::clBtnFace);
  EXPECT_FALSE(panneau.Locked());
  EXPECT_EQ(panneau.ClassName(), std::string_view("TTesselPanel"));
}

TEST(TesselPanel, ChildrenOfALayoutStartSevenPixelsIn) {
  TTesselPanel panneau;
  auto* disposition = new QVBoxLayout(&panneau);
  // The layout's own margins are set to zero, so that the offset measured below comes from the
  // panel alone.
  disposition->setContentsMargins(0, 0, 0, 0);
  auto* enfant = new QWidget(&panneau);
  disposition->addWidget(enfant);
  panneau.SetBevelOuter(TBevelCut::bvRaised);
  panneau.SetBevelInner(TBevelCut::bvLowered);
  panneau.SetBevelWidth(2);
  panneau.SetBorderWidth(3);
  // The panel is not shown and no event loop runs, so the layout has to be told to place its child
  // now.
  disposition->activate();
  EXPECT_EQ(enfant->geometry(), QRect(7, 7, 185 - 14, 41 - 14));
  EXPECT_EQ(panneau.ClientRect(), QRect(7, 7, 185 - 14, 41 - 14));
  // Dropping the inner bevel takes back its 2 pixels: 2 + 3 = 5. The panel has to tell its layout
  // of the new inset for the next activation to move the child.
  panneau.SetBevelInner(TBevelCut::bvNone);
  disposition->activate();
  EXPECT_EQ(enfant->geometry().topLeft(), QPoint(5, 5));
}

TEST(TesselPanel, PaintsBevelsFromTheEdgeInwards) {
  TTesselPanel panneau;
  panneau.SetBevelOuterLightColor(Rouge);
  panneau.SetBevelOuterShadowColor(Bleu);
  panneau.SetBevelInnerLightColor(Cyan);
  panneau.SetBevelInnerShadowColor(Magenta);
  panneau.SetBevelInner(TBevelCut::bvLowered);
  // With the default bevel width of 1, the rings from the edge inwards are: pixel 0 the outer
  // bevel, pixel 1 the border, pixel 2 the inner bevel, and the fill from pixel 3 on. The opposite
  // corner counts back from (184, 40), so the inner bevel is at (182, 38) there.
  panneau.SetBorderWidth(1);
  panneau.SetColor(Vert);
  QImage image = panneau.grab().toImage();
  EXPECT_EQ(Pixel(image, 0, 0), Rouge);       // outer raised: light top-left
  EXPECT_EQ(Pixel(image, 184, 40), Bleu);     // and shadow bottom-right
  EXPECT_EQ(Pixel(image, 1, 1), Vert);        // the border in Color
  EXPECT_EQ(Pixel(image, 2, 2), Magenta);     // inner lowered: shadow top-left
  EXPECT_EQ(Pixel(image, 182, 38), Cyan);     // and light bottom-right
  EXPECT_EQ(Pixel(image, 92, 20), Vert);      // the fill
  panneau.SetBevelOuter(TBevelCut::bvLowered);
  image = panneau.grab().toImage();
  EXPECT_EQ(Pixel(image, 0, 0), Bleu);
  EXPECT_EQ(Pixel(image, 184, 40), Rouge);
}

TEST(TesselPanel, DisabledFillAndEnabledStateOfTheChildren) {
  TTesselPanel panneau;
  panneau.SetColor(Vert);
  auto* enfant = new QWidget(&panneau);
  auto* petitEnfant = new QWidget(enfant);
  // Disabled on its own account before the panel is touched, so that the end of the test can tell
  // whether re-enabling the panel reaches too deep.
  petitEnfant->setEnabled(false);
  panneau.SetDisabledColor(clNone);
  panneau.SetEnabled(false);
  EXPECT_TRUE(enfant->testAttribute(Qt::WA_Disabled));  // its own state, not only through the panel
  // (92, 20) is the centre of the 185 × 41 panel, far from the bevels and free of text, so it
  // shows the fill. With clNone the disabled panel keeps Color.
  EXPECT_EQ(Pixel(panneau.grab().toImage(), 92, 20), Vert);
  panneau.SetDisabledColor(Jaune);
  EXPECT_EQ(Pixel(panneau.grab().toImage(), 92, 20), Jaune);
  panneau.SetEnabled(true);
  EXPECT_TRUE(enfant->isEnabled());
  EXPECT_FALSE(petitEnfant->isEnabled());  // only the direct children take the state
  EXPECT_EQ(Pixel(panneau.grab().toImage(), 92, 20), Vert);
}

TEST(TesselPanel, ResizeEventsAroundTheStandardHandling) {
  TTesselPanel panneau;
  QStringList vus;
  panneau.OnPreResize = [&](QObject* source) { vus << (source == &panneau ? "avant" : "?"); };
  panneau.OnPostResize = [&](QObject* source) { vus << (source == &panneau ? "apres" : "?"); };
  panneau.show();
  // Showing a widget can deliver a resize event of its own; what it recorded is dropped so that
  // the list holds just the resize below.
  vus.clear();
  panneau.resize(200, 50);
  QApplication::processEvents();
  // Comparing the whole list checks the order and also that neither handler ran twice.
  EXPECT_EQ(vus, (QStringList{"avant", "apres"}));
}

TEST(Marges, CutTheTextRectangle) {
  QWidget proprietaire;
  TBRMarges m(&proprietaire);
  EXPECT_EQ(m.GetOwner(), &proprietaire);
  // The order is top, left, bottom, right. On 100 × 20 this leaves x = 10, y = 2, a width of 100 -
  // 10 - 4 = 86 and a height of 20 - 2 - 3 = 15.
  m.Assign(2, 10, 3, 4);
  EXPECT_EQ(m.Couper(QRect(0, 0, 100, 20), QSize(100, 20)), QRect(10, 2, 86, 15));
  // The margins are measured from the client area and not from the rectangle passed, so one that
  // already lies within them comes back unchanged.
  EXPECT_EQ(m.Couper(QRect(20, 5, 30, 5), QSize(100, 20)), QRect(20, 5, 30, 5));  // already inside
  // The rectangle is wider than the client area of 60 × 10, and the margins still start from the
  // latter: 60 - 14 = 46 and 10 - 5 = 5.
  EXPECT_EQ(m.Couper(QRect(0, 0, 100, 20), QSize(60, 10)), QRect(10, 2, 46, 5));  // the client's edges count
}

// The first and last columns holding a dark pixel.
std::pair<int, int> ColonnesEncre(const QImage& image) {
  // Both stay at -1 when the image holds no dark pixel.
  int premiere = -1;
  int derniere = -1;
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if (qGray(image.pixel(x, y)) < 128) {
        if (premiere < 0) premiere = x;
        // Columns are visited from left to right, so the last assignment is the rightmost ink; one
        // dark pixel settles a column.
        derniere = x;
        break;
      }
  return {premiere, derniere};
}

TEST(BRLabel, DrawsInsideItsMargins) {
  TBRLabel label;
  EXPECT_FALSE(label.AutoSize());
  label.resize(100, 20);
  // Black text on a filled white ground makes the threshold of 128 in ColonnesEncre separate ink
  // from background whatever the system theme.
  label.setAutoFillBackground(true);
  QPalette p = label.palette();
  p.setColor(QPalette::Window, Qt::white);
  p.setColor(QPalette::WindowText, Qt::black);
  label.setPalette(p);
  label.SetCaption("HHH");
  label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The ink must begin within the first 10 columns here, or the next check would prove nothing
  // about the margin. A label without any ink would give -1 and fail there.
  EXPECT_LT(ColonnesEncre(label.grab().toImage()).first, 10);
  label.Marges().SetLeft(10);
  EXPECT_GE(ColonnesEncre(label.grab().toImage()).first, 10);
  label.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label.Marges().SetRight(15);
  EXPECT_LT(ColonnesEncre(label.grab().toImage()).second, 100 - 15);
  EXPECT_EQ(label.size(), QSize(100, 20));  // no AutoSize
}

TEST(SkinPanelArrondi, TakesItsColoursFromTheSkin) {
  // Declared before the panels, so the skin is destroyed after them.
  TBRbsSkinData skin;
  skin.SetSkinJeuxCouleurs(JeuCouleursOlive());
  const TJeuxCouleurs& jeu = JeuCouleursOlive();
  {
    TBRSkinPanelArrondi panneau;
    panneau.SetBRSkinData(&skin);
    // An unset colour must stop the test here, since the next line dereferences the optional.
    ASSERT_TRUE(panneau.Color().has_value());
    EXPECT_EQ(*panneau.Color(), jeu.CouleurLight);
    EXPECT_EQ(panneau.GetCouleurBordure()->CouleurActive(), jeu.CouleurFoncee);
    EXPECT_EQ(panneau.GetCouleurBordure()->CouleurInactive(), jeu.CouleurFoncee);
  }
  // Created under a skinned parent, it takes the parent's skin when it first paints.
  TBRSkinPanel parent;
  parent.SetBRSkinData(&skin);
  auto* enfant = new TBRSkinPanelArrondi(&parent);
  EXPECT_FALSE(enfant->IsInitialized());
  enfant->resize(40, 30);
  // grab() paints the widget without showing it, which is enough to trigger the initialisation;
  // the child itself was never given the skin.
  enfant->grab();
  EXPECT_TRUE(enfant->IsInitialized());
  ASSERT_TRUE(enfant->Color().has_value());
  EXPECT_EQ(*enfant->Color(), jeu.CouleurLight);
}

}  // namespace
