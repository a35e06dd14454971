#pragma once
// Test vocabulary of printing: one Qt application (widgets: the dialogs) for the whole program
// (offscreen, 96 dots per inch, no print server), pictures at a chosen
// resolution, and a simple-message handler that records every box.

#include <QApplication>
#include <QImage>
#include <QList>
#include <memory>

#include <gtest/gtest.h>

#include "foundation/application/MessageSimple.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/tests/OutilsEssais.h"

namespace test_impression {

class TApplicationImpression : public testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    // No printer can be reached: the converter falls back on the screen.
    qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
    DossierProgrammeEssai();
    FQt = CreerApplicationQtEssai<QApplication>();
  }
  void TearDown() override { FQt.reset(); }

 private:
  std::unique_ptr<QApplication> FQt;
};
inline testing::Environment* const ApplicationImpression =
    testing::AddGlobalTestEnvironment(new TApplicationImpression);

// A white picture of that size at that resolution.
inline QImage ImageEssai(int largeur, int hauteur, int ppp) {
  QImage image(largeur, hauteur, QImage::Format_RGB32);
  image.setDotsPerMeterX(qRound(ppp / 0.0254));
  image.setDotsPerMeterY(qRound(ppp / 0.0254));
  image.fill(Qt::white);
  return image;
}

// Whether every pixel is white.
inline bool ImageBlanche(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
  return true;
}

// The metrics of a recording test device of that size and resolution.
inline int MetriqueEssai(QPaintDevice::PaintDeviceMetric m, QSize taille, int ppp, double rapportPixels) {
  switch (m) {
    case QPaintDevice::PdmWidth:
      return taille.width();
    case QPaintDevice::PdmHeight:
      return taille.height();
    case QPaintDevice::PdmDpiX:
    case QPaintDevice::PdmDpiY:
    case QPaintDevice::PdmPhysicalDpiX:
    case QPaintDevice::PdmPhysicalDpiY:
      return ppp;
    case QPaintDevice::PdmWidthMM:
      return taille.width() * 254 / (10 * ppp);
    case QPaintDevice::PdmHeightMM:
      return taille.height() * 254 / (10 * ppp);
    case QPaintDevice::PdmDepth:
      return 32;
    case QPaintDevice::PdmDevicePixelRatio:
      return 1;
    case QPaintDevice::PdmDevicePixelRatioScaled:
      return int(rapportPixels);
    default:
      return 0;
  }
}

struct TBoiteEnregistree {
  QString Texte;
  QString Titre;
  int8_t Genre = 0;
  uint8_t Boutons = 0;
  bool Afficher = false;
};

class TGestionnaireBoitesEnregistreur : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  explicit TGestionnaireBoitesEnregistreur(QList<TBoiteEnregistree>* boites) : TImplemente(true), FBoites(boites) {}
  int AfficherMessage(bool afficher, const QString& message, const QString& titre, int8_t genre, uint8_t boutons,
                      QWidget*, bool, bool) override {
    FBoites->append({message, titre, genre, boutons, afficher});
    return ResultatModal::Ok;
  }
  void AfficherMessageAvecDelai(const QString&, const QString&, int, int8_t, uint8_t, bool) override {}
  bool GetOption() override { return false; }

 private:
  QList<TBoiteEnregistree>* FBoites;
};

// The recording handler registered for the time of a test.
class TBoitesEnregistrees {
 public:
  TBoitesEnregistrees() {
    AjouterService<IPileGestionMessageSimple>(
        Creer<TPileGestionMessageSimple>(Creer<TGestionnaireBoitesEnregistreur>(&Boites)));
  }
  ~TBoitesEnregistrees() { TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID); }
  QList<TBoiteEnregistree> Boites;
};

}  // namespace test_impression
