/*
 * Gives a report a target whose pages are pictures in memory, all of one sheet size, stored in
 * portrait and turned on demand by Feuille. The report calls ConfigurerCible and OrienterCible
 * before CreerMetafileEtCanvas, so a new picture takes the orientation of the moment; RendrePage
 * reads the pages back from the report.
 */
#include "printing/etats/CibleMemoire.h"

#include <cmath>

TCibleMemoire::TCibleMemoire(TRapport* rapport, QSize feuillePortrait, int pixelsParPouce)
    : TCibleRapport(rapport), FFeuillePortrait(feuillePortrait), FPixelsParPouce(pixelsParPouce) {}

QSize TCibleMemoire::FeuilleA4(int pixelsParPouce) {
  // Millimetres go to inches, then to the nearest pixel: at 300 pixels per inch, 210 / 25.4 * 300
  // = 2480.3 and 297 / 25.4 * 300 = 3507.9 give 2480 x 3508.
  return QSize(int(std::lround(210.0 / 25.4 * pixelsParPouce)), int(std::lround(297.0 / 25.4 * pixelsParPouce)));
}

std::unique_ptr<TOptionsCible> TCibleMemoire::CreerOptions() { return std::make_unique<TOptionsCible>(); }

QSize TCibleMemoire::Feuille() const {
  return FOrientation == TPrinterOrientation::poPortrait ? FFeuillePortrait : FFeuillePortrait.transposed();
}

void TCibleMemoire::GetTaillePapierPixels(QSize& taille) {
  taille = Feuille();
  if (FRapport) FRapport->DefinirTaillePage(taille);
}

void TCibleMemoire::GetTaillePage(QSize& taille) { taille = Feuille(); }

std::unique_ptr<TConvertisseurUnitesImp> TCibleMemoire::CreerConvertisseur() {
  return std::make_unique<TConvertisseurUnitesImp>(QSize(FPixelsParPouce, FPixelsParPouce),
                                                   TConvertisseurUnitesImp::PixelsPerInchScreen());
}

void TCibleMemoire::CreerMetafileEtCanvas(std::unique_ptr<TMetafile>& metafile,
                                          std::unique_ptr<TMetafileCanvas>& canvas) {
  metafile = std::make_unique<TMetafile>(Feuille(), QSize(FPixelsParPouce, FPixelsParPouce));
  // The canvas paints on the picture just made, so the picture comes first and must go last.
  canvas = std::make_unique<TMetafileCanvas>(*metafile);
}

void TCibleMemoire::ConfigurerCible() {
  if (FRapport) FOrientation = FRapport->Options().FOrientation;
}

void TCibleMemoire::OrienterCible(TPrinterOrientation orientation) { FOrientation = orientation; }

QImage TCibleMemoire::RendrePage(int numero) const {
  const TMetafile* page = FRapport ? FRapport->GetPageApercu(numero) : nullptr;
  if (!page) return {};
  QImage image(page->TaillePixels(), QImage::Format_RGB32);
  // QImage counts dots per metre: 96 per inch / 0.0254 gives 3780.
  const int parMetre = int(std::lround(page->PixelsParPouce().width() / 0.0254));
  image.setDotsPerMeterX(parMetre);
  image.setDotsPerMeterY(parMetre);
  image.fill(Qt::white);
  QPainter painter(&image);
  DessinerMetafile(painter, 0, 0, *page);
  return image;
}
