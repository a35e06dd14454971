/*
 * Exercises the cursor of a table: a search through an index, steps forward and back, a saved
 * position, and how the current record follows changes made to the table. The cursor's Contenu
 * plays two parts: it carries the key into a search, then holds the record the cursor landed on.
 * The fixture fills a table with three records in name order, so record numbers and index ranks
 * coincide. Other tests build their own tables for the modification check and for a filtered
 * index, and the last one covers the stack of numbers alone.
 */
#include <gtest/gtest.h>

#include "RecordsXi.h"
#include "TablesClientServeurEssai.h"
#include "database/clientserveur/Courant.h"

namespace {

class CurseurXi : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* nom : {"b", "d", "f"}) {
      // Creation order gives b, d and f the numbers 1, 2 and 3, which the tests below use as
      // literals.
      TypeGroupeEssai g = GroupeEssai(QString::fromLatin1(nom));
      ASSERT_NE(groupes.Creer(g), 0u);
    }
    // The name index is found by its place among the table's hooks, so registering the hooks in
    // another order would break this cast.
    parNom = dynamic_cast<TIndexComparaison_*>(groupes.Hooks()[1].get());
    ASSERT_NE(parNom, nullptr);
  }
  TXiGroupesEssai groupes;
  TIndexComparaison_* parNom = nullptr;
};

struct CasRecherche {
  const char* cherche;
  // Counted from 1 in the index; a key past the last entry gives the count plus one, here 4.
  int32_t rang;
  uint32_t numero;  // made current
  int32_t statut;
  const char* fenetre;  // afterwards
};

TEST_F(CurseurXi, ChercherDonneLeStatutDeLAcces) {
  const CasRecherche cas[] = {
      {"d", 2, 2, 1, "d"},  // equal
      {"c", 2, 2, 2, "d"},  // landed on the next greater entry
      {"a", 1, 1, 2, "b"},
      {"z", 4, 0, 0, ""},  // past the last: nothing current, window zeroed
  };
  auto& courant = groupes.Courant();
  for (const CasRecherche& c : cas) {
    SCOPED_TRACE(c.cherche);
    courant.Contenu = GroupeEssai(QString::fromLatin1(c.cherche));
    // A value no stored record has, so the zero expected after a failed search proves that the
    // window was really cleared.
    courant.Contenu.ident = 77;
    EXPECT_EQ(courant.Chercher(*parNom), c.rang);
    EXPECT_EQ(courant.NumeroArticleCourant(), c.numero);
    EXPECT_EQ(groupes.Statut(), c.statut);
    EXPECT_EQ(StatutXi::Courant(), c.statut);
    EXPECT_EQ(courant.Contenu.Nom, QString::fromLatin1(c.fenetre));
    if (c.numero == 0) {
      EXPECT_EQ(courant.Contenu.ident, 0u);
    }
  }
}

TEST_F(CurseurXi, ParcoursParRangEtPile) {
  auto& courant = groupes.Courant();
  EXPECT_FALSE(courant.Restaurer());  // empty stack
  EXPECT_TRUE(courant.Acceder(3));
  // Moving the cursor does not save anything by itself, so there is still nothing to restore and
  // record 3 stays current.
  EXPECT_FALSE(courant.Restaurer());
  EXPECT_EQ(courant.NumeroArticleCourant(), 3u);
  courant.Sauver();
  EXPECT_TRUE(courant.AccederAuPremier(*parNom));
  EXPECT_TRUE(courant.Avancer(*parNom));
  EXPECT_EQ(courant.Contenu.Nom, QStringLiteral("d"));
  EXPECT_TRUE(courant.Reculer(*parNom));
  EXPECT_FALSE(courant.Reculer(*parNom));  // before the first
  EXPECT_EQ(groupes.Statut(), 0);
  EXPECT_TRUE(courant.Restaurer());
  EXPECT_EQ(courant.NumeroArticleCourant(), 3u);
  // Record 3 was reached by number, not through an index, and restoring brings that state back
  // too.
  EXPECT_EQ(courant.IndexCourant(), nullptr);
  EXPECT_FALSE(courant.Acceder(9));
  EXPECT_EQ(StatutXi::Courant(), 0);
}

