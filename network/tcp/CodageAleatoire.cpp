/*
 * Draws random texts from an alphabet, and hides or checks 16 bytes inside a 32-byte block at
 * positions given by a mask. Both uses take their randomness from the same cryptographic
 * generator, and both sides of a check must hold the same mask.
 */
#include "network/tcp/CodageAleatoire.h"

#include <cstring>

#include "platform/crypto/CryptographieMS.h"

namespace {
// A uniform index below `n` (1..256), by rejection of the biased bytes.
int IndexAleatoireCodage(int n) {
  // The largest multiple of n within 256. With n = 29 it is 232: bytes 232 to 255 are dropped, and
  // the others give each index exactly 8 times.
  const int limite = 256 - 256 % n;
  for (;;) {
    const QByteArray octets = TSingletonCryptographieMS::OctetsAleatoires(16);
    for (char c : octets)
      if (int(uint8_t(c)) < limite) return int(uint8_t(c)) % n;
  }
}
}  // namespace

QString TCustomCodage::GetRandomString(int nombreCaracteres, bool sansRepetition, bool avecChiffres,
                                       bool melangerMinEtMaj) {
  QString alphabet = QStringLiteral("ABCDEFHJKMNPQRSTUVWXYZ");
  if (avecChiffres) alphabet += QStringLiteral("2345789");
  if (melangerMinEtMaj) alphabet += QStringLiteral("abcdefhjkmnpqrstuvwxyz");
  QString texte;
  if (alphabet.isEmpty() || nombreCaracteres <= 0) return texte;
  // A text as long as the alphabet or longer may repeat characters; beyond that length the loop
  // could not end without repetition.
  const bool unique = sansRepetition && nombreCaracteres < alphabet.size();
  while (texte.size() < nombreCaracteres) {
    const QChar c = alphabet[IndexAleatoireCodage(int(alphabet.size()))];
    if (unique && texte.contains(c)) continue;
    texte += c;
  }
  return texte;
}

void DisperserOctets(const TypeOctets16& source, const TypeOctets16& masque, TypeOctets32& bloc) {
  const QByteArray aleatoire = TSingletonCryptographieMS::OctetsAleatoires(32);
  std::memcpy(bloc.data(), aleatoire.constData(), bloc.size());
  // Only the low five bits of a mask byte count: 37 gives position 5.
  for (std::size_t i = 0; i < source.size(); ++i) bloc[masque[i] % 32] = source[i];
}

bool VerifierOctets(const TypeOctets16& reference, const TypeOctets16& masque, const TypeOctets32& bloc) {
  for (std::size_t i = 0; i < reference.size(); ++i)
    if (bloc[masque[i] % 32] != reference[i]) return false;
  return true;
}
