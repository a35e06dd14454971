#include <gtest/gtest.h>

#include <QFile>

#include "controls/skin/FichierSkin.h"
#include "controls/skin/SkinDataBase.h"
#include "controls/tests/OutilsControles.h"
#include "foundation/noyau/CodageOctets.h"
#include "platform/compression/CompressionZlib.h"

namespace {

const QString Donnees = QStringLiteral(KV_SOURCE_TESTS "/donnees/skin");

QByteArray Lire(const QString& nom) {
  QFile f(Donnees + "/" + nom);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Set KV_ECRIRE_GOLDEN=1 to write the golden files again after a deliberate change of the format.
void ComparerAuGolden(const QString& nom, const QByteArray& octets) {
  if (qEnvironmentVariableIsSet("KV_ECRIRE_GOLDEN")) {
    QFile f(Donnees + "/" + nom);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(octets);
  }
  EXPECT_EQ(octets.toHex(), Lire(nom).toHex()) << qPrintable(nom);
}

TEST(FichierSkin, LeDossierDEssaiDonneLesOctetsGolden) {
  const TContenuSkin contenu = LireDossierSkin(Donnees);
  const QByteArray fichier = EcrireFichierSkin(contenu);
  ComparerAuGolden(QStringLiteral("golden.entete"), fichier.left(TailleEnTeteSkin));
  ComparerAuGolden(QStringLiteral("golden.corps"), CorpsFichierSkin(fichier));
  EXPECT_EQ(fichier.mid(TailleEnTeteSkin), CompresserZlib(Lire(QStringLiteral("golden.corps"))));
  EXPECT_EQ(fichier.left(12).toHex(), QByteArray("4b56534b494e0d0a01000000"));

  const TContenuSkin relu = LireFichierSkin(fichier);
  EXPECT_TRUE(relu == contenu);
  ASSERT_EQ(relu.Images.size(), 2);
  EXPECT_EQ(relu.Images[1].Nom, QStringLiteral("gaugeMASK"));
  EXPECT_EQ(relu.Images[0].Png, Lire(QStringLiteral("button.png")));
  const TElementSkin* bouton = relu.Element(QStringLiteral("BUTTON"));
  ASSERT_NE(bouton, nullptr);
  EXPECT_EQ(bouton->Survol, QRect(3, 0, 3, 4));
  EXPECT_EQ(bouton->Police.Style, 1);
  EXPECT_EQ(bouton->CouleurSurvol, 0x636363);
  EXPECT_EQ(bouton->Marges[4], 2);
  EXPECT_EQ(bouton->RemplissageY, TypeRemplissageSkin::Repeter);
  const TElementSkin* jauge = relu.Element(QStringLiteral("gauge"));
  ASSERT_NE(jauge, nullptr);
  ASSERT_EQ(jauge->Rectangles.size(), 1);
  EXPECT_EQ(jauge->Rectangles[0].first, QStringLiteral("progression"));
  EXPECT_EQ(jauge->Rectangles[0].second, QRect(0, 1, 6, 1));
  EXPECT_EQ(relu.Polices.size(), 1);
}

QByteArray AvecCorps(const QByteArray& corps) {
  QByteArray fichier = EcrireFichierSkin(TContenuSkin());
  fichier.truncate(TailleEnTeteSkin);
  return fichier + CompresserZlib(corps);
}

QByteArray Entier32(uint32_t v) {
  uint8_t o[4];
  CodageOctets::EcrireLE(o, v);
  return QByteArray(reinterpret_cast<const char*>(o), 4);
}

TEST(FichierSkin, FichiersRefusesAvecUneErreurClaire) {
  const QByteArray bon = EcrireFichierSkin(LireDossierSkin(Donnees));
  const QByteArray corps = CorpsFichierSkin(bon);
  QByteArray pngFaux = corps;
  pngFaux[pngFaux.size() - 20] = char(pngFaux[pngFaux.size() - 20] ^ 0x40);
  struct {
    const char* Cas;
    QByteArray Fichier;
  } refus[] = {
      {"tronque", bon.left(bon.size() - 5)},
      {"en-tete seul", bon.left(TailleEnTeteSkin)},
      {"magie", QByteArray("KVSKIN\r\r") + bon.mid(8)},
      {"version", bon.left(8) + Entier32(2) + bon.mid(12)},
      {"nombre d'images enorme", AvecCorps(Entier32(0x7FFFFFFF) + corps.mid(4))},
      {"corps raccourci", AvecCorps(corps.left(corps.size() - 1))},
      {"corps allonge", AvecCorps(corps + "x")},
      {"png corrompu", AvecCorps(pngFaux)},
      {"vide", QByteArray()},
  };
  for (const auto& r : refus) {
    try {
      LireFichierSkin(r.Fichier);
      ADD_FAILURE() << r.Cas << ": accepted";
    } catch (const ESkinInvalide& e) {
      EXPECT_FALSE(e.Message().isEmpty()) << r.Cas;
    }
  }
}

TEST(FichierSkin, UneSkinDataSansFichierValideResteUtilisable) {
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("KVSkin2012.skn"));
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(EcrireFichierSkin(LireDossierSkin(Donnees)));
  f.close();

  TSkinDataBase skin;
  ASSERT_TRUE(skin.ChargerFichier(chemin));
  EXPECT_TRUE(skin.EstCharge());
  ASSERT_NE(skin.Image(QStringLiteral("button")), nullptr);
  EXPECT_EQ(skin.Image(QStringLiteral("button"))->Image().size(), QSize(12, 4));
  EXPECT_EQ(skin.Images()[0].Classe(), TClasseGraphique::Bitmap);

  QString erreur;
  EXPECT_FALSE(skin.ChargerFichier(dossier.filePath(QStringLiteral("absent.skn")), &erreur));
  EXPECT_FALSE(erreur.isEmpty());
  EXPECT_FALSE(skin.EstCharge());
  EXPECT_EQ(skin.Element(QStringLiteral("button")), nullptr);
}

}  // namespace

namespace {

TEST(SkinParDefaut, LaSkinConstruiteSeLitAvecSesElements) {
  TSkinDataBase skin;
  QString erreur;
  ASSERT_TRUE(skin.ChargerFichier(QStringLiteral(KV_TEST_HELPERS_DIR "/KVSkin2012.skn"), &erreur))
      << qPrintable(erreur);
  for (const char* nom : {"button", "scrollbar", "gauge", "slider", "panel", "edit", "combobox", "checkbox",
                          "radiobutton", "scrollbox"}) {
    const TElementSkin* element = skin.Element(QLatin1String(nom));
    ASSERT_NE(element, nullptr) << nom;
    const TGraphique* image = skin.Image(element->Image);
    ASSERT_NE(image, nullptr) << nom;
    EXPECT_TRUE(image->Image().rect().contains(element->Normal)) << nom;
    EXPECT_TRUE(image->Image().rect().contains(element->Inactif)) << nom;
  }
  const TElementSkin* jauge = skin.Element(QStringLiteral("gauge"));
  ASSERT_EQ(jauge->Rectangles.size(), 1);
  EXPECT_EQ(jauge->Rectangles[0].first, QStringLiteral("progression"));
  EXPECT_EQ(skin.Image(QStringLiteral("gauge"))->Image().pixel(0, 0), 0xFFFF00FFu);
}

}  // namespace
