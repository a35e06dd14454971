/*
 * Checks that an index on a table lists the right articles in the right order after inserts,
 * changes, deletions, transactions and bulk loads. The expected list is either written by hand or
 * rebuilt from the table by ListeAttendue, which filters and sorts the articles without reading
 * the index's own list. A table-driven suite runs short scenarios through CasIndex: an index is
 * created on an empty table, the scenario acts on it, then the final list is compared. The later
 * tests cover searches, walks, creation errors and the choice of a reference index. They end with
 * seeded random runs that compare the indexes with the table, or with a second table filled
 * another way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "RecordsXi.h"
#include "database/xi/IndexComparaison.h"
#include "foundation/reflexion/ChampsRTTI.h"

namespace {

using Numeros = std::vector<uint32_t>;

// What an index must list, worked out from the table alone.
Numeros ListeAttendue(TXi& table, TIndexComparaison_& index) {
  // Filtering and ordering go through the index's own Declaration and Comparer, so this checks
  // membership and placement. The hand-written lists also pin down what the comparers themselves
  // answer.
  Numeros numeros;
  // Articles whose mode is modeNonIndexe must be missing from the index, so they are dropped
  // before the sort.
  for (uint32_t n : table.ListeNumerosArticles())
    if (index.Declaration()(table.EnregistrementDe(n)) != TypeModeIndexation::modeNonIndexe) numeros.push_back(n);
  std::stable_sort(numeros.begin(), numeros.end(), [&](uint32_t a, uint32_t b) {
    const void* ea = table.EnregistrementDe(a);
    const void* eb = table.EnregistrementDe(b);
    // Keys decide first, then the mode, then the article number. With values 5 unique (article 1),
    // 5 non-unique (2 and 3) and 3 unique (4), the result is 4, 1, 2, 3.
    const int c = index.Comparer(ea, eb);
    if (c != 0) return c < 0;
    const auto ma = index.Declaration()(ea), mb = index.Declaration()(eb);
    // For equal keys the enumerator order of the modes decides, which puts the unique entry ahead
    // of the non-unique ones.
    if (ma != mb) return ma < mb;
    // The number settles the last ties, so two different articles never compare equal and the
    // expected list has just one possible order.
    return a < b;
  });
  return numeros;
}

// Gives each test a fresh empty table. options is declared before table, so it is built first and
// destroyed after it.
class IndexXi : public ::testing::Test {
 protected:
  // The body runs once options and table are built, so this setting is in force before a test
  // creates its first index.
  IndexXi() { OptionsLibrairies().xi.verifindexes = true; }

  // An index on Valeur: unique for the active articles, non-unique for the others.
  TIndexComparaison_* CreerIndexMixte() {
    const TInfoChamp* actif = GetInfoChamp(table.GetInfosChamps(), QStringLiteral("Actif"));
    // The first mode applies when the field is false and the second when it is true, so inactive
    // articles are non-unique and active ones unique.
    auto filtre = std::make_unique<TFiltreChampBool>(actif->OffsetNatif(), TypeModeIndexation::modeNonUnique,
                                                     TypeModeIndexation::modeUnique);
    // Read while filtre still owns the filter: the next call moves it away, and the order in which
    // call arguments are evaluated is not something to lean on.
    const TDeclIndex decl = filtre->Declaration();
    auto comparateur =
        std::make_unique<TComparateurChamps>(QStringList{QStringLiteral("Valeur")}, table.GetInfosChamps());
    return table.CreerHook<TIndexComparaison_>(std::move(filtre), decl, std::move(comparateur));
  }

  TOptionsEssai options;
  TXiEssai table;
};

// One scenario of the suite. creer runs first on an empty table, then scenario acts on the table
// and its index, and attendu is the list that must remain at the end.
struct CasIndex {
  const char* nom;
  // Takes the base fixture because CasLimitesIndex is declared further down. A case that needs
  // Mixte casts back to it, which is valid since the suite passes its own fixture object.
  std::function<TIndexComparaison_*(IndexXi&, TXiEssai&)> creer;
  std::function<void(TXiEssai&, TIndexComparaison_&)> scenario;
  Numeros attendu;
  // When true, attendu is not looked at and the comparison with ListeAttendue is the one that
  // counts.
  bool listeCalculee = false;  // too long to write: worked out from the table
};

// Mixte is a public door to the protected CreerIndexMixte, which the creation lambdas, being
// outside the class, could not call.
class CasLimitesIndex : public IndexXi, public ::testing::WithParamInterface<CasIndex> {
 public:
  TIndexComparaison_* Mixte() { return CreerIndexMixte(); }
};

// A failed ASSERT inside a scenario leaves only that lambda, so the comparisons below still run
// and may report further differences that follow from the first one.
TEST_P(CasLimitesIndex, ListeAttendue) {
  TIndexComparaison_* index = GetParam().creer(*this, table);
  GetParam().scenario(table, *index);
  if (!GetParam().listeCalculee) {
    EXPECT_EQ(index->GetNumeros(), GetParam().attendu);
  }
  // Done for the hand-written cases too, which also checks that ListeAttendue and the written list
  // agree.
  EXPECT_EQ(index->GetNumeros(), ListeAttendue(table, *index));
  EXPECT_EQ(index->GetNbArticles(), int32_t(ListeAttendue(table, *index).size()));
}

// The fixture parameter is unused; it is there so that the function fits CasIndex::creer.
TIndexComparaison_* IndexNomUnique(IndexXi&, TXiEssai& xi) { return CreerIndex(xi, {QStringLiteral("Nom")}, true); }

INSTANTIATE_TEST_SUITE_P(
    Cas, CasLimitesIndex,
    ::testing::Values(CasIndex{"UniqueRefuseUnDoublon",
                               &IndexNomUnique,
                               [](auto& xi, auto& index) {
                                 xi.Inserer(Essai("b"));
                                 xi.Inserer(Essai("a"));
                                 // Value 9 differs from the first "b", yet the insert is refused:
                                 // only the key field counts. A refusal returns 0, names the index
                                 // through HookRefus and leaves the table at two articles.
                                 EXPECT_EQ(xi.Inserer(Essai("b", 9)), 0u);
                                 EXPECT_EQ(xi.Statut(), StatutXi::InsertionRefusee);
                                 EXPECT_EQ(xi.HookRefus(), &index);
                                 EXPECT_EQ(xi.NombreArticles(), 2u);
                                 // Article 2 still holds "a" after this refusal. The accepted
                                 // change to "c" then moves it behind "b", turning the order 2, 1
                                 // into 1, 2.
                                 EXPECT_FALSE(xi.Modifier(2, Essai("b")));
                                 EXPECT_EQ(xi.Statut(), StatutXi::ModificationRefusee);
                                 EXPECT_TRUE(xi.Modifier(2, Essai("c")));
                               },
                               {1, 2}},
                      // A changed key between its neighbours keeps its place without a
                      // search; an equal neighbour is still refused.
                      CasIndex{"UniqueModifieEntreSesVoisins",
                               &IndexNomUnique,
                               [](auto& xi, auto& index) {
                                 // Articles 1 to 4 get b, d, f, h, already in key order, so each
                                 // later change can be followed by eye.
                                 for (const char* nom : {"b", "d", "f", "h"}) xi.Inserer(Essai(nom));
                                 EXPECT_TRUE(xi.Modifier(2, Essai("c")));
                                 EXPECT_TRUE(xi.Modifier(2, Essai("e")));
                                 EXPECT_EQ(index.GetNumeros(), (Numeros{1, 2, 3, 4}));
                                 // "f" equals the entry after article 2 and "b" the entry before
                                 // it, so both sides of the neighbour test are tried.
                                 for (const char* voisin : {"f", "b"}) {
                                   EXPECT_FALSE(xi.Modifier(2, Essai(voisin))) << voisin;
                                   EXPECT_EQ(xi.Statut(), StatutXi::ModificationRefusee);
                                 }
                                 EXPECT_TRUE(xi.Modifier(1, Essai("a")));  // the first: no neighbour before
                                 EXPECT_TRUE(xi.Modifier(4, Essai("z")));  // the last: none after
                                 EXPECT_EQ(index.GetNumeros(), (Numeros{1, 2, 3, 4}));
                                 // The keys are now a, g, f, z for articles 1 to 4, so article 2
                                 // must pass article 3. Changing article 4 to "0" then sends it to
                                 // the front, giving 4, 1, 3, 2.
                                 EXPECT_TRUE(xi.Modifier(2, Essai("g")));  // past its neighbour
                                 EXPECT_TRUE(xi.Modifier(4, Essai("0")));
                                 EXPECT_EQ(index.GetRang(2), 4);
                               },
                               {4, 1, 3, 2}},
                      CasIndex{"NonUniquesEgauxApresLUniqueParNumero",
                               [](IndexXi& f, TXiEssai&) { return static_cast<CasLimitesIndex&>(f).Mixte(); },
                               [](auto& xi, auto&) {
                                 xi.Inserer(Essai("u1", 5, true));
                                 xi.Inserer(Essai("n2", 5, false));
                                 xi.Inserer(Essai("n3", 5, false));
                                 xi.Inserer(Essai("u4", 3, true));
                                 xi.Inserer(Essai("n5", 5, false));
                                 // The refused article is active and meets both a unique entry and
                                 // non-unique ones with value 5. Non-unique articles 2, 3 and 5
                                 // were accepted beside article 1, so a clash needs two unique
                                 // entries.
                                 EXPECT_EQ(xi.Inserer(Essai("u6", 5, true)), 0u) << "an equal key, whatever its mode";
                                 // Moving article 4 from 3 to 5 would make it clash with article
                                 // 1. It is refused and keeps value 3, hence its first place in
                                 // the expected list.
                                 xi.Modifier(4, Essai("u4", 5, true));
                                 EXPECT_EQ(xi.Statut(), StatutXi::ModificationRefusee);
                               },
                               {4, 1, 2, 3, 5}},
                      CasIndex{"FiltreInverse",
                               [](IndexXi&, TXiEssai& xi) {
                                 // The "!" turns the filter round: active articles 2 and 4 stay
                                 // out, and "b" (3) comes before "d" (1).
                                 return CreerIndex(xi, {QStringLiteral("Nom")}, false, QStringLiteral("!Actif"));
                               },
                               [](auto& xi, auto&) {
                                 xi.Inserer(Essai("d", 0, false));
                                 xi.Inserer(Essai("c", 0, true));
                                 xi.Inserer(Essai("b", 0, false));
                                 xi.Inserer(Essai("a", 0, true));
                               },
                               {3, 1}},
                      CasIndex{"ChampFiltreFauxPuisVrai",
                               [](IndexXi&, TXiEssai& xi) {
                                 return CreerIndex(xi, {QStringLiteral("Nom")}, true, QStringLiteral("Actif"));
                               },
                               [](auto& xi, auto& index) {
                                 for (const char* nom : {"c", "a", "d", "b"}) xi.Inserer(Essai(nom));
                                 // Only Actif changes, not the key, yet the article must leave the
                                 // index: its rank becomes 0 and its key is free for another
                                 // article.
                                 xi.Modifier(1, Essai("c", 0, false));
                                 EXPECT_EQ(index.GetNumeros(), (Numeros{2, 4, 3}));
                                 EXPECT_EQ(index.GetRang(1), 0);
                                 EXPECT_EQ(xi.Inserer(Essai("c")), 5u) << "a filtered-out article holds no key";
                                 // Article 5 took the key "c" in the meantime. It has to go before
                                 // article 1 becomes active again, or the two would clash in this
                                 // unique index.
                                 xi.Supprimer(5);
                                 xi.Modifier(1, Essai("c", 0, true));
                               },
                               {2, 4, 1, 3}},
                      CasIndex{"MilleNonUniquesEnOrdre",
                               [](IndexXi&, TXiEssai& xi) {
                                 // Groups ascend while names descend within a group, because of
                                 // the "!".
                                 return CreerIndex(xi, {QStringLiteral("Groupe"), QStringLiteral("!Nom")}, false);
                               },
                               [](auto& xi, auto& index) {
                                 std::mt19937 alea(3);
                                 // Fifty names and seven groups make at most 350 different keys,
                                 // so a thousand articles are bound to share some and the order by
                                 // number is put to use.
                                 for (int i = 0; i < 1000; ++i)
                                   xi.Inserer(
                                       Essai(QString::number(alea() % 50), i, true, static_cast<uint32_t>(alea() % 7)));
                                 EXPECT_EQ(index.GetNbArticles(), 1000);
                                 // One deletion, one move and one insert in an already ordered
                                 // list. Names "zz" and "aa" are outside the drawn numbers, so
                                 // they land by the descending order of group 3.
                                 xi.Supprimer(500);
                                 xi.Modifier(10, Essai("zz", 0, true, 3));
                                 xi.Inserer(Essai("aa", 0, true, 3));
                               },
                               {},
                               true},
                      CasIndex{"RollbackRendLaListe",
                               &IndexNomUnique,
                               [](auto& xi, auto& index) {
                                 for (const char* nom : {"m", "c", "x", "f"}) xi.Inserer(Essai(nom));
                                 const Numeros avant = index.GetNumeros();
                                 // The outer level adds, moves and deletes; the inner one empties
                                 // the table and refills it. Committing the inner level hands its
                                 // changes to the outer one, whose rollback must undo them as
                                 // well.
                                 xi.InitTrans();
                                 xi.Inserer(Essai("a"));
                                 xi.Modifier(2, Essai("z"));
                                 xi.Supprimer(3);
                                 xi.InitTrans();
                                 xi.Vider();
                                 xi.Inserer(Essai("m"));
                                 xi.Commit();
                                 // After Vider the numbering starts again at 1, so the new "m" has
                                 // the number of the former one.
                                 EXPECT_EQ(index.GetNumeros(), Numeros{1});
                                 xi.Rollback();
                                 EXPECT_EQ(index.GetNumeros(), avant);
                               },
                               {2, 4, 1, 3}},
                      CasIndex{"ModificationSansChangementDeCle",
                               &IndexNomUnique,
                               [](auto& xi, auto& index) {
                                 for (const char* nom : {"b", "a", "c"}) xi.Inserer(Essai(nom));
                                 EXPECT_EQ(index.GetRang(1), 2);
                                 // Value, activity and group change but Nom does not, so the
                                 // article must not lose its rank or be refused as a duplicate of
                                 // itself.
                                 xi.Modifier(1, Essai("b", 42, false, 9));
                                 EXPECT_EQ(index.GetRang(1), 2);
                               },
                               {2, 1, 3}},
                      CasIndex{"ChargementPlaceSesUniquesALaLectureEtALaFin",
                               &IndexNomUnique,
                               [](auto& xi, auto& index) {
                                 ASSERT_TRUE(xi.DebuterChargement());
                                 for (const char* nom : {"c", "a", "d"}) xi.Inserer(Essai(nom));
                                 // Reading in the middle of a load must already give an ordered
                                 // list: c, a, d come out as 2, 1, 3. The load then goes on with
                                 // entries that belong between those already placed.
                                 EXPECT_EQ(index.GetNumeros(), (Numeros{2, 1, 3}));
                                 for (const char* nom : {"b", "e"}) xi.Inserer(Essai(nom));
                                 // Deletes an article loaded before the last read, while "b" and
                                 // "e" have come in after it.
                                 xi.Supprimer(3);
                                 EXPECT_TRUE(xi.TerminerChargement());
                                 EXPECT_EQ(xi.Inserer(Essai("a")), 0u) << "refused again once the load ended";
                               },
                               {2, 4, 1, 5}},
                      CasIndex{"ChargementSignaleUnDoublonSansLeRefuser",
                               &IndexNomUnique,
                               [](auto& xi, auto&) {
                                 ASSERT_TRUE(xi.DebuterChargement());
                                 // During a load a duplicate still gets a number; it is
                                 // TerminerChargement that reports it by returning false.
                                 for (const char* nom : {"b", "a", "b"}) EXPECT_NE(xi.Inserer(Essai(nom)), 0u);
                                 EXPECT_FALSE(xi.TerminerChargement());
                                 // Emptying the table must also clear the state left by the failed
                                 // load: numbering restarts, and the second "b" is refused at once
                                 // again.
                                 xi.Vider();
                                 xi.Inserer(Essai("b"));
                                 xi.Inserer(Essai("a"));
                                 EXPECT_EQ(xi.Inserer(Essai("b")), 0u);
                               },
                               {2, 1}},
                      CasIndex{"ChargementEtDoublonDejaDansLaListe",
                               &IndexNomUnique,
                               [](auto& xi, auto&) {
                                 xi.Inserer(Essai("m"));
                                 ASSERT_TRUE(xi.DebuterChargement());
                                 for (const char* nom : {"z", "a"}) xi.Inserer(Essai(nom));
                                 EXPECT_TRUE(xi.TerminerChargement());
                                 // This second load holds a single article, so its duplicate is
                                 // not inside the load but in the list built before it.
                                 ASSERT_TRUE(xi.DebuterChargement());
                                 xi.Inserer(Essai("m"));
                                 EXPECT_FALSE(xi.TerminerChargement());
                                 // Removing the duplicate, article 4, leaves a, m, z, that is 3,
                                 // 1, 2.
                                 xi.Supprimer(4);
                               },
                               {3, 1, 2}},
                      CasIndex{"ChargementAvecCleDeTriGrossiere",
                               [](IndexXi&, TXiEssai& xi) {
                                 TIndexComparaison_* index = CreerIndex(xi, {QStringLiteral("Valeur")}, true);
                                 // Tens of the value: equal keys for different values.
                                 index->SetCleTri(
                                     [](void*, const void* e) {
                                       // Adding 1000 keeps negative values in order: -7 gives 993
                                       // / 10 = 99, whereas converted directly to unsigned it
                                       // would be huge and sort last. The key may merge different
                                       // values but must never contradict the comparer.
                                       return uint64_t(static_cast<const TypeEssaiXi*>(e)->Valeur + 1000) / 10;
                                     },
                                     nullptr);
                                 return index;
                               },
                               [](auto& xi, auto&) {
                                 ASSERT_TRUE(xi.DebuterChargement());
                                 // 35, 31 and 33 all get the key 103, so the comparer has to order
                                 // them: 31, 33, 35. With -7 (key 99) and 12 (key 101) in front,
                                 // the list is 4, 2, 3, 5, 1.
                                 for (int32_t v : {35, 12, 31, -7, 33}) xi.Inserer(Essai("x", v));
                                 EXPECT_TRUE(xi.TerminerChargement());
                                 ASSERT_TRUE(xi.DebuterChargement());
                                 // Shares the key 103 with three entries but is equal to article 3
                                 // only. Equal sort keys alone are not a duplicate, since the
                                 // first load succeeded with them.
                                 xi.Inserer(Essai("y", 31));
                                 EXPECT_FALSE(xi.TerminerChargement());
                                 xi.Supprimer(6);
                               },
                               {4, 2, 3, 5, 1}},
                      // Unsigned 32-bit fields sort by their packed values: above 2^31 last,
                      // reversed fields and a duplicate as by the comparers.
                      CasIndex{"ChargementSurDesCardinaux",
                               [](IndexXi&, TXiEssai& xi) {
                                 return CreerIndex(xi, {QStringLiteral("Groupe"), QStringLiteral("Groupe")}, true);
                               },
                               [](auto& xi, auto&) {
                                 ASSERT_TRUE(xi.DebuterChargement());
                                 // Read as signed, 0x80000000 and 0xFFFFFFFF would come before 0.
                                 // The expected order is 0, 5, 7, 0x80000000, 0xFFFFFFFF, that is
                                 // articles 4, 2, 5, 1, 3.
                                 for (uint32_t g : {0x80000000u, 5u, 0xFFFFFFFFu, 0u, 7u}) xi.Inserer(Essai("x", 0, false, g));
                                 EXPECT_TRUE(xi.TerminerChargement());
                                 ASSERT_TRUE(xi.DebuterChargement());
                                 // Same group as article 5 but another name and value: the key
                                 // fields alone make it a duplicate.
                                 xi.Inserer(Essai("y", 1, false, 7));
                                 EXPECT_FALSE(xi.TerminerChargement());
                                 xi.Supprimer(6);
                               },
                               {4, 2, 5, 1, 3}},
                      CasIndex{"ChargementSurUnCardinalInverse",
                               [](IndexXi&, TXiEssai& xi) { return CreerIndex(xi, {QStringLiteral("!Groupe")}, true); },
                               [](auto& xi, auto&) {
                                 ASSERT_TRUE(xi.DebuterChargement());
                                 // The same values as in the ascending case, so the expected list
                                 // is exactly that one reversed.
                                 for (uint32_t g : {0x80000000u, 5u, 0xFFFFFFFFu, 0u, 7u}) xi.Inserer(Essai("x", 0, false, g));
                                 EXPECT_TRUE(xi.TerminerChargement());
                               },
                               {3, 1, 5, 2, 4}},
                      CasIndex{"ChargementUniquesEtNonUniquesRefait",
                               [](IndexXi& f, TXiEssai&) { return static_cast<CasLimitesIndex&>(f).Mixte(); },
                               [](auto& xi, auto&) {
                                 ASSERT_TRUE(xi.DebuterChargement());
                                 xi.Inserer(Essai("n1", 5, false));
                                 xi.Inserer(Essai("u2", 7, true));
                                 // The keys 5 and 7 differ, so false does not mean a duplicate
                                 // here. The list must still come out complete and ordered.
                                 EXPECT_FALSE(xi.TerminerChargement()) << "both modes in one load";
                               },
                               {1, 2}},
                      CasIndex{"ChargementRefuseDansUnNiveau",
                               &IndexNomUnique,
                               [](auto& xi, auto&) {
                                 xi.InitTrans();
                                 // A load cannot start inside a transaction level. The refused
                                 // start must leave the usual rules in place, so the second "a" is
                                 // turned down immediately.
                                 EXPECT_FALSE(xi.DebuterChargement());
                                 xi.Inserer(Essai("a"));
                                 EXPECT_EQ(xi.Inserer(Essai("a")), 0u);
                                 xi.Commit();
                               },
                               {1}}),
    [](const auto& cas) { return std::string(cas.param.nom); });

// The thousand-article case lists what the table holds: its expected list is worked out.
TEST_F(IndexXi, NonUniquesEnAttenteRollbackEtPlacement) {
  TIndexComparaison_* index = CreerIndex(table, {QStringLiteral("Groupe")}, false);
  for (int i = 0; i < 100; ++i) table.Inserer(Essai(QString::number(i), i, true, uint32_t(i % 5)));
  // Reading here fixes the list before the level opens; the inserts that follow are not read until
  // after the change to article 7.
  const Numeros avant = index->GetNumeros();
  table.InitTrans();
  for (int i = 0; i < 50; ++i) table.Inserer(Essai(QString::number(i), i, true, uint32_t(i % 3)));
  // Article 7 was made with i = 6, so it moves from group 1 to group 4 while the level's inserts
  // have not been read yet.
  table.Modifier(7, Essai("x", 0, true, 4));
  EXPECT_EQ(index->GetNumeros(), ListeAttendue(table, *index));
  table.Rollback();
  EXPECT_EQ(index->GetNumeros(), avant);
}

TEST_F(IndexXi, RecherchesSurLesPremiersChamps) {
  // The resulting order is (1, c), (2, a), (2, b), (3, a), that is articles 3, 2, 1, 4. The ranks
  // below follow from it.
  TIndexComparaison_* index = CreerIndex(table, {QStringLiteral("Groupe"), QStringLiteral("Nom")}, true);
  table.Inserer(Essai("b", 0, true, 2));
  table.Inserer(Essai("a", 0, true, 2));
  table.Inserer(Essai("c", 0, true, 1));
  table.Inserer(Essai("a", 0, true, 3));
  const TypeEssaiXi modele = Essai("", 0, true, 2);
  bool trouve = false;
  // The last argument limits the comparison to the first key field, so the empty name in modele
  // plays no part. Ranks start at 1, and group 2 begins at rank 2.
  EXPECT_EQ(index->ChercherPremierRang(&modele, trouve, 1), 2);
  EXPECT_TRUE(trouve);
  int32_t premier = 0;
  EXPECT_EQ(index->CompterCorrespondants(&modele, 1, premier), 2);
  EXPECT_EQ(index->NumerosCorrespondants(&modele, 1), (Numeros{2, 1}));
  EXPECT_EQ(index->ArticlesCorrespondants(&modele, 1).front()->Numero, 2u);
  const TypeEssaiXi absent = Essai("", 0, true, 9);
  // When nothing matches, the rank is where the key would go: group 9 comes after the four
  // entries, hence 5. The number search answers 0 instead.
  EXPECT_EQ(index->ChercherPremierRang(&absent, trouve, 1), 5);
  EXPECT_FALSE(trouve);
  EXPECT_EQ(index->ChercherNumero(&absent, 1), 0u);
  TypeEssaiXi lu;
  const TypeEssaiXi exact = Essai("a", 0, true, 3);
  // With no field count the whole key is compared. The article found is copied into lu, and its
  // number is returned.
  EXPECT_EQ(index->ChercherEtLire(&exact, &lu), 4u);
  EXPECT_EQ(lu, exact);
  EXPECT_EQ(index->ToString(), QStringLiteral("TIndexComparaison_ [Groupe, Nom]"));
}

// The walk's state is 0 before the first step, 1 while it stands on an article and 2 once it has
// run out.
TEST_F(IndexXi, ParcoursEtSesEtats) {
  TIndexComparaison_* index = CreerIndex(table, {QStringLiteral("Nom")}, true);
  TParcoursIndex parcours;
  parcours.Debuter(*index);
  // Starts at 99 to show that a failed Suivant really writes 0 into it.
  uint32_t n = 99;
  EXPECT_EQ(parcours.Etat(), 0);
  EXPECT_FALSE(parcours.Suivant(n));
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(parcours.Etat(), 2);

  for (const char* nom : {"d", "b", "a", "c"}) table.Inserer(Essai(nom));
  parcours.Debuter(*index);
  Numeros vus;
  while (parcours.Suivant(n)) {
    EXPECT_EQ(parcours.Etat(), 1);
    vus.push_back(n);
    // "aa" falls between "a", already visited, and "b", the current place. It shifts the ranks,
    // yet the walk must neither repeat "b" nor skip "c".
    if (n == 2) table.Inserer(Essai("aa"));  // a new article before the walk's place does not stop it
  }
  EXPECT_EQ(vus, (Numeros{3, 2, 4, 1}));
  EXPECT_EQ(parcours.Etat(), 2);

  const TypeEssaiXi modele = Essai("b");
  // Starts on the matching entry itself and carries on to the end of the index, not just over the
  // matches.
  EXPECT_TRUE(parcours.DebuterSur(*index, &modele));
  vus.clear();
  while (parcours.Suivant(n)) vus.push_back(n);
  EXPECT_EQ(vus, (Numeros{2, 4, 1}));

  // The creation index goes by number, so article 5, "aa", comes last here although its name is
  // second.
  parcours.Debuter(*table.IndexCreation());
  vus.clear();
  while (parcours.Suivant(n)) vus.push_back(n);
  EXPECT_EQ(vus, (Numeros{1, 2, 3, 4, 5}));
}

TEST_F(IndexXi, ErreursDeCreationEtVerificationDuTri) {
  EXPECT_THROW(CreerIndex(table, {QStringLiteral("Nom")}, true, QStringLiteral("Absent")),
               EExceptionErreurCreationIndex);
  // Valeur is an integer field, so it cannot serve as a filter, reversed or not.
  EXPECT_THROW(CreerIndex(table, {QStringLiteral("Nom")}, true, QStringLiteral("!Valeur")),
               EExceptionErreurCreationIndex);
  EXPECT_THROW(CreerIndex(table, {QStringLiteral("Absent")}, true), EExceptionErreurCreationIndex);
  // A failed creation must not leave a half-registered hook on the table.
  EXPECT_TRUE(table.Hooks().empty());

  // A comparison that turns round behind the index's back: the check sees it.
  struct Sens {
    int valeur = 1;
  } sens;
  // Works through the caller's pointer to Sens, so the order can be flipped without the index
  // knowing. sens has to stay alive for as long as the index compares.
  auto comparer = [](void* d, const void* a, const void* b, int) {
    const int32_t va = static_cast<const TypeEssaiXi*>(a)->Valeur, vb = static_cast<const TypeEssaiXi*>(b)->Valeur;
    return static_cast<Sens*>(d)->valeur * (va < vb ? -1 : va > vb ? 1 : 0);
  };
  table.CreerHook<TIndexComparaison_>(std::unique_ptr<TFiltreChampBool>(), DeclIndexParDefaut(true), comparer, &sens,
                                      QList<TInfoChamp*>{});
  for (int i = 1; i <= 4; ++i) table.Inserer(Essai("x", i));
  // The list 1, 2, 3, 4 is now in descending order for the comparer, so the next insert has to
  // trip over it.
  sens.valeur = -1;
  try {
    table.Inserer(Essai("y", 0));
    // Reached only if the insert did not throw; FAIL records the failure and returns, it does not
    // throw into the catch below.
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Erreur de tri !"));
  }
}

TEST_F(IndexXi, IndexDeReferenceEtIndexInterne) {
  const TInfosChamps* infos = table.GetInfosChamps();
  TInfoChamp* groupe = infos->GetInfoChamp(QStringLiteral("Groupe"));
  TInfoChamp* nom = infos->GetInfoChamp(QStringLiteral("Nom"));
  EXPECT_EQ(ChercherIndexReference(table, {groupe}), nullptr);
  // An index limited to active articles is not accepted as a reference, even though its single
  // field is the one asked for.
  CreerIndex(table, {QStringLiteral("Groupe")}, false, QStringLiteral("Actif"));
  TIndexComparaison_* nonUnique = CreerIndex(table, {QStringLiteral("Nom"), QStringLiteral("Groupe")}, false);
  EXPECT_EQ(ChercherIndexReference(table, {groupe}), nullptr) << "Groupe is not among the first key fields";
  // The fields are asked for as Groupe, Nom while the index has Nom, Groupe: the order of the
  // leading fields does not matter.
  EXPECT_EQ(ChercherIndexReference(table, {groupe, nom}), nonUnique);
  TIndexComparaison_* unique = CreerIndex(table, {QStringLiteral("Groupe"), QStringLiteral("Nom")}, true);
  // Both indexes cover the two fields; the newer one, unique and in the order asked for, is now
  // chosen over the earlier non-unique one.
  EXPECT_EQ(ChercherIndexReference(table, {groupe, nom}), unique);
  TIndexComparaison_* interne = CreerIndexInterne(table, {QStringLiteral("Valeur")});
  EXPECT_EQ(interne->ToString(), QStringLiteral("IndexReferencement : TIndexComparaisonInterne_ [Valeur]"));
}

// Random changes in nested levels on three indexes, each checked against the table.
TEST_F(IndexXi, AleatoireConformeALaTable) {
  std::vector<TIndexComparaison_*> index = {
      CreerIndex(table, {QStringLiteral("Nom")}, true),
      CreerIndex(table, {QStringLiteral("Groupe"), QStringLiteral("!Valeur")}, false),
      CreerIndexMixte(),
      CreerIndex(table, {QStringLiteral("Valeur")}, false, QStringLiteral("!Actif")),
  };
  std::mt19937 alea(99);
  // Counts the open levels, so Commit and Rollback are called only when there is one to close.
  int niveaux = 0;
  auto aleatoire = [&] {
    return Essai(QString::number(alea() % 400), int32_t(alea() % 30), alea() % 3 != 0,
                 static_cast<uint32_t>(alea() % 6));
  };
  for (int pas = 0; pas < 3000; ++pas) {
    const int choix = int(alea() % 100);
    // Listed again at each step, so the number picked for a change or a deletion belongs to an
    // existing article.
    const Numeros numeros = table.ListeNumerosArticles();
    // A branch whose condition fails passes its draw on to the next ones. On an empty table a draw
    // of 50 reaches the branch below 90 and opens a level; with no level open, 90 to 98 do nothing
    // and 99 empties the table.
    if (choix < 40) {
      table.Inserer(aleatoire());
    } else if (choix < 60 && !numeros.empty()) {
      table.Supprimer(numeros[alea() % numeros.size()]);
    } else if (choix < 75 && !numeros.empty()) {
      table.Modifier(numeros[alea() % numeros.size()], aleatoire());
    } else if (choix < 82 && !numeros.empty()) {
      // A rename that mostly stays between its neighbours (or meets one).
      const uint32_t numero = numeros[alea() % numeros.size()];
      TypeEssaiXi proche = *static_cast<const TypeEssaiXi*>(table.EnregistrementDe(numero));
      // Adds a digit or drops the last character, so "12" may become "123" or "1". The max keeps
      // at least one character of a one-letter name.
      proche.Nom = alea() % 2 ? proche.Nom + QString::number(alea() % 10)
                              : proche.Nom.left(std::max<qsizetype>(1, proche.Nom.size() - 1));
      table.Modifier(numero, proche);
    } else if (choix < 90) {
      table.InitTrans();
      ++niveaux;
    } else if (choix < 95 && niveaux > 0) {
      table.Commit();
      --niveaux;
    } else if (niveaux > 0 || choix == 99) {
      if (niveaux > 0) {
        table.Rollback();
        --niveaux;
      } else {
        table.Vider();
      }
    }
    // The lists are not read at every step, so several changes can build up between two reads.
    // Draws from 90 up are always checked, since they may close a level or empty the table.
    if (pas % 7 == 0 || choix >= 90) {
      for (TIndexComparaison_* i : index)
        ASSERT_EQ(i->GetNumeros(), ListeAttendue(table, *i)) << pas << " " << i->ToString().toStdString();
    }
  }
}

// Filling outside any level (unique entries buffered) refuses and orders as
// filling inside a level (each placed at once) does.
TEST_F(IndexXi, RemplissageHorsTransactionCommeDansUneTransaction) {
  TXiEssai reference;
  // Builds the same three indexes on whichever table it is given; CreerIndexMixte would not do, as
  // it works on the fixture's table only.
  const auto creer = [this](TXiEssai& t) {
    std::vector<TIndexComparaison_*> index = {CreerIndex(t, {QStringLiteral("Nom")}, true),
                                              CreerIndex(t, {QStringLiteral("Groupe")}, false)};
    const TInfoChamp* actif = GetInfoChamp(t.GetInfosChamps(), QStringLiteral("Actif"));
    auto filtre = std::make_unique<TFiltreChampBool>(actif->OffsetNatif(), TypeModeIndexation::modeNonUnique,
                                                     TypeModeIndexation::modeUnique);
    const TDeclIndex decl = filtre->Declaration();
    index.push_back(t.CreerHook<TIndexComparaison_>(
        std::move(filtre), decl,
        std::make_unique<TComparateurChamps>(QStringList{QStringLiteral("Valeur")}, t.GetInfosChamps())));
    return index;
  };
  const std::vector<TIndexComparaison_*> index = creer(table), indexReference = creer(reference);
  // Stays open during the whole fill, which keeps the reference table inside a level while the
  // other one is outside.
  reference.InitTrans();
  std::mt19937 alea(7);
  for (int i = 0; i < 6000; ++i) {
    // Built once and given to both tables, so they receive the same record. Six thousand draws
    // among 5000 names are bound to repeat some, which gives refusals to compare.
    const TypeEssaiXi e = Essai(QString::number(alea() % 5000), int32_t(alea() % 20000), alea() % 4 != 0,
                                static_cast<uint32_t>(alea() % 9));
    // Compares the numbers returned, so both tables must refuse the same articles and number the
    // accepted ones alike.
    ASSERT_EQ(table.Inserer(e), reference.Inserer(e)) << i;
    if (i == 3000) {
      // A change and a deletion while entries wait.
      table.Modifier(2000, Essai("modifie", -1, true, 1));
      reference.Modifier(2000, Essai("modifie", -1, true, 1));
      table.Supprimer(2500);
      reference.Supprimer(2500);
    }
    // Reads are kept rare, so that many entries come in between two of them; a read at each step
    // would test something else.
    if (i % 1500 == 0) {
      for (std::size_t k = 0; k < index.size(); ++k) {
        ASSERT_EQ(index[k]->GetNumeros(), indexReference[k]->GetNumeros());
      }
    }
  }
  for (std::size_t k = 0; k < index.size(); ++k) {
    EXPECT_EQ(index[k]->GetNumeros(), indexReference[k]->GetNumeros());
    EXPECT_EQ(index[k]->GetNumeros(), ListeAttendue(table, *index[k]));
  }
  // A level opened while entries wait keeps them through its rollback.
  table.Inserer(Essai("avant niveau", 50000, true));
  table.InitTrans();
  table.Inserer(Essai("dans niveau", 50001, true));
  table.Rollback();
  EXPECT_EQ(index[0]->GetNumeros(), ListeAttendue(table, *index[0]));
  // Its value is new, so only the name can cause the refusal: the entry made before the level is
  // still known to the unique index.
  EXPECT_EQ(table.Inserer(Essai("avant niveau", 50002, true)), 0u);
}

// Thousands of entries (many blocks of the list): ranks and numbers answer
// each other, equal keys are counted from their first rank, and a rolled-back
// level gives the list back, with duplicates moved across the blocks.
TEST_F(IndexXi, RangsEtNumerosSurDeNombreuxArticles) {
  OptionsLibrairies().xi.verifindexes = false;  // the list is checked against the table's order below
  TIndexComparaison_* parNom = CreerIndex(table, {QStringLiteral("Nom")}, true);
  TIndexComparaison_* parGroupe = CreerIndex(table, {QStringLiteral("Groupe")}, false);
  std::mt19937 alea(11);
  for (int i = 0; i < 6000; ++i)
    table.Inserer(Essai(QString::number(alea()), int32_t(i), true, static_cast<uint32_t>(alea() % 7)));
  // Compares the whole list, then samples every 37th entry (ranks 1, 38, 75 and so on) to check
  // that rank to number and number to rank agree.
  const auto verifier = [&](TIndexComparaison_& index) {
    const Numeros attendu = ListeAttendue(table, index);
    ASSERT_EQ(index.GetNumeros(), attendu);
    for (std::size_t r = 0; r < attendu.size(); r += 37) {
      ASSERT_EQ(index.GetNumero(int32_t(r + 1)), attendu[r]);
      ASSERT_EQ(index.GetRang(attendu[r]), int32_t(r + 1));
    }
    // Ranks run from 1 to the size; just outside on either side the answer is 0, not an error.
    EXPECT_EQ(index.GetNumero(0), 0u);
    EXPECT_EQ(index.GetNumero(int32_t(attendu.size()) + 1), 0u);
  };
  const auto compterGroupes = [&] {
    // Articles use groups 0 to 6 only, so g = 7 checks the count of a key that does not occur.
    for (uint32_t g = 0; g < 8; ++g) {
      const TypeEssaiXi modele = Essai(QString(), 0, true, g);
      int32_t premier = 0;
      // With 0 as the field count the whole key is compared, not nothing: the count expected is
      // that of group g, not of the full list.
      const int32_t n = parGroupe->CompterCorrespondants(&modele, 0, premier);
      const Numeros attendu = ListeAttendue(table, *parGroupe);
      const int32_t egaux = int32_t(std::count_if(attendu.begin(), attendu.end(), [&](uint32_t a) {
        return static_cast<const TypeEssaiXi*>(table.EnregistrementDe(a))->Groupe == g;
      }));
      ASSERT_EQ(n, egaux) << g;
      if (n > 0) {
        // premier is a rank starting at 1, hence the - 1. With premier = 5 and n = 3 the slice
        // covers positions 4 to 6 of the vector.
        ASSERT_EQ(parGroupe->NumerosCorrespondants(&modele),
                  Numeros(attendu.begin() + premier - 1, attendu.begin() + premier - 1 + n));
      }
    }
  };
  verifier(*parNom);
  verifier(*parGroupe);
  compterGroupes();
  const Numeros avantNom = parNom->GetNumeros(), avantGroupe = parGroupe->GetNumeros();
  table.InitTrans();
  // Taken once, before the changes, so it goes on naming articles that the loop has deleted since;
  // the existence test below skips them.
  const Numeros numeros = table.ListeNumerosArticles();
  for (int i = 0; i < 1500; ++i) {
    const uint32_t numero = numeros[alea() % numeros.size()];
    if (!table.ArticleExiste(numero)) continue;
    // One pass in three deletes; the others give a new name and group, which moves the article in
    // both indexes.
    if (i % 3 == 0) table.Supprimer(numero);
    else table.Modifier(numero, Essai(QString::number(alea()), i, true, static_cast<uint32_t>(alea() % 7)));
    if (i % 500 == 0) {
      verifier(*parNom);
      verifier(*parGroupe);
    }
  }
  verifier(*parNom);
  verifier(*parGroupe);
  compterGroupes();
  table.Rollback();
  // The lists must be the ones saved before the level, equal keys included. The last call then
  // checks that ranks and numbers also answer each other again, not just that the order is back.
  EXPECT_EQ(parNom->GetNumeros(), avantNom);
  EXPECT_EQ(parGroupe->GetNumeros(), avantGroupe);
  verifier(*parNom);
}

}  // namespace
