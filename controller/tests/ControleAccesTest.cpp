// The access check and the lock over a real user base: the access kind each
// tab asks while locked, the rights once logged in, the commands, the lock
// by the button, by 0 and by the inactivity watch on a manual clock.

#include <gtest/gtest.h>

#include "controller/acces/ControleAcces.h"
#include "controller/tests/EnvironnementEcransControleur.h"
#include "platform/graphique/ControleurActiviteUtilisateur.h"

namespace {

// Checks access control with the login dialog replaced by a callback that records the access kind
// asked and answers with a preset user number. The other callbacks write a word in a journal, so
// the tests can check which display steps ran and in what order. The inactivity watch locks by
// setting the connected user to 0, the same call the tests use directly. Its time comes from a
// manual clock that must be installed before each test and removed after it.
class TSurveillanceEssai : public TControleurActiviteUtilisateur {
 public:
  explicit TSurveillanceEssai(TControleAcces& acces) : TControleurActiviteUtilisateur(nullptr, 180), FAcces(acces) {}

 protected:
  void Verrouiller() override { FAcces.SetUtilisateurConnecte(0); }

 private:
  TControleAcces& FAcces;
};

class ControleAcces : public testing::Test {
 protected:
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }
  void SetUp() override {
    DefinirHorloge(&Horloge);
    Dupont = Env.Utilisateur(QStringLiteral("DUPONT"), QStringLiteral("SECRET"), true);
    // The answer is read at each call, so a test can change Reponse between two requests. Zero
    // means that the login was refused or cancelled.
    Acces.Connexion = [this](uint32_t, TGenreAcces genre, uint32_t& numero) {
      Genres << genre;
      numero = Reponse;
      return Reponse != 0;
    };
    Acces.AfficherVerrouillage = [this] { Journal << QStringLiteral("verrouillage"); };
    Acces.AfficherDeverrouillage = [this] { Journal << QStringLiteral("deverrouillage"); };
    Acces.MaJTitre = [this] { Journal << QStringLiteral("titre"); };
    // This stands for the current tab being activated again. It goes back through AccesOnglet, so
    // unlocking with the button leads to the login.
    Acces.ReafficherAffichageCourant = [this](bool) {
      Journal << QStringLiteral("reafficher");
      return Acces.AccesOnglet(true, true);
    };
  }
  // The clock is a member of the fixture, so the global pointer to it must be cleared before the
  // fixture is destroyed.
  void TearDown() override { DefinirHorloge(nullptr); }

  THorlogeManuelle Horloge;
  TEcransControleurEssai Env;
  TControleAcces Acces;
  uint32_t Dupont = 0;
  uint32_t Reponse = 0;  // the login's answer: a user number, 0 for none
  QList<TGenreAcces> Genres;
  QStringList Journal;
};

TEST_F(ControleAcces, LockedTabsAskTheLoginOfTheirKindAndOnlyTheStartUpRequestPassesWithout) {
  EXPECT_TRUE(Acces.EstVerrouille());
  // This first call is refused without asking for a login. The next two ask for the supervisor and
  // for a potential administrator, hence two recorded kinds for three calls.
  EXPECT_FALSE(Acces.AccesOnglet(false, true));
  EXPECT_FALSE(Acces.AccesOnglet(true, true));
  EXPECT_FALSE(Acces.AccesOnglet(true, false));
  EXPECT_EQ(Genres, (QList<TGenreAcces>{TGenreAcces::Superviseur, TGenreAcces::AdministrateurPotentiel}));
  // No command under way is no pass: the dialog is asked all the same.
  EXPECT_FALSE(Acces.VerifierAcces(true, 0, false));
  EXPECT_EQ(Genres.size(), 3);
  // This origin passes without a login, but it unlocks nothing: the count stays at 3 and no
  // display callback runs.
  EXPECT_TRUE(Acces.VerifierAcces(true, 0, false, TOrigineAcces::ActivationServeurDemarrage));
  EXPECT_EQ(Genres.size(), 3);
  EXPECT_TRUE(Acces.EstVerrouille());
  EXPECT_TRUE(Journal.isEmpty());
}

