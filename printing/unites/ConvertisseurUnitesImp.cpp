/*
 * Converts lengths between physical units and pixels for two devices, the print output and the
 * screen, each with its own horizontal and vertical resolution. Conversions read a resolution
 * through Sortie or Ecran, which throw when one is missing, so a converter emptied by Detruire
 * fails loudly instead of returning zeros. One converter at a time serves the whole process; it is
 * installed, replaced or removed through DefinirConvertisseurUnitesImp.
 */
#include "printing/unites/ConvertisseurUnitesImp.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <cmath>

#include "foundation/noyau/Exceptions.h"
#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(ConvertisseurUnitesImp_RS_Detruit,
               "Convertisseur d'unités d'impression sans résolution (détruit ou non initialisé)");
RESOURCESTRING(ConvertisseurUnitesImp_RS_Absent, "Aucun convertisseur d'unités d'impression en place");

namespace {

// In the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int ArrondiConvertisseur(long double v) { return int(std::nearbyintl(v)); }

std::unique_ptr<TConvertisseurUnitesImp>& ConvertisseurProcessus() {
  // Created at the first call, so it does not depend on the order in which static objects are
  // initialised.
  static std::unique_ptr<TConvertisseurUnitesImp> instance;
  return instance;
}

}  // namespace

TConvertisseurUnitesImp::TConvertisseurUnitesImp(const QPaintDevice* sortie)
    : FPixelsPerInchScreen(PixelsPerInchScreen()) {
  if (sortie) {
    FPixelsPerInchPrinter = QSize(sortie->logicalDpiX(), sortie->logicalDpiY());
  } else if (!QPrinterInfo::defaultPrinter().isNull()) {
    QPrinter imprimante(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    FPixelsPerInchPrinter = QSize(imprimante.logicalDpiX(), imprimante.logicalDpiY());
  }
  // Last resort when neither a device nor a default printer gave a usable resolution: output and
  // screen pixels then coincide.
  if (FPixelsPerInchPrinter.width() <= 0 || FPixelsPerInchPrinter.height() <= 0)
    FPixelsPerInchPrinter = FPixelsPerInchScreen;
}

TConvertisseurUnitesImp::TConvertisseurUnitesImp(QSize pixelsParPouceSortie, QSize pixelsParPouceEcran)
    : FPixelsPerInchPrinter(pixelsParPouceSortie), FPixelsPerInchScreen(pixelsParPouceEcran) {}

void TConvertisseurUnitesImp::Detruire() {
  FPixelsPerInchPrinter = QSize(0, 0);
  FPixelsPerInchScreen = QSize(0, 0);
}

QSize TConvertisseurUnitesImp::PixelsPerInchScreen() {
  // Qt has screens only under a GUI application; a console program gets 96 dpi.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (const QScreen* ecran = QGuiApplication::primaryScreen())
      return QSize(qRound(ecran->logicalDotsPerInchX()), qRound(ecran->logicalDotsPerInchY()));
  }
  return QSize(96, 96);
}

long double TConvertisseurUnitesImp::Sortie(bool x) const {
  const int v = x ? FPixelsPerInchPrinter.width() : FPixelsPerInchPrinter.height();
  // Both screen values are checked as well, so a conversion that needs only the output still fails
  // on a half-initialised converter.
  if (v <= 0 || FPixelsPerInchScreen.width() <= 0 || FPixelsPerInchScreen.height() <= 0)
    throw EInvalidOperation(ChargerChaine(ConvertisseurUnitesImp_RS_Detruit));
  return v;
}

long double TConvertisseurUnitesImp::Ecran(bool x) const {
  const int v = x ? FPixelsPerInchScreen.width() : FPixelsPerInchScreen.height();
  if (v <= 0 || FPixelsPerInchPrinter.width() <= 0 || FPixelsPerInchPrinter.height() <= 0)
    throw EInvalidOperation(ChargerChaine(ConvertisseurUnitesImp_RS_Detruit));
  return v;
}

