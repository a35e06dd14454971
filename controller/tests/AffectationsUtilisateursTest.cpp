// The assignments screen's rules over a real user base: the plannings the
// logged-in administrator administers, the header per profile and the users
// under it, the click on a selected header, the drags and the deletion.

#include <gtest/gtest.h>

#include "controller/affectations/AffectationsUtilisateurs.h"
#include "userbase/ecrans/WrappersBaseUtilisateurs.h"
#include "userbase/tests/BaseInitialeEssai.h"

namespace {

// Builds for each test a base with two plannings, three users and four assignments, and a screen
// that asks Connecte who is logged in. The tests act on the screen by row number, counted from 1,
// then compare its texts with the assignments found in the base.
class AffectationsUtilisateursTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }
  void SetUp() override {
    Spr = E.Base->Utilisateurs().NumeroSuperviseur();
    Admin = E.Base->Groupes().NumeroGroupeAdministration();
    Modif = E.Base->Groupes().RechercherParNom(QStringLiteral("Modification"));
    Consult = E.Base->Groupes().RechercherParNom(QStringLiteral("Consultation"));
    // Zeta is created before Alpha, so the order Alpha, Zeta expected on the left cannot come from
    // the order of creation.
    Zeta = E.Profil("Zeta", "5001");
    Alpha = E.Profil("Alpha", "5000");
    Chef = E.Utilisateur("chef", "Chef", "Anne");
    Martin = E.Utilisateur("martin", "Martin");
    Bernard = E.Utilisateur("bernard", "Bernard");
    // Takes from Martin the right to become an administrator; the refused drag onto the
    // Administration header rests on this line.
    ASSERT_TRUE(ModifierAdminPotentielUtilisateur(Martin, false));
    // Chef administers Zeta but merely consults Alpha, which is why his left list shows Zeta
    // alone.
    E.Affectation(Zeta, Chef, Admin);
    E.Affectation(Alpha, Martin, Modif);
    E.Affectation(Alpha, Bernard, Modif);
    E.Affectation(Alpha, Chef, Consult);
    ConnecterEn(Spr);
  }
  void ConnecterEn(uint32_t n) {
    // Set before the refresh, because the screen reads Connecte through its lambda while it
    // rebuilds the plannings.
    Connecte = E.Base->Utilisateurs().IdentParNumero(n);
    Ecran.Actualiser();
  }
  QStringList Gauche() const {
    QStringList l;
    for (std::size_t i = 0; i < Ecran.Plannings().size(); ++i) l << Ecran.TextePlanning(int(i) + 1);
    return l;
  }
  QStringList Droite() const {
    QStringList l;
    for (std::size_t i = 0; i < Ecran.Affectations().size(); ++i) l << Ecran.TexteCellule(0, int(i) + 1);
    return l;
  }
  // The text must match whole, including the five leading spaces of a user row. A missing text has
  // index -1 and so gives row 0, which is no row of the list.
  int Ligne(const QString& texte) const { return int(Droite().indexOf(texte)) + 1; }
  uint32_t GroupeSur(uint32_t utilisateur, uint32_t planning) const {
    TypeAffectationUtilisateur a;
    // The 0 stands for no assignment on that planning; the deletion test relies on it.
    return E.Base->Affectations().RechercherAffectation(utilisateur, planning, a) ? a.NumeroGroupeUtilisateurs : 0;
  }

  TBaseInitialeEssai E{true};
  uint32_t Connecte = 0;
  // Declared after E and Connecte, so it is built after them and destroyed before them.
  TAffectationsUtilisateurs Ecran{[this] { return Connecte; }, OperationsAffectationBase()};
  uint32_t Spr = 0, Admin = 0, Modif = 0, Consult = 0, Zeta = 0, Alpha = 0, Chef = 0, Martin = 0, Bernard = 0;
};

TEST_F(AffectationsUtilisateursTest, LesPlanningsAdministresParLeConnecte) {
  EXPECT_EQ(Gauche(), QStringList({"Alpha", "Zeta"}));
  EXPECT_EQ(Ecran.TitreGauche(), QStringLiteral(" Sélectionnez un planning"));
  EXPECT_TRUE(Ecran.Affectations().empty());
  ConnecterEn(Chef);
  EXPECT_EQ(Gauche(), QStringList({"Zeta"}));
  ConnecterEn(Martin);
  EXPECT_TRUE(Gauche().isEmpty());
  ConnecterEn(E.Base->Utilisateurs().NumeroInvite());
  EXPECT_TRUE(Gauche().isEmpty());
  EXPECT_EQ(TAffectationsUtilisateurs::TitreDroit(), QStringLiteral(" Affectation des utilisateurs dans les profils"));
  EXPECT_EQ(TAffectationsUtilisateurs::ColonnesPlannings().front().Largeur, 250);
  EXPECT_EQ(TAffectationsUtilisateurs::ColonnesAffectations().at(1).Titre, QStringLiteral("Nom"));
}

