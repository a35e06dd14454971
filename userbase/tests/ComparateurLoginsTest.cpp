/*
 * Checks that encrypted logins are compared and found by their text, in any case, and never by
 * their encrypted bytes. Some tests call the comparer alone on an empty table; the others fill a
 * base with users and search it through RechercherParLogin. That search has to agree with the
 * login index, keep its memory bounded and follow every rename, rollback and removal, even for a
 * login it has just found.
 */
#include <gtest/gtest.h>

#include "BaseUtilisateursEssai.h"
#include "userbase/tables/ComparateurLogins.h"

namespace {

TypeLoginCrypte LoginBrut(const QString& texte) {
  // Encrypted as it stands: neither trimmed nor upper-cased.
  TypeLoginCrypte login;
  // Keeping the case as given leaves the folding to the code under test; a login already in upper
  // case would not exercise it.
  CrypterChaine(texte, login.FValeurCryptee.data(), TypeLoginCrypte::Taille);
  return login;
}

TEST(ComparateurLogins, DeuxChiffrementsDuMemeTexteSontEgauxQuelleQueSoitLaCasse) {
  TXiTypee<TypeUtilisateur> table;
  TComparateurLogins comparateur(table);
  const TypeLoginCrypte a = LoginBrut("Dupont"), b = LoginBrut("DUPONT"), c = LoginBrut("MARTIN");
  // The two byte arrays have to differ, or the equality below could come from a plain comparison
  // of bytes.
  ASSERT_NE(a.FValeurCryptee, b.FValeurCryptee);
  EXPECT_EQ(comparateur.ComparerLogins(a, b), 0);
  EXPECT_EQ(comparateur.ComparerLogins(b, a), 0);
  const int ac = comparateur.ComparerLogins(a, c);
  EXPECT_NE(ac, 0);
  // Swapping the arguments must give the exact opposite value, and b, the same login as a, must
  // stand on the same side of c. An index sorted by this order relies on both.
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
    // None of the x logins exists, so each search fails and must leave nothing lasting behind.
    EXPECT_EQ(utilisateurs.RechercherParLogin(inconnu), 0u);
  }
  // With 20 users the bound is 40 + 1024 + 1 = 1065, well under the 3000 failed searches: keeping
  // one entry for each of them would exceed it.
  EXPECT_LE(utilisateurs.TailleMemoireLogins(), 2u * 20u + 1024u + 1u);
  TypeLoginCrypte connu;
  connu.SetValeur(QStringLiteral("U7"));
  EXPECT_NE(utilisateurs.RechercherParLogin(connu), 0u);
}

TEST(ComparateurLogins, LaRechercheParLoginTrouveCeQueTrouveLIndex) {
  TBaseUtilisateursEssai e;
  for (int i = 0; i < 300; ++i) e.Utilisateur(QStringLiteral("u%1").arg(i), QStringLiteral("NOM%1").arg(i));
  TXiUtilisateur& utilisateurs = e.Base.Utilisateurs();
  // Three numbers are tried beyond each end: u-3 to u-1 and u300 to u302 must give 0, while u0 to
  // u299 must be found.
  for (int i = -3; i < 303; ++i) {
    // Another encryption, in another case.
    const TypeLoginCrypte login = LoginBrut(QStringLiteral("u%1").arg(i));
    // A record with nothing but its login filled in is enough to query the login index, which
    // gives the reference answer.
    TypeUtilisateur modele;
    modele.LoginUtilisateur = login;
    const uint32_t attendu = utilisateurs.IndexLogin()->ChercherNumero(&modele);
    EXPECT_EQ(utilisateurs.RechercherParLogin(login), attendu) << i;
    EXPECT_EQ(attendu != 0, i >= 0 && i < 300) << i;
    if (attendu) {
      // The stored bytes themselves are tried too, besides the fresh encryption.
      EXPECT_EQ(utilisateurs.RechercherParLogin(utilisateurs.Ref(attendu).LoginUtilisateur), attendu);
    }
  }
}

