// What a peer's call may change through the user-base services of mask 16,
// as the connected user of its connection: a consultation connection
// changes nothing; a user neither supervisor nor profile administrator only
// its own password. Calls made in process keep their own rules.

#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

#include "serialisation/invocation/ServiceInvocable.h"
#include "userbase/gestion/GestionUtilisateurConnecte.h"
#include "userbase/tests/ServicesBaseUtilisateursEssai.h"

namespace {

// The users cover the roles to tell apart: supervisor, profile administrator, and two standard
// users, one acting and one acted upon. P is built from E and so has to be declared after it.
class DroitsAppelant : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }
  void SetUp() override {
    Superviseur = P.Superviseur;
    Admin = E.Utilisateur("admin", "Admin");
    Dupont = E.Utilisateur("jdupont", "Dupont");
    Martin = E.Utilisateur("martin", "Martin");
    TypeGroupeUtilisateurs g = E.Base->Groupes().NouvelEnregistrement();
    g.Nom = QStringLiteral("Administration");
    g.Autorisations = TypeGenreAutorisation::GA_Admin;
    // Admin gets its administrator right from the group of this assignment; nothing in its own
    // user record is changed for it.
    E.Affecter(Admin, 1, E.Base->Groupes().Creer(g));
    // Without this permission the cases where Dupont changes its own password could not be
    // accepted.
    E.Service->ModifierMDPModifiable(Dupont, true);
    Groupe = E.Groupe(QStringLiteral("Modification"));
  }
  TServicesUTIEssai E;
  TConnecteEssaiUTI P{E};
  uint32_t Superviseur = 0, Admin = 0, Dupont = 0, Martin = 0, Groupe = 0;
};

TEST_F(DroitsAppelant, CeQuUnPairPeutChangerSelonSonStatutEtSonUtilisateur) {
  using St = TypeStatutConnection;
  TypeMotDePasseCrypte mdp;
  mdp.SetValeur(QStringLiteral("NOUVEAU"));
  IPtr<IServiceGroupeUtilisateurs> groupes = GetServiceGroupeUtilisateurs(*E.Liste);
  IPtr<IServiceProfilServeur> profils = GetServiceProfilServeur(*E.Liste);
  // The table below points at these function objects, so several rows share one action. They
  // capture by reference and act on the base as it is when the row runs.
  const std::function<void()> renommer = [&] { E.Service->ModifierNom(Martin, QStringLiteral("Durand")); };
  const std::function<void()> sonMotDePasse = [&] { E.Service->ModifierMotDePasse(Dupont, mdp); };
  const std::function<void()> autreMotDePasse = [&] { E.Service->ModifierMotDePasse(Martin, mdp); };
  const std::function<void()> groupe = [&] { groupes->ModifierNom(Groupe, QStringLiteral("Autre")); };
  const std::function<void()> profil = [&] {
    uint32_t n = 0;
    profils->Creer(QStringLiteral("Nouveau"), QStringLiteral("4999"), n);
  };
  // Two different refusals: the first concerns the connection or the user's role. A profile
  // administrator gets past it, yet meets the second when it touches another user's password.
  const QString refus = QStringLiteral("Modification refusée pour cette connexion");
  const QString refusMdp = QStringLiteral("Autorisation de modification du mot de passe refusée");
  const struct {
    const char* Cas;
    St Statut;
    // A pointer to the fixture's field, so that null can stand for nobody connected.
    uint32_t* Utilisateur;  // null: nobody connected
    const std::function<void()>* Appel;
    QString Message;  // empty: accepted
  } cas[] = {
      {"supervisor in modification renames", St::AutoriseModif, &Superviseur, &renommer, {}},
      {"supervisor in consultation renames", St::AutoriseConsult, &Superviseur, &renommer, refus},
      {"supervisor in consultation, a group", St::AutoriseConsult, &Superviseur, &groupe, refus},
      {"supervisor in consultation, a profile", St::AutoriseConsult, &Superviseur, &profil, refus},
      {"not logged in", St::NonAutorise, &Superviseur, &renommer, refus},
      {"profile administrator renames", St::AutoriseModif, &Admin, &renommer, {}},
      {"profile administrator, a group", St::AutoriseModif, &Admin, &groupe, {}},
      {"standard user renames", St::AutoriseModif, &Dupont, &renommer, refus},
      {"standard user, a group", St::AutoriseModif, &Dupont, &groupe, refus},
      {"standard user, a profile", St::AutoriseModif, &Dupont, &profil, refus},
      {"standard user, its own password", St::AutoriseModif, &Dupont, &sonMotDePasse, {}},
      {"standard user in restricted modification, its own password",
       St::AutoriseModifRestreinte,
       &Dupont,
       &sonMotDePasse,
       {}},
      {"standard user in consultation, its own password", St::AutoriseConsult, &Dupont, &sonMotDePasse, refus},
      {"standard user, another's password", St::AutoriseModif, &Dupont, &autreMotDePasse, refus},
      {"profile administrator, another's password", St::AutoriseModif, &Admin, &autreMotDePasse, refusMdp},
      {"nobody connected", St::AutoriseModif, nullptr, &renommer, refus},
  };
  // Everything a call of the table may change: a refusal leaves all of it.
  const auto etat = [&] {
    // One value for each action of the table: Martin's name, both passwords, the group's name and
    // the number of profiles.
    return QStringList{E.Lire(Martin).Nom, E.Lire(Dupont).MotDePasse.GetValeur(), E.Lire(Martin).MotDePasse.GetValeur(),
                       E.Base->Groupes().Lire(Groupe).Nom, QString::number(E.Base->Profils().NombreArticles())};
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    // Accepted rows leave their changes behind, Martin being Durand from the first row on, so the
    // state is taken afresh before each row.
    const QStringList avant = etat();
    // The identity is passed, not the record number, and 0 when nobody is connected.
    P.Connecte->SetEtat(c.Statut, 0, c.Utilisateur ? E.Ident(*c.Utilisateur) : 0, 0);
    QString message;
    {
      // While this object lives, calls count as a peer's. The block limits that to the one call,
      // so the reads that follow are made in process again.
      TInvocationEnCours invocation(MasqueServicesBaseUtilisateurs | MasqueGestionProxies, 1);
      message = MessageDe(*c.Appel);
    }
    EXPECT_EQ(message, c.Message);
    if (!c.Message.isEmpty()) {
      EXPECT_EQ(etat(), avant);
    }
  }
}

