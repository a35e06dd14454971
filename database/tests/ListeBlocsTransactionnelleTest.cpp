/*
 * Runs a list of 32-bit values kept in blocks beside a plain std::vector, does the same operations
 * on both and compares them. Fixed cases also pin the block sizes that splits, merges and refills
 * leave, while the random test nests up to four levels and keeps one saved vector for each. The
 * helpers that change both sides index the vector without a check, so their callers pass positions
 * that exist.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "database/xi/ListeBlocsTransactionnelle.h"
#include "foundation/noyau/Exceptions.h"

namespace {

using Valeurs = std::vector<uint32_t>;

// The list against a plain vector: same values, every position readable,
// blocks neither empty nor over the maximum, walks from any position.
void VerifierContreVecteur(const TListeBlocs_Transactionnelle& liste, const Valeurs& oracle) {
  // The ASSERT macros return from this function alone, so a caller that should stop at the first
  // difference has to wrap the call in ASSERT_NO_FATAL_FAILURE, as the random test does.
  ASSERT_EQ(liste.Items(), oracle);
  ASSERT_EQ(liste.Count(), int32_t(oracle.size()));
  ASSERT_TRUE(liste.IsEqual(oracle));
  for (std::size_t i = 0; i < oracle.size(); ++i) ASSERT_EQ(liste.GetVal(int32_t(i)), oracle[i]) << i;
  int32_t total = 0;
  for (int32_t taille : liste.TaillesBlocs()) {
    ASSERT_GT(taille, 0);
    ASSERT_LE(taille, liste.TailleMaxBloc());
    total += taille;
  }
  ASSERT_EQ(total, liste.Count());
  // The last start equals the size: a legal position whose walk is empty, while one further makes
  // Depuis throw.
  for (std::size_t depuis : {std::size_t(0), oracle.size() / 2, oracle.size()}) {
    Valeurs parcourues;
    for (auto p = liste.Depuis(int32_t(depuis)); p; ++p) parcourues.push_back(*p);
    ASSERT_EQ(parcourues, Valeurs(oracle.begin() + std::ptrdiff_t(depuis), oracle.end())) << depuis;
  }
}

// Suite(3) is 1, 2, 3 and Suite(3, 5) is 5, 6, 7; with n at 0 it is empty.
Valeurs Suite(uint32_t n, uint32_t depuis = 1) {
  Valeurs v(n);
  for (uint32_t i = 0; i < n; ++i) v[i] = depuis + i;
  return v;
}

struct CasBlocs {
  const char* nom;
  Valeurs depart;  // appended one by one into blocks of at most 8
  std::function<void(TListeBlocs_Transactionnelle&, Valeurs&)> operations;  // on both
  std::vector<int32_t> tailles;  // the blocks' sizes after
};

class BlocsDeHuit : public ::testing::TestWithParam<CasBlocs> {};

TEST_P(BlocsDeHuit, CommeUnVecteur) {
  TListeBlocs_Transactionnelle liste(8);
  Valeurs oracle = GetParam().depart;
  for (uint32_t v : oracle) liste.Append(v);
  GetParam().operations(liste, oracle);
  VerifierContreVecteur(liste, oracle);
  EXPECT_EQ(liste.TaillesBlocs(), GetParam().tailles);
}

void Inserer(TListeBlocs_Transactionnelle& l, Valeurs& o, int32_t position, uint32_t valeur) {
  l.Insert(position, valeur);
  o.insert(o.begin() + position, valeur);
}

void Supprimer(TListeBlocs_Transactionnelle& l, Valeurs& o, int32_t position) {
  EXPECT_EQ(l.Delete(position), o[std::size_t(position)]);
  o.erase(o.begin() + position);
}

// The target position counts in the list as it is once the value has been taken out. Moving 0 to 2
// in 1, 2, 3, 4 leaves 2, 3, 4 and then gives 2, 3, 1, 4.
void Deplacer(TListeBlocs_Transactionnelle& l, Valeurs& o, int32_t depuis, int32_t vers) {
  l.MovePos(depuis, vers);
  const uint32_t v = o[std::size_t(depuis)];
  o.erase(o.begin() + depuis);
  o.insert(o.begin() + vers, v);
}

// The sizes follow from the maximum of 8. A ninth value splits a full block into 4 and 4 and then
// joins one of them, the first one when it falls on the seam. A block that drops to 1, under the
// quarter, merges with a neighbour if the two together hold at most 6, the three quarters.
INSTANTIATE_TEST_SUITE_P(
    Cas, BlocsDeHuit,
    ::testing::Values(
        CasBlocs{"HuitAjoutsUnSeulBloc", Suite(8), [](auto&, auto&) {}, {8}},
        CasBlocs{"LeNeuviemeCoupeEnDeuxMoities", Suite(8), [](auto& l, auto& o) { Inserer(l, o, 8, 9); }, {4, 5}},
        CasBlocs{"AuDebutDUnBlocPleinCoupe", Suite(8), [](auto& l, auto& o) { Inserer(l, o, 0, 0); }, {5, 4}},
        CasBlocs{"AuMilieuDUnBlocPleinCoupe", Suite(8), [](auto& l, auto& o) { Inserer(l, o, 4, 0); }, {5, 4}},
        CasBlocs{"EntreDeuxBlocsVaAuPremierQuiADeLaPlace", Suite(9),
                 [](auto& l, auto& o) { Inserer(l, o, 4, 100); },
                 {5, 5}},
        CasBlocs{"SousLeQuartVaDansLeSuivant", Suite(9),
                 [](auto& l, auto& o) {
                   for (int i = 0; i < 4; ++i) Supprimer(l, o, 0);  // 4, 5: at 1, 1 + 5 <= 6
                 },
                 {5}},
        CasBlocs{"SousLeQuartFusionneAvecSonVoisin", Suite(24),
                 [](auto& l, auto& o) {
                   // Blocks 4, 4, 4, 4, 8 (splits at each ninth); the second falls to 1.
                   for (int i = 0; i < 3; ++i) Supprimer(l, o, 4);
                 },
                 {5, 4, 4, 8}},
        CasBlocs{"PasDeFusionAuDelaDesTroisQuarts", Suite(9),
                 [](auto& l, auto& o) {
                   Inserer(l, o, 9, 10);
                   Inserer(l, o, 10, 11);
                   Inserer(l, o, 11, 12);  // 4, 8
                   for (int i = 0; i < 3; ++i) Supprimer(l, o, 0);  // 1 beside 8: 9 > 6
                 },
                 {1, 8}},
        CasBlocs{"UnBlocVideDisparait", Suite(12),
                 [](auto& l, auto& o) {
                   // Twelve appended values lie in blocks of 4 and 8. The first falls to 1 without
                   // merging, as 1 + 8 is over 6, and goes away once it is empty.
                   for (int i = 0; i < 4; ++i) Supprimer(l, o, 0);
                 },
                 {8}},
        CasBlocs{"DeplacementDUnBlocAUnAutre", Suite(20),
                 [](auto& l, auto& o) {
                   // From 4, 4, 4, 8 the removal leaves 3 in the first block; position 18 then
                   // falls in the full last one, which splits: 3, 4, 4, 4, 5. The next move takes
                   // one from the end to the start, which evens them out.
                   Deplacer(l, o, 1, 18);
                   Deplacer(l, o, 19, 0);
                   Deplacer(l, o, 5, 6);
                 },
                 {4, 4, 4, 4, 4}},
        CasBlocs{"RemplacementEtInsertionsMultiples", Suite(10),
                 [](auto& l, auto& o) {
                   l.SetVal(9, 99);
                   o[9] = 99;
                   // The positions refer to the list before the call: 5 is the place before the
                   // value 6, and 10 is the end. Two values at the same position keep their order,
                   // so 100 comes before 101.
                   const int32_t positions[] = {0, 0, 5, 10};
                   const uint32_t valeurs[] = {100, 101, 102, 103};
                   l.InsertMany(positions, valeurs, 4);
                   o = {100, 101, 1, 2, 3, 4, 5, 102, 6, 7, 8, 9, 99, 103};
                 },
                 {6, 8}},
        CasBlocs{"AssignRemplitLesBlocsAuxTroisQuarts", {},
                 [](auto& l, auto& o) {
                   o = Suite(20);
                   l.Assign(o);
                 },
                 {6, 6, 6, 2}},
        CasBlocs{"ViderPuisAjouter", Suite(30),
                 [](auto& l, auto& o) {
                   l.Clear();
                   o.clear();
                   Inserer(l, o, 0, 7);
                 },
                 {1}}),
    [](const auto& cas) { return std::string(cas.param.nom); });

// The first value not below a sought one, with runs of duplicates across the
// blocks' edges, as std::lower_bound finds it; each value looked at is one of
// the list's.
TEST(ListeBlocs, PremierNonAvantCommeLowerBound) {
  for (int32_t taille : {4, 5, 8, 512}) {
    TListeBlocs_Transactionnelle liste(taille);
    Valeurs oracle;
    std::mt19937 alea{static_cast<uint32_t>(taille)};
    for (int i = 0; i < 400; ++i) {
      const uint32_t v = static_cast<uint32_t>(alea() % 60);  // many duplicates
      // Inserting after the equal values keeps both sides sorted, which the search by halves
      // relies on.
      const auto place = std::upper_bound(oracle.begin(), oracle.end(), v);
      liste.Insert(int32_t(place - oracle.begin()), v);
      oracle.insert(place, v);
    }
    VerifierContreVecteur(liste, oracle);
    // The values go from 0 to 59, so 60 and 61 lie beyond the last one and must give the count,
    // 400.
    for (uint32_t cherche = 0; cherche <= 61; ++cherche) {
      int sondes = 0;
      const int32_t p = liste.PremierNonAvant([&](uint32_t v) {
        ++sondes;
        return v < cherche;
      });
      EXPECT_EQ(p, int32_t(std::lower_bound(oracle.begin(), oracle.end(), cherche) - oracle.begin()))
          << taille << " " << cherche;
      EXPECT_LE(sondes, 2 + 2 * 9);  // two binary searches, never a walk
    }
  }
  TListeBlocs_Transactionnelle vide(8);
  EXPECT_EQ(vide.PremierNonAvant([](uint32_t) { return true; }), 0);
}

// Random insertions, deletions, moves, replacements and clears inside nested
// levels, committed or rolled back, against a vector and its saved copies.
TEST(ListeBlocs, AleatoireAvecNiveauxContreUnVecteur) {
  for (int32_t taille : {4, 7, 16}) {
    TListeBlocs_Transactionnelle liste(taille);
    Valeurs oracle;
    std::vector<Valeurs> sauves;
    std::mt19937 alea{static_cast<uint32_t>(40 + taille)};
    for (int pas = 0; pas < 6000; ++pas) {
      const int choix = int(alea() % 100);
      const int32_t n = int32_t(oracle.size());
      // A draw whose condition fails falls through to the later branches: on an empty list a draw
      // from 40 to 79 ends in the clear or refill, and with four levels open a draw from 82 to 89
      // commits.
      if (choix < 40) {
        Inserer(liste, oracle, int32_t(alea() % uint32_t(n + 1)), static_cast<uint32_t>(alea() % 50));
      } else if (choix < 65 && n > 0) {
        Supprimer(liste, oracle, int32_t(alea() % uint32_t(n)));
      } else if (choix < 75 && n > 0) {
        Deplacer(liste, oracle, int32_t(alea() % uint32_t(n)), int32_t(alea() % uint32_t(n)));
      } else if (choix < 80 && n > 0) {
        const int32_t p = int32_t(alea() % uint32_t(n));
        liste.SetVal(p, 1000 + uint32_t(pas));
        oracle[std::size_t(p)] = 1000 + uint32_t(pas);
      } else if (choix < 82) {
        if (alea() % 2) {
          liste.Clear();
          oracle.clear();
        } else {
          oracle = Suite(static_cast<uint32_t>(alea() % 40), uint32_t(pas));
          liste.Assign(oracle);
        }
      } else if (choix < 90 && sauves.size() < 4) {
        liste.InitTrans();
        sauves.push_back(oracle);
      } else if (choix < 95 && !sauves.empty()) {
        // Commit keeps the list as it is and drops the innermost copy alone; a later rollback of
        // an outer level still goes back to that level's own copy.
        liste.Commit();
        sauves.pop_back();
      } else if (!sauves.empty()) {
        liste.Rollback();
        oracle = sauves.back();
        sauves.pop_back();
      }
      ASSERT_EQ(liste.NiveauxOuverts(), int32_t(sauves.size()));
      if (pas % 13 == 0 || choix >= 82) {
        ASSERT_NO_FATAL_FAILURE(VerifierContreVecteur(liste, oracle)) << pas;
      }
    }
  }
}

TEST(ListeBlocs, ClearDansUnNiveauPuisNiveauxImbriques) {
  TListeBlocs_Transactionnelle liste(4);
  for (uint32_t v : Suite(10)) liste.Append(v);
  liste.InitTrans();
  liste.Delete(0);
  // The clear follows a deletion in the same level, so the rollback has to bring back the list
  // from before both.
  liste.Clear();
  liste.Append(42);
  liste.InitTrans();
  liste.Clear();  // the inner level's own backup
  liste.Append(43);
  liste.Commit();  // of no use under the outer one
  EXPECT_EQ(liste.Items(), Valeurs{43});
  liste.Rollback();
  EXPECT_EQ(liste.Items(), Suite(10));
  // An inner backup handed to an outer level that had none.
  liste.InitTrans();
  // The outer level has changed the list but not cleared it when the inner one does. Its rollback
  // must undo 12, then the inner clear, then 11.
  liste.Append(11);
  liste.InitTrans();
  liste.Clear();
  liste.Commit();
  liste.Append(12);
  liste.Rollback();
  EXPECT_EQ(liste.Items(), Suite(10));
  EXPECT_EQ(liste.NiveauxOuverts(), 0);
}

TEST(ListeBlocs, PositionsHorsLimitesEtNiveauxAbsents) {
  TListeBlocs_Transactionnelle liste(4);
  for (uint32_t v : Suite(5)) liste.Append(v);
  // With five values the reading ends at position 4, whereas Insert still takes 5, the end, and
  // refuses 6.
  EXPECT_THROW(liste.GetVal(5), EListError);
  EXPECT_THROW(liste.GetVal(-1), EListError);
  EXPECT_THROW(liste.Insert(6, 0), EListError);
  EXPECT_THROW(liste.Delete(5), EListError);
  EXPECT_THROW(liste.MovePos(0, 5), EListError);
  EXPECT_THROW(liste.SetVal(5, 0), EListError);
  const int32_t descendantes[] = {3, 1};
  const uint32_t valeurs[] = {0, 0};
  EXPECT_THROW(liste.InsertMany(descendantes, valeurs, 2), EListError);
  EXPECT_THROW(liste.Depuis(6), EListError);
  // The refused calls must leave the list as it was, including InsertMany, whose positions may
  // repeat but not go down.
  EXPECT_EQ(liste.Items(), Suite(5));
  EXPECT_THROW(liste.Commit(), EInvalidOperation);
  EXPECT_THROW(liste.Rollback(), EInvalidOperation);
}

}  // namespace
