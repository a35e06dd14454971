/*
 * Converts colours between packed TColor values, HSL and HSV, and finds the most frequent colour
 * of an image. Both conversions to hue go through Composantes and Teinte, working in floats from 0
 * to 1; both ways back end in DepuisComposantes, which rounds to bytes. Hue is exchanged in
 * degrees and the other values in percent, rounded to whole numbers, so a round trip can shift a
 * colour slightly.
 */
#include "controls/couleurs/UtilitairesCouleur.h"

#include <cmath>

#include "foundation/conteneurs/Associations.h"
#include "foundation/noyau/ObjetPossede.h"

namespace {

// The nearest whole number, an exact half to the even neighbour.
float Arrondi(float x) { return std::nearbyint(x); }

uint8_t Octet(float x) {
  const float r = Arrondi(x * 255.0f);
  // Clamped before the cast, because converting a float outside the byte range is undefined. A
  // value of 0.5 gives 127.5 and rounds to the even 128.
  return uint8_t(r < 0.0f ? 0.0f : r > 255.0f ? 255.0f : r);
}

struct TComposantes {
  float R, G, B, Max, Min, D;
};

TComposantes Composantes(TColor couleur) {
  const TypeCouleurRGB rgb = TUtilitairesCouleur::GetRGB(couleur);
  TComposantes c;
  c.R = float(rgb.Rouge) / 255.0f;
  c.G = float(rgb.Vert) / 255.0f;
  c.B = float(rgb.Bleu) / 255.0f;
  c.Max = std::fmax(c.R, std::fmax(c.G, c.B));
  c.Min = std::fmin(c.R, std::fmin(c.G, c.B));
  c.D = c.Max - c.Min;
  return c;
}

// The hue in turns (0 to 1) of a colour that is not grey.
float Teinte(const TComposantes& c) {
  // D must not be 0, which both callers check first. For pure green dR and dB are both 2/3, so h
  // is 1/3, or 120 degrees.
  const float demi = c.D / 2.0f;
  const float dR = ((c.Max - c.R) / 6.0f + demi) / c.D;
  const float dG = ((c.Max - c.G) / 6.0f + demi) / c.D;
  const float dB = ((c.Max - c.B) / 6.0f + demi) / c.D;
  float h;
  // Exact comparison works here, since Max is a copy of one of the three components.
  if (c.R == c.Max) h = dB - dG;
  else if (c.G == c.Max) h = 1.0f / 3.0f + dR - dB;
  else h = 2.0f / 3.0f + dG - dR;
  // Reds with more blue than green come out negative: magenta gives -1/6, which wraps to 5/6, or
  // 300 degrees.
  if (h < 0.0f) h += 1.0f;
  if (h > 1.0f) h -= 1.0f;
  return h;
}

float Hue(float m1, float m2, float x) {
  // Callers pass the hue shifted by a third of a turn either way, so x can leave the range 0 to 1
  // by less than a turn.
  if (x < 0.0f) x += 1.0f;
  if (x > 1.0f) x -= 1.0f;
  if (6.0f * x < 1.0f) return m1 + (m2 - m1) * 6.0f * x;
  if (2.0f * x < 1.0f) return m2;
  if (3.0f * x < 2.0f) return m1 + (m2 - m1) * (2.0f / 3.0f - x) * 6.0f;
  return m1;
}

TColor DepuisComposantes(float r, float g, float b) {
  return TUtilitairesCouleur::SetRGB(Octet(r), Octet(g), Octet(b));
}

}  // namespace

TypeCouleurRGB TUtilitairesCouleur::GetRGB(TColor couleur) {
  const uint32_t c = uint32_t(couleur);
  TypeCouleurRGB rgb;
  // Red is the low byte and the top byte is dropped, so a system colour has to go through
  // PaletteSysteme::EnRGB first to give its real shade.
  rgb.Rouge = uint8_t(c);
  rgb.Vert = uint8_t(c >> 8);
  rgb.Bleu = uint8_t(c >> 16);
  return rgb;
}

TColor TUtilitairesCouleur::SetRGB(uint8_t r, uint8_t g, uint8_t b) {
  return TColor(uint32_t(b) << 16 | uint32_t(g) << 8 | uint32_t(r));
}

