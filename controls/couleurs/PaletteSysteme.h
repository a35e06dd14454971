#pragma once
// The system colours of the program: a TColor 0xFF0000nn names entry nn of
// one fixed palette (the same on every machine, so screens and tests agree).

#include <cstdint>

#include "controls/couleurs/UtilitairesCouleur.h"

namespace PaletteSysteme {

inline constexpr TColor Systeme(uint8_t indice) { return TColor(int32_t(0xFF000000u | indice)); }

inline constexpr TColor clWindowText = Systeme(8);
inline constexpr TColor clWindow = Systeme(5);
inline constexpr TColor clHighlight = Systeme(13);
inline constexpr TColor clHighlightText = Systeme(14);
inline constexpr TColor clBtnFace = Systeme(15);
inline constexpr TColor clBtnShadow = Systeme(16);
inline constexpr TColor clGrayText = Systeme(17);
inline constexpr TColor clBtnText = Systeme(18);
inline constexpr TColor clBtnHighlight = Systeme(20);

inline constexpr bool EstSysteme(TColor couleur) { return (uint32_t(couleur) & 0xFF000000u) == 0xFF000000u; }

// The RGB value of a colour (a system colour through the table; an unknown entry gives black).
TColor EnRGB(TColor couleur);

}  // namespace PaletteSysteme
