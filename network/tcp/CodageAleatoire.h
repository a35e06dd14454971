#pragma once
// Random texts and the placing of challenge bytes in a proof block, drawn
// from the cryptographic provider's generator.
//
// GetRandomString draws uniformly from "ABCDEFHJKMNPQRSTUVWXYZ", followed by
// "2345789" with digits and "abcdefhjkmnpqrstuvwxyz" with both cases (no
// G, I, L, O, 0, 1, 6); without repetition (only when the count is below the
// alphabet's length) a character already drawn is drawn again.
// DisperserOctets fills 32 random bytes, then writes source byte i at
// position (mask byte i mod 32), a later byte overwriting an earlier one;
// VerifierOctets checks those positions.

#include <QString>
#include <array>
#include <cstdint>

class TCustomCodage {
 public:
  static QString GetRandomString(int nombreCaracteres, bool sansRepetition, bool avecChiffres, bool melangerMinEtMaj);
};

using TypeOctets16 = std::array<uint8_t, 16>;
using TypeOctets32 = std::array<uint8_t, 32>;

void DisperserOctets(const TypeOctets16& source, const TypeOctets16& masque, TypeOctets32& bloc);
bool VerifierOctets(const TypeOctets16& reference, const TypeOctets16& masque, const TypeOctets32& bloc);