TEST_F(CurseurXi, LaTableSuitSesChangements) {
  auto& courant = groupes.Courant();
  ASSERT_TRUE(courant.Acceder(2));
  TypeGroupeEssai autre = groupes.Lire(2);
  autre.Nom = QStringLiteral("e");
  ASSERT_TRUE(groupes.Modifier(2, autre));
  EXPECT_EQ(courant.Contenu.Nom, QStringLiteral("e"));
  courant.Contenu.Nom = QStringLiteral("x");
  // The reload takes the stored record, which is now "e" after the change, and not the "d" first
  // loaded.
  courant.AnnulerModifications();
  EXPECT_EQ(courant.Contenu.Nom, QStringLiteral("e"));
  {
    TGardeTransactionXi transaction(groupes);
    courant.Contenu.Nom = QStringLiteral("g");
    ASSERT_TRUE(groupes.Modifier(2, courant.Fenetre()));
  }  // rolled back: the window is reloaded
  EXPECT_EQ(courant.Contenu.Nom, QStringLiteral("e"));
  ASSERT_TRUE(groupes.Supprimer(2));
  EXPECT_EQ(courant.NumeroArticleCourant(), 0u);
  EXPECT_TRUE(courant.Contenu.Nom.isEmpty());
  courant.Contenu = GroupeEssai(QStringLiteral("h"));
  courant.Contenu.ident = 9;
  const uint32_t nouveau = courant.CreerEtAcceder();
  // The number freed by the deletion is given out again, whatever the ident 9 placed in the
  // window.
  EXPECT_EQ(nouveau, 2u);
  EXPECT_EQ(courant.NumeroArticleCourant(), 2u);
  groupes.Vider();
  EXPECT_EQ(courant.NumeroArticleCourant(), 0u);
}

TEST(CurseurXiOption, NonModifieSelonLOption) {
  TOptionsEssai options;
  TXiGroupesEssai groupes;
  TypeGroupeEssai a = GroupeEssai(QStringLiteral("a"));
  groupes.Creer(a);
  auto& courant = groupes.Courant();
  courant.Acceder(1);
  courant.Contenu.Nom = QStringLiteral("b");
  EXPECT_TRUE(courant.NonModifie());  // option off
  // The option is consulted at the time of the call: the same edited window gives the opposite
  // answer once it is on.
  OptionsLibrairies().xi.verifximodifie = true;
  EXPECT_FALSE(courant.NonModifie());
  courant.AnnulerModifications();
  EXPECT_TRUE(courant.NonModifie());
}

// The last rank of a filtered index is that of the index, not of the table.
TEST(CurseurXiFiltre, DernierEtReculDUnIndexFiltre) {
  TXiCourantTypee<TypeEssaiXi> table;
  TIndexComparaison_* actifs = CreerIndex(table, {"Nom"}, false, "Actif");
  table.Inserer(Essai("a", 1, true));
  table.Inserer(Essai("b", 2, false));
  table.Inserer(Essai("c", 3, true));
  auto& courant = table.Courant();
  EXPECT_TRUE(courant.AccederAuDernier(*actifs));
  EXPECT_EQ(courant.Contenu.Nom, QStringLiteral("c"));
  EXPECT_TRUE(courant.Acceder(2));  // not in the index
  // The index holds only records 1 and 3. Stepping back from a record it does not contain lands on
  // its last entry, record 3.
  EXPECT_TRUE(courant.Reculer(*actifs));
  EXPECT_EQ(courant.NumeroArticleCourant(), 3u);
}

TEST(PileXi, CroitEtDepile) {
  TypePile pile;
  for (uint32_t i = 1; i <= 25; ++i) pile.Add(i);
  EXPECT_EQ(pile.Count(), 25);
  TypePile copie;
  copie.Assign(pile);
  for (uint32_t i = 25; i >= 1; --i) EXPECT_EQ(copie.Remove(), i);
  EXPECT_EQ(copie.Count(), 0);
  // Emptying the copy leaves the source full, so the two stacks share no storage.
  EXPECT_EQ(pile.Peek(), 25u);
}

}  // namespace
