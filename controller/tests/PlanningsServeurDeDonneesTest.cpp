// The plannings screen over the controller put in service in this process,
// on loopback, with a data-server peer in a process of its own
// (tests/aides/controller_aide_serveur_donnees): the peer logs in, makes a
// planning and serves it; the screen lists it and shows its connected data
// server in the details panel; a rename on the screen, a usage profile made
// on the profiles screen, one of its rights and a drag on the assignments
// screen reach the peer.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>

#include "controller/affectations/AffectationsUtilisateurs.h"
#include "controller/application/InformationApplicationKV.h"
#include "controller/demarrage/ControleurEnService.h"
#include "controller/plannings/FrameListeProfilsServeur.h"
#include "controller/profils/ProfilsUtilisation.h"
#include "controls/titres/PanelTitre.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/tests/ProcessusEssai.h"
#include "lists/liste/ListeTessel.h"
#include "lists/panneaux/TesselPanel.h"
#include "lists/skinliste/SkinListe.h"
#include "network/tcp/CommunicationTcpServeur.h"
#include "userbase/gestion/GestionBaseUtilisateurs.h"
#include "userbase/gestion/GestionUtilisateurConnecte.h"
#include "userbase/tables/BaseXiUtilisateurs.h"
#include "userbase/tests/ServicesBaseUtilisateursEssai.h"

namespace {

const QString MotDePasseServeurDonnees = QStringLiteral("Serv-essai67");

class PlanningsServeurDeDonnees : public testing::Test {
 protected:
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }
  void SetUp() override {
    AjouterService<IInformationApplication>(
        Creer<TInformationApplicationKV>(QStringLiteral("CONTROLEUR"), GenreProgramme::Controleur));
    TReglagesEcouteControleur reglages;
    reglages.PortTcp = QStringLiteral("0");
    reglages.PortUdp = QStringLiteral("0");
    Controleur = std::make_unique<TControleurEnService>(Dossier.path(), nullptr);
    Controleur->Demarrer(reglages, nullptr);
    ASSERT_TRUE(Controleur->Serveur()->EstTcpActif()) << qPrintable(Controleur->EchecActivation());
    Port = Controleur->Serveur()->GetTransportTcp()->GetPortEcoute();
    TBaseXiUtilisateurs& base = *Controleur->GestionBase()->GetBaseXi();
    Superviseur = base.Utilisateurs().NumeroSuperviseur();
    // The screen's changes are the supervisor's.
    if (auto* connecte = dynamic_cast<TGestionUtilisateurConnecte*>(GetService<IGestionUtilisateurConnecte>().get()))
      connecte->SetSuperviseur();
    // The administrator for whom the data server speaks.
    TypeUtilisateur u = base.Utilisateurs().NouvelEnregistrement();
    u.LoginUtilisateur.SetValeur(QStringLiteral("SERV"));
    u.MotDePasse.SetValeur(MotDePasseServeurDonnees);
    u.Nom = QStringLiteral("Serveur");
    u.GenreUtilisateur = TypeGenreUtilisateur::GU_Standard;
    u.AdminPotentiel = true;
    const uint32_t serv = base.Utilisateurs().Creer(u);
    ASSERT_NE(serv, 0u);
    TypeProfilServeur profil = base.Profils().NouvelEnregistrement();
    profil.Nom = QStringLiteral("Existant");
    profil.PortTcpEcoute = QStringLiteral("4000");
    TypeAffectationUtilisateur a = base.Affectations().NouvelEnregistrement();
    a.NumeroUtilisateur = serv;
    a.NumeroGroupeUtilisateurs = base.Groupes().NumeroGroupeAdministration();
    a.NumeroProfilServeur = base.Profils().Creer(profil);
    ASSERT_NE(base.Affectations().Creer(a), 0u);
  }
  void TearDown() override {
    Pair.reset();
    Controleur.reset();
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
  }
  // The peer started and logged in; its first line.
  QString DemarrerPair() {
    Pair = std::make_unique<TProcessusEssai>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KV_PAIR_MOT_DE_PASSE"), MotDePasseServeurDonnees);
    Pair->Processus().setProcessEnvironment(env);
    EXPECT_TRUE(Pair->Demarrer(QStringLiteral("controller_aide_serveur_donnees"),
                               {QString::number(Port), QStringLiteral("SERV")}));
    return Pair->LireLigne(20000);
  }

