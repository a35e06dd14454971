/*
 * Exercises the helpers of a merge sort: the minimum run length, the merge buffer that starts on
 * caller storage and grows, the bounded stack of runs, and the errors for bad bounds or a broken
 * comparison. The helpers are called directly on small local objects, so nothing is sorted here.
 */
#include <gtest/gtest.h>

#include "foundation/conteneurs/TriFusionOutils.h"
#include "foundation/noyau/Exceptions.h"

namespace {

TEST(TriFusionOutils, LongueurMinimaleDesSequences) {
  // The expected values follow from halving until the length is below 32, then adding 1 if a
  // halving dropped a set bit: 65 gives 32, then 16, plus 1, so 17; 100 gives 50, then 25.
  const std::pair<int32_t, int32_t> cas[] = {{100, 25}, {65, 17}, {31, 31}, {32, 16}, {33, 17}, {64, 16}, {0, 0}};
  for (const auto& [n, attendu] : cas) EXPECT_EQ(LongueurMinimaleSequence(n), attendu) << n;
}

TEST(TriFusionOutils, TamponDeFusionEnPuissanceDeDeux) {
  int64_t zone[4];
  TTamponFusion tampon(zone, 4);
  AssurerCapaciteTamponFusion(tampon, 3, 8);
  EXPECT_EQ(tampon.Pointeur(), zone);  // enough already
  // Growth goes to a power of two strictly above the request: 8 gives 16 and 100 gives 128.
  AssurerCapaciteTamponFusion(tampon, 8, 8);
  EXPECT_EQ(tampon.Capacite(), 16);
  EXPECT_NE(tampon.Pointeur(), zone);
  static_cast<int64_t*>(tampon.Pointeur())[15] = 1;  // the whole block is usable
  AssurerCapaciteTamponFusion(tampon, 100, 8);
  EXPECT_EQ(tampon.Capacite(), 128);
  void* avant = tampon.Pointeur();
  // A request equal to the capacity must keep the block.
  AssurerCapaciteTamponFusion(tampon, 128, 8);
  EXPECT_EQ(tampon.Pointeur(), avant);

  char octet;
  TTamponFusion grand(&octet, 1);
  AssurerCapaciteTamponFusion(grand, (1 << 30) + 1, 0);  // a power of two above would not fit
  EXPECT_EQ(grand.Capacite(), (1 << 30) + 1);
}

TEST(TriFusionOutils, PileDesSequencesBornee) {
  TPileSequences pile;
  for (int32_t i = 0; i < TPileSequences::CapaciteMax; ++i) EmpilerSequence(pile, i * 10, 10);
  EXPECT_EQ(pile.Nombre, 85);
  EXPECT_EQ(pile.Debuts[84], 840);
  EXPECT_THROW(EmpilerSequence(pile, 0, 1), Exception);
}

TEST(TriFusionOutils, ErreursDesBornesEtDuContrat) {
  struct Cas {
    int32_t longueur, depuis, jusqua;
    const char* message;
  };
  const Cas cas[] = {
      {10, 5, 4, "fromIndex > toIndex"}, {10, -1, 4, "fromIndex < 0"}, {10, 0, 11, "toIndex > arrayLen"}};
  for (const auto& c : cas) {
    try {
      VerifierBornesTri(c.longueur, c.depuis, c.jusqua);
      // Reached only when nothing was thrown; without it a missing exception would pass unnoticed.
      ADD_FAILURE() << c.message;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QString::fromLatin1(c.message));
    }
  }
  EXPECT_NO_THROW(VerifierBornesTri(10, 0, 10));
  try {
    LeverErreurContratComparaison();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Comparison method violates its general contract!"));
  }
}

}  // namespace
