/*
 * Converts a long double to and from the ten x87 bytes by arithmetic on its value rather than by
 * copying its memory, so the processor's own layout of the type does not matter.
 */
#include "foundation/noyau/CodageOctets.h"

#include <cmath>
#include <limits>

namespace CodageOctets {

namespace {
constexpr int BiaisExtended = 16383;
constexpr int ExposantMaxExtended = 0x7FFF;
}  // namespace

void EcrireExtendedLE(uint8_t* dst, long double v) {
  const bool negatif = std::signbit(v);
  uint64_t mantisse = 0;
  int exposant = 0;
  if (std::isnan(v)) {
    exposant = ExposantMaxExtended;
    mantisse = 0xC000000000000000ull;  // quiet NaN
  } else if (std::isinf(v)) {
    exposant = ExposantMaxExtended;
    mantisse = 0x8000000000000000ull;
  } else if (v != 0) {
    int e = 0;
    const long double f = std::frexp(std::fabs(v), &e);  // f in [0.5, 1)
    // frexp yields [0.5, 1) but the format counts from [1, 2), hence the minus one: 1.0 gives f =
    // 0.5, e = 1, exponent 16383, significand 0x8000000000000000.
    exposant = e - 1 + BiaisExtended;
    int decalage = 64;
    if (exposant <= 0) {  // subnormal: the integer bit is clear
      // Exponent 0 leaves a shift of 63, -62 a shift of 1; from -63 down the significand stays
      // zero.
      decalage += exposant - 1;
      exposant = 0;
    }
    if (exposant >= ExposantMaxExtended) {  // beyond the format: infinity
      exposant = ExposantMaxExtended;
      mantisse = 0x8000000000000000ull;
    } else if (decalage > 0) {
      mantisse = uint64_t(std::ldexp(f, decalage));
    }
  }
  EcrireLE(dst, mantisse);
  EcrireLE(dst + 8, uint16_t((negatif ? 0x8000 : 0) | exposant));
}

long double LireExtendedLE(const uint8_t* src) {
  const uint64_t mantisse = LireLE<uint64_t>(src);
  const uint16_t se = LireLE<uint16_t>(src + 8);
  const bool negatif = (se & 0x8000) != 0;
  const int exposant = se & 0x7FFF;
  long double v = 0;
  if (exposant == ExposantMaxExtended) {
    const bool infini = (mantisse & 0x7FFFFFFFFFFFFFFFull) == 0;
    v = infini ? std::numeric_limits<long double>::infinity() : std::numeric_limits<long double>::quiet_NaN();
  } else {
    // Subnormals share the scale of exponent 1.
    const int e = exposant == 0 ? 1 - BiaisExtended : exposant - BiaisExtended;
    // The significand is read as an integer, so 63 comes off: 2^63 with e = 0 gives 1.0.
    v = std::ldexp(static_cast<long double>(mantisse), e - 63);
  }
  return negatif ? -v : v;
}

}  // namespace CodageOctets