  QTemporaryDir Dossier;
  std::unique_ptr<TControleurEnService> Controleur;
  std::unique_ptr<TProcessusEssai> Pair;
  uint16_t Port = 0;
  uint32_t Superviseur = 0;
};

TEST_F(PlanningsServeurDeDonnees, LeServeurDeDonneesCreeEtSertUnPlanningQueLEcranMontreEtRenomme) {
  ASSERT_EQ(DemarrerPair(), QStringLiteral("connecte 0"));
  const QString cree = Pair->Commande(QStringLiteral("creer Lycée 5100"), 20000);
  ASSERT_TRUE(cree.startsWith(QLatin1String("cree "))) << qPrintable(cree);
  const uint32_t ident = cree.mid(5).toUInt();
  ASSERT_EQ(Pair->Commande(QStringLiteral("servir %1").arg(ident), 20000), QStringLiteral("en service"));

  TBaseXiUtilisateurs& base = *Controleur->GestionBase()->GetBaseXi();
  const uint32_t numero = base.Profils().NumeroParIdent(ident);
  ASSERT_NE(numero, 0u);
  EXPECT_TRUE(base.Profils().Lire(numero).Charge);
  EXPECT_TRUE(base.Profils().Lire(numero).EnService);

  // The screen lists both plannings by name; the new one is open and in service.
  TFrameListeProfilsServeur frame(nullptr, [this] { return Superviseur; });
  frame.resize(800, 400);
  ASSERT_EQ(frame.Logique().NombreLignesDonnees(), 2);
  const int ligne = 3;
  ASSERT_EQ(frame.Logique().PlanningDeLigne(ligne), numero);
  EXPECT_EQ(frame.Logique().TexteCellule(TListePlannings::ColNom, ligne), QStringLiteral("Lycée"));
  EXPECT_EQ(frame.Logique().TexteCellule(TListePlannings::ColPort, ligne), QStringLiteral("5100"));
  EXPECT_TRUE(frame.Logique().Italique(ligne));
  EXPECT_EQ(frame.Logique().ImageEtat(ligne), QStringLiteral("PlanningPublie"));
  EXPECT_TRUE(
      frame.Logique().TexteCellule(TListePlannings::ColPoste, ligne).startsWith(QLatin1String("SERVEUR-ESSAI (")));
  // Its connected data server in the panel, found in the server's own table.
  frame.ListeProfils()->Liste()->AjouterLigneSelectionnee(ligne - 1);
  frame.AfficherDetails();
  ASSERT_FALSE(frame.PanelInfos()->isHidden());
  EXPECT_EQ(frame.TitreServeur()->Caption(), QStringLiteral(" Lycée"));
  EXPECT_TRUE(frame.LabelAdresse()->text().startsWith(QLatin1String("Adresse IP : 127.0.0.1:")))
      << qPrintable(frame.LabelAdresse()->text());
  EXPECT_EQ(frame.LabelVersion()->text(), QStringLiteral(" 2012 - 0.5.3"));
  EXPECT_FALSE(frame.LabelHeureConnexion()->text().isEmpty());
  // The other planning has no data server: no panel.
  frame.ListeProfils()->Liste()->ViderLignesSelectionnees();
  frame.ListeProfils()->Liste()->AjouterLigneSelectionnee(1);
  frame.AfficherDetails();
  EXPECT_TRUE(frame.PanelInfos()->isHidden());

  // In service the name stays; out of service a rename reaches the peer's copy.
  EXPECT_TRUE(frame.Logique().ValiderNom(ligne, QStringLiteral("Autre")).Vide());
  EXPECT_EQ(base.Profils().Lire(numero).Nom, QStringLiteral("Lycée"));
  TypeProfilServeur p = base.Profils().Lire(numero);
  p.EnService = false;
  ASSERT_TRUE(base.Profils().ModifierArticle(numero, p));
  EXPECT_TRUE(frame.Logique().ValiderNom(ligne, QStringLiteral("  Voltaire ")).Vide());
  EXPECT_EQ(base.Profils().Lire(numero).Nom, QStringLiteral("Voltaire"));
  EXPECT_EQ(Pair->Commande(QStringLiteral("attendre_nom %1 Voltaire").arg(ident), 25000),
            QStringLiteral("nom Voltaire"));

  // A usage profile made on the profiles screen reaches it too.
  TProfilsUtilisation profils;
  profils.DefinirConnecte(base.Utilisateurs().IdentParNumero(Superviseur));
  EXPECT_TRUE(profils.ValiderNom(TProfilsUtilisation::FixedRows - 1, true, QStringLiteral("Surveillants")).isEmpty());
  const uint32_t groupe = base.Groupes().RechercherParNom(QStringLiteral("Surveillants"));
  ASSERT_NE(groupe, 0u);
  EXPECT_EQ(Pair->Commande(QStringLiteral("attendre_groupe Surveillants"), 25000),
            QStringLiteral("groupe %1").arg(base.Groupes().IdentParNumero(groupe)));
  // So do a right of it changed there and a user dragged into it on the assignments screen.
  (void)Pair->Commande(QStringLiteral("attendre_ordre TORDREMODIFICATIONGROUPEUTILISATEURS"), 25000);
  (void)profils.SelectionnerProfil(groupe);
  const bool avant = TProfilsUtilisation::Entree(profils.Droits(), 41);
  ASSERT_TRUE(profils.CliquerDroit(41, !avant));
  EXPECT_EQ(Pair->Commande(QStringLiteral("attendre_ordre TORDREMODIFICATIONGROUPEUTILISATEURS"), 25000),
            QStringLiteral("ordre TORDREMODIFICATIONGROUPEUTILISATEURS"));
  TypeUtilisateur prof = base.Utilisateurs().NouvelEnregistrement();
  prof.LoginUtilisateur.SetValeur(QStringLiteral("PROF"));
  prof.Nom = QStringLiteral("Prof");
  prof.GenreUtilisateur = TypeGenreUtilisateur::GU_Standard;
  const uint32_t numeroProf = base.Utilisateurs().Creer(prof);
  TypeAffectationUtilisateur a = base.Affectations().NouvelEnregistrement();
  a.NumeroUtilisateur = numeroProf;
  a.NumeroGroupeUtilisateurs = base.Groupes().RechercherParNom(QStringLiteral("Modification"));
  a.NumeroProfilServeur = numero;
  ASSERT_NE(base.Affectations().Creer(a), 0u);
  TAffectationsUtilisateurs affectations([&] { return base.Utilisateurs().IdentParNumero(Superviseur); },
                                         OperationsAffectationBase());
  affectations.Actualiser();
  for (int row = 1; row <= int(affectations.Plannings().size()); ++row)
    if (affectations.TextePlanning(row) == QStringLiteral("Voltaire")) affectations.SelectionnerPlannings({row});
  int ligneProf = -1, ligneSurveillants = -1;
  for (int row = 1; row <= int(affectations.Affectations().size()); ++row) {
    const QString texte = affectations.TexteCellule(0, row).trimmed();
    if (texte == QStringLiteral("PROF")) ligneProf = row;
    if (texte == QStringLiteral("Surveillants")) ligneSurveillants = row;
  }
  ASSERT_TRUE(ligneProf > 0 && ligneSurveillants > 0);
  (void)affectations.Relacher(ligneProf, ligneSurveillants, false);
  TypeAffectationUtilisateur apres;
  ASSERT_TRUE(base.Affectations().RechercherAffectation(numeroProf, numero, apres));
  EXPECT_EQ(apres.NumeroGroupeUtilisateurs, groupe);
  EXPECT_EQ(Pair->Commande(QStringLiteral("attendre_ordre TORDREMODIFICATIONAFFECTATIONUTILISATEUR"), 25000),
            QStringLiteral("ordre TORDREMODIFICATIONAFFECTATIONUTILISATEUR"));
}

}  // namespace
