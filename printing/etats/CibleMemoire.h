#pragma once
// A target that keeps the recorded pages in memory, on a sheet of a given
// size in pixels at a given resolution (the sheet is all drawable): for
// the sample reports, tests and benchmarks, and for rendering a page as a
// picture. Lancer does nothing else.

#include <QImage>

#include "printing/etats/Rapport.h"

class TCibleMemoire : public TCibleRapport {
 public:
  // The sheet in portrait, in pixels; the resolution in pixels per inch.
  TCibleMemoire(TRapport* rapport, QSize feuillePortrait, int pixelsParPouce);
  // A4 (210 x 297 mm) at that resolution.
  static QSize FeuilleA4(int pixelsParPouce);

  std::unique_ptr<TOptionsCible> CreerOptions() override;
  void GetTaillePapierPixels(QSize& taille) override;
  void GetTaillePage(QSize& taille) override;
  std::unique_ptr<TConvertisseurUnitesImp> CreerConvertisseur() override;
  void CreerMetafileEtCanvas(std::unique_ptr<TMetafile>& metafile,
                             std::unique_ptr<TMetafileCanvas>& canvas) override;
  void ConfigurerCible() override;
  void OrienterCible(TPrinterOrientation orientation) override;
  bool Lancer() override { return true; }

  // The sheet as currently oriented.
  QSize Feuille() const;
  TPrinterOrientation Orientation() const { return FOrientation; }
  // Page `numero` (from 1) replayed on a white picture of its own size, once
  // its recording is closed (ValiderGenerationPage); null without it.
  QImage RendrePage(int numero) const;

 private:
  QSize FFeuillePortrait;
  int FPixelsParPouce;
  TPrinterOrientation FOrientation = TPrinterOrientation::poPortrait;
};
