/*
 * Exercises a doubly linked list of nodes: insertion at a 1-based position, detaching, freeing and
 * lookup. A node from CreerNoeud is handed over to Inserer, which returns a plain pointer to it,
 * while Detacher and Extraire give the node back to the caller as an owner. Contents are checked
 * through Contenu, which walks the links in both directions, so a link left wrong on one side
 * fails the test.
 */
#include <gtest/gtest.h>

#include "lists/noeuds/ListeNoeuds.h"

namespace {

using TListe = TListeNoeuds<int>;

// The payloads from head to tail, and the same from tail to head reversed.
std::vector<int> Contenu(const TListe& liste) {
  std::vector<int> avant;
  for (auto* n = liste.Tete(); n; n = n->Suivant) avant.push_back(*n->Donnee);
  std::vector<int> arriere;
  for (auto* n = liste.Queue(); n; n = n->Precedent) arriere.insert(arriere.begin(), *n->Donnee);
  // EXPECT is needed here because ASSERT works only in functions returning void; after a mismatch
  // the forward values still go back to the caller.
  EXPECT_EQ(avant, arriere) << "links in both directions agree";
  EXPECT_EQ(int(avant.size()), liste.Nombre());
  return avant;
}

struct TCasInsertion {
  int Position;
  std::vector<int> Attendu;
};

class InsertionNoeuds : public testing::TestWithParam<TCasInsertion> {};

TEST_P(InsertionNoeuds, InsereDevantLaPositionOuEnQueue) {
  int a = 1, b = 2, nouveau = 9;
  TListe liste;
  liste.Inserer(TListe::CreerNoeud(&a), 1);
  liste.Inserer(TListe::CreerNoeud(&b), 2);
  liste.Inserer(TListe::CreerNoeud(&nouveau), GetParam().Position);
  EXPECT_EQ(Contenu(liste), GetParam().Attendu);
}

// Positions below 1 act as 1, and a position past the end appends: with two nodes, 5 gives the
// same 1, 2, 9 as 3.
INSTANTIATE_TEST_SUITE_P(Positions, InsertionNoeuds,
                         testing::Values(TCasInsertion{1, {9, 1, 2}}, TCasInsertion{2, {1, 9, 2}},
                                         TCasInsertion{3, {1, 2, 9}}, TCasInsertion{5, {1, 2, 9}},
                                         TCasInsertion{0, {9, 1, 2}}, TCasInsertion{-3, {9, 1, 2}}));

TEST(ListeNoeuds, InsertionDansUneListeVideDonneTeteEtQueue) {
  int a = 1;
  TListe liste;
  auto* n = liste.Inserer(TListe::CreerNoeud(&a), 7);
  EXPECT_EQ(liste.Tete(), n);
  EXPECT_EQ(liste.Queue(), n);
}

TEST(ListeNoeuds, RetirerLeSeulNoeudLaisseTeteEtQueueNulles) {
  int a = 1;
  TListe liste;
  auto* n = liste.Inserer(TListe::CreerNoeud(&a), 1);
  // The returned owner destroys the node at the end of the test, so its cleared links can still be
  // read here.
  const auto detache = liste.Detacher(n);
  ASSERT_EQ(detache.get(), n);
  EXPECT_EQ(liste.Tete(), nullptr);
  EXPECT_EQ(liste.Queue(), nullptr);
  EXPECT_EQ(detache->Suivant, nullptr);
  EXPECT_EQ(detache->Precedent, nullptr);
  EXPECT_EQ(liste.Nombre(), 0);
}

TEST(ListeNoeuds, DetacherEnTeteEnQueueEtAuMilieuRelieLesVoisins) {
  int v[4] = {1, 2, 3, 4};
  TListe liste;
  for (int i = 0; i < 4; ++i) liste.Inserer(TListe::CreerNoeud(&v[i]), i + 1);
  // The returned owner is dropped at once, which destroys the node. Starting from 1, 2, 3, 4, the
  // three calls remove 2 from the middle, then the head 1, then the tail 4.
  liste.Detacher(liste.NoeudALaPosition(2));
  EXPECT_EQ(Contenu(liste), (std::vector<int>{1, 3, 4}));
  liste.Detacher(liste.Tete());
  EXPECT_EQ(Contenu(liste), (std::vector<int>{3, 4}));
  liste.Detacher(liste.Queue());
  EXPECT_EQ(Contenu(liste), (std::vector<int>{3}));
}

TEST(ListeNoeuds, UnNoeudEtrangerEstAbsentPartout) {
  int a = 1, b = 2;
  TListe liste;
  TListe autre;
  liste.Inserer(TListe::CreerNoeud(&a), 1);
  auto* etranger = autre.Inserer(TListe::CreerNoeud(&b), 1);
  // Positions start at 1, which leaves 0 free to mean that the node is not in this list.
  EXPECT_EQ(liste.Position(etranger), 0);
  EXPECT_FALSE(liste.Contient(etranger));
  EXPECT_EQ(liste.Detacher(etranger), nullptr);
  // Freeing a node of another list must do nothing, or autre would be left holding a destroyed
  // node.
  liste.Liberer(etranger);
  EXPECT_EQ(autre.Tete(), etranger) << "the other list keeps its node";
  EXPECT_EQ(Contenu(liste), (std::vector<int>{1}));
  liste.Liberer(nullptr);
}

TEST(ListeNoeuds, PositionsEtExtraction) {
  int v[3] = {1, 2, 3};
  TListe liste;
  for (int i = 0; i < 3; ++i) liste.Inserer(TListe::CreerNoeud(&v[i]), i + 1);
  EXPECT_EQ(liste.Position(liste.Queue()), 3);
  EXPECT_EQ(liste.NoeudALaPosition(0), nullptr);
  EXPECT_EQ(liste.NoeudALaPosition(4), nullptr);
  EXPECT_EQ(liste.Extraire(4), nullptr);
  auto extrait = liste.Extraire(2);
  ASSERT_NE(extrait, nullptr);
  EXPECT_EQ(*extrait->Donnee, 2);
  EXPECT_EQ(Contenu(liste), (std::vector<int>{1, 3}));
  // A detached node can go back in.
  liste.Inserer(std::move(extrait), 1);
  EXPECT_EQ(Contenu(liste), (std::vector<int>{2, 1, 3}));
  liste.Vider();
  EXPECT_EQ(liste.Tete(), nullptr);
  EXPECT_EQ(liste.Nombre(), 0);
}

}  // namespace
