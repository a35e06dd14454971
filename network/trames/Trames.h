#pragma once
// The frames of the controller's protocol (docs/formats/trames-reseau.md).
// All integers little-endian.
//
//   inner frame   := version(1)=1 | 0(1) | code(u32) | IdentConnexion(i32) | Genre(u8)
//                    | N(i32) | payload(N)                         -- 15 + N bytes
//   clear frame   := version(1)=1 | format(1)=1 | L(i32) | zlib stream of the inner frame(L)
//   encrypted     := version(1)=1 | format(1)=2 | E(i32) | encrypted block of the clear frame(E)
//   0 <= L, E <= 0x0C800000; format 0 is read as 1.
//
// This file builds and reads the inner frame and the outer headers; the
// compression and the encryption are done by the callers.

#include <QByteArray>
#include <cstdint>

#include "network/ordres/InfosEchange.h"

namespace Trames {
inline constexpr uint8_t Version = 1;
inline constexpr uint8_t FormatClairAncien = 0;
inline constexpr uint8_t FormatClair = 1;
inline constexpr uint8_t FormatChiffre = 2;
inline constexpr int TailleEnteteExterne = 6;
inline constexpr int TailleEnteteInterne = 15;
inline constexpr int32_t TailleMaxDonnees = 0x0C800000;
}  // namespace Trames

struct TypeTrameInterne {
  uint32_t Code = 0;
  TypeInfosEchange Canal;
  QByteArray Parametre;
};

// Version 0 means the current version 1.
QByteArray ConstruireTrameInterne(uint8_t version, uint32_t code, const TypeInfosEchange& canal, const void* parametre,
                                  int32_t taille);
// Raises Exception when the data is shorter than the header or than the
// payload it announces (bytes past the payload are ignored).
TypeTrameInterne LireTrameInterne(const QByteArray& donnees);
// The 6-byte outer header followed by `donnees`.
QByteArray ConstruireTrameExterne(uint8_t format, const QByteArray& donnees);
