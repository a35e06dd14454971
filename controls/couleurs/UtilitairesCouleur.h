#pragma once
// Colour values and their arithmetic.
//
// A TColor is 0x00BBGGRR (red in the low byte). A TypeCouleurRGB is the
// 4-byte pixel record in memory order (blue, green, red, reserved): read as a
// little-endian 32-bit number it is 0x00RRGGBB, the value of a QImage
// RGB32 pixel without its fourth byte.
//
// The HSL and HSV conversions work in single precision on components taken as
// byte / 255; hue is in whole degrees (0-360), the rest in whole percents,
// each made whole to the nearest, an exact half to the even neighbour.

#include <QColor>
#include <QImage>
#include <cstdint>

using TColor = int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clFuchsia = 0xFF00FF;
// No colour.
inline constexpr TColor clNone = 0x1FFFFFFF;

struct TypeCouleurRGB {
  uint8_t Bleu = 0;
  uint8_t Vert = 0;
  uint8_t Rouge = 0;
  uint8_t Reserved = 0;

  // The record as one little-endian 32-bit number (0xXXRRGGBB, the reserved byte on top).
  uint32_t Valeur32() const {
    return uint32_t(Bleu) | uint32_t(Vert) << 8 | uint32_t(Rouge) << 16 | uint32_t(Reserved) << 24;
  }
  static TypeCouleurRGB DepuisValeur32(uint32_t v) {
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  }
};
static_assert(sizeof(TypeCouleurRGB) == 4);

class TUtilitairesCouleur {
 public:
  TUtilitairesCouleur() = delete;

  static TypeCouleurRGB GetRGB(TColor couleur);
  static TColor SetRGB(uint8_t r, uint8_t g, uint8_t b);
  static TColor SetRGB(const TypeCouleurRGB& rgb) { return SetRGB(rgb.Rouge, rgb.Vert, rgb.Bleu); }

  static void RGBtoHSL(TColor couleur, double& teinte, double& saturation, double& luminance);
  static TColor HSLtoRGB(double teinte, double saturation, double luminance);
  static void RGBtoHSV(TColor couleur, double& teinte, double& saturation, double& valeur);
  static TColor HSVtoRGB(double teinte, double saturation, double valeur);

  static bool EstUnNiveauDeGris(const TypeCouleurRGB& rgb) { return rgb.Rouge == rgb.Vert && rgb.Vert == rgb.Bleu; }
  static bool EstUnNiveauDeGris(TColor couleur) { return EstUnNiveauDeGris(GetRGB(couleur)); }
  static bool CouleursIdentique(const TypeCouleurRGB& a, const TypeCouleurRGB& b) {
    return a.Rouge == b.Rouge && a.Vert == b.Vert && a.Bleu == b.Bleu;
  }

  // The colour met most often; a tie goes to the colour that reached the
  // count first, the rows walked from the bottom one up (the order of a
  // bottom-up bitmap in memory), each from left to right. 0 for an empty
  // picture. The caller's picture is never converted: a copy is read.
  static TColor CouleurDominante(const QImage& image);
};

// The pixel of an RGB32 or ARGB32 picture as a TColor, and back (the fourth byte is kept).
inline TColor CouleurPixel(QRgb pixel) {
  return TUtilitairesCouleur::SetRGB(uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel));
}
inline QRgb PixelCouleur(TColor couleur, QRgb quatriemeOctet = 0xFF000000u) {
  return (quatriemeOctet & 0xFF000000u) | TUtilitairesCouleur::GetRGB(couleur).Valeur32();
}
inline QColor CouleurQt(TColor couleur) { return QColor::fromRgb(PixelCouleur(couleur)); }