TEST_F(AffectationsUtilisateursTest, UneEnteteParProfilEtSesUtilisateursParLogin) {
  Ecran.SelectionnerPlannings({1});
  EXPECT_EQ(Ecran.TitreGauche(), QStringLiteral(" Planning Alpha"));
  // A profile without users keeps its header, as Administration does here. Bernard comes before
  // Martin although Martin was assigned first.
  EXPECT_EQ(Droite(), QStringList({"Administration", "Consultation", "     CHEF", "Modification", "     BERNARD",
                                   "     MARTIN"}));
  EXPECT_TRUE(Ecran.EstEntete(1));
  EXPECT_FALSE(Ecran.EstEntete(3));
  EXPECT_EQ(Ecran.TexteCellule(1, 3), QStringLiteral("     ") + E.Base->Utilisateurs().GetLibelleUtilisateur(Chef));
  EXPECT_EQ(Ecran.TexteCellule(1, 1), QString());
  EXPECT_EQ(Ecran.InfoFantome(3), E.Base->Utilisateurs().GetLibelleUtilisateur(Chef));
  EXPECT_EQ(Ecran.InfoFantome(1), QString());
  // The supervisor, administrator of every planning, is never a user row.
  for (const QString& t : Droite()) EXPECT_FALSE(t.contains(QStringLiteral("SPR")));
  Ecran.SelectionnerPlannings({});
  EXPECT_TRUE(Ecran.Affectations().empty());
  Ecran.SelectionnerPlannings({1, 2});
  // Two selected plannings leave no single one to work on, which the screen reports as 0.
  EXPECT_EQ(Ecran.PlanningSelectionne(), 0u);
}

TEST_F(AffectationsUtilisateursTest, GlisserVersUnAutreUtilisateurOuSonProfil) {
  Ecran.SelectionnerPlannings({1});
  // Onto another user's row: into that user's profile.
  TActionRelache a = Ecran.Relacher(Ligne("     MARTIN"), Ligne("     CHEF"), false);
  EXPECT_TRUE(a.Message.isEmpty());
  // Chef's row belongs to Consultation, so dropping Martin there replaces his Modification
  // profile. The rows are then rebuilt, and each later drag looks its row numbers up again through
  // Ligne.
  EXPECT_EQ(GroupeSur(Martin, Alpha), Consult);
  EXPECT_EQ(Droite(), QStringList({"Administration", "Consultation", "     CHEF", "     MARTIN", "Modification",
                                   "     BERNARD"}));
  // Onto its own profile's header: nothing changes.
  Ecran.Relacher(Ligne("     BERNARD"), Ligne("Modification"), false);
  EXPECT_EQ(GroupeSur(Bernard, Alpha), Modif);
  // A header dragged moves nothing.
  Ecran.Relacher(Ligne("Modification"), Ligne("Consultation"), false);
  EXPECT_EQ(GroupeSur(Bernard, Alpha), Modif);
}

TEST_F(AffectationsUtilisateursTest, VersLAdministrationSeulementUnAdministrateurPotentiel) {
  Ecran.SelectionnerPlannings({1});
  TActionRelache a = Ecran.Relacher(Ligne("     MARTIN"), Ligne("Administration"), false);
  EXPECT_EQ(a.TitreMessage, QStringLiteral("Affectation impossible !"));
  EXPECT_EQ(a.Message, QStringLiteral("Un utilisateur doit être désigné comme administrateur (cf liste des "
                                      "utilisateurs) pour appartenir au profil d'utilisation \"Administration\""));
  EXPECT_EQ(GroupeSur(Martin, Alpha), Modif);
  // Chef kept the right to administer that Martin lost in SetUp, so the same drag succeeds for
  // him.
  a = Ecran.Relacher(Ligne("     CHEF"), Ligne("Administration"), false);
  EXPECT_TRUE(a.Message.isEmpty());
  EXPECT_EQ(GroupeSur(Chef, Alpha), Admin);
  EXPECT_EQ(Droite().mid(0, 2), QStringList({"Administration", "     CHEF"}));
}

TEST_F(AffectationsUtilisateursTest, UnClicSurUneEnteteSelectionneeOuvreLaSelection) {
  Ecran.SelectionnerPlannings({1});
  const int entete = Ligne("Modification");
  // The release counts as a click on a selected header only if the header was selected beforehand.
  Ecran.SelectionnerAffectations({entete});
  TActionRelache a = Ecran.Relacher(entete, entete, false);
  EXPECT_TRUE(a.OuvrirSelection);
  EXPECT_EQ(a.Groupe, Modif);
  EXPECT_EQ(a.Planning, Alpha);
  // The same click with the last argument true opens nothing.
  EXPECT_FALSE(Ecran.Relacher(entete, entete, true).OuvrirSelection);
  const int martin = Ligne("     MARTIN");
  Ecran.SelectionnerAffectations({martin});
  EXPECT_FALSE(Ecran.Relacher(martin, martin, false).OuvrirSelection);
  // A header selected together with a user row does not name one profile, hence 0.
  Ecran.SelectionnerAffectations({entete, martin});
  EXPECT_EQ(Ecran.ProfilSelectionne(), 0u);
}

TEST_F(AffectationsUtilisateursTest, SupprimerUneLigneUtilisateurSansQuestionEtJamaisUneEntete) {
  Ecran.SelectionnerPlannings({1});
  EXPECT_FALSE(Ecran.RequeteSuppression(Ligne("Modification")));
  EXPECT_TRUE(Ecran.RequeteSuppression(Ligne("     MARTIN")));
  Ecran.Supprimer(Ligne("Modification"));
  // Three is the full count on Alpha (Martin, Bernard and Chef; Chef's assignment on Zeta is not
  // included), so deleting a header removed none of the assignments under it.
  EXPECT_EQ(E.Base->Affectations().ListerAffectationsDuProfil(Alpha).size(), 3u);
  Ecran.Supprimer(Ligne("     MARTIN"));
  EXPECT_EQ(GroupeSur(Martin, Alpha), 0u);
  EXPECT_EQ(Droite(), QStringList({"Administration", "Consultation", "     CHEF", "Modification", "     BERNARD"}));
}

}  // namespace
