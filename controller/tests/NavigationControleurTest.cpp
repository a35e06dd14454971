// The main window's navigation over a real user base: the tabs and
// displays, the login each asks while locked, the screen made, freed by the
// lock once its handler has returned and made again by the unlocking
// activation, the in-place edit that blocks changes.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>

#include "controller/acces/NavigationControleur.h"
#include "controller/tests/EnvironnementEcransControleur.h"
#include "lists/navigation/GroupesDeTravail.h"

namespace {

// Drives the main window's navigation with a scripted login in place of the real dialog. Asking
// for a display while locked goes through that login; a user with enough rights unlocks the window
// and the screen is created inside the zone. Locking removes the screen but postpones its
// deletion, so the tests deliver the deferred deletions themselves. The log of login kinds shows
// when a login was asked for and at which level.
class NavigationControleur : public testing::Test {
 protected:
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }
  void SetUp() override {
    Zone.resize(640, 400);
    Dupont = Env.Utilisateur(QStringLiteral("DUPONT"), QStringLiteral("SECRET"), true);
    // Notes the kind of login asked for, then answers with Reponse. Its initial 0 acts as a
    // cancelled login, until a test sets a user number.
    Nav.Acces.Connexion = [this](uint32_t, TGenreAcces genre, uint32_t& numero) {
      Genres << genre;
      numero = Reponse;
      return Reponse != 0;
    };
  }
  // A deleteLater waits for the event loop, which these tests do not run, so the pending deletions
  // are delivered by hand.
  static void LibererDiffere() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  // Screens are recognised by their object name, which holds the class name; no screen gives an
  // empty string.
  QString Ecran() const { return Nav.EcranCourant() ? Nav.EcranCourant()->objectName() : QString(); }

  TEcransControleurEssai Env;
  QWidget Zone;
  // Declared after Zone, so it is destroyed before the widget it displays in.
  TNavigationControleur Nav{&Zone, &Zone};
  uint32_t Dupont = 0;
  uint32_t Reponse = 0;
  QList<TGenreAcces> Genres;
};

TEST_F(NavigationControleur, FourTabsWithTheirDisplaysAndScreenClasses) {
  TOnglets* onglets = Nav.Onglets();
  ASSERT_EQ(onglets->Nombre(), 4);
  QStringList vus;
  for (int i = 0; i < onglets->Nombre(); ++i) {
    TOnglet* o = onglets->GetItemFromIndex(i);
    QStringList affichages;
    for (int j = 0; j < o->GetAffichages()->Nombre(); ++j) {
      // The cast gives access to the screen class; a display of another type fails here instead of
      // being dereferenced as null.
      auto* a = dynamic_cast<TAffichageKV*>(o->GetAffichages()->GetItemFromIndex(j));
      ASSERT_NE(a, nullptr);
      affichages << a->ID() + "=" + a->ClasseFiche()->NomClasse;
    }
    vus << o->ID() + "(" + o->Libelle + "):" + affichages.join(",");
  }
  EXPECT_EQ(vus, (QStringList{
                     "PLANGS(Plannings):LISTE=TFrameListeProfilsServeur",
                     "UTLS(Utilisateurs):LST_UTIL=TFicheListeUtilisateurs,LST_PRF_UTIL=TFicheProfilsUtilisateurs,"
                     "AFF_UTL=TFicheListesAffectationUtilisateurs",
                     "PRM_CNX(Paramètres de connexion):LISTE=TFicheParametresControleur",
                     "PRM_SECR(Paramètres de sécurité):LISTE=TFicheParametreSecuriteClientServeur,"
                     "RECAPITULATIF=TFichePanneauControleSecuriteClientServeur",
                 }));
  TAffichage* recap = Nav.GroupesDeTravail().Affichage("PRNCP", "PRM_SECR", "RECAPITULATIF");
  ASSERT_NE(recap, nullptr);
  EXPECT_EQ(recap->Libelle, QStringLiteral("Liste des connexions"));
  EXPECT_EQ(recap->Hint, QStringLiteral("Afficher la liste des dernières connexions"));
  EXPECT_EQ(onglets->ObjetAffichageCourant()->ID(), QStringLiteral("PLANGS"));
  EXPECT_TRUE(Nav.Acces.EstVerrouille());
  // The first tab is already current, yet no screen exists while the window is locked.
  EXPECT_EQ(Nav.EcranCourant(), nullptr);
}

