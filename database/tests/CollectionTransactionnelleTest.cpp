/*
 * Checks a list of integers, and a sorted set of them, whose changes can be grouped in nested
 * transaction levels. InitTrans opens a level, Rollback undoes the changes of the innermost one,
 * and Commit hands them to the enclosing level, which can still undo them; with no level around
 * it, Commit makes them final. Parameterised cases start from the same four values and compare the
 * final contents and the number of open levels. The other tests cover reused journals, capacity
 * growth, bulk insertion, refused calls and the set's ordering rules.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "database/xi/CollectionTransactionnelle.h"
#include "foundation/noyau/Exceptions.h"

namespace {

using Valeurs = std::vector<uint32_t>;

// One sequence of operations with the contents and the number of open levels it must leave; a case
// may end with levels still open.
struct CasListe {
  const char* nom;
  std::function<void(TListe_Transactionnelle&)> operations;
  Valeurs attendu;  // from the start 10, 20, 30, 40
  int32_t niveauxRestants;
};

class ListeTransactionnelle : public ::testing::TestWithParam<CasListe> {};

TEST_P(ListeTransactionnelle, RetrouveLEtatAttendu) {
  TListe_Transactionnelle liste;
  // Filled before any level is opened, so no rollback in a case can go further back than these
  // four values.
  for (uint32_t v : {10u, 20u, 30u, 40u}) liste.Append(v);
  GetParam().operations(liste);
  EXPECT_EQ(liste.Items(), GetParam().attendu);
  EXPECT_EQ(liste.Count(), int32_t(GetParam().attendu.size()));
  // Levels that changed nothing leave no mark on the contents, so a miscount shows only here.
  EXPECT_EQ(liste.NiveauxOuverts(), GetParam().niveauxRestants);
}

// Must stay equal to the values appended in RetrouveLEtatAttendu: the cases that undo everything
// compare against it.
const Valeurs Depart = {10, 20, 30, 40};

INSTANTIATE_TEST_SUITE_P(Cas, ListeTransactionnelle,
                         ::testing::Values(CasListe{"ViderPuisTroisAjoutsAnnules",
                                                    [](auto& l) {
                                                      // The undo has to drop the three new values as well
                                                      // as bring back the four cleared ones.
                                                      l.InitTrans();
                                                      l.Clear();
                                                      l.Append(1);
                                                      l.Append(2);
                                                      l.Append(3);
                                                      l.Rollback();
                                                    },
                                                    Depart, 0},
                                           CasListe{"ViderDansUnNiveauInterneValideEtExterneAnnule",
                                                    [](auto& l) {
                                                      l.InitTrans();
                                                      l.Append(50);
                                                      // The inner Commit does not make the clearing final.
                                                      // The outer Rollback first restores 10 to 50, then
                                                      // removes the 50 appended before the inner level.
                                                      l.InitTrans();
                                                      l.Clear();
                                                      l.Commit();
                                                      l.Rollback();
                                                    },
                                                    Depart, 0},
                                           CasListe{"ToutesLesOperationsAnnulees",
                                                    [](auto& l) {
                                                      l.InitTrans();
                                                      // The contents go through 5 10 20 30 40, then 5 10
                                                      // 30 40, then 10 30 40 5, then 10 99 40 5, then 10
                                                      // 99 5, and end as 10 99 5 7. Positions make sense
                                                      // only in the state where they were used, so the
                                                      // undo must run from the last operation to the
                                                      // first.
                                                      l.Insert(0, 5);
                                                      l.Delete(2);
                                                      l.MovePos(0, 3);
                                                      l.SetVal(1, 99);
                                                      l.RemoveAll(40);
                                                      l.Append(7);
                                                      l.Rollback();
                                                    },
                                                    Depart, 0},
                                           CasListe{"NiveauInterneAnnuleExterneValide",
                                                    [](auto& l) {
                                                      l.InitTrans();
                                                      l.Append(50);
                                                      l.InitTrans();
                                                      // Gives 20 30 40 50, then 30 40 20 50. The inner
                                                      // Rollback returns to 10 20 30 40 50, and the outer
                                                      // Commit keeps the 50.
                                                      l.Delete(0);
                                                      l.MovePos(0, 2);
                                                      l.Rollback();
                                                      l.Commit();
                                                    },
                                                    {10, 20, 30, 40, 50},
                                                    0},
                                           CasListe{"DeuxSauvegardesCompletesImbriquees",
                                                    [](auto& l) {
                                                      // Two clearings, one per level, end with just 3 in
                                                      // the list. After the inner Commit the outer level
                                                      // has both to undo, and must finish on the older
                                                      // state, 10 to 40, not on the 1 2 that the second
                                                      // clearing removed.
                                                      l.InitTrans();
                                                      l.Clear();
                                                      l.Append(1);
                                                      l.InitTrans();
                                                      l.Append(2);
                                                      l.Clear();
                                                      l.Append(3);
                                                      l.Commit();
                                                      l.Rollback();
                                                    },
                                                    Depart, 0},
                                           CasListe{"SauvegardeInterneRemonteAuNiveauEnglobant",
                                                    [](auto& l) {
                                                      // Mixes single changes with a full replacement. The
                                                      // contents become 11 20 30 40, then 7 8, then 7 8 9,
                                                      // then 8 9; the outer Rollback must cross both
                                                      // committed inner levels and also undo the 11
                                                      // written before them.
                                                      l.InitTrans();
                                                      l.SetVal(0, 11);
                                                      l.InitTrans();
                                                      l.Assign({7, 8});
                                                      l.Commit();
                                                      l.Append(9);
                                                      l.InitTrans();
                                                      l.Delete(0);
                                                      l.Commit();
                                                      l.Rollback();
                                                    },
                                                    Depart, 0},
                                           CasListe{"SauvegardeInterneAnnuleeSeule",
                                                    [](auto& l) {
                                                      // Only the inner level is undone: the 50 belongs to
                                                      // the outer one, which is left open, hence one
                                                      // remaining level.
                                                      l.InitTrans();
                                                      l.Append(50);
                                                      l.InitTrans();
                                                      l.Clear();
                                                      l.Append(1);
                                                      l.Rollback();
                                                    },
                                                    {10, 20, 30, 40, 50},
                                                    1},
                                           CasListe{"ValidationComplete",
                                                    [](auto& l) {
                                                      // The counterpart of the rollback cases: once the
                                                      // outermost level is committed, 2 1 stays and the
                                                      // four starting values are gone.
                                                      l.InitTrans();
                                                      l.Clear();
                                                      l.Append(1);
                                                      l.InitTrans();
                                                      l.Insert(0, 2);
                                                      l.Commit();
                                                      l.Commit();
                                                    },
                                                    {2, 1},
                                                    0},
                                           CasListe{"NiveauxSansChangementPuisChangementAnnule",
                                                    [](auto& l) {
                                                      // The first inner level closes without a change.
                                                      // This must not disturb the next one, whose append
                                                      // still has to reach the outer level to be undone
                                                      // there.
                                                      l.InitTrans();
                                                      l.InitTrans();
                                                      l.Commit();
                                                      l.InitTrans();
                                                      l.Append(1);
                                                      l.Commit();
                                                      l.Rollback();
                                                    },
                                                    Depart, 0},
                                           CasListe{"ChangementAnnuleSousUnNiveauSansChangement",
                                                    [](auto& l) {
                                                      // The outer level has no change of its own when the
                                                      // inner one deletes. Rolling back must restore the
                                                      // 10 and close one level only, leaving the outer one
                                                      // ready for the append of 5.
                                                      l.InitTrans();
                                                      l.InitTrans();
                                                      l.Delete(0);
                                                      l.Rollback();
                                                      EXPECT_EQ(l.NiveauxOuverts(), 1);
                                                      l.Append(5);
                                                    },
                                                    {10, 20, 30, 40, 5}, 1},
                                           CasListe{"NiveauxSansChangementComptes",
                                                    [](auto& l) {
                                                      // Three levels opened and one closed leave two, even
                                                      // though none of them recorded a change.
                                                      l.InitTrans();
                                                      l.InitTrans();
                                                      l.InitTrans();
                                                      l.Rollback();
                                                    },
                                                    Depart, 2},
                                           CasListe{"PlusieursInsertionsEnUnePasse",
                                                    [](auto& l) {
                                                      // Positions refer to the list as it was before the
                                                      // call, and are not shifted by the values already
                                                      // inserted. So 1 and 2 go before 10, 3 and 4 before
                                                      // 30, and 5 goes to position 4, the end. Values with
                                                      // the same position keep their order.
                                                      const int32_t positions[] = {0, 0, 2, 2, 4};
                                                      const uint32_t valeurs[] = {1, 2, 3, 4, 5};
                                                      l.InsertMany(positions, valeurs, 5);
                                                    },
                                                    {1, 2, 10, 20, 3, 4, 30, 40, 5},
                                                    0},
                                           CasListe{"PlusieursInsertionsDansUnNiveauAnnulees",
                                                    [](auto& l) {
                                                      // Places 1 before 20 and 2 before 40. One Rollback
                                                      // must take out both, although the second ended up
                                                      // at index 4, not 3.
                                                      const int32_t positions[] = {1, 3};
                                                      const uint32_t valeurs[] = {1, 2};
                                                      l.InitTrans();
                                                      l.InsertMany(positions, valeurs, 2);
                                                      EXPECT_EQ(l.Items(), (Valeurs{10, 1, 20, 30, 2, 40}));
                                                      l.Rollback();
                                                    },
                                                    Depart,
                                                    0}),
                         [](const auto& cas) { return std::string(cas.param.nom); });

// Journals are kept from one transaction to the next, across collections
// and whatever their size: each transaction still undoes exactly its own.
TEST(CollectionTransactionnelle, TransactionsSuccessivesSurDesJournauxRepris) {
  TListe_Transactionnelle listes[2];
  Valeurs modeles[2];
  for (uint32_t i = 0; i < 60; ++i) {
    // Index 1 receives one transaction in three and index 0 the others, so the work keeps passing
    // from one list to the other.
    TListe_Transactionnelle& l = listes[i % 3 == 0];
    Valeurs& modele = modeles[i % 3 == 0];
    const uint32_t nombre = i % 7 == 0 ? 2000 : 3;  // some journals too large to keep
    // modele holds the committed contents and apres what they become if this transaction is
    // committed; apres is dropped on a rollback.
    Valeurs apres = modele;
    l.InitTrans();
    for (uint32_t k = 0; k < nombre; ++k) {
      // k stays below 10000, so values differ from one transaction to another and a leftover from
      // an earlier one would show.
      l.Append(i * 10000 + k);
      apres.push_back(i * 10000 + k);
    }
    // The list cannot be empty here, since at least three values were just appended. The deletion
    // goes through an inner level, so the outer one must undo or keep it along with the appends.
    l.InitTrans();
    l.Delete(0);
    apres.erase(apres.begin());
    l.Commit();
    // Even transactions are undone and odd ones kept, so both lists meet both outcomes, with small
    // and with large journals.
    if (i % 2 == 0) {
      l.Rollback();
    } else {
      l.Commit();
      modele = apres;
    }
    ASSERT_EQ(l.Items(), modele) << "transaction " << i;
    ASSERT_EQ(l.NiveauxOuverts(), 0);
  }
}

// A full list grows by half its capacity plus one: from 20 to 20 + 10 + 1 = 31, then to 31 + 15 +
// 1 = 47. The first allocation takes 20.
TEST(CollectionTransactionnelle, CroissanceDeVingtPuisMoitiePlusUn) {
  TListe_Transactionnelle liste;
  EXPECT_EQ(liste.Capacity(), 0);
  liste.Append(1);
  EXPECT_EQ(liste.Capacity(), 20);
  // The twenty-first value is the first that does not fit in 20 places; in the next loop the
  // thirty-second plays the same part for 31.
  for (uint32_t i = 2; i <= 21; ++i) liste.Append(i);
  EXPECT_EQ(liste.Capacity(), 31);
  for (uint32_t i = 22; i <= 32; ++i) liste.Append(i);
  EXPECT_EQ(liste.Capacity(), 47);
  liste.Assign(Valeurs(100, 3));
  EXPECT_EQ(liste.Capacity(), 120) << "an assignment of N takes N + 20";
  // Despite its name, Grow sets the number of items: it cuts the hundred down to ten here. Delete
  // then returns the value it removed.
  liste.Grow(10);
  EXPECT_EQ(liste.Count(), 10);
  EXPECT_EQ(liste.Delete(9), 3u);
}

TEST(CollectionTransactionnelle, PlusieursInsertionsRefuseesSansChangement) {
  TListe_Transactionnelle liste;
  for (uint32_t v : {10u, 20u}) liste.Append(v);
  const uint32_t valeurs[] = {1, 2};
  // Three refusals on a list of two: decreasing positions, a position beyond the end, and a
  // negative one. In the second pair the first position is valid, so all must be checked before
  // anything is inserted, or a stray 1 would remain.
  for (const auto& positions : {std::array<int32_t, 2>{1, 0}, std::array<int32_t, 2>{0, 3},
                                std::array<int32_t, 2>{-1, 0}}) {
    EXPECT_THROW(liste.InsertMany(positions.data(), valeurs, 2), EListError);
    EXPECT_EQ(liste.Items(), (Valeurs{10, 20}));
  }
}

TEST(CollectionTransactionnelle, ErreursDeLAppelant) {
  TListe_Transactionnelle liste;
  // Closing a level when none is open is an invalid operation; positions out of range raise a list
  // error instead.
  EXPECT_THROW(liste.Commit(), EInvalidOperation);
  EXPECT_THROW(liste.Rollback(), EInvalidOperation);
  liste.Append(1);
  EXPECT_THROW(liste.GetVal(1), EListError);
  EXPECT_THROW(liste.Delete(-1), EListError);
  // Insertion accepts a position equal to the count, here 1, which means the end; 3 lies beyond
  // it. MovePos is stricter, and its target must be an existing position.
  EXPECT_THROW(liste.Insert(3, 1), EListError);
  EXPECT_THROW(liste.MovePos(0, 1), EListError);
  // A refused write inside a level must leave nothing behind for Rollback to undo: the single
  // value comes out unchanged.
  liste.InitTrans();
  EXPECT_THROW(liste.SetVal(4, 2), EListError);
  liste.Rollback();
  EXPECT_EQ(liste.Items(), Valeurs{1});
}

// The set keeps its values sorted and distinct, which its search relies on. AssignSorted therefore
// drops repeated neighbours, as with the second 2, but refuses an array that goes down.
TEST(EnsembleTransactionnel, RechercheAjoutEtAssignationTriee) {
  TEnsemble_Transactionnel ensemble;
  ensemble.AssignSorted({1, 2, 2, 3});
  EXPECT_EQ(ensemble.Items(), (Valeurs{1, 2, 3}));
  try {
    ensemble.AssignSorted({1, 3, 2});
    FAIL() << "an unsorted array is refused";
  } catch (const ERangeError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Liste non triée en argument de TEnsemble_Transactionnel.AssignSorted"));
  }
  EXPECT_EQ(ensemble.Items(), (Valeurs{1, 2, 3})) << "a refused array changes nothing";

  ensemble.AssignSorted({10, 20, 30, 40, 50});
  // A missing value gives a negative result. It is not the complement of the insertion point,
  // which would be -3 for position 2, so test its sign and derive no position from it.
  EXPECT_EQ(ensemble.Find(25), -6);
  EXPECT_EQ(ensemble.Find(30), 2);
  // Add and Remove tell whether the set changed: a value already present, or already gone, gives
  // false and is not an error.
  EXPECT_TRUE(ensemble.Add(25));
  EXPECT_FALSE(ensemble.Add(25));
  EXPECT_TRUE(ensemble.Remove(10));
  EXPECT_FALSE(ensemble.Remove(10));
  EXPECT_EQ(ensemble.Items(), (Valeurs{20, 25, 30, 40, 50}));

  // The outer level turns the set into 5 20 25 30 50 before the inner one replaces it all with 1.
  // After the inner Commit, a single Rollback has to undo the replacement, then put 40 back and
  // take 5 out, ending in sorted order.
  ensemble.InitTrans();
  ensemble.Add(5);
  ensemble.Remove(40);
  ensemble.InitTrans();
  ensemble.AssignSorted({1});
  ensemble.Commit();
  EXPECT_TRUE(ensemble.Contains(1));
  ensemble.Rollback();
  EXPECT_EQ(ensemble.Items(), (Valeurs{20, 25, 30, 40, 50}));
}

}  // namespace
