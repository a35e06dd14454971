#pragma once
// The one byte-coding module: little-endian integers and floating values in
// and out of byte buffers, whatever the processor. Every format reader and
// writer of the program codes its numbers through these functions.
//
// Ecrire*: stores the value at `dst` (which holds at least its width).
// Lire*: reads the value at `src`. Decoder<T>: reads from a span, advancing
// it, and answers false (leaving the value untouched) when fewer bytes remain
// than the value needs: it never reads past the end. AjouterValeurLE and
// TEcrivainOctets append to a byte array under construction.

#include <QByteArray>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

namespace CodageOctets {

template <class T>
requires std::is_integral_v<T>
void EcrireLE(uint8_t* dst, T valeur) {
  using U = std::make_unsigned_t<T>;
  U v = static_cast<U>(valeur);
  for (std::size_t i = 0; i < sizeof(U); ++i) {
    dst[i] = uint8_t(v & 0xFF);
    if constexpr (sizeof(U) > 1) v = U(v >> 8);
  }
}

template <class T>
requires std::is_integral_v<T> T LireLE(const uint8_t* src) {
  using U = std::make_unsigned_t<T>;
  U v = 0;
  for (std::size_t i = sizeof(U); i-- > 0;) {
    if constexpr (sizeof(U) > 1) v = U(v << 8);
    v = U(v | src[i]);
  }
  return static_cast<T>(v);
}

inline void EcrireSingleLE(uint8_t* dst, float v) { EcrireLE(dst, std::bit_cast<uint32_t>(v)); }
inline void EcrireDoubleLE(uint8_t* dst, double v) { EcrireLE(dst, std::bit_cast<uint64_t>(v)); }
inline float LireSingleLE(const uint8_t* src) { return std::bit_cast<float>(LireLE<uint32_t>(src)); }
inline double LireDoubleLE(const uint8_t* src) { return std::bit_cast<double>(LireLE<uint64_t>(src)); }

// The x87 80-bit extended format: a 64-bit significand with its explicit
// integer bit, then 15 bits of exponent (bias 16383) and the sign bit.
inline constexpr int TailleExtended = 10;
void EcrireExtendedLE(uint8_t* dst, long double v);
long double LireExtendedLE(const uint8_t* src);

// Any fixed-width simple value: Boolean 1 byte (0/1; any other byte reads
// as true), Char 2 (UTF-16), integers their width, Single 4, Double 8,
// Extended 10.
template <class T>
inline constexpr int TailleValeurLE = int(sizeof(T));
template <>
inline constexpr int TailleValeurLE<long double> = TailleExtended;

template <class T>
void EcrireValeurLE(uint8_t* dst, T valeur) {
  if constexpr (std::is_same_v<T, bool>) dst[0] = valeur ? 1 : 0;
  else if constexpr (std::is_same_v<T, char16_t>) EcrireLE(dst, uint16_t(valeur));
  else if constexpr (std::is_integral_v<T>) EcrireLE(dst, valeur);
  else if constexpr (std::is_same_v<T, float>) EcrireSingleLE(dst, valeur);
  else if constexpr (std::is_same_v<T, double>) EcrireDoubleLE(dst, valeur);
  else if constexpr (std::is_same_v<T, long double>) EcrireExtendedLE(dst, valeur);
  else static_assert(!sizeof(T), "no little-endian coding for this type");
}

template <class T>
T LireValeurLE(const uint8_t* src) {
  if constexpr (std::is_same_v<T, bool>) return src[0] != 0;
  else if constexpr (std::is_same_v<T, char16_t>) return char16_t(LireLE<uint16_t>(src));
  else if constexpr (std::is_integral_v<T>) return LireLE<T>(src);
  else if constexpr (std::is_same_v<T, float>) return LireSingleLE(src);
  else if constexpr (std::is_same_v<T, double>) return LireDoubleLE(src);
  else if constexpr (std::is_same_v<T, long double>) return LireExtendedLE(src);
  else static_assert(!sizeof(T), "no little-endian coding for this type");
}

template <class T>
requires std::is_integral_v<T>
bool Decoder(std::span<const uint8_t>& source, T& valeur) {
  if (source.size() < sizeof(T)) return false;
  valeur = LireLE<T>(source.data());
  source = source.subspan(sizeof(T));
  return true;
}

template <class T>
void AjouterValeurLE(QByteArray& sortie, T valeur) {
  uint8_t octets[TailleValeurLE<T>];
  EcrireValeurLE(octets, valeur);
  sortie.append(reinterpret_cast<const char*>(octets), qsizetype(TailleValeurLE<T>));
}

// A byte string written front to back, each call appending to Octets and
// answering the writer, so that a record reads as one chain of calls:
//   TEcrivainOctets().U8(1).U32(code).Zeros(3).Bloc(donnees).Octets
// A writer with calls of its own derives from TEcrivainOctetsDe<itself>.
template <class Derive>
struct TEcrivainOctetsDe {
  QByteArray Octets;

  template <class T>
  Derive& Valeur(T valeur) {
    AjouterValeurLE(Octets, valeur);
    return Soi();
  }
  Derive& U8(uint8_t v) { return Valeur(v); }
  Derive& U16(uint16_t v) { return Valeur(v); }
  Derive& U32(uint32_t v) { return Valeur(v); }
  Derive& I32(int32_t v) { return Valeur(v); }
  Derive& U64(uint64_t v) { return Valeur(v); }
  Derive& Zeros(qsizetype n) {
    Octets.append(n, '\0');
    return Soi();
  }
  Derive& Bloc(const QByteArray& octets) {
    Octets.append(octets);
    return Soi();
  }
  Derive& Bloc(const void* donnees, qsizetype taille) {
    Octets.append(static_cast<const char*>(donnees), taille);
    return Soi();
  }

 private:
  Derive& Soi() { return static_cast<Derive&>(*this); }
};

struct TEcrivainOctets : TEcrivainOctetsDe<TEcrivainOctets> {};

}  // namespace CodageOctets
