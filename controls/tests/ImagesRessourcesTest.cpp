/*
 * Checks how a picture is fetched by class and name: from the program's own resources, from a
 * loaded language module that overrides them, or as a colour-blind variant when that mode is on.
 * Modules come from ModuleAvecImages and are installed by ChangerDeLangue; their pictures differ
 * in size or colour, so a test can tell which source answered. The mode, the list of variants and
 * the translation are shared global state, which the fixture puts back. Further tests write text
 * on a loaded picture, convert between bitmap and PNG, and go through the built-in pictures pixel
 * by pixel.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <utility>

#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/curseurs/TableCurseurs.h"
#include "controls/images/RessourcesImages.h"
#include "controls/images/TraitementImage.h"
#include "controls/tests/OutilsControles.h"

namespace {

using namespace test_controles;

class ImagesRessources : public testing::Test {
 protected:
  // GoogleTest calls this even after a failed ASSERT_ has left the test early, so the mode, the
  // variants and the language never leak into the next test.
  void TearDown() override {
    DefinirModeDaltonien(false);
    OublierVariantesDaltonien();
    test_traduction::ReinitialiserTraduction();
  }
};

TEST_F(ImagesRessources, ParClasseEtNom) {
  const TGraphique crayon = ChargerGraphiqueRessource(TClasseGraphique::Bitmap, QStringLiteral("crayon"));
  EXPECT_STREQ(crayon.ClassName(), "TBitmap");
  EXPECT_EQ(crayon.Image().size(), QSize(16, 16));
  // The class fixes the pixel format: a bitmap has no alpha and is transparent through its key
  // colour, whereas the PNG below is held as ARGB32.
  EXPECT_EQ(crayon.Image().format(), QImage::Format_RGB32);
  EXPECT_TRUE(crayon.Transparent());
  EXPECT_EQ(crayon.TransparentColor(), clFuchsia);
  // The key colour only has an effect if the picture uses it, so the corner pixel must really be
  // fuchsia.
  EXPECT_EQ(CouleurPixel(crayon.Image().pixel(0, 0)), clFuchsia);

  const TGraphique carre = ChargerGraphiqueRessource(TClasseGraphique::Png, QStringLiteral("CarreBlanc16"));
  EXPECT_STREQ(carre.ClassName(), "TBRPngImage");
  EXPECT_EQ(carre.Image().size(), QSize(16, 16));
  EXPECT_EQ(carre.Image().format(), QImage::Format_ARGB32);
  // The assistant's strip: six pictures of 18 × 18.
  EXPECT_EQ(ChargerGraphiqueRessource(TClasseGraphique::Bitmap, QStringLiteral("MonsieurFiche")).Image().size(),
            QSize(108, 18));
}

// The parameter is the class asked for, so that the fallback is tested separately for each one.
class NomInconnu : public testing::TestWithParam<TClasseGraphique> {};

// A name found nowhere is not an error: the caller gets a 2 × 2 picture of the class asked for, in
// that class's own format, and can go on using it.
TEST_P(NomInconnu, DonneDeuxSurDeuxDeLaClasse) {
  const TGraphique image = ChargerGraphiqueRessource(GetParam(), QStringLiteral("PasUneImage"));
  EXPECT_EQ(image.Classe(), GetParam());
  EXPECT_EQ(image.Image().size(), QSize(2, 2));
  EXPECT_EQ(image.Image().format(), TGraphique::FormatDe(GetParam()));
}

// A class added to TClasseGraphique is covered only once it is listed here.
INSTANTIATE_TEST_SUITE_P(Classes, NomInconnu,
                         testing::Values(TClasseGraphique::Bitmap, TClasseGraphique::Icone, TClasseGraphique::Png,
                                         TClasseGraphique::Jpeg));

TEST_F(ImagesRessources, VarianteDaltonienSeulementDansCeMode) {
  // The module holds the variant under the plain name with "Daltonien" in front. It is plain red
  // while the program's CarreBlanc16 has no red pixel, so counting red pixels tells which of the
  // two was loaded.
  ASSERT_TRUE(ChangerDeLangue(QStringLiteral("images.lng"),
                              ModuleAvecImages({{"ErreursCalcul_RS_DivisionParZero", "Division by zero"}},
                                               {{"PNG/DaltonienCarreBlanc16", Png(ImageUnie(16, 16, 0x0000FF))}})));
  const QString nom = QStringLiteral("CarreBlanc16");
  // Loads again on each call, so that each count reflects the mode and the variants of that
  // moment. A TColor keeps red in its low byte, hence 0x0000FF.
  auto rouge = [&] { return CompterPixels(ChargerGraphiqueRessource(TClasseGraphique::Png, nom).Image(), 0x0000FF); };

  EnregistrerVarianteDaltonien(TClasseGraphique::Png, nom);
  EXPECT_TRUE(PossedeVarianteDaltonien(TClasseGraphique::Png, nom));
  // A variant is registered for a class and a name together; the same name as a bitmap has none.
  EXPECT_FALSE(PossedeVarianteDaltonien(TClasseGraphique::Bitmap, nom));
  // An entry is the class name, "-#" and the picture's name.
  EXPECT_EQ(VariantesDaltonien(), QStringList{"TBRPngImage-#CarreBlanc16"});
  // Registering is not enough: while the mode is off, the normal picture is loaded.
  EXPECT_EQ(rouge(), 0);
  DefinirModeDaltonien(true);
  // All 16 × 16 = 256 pixels are red, so the whole picture comes from the variant.
  EXPECT_EQ(rouge(), 256);
  // The mode stays on and the module still holds the variant. Forgetting the registration alone
  // brings the normal picture back.
  OublierVariantesDaltonien();
  EXPECT_EQ(rouge(), 0);
}

TEST_F(ImagesRessources, UnModuleDeLangueRemplaceUneImage) {
  const QString nom = QStringLiteral("RetaillageFenetre");
  ASSERT_TRUE(ChangerDeLangue(QStringLiteral("images.lng"),
                              ModuleAvecImages({{"ErreursCalcul_RS_DivisionParZero", "Division by zero"}},
                                               {{"PNG/" + nom, Png(ImageUnie(5, 3, 0x00FF00))}})));
  // The module's 5 × 3 cannot be confused with the program's own picture, which is 16 × 16 as the
  // last check shows.
  EXPECT_EQ(ChargerGraphiqueRessource(TClasseGraphique::Png, nom).Image().size(), QSize(5, 3));
  // What the module lacks comes from the program.
  EXPECT_EQ(ChargerGraphiqueRessource(TClasseGraphique::Png, QStringLiteral("CarreBlanc16")).Image().size(),
            QSize(16, 16));
  // Without the module the same name gives the program's picture again, so the loader must not
  // hold on to a picture from an earlier language.
  test_traduction::ReinitialiserTraduction();
  EXPECT_EQ(ChargerGraphiqueRessource(TClasseGraphique::Png, nom).Image().size(), QSize(16, 16));
}

// Picture names are case-blind: the program's spelling is found whatever the case asked.
TEST_F(ImagesRessources, NomsSansDistinctionDeCasse) {
  bool trouvee = false;
  // These bytes, read with the exact spelling, are the reference for the other spellings.
  const QByteArray exacte = LireRessourceImage(QStringLiteral("PNG"), QStringLiteral("CocheVerteAvecCadre"), &trouvee);
  ASSERT_TRUE(trouvee);
  for (const char* nom : {"COCHEVERTEAVECCADRE", "cocheverteavecCadre"}) {
    // Cleared on each turn, otherwise a true left by the previous read would hide a call that does
    // not set it.
    trouvee = false;
    EXPECT_EQ(LireRessourceImage(QStringLiteral("PNG"), QLatin1String(nom), &trouvee), exacte) << nom;
    EXPECT_TRUE(trouvee) << nom;
  }
  // Not a longer or shorter name, nor another kind.
  for (const auto& [genre, nom] : {std::pair{"PNG", "COCHEVERTEAVECCADR"}, std::pair{"PNG", "COCHEVERTEAVECCADRES"},
                                   std::pair{"BMP", "COCHEVERTEAVECCADRE"}}) {
    // Set to true first, to prove that a failed read writes false and does not merely leave the
    // flag alone.
    trouvee = true;
    EXPECT_TRUE(LireRessourceImage(QLatin1String(genre), QLatin1String(nom), &trouvee).isEmpty()) << nom;
    EXPECT_FALSE(trouvee) << genre << "/" << nom;
  }
  // The same holds one level up, through the loader that builds a TGraphique.
  EXPECT_EQ(ChargerGraphiqueRessource(TClasseGraphique::Png, QStringLiteral("COCHEVERTE")).Image().size(),
            QSize(16, 16));
  // A language module's picture asked in another case still replaces the program's.
  ASSERT_TRUE(ChangerDeLangue(QStringLiteral("images.lng"),
                              ModuleAvecImages({{"ErreursCalcul_RS_DivisionParZero", "Division by zero"}},
                                               {{"PNG/CocheVerte", Png(ImageUnie(5, 3, 0x00FF00))}})));
  // The module spells it "CocheVerte". A size of 5 × 3 shows that its picture was found; the
  // program's would be 16 × 16.
  EXPECT_EQ(ChargerGraphiqueRessource(TClasseGraphique::Png, QStringLiteral("COCHEVERTE")).Image().size(),
            QSize(5, 3));
}

TEST_F(ImagesRessources, JpegEtIconeLusParQt) {
  QByteArray jpeg;
  {
    // The buffer writes straight into jpeg; the inner scope ends it before the bytes are passed
    // on.
    QBuffer tampon(&jpeg);
    tampon.open(QIODevice::WriteOnly);
    // Qt writes the sample itself, so the test stops here if its JPEG support is absent. The icon
    // below depends on ICO support in the same way.
    ASSERT_TRUE(ImageUnie(8, 6, 0x808080).save(&tampon, "JPEG"));
  }
  QByteArray icone;
  {
    QBuffer tampon(&icone);
    tampon.open(QIODevice::WriteOnly);
    ASSERT_TRUE(ImageUnie(16, 16, 0x00FF00).save(&tampon, "ICO"));
  }
  ASSERT_TRUE(ChangerDeLangue(QStringLiteral("images.lng"),
                              ModuleAvecImages({{"ErreursCalcul_RS_DivisionParZero", "Division by zero"}},
                                               {{"JPEG/Photo", jpeg}, {"ICO/Icone", icone}})));
  const TGraphique photo = ChargerGraphiqueRessource(TClasseGraphique::Jpeg, QStringLiteral("Photo"));
  EXPECT_STREQ(photo.ClassName(), "TJPEGImage");
  // JPEG is lossy, so only size and format are compared; the icon's colour is checked exactly.
  EXPECT_EQ(photo.Image().size(), QSize(8, 6));
  EXPECT_EQ(photo.Image().format(), QImage::Format_RGB32);
  const TGraphique ico = ChargerGraphiqueRessource(TClasseGraphique::Icone, QStringLiteral("Icone"));
  EXPECT_STREQ(ico.ClassName(), "TIcon");
  EXPECT_EQ(ico.Image().size(), QSize(16, 16));
  EXPECT_EQ(CouleurPixel(ico.Image().pixel(3, 3)), 0x00FF00);
}

// One row of the table: the picture's size, the text's size and the expected top left corner of
// the text.
struct TCasCentrage {
  QSize Image, Texte;
  QPoint Attendu;
};

class Centrage : public testing::TestWithParam<TCasCentrage> {};

// Each size is halved and truncated before the subtraction. For a width of 16 and a text of 7 that
// gives 8 - 3 = 5, whereas halving the difference, (16 - 7) / 2, would give 4.
TEST_P(Centrage, MoitiesEntieresTronquees) {
  EXPECT_EQ(TTraitementImageEcriture::PositionCentree(GetParam().Image, GetParam().Texte), GetParam().Attendu);
}

// A text larger than its picture gets a negative position and overflows on both sides: 16 / 2 - 41
// / 2 = 8 - 20 = -12.
INSTANTIATE_TEST_SUITE_P(Table, Centrage,
                         testing::Values(TCasCentrage{{16, 16}, {7, 12}, {5, 2}},
                                         TCasCentrage{{15, 15}, {8, 11}, {3, 2}},
                                         TCasCentrage{{16, 16}, {41, 20}, {-12, -2}},
                                         TCasCentrage{{2, 2}, {3, 3}, {0, 0}}));

// The result keeps the PNG class, but its transparency now comes from the fuchsia key colour, as
// in a bitmap.
TEST_F(ImagesRessources, TexteSurUnPngRevientSurFondMagenta) {
  const TTraitementImageEcriture traitement(TClasseGraphique::Png, QStringLiteral("CarreBlanc16"), QStringLiteral("C"),
                                            QStringLiteral("Arial"), 9, clBlack, fsBold);
  const TGraphique image = traitement.Traitement();
  EXPECT_STREQ(image.ClassName(), "TBRPngImage");
  EXPECT_EQ(image.Image().size(), QSize(16, 16));
  EXPECT_TRUE(image.Transparent());
  EXPECT_EQ(image.TransparentColor(), clFuchsia);
  // Compared as a raw Qt pixel to include the alpha byte: the background is opaque fuchsia, not a
  // transparent pixel.
  EXPECT_EQ(image.Image().pixel(0, 0), 0xFFFF00FFu);
  // A loose lower bound, since the exact number of black pixels depends on the font that is found.
  EXPECT_GT(CompterPixels(image.Image(), clBlack), 5);
  // No blended edges: the text is plain black on the white square.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const TColor c = CouleurPixel(image.Image().pixel(x, y));
      // Text colour, white, key colour and the olive set's CouleurSombre are the only values
      // accepted; a smoothed glyph would add greys and fail.
      EXPECT_TRUE(c == clBlack || c == clWhite || c == clFuchsia || c == JeuCouleursOlive().CouleurSombre)
          << x << "," << y;
    }
}

TEST_F(ImagesRessources, TexteSurUnBitmapDessineSurLuiMeme) {
  const TTraitementImageEcriture traitement(TClasseGraphique::Bitmap, QStringLiteral("BtnVide"), QStringLiteral("%"),
                                            QStringLiteral("Arial"), 9, clWhite, fsBold);
  const TGraphique image = traitement.Traitement();
  EXPECT_EQ(image.Classe(), TClasseGraphique::Bitmap);
  // The text is drawn within the existing picture, which keeps its 90 × 15 size and its class.
  EXPECT_EQ(image.Image().size(), QSize(90, 15));
  EXPECT_GT(CompterPixels(image.Image(), clWhite), 0);
}

TEST(PngImage, PrendUnBitmapEtSEnregistreEnPng) {
  TGraphique bitmap(TClasseGraphique::Bitmap, ImageUnie(3, 2, 0x123456));
  TGraphique png(TClasseGraphique::Png);
  // Assign takes over the pixels but not the class: the target stays a PNG and converts them to
  // its own format.
  png.Assign(bitmap);
  EXPECT_EQ(png.Image().format(), QImage::Format_ARGB32);
  QImage relue;
  ASSERT_TRUE(relue.loadFromData(png.VersPng(), "PNG"));
  EXPECT_EQ(relue.size(), QSize(3, 2));
  // The three bytes of 0x123456 differ, so swapped red and blue would show. Pixel (2, 1) is the
  // last one of the 3 × 2 picture.
  EXPECT_EQ(CouleurPixel(relue.pixel(2, 1)), 0x123456);

  // Drawn on a bitmap filled with the colour key where it is transparent.
  TGraphique transparent(TClasseGraphique::Png);
  // The new pixels start transparent, which is why (0, 0) comes out in the key colour further
  // down.
  transparent.SetSize(4, 4);
  transparent.ImageModifiable().setPixel(1, 1, 0xFF00FF00u);
  TGraphique fond(TClasseGraphique::Bitmap);
  // The target starts empty and takes its size from the PNG.
  transparent.InitTransparentBitmap(fond, clFuchsia);
  EXPECT_EQ(fond.Image().size(), QSize(4, 4));
  EXPECT_TRUE(fond.Transparent());
  EXPECT_EQ(CouleurPixel(fond.Image().pixel(0, 0)), clFuchsia);
  EXPECT_EQ(CouleurPixel(fond.Image().pixel(1, 1)), 0x00FF00);
  // The bitmap's alpha byte must be full even where the source was transparent: there the key
  // colour carries the transparency.
  EXPECT_EQ(fond.Image().pixel(0, 0) >> 24, 0xFFu);
  // The mask made from the key colour must exist, or the pixmap would be drawn as a full
  // rectangle.
  EXPECT_FALSE(fond.PixmapTransparente().mask().isNull());
}

// Every picture the screens ask for by name is in the program, drawn in "Olive" on magenta.
TEST(ImagesIntegrees, ToutesPresentesEnOliveSurMagenta) {
  const char* bitmaps[] = {"+AjoutItem",
                           "+RetraitItem",
                           "BtnVide",
                           "BtnListeVide",
                           "Btn3Points",
                           "Btn3PointsPetit",
                           "ModifEnMultiSelection",
                           "TriCurseur",
                           "FlecheVersLeHautPourListe",
                           "FlecheVersLeBasPourListe",
                           "AgrandissementFicheCours",
                           "crayon",
                           "DeployerDetailLigne",
                           "choixFamille",
                           "IntervertirColonne",
                           "IntervertirLigneDerriere",
                           "IntervertirLigneDevant",
                           "CumulSombre",
                           "CumulFonce",
                           "CumulMoyen",
                           "CumulClair",
                           "CumulLight",
                           "CumulerListe",
                           "BtnPeriodeSkine",
                           "DeployerPourListe",
                           "DeployerDetailLigneFerme",
                           "DeployerDetailLigneOuvert",
                           "InsererImage",
                           "CorrecteurOrthographe",
                           "AfficherCoursPromo+TD",
                           "AfficherCoursTD+Promo",
                           "AfficherCoursTD+TD",
                           "AfficherCoursGroupe+Promo+TD",
                           "BtnCoursNonPlaces",
                           "Corbeille",
                           "Duplication",
                           "AfficherCours+DemandeReservation",
                           "OeilPourScrollInactif",
                           "PortraitSilhouette",
                           "CumulSombre1Etat",
                           "CumulFonce1Etat",
                           "CumulMoyen1Etat",
                           "CumulClair1Etat",
                           "MasquerCoursAnnules",
                           "PassageAuPrecedent",
                           "PassageAuSuivant",
                           "TriPourParametres",
                           "TexteCentre",
                           "TexteFerGauche",
                           "TexteFerDroite",
                           "Rotation+90",
                           "Rotation-90",
                           "CroixPourFermetureFenetre",
                           "MonsieurFiche",
                           "OutilsPourBandeauTitre",
                           "PhotoPourBandeauTitre",
                           "ContactPourBandeauTitre",
                           "PunaisePourBandeauTitre",
                           "AssistantSaisieAppreciation",
                           "PleinEcranPourBandeauTitre"};
  const char* pngs[] = {"CarreBlanc16",        "RetaillageFenetre",  "CocheVerte",         "CocheGrise",
                        "CocheVerteAvecCadre", "CocheVideAvecCadre", "CocheGriseAvecCadre"};
  QStringList attendues;
  for (const char* n : bitmaps) attendues << QStringLiteral("BMP/") + n;
  for (const char* n : pngs) attendues << QStringLiteral("PNG/") + n;
  // Both bounds are included, and the names come from the cursor table itself, so a cursor added
  // within these bounds is checked without a change here.
  for (int i = PremierCurseurNomme; i <= DernierCurseurNomme; ++i)
    attendues << QStringLiteral("CUR/") + NomsCurseurs[i];

  // The only colours allowed in a built-in picture: the key colour, white, black and the olive
  // shades from fcLight to fcSombre. The loop relies on these flags being consecutive.
  QList<TColor> palette = {clFuchsia, clWhite, clBlack};
  const TJeuxCouleurs& olive = JeuCouleursOlive();
  for (int f = fcLight; f <= fcSombre; ++f) palette << olive.GetCouleur(TypeEnumFlagCouleurs(f));
  for (const QString& nom : attendues) {
    bool trouvee = false;
    QImage image;
    // Splits at the first slash: "BMP/crayon" gives the kind "BMP" and the name "crayon".
    const QByteArray octets = LireRessourceImage(nom.section('/', 0, 0), nom.section('/', 1), &trouvee);
    ASSERT_TRUE(trouvee && image.loadFromData(octets)) << qPrintable(nom);
    // Cursors need not have the key colour in their corner, but the palette check below applies to
    // them too.
    EXPECT_EQ(CouleurPixel(image.pixel(0, 0)) == clFuchsia || nom.startsWith("CUR/"), true) << qPrintable(nom);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        ASSERT_TRUE(palette.contains(CouleurPixel(image.pixel(x, y)))) << qPrintable(nom) << " " << x << "," << y;
    if (nom.startsWith("CUR/")) {
      // The hot spot travels as a text entry inside the cursor's picture. Only its presence is
      // checked, not its value.
      EXPECT_FALSE(image.text(CleTextePointChaud).isEmpty()) << qPrintable(nom);
    }
  }
}

}  // namespace
