// The main window inside the whole program, run in this process (its user
// base, server and interlocutors; the test's scenario runs in the program's
// loop, the window shown as with a display). The login dialog is driven as
// an administrator would; the test peers log in over loopback from a thread
// of their own. Closing with a client connected asks once, then the
// supervisor's login before the server goes out of service: a refused login
// keeps the window and the service. Deactivating with a data server asks for
// confirmation, then the login. The messaging-profiles command asks the
// login, and what its form validates, a logged-in data server reads through
// the profiles service.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <memory>
#include <thread>

#include "controller/connexion/FicheConnexion.h"
#include "controller/demarrage/ClassesControleur.h"
#include "controller/fenetre/FormControleur.h"
#include "controller/programme/ApplicationControleur.h"
#include "controller/tests/AppelantProfilsEssai.h"
#include "controller/tests/EnvironnementProgrammeEssai.h"
#include "controller/tests/ReponsesFenetreEssai.h"
#include "controls/boutons/BRbsSkinButton.h"
#include "controls/enveloppes/EditsSkin.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/registre/MagasinRegistre.h"
#include "foundation/registre/Registre.h"
#include "foundation/tests/ProcessusEssai.h"
#include "lists/menuprincipal/BRMainMenu.h"
#include "messaging/EnregistrementMessaging.h"
#include "messaging/gestionprofils/FicheGestionProfilsMessagerie.h"
#include "messaging/profils/GestionProfilsMessagerie.h"
#include "network/composant/BRServeur.h"
#include "network/tcp/CommunicationTcpServeur.h"
#include "platform/reglages/MagasinRegistreFichier.h"
#include "userbase/gestion/GestionBaseUtilisateurs.h"
#include "userbase/tables/BaseXiUtilisateurs.h"
#include "userbase/tests/ServicesBaseUtilisateursEssai.h"

