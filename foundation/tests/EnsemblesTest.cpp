/*
 * Checks sets that keep their values sorted and free of duplicates, from insertion and search to
 * set algebra, comparison and selection. Because the order is fixed, positions have a meaning and
 * results are compared as plain lists. One table of cases drives both the operators and the
 * modifying forms, which must agree with each other. Copies share their storage until one of them
 * is changed, and several checks pin down the capacity as well as the contents.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/conteneurs/EnsemblesTries.h"
#include "foundation/noyau/ErreursCalcul.h"

namespace {

using E = TypeEnsembleInteger;

E Ens(std::initializer_list<int32_t> v) { return E(v); }

TEST(EnsembleInteger, AjoutTrieSansDoublon) {
  E e;
  EXPECT_TRUE(e.Add(5));
  EXPECT_TRUE(e.Add(3));
  EXPECT_FALSE(e.Add(5));
  EXPECT_TRUE(e.Add(9));
  EXPECT_TRUE(e.IsEqual({3, 5, 9}));
  // Adding one value at a time reserves ahead: three values, room for eight.
  EXPECT_EQ(e.Capacite(), 8);

  int32_t p = -1;
  // When a value is absent, p receives the place where it would go: 4 belongs between 3 and 5, at
  // position 1, and 10 after the last, at position 3.
  EXPECT_FALSE(e.FindPos(4, p));
  EXPECT_EQ(p, 1);
  EXPECT_FALSE(e.FindPos(10, p));
  EXPECT_EQ(p, 3);
  EXPECT_TRUE(e.FindPos(9, p));
  EXPECT_EQ(p, 2);
  // 3 sits at position 0, before the start, so it is not found and p is the start itself.
  EXPECT_FALSE(e.Dichotomy(3, p, 1));  // searched from position 1 only
  EXPECT_EQ(p, 1);
  // A start of 4 lies beyond the three values and raises.
  EXPECT_THROW(e.Dichotomy(3, p, 4), ERangeError);
  EXPECT_FALSE(E().Contains(0));

  E a;
  a.Assign({9, 1, 9});
  EXPECT_TRUE(a.IsEqual({1, 9}));
  EXPECT_EQ(a.Capacite(), 3);  // exactly the number of values given
}

TEST(EnsembleInteger, UneCopieEstIndependante) {
  const E a = Ens({1, 2, 3});
  E b = a;
  EXPECT_TRUE(b.PartageStockage(a));
  // The first change gives b storage of its own; a must not see it.
  b.Remove(2);
  b.Add(0);
  EXPECT_EQ(a, Ens({1, 2, 3}));
  EXPECT_EQ(b, Ens({0, 1, 3}));
  std::vector<int32_t> vus;
  for (int32_t x : b.Rev()) vus.push_back(x);
  EXPECT_EQ(vus, (std::vector<int32_t>{3, 1, 0}));
}

// The expected lists are in ascending order, because they are compared directly with the contents
// of the set.
struct CasOperation {
  const char* nom;
  std::vector<int32_t> a, b;
  std::vector<int32_t> unionAB, intersection, difference, xorAB;
};

class OperationsEnsemblistes : public ::testing::TestWithParam<CasOperation> {};

E DepuisVecteur(const std::vector<int32_t>& v) {
  E e;
  // Takes values in any order; the case "egaux" relies on it with {2, 1}.
  e.AddNotSorted(std::span<const int32_t>(v));
  return e;
}

TEST_P(OperationsEnsemblistes, FusionsEnUnePasse) {
  const CasOperation& c = GetParam();
  const E a = DepuisVecteur(c.a);
  const E b = DepuisVecteur(c.b);
  const E u = a + b;
  const E i = a * b;
  const E d = a - b;
  const E x = a ^ b;
  EXPECT_EQ(u.Items(), c.unionAB);
  EXPECT_EQ(i.Items(), c.intersection);
  EXPECT_EQ(d.Items(), c.difference);
  EXPECT_EQ(x.Items(), c.xorAB);
  // Results keep the storage of the worst case.
  EXPECT_EQ(u.Capacite(), a.Count() + b.Count());
  EXPECT_EQ(i.Capacite(), std::max(a.Count(), b.Count()));
  EXPECT_EQ(d.Capacite(), a.Count());
  EXPECT_EQ(x.Capacite(), a.Count() + b.Count());
  // The same through the modifying forms.
  E m = a;
  // Returns how many values were really added: for {1, 2} and {2, 3} that is 3 - 2 = 1.
  EXPECT_EQ(m.Add(b), u.Count() - a.Count());
  EXPECT_EQ(m, u);
  m = a;
  // Likewise counts only the values that were present: 2 - 1 = 1 for the same pair.
  EXPECT_EQ(m.Remove(b), a.Count() - d.Count());
  EXPECT_EQ(m, d);
  m = a;
  // The values come straight from the case and may be unsorted, {2, 1} in "egaux", so this form
  // cannot rely on their order.
  m.Intersect(std::span<const int32_t>(c.b));
  EXPECT_EQ(m, i);
  EXPECT_EQ(a.Intersects(b), i.Count() > 0);
}

// The nom of a case becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cas, OperationsEnsemblistes,
    ::testing::Values(CasOperation{"chevauchement", {1, 2}, {2, 3}, {1, 2, 3}, {2}, {1}, {1, 3}},
                      CasOperation{"sousEnsemble", {1, 2, 3}, {2}, {1, 2, 3}, {2}, {1, 3}, {1, 3}},
                      CasOperation{"decale", {1, 2, 3}, {2, 3, 4}, {1, 2, 3, 4}, {2, 3}, {1}, {1, 4}},
                      CasOperation{"xor", {1, 2, 3}, {2, 4}, {1, 2, 3, 4}, {2}, {1, 3}, {1, 3, 4}},
                      CasOperation{"disjoints", {5, 7}, {1, 6, 9}, {1, 5, 6, 7, 9}, {}, {5, 7}, {1, 5, 6, 7, 9}},
                      CasOperation{"videAGauche", {}, {1}, {1}, {}, {}, {1}},
                      CasOperation{"videADroite", {4}, {}, {4}, {}, {4}, {4}},
                      CasOperation{"egaux", {1, 2}, {2, 1}, {1, 2}, {1, 2}, {}, {}}),
    [](const auto& essai) { return std::string(essai.param.nom); });

TEST(EnsembleInteger, ComparaisonsEtInclusions) {
  struct Cas {
    std::vector<int32_t> a, b;
    // inclus allows equality, strict does not; the empty set is included in itself but not
    // strictly.
    bool egal, inclus, strict;
  };
  const Cas cas[] = {
      {{1, 2}, {1, 2, 3}, false, true, true},
      {{1, 2}, {1, 2}, true, true, false},
      {{1, 4}, {1, 2, 3}, false, false, false},
      {{}, {}, true, true, false},
      {{}, {7}, false, true, true},
      {{1, 2, 3}, {1, 2}, false, false, false},
  };
  for (const auto& c : cas) {
    const E a = DepuisVecteur(c.a);
    const E b = DepuisVecteur(c.b);
    const std::string nom = ::testing::PrintToString(c.a) + " / " + ::testing::PrintToString(c.b);
    EXPECT_EQ(a == b, c.egal) << nom;
    EXPECT_EQ(a != b, !c.egal) << nom;
    EXPECT_EQ(a <= b, c.inclus) << nom;
    EXPECT_EQ(a < b, c.strict) << nom;
    EXPECT_EQ(b >= a, c.inclus) << nom;
    EXPECT_EQ(b > a, c.strict) << nom;
  }
  // The difference in count decides first: 1 - 2 = -1 although 5 is the greatest value, and 4 - 1
  // = 3 below. With equal counts the first differing value decides, 3 against 2 giving 1.
  EXPECT_EQ(E::CompareTotal(Ens({5}), Ens({1, 2})), -1);
  EXPECT_EQ(E::CompareTotal(Ens({1, 3}), Ens({1, 2})), 1);
  EXPECT_EQ(E::CompareTotal(Ens({1, 2, 3, 4}), Ens({1})), 3);
  EXPECT_EQ(E::CompareTotal(Ens({1, 2}), Ens({1, 2})), 0);
}

TEST(EnsembleInteger, RetraitsEtSelections) {
  E e = Ens({1, 2, 3, 4, 5, 6});
  EXPECT_EQ(e.Remove(E()), 0);
  EXPECT_EQ(e.Count(), 6);
  EXPECT_TRUE(e.Remove(6));
  EXPECT_FALSE(e.Remove(6));
  // 9 is absent, so two values go, not three.
  EXPECT_EQ(e.Remove({5, 9, 1}), 2);
  EXPECT_EQ(e, Ens({2, 3, 4}));
  // A negative position counts from the end, and the removed value is returned.
  EXPECT_EQ(e.Delete(-1), 4);
  e.Add({9, 0, 2});
  EXPECT_EQ(e, Ens({0, 2, 3, 9}));
  // The end is excluded: positions 1 and 2 go, 9 at position 3 stays.
  e.Delete(1, 3);
  EXPECT_EQ(e, Ens({0, 9}));

  const E f = Ens({1, 2, 3, 4, 5, 6});
  const auto pair = [](const int32_t& x) { return x % 2 == 0; };
  EXPECT_EQ(f.GetItems(pair), (std::vector<int32_t>{2, 4, 6}));
  // An end of zero or less counts back from the end: -1 stops before position 5, which leaves out
  // the 6.
  EXPECT_EQ(f.GetItems(1, -1), (std::vector<int32_t>{2, 3, 4, 5}));
  // End 0 means up to the last value: from position 2 that is {3, 4, 5, 6}, of which the filter
  // keeps the even ones.
  EXPECT_EQ(f.Extract(2, 0, pair), Ens({4, 6}));
  EXPECT_THROW(f.GetItems(0, 7), ERangeError);
  EXPECT_TRUE(f.Intersects({9, 3}));
  EXPECT_FALSE(f.Intersects({0, 7}));
}

TEST(EnsemblesTypes, OrdreNaturelDeChaqueType) {
  TypeEnsembleCardinal c;
  // Unsigned order puts 0xFFFFFFFF last, whereas the signed set below puts -1 first.
  c.AddNotSorted({0xFFFFFFFFu, 1u, 0u});
  EXPECT_TRUE(c.IsEqual({0u, 1u, 0xFFFFFFFFu}));
  TypeEnsembleInteger i;
  i.AddNotSorted({0, -1, 3});
  EXPECT_TRUE(i.IsEqual({-1, 0, 3}));
  TypeEnsembleString s;
  // Strings go by character code, with case: B (0x42) comes before a (0x61). The second "b" is
  // dropped.
  s.AddNotSorted({QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b")});
  EXPECT_TRUE(s.IsEqual({QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b")}));
  EXPECT_TRUE(s.Contains(QStringLiteral("a")));
  EXPECT_FALSE(s.Contains(QStringLiteral("A")));
  const TypeEnsembleString t = s - TypeEnsembleString({QStringLiteral("a")});
  EXPECT_TRUE(t.IsEqual({QStringLiteral("B"), QStringLiteral("b")}));
}

}  // namespace
