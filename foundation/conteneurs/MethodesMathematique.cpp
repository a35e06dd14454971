/*
 * Implements saturating integer arithmetic, rounding, checksums and floor division as stateless
 * functions. The saturating additions handle infinite operands first and leave the finite case to
 * AjouterFini, which works in 64 bits. Conversions from real to integer go through
 * PartieEntiereEtendue, which turns values out of range into infinities. Both real-precision
 * conversions share Arrondir, which reads the floating-point flags and restores the caller's
 * environment before it throws or returns.
 */
#include "foundation/conteneurs/MethodesMathematique.h"

#include <array>
#include <bit>
#include <cfenv>
#include <cmath>
#include <limits>

#include <zlib.h>

#include "foundation/noyau/ErreursCalcul.h"

RESOURCESTRING(MethodesMathematique_RS_DiviseurNegatif, "Le diviseur doit être positif.");

namespace {

// Steps of a finite addition: saturates to plus infinity (false) or to the
// smallest finite value (true).
template <class I>
bool AjouterFini(I& resultat, I increment) {
  // Both operands must be finite, which the callers check first. In 16 bits, 32000 + 1000 gives
  // 32767 and false, while -32000 - 1000 gives -32766 and true. From a resultat of 0 or more, no
  // finite increment can reach minus infinity, so that branch tests only the upper limit.
  constexpr int64_t infini = std::numeric_limits<I>::max();
  const int64_t somme = int64_t(resultat) + int64_t(increment);
  if (resultat >= 0) {
    resultat = I(std::min(somme, infini));
    return false;
  }
  if (increment < 0 && somme <= -infini) {
    resultat = I(-infini + 1);
    return true;
  }
  resultat = I(somme);
  return false;
}

template <class I>
bool EstInfini(I valeur) {
  return valeur == std::numeric_limits<I>::max() || valeur == -std::numeric_limits<I>::max();
}

template <class I>
bool Incrementer(I& resultat, I increment) {
  constexpr I moinsInfini = -std::numeric_limits<I>::max();
  // The value already held wins over the increment: plus infinity plus minus infinity stays plus
  // infinity and answers false.
  if (EstInfini(resultat)) return resultat == moinsInfini;
  if (EstInfini(increment)) {
    resultat = increment;
    return resultat == moinsInfini;
  }
  return AjouterFini(resultat, increment);
}

template <uint32_t Polynome, class R>
constexpr std::array<R, 256> TableCrc() {
  std::array<R, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // Runs one byte through the register, low bit first, so Crc can replace eight steps by one
    // lookup. For entry 1 with 0xA001, c goes A001, F001, D801, CC01, C601, C301, C181, C0C1, the
    // value asserted below.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ Polynome : c >> 1;
    table[i] = R(c);
  }
  return table;
}

constexpr auto TableCrc16 = TableCrc<0xA001u, uint16_t>();
static_assert(TableCrc16[1] == 0xC0C1 && TableCrc16[2] == 0xC181 && TableCrc16[3] == 0x0140);

template <class R, std::size_t N>
R Crc(const std::array<R, N>& table, const void* tampon, std::size_t taille) {
  const auto* octets = static_cast<const uint8_t*>(tampon);
  R crc = 0;
  // The low byte of the register combined with the next octet picks the entry, and the rest of the
  // register shifts down. An empty buffer is not read and gives 0.
  for (std::size_t i = 0; i < taille; ++i) crc = R(table[(crc ^ octets[i]) & 0xFF] ^ (crc >> 8));
  return crc;
}

int32_t PartieEntiereEtendue(long double reel) {
  // NaN must be caught first: it fails both comparisons below and would reach the integer
  // conversion, which is undefined for it.
  if (std::isnan(reel)) throw EInvalidOp(ChargerChaine(ErreursCalcul_RS_OperationInvalide));
  if (reel > TMethodesMathematique::PlusInfini) return TMethodesMathematique::PlusInfini;
  if (reel < TMethodesMathematique::MoinsInfini) return TMethodesMathematique::MoinsInfini;
  return int32_t(std::floor(reel));
}