namespace {

// As the README's first password of the supervisor: a file only its owner reads.
const QString MotDePasseSPR = QStringLiteral("MAITRE-64");
const QString MotDePasseServeurDonnees = QStringLiteral("SERV-ESSAI64");



// Blocking work on a thread of its own, the program's loop running meanwhile.
bool DansUnFil(const std::function<bool()>& travail) {
  std::atomic<bool> fini{false};
  bool resultat = false;
  std::thread fil([&] {
    resultat = travail();
    fini = true;
  });
  const bool atteint = AttendreQue([&] { return fini.load(); }, 60000);
  fil.join();
  return atteint && resultat;
}

class FenetreDansLeProgramme : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    TServicesUTIEssai::Enregistrer();
    EnregistrerMessaging();
    EnregistrerClassesControleur();
  }
  void SetUp() override {
    FEnvironnement = std::make_unique<TEnvironnementProgrammeEssai>(FDossier, MotDePasseSPR);
    FMagasin = std::make_unique<TMagasinRegistreFichier>(FDossier.filePath("utilisateur"), FDossier.filePath("machine"));
    DefinirMagasinRegistre(FMagasin.get());
    FApplication = Creer<TApplicationScenarioEssai>();
    FApplication->EnregistrerInstance();
  }
  void TearDown() override {
    TBRCustomBoiteDeDialogue::CrochetAffichageModal() = nullptr;
    CrochetGestionProfilsMessagerie() = nullptr;
    LibererApplicationBrenmoor();
    LibererRegistreApplication();
    DefinirMagasinRegistre(nullptr);
    FEnvironnement.reset();
  }

  // The program run with `scenario` on its window, shown and locked; its exit code.
  int Executer(const std::function<void(TFormControleur&)>& scenario) {
    FApplication->Scenario = [this, scenario] {
      TFormControleur* fenetre = FenetrePrincipale();
      ASSERT_TRUE(fenetre);
      const IPtr<IPileGestionMessageSimple> pile = GetService<IPileGestionMessageSimple>();
      ASSERT_TRUE(pile);
      pile->Empiler(FQuestions.get());
      fenetre->show();
      scenario(*fenetre);
      pile->Depiler();
    };
    return FApplication->Executer();
  }

  // The login dialog: the supervisor with these passwords in turn, then Annuler.
  void RepondreConnexion(const QStringList& motsDePasse) {
    // The hook may be copied before each call: the passwords left are shared.
    auto restants = std::make_shared<QStringList>(motsDePasse);
    TBRCustomBoiteDeDialogue::CrochetAffichageModal() = [this, restants](TBRCustomBoiteDeDialogue* d) {
      auto* fiche = dynamic_cast<TPasswordDlgSkinee*>(d);
      if (!fiche) return;
      ++Connexions;
      if (restants->isEmpty()) {
        fiche->CancelBtn->Click();
        return;
      }
      fiche->EditLogin->setText(QStringLiteral("spr"));
      fiche->EditMotDePasse->setText(restants->takeFirst());
      fiche->OKBtn->Click();
    };
  }

  // A user of the program's base, administrator of a server profile when asked.
  static uint32_t CreerUtilisateur(const QString& login, const QString& motDePasse, bool administrateur) {
    const IPtr<IGestionNetBaseUtilisateurs> gestion = GetService<IGestionNetBaseUtilisateurs>();
    EXPECT_TRUE(gestion);
    if (!gestion) return 0;
    TBaseXiUtilisateurs& base = *gestion->GetBaseXi();
    TypeUtilisateur u = base.Utilisateurs().NouvelEnregistrement();
    u.LoginUtilisateur.SetValeur(login);
    u.MotDePasse.SetValeur(motDePasse);
    u.Nom = login;
    u.GenreUtilisateur = TypeGenreUtilisateur::GU_Standard;
    u.AdminPotentiel = administrateur;
    const uint32_t numero = base.Utilisateurs().Creer(u);
    EXPECT_NE(numero, 0u);
    if (administrateur) AdministrerUnProfilEssai(base, numero);
    EXPECT_TRUE(gestion->Enregistrer());
    return numero;
  }

  static void ViderProfils() {
    const IPtr<IGestionProfilsMessagerie> profils = GetService<IGestionProfilsMessagerie>();
    ASSERT_TRUE(profils);
    for (const TypeProfilMessagerie& p : profils->RecupererListe()) profils->SupprimerProfil(p.Identifiant);
  }

  static uint16_t PortTcp(TFormControleur& fenetre) { return fenetre.Serveur()->GetTransportTcp()->GetPortEcoute(); }

  // A data server logged in for the profile administrator "SERV".
  static bool ConnecterServeurDeDonnees(TClientServeurEssai& serveur, uint16_t port) {
    return DansUnFil([&] {
      return serveur.Connecter(QStringLiteral("127.0.0.1"), port) && serveur.EnvoyerHost(TypeGenreProcess::GP_Serveur) &&
             serveur.OuvrirServeurDeDonnees(QStringLiteral("INV"), QStringLiteral("SERV"), MotDePasseServeurDonnees);
    });
  }

  QTemporaryDir FDossier;
  std::unique_ptr<TEnvironnementProgrammeEssai> FEnvironnement;
  std::unique_ptr<TMagasinRegistreFichier> FMagasin;
  TApplicationScenarioEssai* FApplication = nullptr;
  IPtr<TReponsesFenetreEssai> FQuestions{Creer<TReponsesFenetreEssai>()};
  int Connexions = 0;
};

