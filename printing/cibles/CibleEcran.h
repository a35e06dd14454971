#pragma once
// The screen target: pages recorded for a picture of a chosen size (the
// preview, the picture export), measured at the default printer's
// resolution when a printer can be reached and at the screen's otherwise.
// Lancer outputs nothing.

#include "printing/etats/Rapport.h"

class TCibleRapportEcran : public TCibleRapport {
 public:
  static constexpr const char* NomClasse = "TCibleRapportEcran";
  // Whether a printer can be reached is decided here, once.
  explicit TCibleRapportEcran(TRapport* rapport);

  TOptionsCibleImage& OptionsImage() { return static_cast<TOptionsCibleImage&>(Options()); }
  bool PrinterDisponible() const { return FPrinterDisponible; }

  std::unique_ptr<TOptionsCible> CreerOptions() override;
  std::unique_ptr<TConvertisseurUnitesImp> CreerConvertisseur() override;
  // The picture's size in output pixels: a standard format turned with the
  // report's orientation, a custom size never.
  void GetTaillePage(QSize& taille) override;
  void GetTaillePapierPixels(QSize& taille) override;
  void CreerMetafileEtCanvas(std::unique_ptr<TMetafile>& metafile,
                             std::unique_ptr<TMetafileCanvas>& canvas) override;
  // The report's paper becomes the picture's size in tenths of a millimetre.
  void ConfigurerCible() override;
  void OrienterCible(TPrinterOrientation orientation) override;
  void LireConfigurationCible(bool& cibleModifiee) override;
  bool Lancer() override { return false; }

 protected:
  // The output resolution: the printer's when one is available, else the screen's.
  QSize PixelsParPouceSortie() const;

 private:
  bool FPrinterDisponible;
  QSize FPixelsParPouceImprimante;
};
