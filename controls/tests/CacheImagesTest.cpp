/*
 * Checks a picture cache that hands out shared pictures by class and name, and the function that
 * loads through it. The fixture creates a cache and registers it as a service, which is how
 * ChargerImageCache finds it. Tests tell a shared picture from an equal one with PartageAvec and
 * EgalA. The service, the colour-blind mode and the translations are global state, so they are put
 * back after each test.
 */
#include <gtest/gtest.h>

#include "controls/cache/GestionCacheImages.h"
#include "controls/images/RessourcesImages.h"
#include "controls/tests/OutilsControles.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "platform/traduction/DictionnaireTraductions.h"

// The string's name is also the key under which the test language file supplies "X", so the two
// must stay identical.
RESOURCESTRING(CacheImagesTest_RS_LettreCours, "C");

namespace {

using namespace test_controles;

const QString CarreBlanc = QStringLiteral("CarreBlanc16");
const QString CleCoursCumulable = QStringLiteral("TBRPngImage-#CoursCumulable");

// A registered cache, as the application sets it up.
class CacheImages : public testing::Test {
 protected:
  void SetUp() override {
    TSingletonDictionnaireTraductions::GetDictionnaire();
    FCache = Creer<TGestionCacheImages>();
    AjouterService<IGestionCacheImages>(FCache.get());
  }
  void TearDown() override {
    // The registered reference goes first, then the fixture's own, so the cache is no longer
    // reachable as a service when it is released. The remaining calls reset state that would
    // otherwise leak into the next test.
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
    FCache = nullptr;
    DefinirModeDaltonien(false);
    OublierVariantesDaltonien();
    test_traduction::ReinitialiserTraduction();
  }
  // Registers a treatment, a picture computed by writing text on another one. The key must have
  // the form that CalculerCle builds for a Png, or loading "CoursCumulable" would not find it.
  void AjouterCoursCumulable() {
    FCache->AjouterTraitement(CleCoursCumulable, std::make_unique<TTraitementImageEcriture>(
                                                     TClasseGraphique::Png, CarreBlanc, CacheImagesTest_RS_LettreCours,
                                                     QStringLiteral("Arial"), 9, clBlack, fsBold));
  }
  // Runs the same treatment directly, outside the cache, to give the picture expected for a given
  // text.
  static TGraphique AvecTexte(const QString& texte) {
    return TTraitementImageEcriture(TClasseGraphique::Png, CarreBlanc, texte, QStringLiteral("Arial"), 9, clBlack,
                                    fsBold)
        .Traitement();
  }
  bool ChangerVersAnglais() {
    return ChangerDeLangue(QStringLiteral("anglais.lng"),
                           ModuleAvecImages({{"CacheImagesTest_RS_LettreCours", "X"}}, {}));
  }

