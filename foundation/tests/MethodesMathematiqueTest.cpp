/*
 * Integer helpers are checked on tables of inputs placed around their limits, followed by
 * checksums, floating-point conversions and a timer comparison. The largest integer and its
 * negation act as plus and minus infinity, so results saturate instead of wrapping. Several
 * functions change their first argument and also return a flag, which is why the loops work on
 * fresh copies of the table values.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

#include "foundation/conteneurs/MethodesMathematique.h"
#include "foundation/noyau/ErreursCalcul.h"

namespace {

using M = TMethodesMathematique;
constexpr int32_t Inf = M::PlusInfini;

TEST(MethodesMathematique, IncrementSansDebordement32) {
  struct Cas {
    int32_t depart, increment, resultat;
    bool reponse;
  };
  // The two directions differ. Going up, a sum that reaches the limit becomes Inf and returns
  // false. Going down, an overflow stops at -2147483646, the lowest finite value, and returns
  // true; reaching that value exactly, as -2147483640 - 6 does, returns false. A start that is
  // already infinite stays so, and an increment of -Inf also returns true.
  const Cas cas[] = {
      {2147483640, 10, Inf, false},
      {2147483640, 7, Inf, false},  // exactly the largest value: plus infinity
      {2147483640, 6, 2147483646, false},
      {-2147483640, -10, -2147483646, true},
      {-2147483640, -7, -2147483646, true},
      {-2147483640, -6, -2147483646, false},
      {Inf, -5, Inf, false},
      {-Inf, 5, -Inf, true},
      {3, -Inf, -Inf, true},
      {3, Inf, Inf, false},
      {-5, 3, -2, false},
      {5, -2147483646, -2147483641, false},
      {-2147483646, 2147483646, 0, false},
  };
  for (const auto& c : cas) {
    int32_t r = c.depart;
    EXPECT_EQ(M::IncrementerSansDebordement(r, c.increment), c.reponse) << c.depart << " + " << c.increment;
    EXPECT_EQ(r, c.resultat) << c.depart << " + " << c.increment;
  }
}

TEST(MethodesMathematique, IncrementSansDebordement16EtDebordeSurAjout) {
  struct Cas {
    int16_t depart, increment;
    int16_t resultat;
    bool reponse;
    int16_t resultatAjout;
    bool reponseAjout;
  };
  // The same limits in 16 bits: -32760 - 10 = -32770 is held at -32766, one above minus infinity.
  const Cas cas[] = {
      {32760, 10, 32767, false, 32767, false},     {-32760, -10, -32766, true, -32766, true},
      {32767, -32767, 32767, false, -32767, true},  // an infinite increment wins only in DebordeSurAjout
      {-32767, 4, -32767, true, -32767, true},     {100, -32767, -32767, true, -32767, true},
      {100, 23, 123, false, 123, false},
  };
  for (const auto& c : cas) {
    int16_t r = c.depart;
    EXPECT_EQ(M::IncrementerSansDebordement(r, c.increment), c.reponse) << c.depart << " + " << c.increment;
    EXPECT_EQ(r, c.resultat);
    // r has been changed by the first call, so the second function needs its own copy of the start
    // value.
    int16_t a = c.depart;
    EXPECT_EQ(M::DebordeSurAjout(a, c.increment), c.reponseAjout) << c.depart << " + " << c.increment;
    EXPECT_EQ(a, c.resultatAjout);
  }
}

TEST(MethodesMathematique, ProduitSansDebordement) {
  struct Cas {
    int32_t a, b, produit;
  };
  // 65536 * 65536 is 2^32, which saturates with the sign of the exact product. Zero wins over
  // infinity. 46340 is the largest integer whose square still fits, and -2147483646 stays finite.
  const Cas cas[] = {{65536, 65536, Inf},
                     {-65536, 65536, -Inf},
                     {-65536, -65536, Inf},
                     {0, Inf, 0},
                     {Inf, 0, 0},
                     {46340, 46340, 2147395600},
                     {-7, 6, -42},
                     {Inf, 1, Inf},
                     {-2147483647 - 1, 0, 0},
                     {1, -2147483646, -2147483646}};
  for (const auto& c : cas) EXPECT_EQ(M::ProduitSansDebordement(c.a, c.b), c.produit) << c.a << " * " << c.b;
}

TEST(MethodesMathematique, Pourcentage) {
  EXPECT_EQ(M::PourcentageValeur(50, 3, 100), 1);                                   // 1.5 truncated
  EXPECT_EQ(M::PourcentageValeur(-50, 3, 100), -1);                                 // toward zero
  // The product is 4e18, far beyond 32 bits, although the final quotient fits. It has to be formed
  // in a wider type.
  EXPECT_EQ(M::PourcentageValeur(2000000000, 2000000000, 2000000000), 2000000000);  // no intermediate overflow
  EXPECT_EQ(M::PourcentageValeur(2000000000, 3, 1), Inf);
  EXPECT_EQ(M::PourcentageValeur(-2000000000, 3, 1), -Inf);
  // A zero divisor yields 0 rather than an exception.
  EXPECT_EQ(M::PourcentageValeur(5, 5, 0), 0);
}

TEST(MethodesMathematique, NombresPremiers) {
  // Squares of primes such as 25 and 121 expose a divisor loop that stops before the root. Near
  // the top of the range, a 32-bit test of d * d against n would wrap: 65537 squared becomes
  // 131073. 4294967291 is the largest 32-bit prime.
  const std::pair<uint32_t, bool> cas[] = {{0, false},
                                           {1, false},
                                           {2, true},
                                           {3, true},
                                           {4, false},
                                           {5, true},
                                           {9, false},
                                           {25, false},
                                           {49, false},
                                           {97, true},
                                           {121, false},
                                           {4294967291u, true},
                                           {4294967295u, false},
                                           {65521u * 65521u, false}};
  for (const auto& [n, premier] : cas) EXPECT_EQ(M::EstNombrePremier(n), premier) << n;
}

TEST(MethodesMathematique, PartieEntiereEtArrondis) {
  struct Cas {
    double reel;
    // Expected results when rounding down, to the nearest and up.
    int32_t defaut, proche, exces;
  };
  // A half rounds upward, not away from zero: 2.5 gives 3 but -2.5 gives -2. 2147483646.5 rounds
  // to 2147483647, which already means infinity.
  const Cas cas[] = {
      {-2.5, -3, -2, -2}, {2.5, 2, 3, 3},         {2.9999999999, 2, 3, 3},
      {2.1, 2, 2, 3},     {3e9, Inf, Inf, Inf},   {-3e9, -Inf, -Inf, -Inf},
      {0.0, 0, 0, 0},     {-0.0000001, -1, 0, 0}, {2147483646.5, 2147483646, Inf, Inf},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(M::PartieEntiere(c.reel), c.defaut) << c.reel;
    EXPECT_EQ(M::ReelEnEntier(c.reel, TypeArrondi::ArrondiParDefaut), c.defaut) << c.reel;
    EXPECT_EQ(M::ReelEnEntier(c.reel, TypeArrondi::ArrondiAuPlusProche), c.proche) << c.reel;
    EXPECT_EQ(M::ReelEnEntier(c.reel, TypeArrondi::ArrondiParExces), c.exces) << c.reel;
  }
  // Adding 0.5 to this value in double precision gives exactly 1.0, so rounding by adding a half
  // and truncating would return 1.
  EXPECT_EQ(M::ReelEnEntier(0.49999999999999994, TypeArrondi::ArrondiAuPlusProche), 0);  // below a half
  EXPECT_THROW(M::PartieEntiere(std::nan("")), EInvalidOp);
  EXPECT_EQ(M::EntierEnReel(Inf), std::numeric_limits<double>::infinity());
  EXPECT_EQ(M::EntierEnReel(-Inf), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(M::EntierEnReel(-12), -12.0);
}

TEST(MethodesMathematique, SommesDeControle) {
  EXPECT_EQ(M::Crc16("123456789", 9), 0xBB3D);
  EXPECT_EQ(M::Crc16("abc", 3), 0x9738);
  // The usual CRC-32 of these nine digits is 0xCBF43926. This variant gives another value, so a
  // library routine such as the one in zlib cannot replace it.
  EXPECT_EQ(M::Crc32("123456789", 9), 0x2DFD2D88u);
  EXPECT_EQ(M::Crc32("abc", 3), 0xCA6598D0u);
  EXPECT_EQ(M::Crc16("", 0), 0);
  EXPECT_EQ(M::Crc32("", 0), 0u);
  const char utf16[] = {'a', 0, 'b', 0, 'c', 0};  // low byte first
  // A string is summed over its 16-bit units, two bytes per character here, so its checksum
  // differs from that of the same text in Latin-1.
  EXPECT_EQ(M::Crc32(QStringLiteral("abc")), M::Crc32(utf16, sizeof utf16));
  const char eAigu[] = {char(0xE9), 0};
  EXPECT_EQ(M::Crc32(QStringLiteral("é")), M::Crc32(eAigu, 2));
}

TEST(MethodesMathematique, BitsEtPermutations) {
  const uint8_t ensemble[] = {0xFF, 0x01};
  // Counts the bits set: 8 in 0xFF and 1 in 0x01. A length of 0 reads nothing.
  EXPECT_EQ(M::CompterElements(ensemble, 2), 9);
  EXPECT_EQ(M::CompterElements(ensemble, 0), 0);
  uint32_t a = 1, b = 0xFFFFFFFFu;
  M::Permuter(a, b);
  EXPECT_EQ(a, 0xFFFFFFFFu);
  EXPECT_EQ(b, 1u);
  int32_t c = -1, d = 2;
  M::Permuter(c, d);
  EXPECT_EQ(c, 2);
  EXPECT_EQ(d, -1);
}

TEST(MethodesMathematique, DivisionParDefaut) {
  struct Cas {
    int32_t num, denom, div, mod;
  };
  // The quotient is rounded down and the remainder is never negative: -7 = -4 * 2 + 1, where the
  // C++ operators give -3 and -1. For the smallest integer, -715827883 * 3 + 1 = -2147483648.
  const Cas cas[] = {{-7, 2, -4, 1}, {7, 2, 3, 1},   {-8, 2, -4, 0},
                     {0, 5, 0, 0},   {-1, 7, -1, 6}, {-2147483647 - 1, 3, -715827883, 1}};
  for (const auto& c : cas) {
    EXPECT_EQ(M::DivExact(c.num, c.denom), c.div) << c.num << " / " << c.denom;
    int32_t div = 0, mod = 0;
    M::DivModExact(c.num, c.denom, div, mod);
    EXPECT_EQ(div, c.div);
    EXPECT_EQ(mod, c.mod);
  }
  EXPECT_THROW(M::DivExact(1, 0), EDivByZero);
  // A negative divisor is refused with an exception of its own, distinct from division by zero.
  EXPECT_THROW(M::DivExact(1, -2), EArgumentOutOfRangeException);
}

TEST(MethodesMathematique, ConversionsSousSurveillanceDesExceptions) {
  // 0.5 and 0.25 are powers of two, so narrowing them loses nothing and raises no exception.
  EXPECT_EQ(ArrondiDouble(0.5L), 0.5);
  EXPECT_EQ(ArrondiSingle(0.25L), 0.25f);
  EXPECT_THROW(ArrondiSingle(1e300L), EOverflow);
  // This needs a long double with a wider exponent range than double; otherwise the literal would
  // already be zero.
  EXPECT_THROW(ArrondiDouble(1e-4000L), EUnderflow);
  EXPECT_THROW(ArrondiDouble(0.1L), EInvalidOp);  // not exact in double
  EXPECT_THROW(ArrondiSingle(0.1L), EMathError);
  EXPECT_EQ(ArrondiDouble(0.1L, true), 0.1);
  // Passing true accepts a loss of precision, as in the line above, but not an overflow.
  EXPECT_THROW(ArrondiSingle(1e300L, true), EOverflow);
  // The caller's floating-point state is left as it was.
  std::feclearexcept(FE_ALL_EXCEPT);
  try {
    ArrondiSingle(1e300L);
  } catch (const EMathError&) {}
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

TEST(MethodesMathematique, DelaiAuPassageDuCompteur) {
  EXPECT_TRUE(DelaiNonEcoule(100, 50, 0));  // no limit
  // The arguments are the current count, the start and the limit. An elapsed time equal to the
  // limit, 150 - 50 = 100, is still within it; 101 is not.
  EXPECT_TRUE(DelaiNonEcoule(150, 50, 100));
  EXPECT_FALSE(DelaiNonEcoule(151, 50, 100));
  // Unsigned subtraction carries over the wrap: 0xFFFFFFF0 is 16 before zero, and 16 + 20 = 36.
  EXPECT_TRUE(DelaiNonEcoule(20, 0xFFFFFFF0u, 36));  // 36 ms across the wrap
  EXPECT_FALSE(DelaiNonEcoule(20, 0xFFFFFFF0u, 35));
}

}  // namespace