TEST_F(DroitsAppelant, UnAppelEnProcessusNEstPasCeluiDUnPair) {
  // The screens call the services in process: the consultation of a peer is no concern of theirs.
  P.Connecte->SetEtat(TypeStatutConnection::AutoriseConsult, 0, E.Ident(Dupont), 0);
  // No invocation is open here, so the consultation status set just above does not hold the rename
  // back.
  E.Service->ModifierNom(Martin, QStringLiteral("Durand"));
  EXPECT_EQ(E.Lire(Martin).Nom, QStringLiteral("Durand"));
  // A peer's call that removes a user removes its assignments with the same rights.
  P.Connecte->SetEtat(TypeStatutConnection::AutoriseModif, 0, E.Ident(Admin), 0);
  // The numbers are kept because, once the user is gone, they are the only way to look for its
  // assignments.
  const std::vector<uint32_t> affectations = E.Affecter(Martin, 2);
  {
    TInvocationEnCours invocation(MasqueServicesBaseUtilisateurs, 1);
    // The administrator calls Supprimer alone; the assignments go as part of it, under the same
    // invocation.
    E.Service->Supprimer(Martin);
  }
  EXPECT_FALSE(E.Base->Utilisateurs().EnregistrementDe(Martin));
  for (uint32_t a : affectations) EXPECT_FALSE(E.Base->Affectations().EnregistrementDe(a)) << a;
}

TEST_F(DroitsAppelant, LeConnecteDonneALaListePrimeSurCeluiDuProcessus) {
  // A second connected user, for the supervisor in consultation: the user could rename, so the
  // refusals below can only come from this connection's status.
  IPtr<TGestionUtilisateurConnecte> consultation(::Creer<TGestionUtilisateurConnecte>(E.Gestion.get()));
  consultation->SetEtat(TypeStatutConnection::AutoriseConsult, 0, E.Ident(Superviseur), 0);
  // Given to the list, it is consulted in place of the one P set up for the process.
  E.Liste->SetUtilisateurConnecte(consultation.get());
  // This invocation stays open to the end of the test, so the last rename is also judged as a
  // peer's call.
  TInvocationEnCours invocation(MasqueServicesBaseUtilisateurs, 1);
  EXPECT_EQ(MessageDe([&] { E.Service->ModifierNom(Martin, QStringLiteral("Durand")); }),
            QStringLiteral("Modification refusée pour cette connexion"));
  // A second service of the same list is tried, as the replacement has to hold for the list as a
  // whole.
  EXPECT_EQ(MessageDe([&] { GetServiceGroupeUtilisateurs(*E.Liste)->ModifierNom(Groupe, QStringLiteral("X")); }),
            QStringLiteral("Modification refusée pour cette connexion"));
  // Once it is taken off, the process's connected user counts again and the same rename passes.
  E.Liste->SetUtilisateurConnecte(nullptr);
  E.Service->ModifierNom(Martin, QStringLiteral("Durand"));
  EXPECT_EQ(E.Lire(Martin).Nom, QStringLiteral("Durand"));
}

}  // namespace
