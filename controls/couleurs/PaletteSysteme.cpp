/*
 * Resolves a TColor to plain RGB: an ordinary colour only loses its top byte, and a system colour
 * is looked up in the table.
 */
#include "controls/couleurs/PaletteSysteme.h"

namespace PaletteSysteme {

namespace {

struct TEntreePalette {
  uint8_t Indice;
  TColor Valeur;
};

// 0x00BBGGRR.
constexpr TEntreePalette Palette[] = {
    {0, 0xC8C8C8},  {1, 0x000000},  {2, 0xD1B499},  {3, 0xDBCDBF},  {4, 0xF0F0F0},  {5, 0xFFFFFF},
    {6, 0x646464},  {7, 0x000000},  {8, 0x000000},  {9, 0x000000},  {10, 0xB4B4B4}, {11, 0xFCF7F4},
    {12, 0xABABAB}, {13, 0xD77800}, {14, 0xFFFFFF}, {15, 0xF0F0F0}, {16, 0xA0A0A0}, {17, 0x6D6D6D},
    {18, 0x000000}, {19, 0x000000}, {20, 0xFFFFFF}, {21, 0x696969}, {22, 0xE3E3E3}, {23, 0x000000},
    {24, 0xE1FFFF},
};

}  // namespace

TColor EnRGB(TColor couleur) {
  if (!EstSysteme(couleur)) return couleur & 0xFFFFFF;
  // Entries are matched by Indice and not by position: clHighlight, 0xFF00000D, finds entry 13 and
  // gives 0xD77800.
  const uint8_t indice = uint8_t(couleur & 0xFF);
  for (const TEntreePalette& e : Palette)
    if (e.Indice == indice) return e.Valeur;
  return clBlack;
}

}  // namespace PaletteSysteme
