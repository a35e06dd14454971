#pragma once
// Appending little-endian integers to a frame under construction.

#include <QByteArray>
#include <cstdint>

#include "foundation/noyau/CodageOctets.h"

inline void Ajouter32(QByteArray& sortie, uint32_t v) {
  uint8_t b[4];
  CodageOctets::EcrireLE(b, v);
  sortie.append(reinterpret_cast<const char*>(b), 4);
}
