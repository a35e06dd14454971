// A new administrator's walk through the whole program, run in this
// process as it runs (its start path, main window, login dialog, screens),
// with a data-server peer in a process of its own on loopback
// (tests/aides/controller_aide_serveur_donnees): log in as "SPR" (its first
// password from the file the README names), create a user on the users
// screen's creation row, give it a usage profile made on the profiles
// screen and an assignment on the peer's planning through the assignments
// screen and its selection window, the peer receiving each change; the
// automatic lock after the inactivity delay (manual clock), then the unlock
// by the lock button and the login. The windows are activated explicitly.
// The tests' Qt application is offscreen: the program starts with its window
// hidden (no start-up login), the walk shows it and the users display asks
// the login; under a display the start-up login would be the dialog's first
// use (the walk counts either).
//
// Screenshots: set KV_PARCOURS_CAPTURES to a folder and each step writes
// NN-step.png there (none set: no files):
//   scripts/capture-parcours.sh /tmp/parcours build/asan

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "controller/acces/NavigationControleur.h"
#include "controller/affectations/FicheListesAffectationUtilisateurs.h"
#include "controller/connexion/FicheConnexion.h"
#include "controller/demarrage/ClassesControleur.h"
#include "controller/fenetre/FormControleur.h"
#include "controller/profils/FicheProfilsUtilisateurs.h"
#include "controller/programme/ApplicationControleur.h"
#include "controller/selection/EcranSelection.h"
#include "controller/tests/AppelantProfilsEssai.h"
#include "controller/tests/EnvironnementProgrammeEssai.h"
#include "controller/tests/ReponsesFenetreEssai.h"
#include "controller/utilisateurs/FicheListeUtilisateurs.h"
#include "controller/traitements/TraitementsBaseUtilisateurs.h"
#include "controls/boutons/BRbsSkinButton.h"
#include "controls/boutons/FlatBoutonImage.h"
#include "controls/enveloppes/EditsSkin.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/dates/Horloge.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/registre/MagasinRegistre.h"
#include "foundation/registre/Registre.h"
#include "foundation/tests/ProcessusEssai.h"
#include "lists/colonnes/InfoColonne.h"
#include "lists/liste/ListeTessel.h"
#include "lists/saisies/Saisies.h"
#include "lists/skinliste/SkinListe.h"
#include "messaging/EnregistrementMessaging.h"
#include "network/composant/BRServeur.h"
#include "network/tcp/CommunicationTcpServeur.h"
#include "platform/graphique/ControleurActiviteUtilisateur.h"
#include "platform/reglages/MagasinRegistreFichier.h"
#include "userbase/gestion/GestionBaseUtilisateurs.h"
#include "userbase/tables/BaseXiUtilisateurs.h"
#include "userbase/tests/ServicesBaseUtilisateursEssai.h"

