/*
 * One set of list behaviours is run over strings, pointers, unsigned and signed integers, then a
 * few ordering cases are run on single types. Val turns a small index into an element whose
 * natural order follows the index, so the typed tests can state their expectations as plain
 * numbers. Liste and Vals build the list under test and the expected vector from such indices.
 * Capacity and shared storage are checked along with content, since copies share their storage
 * until one of them changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "foundation/conteneurs/ListesValeurs.h"
#include "foundation/noyau/ErreursCalcul.h"
#include "foundation/noyau/OrdreNaturel.h"

namespace {

// The i-th value of each element type, ascending in the natural order with i.
template <class T>
T Val(int i);
// Padding to three digits makes character order agree with numeric order: v009 comes before v010,
// whereas v10 would come before v9.
template <>
QString Val<QString>(int i) {
  return QStringLiteral("v%1").arg(i, 3, 10, QLatin1Char('0'));
}
// Addresses inside one array are ordered by index, which gives pointers a known order. Indices
// have to stay below 64.
char ZoneObjets[64];
template <>
void* Val<void*>(int i) {
  return &ZoneObjets[i];
}
template <>
uint32_t Val<uint32_t>(int i) {
  return uint32_t(i);
}
template <>
int32_t Val<int32_t>(int i) {
  return i;
}

// Items are appended one by one, so a short list ends up with the first growth step of 8 slots.
// The capacity checks below count on this.
template <class T>
TypeListeValeurs<T> Liste(std::initializer_list<int> indices) {
  TypeListeValeurs<T> l;
  for (int i : indices) l.Append(Val<T>(i));
  return l;
}

template <class T>
std::vector<T> Vals(std::initializer_list<int> indices) {
  std::vector<T> v;
  for (int i : indices) v.push_back(Val<T>(i));
  return v;
}

template <class T>
class ListeTypee : public ::testing::Test {};
using TypesElements = ::testing::Types<QString, void*, uint32_t, int32_t>;
TYPED_TEST_SUITE(ListeTypee, TypesElements);

TYPED_TEST(ListeTypee, GranditA8PuisDeMoitie) {
  TypeListeValeurs<TypeParam> l;
  std::vector<int32_t> capacites;
  for (int i = 0; i < 13; ++i) {
    l.Append(Val<TypeParam>(i));
    capacites.push_back(l.Capacite());
  }
  // The first append reserves 8 slots, the ninth adds half of 8 to reach 12, and the thirteenth
  // adds half of 12 to reach 18.
  EXPECT_EQ(capacites, (std::vector<int32_t>{8, 8, 8, 8, 8, 8, 8, 8, 12, 12, 12, 12, 18}));
  EXPECT_EQ(l.Count(), 13);
}

TYPED_TEST(ListeTypee, UneCopieEstIndependante) {
  auto a = Liste<TypeParam>({1, 2, 3});
  auto b = a;
  EXPECT_TRUE(b.PartageStockage(a));  // copying shares until a change
  b.Append(Val<TypeParam>(4));
  b.Delete(0);
  EXPECT_EQ(a, Liste<TypeParam>({1, 2, 3}));
  EXPECT_EQ(b, Liste<TypeParam>({2, 3, 4}));

  auto c = a;
  // Sorting in place also has to detach from the shared storage first, or a would be reordered
  // too. Negating the comparison gives descending order.
  c.SortInPlace([](const TypeParam& x, const TypeParam& y) { return -ComparerNaturel(x, y); });
  EXPECT_EQ(a, Liste<TypeParam>({1, 2, 3}));
  EXPECT_EQ(c, Liste<TypeParam>({3, 2, 1}));
}

TYPED_TEST(ListeTypee, UnIterateurVoitLaListeTelleQuElleEtait) {
  auto l = Liste<TypeParam>({1, 2, 3});
  // The enumerator is taken before the changes and must still deliver 1, 2, 3.
  auto it = l.GetEnumerator();
  l.Delete(0);
  l.Append(Val<TypeParam>(9));
  std::vector<TypeParam> vus;
  while (it.MoveNext()) vus.push_back(it.GetCurrent());
  EXPECT_EQ(vus, Vals<TypeParam>({1, 2, 3}));

  vus.clear();
  // The list now holds 2, 3, 9. It is emptied during the first turn, yet the loop goes on to visit
  // the three items it began with.
  for (const TypeParam& x : l) {
    if (vus.empty()) l.Clear();
    vus.push_back(x);
  }
  EXPECT_EQ(vus, Vals<TypeParam>({2, 3, 9}));
  EXPECT_EQ(l.Count(), 0);
}

TYPED_TEST(ListeTypee, LIterateurInverseVaDuDernierAuPremier) {
  const auto l = Liste<TypeParam>({1, 2, 3});
  std::vector<TypeParam> vus;
  for (const TypeParam& x : l.Rev()) vus.push_back(x);
  EXPECT_EQ(vus, Vals<TypeParam>({3, 2, 1}));

  vus.clear();
  auto rev = l.Rev().GetEnumerator();
  while (rev.MoveNext()) vus.push_back(rev.GetCurrent());
  EXPECT_EQ(vus, Vals<TypeParam>({3, 2, 1}));

  TypeListeValeurs<TypeParam> vide;
  EXPECT_FALSE(vide.Rev().MoveNext());
  EXPECT_FALSE(vide.GetEnumerator().MoveNext());
}

TYPED_TEST(ListeTypee, RechercheEtEchecEnComplementDuNombre) {
  const auto l = Liste<TypeParam>({1, 2, 1, 3, 4});
  // A failed search returns the bitwise complement of the count: 5 items give -6, and an empty
  // list gives -1. The result is therefore negative even when the list is empty.
  EXPECT_EQ(l.IndexOf(Val<TypeParam>(9)), -6);
  EXPECT_EQ(TypeListeValeurs<TypeParam>().IndexOf(Val<TypeParam>(1)), -1);
  EXPECT_EQ(l.IndexOf(Val<TypeParam>(1)), 0);
  EXPECT_EQ(l.IndexOf(Val<TypeParam>(1), 1), 2);
  // A negative start counts from the end: -1 + 5 = 4, the last item, which is included in a
  // forward search.
  EXPECT_EQ(l.IndexOf(Val<TypeParam>(4), -1), 4);
  EXPECT_EQ(l.LastIndexOf(Val<TypeParam>(1)), 2);
  // The backward search leaves out its start position: the 1 at index 2 is skipped and the one at
  // 0 is found. Likewise a start of -1 below excludes the final 4 and fails.
  EXPECT_EQ(l.LastIndexOf(Val<TypeParam>(1), 2), 0);
  EXPECT_EQ(l.LastIndexOf(Val<TypeParam>(4), -1), -6);
  int32_t index = 0;
  EXPECT_TRUE(l.Find(Val<TypeParam>(3), index));
  EXPECT_EQ(index, 3);
  EXPECT_FALSE(l.Contains(Val<TypeParam>(7)));
  // -6 + 5 is still negative, so the start is rejected instead of being clamped.
  EXPECT_THROW(l.IndexOf(Val<TypeParam>(1), -6), ERangeError);
}

TYPED_TEST(ListeTypee, AccesIndexeNormaliseEtBorne) {
  const auto l = Liste<TypeParam>({1, 2, 3});
  EXPECT_EQ(l[-1], Val<TypeParam>(3));
  EXPECT_EQ(l.GetElement(0), Val<TypeParam>(1));
  // With 3 items, 3 is one past the end and -4 normalises to -1, so both are just outside the
  // range.
  for (int32_t n : {3, -4, 100}) {
    try {
      l.GetElement(n);
      ADD_FAILURE() << n;
    } catch (const ERangeError& e) {
      EXPECT_STREQ(e.ClassName(), "ERangeError");
      EXPECT_EQ(e.Message(), QStringLiteral("Erreur de vérification d'étendue"));
    }
  }
  EXPECT_THROW(l.GetVal(3), ERangeError);
}

TYPED_TEST(ListeTypee, SuppressionParPositionEtParPlage) {
  auto l = Liste<TypeParam>({0, 1, 2, 3, 4});
  EXPECT_EQ(l.Delete(-1), Val<TypeParam>(4));
  // The second argument is an end position, not included, and 0 stands for the end of the list:
  // items 2 and 3 go. Equal bounds, as in the next call, remove nothing.
  l.Delete(2, 0);
  EXPECT_EQ(l, Liste<TypeParam>({0, 1}));
  l.Delete(1, 1);  // empty range
  EXPECT_EQ(l.Count(), 2);
  EXPECT_EQ(l.Capacite(), 8);  // the storage stays
  EXPECT_THROW(l.Delete(2), ERangeError);
  EXPECT_THROW(l.Delete(0, 5), ERangeError);
}

// Positions to delete from the list 0 to 4, and the indices of the values expected to remain.
struct CasSuppressionPositions {
  std::vector<int32_t> positions;
  std::vector<int> restants;
};

TYPED_TEST(ListeTypee, SuppressionDePositionsCroissantes) {
  // Positions are matched in one forward pass over the list. In {3, 1} the pass is already beyond
  // 1 once 3 has matched; in {0, 0, 2} the second 0 can no longer match and holds back the 2. A
  // position past the end, such as 9, is ignored without an exception.
  const CasSuppressionPositions cas[] = {
      {{1, 3}, {0, 2, 4}},    {{3, 1}, {0, 1, 2, 4}},     // the 1 is never matched
      {{}, {0, 1, 2, 3, 4}},  {{0, 0, 2}, {1, 2, 3, 4}},  // a repeat stops the matching
      {{4, 9}, {0, 1, 2, 3}},
  };
  for (const auto& c : cas) {
    auto l = Liste<TypeParam>({0, 1, 2, 3, 4});
    l.Delete(std::span<const int32_t>(c.positions));
    std::vector<TypeParam> attendus;
    for (int i : c.restants) attendus.push_back(Val<TypeParam>(i));
    EXPECT_EQ(l.Items(), attendus) << ::testing::PrintToString(c.positions);
  }
}

TYPED_TEST(ListeTypee, InsertionNormaliseeEtCroissanceExacte) {
  auto l = Liste<TypeParam>({1, 2});
  l.Insert(0, Val<TypeParam>(0));
  // With 0, 1, 2 in the list, -1 becomes index 2, so 5 lands before the last item. Adding at the
  // end takes Count() as the position.
  l.Insert(-1, Val<TypeParam>(5));
  l.Insert(l.Count(), Val<TypeParam>(9));
  EXPECT_EQ(l, Liste<TypeParam>({0, 1, 5, 2, 9}));
  EXPECT_THROW(l.Insert(6, Val<TypeParam>(0)), ERangeError);

  auto m = Liste<TypeParam>({1, 2, 3, 4, 5, 6, 7});  // 7 items in 8 slots
  m.Insert(1, {Val<TypeParam>(8), Val<TypeParam>(9)});
  EXPECT_EQ(m.Capacite(), 9);  // exactly the count: no slack
  EXPECT_EQ(m, Liste<TypeParam>({1, 8, 9, 2, 3, 4, 5, 6, 7}));
  // -2 + 9 = 7, so the 0 goes in at index 7. With 10 items, m[-3] reads the same index.
  m.Insert(-2, Liste<TypeParam>({0}));
  EXPECT_EQ(m[-3], Val<TypeParam>(0));
}

TYPED_TEST(ListeTypee, AjoutSansDoublons) {
  struct Cas {
    std::vector<int> liste, valeurs, resultat;
  };
  // Values are compared with what the list held before the call, not with each other. Items
  // already present keep their order, as 3, 1 do in the third case.
  const Cas cas[] = {
      {{}, {5, 5}, {5, 5}},  // absent and given twice: appended twice
      {{5}, {5, 5}, {5}},
      {{3, 1}, {4, 1, 2}, {3, 1, 2, 4}},  // new ones in ascending order
      {{2}, {}, {2}},
  };
  for (const auto& c : cas) {
    TypeListeValeurs<TypeParam> l;
    for (int i : c.liste) l.Append(Val<TypeParam>(i));
    std::vector<TypeParam> valeurs;
    for (int i : c.valeurs) valeurs.push_back(Val<TypeParam>(i));
    l.AddNoDup(std::span<const TypeParam>(valeurs));
    std::vector<TypeParam> attendus;
    for (int i : c.resultat) attendus.push_back(Val<TypeParam>(i));
    EXPECT_EQ(l.Items(), attendus);
  }
}

TYPED_TEST(ListeTypee, RetraitsParValeur) {
  auto l = Liste<TypeParam>({1, 2, 1, 3, 1});
  // The true argument searches from the end, so the last 1 is removed and its index 4 is returned.
  // The next call fails on 4 items and returns -5.
  EXPECT_EQ(l.RemoveOnce(Val<TypeParam>(1), true), 4);
  EXPECT_EQ(l.RemoveOnce(Val<TypeParam>(7)), -5);
  // One occurrence goes for each value given: the first 1 and the 3. Another 1 remains, unlike
  // with RemoveAll, which returns how many it removed.
  l.RemoveEvery({Val<TypeParam>(1), Val<TypeParam>(3)});
  EXPECT_EQ(l, Liste<TypeParam>({2, 1}));
  auto m = Liste<TypeParam>({1, 2, 1, 1});
  EXPECT_EQ(m.RemoveAll(Val<TypeParam>(1)), 3);
  EXPECT_EQ(m, Liste<TypeParam>({2}));
  EXPECT_EQ(m.Capacite(), 8);
}

TYPED_TEST(ListeTypee, DeplacementDansLesDeuxSens) {
  auto l = Liste<TypeParam>({0, 1, 2, 3});
  // The target is the position the item has once the move is done: 0 ends up at index 2, after
  // both 1 and 2.
  l.MovePos(0, 2);
  EXPECT_EQ(l, Liste<TypeParam>({1, 2, 0, 3}));
  l.MovePos(3, 0);
  EXPECT_EQ(l, Liste<TypeParam>({3, 1, 2, 0}));
  EXPECT_THROW(l.MovePos(0, 4), ERangeError);
}

TYPED_TEST(ListeTypee, AffectationsEtTableaux) {
  TypeListeValeurs<TypeParam> l;
  l.Assign({Val<TypeParam>(1), Val<TypeParam>(2), Val<TypeParam>(3)});
  EXPECT_EQ(l.Capacite(), 8);  // appended from empty
  TypeListeValeurs<TypeParam> copie;
  // Assign copies the items into storage of its own, whereas the copy constructor shares it.
  copie.Assign(l);
  EXPECT_FALSE(copie.PartageStockage(l));
  EXPECT_EQ(copie.Capacite(), 8);
  EXPECT_EQ(copie, l);

  l.SetItems(Vals<TypeParam>({4, 5}));
  EXPECT_EQ(l.Capacite(), 2);
  auto autre = l;
  // The reference gives direct write access, so the storage must be detached from autre before it
  // is handed out.
  auto& brut = l._ItemsByRef();
  brut[0] = Val<TypeParam>(7);
  EXPECT_EQ(l[0], Val<TypeParam>(7));
  EXPECT_EQ(autre[0], Val<TypeParam>(4));  // copies stay values

  // Grow sets the count, so a smaller value truncates. Clear then drops the items but keeps the
  // slot, and Init gives up the storage as well.
  l.Grow(1);
  EXPECT_EQ(l, Liste<TypeParam>({7}));
  l.Clear();
  EXPECT_EQ(l.Count(), 0);
  EXPECT_EQ(l.Capacite(), 1);
  l.Init();
  EXPECT_EQ(l.Capacite(), 0);
}

TYPED_TEST(ListeTypee, AjoutDeListesEtConcatenation) {
  auto l = Liste<TypeParam>({1, 2, 3});
  // Source and target are the same list, so the number of items to copy must be fixed before the
  // list starts to grow.
  l.Append(l);
  EXPECT_EQ(l, Liste<TypeParam>({1, 2, 3, 1, 2, 3}));
  const auto somme = Liste<TypeParam>({1}) + Liste<TypeParam>({2, 3});
  EXPECT_EQ(somme, Liste<TypeParam>({1, 2, 3}));
  // The sum is allocated at its exact size, without the 8 slots that appending would reserve.
  EXPECT_EQ(somme.Capacite(), 3);
  EXPECT_TRUE(somme.IsEqual(Vals<TypeParam>({1, 2, 3})));
  EXPECT_FALSE(somme.IsEqual(Vals<TypeParam>({1, 2})));
  EXPECT_NE(somme, Liste<TypeParam>({1, 3, 2}));
}

TYPED_TEST(ListeTypee, TriEtIndexDeTri) {
  // The fixed seed makes every run use the same data. Drawing 60 values from 20 guarantees
  // duplicates.
  std::mt19937 alea(7);
  std::vector<int> indices(60);
  for (int& i : indices) i = int(alea() % 20);
  TypeListeValeurs<TypeParam> l;
  for (int i : indices) l.Append(Val<TypeParam>(i));
  std::vector<int> tries = indices;
  std::sort(tries.begin(), tries.end());
  std::vector<TypeParam> attendus;
  for (int i : tries) attendus.push_back(Val<TypeParam>(i));

  const auto avant = l.Items();
  auto parIndex = l;
  // GetSort returns source indices in sorted order, and ApplyIndex rearranges the list by them.
  // Together they must give the same result as SortInPlace.
  parIndex.ApplyIndex(l.GetSort());
  EXPECT_EQ(l.Items(), avant);  // GetSort leaves the list alone
  EXPECT_EQ(parIndex.Items(), attendus);
  l.SortInPlace();
  EXPECT_EQ(l.Items(), attendus);
  // With 60 items the last valid index is 59.
  EXPECT_THROW(l.ApplyIndex({0, 60}), ERangeError);
  EXPECT_TRUE(TypeListeValeurs<TypeParam>().GetSort().empty());
}

TYPED_TEST(ListeTypee, UnComparateurIncoherentNeSortPasDeLaListe) {
  auto l = Liste<TypeParam>({5, 1, 4, 2, 3, 0, 6, 7, 8, 9});
  // A comparison that always gives the same answer defines no order. A sort that trusts it to stop
  // its scans could run past the ends of the list, so just the set of items is checked afterwards.
  l.SortInPlace([](const TypeParam&, const TypeParam&) { return -1; });
  l.SortInPlace([](const TypeParam&, const TypeParam&) { return 1; });
  auto tries = l.Items();
  std::sort(tries.begin(), tries.end(),
            [](const TypeParam& a, const TypeParam& b) { return ComparerNaturel(a, b) < 0; });
  EXPECT_EQ(tries, Vals<TypeParam>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));  // nothing lost or duplicated
}

TEST(ListeString, OrdreNaturelOrdinal) {
  TypeListeString l{QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("é"), QStringLiteral("b")};
  l.SortInPlace();
  // Strings are ordered by character code, not by language rules: B is 0x42, a 0x61, b 0x62 and é
  // 0xE9.
  EXPECT_TRUE(l.IsEqual({QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("é")}));
  l.SetElement(-1, QStringLiteral("z"));
  EXPECT_EQ(l[3], QStringLiteral("z"));
  EXPECT_THROW(l.SetElement(4, QString()), ERangeError);
}

TEST(ListeCardinal, LeMotToutAUnEstLePlusGrand) {
  // Compared as signed, 0xFFFFFFFF would be -1 and would sort before 0.
  TypeListeCardinal l{0xFFFFFFFFu, 0u, 7u};
  l.SortInPlace();
  EXPECT_TRUE(l.IsEqual({0u, 7u, 0xFFFFFFFFu}));
}

TEST(ListeInteger, MoinsUnAvantZero) {
  // The smallest integer is written as a subtraction because 2147483648 does not fit in an int. A
  // comparison that subtracted its operands would overflow on it.
  TypeListeInteger l{0, -1, 5, -2147483647 - 1};
  l.SortInPlace();
  EXPECT_TRUE(l.IsEqual({-2147483647 - 1, -1, 0, 5}));
  l.SortInPlace([](const int32_t& x, const int32_t& y) { return y < x ? -1 : (x < y ? 1 : 0); });
  EXPECT_TRUE(l.IsEqual({5, 0, -1, -2147483647 - 1}));
}

}  // namespace
