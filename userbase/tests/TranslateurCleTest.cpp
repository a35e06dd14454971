/*
 * Checks that numbers are translated by a pair of key and old number, the key being a class name
 * given as text or taken from a table, and that an unknown pair changes nothing.
 */
#include <gtest/gtest.h>

#include "userbase/services/TranslateurCle.h"
#include "userbase/tests/BaseUtilisateursEssai.h"

TEST(TranslateurCle, TraduitParCleEtParClasse) {
  TBaseUtilisateursEssai b;
  TTranslateurCle t;
  t.AjouterParClasse(b.Base.Utilisateurs(), 4, 9);
  t.Ajouter(QStringLiteral("TXiGroupeUtilisateurs"), 4, 2);
  struct Cas {
    const char* Cle;
    uint32_t Numero;
    bool Trouve;
    uint32_t Attendu;
  } cas[] = {
      {"TXiUtilisateur", 4, true, 9},
      {"TXiGroupeUtilisateurs", 4, true, 2},
      {"TXiUtilisateur", 5, false, 5},
      {"TXiPalvex", 4, false, 4},  // a key never added leaves the number
  };
  for (const Cas& c : cas) {
    uint32_t n = c.Numero;
    EXPECT_EQ(t.Traduire(QString::fromLatin1(c.Cle), n), c.Trouve) << c.Cle;
    EXPECT_EQ(n, c.Attendu) << c.Cle;
  }
  // The group's pair was added by name and is found through the table.
  uint32_t g = 4;
  EXPECT_TRUE(t.TraduireParClasse(b.Base.Groupes(), g));
  EXPECT_EQ(g, 2u);
}
