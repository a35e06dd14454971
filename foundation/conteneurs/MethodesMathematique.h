#pragma once
// TMethodesMathematique: the small numeric routines of the program.
//
// Integers with infinities: in 32 bits 2147483647 is plus infinity and
// -2147483647 minus infinity (32767 and -32767 in 16 bits); the finite
// values lie strictly between; the most negative pattern is not used.
// Nothing here overflows silently: a result out of range becomes an
// infinity (or the smallest finite value, with an answer that says so).
// The checksums are CRC-16/ARC and the reflected CRC-32 started at 0 with
// no final inversion (check values of "123456789": 0xBB3D, 0x2DFD2D88).
// Every routine is reentrant.

#include <QString>
#include <cstddef>
#include <cstdint>

#include "foundation/noyau/ClassesFinalisables.h"

enum class TypeArrondi {
  ArrondiParDefaut,     // toward minus infinity
  ArrondiAuPlusProche,  // nearest, halves upward
  ArrondiParExces,      // toward plus infinity
};

class TMethodesMathematique : public TClasseNonInstanciable {
 public:
  static constexpr int32_t PlusInfini = 2147483647;
  static constexpr int32_t MoinsInfini = -2147483647;
  static constexpr int16_t PlusInfini16 = 32767;
  static constexpr int16_t MoinsInfini16 = -32767;

  // Adds, saturating: plus infinity on overflow (answer false), the smallest
  // finite value on underflow (answer true). An infinite operand wins; the
  // answer then tells whether the result is minus infinity.
  static bool IncrementerSansDebordement(int32_t& resultat, int32_t increment);
  static bool IncrementerSansDebordement(int16_t& resultat, int16_t increment);
  // The 16-bit addition where an infinite increment always wins.
  static bool DebordeSurAjout(int16_t& resultat, int16_t increment);
  // The product, or the infinity of its sign when it would not fit.
  static int32_t ProduitSansDebordement(int32_t val1, int32_t val2);
  // valeur * multiplicateur / valeur100, truncated toward zero; 0 when
  // valeur100 is 0, an infinity when out of range.
  static int32_t PourcentageValeur(int32_t valeur, int32_t multiplicateur, int32_t valeur100);
  static bool EstNombrePremier(uint32_t nombre);

  // The floor, the infinities beyond them; raises EInvalidOp for NaN.
  static int32_t PartieEntiere(double reel);
  static int32_t ReelEnEntier(double reel, TypeArrondi arrondi);
  // The real value of an integer, the infinities mapped to real infinities.
  static double EntierEnReel(int32_t entier);

  static uint16_t Crc16(const void* tampon, std::size_t taille);
  static uint32_t Crc32(const void* tampon, std::size_t taille);
  // Over the UTF-16 code units, low byte first.
  static uint32_t Crc32(const QString& chaine);

  // The number of bits set in `taille` bytes (0 when taille is not positive).
  static int32_t CompterElements(const void* ensemble, int32_t taille);

  static void Permuter(uint32_t& val1, uint32_t& val2);
  static void Permuter(int32_t& val1, int32_t& val2);

  // Floor division by a positive divisor; EDivByZero for 0,
  // EArgumentOutOfRangeException for a negative divisor.
  static int32_t DivExact(int32_t num, int32_t denom);
  // The same quotient and the matching remainder, 0 <= mod < denom.
  static void DivModExact(int32_t num, int32_t denom, int32_t& div, int32_t& mod);
};

// Converts to single, respectively double, precision and raises EOverflow,
// EUnderflow or EInvalidOp (invalid operand, or a value that cannot be held
// exactly unless `accepterArrondi`). The floating-point state of the caller
// is left as it was.
float ArrondiSingle(long double x, bool accepterArrondi = false);
double ArrondiDouble(long double x, bool accepterArrondi = false);

// True while `delai` milliseconds have not passed since `debut` (0: no
// limit); tick counts are 32-bit, so a wrap of the counter does no harm.
bool DelaiNonEcoule(uint32_t maintenant, uint32_t debut, uint32_t delai);
