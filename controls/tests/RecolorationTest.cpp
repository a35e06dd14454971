/*
 * Checks how TBitmapChangeColor recolours an image in place. The tests build tiny images pixel by
 * pixel, give the changer pairs of source and destination colours, from two whole sets or one by
 * one, and read the pixels back. In the set tests a shade with a pair takes its partner, while a
 * colour off the set takes the changer's hue and has its value moved along a curve built from the
 * pairs. The curve and the hue are read after ChangeImage has run.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/images/BitmapChangeColor.h"

namespace {

using U = TUtilitairesCouleur;

TColor Pixel(const QImage& image, int x) { return CouleurPixel(image.pixel(x, 0)); }

// One row: the seven shades of a set, then the fixed colours, then colours off the set.
constexpr TColor Fixes[] = {clFuchsia, clWhite, clBlack, 0x808080};
constexpr TColor HorsJeu = 0x8EC6C4;

QImage ImageDuJeuRecoloration(const TJeuxCouleurs& jeu) {
  QImage image(12, 1, QImage::Format_RGB32);
  for (int i = 0; i < 7; ++i) image.setPixel(i, 0, PixelCouleur(jeu.GetCouleur(TypeEnumFlagCouleurs(i))));
  for (int i = 0; i < 4; ++i) image.setPixel(7 + i, 0, PixelCouleur(Fixes[i]));
  image.setPixel(11, 0, PixelCouleur(HorsJeu));
  return image;
}

class RecolorationOlive : public testing::TestWithParam<int> {};

TEST_P(RecolorationOlive, LesSeptNuancesDeviennentCellesDuJeu) {
  const TJeuxCouleurs& destination = JeuxCouleursPredefinis()[GetParam()];
  QImage image = ImageDuJeuRecoloration(JeuCouleursOlive());
  TBitmapChangeColor changement;
  changement.PreparerChangementJeux(JeuCouleursOlive(), destination, false);
  ASSERT_TRUE(changement.ChangeImage(image));
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Pixel(image, i), destination.GetCouleur(TypeEnumFlagCouleurs(i))) << i;
  EXPECT_EQ(Pixel(image, 7), clFuchsia);
  EXPECT_EQ(Pixel(image, 8), clWhite);
  EXPECT_EQ(Pixel(image, 9), clBlack);
  // A grey destination also shifts the middle grey. On the Souris curve tested below, 0x80 is
  // value 50, which lies between (40, 30) and (55, 45) and gives 40; 40 % of 255 is 102, or 0x66.
  const bool versGris = U::EstUnNiveauDeGris(destination.CouleurSombre);
  EXPECT_EQ(Pixel(image, 10), versGris ? 0x666666 : 0x808080);
  EXPECT_EQ(image.pixel(11, 0) >> 24, 0xFFu);
}

INSTANTIATE_TEST_SUITE_P(VingtEtUnJeux, RecolorationOlive, testing::Range(0, NombreJeuxCouleursPredefinis));

struct TCasHorsJeu {
  int Jeu;
  TColor Attendue;
};

class RecolorationHorsJeu : public testing::TestWithParam<TCasHorsJeu> {};

TEST_P(RecolorationHorsJeu, PrendLaTeinteDuJeuSurLesCourbes) {
  QImage image = ImageDuJeuRecoloration(JeuCouleursOlive());
  TBitmapChangeColor changement;
  changement.PreparerChangementJeux(JeuCouleursOlive(), JeuxCouleursPredefinis()[GetParam().Jeu], false);
  ASSERT_TRUE(changement.ChangeImage(image));
  EXPECT_EQ(Pixel(image, 11), GetParam().Attendue);
}

// The first row fits the Souris curve tested below: the largest byte of 0x8EC6C4 is 0xC6, value
// 78, which lies between (70, 60) and (80, 70) and gives 68. That is 173, or 0xAD, and without
// saturation the three bytes are equal.
INSTANTIATE_TEST_SUITE_P(Table, RecolorationHorsJeu,
                         testing::Values(TCasHorsJeu{0, 0xADADAD}, TCasHorsJeu{20, 0xE2C3A9}, TCasHorsJeu{8, 0xE0BBD2},
                                         TCasHorsJeu{3, 0x8FC7C5}));

TEST(Recoloration, CourbeDesValeursOliveVersSouris) {
  QImage image = ImageDuJeuRecoloration(JeuCouleursOlive());
  TBitmapChangeColor changement;
  changement.PreparerChangementJeux(JeuCouleursOlive(), JeuCouleursSouris(), false);
  ASSERT_TRUE(changement.ChangeImage(image));
  // Pairs of source value and destination value on a scale of 0 to 100, sorted by source.
  const std::vector<TPoint2D> attendus = {{0, 0},   {40, 30}, {55, 45}, {70, 60},
                                          {80, 70}, {85, 80}, {95, 85}, {100, 95}};
  const std::vector<TPoint2D>& points = changement.CourbeValeur().Points();
  ASSERT_EQ(points.size(), attendus.size());
  for (std::size_t i = 0; i < points.size(); ++i) EXPECT_TRUE(points[i].EstEgalA(attendus[i])) << i;
  EXPECT_EQ(changement.Teinte(), 0);
}

TEST(Recoloration, TableVideDonneTeinteZeroAvecSaturationEtValeur) {
  QImage image(1, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, PixelCouleur(0x1C8C89));
  TBitmapChangeColor changement;
  ASSERT_TRUE(changement.ChangeImage(image));
  // With no pairs the hue falls to 0 and the rest is kept. The bytes 0x1C, 0x8C and 0x89 give a
  // value of 140 / 255, about 55, and a saturation of (140 − 28) / 140 = 80.
  EXPECT_EQ(Pixel(image, 0), U::HSVtoRGB(0, 80, 55));
  EXPECT_EQ(changement.Correspondance(0x1C8C89), U::HSVtoRGB(0, 80, 55));
}

TEST(Recoloration, CorrespondanceVersNoirNonRetenueEtGrisIgnore) {
  TBitmapChangeColor changement;
  changement.AjouterCouleursEnCorrespondance(0x1C8C89, 0);
  changement.AjouterCouleursEnCorrespondance(0x808080, 0x0000FF);
  changement.SetChangeSeulementCouleursDuJeuDeCouleur(true);
  // The lookup answers black, yet ChangeImage below leaves the pixel as it was: a pair leading to
  // black is not applied.
  EXPECT_EQ(changement.Correspondance(0x1C8C89), 0);
  QImage image(2, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, PixelCouleur(0x1C8C89));
  image.setPixel(1, 0, PixelCouleur(0x808080));
  ASSERT_TRUE(changement.ChangeImage(image));
  EXPECT_EQ(Pixel(image, 0), 0x1C8C89);
  EXPECT_EQ(Pixel(image, 1), 0x808080);
}

TEST(Recoloration, MagentaBlancEtNoirRestentMemeSansIgnorerLesGris) {
  TBitmapChangeColor changement;
  changement.SetIgnoreNiveauxGris(false);
  // Magenta and white are given pairs and the greys are no longer ignored, so an unchanged pixel
  // shows that these colours are kept apart before the pairs count.
  changement.AjouterCouleursEnCorrespondance(clFuchsia, 0x00FF00);
  changement.AjouterCouleursEnCorrespondance(clWhite, 0x00FF00);
  QImage image(3, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, PixelCouleur(clFuchsia));
  image.setPixel(1, 0, PixelCouleur(clWhite));
  image.setPixel(2, 0, PixelCouleur(clBlack));
  ASSERT_TRUE(changement.ChangeImage(image));
  EXPECT_EQ(Pixel(image, 0), clFuchsia);
  EXPECT_EQ(Pixel(image, 1), clWhite);
  EXPECT_EQ(Pixel(image, 2), clBlack);
}

TEST(Recoloration, ImageVideRefuseeEtLaisseeTelle) {
  TBitmapChangeColor changement;
  QImage vide;
  EXPECT_FALSE(changement.ChangeImage(vide));
  EXPECT_TRUE(vide.isNull());
}

TEST(Recoloration, MemeValeurSourceUnSeulPointLePlusPetit) {
  TBitmapChangeColor changement;
  // Both sources have value 55; the smaller number gives the point.
  changement.AjouterCouleursEnCorrespondance(0x1C8C89, 0x000080);
  // The largest byte is 0x8C in both sources, hence the shared value 55. The first source is the
  // smaller number, so the point's height is the value of 0x000080, about 50, and not the 100 of
  // 0x0000FF.
  changement.AjouterCouleursEnCorrespondance(0x898C1C, 0x0000FF);
  QImage image(1, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, PixelCouleur(0x8EC6C4));
  ASSERT_TRUE(changement.ChangeImage(image));
  double h, s, v;
  U::RGBtoHSV(0x000080, h, s, v);
  double y = 0;
  ASSERT_TRUE(changement.CourbeValeur().CalculeYFromX(55, y));
  EXPECT_EQ(y, v);
  // The two sources add one point between the curve's two ends.
  EXPECT_EQ(changement.CourbeValeur().NombrePoints(), 3);
}

}  // namespace