  IPtr<TGestionCacheImages> FCache;
};

// The key is the class name, "-#", then the picture's name. Without a class the Png one is taken.
TEST_F(CacheImages, CleDeClasseEtNom) {
  QString cle;
  FCache->CalculerCle(CarreBlanc, std::nullopt, cle);
  EXPECT_EQ(cle, QStringLiteral("TBRPngImage-#CarreBlanc16"));
  FCache->CalculerCle(CarreBlanc, TClasseGraphique::Bitmap, cle);
  EXPECT_EQ(cle, QStringLiteral("TBitmap-#CarreBlanc16"));
  FCache->CalculerCle(QStringLiteral("Photo"), TClasseGraphique::Jpeg, cle);
  EXPECT_EQ(cle, QStringLiteral("TJPEGImage-#Photo"));
}

TEST_F(CacheImages, SansCopieLaMemeImageAvecCopieUneImageDetachee) {
  const TGraphique a = FCache->GetImage(TClasseGraphique::Png, CarreBlanc, false);
  const TGraphique b = ChargerImageCache(CarreBlanc);
  EXPECT_TRUE(a.PartageAvec(b));
  EXPECT_EQ(FCache->NombreImages(), 1);
  const TGraphique c = FCache->GetImage(TClasseGraphique::Png, CarreBlanc, true);
  // The name in lower case reaches the same entry, as the count staying at 1 confirms.
  const TGraphique d = ChargerImageCache(QStringLiteral("carreblanc16"), TClasseGraphique::Png, true);
  // A copy has the same pixels but its own data, and it is not added to the cache as another
  // picture.
  EXPECT_FALSE(c.PartageAvec(a));
  EXPECT_FALSE(c.PartageAvec(d));
  EXPECT_TRUE(c.EgalA(a));
  EXPECT_TRUE(d.EgalA(a));
  EXPECT_EQ(FCache->NombreImages(), 1);

  // A caller that paints on its picture leaves the cached one as it was.
  TGraphique e = ChargerImageCache(CarreBlanc);
  // Asking for the modifiable image detaches it first, so the painting touches this caller's data
  // and not the cached picture.
  e.ImageModifiable().fill(0u);
  EXPECT_TRUE(ChargerImageCache(CarreBlanc).PartageAvec(a));
  EXPECT_FALSE(e.EgalA(a));
}

TEST_F(CacheImages, UneImageManquanteResteEnCacheEnDeuxSurDeux) {
  // A name without a resource gives a 2 by 2 picture in place of an error. It is cached like any
  // other, so the second request shares it.
  const TGraphique a = ChargerImageCache(QStringLiteral("Absente"), TClasseGraphique::Bitmap);
  EXPECT_EQ(a.Image().size(), QSize(2, 2));
  EXPECT_TRUE(a.PartageAvec(ChargerImageCache(QStringLiteral("Absente"), TClasseGraphique::Bitmap)));
}

TEST_F(CacheImages, UnChangementDeLangueVideLeCacheEtRefaitLesTraitements) {
  AjouterCoursCumulable();
  const TGraphique avant = ChargerImageCache(QStringLiteral("CoursCumulable"));
  EXPECT_TRUE(avant.EgalA(AvecTexte(QStringLiteral("C"))));
  const TGraphique carre = ChargerImageCache(CarreBlanc);
  EXPECT_EQ(FCache->NombreImages(), 2);

  // The change of language empties the cache at once, and the pictures are made again on demand.
  ASSERT_TRUE(ChangerVersAnglais());
  EXPECT_EQ(FCache->NombreImages(), 0);
  const TGraphique apres = ChargerImageCache(QStringLiteral("CoursCumulable"));
  // The registered treatment survives the change and writes the string in its new language, "X"
  // instead of "C".
  EXPECT_TRUE(apres.EgalA(AvecTexte(QStringLiteral("X"))));
  EXPECT_FALSE(apres.EgalA(avant));
  // The pictures that screens hold stay whole.
  EXPECT_TRUE(avant.EgalA(AvecTexte(QStringLiteral("C"))));
  EXPECT_EQ(carre.Image().size(), QSize(16, 16));
  // The plain picture is loaded anew, so it no longer shares data with the one taken before the
  // change.
  EXPECT_FALSE(ChargerImageCache(CarreBlanc).PartageAvec(carre));
}

TEST_F(CacheImages, ViderVariantesDaltonienGardeLesAutres) {
  // Marks this picture as having a colour-blind variant, so of the two loaded below it is the one
  // to be dropped.
  EnregistrerVarianteDaltonien(TClasseGraphique::Png, CarreBlanc);
  const TGraphique carre = ChargerImageCache(CarreBlanc);
  const TGraphique coche = ChargerImageCache(QStringLiteral("CocheVerte"));
  FCache->ViderVariantesDaltonien();
  EXPECT_EQ(FCache->NombreImages(), 1);
  EXPECT_TRUE(ChargerImageCache(QStringLiteral("CocheVerte")).PartageAvec(coche));
  EXPECT_FALSE(ChargerImageCache(CarreBlanc).PartageAvec(carre));
}

TEST_F(CacheImages, UnCacheDetruitNEcouteplusLesChangementsDeLangue) {
  // Both references must go for the cache to be destroyed. The language change that follows would
  // call into a dead object if the cache had not withdrawn as a listener.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
  FCache = nullptr;
  EXPECT_TRUE(ChangerVersAnglais());
}

// Runs without the fixture, so no cache is registered. Loading still works, but each call reads
// the picture again and nothing is shared.
TEST(CacheImagesAbsent, ChargeSansCache) {
  ASSERT_FALSE(GetGestionCacheImages());
  const TGraphique a = ChargerImageCache(CarreBlanc);
  EXPECT_EQ(a.Image().size(), QSize(16, 16));
  EXPECT_STREQ(a.ClassName(), "TBRPngImage");
  EXPECT_FALSE(a.PartageAvec(ChargerImageCache(CarreBlanc)));
}

}  // namespace
