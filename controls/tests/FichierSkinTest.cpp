/*
 * Writes skins as a fixed-size header followed by a zlib-compressed body, compares the bytes with
 * golden files and reads them back. Helpers then build files with one wrong value, by patching the
 * body or a PNG header, and reading these must raise ESkinInvalide. The last two tests go through
 * TSkinDataBase, which reports a failure by its result and a message instead, and check the
 * default skin's elements against their images.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <zlib.h>

#include "controls/skin/FichierSkin.h"
#include "controls/skin/SkinDataBase.h"
#include "controls/tests/OutilsControles.h"
#include "foundation/noyau/CodageOctets.h"
#include "platform/compression/CompressionZlib.h"

namespace {

const QString Donnees = QStringLiteral(KV_SOURCE_TESTS "/donnees/skin");

// Gives empty bytes when the file cannot be opened, so a missing golden file shows up as a
// mismatch in the comparison.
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
  // Also runs after a rewrite: f has gone out of scope by then, so its bytes are flushed before
  // Lire opens the file again.
  EXPECT_EQ(octets.toHex(), Lire(nom).toHex()) << qPrintable(nom);
}

TEST(FichierSkin, LeDossierDEssaiDonneLesOctetsGolden) {
  const TContenuSkin contenu = LireDossierSkin(Donnees);
  const QByteArray fichier = EcrireFichierSkin(contenu);
  ComparerAuGolden(QStringLiteral("golden.entete"), fichier.left(TailleEnTeteSkin));
  ComparerAuGolden(QStringLiteral("golden.corps"), CorpsFichierSkin(fichier));
  // Compressing the golden body must give the rest of the file byte for byte, so a change in the
  // compression settings fails here even if the body is the same.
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
  // The header of an empty skin also suits other bodies, as the unaltered body accepted below
  // shows. The compression is valid as well, so a refusal comes from what the body contains.
  QByteArray fichier = EcrireFichierSkin(TContenuSkin());
  fichier.truncate(TailleEnTeteSkin);
  return fichier + CompresserZlib(corps);
}

QByteArray Entier32(uint32_t v) {
  uint8_t o[4];
  CodageOctets::EcrireLE(o, v);
  return QByteArray(reinterpret_cast<const char*>(o), 4);
}

// The test skin's body with the first element's normal rectangle, its first
// margin and its font size replaced by the bytes given (each empty: kept).
QByteArray CorpsAvecValeurs(const QByteArray& rect, const QByteArray& marge, const QByteArray& taillePolice) {
  TContenuSkin contenu = LireDossierSkin(Donnees);
  TElementSkin& el = contenu.Elements[0];
  // Markers to be found again in the written body. The first occurrence is replaced, so their
  // bytes must not appear earlier by chance. They also lie within the accepted limits: with
  // nothing replaced, the file still reads.
  el.Normal = QRect(7771, 7772, 7773, 7774);
  el.Marges[0] = 7775;
  el.Police.Taille = 997;
  QByteArray corps = EcrireCorpsSkin(contenu);
  const auto remplacer = [&corps](const QByteArray& ancien, const QByteArray& nouveau) {
    const qsizetype i = corps.indexOf(ancien);
    if (i >= 0 && !nouveau.isEmpty()) corps.replace(i, ancien.size(), nouveau);
  };
  remplacer(Entier32(7771) + Entier32(7772) + Entier32(7773) + Entier32(7774), rect);
  remplacer(Entier32(7775), marge);
  remplacer(Entier32(997), taillePolice);
  return corps;
}

QByteArray Rect32(int32_t x, int32_t y, int32_t l, int32_t h) {
  return Entier32(uint32_t(x)) + Entier32(uint32_t(y)) + Entier32(uint32_t(l)) + Entier32(uint32_t(h));
}

// A PNG of one pixel whose header claims other sides (its CRC made again).
QByteArray PngAnnoncant(uint32_t largeur, uint32_t hauteur) {
  QImage image(1, 1, QImage::Format_RGB32);
  image.fill(Qt::white);
  QByteArray png;
  QBuffer tampon(&png);
  tampon.open(QIODevice::WriteOnly);
  image.save(&tampon, "PNG");
  const auto grand = [](uint32_t v) {
    const char o[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(o, 4);
  };
  // A PNG starts with an 8-byte signature, then the length and type of IHDR, 4 bytes each, so
  // width and height, big-endian, begin at 16. The CRC covers the type and 13 bytes of data, 17
  // from offset 12, and is stored at 12 + 17 = 29. Left as it was, it would have the image refused
  // for a bad CRC and not for its size.
  png.replace(16, 8, grand(largeur) + grand(hauteur));
  const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(png.constData() + 12), 17));
  png.replace(29, 4, grand(crc));
  return png;
}

TEST(FichierSkin, ValeursHorsLimitesRefuseesAvantUsage) {
  EXPECT_NO_THROW(LireFichierSkin(AvecCorps(CorpsAvecValeurs({}, {}, {}))));
  // Extreme values that are still accepted: origins of -32767 and 32767, a side of 32767 and a
  // side of 0. The table below goes one step further, with -32768 and 32768.
  EXPECT_NO_THROW(LireFichierSkin(AvecCorps(CorpsAvecValeurs(Rect32(-32767, 32767, 32767, 0), {}, {}))));
  TContenuSkin grandeImage = LireDossierSkin(Donnees);
  grandeImage.Images[0].Png = PngAnnoncant(100000, 100000);
  TContenuSkin imageLongue = LireDossierSkin(Donnees);
  imageLongue.Images[0].Png = PngAnnoncant(8193, 1);
  TContenuSkin tropDElements = LireDossierSkin(Donnees);
  while (tropDElements.Elements.size() <= qsizetype(NombreMaxElementsSkin))
    tropDElements.Elements.append(tropDElements.Elements[0]);
  TContenuSkin tropDeRectangles = LireDossierSkin(Donnees);
  while (tropDeRectangles.Elements[0].Rectangles.size() <= qsizetype(NombreMaxRectanglesSkin))
    tropDeRectangles.Elements[0].Rectangles.append({QStringLiteral("r"), QRect(0, 0, 1, 1)});
  // In the first case 0x7FFFFFF0 + 0x20 exceeds a signed 32-bit integer, so adding them without
  // care would give a negative edge. The image of 8193 by 1 has few pixels: it is the length of
  // its side that is refused.
  struct {
    const char* Cas;
    QByteArray Fichier;
    const char* Raison;
  } refus[] = {
      {"bord qui deborde", AvecCorps(CorpsAvecValeurs(Rect32(0x7FFFFFF0, 0, 0x20, 1), {}, {})), "rectangle"},
      {"largeur negative", AvecCorps(CorpsAvecValeurs(Rect32(0, 0, -1, 1), {}, {})), "rectangle"},
      {"hauteur enorme", AvecCorps(CorpsAvecValeurs(Rect32(0, 0, 1, 32768), {}, {})), "rectangle"},
      {"gauche trop loin", AvecCorps(CorpsAvecValeurs(Rect32(-32768, 0, 1, 1), {}, {})), "rectangle"},
      {"marge", AvecCorps(CorpsAvecValeurs({}, Entier32(0x80000000u), {})), "marge"},
      {"taille de police", AvecCorps(CorpsAvecValeurs({}, {}, Entier32(1001))), "taille de police"},
      {"elements", EcrireFichierSkin(tropDElements), "nombre d'éléments"},
      {"rectangles", EcrireFichierSkin(tropDeRectangles), "nombre de rectangles"},
      {"image immense", EcrireFichierSkin(grandeImage), "image « button »"},
      {"image trop longue", EcrireFichierSkin(imageLongue), "image « button »"},
  };
  for (const auto& r : refus) {
    try {
      LireFichierSkin(r.Fichier);
      ADD_FAILURE() << r.Cas << ": accepted";
    } catch (const ESkinInvalide& e) {
      // The reason is checked too, so that a file refused for something else does not count as a
      // success.
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8(r.Raison))) << r.Cas << ": " << qPrintable(e.Message());
    }
  }
}

TEST(FichierSkin, FichiersRefusesAvecUneErreurClaire) {
  const QByteArray bon = EcrireFichierSkin(LireDossierSkin(Donnees));
  const QByteArray corps = CorpsFichierSkin(bon);
  QByteArray pngFaux = corps;
  // The exclusive or changes the byte whatever its value and keeps the size, so the lengths stored
  // in the body stay right.
  pngFaux[pngFaux.size() - 20] = char(pngFaux[pngFaux.size() - 20] ^ 0x40);
  // The body must be used up exactly: one byte less or one more is refused, though both are
  // properly compressed. The mark differs by its eighth byte alone, with the length unchanged.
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
  // Loading over a good skin: the failure empties it instead of keeping the former content, and
  // looking up an element then gives null without raising.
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
    // QRect::contains is false for a null rectangle, so both states have to be defined as well as
    // lie inside the image.
    EXPECT_TRUE(image->Image().rect().contains(element->Normal)) << nom;
    EXPECT_TRUE(image->Image().rect().contains(element->Inactif)) << nom;
  }
  const TElementSkin* jauge = skin.Element(QStringLiteral("gauge"));
  ASSERT_EQ(jauge->Rectangles.size(), 1);
  EXPECT_EQ(jauge->Rectangles[0].first, QStringLiteral("progression"));
  // Magenta with an alpha of FF: the pixel stays opaque after loading and is not turned
  // transparent.
  EXPECT_EQ(skin.Image(QStringLiteral("gauge"))->Image().pixel(0, 0), 0xFFFF00FFu);
}

}  // namespace