TEST_F(FenetreDansLeProgramme, FermerAvecUnClientDemandeUneFoisPuisLaConnexionDuSuperviseur) {
  bool parcouru = false;
  EXPECT_EQ(Executer([&](TFormControleur& fenetre) {
              ASSERT_TRUE(fenetre.Serveur()->EstTcpActif());
              ASSERT_TRUE(fenetre.EstVerrouille());
              TClientServeurEssai client;
              ASSERT_TRUE(DansUnFil([&] {
                return client.Connecter(QStringLiteral("127.0.0.1"), PortTcp(fenetre)) && client.EnvoyerHost() &&
                       client.Ouvrir(QStringLiteral("SPR"), MotDePasseSPR);
              })) << qPrintable(client.Erreur());
              ASSERT_TRUE(AttendreQue([&] { return fenetre.NombrePairsConnectes() == 1; }));
              // No: the window stays, nobody was asked to log in.
              FQuestions->Reponse = ResultatModal::Non;
              RepondreConnexion({});
              EXPECT_FALSE(fenetre.close());
              EXPECT_EQ(FQuestions->Messages, QStringList{"Voulez-vous vraiment quitter ?"});
              EXPECT_EQ(Connexions, 0);
              EXPECT_TRUE(fenetre.Serveur()->EstTcpActif());
              // Yes, then a wrong password and Annuler: the deactivation is refused, the window stays.
              FQuestions->Messages.clear();
              FQuestions->Reponse = ResultatModal::Oui;
              RepondreConnexion({QStringLiteral("faux")});
              EXPECT_FALSE(fenetre.close());
              EXPECT_EQ(Connexions, 2);
              ASSERT_EQ(FQuestions->Messages.size(), 2) << qPrintable(FQuestions->Messages.join('\n'));
              EXPECT_EQ(FQuestions->Messages[0], "Voulez-vous vraiment quitter ?");
              EXPECT_TRUE(fenetre.Serveur()->EstTcpActif());
              EXPECT_TRUE(fenetre.isVisible());
              EXPECT_TRUE(fenetre.EstVerrouille());
              // Yes and the supervisor's password: out of service, closed, the client let go.
              FQuestions->Messages.clear();
              Connexions = 0;
              RepondreConnexion({MotDePasseSPR});
              EXPECT_TRUE(fenetre.close());
              EXPECT_EQ(FQuestions->Messages, QStringList{"Voulez-vous vraiment quitter ?"});
              EXPECT_EQ(Connexions, 1);
              EXPECT_FALSE(fenetre.Serveur()->EstTcpActif());
              EXPECT_EQ(fenetre.GetLoginUtilisateurConnecte().GetValeur(), "SPR");
              parcouru = true;
            }),
            0);
  EXPECT_TRUE(parcouru);
}

TEST_F(FenetreDansLeProgramme, DesactiverAvecUnServeurDeDonneesDemandeConfirmationPuisLaConnexion) {
  bool parcouru = false;
  EXPECT_EQ(Executer([&](TFormControleur& fenetre) {
              CreerUtilisateur(QStringLiteral("SERV"), MotDePasseServeurDonnees, true);
              TClientServeurEssai serveur;
              ASSERT_TRUE(ConnecterServeurDeDonnees(serveur, PortTcp(fenetre))) << qPrintable(serveur.Erreur());
              ASSERT_TRUE(AttendreQue([&] { return fenetre.NombreServeursConnectes() == 1; }));
              // No: still in service, no login asked.
              FQuestions->Reponse = ResultatModal::Non;
              RepondreConnexion({});
              fenetre.BtnActivationClick();
              EXPECT_EQ(FQuestions->Messages,
                        QStringList{"Des serveurs sont en service. \r\nConfirmez-vous la désactivation du contrôleur ?"});
              EXPECT_EQ(Connexions, 0);
              EXPECT_TRUE(fenetre.Serveur()->EstTcpActif());
              EXPECT_EQ(fenetre.NombreServeursConnectes(), 1);
              // Yes, then Annuler in the login: still in service.
              FQuestions->Messages.clear();
              FQuestions->Reponse = ResultatModal::Oui;
              fenetre.BtnActivationClick();
              EXPECT_EQ(Connexions, 1);
              EXPECT_TRUE(fenetre.Serveur()->EstTcpActif());
              EXPECT_EQ(fenetre.LabelTitre()->text(), "Contrôleur KORVANE activé");
              // Yes and the supervisor's login: out of service.
              FQuestions->Messages.clear();
              RepondreConnexion({MotDePasseSPR});
              fenetre.BtnActivationClick();
              EXPECT_EQ(FQuestions->Messages.size(), 1);
              EXPECT_EQ(Connexions, 2);
              EXPECT_FALSE(fenetre.Serveur()->EstTcpActif());
              EXPECT_EQ(fenetre.LabelTitre()->text(), "Contrôleur KORVANE désactivé");
              EXPECT_FALSE(fenetre.EstVerrouille());
              parcouru = true;
            }),
            0);
  EXPECT_TRUE(parcouru);
}