namespace {

const QString MotDePasseSPRParcours = QStringLiteral("PARCOURS-77");
const QString MotDePasseServeurParcours = QStringLiteral("SERV-PARC77");


class ParcoursNouvelUtilisateur : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    TServicesUTIEssai::Enregistrer();
    EnregistrerMessaging();
    EnregistrerClassesControleur();
  }
  void SetUp() override {
    FEnvironnement = std::make_unique<TEnvironnementProgrammeEssai>(FDossier, MotDePasseSPRParcours);
    FCaptures = qEnvironmentVariable("KV_PARCOURS_CAPTURES");
    if (!FCaptures.isEmpty()) QDir().mkpath(FCaptures);
    DefinirHorloge(&FHorloge);
    FMagasin = std::make_unique<TMagasinRegistreFichier>(FDossier.filePath("utilisateur"), FDossier.filePath("machine"));
    DefinirMagasinRegistre(FMagasin.get());
    FApplication = Creer<TApplicationScenarioEssai>();
    FApplication->EnregistrerInstance();
  }
  void TearDown() override {
    TBRCustomBoiteDeDialogue::CrochetAffichageModal() = nullptr;
    FPair.reset();
    LibererApplicationBrenmoor();
    LibererRegistreApplication();
    DefinirMagasinRegistre(nullptr);
    DefinirHorloge(nullptr);
    FEnvironnement.reset();
  }

  // The window as the user sees it, into the screenshots' folder when there is one.
  void Capturer(QWidget& fenetre, const QString& etape) {
    QCoreApplication::processEvents();
    if (FCaptures.isEmpty()) return;
    const QString nom = QStringLiteral("%1-%2.png").arg(++FNumeroCapture, 2, 10, QLatin1Char('0')).arg(etape);
    EXPECT_TRUE(fenetre.grab().save(QDir(FCaptures).filePath(nom))) << qPrintable(nom);
  }
  static void Activer(QWidget& fenetre) {
    fenetre.raise();
    fenetre.activateWindow();
    QApplication::setActiveWindow(&fenetre);
    QCoreApplication::processEvents();
  }

  // The login dialog, typed as a user would: "spr", Entrée, the password, Entrée, Entrée on Valider.
  void RepondreConnexionAuClavier(const QString& motDePasse) {
    TBRCustomBoiteDeDialogue::CrochetAffichageModal() = [this, motDePasse](TBRCustomBoiteDeDialogue* d) {
      auto* fiche = dynamic_cast<TPasswordDlgSkinee*>(d);
      if (!fiche) return;
      ++Connexions;
      Activer(*fiche);
      fiche->EditLogin->setFocus();
      QTest::keyClicks(fiche->EditLogin, QStringLiteral("spr"));
      QTest::keyClick(fiche->EditLogin, Qt::Key_Return);
      EXPECT_TRUE(fiche->EditMotDePasse->hasFocus() || QApplication::focusWidget() == nullptr);
      fiche->EditMotDePasse->setFocus();
      QTest::keyClicks(fiche->EditMotDePasse, motDePasse);
      Capturer(*fiche, QStringLiteral("connexion-saisie"));
      QTest::keyClick(fiche->EditMotDePasse, Qt::Key_Return);
      fiche->OKBtn->setFocus();
      QTest::keyClick(fiche->OKBtn, Qt::Key_Return);
      // Should the button not have taken the key, the dialog would still be open.
      if (fiche->isVisible()) {
        ADD_FAILURE() << "Entrée on Valider left the login dialog open";
        fiche->OKBtn->Click();
      }
    };
  }

  static TBaseXiUtilisateurs& Base() { return *GetService<IGestionNetBaseUtilisateurs>()->GetBaseXi(); }
  static uint32_t ParLogin(const QString& login) {
    return Base().Utilisateurs().RechercherParLogin(TServicesUTIEssai::Login(login));
  }

  // Types `texte` into the editor a cell of the users list opens, then Entrée.
  static void SaisirCellule(TFicheListeUtilisateurs& ecran, int col, int ligne, const QString& texte) {
    QTimer::singleShot(0, [texte] {
      auto* editeur = dynamic_cast<QLineEdit*>(SaisieDynamiqueCourante());
      if (!editeur) return;
      editeur->selectAll();
      QTest::keyClicks(editeur, texte);
      QTest::keyClick(editeur, Qt::Key_Return);
    });
    TypeToucheDeValidation touche = tvAucune;
    bool continuer = false;
    TInfoColonne* colonne = ecran.ListeUtilisateurs()->Colonnes().GetColParRangAffiche(col + 1);
    ASSERT_TRUE(colonne) << col;
    colonne->AppliquerProcedureEdition(col, ligne, touche, continuer);
    if (SaisieDynamiqueCourante()) TerminerSaisieDynamique(true);
  }

  // The middle of a row of a list grid.
  static QPoint PointDeLigne(TTesselStringList& liste, int ligne) {
    int haut = -1, bas = -1;
    for (int y = 0; y < liste.height(); ++y)
      if (liste.MouseCoord(20, y).Y == ligne) {
        if (haut < 0) haut = y;
        bas = y;
      }
    return {20, haut < 0 ? -1 : (haut + bas) / 2};
  }

  QTemporaryDir FDossier;
  std::unique_ptr<TEnvironnementProgrammeEssai> FEnvironnement;
  THorlogeManuelle FHorloge;
  std::unique_ptr<TMagasinRegistreFichier> FMagasin;
  TApplicationScenarioEssai* FApplication = nullptr;
  IPtr<TReponsesFenetreEssai> FQuestions{Creer<TReponsesFenetreEssai>()};
  std::unique_ptr<TProcessusEssai> FPair;
  QString FCaptures;
  int FNumeroCapture = 0;
  int Connexions = 0;
};

