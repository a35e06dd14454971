/*
 * Converts font heights between points and pixels, and builds the matching Qt font.
 */
#include "printing/utilitaires/Police.h"

#include <cmath>
#include <cstdlib>

// Rounds on magnitudes in 64 bits, then restores the sign. Height -11 at 96 pixels per inch gives
// (792 + 48) / 96 = 8, hence -8, which Size turns into 8 points.
int MulDivArrondi(int a, int b, int c) {
  if (c == 0) return -1;
  const long long produit = static_cast<long long>(a) * b;
  const long long absolu = std::llabs(produit);
  const long long diviseur = std::llabs(static_cast<long long>(c));
  const long long quotient = (absolu + diviseur / 2) / diviseur;
  return int(((produit < 0) != (c < 0)) ? -quotient : quotient);
}

int TFont::Size() const { return -MulDivArrondi(Height, 72, PixelsPerInch); }

void TFont::SetSize(int points) { Height = -MulDivArrondi(points, PixelsPerInch, 72); }

QFont TFont::VersQFont() const {
  QFont f(Name);
  f.setPixelSize(HauteurPixels() > 0 ? HauteurPixels() : 1);
  f.setBold(Style.Contient(TFontStyles::fsBold));
  f.setItalic(Style.Contient(TFontStyles::fsItalic));
  f.setUnderline(Style.Contient(TFontStyles::fsUnderline));
  f.setStrikeOut(Style.Contient(TFontStyles::fsStrikeOut));
  f.setStyleStrategy(QFont::PreferDefault);
  return f;
}
