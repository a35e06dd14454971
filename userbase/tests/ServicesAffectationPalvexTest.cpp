// The assignment and Palvex services, and the deletions that take
// assignments with them.

#include <gtest/gtest.h>

#include "database/xi/Xi.h"
#include "serialisation/objets/Resultat.h"
#include "userbase/instanciation/ArticlesInitiauxUTI.h"
#include "userbase/notification/GlobalesNotificationBaseUtilisateurs.h"
#include "userbase/tests/ServicesBaseUtilisateursEssai.h"

namespace {

// Runs the assignment, group and Palvex services on a base stored on disk, then reads the tables
// back through the base to see what was really written. The fixture applies the initial articles,
// adds two profiles and one user, and takes the services from the proxies list attached to the
// base. Refusals are checked by their message or class, and the stored record is read again
// afterwards. The listener below subscribes for its own lifetime, so it has to be created after
// the preparatory writes whose announcements must not count.
class TCompteAffectationsAnnoncees {
 public:
  TCompteAffectationsAnnoncees() {
    AjouterNotifierChangementAffectationsUtilisateurs(this, &TCompteAffectationsAnnoncees::Sur);
  }
  ~TCompteAffectationsAnnoncees() {
    RetirerNotifierChangementAffectationsUtilisateurs(this, &TCompteAffectationsAnnoncees::Sur);
  }
  void Sur(TypeGenreModif g, uint32_t, TXiAffectationUtilisateur*) { Genres.push_back(g); }
  std::vector<TypeGenreModif> Genres;
};

class ServicesAffectationPalvex : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }
  ServicesAffectationPalvex() {
    // The base refers to the list from here on. The destructor body detaches it while E is still
    // whole, because E frees the list when it is destroyed in turn.
    TSetupBaseXi::SetListeProxies(*E.Base, E.Liste.get());
    DeclarerArticlesInitiauxBaseUtilisateurs(*E.Base);
    // The groups looked up next exist only once the initial articles have been declared and then
    // applied.
    E.Base->AppliquerGestionnairesArticlesInitiaux(std::nullopt, 0);
    Admin = E.Base->Groupes().NumeroGroupeAdministration();
    Modif = E.Base->Groupes().RechercherParNom("Modification");
    // Two profiles are needed because a user can be assigned only once to a given profile. They
    // get the names Profil 0 and Profil 1 and the ports 4000 and 4001.
    for (int i = 0; i < 2; ++i) {
      TypeProfilServeur p = E.Base->Profils().NouvelEnregistrement();
      p.Nom = QStringLiteral("Profil %1").arg(i);
      p.PortTcpEcoute = QString::number(4000 + i);
      Profils[i] = E.Base->Profils().Creer(p);
    }
    Dupont = E.Utilisateur("jdupont", "Dupont");
    Affectations = GetServiceAffectationUtilisateur(*E.Liste);
  }
  ~ServicesAffectationPalvex() override { TSetupBaseXi::SetListeProxies(*E.Base, nullptr); }
  // Declared before Affectations, so the service is released before E drops the list it came from.
  TServicesUTIEssai E;
  uint32_t Admin = 0, Modif = 0, Dupont = 0;
  uint32_t Profils[2] = {};
  IPtr<IServiceAffectationUtilisateur> Affectations;
};

