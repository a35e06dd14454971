/*
 * Checks a store of 32-bit integers that works as a stack or as a queue according to a constructor
 * flag and keeps its values in pages of ten. The tests follow the order of extraction, the growth
 * and release of pages, copying between stores and the pile shared by the process.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/conteneurs/StockageEntiers.h"

namespace {

// Empties the store. Encore must drive the loop, since Extraire gives 0 on an empty store and 0 is
// also a valid value.
std::vector<int32_t> ToutExtraire(TStockage& s) {
  std::vector<int32_t> v;
  while (s.Encore()) v.push_back(s.Extraire());
  return v;
}

TEST(StockageEntiers, PileEtFile) {
  struct Cas {
    bool filo;
    std::vector<int32_t> ordre;
  };
  for (const Cas& c : {Cas{true, {3, 2, 1}}, Cas{false, {1, 2, 3}}}) {
    TStockage s(c.filo);
    for (int32_t v : {1, 2, 3}) s.Add(v);
    EXPECT_EQ(s.Len(), 3u);
    EXPECT_EQ(ToutExtraire(s), c.ordre);
    EXPECT_EQ(s.Extraire(), 0);  // empty
    EXPECT_EQ(s.Len(), 0u);
  }
  EXPECT_TRUE(TPile().EstPile());
}

TEST(StockageEntiers, PagesDeDixValeurs) {
  for (bool filo : {true, false}) {
    TStockage s(filo);
    for (int32_t v = 1; v <= 10; ++v) s.Add(v);
    EXPECT_EQ(s.NbPages(), 1u);
    s.Add(11);
    EXPECT_EQ(s.NbPages(), 2u);
    s.Extraire();
    // Ten values remain and must fit in one page in both modes, even for the queue, where the
    // value taken is the oldest.
    EXPECT_EQ(s.Len(), 10u);
    EXPECT_EQ(s.NbPages(), 1u);
    ToutExtraire(s);
    EXPECT_EQ(s.NbPages(), 0u);
  }
}

TEST(StockageEntiers, ViderPuisReutiliser) {
  TPile p;
  for (int32_t v = 0; v < 15; ++v) p.Add(v);
  p.Vider();
  EXPECT_EQ(p.Len(), 0u);
  EXPECT_EQ(p.NbPages(), 0u);
  p.Add(42);
  EXPECT_EQ(p.Len(), 1u);
  EXPECT_EQ(p.NbPages(), 1u);
  EXPECT_EQ(p.Extraire(), 42);
}

TEST(StockageEntiers, AjoutDUnAutreStockageDuPremierAuDernier) {
  TStockage file(false);
  TPile pile;
  for (int32_t v : {1, 2, 3}) pile.Add(v);
  // Copies from first to last, giving 1, 2, 3 and not the stack's own order of extraction, and
  // leaves the source untouched.
  file.Add(&pile);
  file.Add(nullptr);
  EXPECT_EQ(pile.Len(), 3u);
  file.Add(&file);  // its own values, once
  EXPECT_EQ(ToutExtraire(file), (std::vector<int32_t>{1, 2, 3, 1, 2, 3}));
}

TEST(StockageEntiers, PileDuProcessusLibereeEnFin) {
  TSingletonPile::Instance().Add(5);
  EXPECT_EQ(&TSingletonPile::Instance(), &TSingletonPile::Instance());
  EXPECT_EQ(TSingletonPile::Instance().Extraire(), 5);
  TSingletonPile::Finaliser();
  EXPECT_EQ(TSingletonPile::Instance().Len(), 0u);  // created again on use
  TSingletonPile::Finaliser();
}

}  // namespace
