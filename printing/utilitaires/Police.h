#pragma once
// TFont: the font of a print canvas, held the way the drawing routines
// reason about it. A negative Height is a character height in pixels (the
// font's pixel size); Size is in points at the font's PixelsPerInch, so
// that setting a size again after a change of resolution gives the pixel
// height of the new resolution. Orientation is in tenths of a degree
// (900 draws upwards).

#include <QFont>
#include <QString>

#include "serialisation/valeurs/ConversionChaine.h"

class TFont {
 public:
  static constexpr const char* NomClasse = "TFont";

  QString Name = QStringLiteral("Arial");
  int Height = -11;  // 8 points at 96 pixels per inch
  int PixelsPerInch = 96;
  TFontStyles Style;
  TColor Color = 0;
  int Orientation = 0;
  // 0 default, 1 fixed, 2 variable: a hint kept with the font; the face name decides.
  int Pitch = 0;

  // Points, from the pixel height (rounded as MulDiv does).
  int Size() const;
  void SetSize(int points);
  // The character height in pixels, always positive.
  int HauteurPixels() const { return Height < 0 ? -Height : Height; }

  // The font for Qt painting at its pixel size (at least 1).
  QFont VersQFont() const;

  friend bool operator==(const TFont&, const TFont&) = default;
};

// a × b ÷ c, rounded half away from zero; 0 ÷ 0 is -1 as in the platform's MulDiv.
int MulDivArrondi(int a, int b, int c);
