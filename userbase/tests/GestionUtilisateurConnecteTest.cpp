/*
 * Tests login checking and the connected-user state against a base with one ordinary user and one
 * superuser. The fixture gives the tested object a minimal base manager that returns the test's
 * own base, so records changed through B are the ones the object reads. Record numbers and
 * identities are separate keys: VerifierLogin gives back a number, SetEtat takes an identity, and
 * IdentDe turns the first into the second.
 */
#include <gtest/gtest.h>

#include "userbase/gestion/GestionUtilisateurConnecte.h"
#include "userbase/tests/BaseUtilisateursEssai.h"

namespace {

// Keeps a raw pointer that it does not delete, so the base must outlive this manager.
class TGestionBaseEssaiConnecte : public TImplemente<TObjetInterfacable, IGestionBaseUtilisateurs> {
 public:
  explicit TGestionBaseEssaiConnecte(TBaseXiUtilisateurs* base) : TImplemente(true), FBase(base) {}
  TBaseXiUtilisateurs* GetBaseXi() override { return FBase; }
  TBaseXiUtilisateurs* FBase;
};

class UtilisateurConnecte : public ::testing::Test {
 protected:
  UtilisateurConnecte() : Connecte(Creer<TGestionUtilisateurConnecte>(Creer<TGestionBaseEssaiConnecte>(&B.Base))) {
    Dupont = B.Utilisateur("jdupont", "DUPONT");
    // The password is set by reading the record, changing the copy and writing it back; the setter
    // that keeps the case matters, since "secret1" must be refused later.
    TypeUtilisateur u = B.Base.Utilisateurs().LireArticleExistant(Dupont);
    u.MotDePasse.SetValeurAvecCase("Secret1");
    B.Base.Utilisateurs().ModifierArticle(Dupont, u);
    Super = B.Utilisateur("admin", "ADMIN", {}, 0, TypeGenreUtilisateur::GU_SuperUtilisateur);
  }
  static TypeLoginCrypte Login(const QString& texte) {
    TypeLoginCrypte l;
    l.SetValeur(texte);
    return l;
  }
  static TypeMotDePasseCrypte MotDePasse(const QString& texte) {
    TypeMotDePasseCrypte m;
    m.SetValeurAvecCase(texte);
    return m;
  }
  uint32_t IdentDe(uint32_t numero) { return B.Base.Utilisateurs().IdentParNumero(numero); }

  // B comes before Connecte because members are built in declaration order: the constructor passes
  // &B.Base on, and B is destroyed after Connecte.
  TBaseUtilisateursEssai B;
  IPtr<IGestionUtilisateurConnecte> Connecte;
  uint32_t Dupont = 0, Super = 0;
};

TEST_F(UtilisateurConnecte, VerifierLoginDonneSesCodes) {
  // Code 0 is a success, 3 a known login with a wrong or empty password, 4 an unknown login.
  // UtilisateurAttendu is a flag, not a number: 1 expects Dupont's number, even when the password
  // is refused, and 0 expects no user.
  struct Cas {
    QString Login, MotDePasse;
    int32_t Code;
    uint32_t UtilisateurAttendu;
  } cas[] = {{"jdupont", "Secret1", 0, 1},
             {" JDUPONT ", "Secret1", 0, 1},
             {"jdupont", "secret1", 3, 1},
             {"jdupont", "", 3, 1},
             {"inconnu", "Secret1", 4, 0}};
  for (const Cas& c : cas) {
    int32_t code = -1;
    uint32_t numero = 99;
    EXPECT_EQ(Connecte->VerifierLogin(Login(c.Login), MotDePasse(c.MotDePasse), code, numero), c.Code == 0);
    EXPECT_EQ(code, c.Code) << c.Login.toStdString() << "/" << c.MotDePasse.toStdString();
    EXPECT_EQ(numero, c.UtilisateurAttendu ? Dupont : 0u);
  }
}

TEST_F(UtilisateurConnecte, EtatDonneLeLoginDeLIdentite) {
  EXPECT_EQ(Connecte->GetStatut(), TypeStatutConnection::NonAutorise);
  Connecte->SetEtat(TypeStatutConnection::AutoriseConsult, 0, IdentDe(Dupont), 55);
  TypeLoginCrypte login;
  Connecte->GetLogin(login);
  EXPECT_EQ(login.GetValeur(), QStringLiteral("JDUPONT"));
  EXPECT_EQ(Connecte->GetNumeroUtilisateur(), Dupont);
  EXPECT_EQ(Connecte->GetIdentEffectif(), IdentDe(Dupont));
  EXPECT_FALSE(Connecte->EstSuperUtilisateur());
  TypeStatutConnection statut;
  uint8_t genre;
  uint32_t ident, etendu;
  Connecte->GetEtat(statut, genre, ident, etendu);
  EXPECT_EQ(statut, TypeStatutConnection::AutoriseConsult);
  EXPECT_EQ(genre, 0);
  EXPECT_EQ(ident, IdentDe(Dupont));
  EXPECT_EQ(etendu, 55u);

  // With no record for 9999, GetIdentEffectif falls back on the extended identity, 77; above, with
  // a known identity, the 55 was left aside.
  Connecte->SetEtat(TypeStatutConnection::AutoriseModif, 2, 9999, 77);  // an identity the table does not hold
  Connecte->GetLogin(login);
  EXPECT_TRUE(login.GetValeur().isEmpty());
  EXPECT_EQ(Connecte->GetNumeroUtilisateur(), 0u);
  EXPECT_EQ(Connecte->GetIdentEffectif(), 77u);
}

TEST_F(UtilisateurConnecte, SuperviseurEtReinitialisation) {
  B.Base.Utilisateurs().SetNumeroSuperviseur(Super);
  Connecte->SetSuperviseur();
  EXPECT_EQ(Connecte->GetStatut(), TypeStatutConnection::AutoriseModif);
  EXPECT_EQ(Connecte->GetIdentUtilisateur(), IdentDe(Super));
  EXPECT_TRUE(Connecte->EstSuperUtilisateur());
  TypeLoginCrypte login;
  Connecte->GetLogin(login);
  EXPECT_EQ(login.GetValeur(), QStringLiteral("ADMIN"));
  EXPECT_TRUE(Connecte->RenvoyerVrai());

  Connecte->Reinitialiser();
  EXPECT_EQ(Connecte->GetStatut(), TypeStatutConnection::NonAutorise);
  EXPECT_EQ(Connecte->GetIdentUtilisateur(), 0u);
  EXPECT_FALSE(Connecte->EstSuperUtilisateur());
  // With supervisor number 0 there is no identity to take, so the identity stays 0 after the call.
  B.Base.Utilisateurs().SetNumeroSuperviseur(0);
  Connecte->SetSuperviseur();
  EXPECT_EQ(Connecte->GetIdentUtilisateur(), 0u);
}

}  // namespace
