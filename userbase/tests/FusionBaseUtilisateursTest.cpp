#include <gtest/gtest.h>

#include "BaseUtilisateursEssai.h"
#include "userbase/tables/FusionBaseUtilisateurs.h"

namespace {

// What both bases hold before they part: the same articles under the same
// identities (an account, two users, a group, a profile, an assignment).
void PeuplerBaseCommune(TBaseUtilisateursEssai& e) {
  const uint32_t compte = e.Palvex("commun@ecole.fr");
  const uint32_t dupont = e.Utilisateur("jdupont", "DUPONT", "Jean", compte);
  e.Utilisateur("pmartin", "MARTIN", "Paul");
  const uint32_t profs = e.Groupe("Professeurs");
  const uint32_t lycee = e.Profil("Lycée", "49301");
  e.Affectation(dupont, lycee, profs);
}

std::vector<uint32_t> IdentsTable(TXiClientServeur_& table) {
  std::vector<uint32_t> idents;
  for (uint32_t n : table.ListeNumerosArticles()) idents.push_back(table.IdentParNumero(n));
  std::sort(idents.begin(), idents.end());
  return idents;
}

class FusionBaseUtilisateurs : public ::testing::Test {
 protected:
  void SetUp() override {
    PeuplerBaseCommune(A);
    PeuplerBaseCommune(B);
  }
  TBaseUtilisateursEssai A, B;
};

TEST_F(FusionBaseUtilisateurs, ABPrendLesArticlesDeBSousLeursIdentites) {
  // Only in A: an account (taking number 2) and a user.
  A.Palvex("a-seul@ecole.fr");
  const uint32_t durandA = A.Utilisateur("ldurand", "DURAND", "Luc");
  // In B: a changed user, a later account referenced by a new user, a new
  // profile and the new user's assignment there.
  TypeUtilisateur martin = B.Base.Utilisateurs().Lire(2);
  martin.Email = QStringLiteral("paul.martin@ecole.fr");
  B.Base.Utilisateurs().ModifierVerifie(2, martin);
  B.Base.Palvex().SetCompteurIdent(10);
  B.Base.Utilisateurs().SetCompteurIdent(10);
  const uint32_t compteB = B.Palvex("leroy@ecole.fr");
  const uint32_t leroyB = B.Utilisateur("aleroy", "LEROY", "Anne", compteB);
  const uint32_t collegeB = B.Profil("Collège", "49302");
  B.Affectation(leroyB, collegeB, 1);

  const TypeRapportFusionBaseUtilisateurs rapport = FusionnerBaseUtilisateurs(A.Base, B.Base);
  EXPECT_TRUE(rapport.Complet());

  for (int32_t i = 0; i < A.Base.NombreTables(); ++i) {
    SCOPED_TRACE(A.Base.GetTableFromIndex(i)->ClassName());
    EXPECT_EQ(IdentsTable(*A.Base.GetTableFromIndex(i)), IdentsTable(*B.Base.GetTableFromIndex(i)));
  }
  TXiUtilisateur& utilisateurs = A.Base.Utilisateurs();
  EXPECT_EQ(utilisateurs.NumeroParIdent(3), 0u);  // DURAND, only in A
  EXPECT_FALSE(utilisateurs.ArticleExiste(durandA) && utilisateurs.Ref(durandA).Nom == "DURAND");
  // A common article is replaced in place.
  EXPECT_EQ(utilisateurs.NumeroParIdent(2), 2u);
  EXPECT_EQ(utilisateurs.Ref(2).Email, QStringLiteral("paul.martin@ecole.fr"));
  // The references designate A's articles of the same identities.
  const uint32_t leroyA = utilisateurs.NumeroParIdent(11);
  ASSERT_NE(leroyA, 0u);
  EXPECT_EQ(A.Base.Palvex().IdentParNumero(utilisateurs.Ref(leroyA).NumeroPalvex), 11u);
  EXPECT_NE(utilisateurs.Ref(leroyA).NumeroPalvex, compteB);  // translated, not copied
  TypeAffectationUtilisateur affectation;
  ASSERT_TRUE(A.Base.Affectations().RechercherAffectation(leroyA, A.Base.Profils().NumeroParIdent(2), affectation));
  EXPECT_EQ(A.Base.Groupes().IdentParNumero(affectation.NumeroGroupeUtilisateurs), 1u);
  for (uint32_t n : utilisateurs.ListeNumerosArticles()) EXPECT_TRUE(utilisateurs.Ref(n).Synchronise);
  // New articles of A do not take the identities B gave.
  EXPECT_GE(utilisateurs.CompteurIdent(), 11u);
  const uint32_t nouveau = A.Utilisateur("nouveau", "NOUVEAU");
  EXPECT_EQ(utilisateurs.IdentParNumero(nouveau), 12u);
}

TEST_F(FusionBaseUtilisateurs, UnArticleRecreeDansBAvecLaMemeCleRemplaceCeluiDeA) {
  // DURAND was deleted in B and made again: another identity, the same login and names.
  A.Utilisateur("ldurand", "DURAND", "Luc");
  B.Base.Utilisateurs().SetCompteurIdent(20);
  B.Utilisateur("LDurand", "DURAND", "Luc");
  const TypeRapportFusionBaseUtilisateurs rapport = FusionnerBaseUtilisateurs(A.Base, B.Base);
  EXPECT_TRUE(rapport.Complet());
  EXPECT_EQ(IdentsTable(A.Base.Utilisateurs()), std::vector<uint32_t>({1, 2, 21}));
}

TEST_F(FusionBaseUtilisateurs, UneAffectationSansArticleRequisEstIgnoreeEtSignalee) {
  // An inconsistent B: an assignment inserted without checks on a user B lacks.
  TypeAffectationUtilisateur orpheline = B.Base.Affectations().NouvelEnregistrement();
  orpheline.Ident = 7;
  orpheline.NumeroUtilisateur = 9;
  orpheline.NumeroProfilServeur = 1;
  orpheline.NumeroGroupeUtilisateurs = 1;
  ASSERT_NE(B.Base.Affectations().InsererArticle(orpheline), 0u);

  const TypeRapportFusionBaseUtilisateurs rapport = FusionnerBaseUtilisateurs(A.Base, B.Base);
  ASSERT_EQ(rapport.ArticlesIgnores.size(), 1u);
  EXPECT_EQ(rapport.ArticlesIgnores[0].Table, QStringLiteral("TXiAffectationUtilisateur"));
  EXPECT_EQ(rapport.ArticlesIgnores[0].Ident, 7u);
  EXPECT_FALSE(rapport.ArticlesIgnores[0].Raison.isEmpty());
  EXPECT_EQ(IdentsTable(A.Base.Affectations()), std::vector<uint32_t>({1}));
}

TEST_F(FusionBaseUtilisateurs, UneBaseVideVideA) {
  TBaseUtilisateursEssai vide;
  EXPECT_TRUE(FusionnerBaseUtilisateurs(A.Base, vide.Base).Complet());
  EXPECT_EQ(A.NombreArticles(), 0u);
}

}  // namespace
