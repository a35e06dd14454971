// The bullet title: its layout both ways, its height, the grey dot and the
// line without skin, the skin's element, colours and font.

#include <QBuffer>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include "controls/couleurs/JeuxCouleurs.h"
#include "lists/puces/PuceTitre.h"
#include "lists/tests/OutilsListes.h"

namespace {

TColor PixelPuce(const QImage& image, int x, int y) { return CouleurPixel(image.pixel(x, y)); }

TEST(DispositionPuceTitre, BothWaysWithAndWithoutASecondPicture) {
  struct Cas {
    bool droiteAGauche;
    QSize seconde;
    int largeurTrait;
    TPlanPuceTitre attendu;
  };
  // Left to right, the bullet's box is 8 + 6 = 14 wide, the text ends at 64 and the line starts 2
  // further, at 66. A second picture goes 4 after the text, at 68, and the line then starts at 80.
  // A thicker line grows upwards: its lower edge stays at 14. Right to left is not an exact
  // mirror: the box is 13 wide, and without a second picture the line stops at 131, 5 before the
  // text.
  const Cas cas[] = {
      {false, {}, 1, {QRect(0, 6, 14, 8), QRect(14, 3, 50, 14), QRect(), QRect(66, 13, 134, 1)}},
      {false, {}, 2, {QRect(0, 6, 14, 8), QRect(14, 3, 50, 14), QRect(), QRect(66, 12, 134, 2)}},
      {false, {10, 10}, 1, {QRect(0, 6, 14, 8), QRect(14, 3, 50, 14), QRect(68, 5, 10, 10), QRect(80, 13, 120, 1)}},
      {true, {}, 1, {QRect(186, 6, 13, 8), QRect(136, 3, 50, 14), QRect(), QRect(0, 13, 131, 1)}},
      {true, {10, 10}, 1, {QRect(186, 6, 13, 8), QRect(136, 3, 50, 14), QRect(122, 5, 10, 10), QRect(0, 13, 120, 1)}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.droiteAGauche << " " << c.seconde.width() << " " << c.largeurTrait);
    const TPlanPuceTitre plan =
        TDispositionPuceTitre::Plan({200, 17}, 14, 50, {8, 8}, c.seconde, c.largeurTrait, c.droiteAGauche);
    EXPECT_EQ(plan.Puce, c.attendu.Puce);
    EXPECT_EQ(plan.Texte, c.attendu.Texte);
    EXPECT_EQ(plan.SecondeImage, c.attendu.SecondeImage);
    EXPECT_EQ(plan.Trait, c.attendu.Trait);
  }
  // The height is the tallest of bullet, text and second picture, plus 3: 14 + 3, 20 + 3, then 18
  // + 3.
  EXPECT_EQ(TDispositionPuceTitre::Hauteur(8, 14, 0), 17);
  EXPECT_EQ(TDispositionPuceTitre::Hauteur(20, 14, 0), 23);
  EXPECT_EQ(TDispositionPuceTitre::Hauteur(8, 14, 18), 21);
}

TEST(PuceTitre, WithoutSkinAGreyDotAndAGreyLine) {
  TBRSkinPuceTitre titre;
  titre.resize(240, 30);
  titre.SetCaption(QStringLiteral("Paramètres de connexion"));
  const int th = QFontMetrics(titre.font()).size(0, QStringLiteral("W")).height();
  // The text must be taller than the 8-pixel bullet, or the bullet would decide the height and the
  // next check would not hold.
  ASSERT_GT(th, 8);
  // The height of 30 asked for above is replaced: the title sets its own from the font.
  EXPECT_EQ(titre.height(), th + 3);
  EXPECT_EQ(titre.font().family(), "Arial");
  EXPECT_EQ(titre.CouleurTrait(), 0xB3B3B3u);
  EXPECT_EQ(titre.LargeurPuce(), 8);
  const QImage puce = titre.GetPuce().toImage();
  ASSERT_EQ(puce.size(), QSize(8, 8));
  EXPECT_EQ(PixelPuce(puce, 4, 4), 0xB3B3B3u);
  // The corner is transparent, which makes the dot round and lets the background show around it.
  EXPECT_EQ(qAlpha(puce.pixel(0, 0)), 0);
  const QImage image = titre.Peindre();
  const int h = titre.height();
  // The middle of the text's height, on which the bullet is centred: its top is at c - 4.
  const int c = h - th / 2;
  EXPECT_EQ(PixelPuce(image, 4, c - 4 + 4), 0xB3B3B3u);
  EXPECT_EQ(PixelPuce(image, 238, h - 4), 0xB3B3B3u);
  // White just above and just below the line proves that it is a single pixel thick.
  EXPECT_EQ(PixelPuce(image, 238, h - 5), clWhite);
  EXPECT_EQ(PixelPuce(image, 238, h - 3), clWhite);
  titre.SetLargeurTrait(2);
  const QImage epais = titre.Peindre();
  EXPECT_EQ(PixelPuce(epais, 238, h - 5), 0xB3B3B3u);
  EXPECT_EQ(PixelPuce(epais, 238, h - 4), 0xB3B3B3u);
  EXPECT_EQ(PixelPuce(epais, 238, h - 6), clWhite);
  EXPECT_EQ(PixelPuce(epais, 238, h - 3), clWhite);
  // Right to left: the bullet at the right, the line from the left edge.
  titre.setLayoutDirection(Qt::RightToLeft);
  const QImage miroir = titre.Peindre();
  // The bullet's box starts 14 pixels from the right edge, and 4 more reach the middle of the dot.
  EXPECT_EQ(PixelPuce(miroir, 240 - 14 + 4, c), 0xB3B3B3u);
  EXPECT_EQ(PixelPuce(miroir, 4, c), clWhite);
  EXPECT_EQ(PixelPuce(miroir, 1, h - 4), 0xB3B3B3u);
}

TEST(PuceTitre, TheSkinsElementColoursAndFont) {
  // A picture of 12 × 6: magenta around a blue bullet of 10 × 6 from x = 2.
  QImage planche(12, 6, QImage::Format_RGB32);
  planche.fill(PixelCouleur(clFuchsia));
  // The blue covers x from 4 to 9 and y from 1 to 4, so a ring of magenta stays around it inside
  // the bullet.
  for (int y = 1; y < 5; ++y)
    for (int x = 4; x < 10; ++x) planche.setPixel(x, y, PixelCouleur(0xFF0000));
  QByteArray png;
  QBuffer tampon(&png);
  tampon.open(QIODevice::WriteOnly);
  // PNG keeps the colours exact, which matters for the magenta: it has to be recognised as the
  // transparent colour after decoding.
  planche.save(&tampon, "PNG");
  TContenuSkin contenu;
  contenu.Images << TImageSkin{QStringLiteral("puces"), png};
  TElementSkin element;
  element.Nom = QStringLiteral("puce");
  // The element finds its picture by this name, so it must match the one given to the image above.
  element.Image = QStringLiteral("puces");
  element.Normal = QRect(2, 0, 10, 6);
  contenu.Elements << element;
  TBRbsSkinData skin;
  skin.ChargerContenu(contenu);
  skin.SetSkinJeuxCouleurs(
      TJeuxCouleurs{0xF0E0D0, 0xE0D0C0, 0xD0C0B0, 0xC0B0A0, 0xB0A090, 0x806040, 0x604020, QStringLiteral("Essai")});
  skin.GetPolice(2).Police = QFont(QStringLiteral("DejaVu Sans"), 11);
  skin.GetPolice(2).Couleur = 0x123456;

  TBRSkinPuceTitre titre;
  titre.resize(240, 30);
  titre.SetCaption(QStringLiteral("Sécurité"));
  titre.SetBRSkinData(&skin);
  EXPECT_TRUE(titre.AvecElement());
  EXPECT_EQ(titre.Color(), skin.SkinJeuxCouleurs().CouleurLight);
  EXPECT_EQ(titre.CouleurTrait(), skin.SkinJeuxCouleurs().CouleurMoyen1);
  EXPECT_EQ(titre.font().family(), "DejaVu Sans");
  EXPECT_EQ(titre.font().pointSize(), 11);
  EXPECT_EQ(titre.CouleurPolice(), 0x123456u);
  // The size comes from the element's rectangle, 10 × 6, and no longer from the 8-pixel dot.
  EXPECT_EQ(titre.LargeurPuce(), 10);
  EXPECT_EQ(titre.HauteurPuce(), 6);
  const QImage puce = titre.GetPuce().toImage();
  ASSERT_EQ(puce.size(), QSize(10, 6));
  // Pixel (4, 2) of the bullet is (6, 2) on the sheet, as the element starts at x = 2: inside the
  // blue. Pixel (0, 0) is (2, 0) there, magenta, hence transparent.
  EXPECT_EQ(PixelPuce(puce, 4, 2), 0xFF0000u);
  EXPECT_EQ(qAlpha(puce.pixel(0, 0)), 0);
  EXPECT_EQ(titre.height(), QFontMetrics(titre.font()).size(0, QStringLiteral("W")).height() + 3);
}

}  // namespace
