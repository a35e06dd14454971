/*
 * Pins the default values of new user-base records and the layout of the enumerations they use.
 * Each record comes from its creation function, with no table or service involved. The
 * enumerations are checked through their reflection data as well as their compiled size and
 * values, so a reordered, renamed or widened one fails here.
 */
#include <gtest/gtest.h>

#include "userbase/articles/ArticlesBaseUtilisateurs.h"

namespace {

TEST(ArticlesBaseUtilisateurs, UnNouvelUtilisateurPorteLesValeursParDefaut) {
  const TypeUtilisateur u = NouvelUtilisateur();
  EXPECT_EQ(u.GenreUtilisateur, TypeGenreUtilisateur::GU_Standard);
  EXPECT_TRUE(u.AdminPotentiel);
  EXPECT_FALSE(u.MDPModifiable);
  EXPECT_TRUE(u.Synchronise);
  EXPECT_EQ(u.NumeroPalvex, 0u);
  EXPECT_TRUE(u.Nom.isEmpty());
  // The empty texts are encrypted, not left as zeros.
  EXPECT_EQ(u.LoginUtilisateur.GetValeur(), QString());
  EXPECT_EQ(u.MotDePasse.GetValeur(), QString());
  // The reference is a record built without the defaults. Comparing the raw encrypted fields shows
  // that the defaults wrote something, which the decrypted text alone might not reveal.
  EXPECT_NE(u.LoginUtilisateur.FValeurCryptee, TypeUtilisateur().LoginUtilisateur.FValeurCryptee);
  EXPECT_NE(u.MotDePasse.FValeurCryptee, TypeUtilisateur().MotDePasse.FValeurCryptee);
}

TEST(ArticlesBaseUtilisateurs, LesAutresArticlesPortentLeursValeursParDefaut) {
  const TypeGroupeUtilisateurs g = NouveauGroupeUtilisateurs();
  EXPECT_EQ(g.Autorisations, TypeGenreAutorisation::GA_Modif);
  EXPECT_EQ(g.DelaiDeconnexion, 900u);
  EXPECT_FALSE(g.DeconnexionAuto);
  EXPECT_TRUE(g.Droits.empty());
  EXPECT_TRUE(g.DroitsTessel.empty());
  EXPECT_TRUE(g.Synchronise);

  const TypeProfilServeur p = NouveauProfilServeur();
  EXPECT_TRUE(p.Synchronise);
  // One expectation covers the four flags: it fails as soon as one is true, without telling which.
  EXPECT_FALSE(p.Iconifier || p.DemarrerEnService || p.Charge || p.EnService);
  EXPECT_EQ(p.HeureActivation, 0.0);
  EXPECT_EQ(p.AdresseHote.sin_addr.s_addr, 0u);

  EXPECT_TRUE(NouvelleAffectationUtilisateur().Synchronise);
  EXPECT_EQ(NouvelleAffectationUtilisateur().NumeroUtilisateur, 0u);
  EXPECT_TRUE(NouveauPalvex().Synchronise);
  EXPECT_EQ(NouveauPalvex().Etat, TypeEtatPalvex::EPX_DemandeCreation);
}

// Info is the reflection data, Taille the compiler's own size, and Noms the names expected in the
// order of their values.
struct TypeCasEnumeration {
  const TTypeInfo* Info;
  std::size_t Taille;
  QStringList Noms;
};

TEST(ArticlesBaseUtilisateurs, LesEnumerationsGardentLeurOrdreSurUnOctet) {
  const TypeCasEnumeration cas[] = {
      {TypeInfoDe<TypeGenreUtilisateur>(),
       sizeof(TypeGenreUtilisateur),
       {"GU_SuperUtilisateur", "GU_Invite", "GU_ENT", "GU_SSO", "GU_Standard"}},
      {TypeInfoDe<TypeGenreAutorisation>(),
       sizeof(TypeGenreAutorisation),
       {"GA_Admin", "GA_Modif", "GA_ModifRestreinte", "GA_Consult"}},
      {TypeInfoDe<TypeEtatPalvex>(),
       sizeof(TypeEtatPalvex),
       {"EPX_DemandeCreation", "EPX_EchecCreation", "EPX_Normal", "EPX_DemandeModification", "EPX_EchecModification",
        "EPX_Fantome", "EPX_DemandeSuppression"}},
      {TypeInfoDe<TypeGenreModif>(), sizeof(TypeGenreModif), {"GM_Creation", "GM_Modification", "GM_Suppression"}},
  };
  for (const TypeCasEnumeration& c : cas) {
    // Stops the test here, since the next line reads through the pointer.
    ASSERT_NE(c.Info, nullptr);
    SCOPED_TRACE(c.Info->Nom.toStdString());
    EXPECT_EQ(c.Taille, 1u);
    EXPECT_EQ(c.Info->Taille, 1);
    EXPECT_EQ(c.Info->NomsValeurs, c.Noms);
  }
  // Ties the name lists to the compiled values: counting from 0, the last of five names is 4, the
  // last of four is 3 and the last of seven is 6.
  EXPECT_EQ(static_cast<int>(TypeGenreUtilisateur::GU_Standard), 4);
  EXPECT_EQ(static_cast<int>(TypeGenreAutorisation::GA_Consult), 3);
  EXPECT_EQ(static_cast<int>(TypeEtatPalvex::EPX_DemandeSuppression), 6);
}

}  // namespace
