/*
 * Compares TMergeSort with std::stable_sort on generated arrays of known shape, then tries
 * sub-ranges, invalid bounds and a comparison that contradicts itself. Generer builds the input
 * from a shape, a size and a seed, so a failing case can be replayed. Each element carries its
 * starting index, which makes any swap of equal keys visible and shows whether an element was lost
 * or doubled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "database/xi/TriFusion.h"
#include "foundation/noyau/Exceptions.h"

namespace {

// Equality covers both fields: two arrays with the same keys but with ties in another order are
// different.
struct Element {
  int32_t cle;
  int32_t rang;  // the original position: shows stability
  friend bool operator==(const Element&, const Element&) = default;
};

// Compares rather than subtracts, so distant keys cannot overflow int32_t. The first argument is
// the context pointer, not needed here.
int ComparerCles(void*, const Element& a, const Element& b) { return a.cle < b.cle ? -1 : a.cle > b.cle ? 1 : 0; }

enum class Forme { Trie, Inverse, Aleatoire, Sequences, PeuDeCles };

std::vector<Element> Generer(Forme forme, int32_t n, uint32_t graine) {
  std::mt19937 alea(graine);
  std::vector<Element> v(static_cast<std::size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    int32_t cle = 0;
    switch (forme) {
      case Forme::Trie: cle = i / 3; break;
      // Descending with ties: n = 5 gives 2, 2, 1, 1, 0. Reversing the whole array would sort the
      // keys but break stability.
      case Forme::Inverse: cle = (n - i) / 2; break;
      case Forme::Aleatoire: cle = int32_t(alea() % uint32_t(n + 1)); break;
      case Forme::PeuDeCles: cle = int32_t(alea() % 4); break;
      case Forme::Sequences: break;
    }
    v[std::size_t(i)] = {cle, i};
  }
  if (forme == Forme::Sequences) {
    // Ascending and descending runs of random lengths, some long enough to gallop.
    int32_t i = 0;
    // The inner loop advances i, and longueur is at least 1, so each pass makes progress. The last
    // run is cut at n.
    while (i < n) {
      const int32_t longueur = 1 + int32_t(alea() % 200);
      const bool montante = alea() % 2;
      const int32_t depart = int32_t(alea() % 1000);
      for (int32_t j = 0; j < longueur && i < n; ++j, ++i) v[std::size_t(i)] = {montante ? depart + j : depart - j, i};
    }
  }
  return v;
}

void VerifierCommeStableSort(std::vector<Element> v, const std::string& quoi) {
  std::vector<Element> attendu = v;
  std::stable_sort(attendu.begin(), attendu.end(), [](const Element& a, const Element& b) { return a.cle < b.cle; });
  // The second argument is the index of the last element, not the count: an empty vector passes
  // -1.
  TMergeSort<Element>::Sort(v.data(), int32_t(v.size()) - 1, &ComparerCles, nullptr);
  EXPECT_TRUE(v == attendu) << quoi;
}

TEST(TriFusion, MemeOrdreQuUnTriStable) {
  const Forme formes[] = {Forme::Trie, Forme::Inverse, Forme::Aleatoire, Forme::Sequences, Forme::PeuDeCles};
  for (Forme f : formes) {
    for (int32_t n = 0; n <= 33; ++n) VerifierCommeStableSort(Generer(f, n, uint32_t(n)), "n=" + std::to_string(n));
    for (int32_t n : {64, 65, 257, 1000, 100000})
      VerifierCommeStableSort(Generer(f, n, 7), "forme=" + std::to_string(int(f)) + " n=" + std::to_string(n));
  }
}

TEST(TriFusion, PlageSeulementEtBornesInvalides) {
  std::vector<Element> v = Generer(Forme::Inverse, 100, 1);
  const std::vector<Element> avant = v;
  // The end comes before the start: this sorts indexes 10 to 89 and must leave both sides
  // untouched.
  TMergeSort<Element>::SortRange(v.data(), 99, &ComparerCles, nullptr, 90, 10);
  EXPECT_TRUE(std::equal(v.begin(), v.begin() + 10, avant.begin()));
  EXPECT_TRUE(std::equal(v.begin() + 90, v.end(), avant.begin() + 90));
  EXPECT_TRUE(std::is_sorted(v.begin() + 10, v.begin() + 90, [](auto& a, auto& b) { return a.cle < b.cle; }));

  struct Cas {
    int32_t fin, debut;
    const char* message;
  };
  for (const Cas& c :
       {Cas{4, 5, "fromIndex > toIndex"}, Cas{4, -1, "fromIndex < 0"}, Cas{101, 0, "toIndex > arrayLen"}}) {
    try {
      TMergeSort<Element>::SortRange(v.data(), 99, &ComparerCles, nullptr, c.fin, c.debut);
      ADD_FAILURE() << c.message;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QString::fromLatin1(c.message));
    }
  }
}

TEST(TriFusion, ComparaisonIncoherenteDetecteeSansSortirDuTableau) {
  int levees = 0;
  for (uint32_t graine = 0; graine < 40; ++graine) {
    // The comparison draws from this generator through the context pointer, since a lambda
    // converted to a function pointer cannot capture it. Generer has its own generator, so the
    // data stays independent of these draws.
    std::mt19937 alea(graine);
    // A comparison that answers at random; the sanitizer checks every access.
    auto incoherente = [](void* d, const Element&, const Element&) {
      return int((*static_cast<std::mt19937*>(d))() % 3) - 1;
    };
    std::vector<Element> v = Generer(Forme::Aleatoire, 2000 + int32_t(graine) * 50, graine);
    try {
      TMergeSort<Element>::Sort(v.data(), int32_t(v.size()) - 1, incoherente, &alea);
      std::vector<int32_t> rangs;
      for (const Element& e : v) rangs.push_back(e.rang);
      std::sort(rangs.begin(), rangs.end());
      for (std::size_t i = 0; i < rangs.size(); ++i)
        ASSERT_EQ(rangs[i], int32_t(i)) << "a finished sort keeps every element";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Comparison method violates its general contract!"));
      ++levees;
    }
  }
  // A given seed may finish without the contradiction being noticed, but not all 40.
  EXPECT_GT(levees, 0);
}

}  // namespace
