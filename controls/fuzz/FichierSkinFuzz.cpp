// libFuzzer target of the skin file ("KVSkin2012.skn"): whatever the bytes,
// reading gives the skin or an ESkinInvalide with its reason, never a crash,
// an overflow, a leak or a huge allocation; a skin that reads is written and
// reads back the same.

#include <QBuffer>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "controls/skin/FichierSkin.h"
#include "foundation/fuzz/GrainesFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TContenuSkin contenu;
  try {
    contenu = LireFichierSkin(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  } catch (const ESkinInvalide&) {
    return 0;
  }
  if (!(LireFichierSkin(EcrireFichierSkin(contenu)) == contenu)) {
    std::fprintf(stderr, "skin not read back\n");
    std::abort();
  }
  return 0;
}

namespace {

QByteArray PngFuzz(int largeur, int hauteur, QRgb couleur) {
  QImage image(largeur, hauteur, QImage::Format_ARGB32);
  image.fill(couleur);
  QByteArray png;
  QBuffer tampon(&png);
  tampon.open(QIODevice::WriteOnly);
  image.save(&tampon, "PNG");
  return png;
}

}  // namespace

// Skins as the writer makes them: pictures, elements with their parts, fonts.
void EcrireGrainesFuzz(const TEcrireGraineFuzz& ecrire) {
  TContenuSkin contenu;
  contenu.Images = {{QStringLiteral("button"), PngFuzz(12, 4, 0xFF808000)},
                    {QStringLiteral("gaugeMASK"), PngFuzz(6, 2, 0xFFFF00FF)}};
  TElementSkin bouton;
  bouton.Nom = QStringLiteral("button");
  bouton.Image = QStringLiteral("button");
  bouton.Normal = QRect(0, 0, 3, 4);
  bouton.Survol = QRect(3, 0, 3, 4);
  bouton.Enfonce = QRect(6, 0, 3, 4);
  bouton.Inactif = QRect(9, 0, 3, 4);
  bouton.Texte = QRect(1, 1, 1, 2);
  bouton.Police = {QStringLiteral("Arial"), 8, 1, 0};
  bouton.Marges = {1, 1, 1, 1, 2, 2, 2, 2};
  bouton.RemplissageY = TypeRemplissageSkin::Repeter;
  TElementSkin jauge = bouton;
  jauge.Nom = QStringLiteral("gauge");
  jauge.Image = QStringLiteral("gaugeMASK");
  jauge.Rectangles = {{QStringLiteral("progression"), QRect(0, 1, 6, 1)}};
  contenu.Elements = {bouton, jauge};
  contenu.Polices = {{QStringLiteral("Tahoma"), -11, 0, 0x00FF00}};
  ecrire(QStringLiteral("skin"), EcrireFichierSkin(contenu));
  ecrire(QStringLiteral("vide"), EcrireFichierSkin(TContenuSkin()));
}
