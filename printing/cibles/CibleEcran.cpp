/*
 * Measures and records report pages for a picture whose size comes from the options in screen
 * pixels. The constructor settles the output resolution, and the converter, the page size and the
 * metafile all use it, so they must keep agreeing. Changes of configuration or orientation only
 * hand the picture's size in millimetres back to the report.
 */
#include "printing/cibles/CibleEcran.h"

#include <QPrinter>
#include <QPrinterInfo>

#include "printing/utilitaires/Police.h"

// Any failure while querying the printer, an exception included, leaves the target usable at
// screen resolution. The flag is set last, once both resolutions have been stored.
TCibleRapportEcran::TCibleRapportEcran(TRapport* rapport) : TCibleRapport(rapport), FPrinterDisponible(false) {
  try {
    const QPrinterInfo imprimante = QPrinterInfo::defaultPrinter();
    if (!QPrinterInfo::availablePrinterNames().isEmpty() && !imprimante.isNull()) {
      QPrinter printer(imprimante, QPrinter::HighResolution);
      if (printer.isValid() && printer.logicalDpiX() > 0) {
        FPixelsParPouceImprimante = QSize(printer.logicalDpiX(), printer.logicalDpiY());
        FPrinterDisponible = true;
      }
    }
  } catch (...) {
    FPrinterDisponible = false;
  }
}

std::unique_ptr<TOptionsCible> TCibleRapportEcran::CreerOptions() { return std::make_unique<TOptionsCibleImage>(); }

QSize TCibleRapportEcran::PixelsParPouceSortie() const {
  return FPrinterDisponible ? FPixelsParPouceImprimante : TConvertisseurUnitesImp::PixelsPerInchScreen();
}

std::unique_ptr<TConvertisseurUnitesImp> TCibleRapportEcran::CreerConvertisseur() {
  return std::make_unique<TConvertisseurUnitesImp>(PixelsParPouceSortie(), TConvertisseurUnitesImp::PixelsPerInchScreen());
}

// The picture's pixels are scaled from screen to output resolution: 800 pixels at 96 per inch
// become 5000 at 600. Without a printer both resolutions are equal and the size stays as it is.
// The orientation is read at each call, so a change in the report shows in the next page.
void TCibleRapportEcran::GetTaillePage(QSize& taille) {
  const TRenduImage& rendu = OptionsImage().FRenduImage;
  QSize pixels = rendu.TailleDocumentPixel();
  if (rendu.FormatDocument() != TypeFormatDocument::impPersonnalise && FRapport &&
      FRapport->Options().FOrientation != TPrinterOrientation::poPortrait)
    pixels.transpose();
  const QSize ecran = TConvertisseurUnitesImp::PixelsPerInchScreen();
  const QSize sortie = PixelsParPouceSortie();
  taille = QSize(MulDivArrondi(pixels.width(), sortie.width(), ecran.width()),
                 MulDivArrondi(pixels.height(), sortie.height(), ecran.height()));
}

void TCibleRapportEcran::GetTaillePapierPixels(QSize& taille) {
  GetTaillePage(taille);
  if (FRapport) FRapport->DefinirTaillePage(taille);
}

void TCibleRapportEcran::CreerMetafileEtCanvas(std::unique_ptr<TMetafile>& metafile,
                                               std::unique_ptr<TMetafileCanvas>& canvas) {
  QSize taille;
  GetTaillePage(taille);
  metafile = std::make_unique<TMetafile>(taille, PixelsParPouceSortie());
  canvas = std::make_unique<TMetafileCanvas>(*metafile);
}

void TCibleRapportEcran::ConfigurerCible() {
  if (FRapport) FRapport->DefinirTaillePapier(OptionsImage().FRenduImage.TailleDocumentMM());
}

// The argument can be ignored because GetTaillePage reads the orientation from the report itself.
void TCibleRapportEcran::OrienterCible(TPrinterOrientation) { ConfigurerCible(); }

// There is no device whose settings could differ from the options, so the answer is always
// unmodified.
void TCibleRapportEcran::LireConfigurationCible(bool& cibleModifiee) {
  cibleModifiee = false;
  ConfigurerCible();
}