TEST_F(ServicesAffectationPalvex, LeGroupeDAdministrationDemandeAdminPotentiel) {
  uint32_t n = 0;
  // Yields an empty text when nothing is thrown, so a missing refusal fails the comparison with
  // the expected message.
  const auto message = [&](const std::function<void()>& f) {
    try {
      f();
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  };
  E.Service->ModifierAdminPotentiel(Dupont, false);  // a new user may be one by default
  EXPECT_EQ(message([&] { Affectations->Creer(Profils[0], Dupont, Admin, n); }),
            QStringLiteral("utilisateur non administrateur !!!"));
  Affectations->Creer(Profils[0], Dupont, Modif, n);
  ASSERT_NE(n, 0u);
  // Moving it to the administration group asks the same.
  EXPECT_EQ(message([&] { Affectations->ModifierGroupe(n, Admin); }),
            QStringLiteral("utilisateur non administrateur !!!"));
  // The refused move must leave the assignment in its former group.
  EXPECT_EQ(E.Base->Affectations().Lire(n).NumeroGroupeUtilisateurs, Modif);
  EXPECT_THROW(Affectations->ModifierGroupe(n, 9999), EExceptionArticleInexistant);
  uint32_t second = 0;
  try {
    Affectations->Creer(Profils[0], Dupont, Modif, second);  // twice on one profile
    ADD_FAILURE() << "no exception";
  } catch (const EResultatAnnulation& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Cet article existe déjà"));
  }
  E.Service->ModifierAdminPotentiel(Dupont, true);
  // Uses the other profile, since the first already has an assignment for this user. With the flag
  // set, the creation and the move refused above both pass.
  Affectations->Creer(Profils[1], Dupont, Admin, second);
  EXPECT_NE(second, 0u);
  Affectations->ModifierGroupe(n, Admin);
  EXPECT_EQ(E.Base->Affectations().Lire(n).NumeroGroupeUtilisateurs, Admin);
}

TEST_F(ServicesAffectationPalvex, SupprimerUnGroupeSupprimeSesAffectations) {
  uint32_t a = 0, b = 0;
  Affectations->Creer(Profils[0], Dupont, Modif, a);
  Affectations->Creer(Profils[1], Dupont, Modif, b);
  // Created after the two assignments, so it records their deletions and not their creations.
  TCompteAffectationsAnnoncees compte;
  GetServiceGroupeUtilisateurs(*E.Liste)->Supprimer(Modif);
  EXPECT_EQ(E.Base->Affectations().NombreArticles(), 0u);
  EXPECT_EQ(compte.Genres,
            (std::vector<TypeGenreModif>{TypeGenreModif::GM_Suppression, TypeGenreModif::GM_Suppression}));
  EXPECT_FALSE(E.Base->Groupes().EnregistrementDe(Modif));
  // The administration group stays.
  try {
    GetServiceGroupeUtilisateurs(*E.Liste)->Supprimer(Admin);
    ADD_FAILURE() << "no exception";
  } catch (const EResultat& e) {
    // The catch would also accept a class derived from EResultat; comparing the class name pins
    // the exact one.
    EXPECT_STREQ(e.ClassName(), EResultat::NomClasse);
    EXPECT_EQ(e.Message(), QStringLiteral("Le traitement n'est pas autorisé sur un article par défaut"));
  }
  EXPECT_TRUE(E.Base->Groupes().EnregistrementDe(Admin));
}

TEST_F(ServicesAffectationPalvex, EtatsDesComptesPalvex) {
  IPtr<IServicePalvex> palvex = GetServicePalvex(*E.Liste);
  uint32_t n = 0;
  palvex->Creer("jd@ecole.fr", "secret", n);
  TypePalvex p = E.Base->Palvex().Lire(n);
  EXPECT_EQ(p.Etat, TypeEtatPalvex::EPX_DemandeCreation);
  EXPECT_TRUE(p.Guid.isEmpty());
  // The password reads back in upper case: "secret" was given and "SECRET" is stored.
  EXPECT_EQ(p.MotDePasse.GetValeur(), QStringLiteral("SECRET"));
  palvex->ModifierSurSuccesCreation(n, "{guid}");
  p = E.Base->Palvex().Lire(n);
  EXPECT_EQ(p.Etat, TypeEtatPalvex::EPX_Normal);
  EXPECT_EQ(p.Guid, QStringLiteral("{guid}"));
  // A failure is accepted even though the account has already reached the normal state, and its
  // text goes into Details.
  palvex->ModifierSurEchecCreation(n, "refus");
  EXPECT_EQ(E.Base->Palvex().Lire(n).Etat, TypeEtatPalvex::EPX_EchecCreation);
  EXPECT_EQ(E.Base->Palvex().Lire(n).Details, QStringLiteral("refus"));
  EXPECT_THROW(palvex->ModifierSurEchecCreation(9999, "x"), EExceptionArticleInexistant);
  // A user's account goes through the same service.
  E.Service->CreerPalvexUtilisateur(Dupont, "d@ecole.fr", "Mdp");
  // The user's record keeps the number of the account, and 0 would mean that none was linked.
  const uint32_t compte = E.Lire(Dupont).NumeroPalvex;
  ASSERT_NE(compte, 0u);
  EXPECT_EQ(E.Base->Palvex().Lire(compte).Email, QStringLiteral("d@ecole.fr"));
}

}  // namespace
