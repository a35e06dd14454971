#pragma once
// Constants of the skin file ("KVSkin2012.skn"); the format is described in
// docs/formats/skin.md. Values on disk: frozen.

#include <cstdint>

inline constexpr char MagicSkin[8] = {'K', 'V', 'S', 'K', 'I', 'N', '\r', '\n'};
inline constexpr uint32_t VersionSkin = 1;
inline constexpr int TailleEnTeteSkin = 12;  // magic, version

// Ceilings of a reader: the inflated body, and what one string may hold.
inline constexpr int64_t TailleMaxCorpsSkin = int64_t(64) << 20;
inline constexpr uint32_t TailleMaxChaineSkin = 4096;
// Ceilings of what a skin holds; a file beyond one is refused.
inline constexpr uint32_t NombreMaxImagesSkin = 1024;
inline constexpr uint32_t NombreMaxElementsSkin = 1024;
inline constexpr uint32_t NombreMaxRectanglesSkin = 64;  // named extra parts of one element
inline constexpr uint32_t NombreMaxPolicesSkin = 256;
inline constexpr int32_t CoordonneeMaxSkin = 32767;     // |left|, |top|, width, height, |margin|
inline constexpr int32_t TaillePoliceMaxSkin = 1000;    // |size| of a font
inline constexpr int32_t CoteMaxImageSkin = 8192;       // pixels, each side of a picture

// Per axis of an element: how its middle part fills the space.
enum class TypeRemplissageSkin : uint8_t { Etirer = 0, Repeter = 1 };