int TConvertisseurUnitesImp::InchesEnPixelsX(long double inches) const {
  return ArrondiConvertisseur(inches * Sortie(true));
}
int TConvertisseurUnitesImp::InchesEnPixelsY(long double inches) const {
  return ArrondiConvertisseur(inches * Sortie(false));
}
int TConvertisseurUnitesImp::CentimetresEnPixelsX(long double cms) const {
  // At 600 dpi one centimetre is 236.2 pixels, rounded to 236.
  return ArrondiConvertisseur(cms * Sortie(true) * UnSur2_54);
}
int TConvertisseurUnitesImp::CentimetresEnPixelsY(long double cms) const {
  return ArrondiConvertisseur(cms * Sortie(false) * UnSur2_54);
}
int TConvertisseurUnitesImp::PicasEnPixelsY(long double picas) const {
  // The unit is 1/72 of an inch: at 600 dpi, 12 of them give 100 pixels.
  return ArrondiConvertisseur(picas / 72 * Sortie(false));
}
long double TConvertisseurUnitesImp::PixelsYEnPicas(long double pix) const { return pix / (Sortie(false) / 72); }
long double TConvertisseurUnitesImp::PixelsEnMillimetresX(long double pix) const {
  // The factor 100 makes the result tenths of a millimetre: 600 pixels at 600 dpi give 254.
  return pix * 2.54L * 100 / Sortie(true);
}
long double TConvertisseurUnitesImp::PixelsEnMillimetresY(long double pix) const {
  return pix * 2.54L * 100 / Sortie(false);
}
int TConvertisseurUnitesImp::MillimetresEnPixelsEcranX(long double mms) const {
  return ArrondiConvertisseur(mms * 0.1L * Ecran(true) * UnSur2_54);
}
int TConvertisseurUnitesImp::MillimetresEnPixelsEcranY(long double mms) const {
  return ArrondiConvertisseur(mms * 0.1L * Ecran(false) * UnSur2_54);
}
long double TConvertisseurUnitesImp::PixelsEcranXEnMillimetres(long double pix) const {
  // Here the result is in whole millimetres: 96 pixels at 96 dpi give 25.4.
  return pix * 10 / UnSur2_54 / Ecran(true);
}
long double TConvertisseurUnitesImp::PixelsEcranYEnMillimetres(long double pix) const {
  return pix * 10 / UnSur2_54 / Ecran(false);
}
int TConvertisseurUnitesImp::PixelsEnPixelsEcranX(long double pix) const {
  return ArrondiConvertisseur(pix * Ecran(true) / Sortie(true));
}
int TConvertisseurUnitesImp::PixelsEnPixelsEcranY(long double pix) const {
  return ArrondiConvertisseur(pix * Ecran(false) / Sortie(false));
}
int TConvertisseurUnitesImp::PixelsEcranEnPixelsX(long double pix) const {
  // Rounds down, unlike the opposite conversion: from 96 to 600 dpi one pixel is 6.25 and gives 6,
  // so a round trip may lose a little.
  return int(std::floor(pix * Sortie(true) / Ecran(true)));
}
int TConvertisseurUnitesImp::PixelsEcranEnPixelsY(long double pix) const {
  return int(std::floor(pix * Sortie(false) / Ecran(false)));
}

// Gives null when no converter is in place, where ConvertisseurUnitesImpCourant throws.
TConvertisseurUnitesImp* ConvertisseurUnitesImp() { return ConvertisseurProcessus().get(); }

TConvertisseurUnitesImp& ConvertisseurUnitesImpCourant() {
  if (!ConvertisseurProcessus()) throw EInvalidOperation(ChargerChaine(ConvertisseurUnitesImp_RS_Absent));
  return *ConvertisseurProcessus();
}

void DefinirConvertisseurUnitesImp(std::unique_ptr<TConvertisseurUnitesImp> convertisseur) {
  // The previous converter is destroyed here, so pointers and references obtained earlier must no
  // longer be used. Passing null leaves none in place.
  ConvertisseurProcessus() = std::move(convertisseur);
}
