#pragma once
// Test vocabulary of the controls: one Qt application for the whole test
// program (offscreen, 96 dots per inch), language modules that carry
// pictures, and pictures compared pixel by pixel.

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <memory>

#include <gtest/gtest.h>

#include "controls/couleurs/UtilitairesCouleur.h"
#include "foundation/tests/OutilsEssais.h"
#include "platform/tests/TraductionTest.h"

namespace test_controles {

class TApplicationControles : public testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    FQt = CreerApplicationQtEssai<QApplication>();
  }
  void TearDown() override { FQt.reset(); }

 private:
  std::unique_ptr<QApplication> FQt;
};
inline testing::Environment* const ApplicationControles = testing::AddGlobalTestEnvironment(new TApplicationControles);

inline QByteArray Png(const QImage& image) {
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  image.save(&tampon, "PNG");
  return octets;
}

inline QImage ImageUnie(int largeur, int hauteur, TColor couleur) {
  QImage image(largeur, hauteur, QImage::Format_RGB32);
  image.fill(PixelCouleur(couleur));
  return image;
}

// A language module translating `chaines` that also holds the pictures
// `images` ("PNG/Name", file bytes).
inline QByteArray ModuleAvecImages(const QList<std::pair<QString, QString>>& chaines,
                                   const QList<std::pair<QString, QByteArray>>& images) {
  QByteArray module = test_traduction::Module(chaines);
  QByteArray ressources;
  for (const auto& [nom, octets] : images)
    ressources += "  <ressource nom=\"" + nom.toUtf8() + "\">" + octets.toBase64() + "</ressource>\n";
  module.replace("</ModuleDeRessources>", ressources + "</ModuleDeRessources>");
  return module;
}

// Puts a module written into the program folder in force, as a change of language.
inline bool ChangerDeLangue(const QString& fichier, const QByteArray& module) {
  test_traduction::EcrireFichierProgramme(fichier, module);
  return TChangementDeLangue::ChargerModuleDeRessourcesFichier(test_traduction::CheminProgramme(fichier), nullptr);
}

// The number of pixels of a colour.
inline int CompterPixels(const QImage& image, TColor couleur) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += CouleurPixel(image.pixel(x, y)) == couleur;
  return n;
}

}  // namespace test_controles