template <class F>
F Arrondir(long double x, bool accepterArrondi) {
  std::fenv_t environnement;
  // Saves the caller's environment and clears the flags, so those read below come from this
  // conversion alone. The volatile variables keep the conversion between the two calls.
  std::feholdexcept(&environnement);
  volatile long double source = x;
  volatile F resultat = F(source);
  const int drapeaux = std::fetestexcept(FE_ALL_EXCEPT);
  std::fesetenv(&environnement);
  // Overflow and underflow also set the inexact flag, so they are tested before it; otherwise they
  // would be reported as an invalid operation. 1e39 to single raises EOverflow, while 0.1 raises
  // EInvalidOp unless rounding is accepted.
  if (drapeaux & FE_INVALID) throw EInvalidOp(ChargerChaine(ErreursCalcul_RS_OperationInvalide));
  if (drapeaux & FE_OVERFLOW) throw EOverflow(ChargerChaine(ErreursCalcul_RS_Debordement));
  if (drapeaux & FE_UNDERFLOW) throw EUnderflow(ChargerChaine(ErreursCalcul_RS_DebordementNegatif));
  if ((drapeaux & FE_INEXACT) && !accepterArrondi) throw EInvalidOp(ChargerChaine(ErreursCalcul_RS_OperationInvalide));
  return resultat;
}

}  // namespace

bool TMethodesMathematique::IncrementerSansDebordement(int32_t& resultat, int32_t increment) {
  return Incrementer(resultat, increment);
}

bool TMethodesMathematique::IncrementerSansDebordement(int16_t& resultat, int16_t increment) {
  return Incrementer(resultat, increment);
}

bool TMethodesMathematique::DebordeSurAjout(int16_t& resultat, int16_t increment) {
  // Unlike Incrementer, the increment is looked at first, so plus infinity with a minus infinity
  // increment becomes minus infinity and answers true.
  if (EstInfini(increment)) resultat = increment;
  if (!EstInfini(resultat)) return AjouterFini(resultat, increment);
  return resultat == MoinsInfini16;
}

int32_t TMethodesMathematique::ProduitSansDebordement(int32_t val1, int32_t val2) {
  // Zero leaves here, so abs1 can serve as a divisor below.
  if (val1 == 0 || val2 == 0) return 0;
  const int64_t abs1 = std::abs(int64_t(val1));
  const int64_t abs2 = std::abs(int64_t(val2));
  if (abs2 < PlusInfini / abs1) return val1 * val2;
  return (val1 < 0) != (val2 < 0) ? MoinsInfini : PlusInfini;
}

int32_t TMethodesMathematique::PourcentageValeur(int32_t valeur, int32_t multiplicateur, int32_t valeur100) {
  if (valeur100 == 0) return 0;
  // The product is formed in floating point, so it is not cut to 32 bits before the division. For
  // -7, 50 and 100, p is -3.5 and the result is -3.
  const long double p = (long double)valeur * multiplicateur / valeur100;
  if (p >= PlusInfini) return PlusInfini;
  if (p <= MoinsInfini) return MoinsInfini;
  return int32_t(std::trunc(p));
}

bool TMethodesMathematique::EstNombrePremier(uint32_t nombre) {
  if (nombre < 2) return false;
  if (nombre % 2 == 0) return nombre == 2;
  // The divisor is 64-bit so that its square cannot wrap. For 4294967291 the loop ends at 65537,
  // whose square is 4295098369; in 32 bits that would be 131073 and the loop would go on.
  for (uint64_t diviseur = 3; diviseur * diviseur <= nombre; diviseur += 2)
    if (nombre % diviseur == 0) return false;
  return true;
}

int32_t TMethodesMathematique::PartieEntiere(double reel) { return PartieEntiereEtendue(reel); }