TEST_F(NavigationControleur, LockedTabsAskTheirLoginAndTheScreenComesWithTheUnlock) {
  EXPECT_FALSE(Nav.AfficherAffichage("UTLS", "LST_UTIL", false));
  EXPECT_FALSE(Nav.AfficherAffichage("PLANGS", "LISTE", false));
  // The users tab needs the supervisor, while the plannings accept a potential administrator.
  EXPECT_EQ(Genres, (QList<TGenreAcces>{TGenreAcces::Superviseur, TGenreAcces::AdministrateurPotentiel}));
  EXPECT_EQ(Nav.EcranCourant(), nullptr);
  Reponse = Env.Superviseur;
  EXPECT_TRUE(Nav.AfficherAffichage("UTLS", "AFF_UTL", false));
  EXPECT_FALSE(Nav.Acces.EstVerrouille());
  ASSERT_EQ(Ecran(), QStringLiteral("TFicheListesAffectationUtilisateurs"));
  EXPECT_EQ(Nav.EcranCourant()->parentWidget(), &Zone);
  EXPECT_EQ(Nav.EcranCourant()->size(), Zone.size());
  // Asked again with nothing to do.
  EXPECT_FALSE(Nav.AfficherAffichage("UTLS", "AFF_UTL", false));
  EXPECT_TRUE(Nav.AfficherAffichage("PRM_CNX", "LISTE", false));
  EXPECT_EQ(Ecran(), QStringLiteral("TFicheParametresControleur"));
  // Two cancelled logins and the one that unlocked; moving to another tab afterwards asked for
  // none.
  EXPECT_EQ(Genres.size(), 3);
}

TEST_F(NavigationControleur, LockingFreesTheScreenAfterItsHandlerAndTheButtonMakesItAgain) {
  Reponse = Env.Superviseur;
  ASSERT_TRUE(Nav.AfficherAffichage("PRM_SECR", "RECAPITULATIF", false));
  // A QPointer becomes null when its widget is deleted, which lets the test see the exact moment.
  const QPointer<QWidget> ecran = Nav.EcranCourant();
  // User 0 means nobody is connected, which locks the window.
  Nav.Acces.SetUtilisateurConnecte(0);
  EXPECT_EQ(Nav.EcranCourant(), nullptr);
  EXPECT_FALSE(ecran.isNull());  // the handler that locked may still use it
  LibererDiffere();
  EXPECT_TRUE(ecran.isNull());
  // The unlocking remembers the display that was current: its screen is made again, after a login
  // of the same level.
  Nav.Acces.BoutonVerrouClick();
  EXPECT_FALSE(Nav.Acces.EstVerrouille());
  EXPECT_EQ(Ecran(), QStringLiteral("TFichePanneauControleSecuriteClientServeur"));
  EXPECT_EQ(Genres, (QList<TGenreAcces>{TGenreAcces::Superviseur, TGenreAcces::Superviseur}));
}

TEST_F(NavigationControleur, AnAdministratorHasThePlanningsOnlyAndAnEditUnderWayBlocks) {
  Reponse = Dupont;
  EXPECT_TRUE(Nav.AfficherAffichage("PLANGS", "LISTE", true));
  EXPECT_EQ(Ecran(), QStringLiteral("TFrameListeProfilsServeur"));
  // Already unlocked, so no new login is offered: the request is refused with a message and the
  // current screen stays.
  EXPECT_FALSE(Nav.AfficherAffichage("UTLS", "LST_UTIL", false));
  EXPECT_EQ(Env.Messages(), QStringList{QStringLiteral("Vos droits sont insuffisants.")});
  EXPECT_EQ(Ecran(), QStringLiteral("TFrameListeProfilsServeur"));
  int demandes = 0;
  Nav.EditionEnCours = [] { return true; };
  Nav.DemanderFinEdition = [&] { ++demandes; };
  // An edit under way blocks the call, and the navigation asks once for that edit to end.
  EXPECT_FALSE(Nav.AfficherAffichage("PLANGS", "LISTE", true));
  EXPECT_EQ(demandes, 1);
  EXPECT_EQ(Genres.size(), 1);
}

}  // namespace

TEST_F(NavigationControleur, ARegisteredMakerMakesItsClassScreensAndTheOthersStayEmptyFrames) {
  Reponse = Env.Superviseur;
  QList<QWidget*> proprietaires;
  // The maker receives the zone as owner and returns the screen. It sets neither name nor size, so
  // the values checked below come from the navigation.
  Nav.EnregistrerClasseEcran("TFicheListeUtilisateurs", [&proprietaires](QWidget* proprietaire) {
    proprietaires << proprietaire;
    auto* ecran = new QLabel(QStringLiteral("utilisateurs"), proprietaire);
    return ecran;
  });
  ASSERT_TRUE(Nav.AfficherAffichage("UTLS", "LST_UTIL", false));
  EXPECT_EQ(proprietaires, QList<QWidget*>{&Zone});
  ASSERT_TRUE(qobject_cast<QLabel*>(Nav.EcranCourant()));
  EXPECT_EQ(Ecran(), QStringLiteral("TFicheListeUtilisateurs"));
  EXPECT_EQ(Nav.EcranCourant()->size(), Zone.size());
  ASSERT_TRUE(Nav.AfficherAffichage("UTLS", "AFF_UTL", false));
  // No maker is registered for this class, so its screen is not a label.
  EXPECT_FALSE(qobject_cast<QLabel*>(Nav.EcranCourant()));
  // Removed, the class shows the empty frame again.
  Nav.EnregistrerClasseEcran("TFicheListeUtilisateurs", {});
  ASSERT_TRUE(Nav.AfficherAffichage("UTLS", "LST_UTIL", false));
  EXPECT_FALSE(qobject_cast<QLabel*>(Nav.EcranCourant()));
  EXPECT_EQ(proprietaires.size(), 1);
}