TEST_F(ParcoursNouvelUtilisateur, ConnexionCreationProfilAffectationVerrouillageEtDeverrouillage) {
  RepondreConnexionAuClavier(MotDePasseSPRParcours);
  bool parcouru = false;
  FApplication->Scenario = [&] {
    TFormControleur* fenetre = FenetrePrincipale();
    ASSERT_TRUE(fenetre);
    const IPtr<IPileGestionMessageSimple> pile = GetService<IPileGestionMessageSimple>();
    ASSERT_TRUE(pile);
    pile->Empiler(FQuestions.get());
    const bool montreeAuDemarrage = fenetre->isVisible();
    fenetre->resize(1100, 760);
    fenetre->show();
    Activer(*fenetre);
    ASSERT_TRUE(fenetre->Serveur()->EstTcpActif()) << qPrintable(fenetre->EchecActivation());
    TNavigationControleur& navigation = fenetre->Navigation();

    // 1. Started. Under a display the start-up asked SPR's login; offscreen the window is still locked.
    EXPECT_EQ(Connexions, montreeAuDemarrage ? 1 : 0);
    EXPECT_EQ(fenetre->LabelTitre()->text(), "Contrôleur KORVANE activé");
    Capturer(*fenetre, montreeAuDemarrage ? QStringLiteral("demarre-connecte") : QStringLiteral("demarre-verrouille"));

    // 2. The users display (its tab asks the login while locked): SPR logged in.
    navigation.Acces.SetActionUtilisateur(true);
    ASSERT_TRUE(navigation.AfficherAffichage(QStringLiteral("UTLS"), QStringLiteral("LST_UTIL"), false));
    EXPECT_EQ(fenetre->GetLoginUtilisateurConnecte().GetValeur(), "SPR");
    EXPECT_FALSE(fenetre->EstVerrouille());
    EXPECT_TRUE(fenetre->windowTitle().endsWith(" connecté")) << qPrintable(fenetre->windowTitle());
    EXPECT_EQ(Connexions, 1);
    auto* utilisateurs = dynamic_cast<TFicheListeUtilisateurs*>(navigation.EcranCourant());
    ASSERT_TRUE(utilisateurs);
    Capturer(*fenetre, QStringLiteral("utilisateurs"));

    // The data server: SERV administers a planning, the peer logs in, makes "Lycée" and serves it.
    {
      TBaseXiUtilisateurs& base = Base();
      TypeUtilisateur u = base.Utilisateurs().NouvelEnregistrement();
      u.LoginUtilisateur.SetValeur(QStringLiteral("SERV"));
      u.MotDePasse.SetValeur(MotDePasseServeurParcours);
      u.Nom = QStringLiteral("Serveur");
      u.GenreUtilisateur = TypeGenreUtilisateur::GU_Standard;
      u.AdminPotentiel = true;
      const uint32_t serv = base.Utilisateurs().Creer(u);
      ASSERT_NE(serv, 0u);
      AdministrerUnProfilEssai(base, serv);
      ASSERT_TRUE(GetService<IGestionNetBaseUtilisateurs>()->Enregistrer());
    }
    FPair = std::make_unique<TProcessusEssai>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KV_PAIR_MOT_DE_PASSE"), MotDePasseServeurParcours);
    FPair->Processus().setProcessEnvironment(env);
    ASSERT_TRUE(FPair->Demarrer(QStringLiteral("controller_aide_serveur_donnees"),
                                {QString::number(fenetre->Serveur()->GetTransportTcp()->GetPortEcoute()),
                                 QStringLiteral("SERV")}));
    ASSERT_EQ(FPair->LireLigne(20000), QStringLiteral("connecte 0"));
    const QString cree = FPair->Commande(QStringLiteral("creer Lycée 5100"), 20000);
    ASSERT_TRUE(cree.startsWith(QLatin1String("cree "))) << qPrintable(cree);
    const uint32_t lycee = cree.mid(5).toUInt();
    ASSERT_EQ(FPair->Commande(QStringLiteral("servir %1").arg(lycee), 20000), QStringLiteral("en service"));

    // 3. A user made on the creation row, typed cell by cell: login, name, first name.
    Activer(*fenetre);
    SaisirCellule(*utilisateurs, 0, 1, QStringLiteral("durand"));
    SaisirCellule(*utilisateurs, 1, 1, QStringLiteral("Durand"));
    SaisirCellule(*utilisateurs, 2, 1, QStringLiteral("Jean"));
    const uint32_t durand = ParLogin(QStringLiteral("DURAND"));
    ASSERT_NE(durand, 0u) << "the creation row made no user";
    utilisateurs->Actualiser();
    EXPECT_EQ(FPair->Commande(QStringLiteral("attendre_utilisateur DURAND"), 25000),
              QStringLiteral("utilisateur %1").arg(Base().Utilisateurs().IdentParNumero(durand)));
    Capturer(*fenetre, QStringLiteral("utilisateur-cree"));

    // 4. A usage profile made on the profiles screen, one right ticked on it.
    navigation.Acces.SetActionUtilisateur(true);
    ASSERT_TRUE(navigation.AfficherAffichage(QStringLiteral("UTLS"), QStringLiteral("LST_PRF_UTIL"), false));
    auto* profils = dynamic_cast<TFicheProfilsUtilisateurs*>(navigation.EcranCourant());
    ASSERT_TRUE(profils);
    EXPECT_TRUE(profils->Logique()
                    .ValiderNom(TProfilsUtilisation::FixedRows - 1, true, QStringLiteral("Surveillants"))
                    .isEmpty());
    profils->Actualiser();
    const uint32_t groupe = Base().Groupes().RechercherParNom(QStringLiteral("Surveillants"));
    ASSERT_NE(groupe, 0u);
    EXPECT_EQ(FPair->Commande(QStringLiteral("attendre_groupe Surveillants"), 25000),
              QStringLiteral("groupe %1").arg(Base().Groupes().IdentParNumero(groupe)));
    for (int row = TProfilsUtilisation::FixedRows; row < TProfilsUtilisation::FixedRows + profils->Logique().NombreLignesDonnees(); ++row)
      if (profils->Logique().ProfilDeLigne(row) == groupe) profils->SelectionnerLigne(row);
    (void)FPair->Commande(QStringLiteral("attendre_ordre TORDREMODIFICATIONGROUPEUTILISATEURS"), 2000);
    const bool avant = TProfilsUtilisation::Entree(profils->Logique().Droits(), 41);
    ASSERT_TRUE(profils->Logique().CliquerDroit(41, !avant));
    profils->Actualiser();
    EXPECT_EQ(TProfilsUtilisation::Entree(profils->Logique().Droits(), 41), !avant);
    EXPECT_EQ(FPair->Commande(QStringLiteral("attendre_ordre TORDREMODIFICATIONGROUPEUTILISATEURS"), 25000),
              QStringLiteral("ordre TORDREMODIFICATIONGROUPEUTILISATEURS"));
    Capturer(*fenetre, QStringLiteral("profil-utilisation"));

    // 5. The assignments screen: the planning "Lycée", a click on the header "Surveillants"
    //    opens the selection window, DURAND ticked there and validated.
    navigation.Acces.SetActionUtilisateur(true);
    ASSERT_TRUE(navigation.AfficherAffichage(QStringLiteral("UTLS"), QStringLiteral("AFF_UTL"), false));
    auto* affectations = dynamic_cast<TFicheListesAffectationUtilisateurs*>(navigation.EcranCourant());
    ASSERT_TRUE(affectations);
    TAffectationsUtilisateurs& logique = affectations->Logique();
    const uint32_t numeroLycee = Base().Profils().NumeroParIdent(lycee);
    int lignePlanning = -1;
    for (int row = 1; row <= int(logique.Plannings().size()); ++row)
      if (logique.TextePlanning(row).trimmed() == QStringLiteral("Lycée")) lignePlanning = row;
    ASSERT_GT(lignePlanning, 0);
    // A click on its row.
    TTesselStringList& plannings = *affectations->ListePlannings()->Liste();
    const QPoint surPlanning = PointDeLigne(plannings, lignePlanning);
    ASSERT_GE(surPlanning.y(), 0);
    QTest::mouseClick(&plannings, Qt::LeftButton, {}, surPlanning);
    ASSERT_EQ(logique.PlanningSelectionne(), lycee);
    int ligneGroupe = -1;
    for (int row = 1; row <= int(logique.Affectations().size()); ++row)
      if (logique.EstEntete(row) && logique.TexteCellule(0, row).trimmed() == QStringLiteral("Surveillants"))
        ligneGroupe = row;
    ASSERT_GT(ligneGroupe, 0);
    Capturer(*fenetre, QStringLiteral("affectations-planning"));
    TTesselStringList& liste = *affectations->ListeAffectations()->Liste();
    const QPoint point = PointDeLigne(liste, ligneGroupe);
    ASSERT_GE(point.y(), 0);
    bool selection = false;
    QTimer::singleShot(0, [&] {
      TEcranSelec* ecran = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = dynamic_cast<TEcranSelec*>(w); e && e->isVisible()) ecran = e;
      if (!ecran) return;
      selection = true;
      Activer(*ecran);
      // A click on DURAND's row selects it.
      int ligneDurand = -1;
      for (int r = 0; r < ecran->Selection().NombreLignes(); ++r)
        if (ecran->Selection().UtilisateurDeLigne(r) == durand) ligneDurand = r;
      ASSERT_GE(ligneDurand, 0) << ecran->Selection().NombreLignes();
      TTesselStringList& choix = *ecran->ListeSelection()->Liste();
      const QPoint surDurand = PointDeLigne(choix, ligneDurand + ecran->ListeSelection()->Modele().FixedRows());
      ASSERT_GE(surDurand.y(), 0);
      QTest::mouseClick(&choix, Qt::LeftButton, {}, surDurand);
      EXPECT_EQ(choix.GetNombreLignesSelectionnees(), 1);
      ecran->ListeSelection()->update();
      Capturer(*ecran, QStringLiteral("selection-utilisateur"));
      ecran->BoutonValiderClick();
    });
    QTest::mouseClick(&liste, Qt::LeftButton, {}, point);
    EXPECT_TRUE(selection) << "no selection window";
    TypeAffectationUtilisateur a;
    ASSERT_TRUE(Base().Affectations().RechercherAffectation(durand, numeroLycee, a)) << qPrintable(FQuestions->Messages.join(QLatin1Char('\n')));
    EXPECT_EQ(a.NumeroGroupeUtilisateurs, groupe);
    // Only the row clicked: the data server's administrator beside it got nothing there.
    EXPECT_FALSE(Base().Affectations().RechercherAffectation(ParLogin(QStringLiteral("SERV")), numeroLycee, a));
    EXPECT_EQ(FPair->Commande(QStringLiteral("attendre_affectation DURAND %1 Surveillants").arg(lycee), 25000),
              QStringLiteral("affectation Surveillants"));
    Capturer(*fenetre, QStringLiteral("affectation-faite"));

    // 6. The automatic lock on; nobody touches anything for 180 s: locked.
    fenetre->SetVerrouillageAutomatique(true);
    TControleurActiviteUtilisateur* veille = TControleurActiviteUtilisateur::Courant();
    ASSERT_TRUE(veille);
    ASSERT_TRUE(veille->EstActif());
    FHorloge.Avancer(179000);
    veille->TraiterEcheance();
    QCoreApplication::processEvents();
    EXPECT_FALSE(fenetre->EstVerrouille());
    FHorloge.Avancer(1000);
    veille->TraiterEcheance();
    // The watch fired; the lock itself comes at the program's next idle turn, which the walk,
    // running inside one turn of the loop, gives it here.
    EXPECT_FALSE(veille->EstActif());
    EXPECT_FALSE(fenetre->EstVerrouille());
    ASSERT_TRUE(ApplicationBrenmoor().GetSurAttente());
    ApplicationBrenmoor().GetSurAttente()();
    EXPECT_TRUE(fenetre->EstVerrouille());
    EXPECT_TRUE(fenetre->ImageVerrouillage()->isVisible());
    EXPECT_FALSE(fenetre->windowTitle().contains("connecté"));
    Capturer(*fenetre, QStringLiteral("verrouille-inactivite"));

    // 7. The lock button, then SPR's login: unlocked, a screen shown again.
    Activer(*fenetre);
    const int connexionsAvant = Connexions;
    ASSERT_TRUE(fenetre->BoutonVerrou());
    QTest::mouseClick(fenetre->BoutonVerrou(), Qt::LeftButton, {}, QPoint(8, 8));
    if (Connexions == connexionsAvant) {
      ADD_FAILURE() << "the click on the lock button asked no login";
      fenetre->BoutonVerrouClick();
    }
    EXPECT_FALSE(fenetre->EstVerrouille());
    EXPECT_EQ(fenetre->GetLoginUtilisateurConnecte().GetValeur(), "SPR");
    EXPECT_TRUE(navigation.EcranCourant());
    EXPECT_TRUE(veille->EstActif());
    Capturer(*fenetre, QStringLiteral("deverrouille"));

    EXPECT_TRUE(FQuestions->Messages.isEmpty()) << qPrintable(FQuestions->Messages.join('\n'));
    FPair->FermerEntree();
    pile->Depiler();
    parcouru = true;
  };
  EXPECT_EQ(FApplication->Executer(), 0);
  EXPECT_TRUE(parcouru);
}

}  // namespace
