/*
 * Checks how a skin data object recolours its pictures when the colour set changes. Helpers paint
 * a nine-pixel test picture in a given set and read pictures back as colour lists, so a test
 * compares whole rows instead of single pixels. The fixture loads four skin pictures and one glyph
 * in Olive before each test. The first set given acts as the reference the pictures are drawn in,
 * and later sets recolour from it, so the order of the calls to SetSkinJeuxCouleurs matters
 * throughout.
 */
#include <gtest/gtest.h>

#include "controls/images/RessourcesImages.h"
#include "controls/skin/BRbsSkinData.h"
#include "controls/tests/OutilsControles.h"

namespace {

using namespace test_controles;

// A picture holding the seven shades of a set on magenta, and one colour off the set.
TGraphique ImageDuJeu(const TJeuxCouleurs& jeu) {
  // Pixels 0 to 6 hold the shades in flag order, pixel 7 is magenta and pixel 8 is the colour off
  // the set. The tests rely on these positions when they read c[7] or c[8] or compare mid(0, 7).
  QImage image(9, 1, QImage::Format_RGB32);
  for (int i = 0; i < 7; ++i) image.setPixel(i, 0, PixelCouleur(jeu.GetCouleur(TypeEnumFlagCouleurs(i))));
  image.setPixel(7, 0, PixelCouleur(clFuchsia));
  image.setPixel(8, 0, PixelCouleur(0x8EC6C4));
  return TGraphique(TClasseGraphique::Bitmap, image);
}

QList<TColor> Couleurs(const TGraphique& g) {
  QList<TColor> c;
  for (int x = 0; x < g.Width(); ++x) c << CouleurPixel(g.Image().pixel(x, 0));
  return c;
}

QList<TColor> Nuances(const TJeuxCouleurs& jeu) {
  QList<TColor> c;
  for (int i = 0; i < 7; ++i) c << jeu.GetCouleur(TypeEnumFlagCouleurs(i));
  return c;
}

// The name is compared with its case, and a name that matches no predefined set gives the Souris
// set instead of an error.
const TJeuxCouleurs& Jeu(const char* nom) {
  for (const TJeuxCouleurs& j : JeuxCouleursPredefinis())
    if (j.Nom == QLatin1String(nom)) return j;
  return JeuCouleursSouris();
}

// A skin data whose skin holds "bouton", "fondMask", "Ci_coin" and "autre", all drawn in Olive.
class SkinData : public testing::Test {
 protected:
  void SetUp() override {
    TContenuSkin contenu;
    for (const char* nom : {"bouton", "fondMask", "Ci_coin", "autre"})
      contenu.Images.append({QLatin1String(nom), Png(ImageDuJeu(JeuCouleursOlive()).Image())});
    // The order of the names fixes the indexes used below: 0 is "bouton", 1 "fondMask", 2
    // "Ci_coin" and 3 "autre".
    FSkin.ChargerContenu(contenu);
    FSkin.AjouterImage(ImageDuJeu(JeuCouleursOlive()), QStringLiteral("GlypheMixte"), false);
  }
  TBRbsSkinData FSkin;
};

TEST_F(SkinData, PolicesParGenre) {
  EXPECT_EQ(FSkin.NombrePolices(), 7);
  EXPECT_EQ(FSkin.GetPolice(0).Police.family(), QStringLiteral("Arial"));
  EXPECT_EQ(FSkin.GetPolice(0).Police.pointSize(), 8);
  EXPECT_FALSE(FSkin.GetPolice(1).Police.bold());
  EXPECT_TRUE(FSkin.GetPolice(3).Police.bold());
  EXPECT_EQ(FSkin.GetPolice(3).Couleur, clWhite);
  EXPECT_TRUE(FSkin.GetPolice(5).Police.bold());
  EXPECT_FALSE(FSkin.GetPolice(6).CouleurDefinie);
  // Asking for the index just past the end adds a font: with 7 fonts, index 7 brings the count to
  // 8.
  FSkin.GetPolice(7);
  EXPECT_EQ(FSkin.NombrePolices(), 8);
  TBRbsSkinData neuve;
  // A new skin data has 7 fonts, so 8 leaves a gap after the last one and is refused, as is a
  // negative index.
  EXPECT_THROW(neuve.GetPolice(8), EListError);
  EXPECT_THROW(neuve.GetPolice(-1), EListError);
}

TEST_F(SkinData, LePremierJeuPrendLesCopiesLesSuivantsRecolorentDepuisElles) {
  // The first set changes no pixel, because the pictures are taken to be drawn in it already.
  FSkin.SetSkinJeuxCouleurs(JeuCouleursOlive());
  EXPECT_EQ(Couleurs(FSkin.Images()[0]), Couleurs(ImageDuJeu(JeuCouleursOlive())));

  const TJeuxCouleurs& azur = Jeu("Azur");
  FSkin.SetSkinJeuxCouleurs(azur);
  const QList<TColor> premiereFois = Couleurs(FSkin.Images()[0]);
  EXPECT_EQ(premiereFois.mid(0, 7), Nuances(azur));
  EXPECT_EQ(premiereFois[7], clFuchsia);
  EXPECT_EQ(premiereFois[8], 0xE2C3A9);
  // Giving the same set again must yield the same pixels. Recolouring from the current pixels
  // instead of the first copies would shift the off-set colour a second time.
  FSkin.SetSkinJeuxCouleurs(azur);
  EXPECT_EQ(Couleurs(FSkin.Images()[0]), premiereFois);
  EXPECT_EQ(Couleurs(*FSkin.GetImageParNom(QStringLiteral("glyphemixte"))), premiereFois);

  FSkin.SetSkinJeuxCouleurs(JeuCouleursOlive());
  // Coming back to Olive is itself a recolouring, not a restoration. The seven shades return
  // exactly, while the off-set pixel goes from 0x8EC6C4 to 0x8FC7C5, one more in each channel.
  const QList<TColor> retour = Couleurs(FSkin.Images()[0]);
  EXPECT_EQ(retour.mid(0, 7), Nuances(JeuCouleursOlive()));
  EXPECT_EQ(retour[8], 0x8FC7C5);  // off the set: the set's hue, its own saturation and value
  EXPECT_EQ(FSkin.PremierJeuCouleurs().Nom, QStringLiteral("Olive"));
  EXPECT_EQ(FSkin.SkinJeuxCouleurs().Nom, QStringLiteral("Olive"));
}

TEST_F(SkinData, MaskEtCiSontSautesDansLaSkinPasCommeGlyphes) {
  // The glyph carries the same name as skin picture 1, which shows that the name rule depends on
  // where the picture is kept: the skin's copy stays Olive while the glyph turns Souris.
  FSkin.AjouterImage(ImageDuJeu(JeuCouleursOlive()), QStringLiteral("fondMask"), false);
  FSkin.SetSkinJeuxCouleurs(JeuCouleursOlive());
  FSkin.SetSkinJeuxCouleurs(JeuCouleursSouris());
  const QList<TColor> olive = Couleurs(ImageDuJeu(JeuCouleursOlive()));
  EXPECT_EQ(Couleurs(FSkin.Images()[1]), olive);
  EXPECT_EQ(Couleurs(FSkin.Images()[2]), olive);
  EXPECT_EQ(Couleurs(FSkin.Images()[0]).mid(0, 7), Nuances(JeuCouleursSouris()));
  EXPECT_EQ(Couleurs(*FSkin.GetImageParNom(QStringLiteral("FONDMASK"))).mid(0, 7), Nuances(JeuCouleursSouris()));
}

TEST_F(SkinData, UneRequeteSArreteASaPremiereImageEnEchec) {
  // The empty picture in the middle makes the request fail there: picture 0 is already recoloured
  // and is not rolled back, and picture 2 is never reached.
  QList<TGraphique> images = {ImageDuJeu(JeuCouleursOlive()), TGraphique(TClasseGraphique::Bitmap),
                              ImageDuJeu(JeuCouleursOlive())};
  EXPECT_FALSE(FSkin.ChangerCouleursImages(images, JeuCouleursOlive(), &JeuCouleursSouris(), false));
  EXPECT_EQ(Couleurs(images[0]).mid(0, 7), Nuances(JeuCouleursSouris()));
  EXPECT_EQ(Couleurs(images[2]), Couleurs(ImageDuJeu(JeuCouleursOlive())));

  // The same rule holds for the skin's own pictures. With index 0 empty, the request stops before
  // "autre" at index 3.
  FSkin.Images()[0] = TGraphique(TClasseGraphique::Bitmap);
  EXPECT_FALSE(FSkin.ChangerCouleursImagesSkin(JeuCouleursOlive(), &JeuCouleursSouris(), false));
  EXPECT_EQ(Couleurs(FSkin.Images()[3]), Couleurs(ImageDuJeu(JeuCouleursOlive())));  // after the failure
  EXPECT_TRUE(FSkin.Images()[0].EstVide());
  // The skin data stays usable.
  FSkin.Images()[0] = ImageDuJeu(JeuCouleursOlive());
  EXPECT_TRUE(FSkin.ChangerCouleursImagesSkin(JeuCouleursOlive(), &JeuCouleursSouris(), false));
  EXPECT_EQ(Couleurs(FSkin.Images()[3]).mid(0, 7), Nuances(JeuCouleursSouris()));
}

TEST_F(SkinData, UnGlypheAjouteApresLePremierJeuSuitLesChangements) {
  FSkin.SetSkinJeuxCouleurs(JeuCouleursOlive());
  // The glyph arrives after the reference copies were made, so it needs a copy of its own to
  // follow the next change.
  FSkin.AjouterImage(ImageDuJeu(JeuCouleursOlive()), QStringLiteral("Tardif"), false);
  FSkin.SetSkinJeuxCouleurs(Jeu("Violette"));
  const QList<TColor> c = Couleurs(*FSkin.GetImageParNom(QStringLiteral("tardif")));
  EXPECT_EQ(c.mid(0, 7), Nuances(Jeu("Violette")));
  EXPECT_EQ(c[8], 0xE0BBD2);
  EXPECT_EQ(FSkin.GetImageParNom(QStringLiteral("Absent")), nullptr);
}

TEST_F(SkinData, RecolorerVersUnJeuNonDonneNeChangeRien) {
  // Before any set, recolouring would aim at an all-zero set (hue 0, red): it is left alone.
  FSkin.AjouterImage(ImageDuJeu(JeuCouleursOlive()), QStringLiteral("Precoce"), true);
  EXPECT_EQ(Couleurs(*FSkin.GetImageParNom(QStringLiteral("Precoce"))), Couleurs(ImageDuJeu(JeuCouleursOlive())));
  FSkin.SetSkinJeuxCouleurs(JeuCouleursOlive());
  // Now a current set exists, so the recolouring has a target. Source and target are both Olive,
  // which leaves the seven shades equal.
  FSkin.AjouterImage(ImageDuJeu(JeuCouleursOlive()), QStringLiteral("Recoloree"), true, &JeuCouleursOlive());
  EXPECT_EQ(Couleurs(*FSkin.GetImageParNom(QStringLiteral("Recoloree"))).mid(0, 7), Nuances(JeuCouleursOlive()));
}

TEST_F(SkinData, UneCorrespondanceUniqueGardeGrisEtMagenta) {
  TGraphique image = ImageDuJeu(JeuCouleursOlive());
  // The grey replaces shade 0, so pixel 0 no longer holds a colour of the set.
  image.ImageModifiable().setPixel(0, 0, PixelCouleur(0x808080));
  // One colour is mapped to one other. CouleurMoyen1 sits at pixel 3, so that pixel alone turns to
  // 0x0000FF, and its neighbour CouleurMoyen2 at pixel 4 stays.
  EXPECT_TRUE(FSkin.ChangerCouleurImage(image, JeuCouleursOlive().CouleurMoyen1, 0x0000FF, true));
  const QList<TColor> c = Couleurs(image);
  EXPECT_EQ(c[3], 0x0000FF);
  EXPECT_EQ(c[0], 0x808080);
  EXPECT_EQ(c[4], JeuCouleursOlive().CouleurMoyen2);  // only the table's colours change
  EXPECT_EQ(c[7], clFuchsia);
}

TEST_F(SkinData, RechargerImagesRelitLesGlyphesDesRessources) {
  FSkin.AjouterImage(ImageDuJeu(JeuCouleursOlive()), QStringLiteral("crayon"), false);
  FSkin.SetSkinJeuxCouleurs(JeuCouleursOlive());
  // Reloading replaces the nine-pixel picture given above with the resource of the same name.
  FSkin.RechargerImages();
  EXPECT_EQ(FSkin.GetImageParNom(QStringLiteral("crayon"))->Image(),
            ChargerGraphiqueRessource(TClasseGraphique::Bitmap, QStringLiteral("crayon")).Image());
  FSkin.SetSkinJeuxCouleurs(JeuCouleursSouris());
  // The size shows that the change of set worked from the reloaded 16 by 16 picture and not from
  // an old 9 by 1 copy.
  EXPECT_EQ(FSkin.GetImageParNom(QStringLiteral("crayon"))->Image().size(), QSize(16, 16));
}

}  // namespace