int32_t TMethodesMathematique::ReelEnEntier(double reel, TypeArrondi arrondi) {
  switch (arrondi) {
    case TypeArrondi::ArrondiParDefaut: return PartieEntiereEtendue(reel);
    // Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2.
    case TypeArrondi::ArrondiAuPlusProche: return PartieEntiereEtendue((long double)reel + 0.5L);  // the sum kept exact
    // The ceiling is the negated floor of the negated value: 2.1 becomes -2.1, then -3, then 3.
    // The infinities are symmetric, so the negation also maps one onto the other.
    case TypeArrondi::ArrondiParExces: return -PartieEntiereEtendue(-(long double)reel);
  }
  return PartieEntiereEtendue(reel);
}

double TMethodesMathematique::EntierEnReel(int32_t entier) {
  if (entier == MoinsInfini) return -std::numeric_limits<double>::infinity();
  if (entier == PlusInfini) return std::numeric_limits<double>::infinity();
  return entier;
}

uint16_t TMethodesMathematique::Crc16(const void* tampon, std::size_t taille) {
  return Crc(TableCrc16, tampon, taille);
}

// zlib's CRC-32 has the same polynomial; it starts its register at all ones
// and inverts it at the end, so both are undone.
uint32_t TMethodesMathematique::Crc32(const void* tampon, std::size_t taille) {
  if (taille == 0) return 0;  // zlib answers 0 for a null buffer
  return uint32_t(crc32_z(0xFFFFFFFFul, static_cast<const Bytef*>(tampon), taille)) ^ 0xFFFFFFFFu;
}

uint32_t TMethodesMathematique::Crc32(const QString& chaine) {
  QByteArray octets;
  octets.reserve(chaine.size() * 2);
  // Splitting each unit by hand makes the result independent of the machine's byte order: "A"
  // contributes 0x41, then 0x00.
  for (const QChar c : chaine) {
    octets.append(char(c.unicode() & 0xFF));
    octets.append(char(c.unicode() >> 8));
  }
  return Crc32(octets.constData(), std::size_t(octets.size()));
}

int32_t TMethodesMathematique::CompterElements(const void* ensemble, int32_t taille) {
  const auto* octets = static_cast<const uint8_t*>(ensemble);
  int32_t nombre = 0;
  for (int32_t i = 0; i < taille; ++i) nombre += std::popcount(octets[i]);
  return nombre;
}

void TMethodesMathematique::Permuter(uint32_t& val1, uint32_t& val2) { std::swap(val1, val2); }
void TMethodesMathematique::Permuter(int32_t& val1, int32_t& val2) { std::swap(val1, val2); }

int32_t TMethodesMathematique::DivExact(int32_t num, int32_t denom) {
  int32_t div = 0;
  int32_t mod = 0;
  DivModExact(num, denom, div, mod);
  return div;
}

void TMethodesMathematique::DivModExact(int32_t num, int32_t denom, int32_t& div, int32_t& mod) {
  // Both checks come before any write, so div and mod keep their values when an exception is
  // raised.
  if (denom == 0) throw EDivByZero(ChargerChaine(ErreursCalcul_RS_DivisionParZero));
  if (denom < 0) throw EArgumentOutOfRangeException(ChargerChaine(MethodesMathematique_RS_DiviseurNegatif));
  div = num / denom;
  mod = num % denom;
  // C++ division truncates toward zero, so a negative remainder is moved up by one divisor: -7 by
  // 3 gives -2 and -1, corrected to -3 and 2.
  if (mod < 0) {
    --div;
    mod += denom;
  }
}

float ArrondiSingle(long double x, bool accepterArrondi) { return Arrondir<float>(x, accepterArrondi); }
double ArrondiDouble(long double x, bool accepterArrondi) { return Arrondir<double>(x, accepterArrondi); }

bool DelaiNonEcoule(uint32_t maintenant, uint32_t debut, uint32_t delai) {
  // The unsigned difference stays right across a wrap: from 4294967290 to 10 it is 16. A delay of
  // exactly 16 still counts as not elapsed.
  return delai == 0 || delai >= uint32_t(maintenant - debut);
}