// A record's digest (ASCII logins folded in place, others through the
// string) and a search's (always through the string) agree in any case.
TEST(ComparateurLogins, LesLoginsAsciiEtNonAsciiSeRetrouventDansUneAutreCasse) {
  TBaseUtilisateursEssai e;
  const QString longAscii = QStringLiteral("AbCdEfGhIjKlMnOpQrStUvWxYz@_-.09");
  const struct {
    // The pairs cover plain ASCII, an accented letter, a sharp s left as it is while the letters
    // around it change case, Cyrillic, and a mixed ASCII login of 32 characters.
    QString Stocke, Demande;
  } cas[] = {{QStringLiteral("Dupont.J"), QStringLiteral("dUPONT.j")},
             {QStringLiteral("\u00c9lodie"), QStringLiteral("\u00e9LODIE")},
             {QStringLiteral("stra\u00dfe"), QStringLiteral("STRA\u00dfE")},
             {QStringLiteral("\u041f\u0415\u0422\u0420"), QStringLiteral("\u043f\u0435\u0442\u0440")},
             {longAscii, longAscii.toLower()}};
  std::vector<uint32_t> numeros;
  // All users exist before the first search, so each search has to pick the right one among five.
  for (const auto& c : cas) numeros.push_back(e.Utilisateur(c.Stocke, c.Stocke.toUpper()));
  TXiUtilisateur& utilisateurs = e.Base.Utilisateurs();
  for (std::size_t i = 0; i < std::size(cas); ++i) {
    ASSERT_NE(numeros[i], 0u) << i;
    EXPECT_EQ(utilisateurs.RechercherParLogin(LoginBrut(cas[i].Demande)), numeros[i]) << i;
    EXPECT_EQ(utilisateurs.RechercherParLogin(LoginBrut(cas[i].Stocke)), numeros[i]) << i;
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
  // ComparerLogins receives the logins without their records, so it gives a result that no digest
  // kept in a record can influence.
  EXPECT_EQ(ab, comparateur.ComparerLogins(a.LoginUtilisateur, b.LoginUtilisateur));
  EXPECT_EQ(comparateur.ComparerUtilisateurs(b, a), -ab);
  // Copying the record copies whatever it keeps besides the login, and the copy must still compare
  // equal to its source.
  const TypeUtilisateur copie = b;
  EXPECT_EQ(comparateur.ComparerUtilisateurs(copie, b), 0);
  a.LoginUtilisateur = LoginBrut("beta");
  EXPECT_EQ(comparateur.ComparerUtilisateurs(a, copie), 0);
}

// Each search asks with bytes of its own or with the same bytes again (a
// peer's login): the answer follows the table's changes either way.
TEST(ComparateurLogins, UnLoginRetrouveSuitLesChangementsDeLaTable) {
  TBaseUtilisateursEssai e;
  TXiUtilisateur& utilisateurs = e.Base.Utilisateurs();
  const uint32_t dupont = e.Utilisateur(QStringLiteral("dupont"), QStringLiteral("DUPONT"));
  e.Utilisateur(QStringLiteral("martin"), QStringLiteral("MARTIN"));
  // demande and autreDemande are two encryptions of one login; nouveau is the login the user takes
  // later.
  TypeLoginCrypte demande, autreDemande, nouveau;
  demande.SetValeur(QStringLiteral("Dupont"));
  autreDemande.SetValeur(QStringLiteral("DUPONT"));
  nouveau.SetValeur(QStringLiteral("durand"));
  // The whole record is read, changed and written back through ModifierArticle, so the table
  // learns of the new login. A failed assertion leaves only this lambda, not the test.
  auto renommer = [&](uint32_t numero, const QString& login) {
    TypeUtilisateur u = utilisateurs.Lire(numero);
    u.LoginUtilisateur.SetValeur(login);
    ASSERT_TRUE(utilisateurs.ModifierArticle(numero, u));
  };
  ASSERT_EQ(utilisateurs.RechercherParLogin(demande), dupont);
  // The repeated search uses the very same bytes, the next one other bytes for the same login.
  EXPECT_EQ(utilisateurs.RechercherParLogin(demande), dupont);
  EXPECT_EQ(utilisateurs.RechercherParLogin(autreDemande), dupont);

  renommer(dupont, QStringLiteral("durand"));
  // This login was found a moment ago; an answer remembered without regard to the rename would
  // still give dupont.
  EXPECT_EQ(utilisateurs.RechercherParLogin(demande), 0u);
  EXPECT_EQ(utilisateurs.RechercherParLogin(nouveau), dupont);

  // Renamed back inside a transaction, then rolled back.
  utilisateurs.InitTrans();
  renommer(dupont, QStringLiteral("dupont"));
  EXPECT_EQ(utilisateurs.RechercherParLogin(demande), dupont);
  utilisateurs.Rollback();
  // The answer found inside the transaction must not outlive it.
  EXPECT_EQ(utilisateurs.RechercherParLogin(demande), 0u);
  EXPECT_EQ(utilisateurs.RechercherParLogin(nouveau), dupont);

  // Gone, then its number given to another user.
  ASSERT_TRUE(utilisateurs.Supprimer(dupont));
  EXPECT_EQ(utilisateurs.RechercherParLogin(nouveau), 0u);
  const uint32_t petit = e.Utilisateur(QStringLiteral("petit"), QStringLiteral("PETIT"));
  // Even if petit has received the freed number, the old login must not lead to it.
  EXPECT_EQ(utilisateurs.RechercherParLogin(nouveau), 0u);
  TypeLoginCrypte loginPetit;
  loginPetit.SetValeur(QStringLiteral("petit"));
  EXPECT_EQ(utilisateurs.RechercherParLogin(loginPetit), petit);
  const uint32_t durand = e.Utilisateur(QStringLiteral("Durand"), QStringLiteral("DURAND"));
  EXPECT_EQ(utilisateurs.RechercherParLogin(nouveau), durand);
}

}  // namespace
