#include <gtest/gtest.h>

#include "BaseUtilisateursEssai.h"
#include "userbase/tables/ComparateurLogins.h"

namespace {

TypeLoginCrypte LoginBrut(const QString& texte) {
  // Encrypted as it stands: neither trimmed nor upper-cased.
  TypeLoginCrypte login;
  CrypterChaine(texte, login.FValeurCryptee.data(), TypeLoginCrypte::Taille);
  return login;
}

TEST(ComparateurLogins, DeuxChiffrementsDuMemeTexteSontEgauxQuelleQueSoitLaCasse) {
  TXiTypee<TypeUtilisateur> table;
  TComparateurLogins comparateur(table);
  const TypeLoginCrypte a = LoginBrut("Dupont"), b = LoginBrut("DUPONT"), c = LoginBrut("MARTIN");
  ASSERT_NE(a.FValeurCryptee, b.FValeurCryptee);
  EXPECT_EQ(comparateur.ComparerLogins(a, b), 0);
  EXPECT_EQ(comparateur.ComparerLogins(b, a), 0);
  const int ac = comparateur.ComparerLogins(a, c);
  EXPECT_NE(ac, 0);
  EXPECT_EQ(comparateur.ComparerLogins(c, a), -ac);
  EXPECT_EQ(comparateur.ComparerLogins(b, c), ac);
}

TEST(ComparateurLogins, LesRecherchesDeLoginsInconnusNeFontPasGrandirLaMemoire) {
  TBaseUtilisateursEssai e;
  for (int i = 0; i < 20; ++i) e.Utilisateur(QStringLiteral("u%1").arg(i), QStringLiteral("NOM%1").arg(i));
  TXiUtilisateur& utilisateurs = e.Base.Utilisateurs();
  for (int i = 0; i < 3000; ++i) {
    TypeLoginCrypte inconnu;
    inconnu.SetValeur(QStringLiteral("x%1").arg(i));
    EXPECT_EQ(utilisateurs.RechercherParLogin(inconnu), 0u);
  }
  EXPECT_LE(utilisateurs.TailleMemoireLogins(), 2u * 20u + 1024u + 1u);
  TypeLoginCrypte connu;
  connu.SetValeur(QStringLiteral("U7"));
  EXPECT_NE(utilisateurs.RechercherParLogin(connu), 0u);
}

TEST(ComparateurLogins, LaRechercheParLoginTrouveCeQueTrouveLIndex) {
  TBaseUtilisateursEssai e;
  for (int i = 0; i < 300; ++i) e.Utilisateur(QStringLiteral("u%1").arg(i), QStringLiteral("NOM%1").arg(i));
  TXiUtilisateur& utilisateurs = e.Base.Utilisateurs();
  for (int i = -3; i < 303; ++i) {
    // Another encryption, in another case.
    const TypeLoginCrypte login = LoginBrut(QStringLiteral("u%1").arg(i));
    TypeUtilisateur modele;
    modele.LoginUtilisateur = login;
    const uint32_t attendu = utilisateurs.IndexLogin()->ChercherNumero(&modele);
    EXPECT_EQ(utilisateurs.RechercherParLogin(login), attendu) << i;
    EXPECT_EQ(attendu != 0, i >= 0 && i < 300) << i;
    if (attendu) {
      EXPECT_EQ(utilisateurs.RechercherParLogin(utilisateurs.Ref(attendu).LoginUtilisateur), attendu);
    }
  }
}

TEST(ComparateurLogins, LEmpreinteGardeeDansLEnregistrementSuitSonLogin) {
  TXiTypee<TypeUtilisateur> table;
  TComparateurLogins comparateur(table);
  TypeUtilisateur a, b;
  a.LoginUtilisateur = LoginBrut("ALPHA");
  b.LoginUtilisateur = LoginBrut("alpha");
  EXPECT_EQ(comparateur.ComparerUtilisateurs(a, b), 0);
  // The login changed after a comparison: the kept digest is not used.
  b.LoginUtilisateur = LoginBrut("BETA");
  const int ab = comparateur.ComparerUtilisateurs(a, b);
  EXPECT_NE(ab, 0);
  EXPECT_EQ(ab, comparateur.ComparerLogins(a.LoginUtilisateur, b.LoginUtilisateur));
  EXPECT_EQ(comparateur.ComparerUtilisateurs(b, a), -ab);
  const TypeUtilisateur copie = b;
  EXPECT_EQ(comparateur.ComparerUtilisateurs(copie, b), 0);
  a.LoginUtilisateur = LoginBrut("beta");
  EXPECT_EQ(comparateur.ComparerUtilisateurs(a, copie), 0);
}

}  // namespace