TEST_F(ControleAcces, ALoggedInAdministratorWhoIsNotTheSupervisorHasOnlyThePlannings) {
  Reponse = Dupont;
  EXPECT_TRUE(Acces.AccesOnglet(true, false));
  EXPECT_EQ(Acces.NumeroUtilisateurConnecte(), Dupont);
  EXPECT_EQ(Acces.LoginUtilisateurConnecte().GetValeur(), QStringLiteral("DUPONT"));
  EXPECT_EQ(Journal, (QStringList{QStringLiteral("deverrouillage"), QStringLiteral("titre")}));
  EXPECT_TRUE(Acces.AccesOnglet(true, false));
  // Once someone is logged in, insufficient rights bring a message instead of another login. The
  // tab and the command below give one message each, and only the first login was asked.
  EXPECT_FALSE(Acces.AccesOnglet(true, true));
  bool lancee = false;
  EXPECT_FALSE(Acces.ExecuterCommandeProtegee([&] { lancee = true; }));
  EXPECT_FALSE(lancee);
  ASSERT_EQ(Env.Vus.Vus.size(), 2);
  for (const test_messages::TMessageVu& m : Env.Vus.Vus) {
    EXPECT_EQ(m.Titre, QStringLiteral("Accès impossible !"));
    EXPECT_EQ(m.Texte, QStringLiteral("Vos droits sont insuffisants."));
  }
  EXPECT_EQ(Genres.size(), 1);
  EXPECT_FALSE(Acces.ActionUtilisateur());
}

TEST_F(ControleAcces, LockedCommandsAskTheSupervisorFirst) {
  bool lancee = false;
  // Reponse is still 0, so the login fails and the command does not run.
  EXPECT_FALSE(Acces.ExecuterCommandeProtegee([&] { lancee = true; }));
  EXPECT_FALSE(lancee);
  Reponse = Env.Superviseur;
  EXPECT_TRUE(Acces.ExecuterCommandeProtegee([&] { lancee = true; }));
  EXPECT_TRUE(lancee);
  EXPECT_EQ(Genres, (QList<TGenreAcces>{TGenreAcces::Superviseur, TGenreAcces::Superviseur}));
  // The supervisor is now connected, so the command runs with no further login and the count stays
  // at 2.
  EXPECT_TRUE(Acces.ExecuterCommandeProtegee([] {}));
  EXPECT_EQ(Genres.size(), 2);
}

TEST_F(ControleAcces, TheSameUserChangesNothingAndZeroOrTheButtonLocks) {
  Acces.SetUtilisateurConnecte(Env.Superviseur);
  // The first login filled the journal; clearing it lets the next check prove that setting the
  // same user again does nothing.
  Journal.clear();
  Acces.SetUtilisateurConnecte(Env.Superviseur);
  EXPECT_TRUE(Journal.isEmpty());
  Acces.BoutonVerrouClick();
  EXPECT_TRUE(Acces.EstVerrouille());
  EXPECT_TRUE(Acces.LoginUtilisateurConnecte().GetValeur().isEmpty());
  EXPECT_EQ(Journal, (QStringList{QStringLiteral("verrouillage"), QStringLiteral("titre")}));
  // Already locked, setting 0 again is no change: the journal keeps its two entries.
  Acces.SetUtilisateurConnecte(0);
  EXPECT_EQ(Journal.size(), 2);
  // Locked, the button activates the current display again: its tab asks the login.
  Reponse = Env.Superviseur;
  Acces.BoutonVerrouClick();
  EXPECT_FALSE(Acces.EstVerrouille());
  // The first two entries come from the locking and are skipped. The redisplay comes first because
  // the login, and so the unlocking, takes place inside it.
  EXPECT_EQ(Journal.mid(2), (QStringList{QStringLiteral("reafficher"), QStringLiteral("deverrouillage"),
                                         QStringLiteral("titre")}));
}

TEST_F(ControleAcces, TheInactivityWatchLocksAfter180SecondsOnlyWithTheAutomaticLock) {
  TSurveillanceEssai surveillance(Acces);
  Acces.Surveillance = &surveillance;
  Acces.SetUtilisateurConnecte(Env.Superviseur);
  // Being logged in is not enough to start the watch; the automatic lock has to be on as well.
  EXPECT_FALSE(surveillance.EstActif());
  Acces.SetVerrouillageAutomatique(true);
  EXPECT_TRUE(surveillance.EstActif());
  // The clock counts in milliseconds: 179 seconds is under the limit of 180, and one more second
  // reaches it exactly, which is enough to lock. The deadline is handled by hand, since no real
  // time passes.
  Horloge.Avancer(179000);
  surveillance.TraiterEcheance();
  EXPECT_FALSE(Acces.EstVerrouille());
  Horloge.Avancer(1000);
  surveillance.TraiterEcheance();
  EXPECT_TRUE(Acces.EstVerrouille());
  EXPECT_FALSE(surveillance.EstActif());
  // The watch is a local variable and is destroyed before Acces, so the pointer must be cleared
  // first.
  Acces.Surveillance = nullptr;
}

}  // namespace