void TUtilitairesCouleur::RGBtoHSL(TColor couleur, double& teinte, double& saturation, double& luminance) {
  const TComposantes c = Composantes(couleur);
  const float l = (c.Max + c.Min) / 2.0f;
  float h = 0.0f;
  float s = 0.0f;
  if (c.D != 0.0f) {
    // Neither divisor can be 0 here: Max and Min differ, so they are not both 0 nor both 1.
    s = l >= 0.5f ? c.D / (2.0f - c.Max - c.Min) : c.D / (c.Max + c.Min);
    h = Teinte(c);
  }
  teinte = Arrondi(h * 360.0f);
  saturation = Arrondi(s * 100.0f);
  luminance = Arrondi(l * 100.0f);
}

TColor TUtilitairesCouleur::HSLtoRGB(double teinte, double saturation, double luminance) {
  const float s = float(saturation) / 100.0f;
  const float l = float(luminance) / 100.0f;
  const float h = float(teinte) / 360.0f;
  if (s == 0.0f) return DepuisComposantes(l, l, l);
  // Hue 20, saturation 60 and luminance 49 give m2 = 0.784 and m1 = 0.196, and from them red 200,
  // green 100, blue 50.
  const float m2 = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
  const float m1 = 2.0f * l - m2;
  return DepuisComposantes(Hue(m1, m2, h + 1.0f / 3.0f), Hue(m1, m2, h), Hue(m1, m2, h - 1.0f / 3.0f));
}

void TUtilitairesCouleur::RGBtoHSV(TColor couleur, double& teinte, double& saturation, double& valeur) {
  const TComposantes c = Composantes(couleur);
  float h = 0.0f;
  float s = 0.0f;
  if (c.D != 0.0f) {
    s = c.D / c.Max;
    h = Teinte(c);
  }
  teinte = Arrondi(h * 360.0f);
  saturation = Arrondi(s * 100.0f);
  valeur = Arrondi(c.Max * 100.0f);
}

TColor TUtilitairesCouleur::HSVtoRGB(double teinte, double saturation, double valeur) {
  const float s = float(saturation) / 100.0f;
  const float v = float(valeur) / 100.0f;
  if (s == 0.0f) return DepuisComposantes(v, v, v);
  // The hue is cut into six sectors of 60 degrees: 90 gives x = 1.5, so sector 1 with f = 0.5, and
  // full saturation and value yield 128, 255, 0.
  const float x = (float(teinte) / 360.0f) * 6.0f;
  const float i = std::floor(x);
  const float f = x - i;
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  switch (int(i)) {
    case 0: return DepuisComposantes(v, t, p);
    case 1: return DepuisComposantes(q, v, p);
    case 2: return DepuisComposantes(p, v, t);
    case 3: return DepuisComposantes(p, q, v);
    case 4: return DepuisComposantes(t, p, v);
    default: return DepuisComposantes(v, p, q);
  }
}

TColor TUtilitairesCouleur::CouleurDominante(const QImage& image) {
  if (image.isNull() || image.width() == 0 || image.height() == 0) return clBlack;
  // Format_RGB32 stores each pixel as one QRgb, which the cast of the scan lines below relies on.
  const QImage copie = image.convertToFormat(QImage::Format_RGB32);
  TObjetPossede<TAssociationCardinalCardinal> comptes = CreerPossede<TAssociationCardinalCardinal>(0u, false);
  TColor meilleure = clBlack;
  uint32_t meilleurCompte = 0;
  for (int y = copie.height() - 1; y >= 0; --y) {
    const QRgb* ligne = reinterpret_cast<const QRgb*>(copie.constScanLine(y));
    for (int x = 0; x < copie.width(); ++x) {
      const TColor c = CouleurPixel(ligne[x]);
      const uint32_t compte = comptes->GetValeur(uint32_t(c)) + 1;
      comptes->SetValeur(uint32_t(c), compte);
      // Strictly greater, so on a tie the colour that reached the count first wins, reading from
      // the bottom row up and left to right.
      if (compte > meilleurCompte) {
        meilleurCompte = compte;
        meilleure = c;
      }
    }
  }
  return meilleure;
}