TEST_F(FenetreDansLeProgramme, LesProfilsDeMessagerieValidesDansLaFicheSontLusParUnServeurDeDonnees) {
  bool parcouru = false;
  EXPECT_EQ(Executer([&](TFormControleur& fenetre) {
              CreerUtilisateur(QStringLiteral("SERV"), MotDePasseServeurDonnees, true);
              // The settings file is the first program folder of the test process: left as found, empty.
              ViderProfils();
              TClientServeurEssai serveur;
              ASSERT_TRUE(ConnecterServeurDeDonnees(serveur, PortTcp(fenetre))) << qPrintable(serveur.Erreur());
              const auto lireNoms = [&](QStringList& noms) {
                return DansUnFil([&] {
                  TAppelantProfilsEssai pair(serveur);
                  if (!pair.Service) return false;
                  for (const TypeProfilMessagerie& p : pair.Service->RecupererListe()) noms << p.Nom;
                  return true;
                });
              };
              QStringList noms;
              ASSERT_TRUE(lireNoms(noms));
              EXPECT_TRUE(noms.isEmpty()) << qPrintable(noms.join(QLatin1Char(',')));
              TBRMenuItem* commande = fenetre.Commande(QStringLiteral("CmdGererProfilsMessagerie"));
              ASSERT_TRUE(commande);
              EXPECT_TRUE(commande->isEnabled());
              // Locked: the supervisor's login first; refused, no form.
              int fiches = 0;
              CrochetGestionProfilsMessagerie() = [&](TFicheGestionProfilsMessagerie* fiche) {
                ++fiches;
                fiche->AppliquerNom(-1, QStringLiteral("Ecole"));
                fiche->AppliquerNom(-1, QStringLiteral("Rectorat"));
                fiche->Valider();
              };
              RepondreConnexion({});
              fenetre.CmdGererProfilsMessagerieClick();
              EXPECT_EQ(Connexions, 1);
              EXPECT_EQ(fiches, 0);
              RepondreConnexion({MotDePasseSPR});
              fenetre.CmdGererProfilsMessagerieClick();
              EXPECT_EQ(Connexions, 2);
              EXPECT_EQ(fiches, 1);
              noms.clear();
              ASSERT_TRUE(lireNoms(noms));
              noms.sort();
              EXPECT_EQ(noms, (QStringList{"Ecole", "Rectorat"}));
              // Logged in now: the form opens at once; Annuler sends nothing.
              CrochetGestionProfilsMessagerie() = [&](TFicheGestionProfilsMessagerie* fiche) {
                ++fiches;
                fiche->Annuler();
              };
              fenetre.CmdGererProfilsMessagerieClick();
              EXPECT_EQ(Connexions, 2);
              EXPECT_EQ(fiches, 2);
              noms.clear();
              ASSERT_TRUE(lireNoms(noms));
              EXPECT_EQ(noms.size(), 2);
              EXPECT_TRUE(FQuestions->Messages.isEmpty()) << qPrintable(FQuestions->Messages.join('\n'));
              ViderProfils();
              parcouru = true;
            }),
            0);
  EXPECT_TRUE(parcouru);
}

}  // namespace
