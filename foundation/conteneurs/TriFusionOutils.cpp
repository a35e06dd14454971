/*
 * Supplies the merge sort with its bounds check, run sizing, run stack and scratch memory;
 * contract breaches and bad arguments surface as Exception.
 */
#include "foundation/conteneurs/TriFusionOutils.h"

#include "foundation/noyau/Exceptions.h"

void LeverErreurContratComparaison() {
  throw Exception(QStringLiteral("Comparison method violates its general contract!"));
}

int32_t LongueurMinimaleSequence(int32_t n) {
  int32_t r = 0;
  while (n >= 32) {
    // Remembers whether any bit was lost: 65 becomes 32, then 16, and returns 17, while 100
    // returns 25.
    r |= n & 1;
    n >>= 1;
  }
  return n + r;
}

void EmpilerSequence(TPileSequences& pile, int32_t debut, int32_t longueur) {
  if (pile.Nombre >= TPileSequences::CapaciteMax) throw Exception(QStringLiteral("Run stack overflow"));
  pile.Debuts[std::size_t(pile.Nombre)] = debut;
  pile.Longueurs[std::size_t(pile.Nombre)] = longueur;
  ++pile.Nombre;
}

void AssurerCapaciteTamponFusion(TTamponFusion& tampon, int32_t minimum, int32_t tailleElement) {
  if (tampon.FCapacite >= minimum) return;
  uint32_t c = uint32_t(minimum);
  // Copies the top bit into every lower one, so adding one gives the next power of two: 100 gives
  // 127, then 128.
  c |= c >> 1;
  c |= c >> 2;
  c |= c >> 4;
  c |= c >> 8;
  c |= c >> 16;
  ++c;
  // From 2^30 upwards the power would be 2^31, negative as int32_t, so the exact minimum is used.
  const int32_t capacite = int32_t(c) < 0 ? minimum : int32_t(c);
  tampon.FBloc.reset();
  tampon.FBloc = std::make_unique<std::byte[]>(std::size_t(capacite) * std::size_t(tailleElement));
  tampon.FPointeur = tampon.FBloc.get();
  tampon.FCapacite = capacite;
}

void VerifierBornesTri(int32_t longueurTableau, int32_t depuis, int32_t jusqua) {
  if (jusqua < depuis) throw Exception(QStringLiteral("fromIndex > toIndex"));
  if (depuis < 0) throw Exception(QStringLiteral("fromIndex < 0"));
  if (jusqua > longueurTableau) throw Exception(QStringLiteral("toIndex > arrayLen"));
}
