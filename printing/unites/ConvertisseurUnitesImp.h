#pragma once
// TConvertisseurUnitesImp: the resolutions of an output device and of the
// screen, and the conversions between inches, centimetres, millimetres,
// points and their pixels. Nearest is half to even; 1/2.54 is the long
// double constant below. A converter whose resolutions are 0 (after
// Detruire) raises EInvalidOperation on every conversion.
//
// The process-wide instance is empty until the report engine sets one.

#include <QSize>
#include <memory>

class QPaintDevice;

enum class TypeUniteImp : uint8_t { impCentimetre, impPixel, impInch };
enum class TypeUniteConversion : uint8_t { MillimetreEnPixel, PixelEnMillimetre };
enum class TypeAxeImp : uint8_t { impAbscisse, impOrdonnee };

inline constexpr long double UnSur2_54 = 0.39370078740157480316L;

class TConvertisseurUnitesImp {
 public:
  static constexpr const char* NomClasse = "TConvertisseurUnitesImp";

  // The device's logical resolutions; without a device, those of the default
  // printer, or of the screen when there is no printer.
  explicit TConvertisseurUnitesImp(const QPaintDevice* sortie = nullptr);
  // Explicit resolutions (an image laid out at a chosen resolution, tests).
  TConvertisseurUnitesImp(QSize pixelsParPouceSortie, QSize pixelsParPouceEcran);

  // The four resolutions set to 0: the converter may no longer be used.
  void Detruire();

  QSize PixelsPerInchPrinter() const { return FPixelsPerInchPrinter; }
  QSize PixelsPerInchScreenCourant() const { return FPixelsPerInchScreen; }

  // The screen's logical resolution (96 x 96 without a screen).
  static QSize PixelsPerInchScreen();
  static int PixelsPerInchSimule() { return 600; }

  int InchesEnPixelsX(long double inches) const;
  int InchesEnPixelsY(long double inches) const;
  int CentimetresEnPixelsX(long double cms) const;
  int CentimetresEnPixelsY(long double cms) const;
  // The argument is in points (1/72 inch).
  int PicasEnPixelsY(long double picas) const;
  long double PixelsYEnPicas(long double pix) const;
  // Tenths of a millimetre (254 per inch).
  long double PixelsEnMillimetresX(long double pix) const;
  long double PixelsEnMillimetresY(long double pix) const;
  int MillimetresEnPixelsEcranX(long double mms) const;
  int MillimetresEnPixelsEcranY(long double mms) const;
  long double PixelsEcranXEnMillimetres(long double pix) const;
  long double PixelsEcranYEnMillimetres(long double pix) const;
  int PixelsEnPixelsEcranX(long double pix) const;
  int PixelsEnPixelsEcranY(long double pix) const;
  int PixelsEcranEnPixelsX(long double pix) const;
  int PixelsEcranEnPixelsY(long double pix) const;

 private:
  long double Sortie(bool x) const;
  long double Ecran(bool x) const;

  QSize FPixelsPerInchPrinter;
  QSize FPixelsPerInchScreen;
};

// The process-wide converter; null until one is set.
TConvertisseurUnitesImp* ConvertisseurUnitesImp();
// The one that raises EInvalidOperation when none is set.
TConvertisseurUnitesImp& ConvertisseurUnitesImpCourant();
// Replaces the process-wide converter (none empties it).
void DefinirConvertisseurUnitesImp(std::unique_ptr<TConvertisseurUnitesImp> convertisseur);
