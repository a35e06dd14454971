// The application information and its version texts, the about box, the
// connection settings in the registry, the main window's state and the
// lock of the secondary windows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTest>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include "controller/acces/NavigationControleur.h"
#include "controller/application/AboutBox.h"
#include "controller/programme/ApplicationControleur.h"
#include "controller/application/GestionLogo.h"
#include "controller/application/InformationApplicationKV.h"
#include "controller/application/OuvertureShell.h"
#include "controller/fenetre/EcransFenetre.h"
#include "controller/fenetre/FicheParametresControleur.h"
#include "controller/fenetre/FormControleur.h"
#include "controller/fenetre/ParametresConnexion.h"
#include "controller/tests/EnvironnementEcransControleur.h"
#include "controller/tests/ReponsesFenetreEssai.h"
#include "controls/boutons/BRbsSkinButton.h"
#include "controls/cadres/Cadre.h"
#include "controls/fiches/Constructeurs.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/application/ServiceNT.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/registre/MagasinRegistre.h"
#include "foundation/registre/Registre.h"
#include "foundation/registre/RegistreComposant.h"
#include "lists/menuprincipal/BRMainMenu.h"
#include "lists/onglets/ControleOngletsEtAffichages.h"
#include "messaging/miseajour/MiseAJourAutomatique.h"
#include "network/composant/BRServeur.h"
#include "network/trames/EnvoiHost.h"
#include "platform/reglages/MagasinRegistreFichier.h"

namespace {

// The information service of the controller, registered for the test.
class InformationControleur : public testing::Test {
 protected:
  // The dictionary of services is shared by the whole process, so TearDown takes the entry out
  // again; left in, it would go on answering in later tests. The 5 is the kind whose texts these
  // tests expect.
  void SetUp() override {
    FInformation = IPtr<IInformationApplication>(Creer<TInformationApplicationKV>(QStringLiteral("CONTROLEUR"), uint8_t(5)));
    AjouterService<IInformationApplication>(FInformation.get());
  }
  void TearDown() override { TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID); }
  IPtr<IInformationApplication> FInformation;
};

TEST_F(InformationControleur, DonneLesValeursDuControleur) {
  EXPECT_EQ(FInformation->GetGenre(), 5);
  EXPECT_EQ(FInformation->GetNomProduit(), "KORVANE");
  EXPECT_EQ(FInformation->GetNomApplication(), "KORVANE");
  EXPECT_EQ(FInformation->GetLibelleGenre(), "Contrôleur KORVANE");
  EXPECT_EQ(FInformation->GetLibelleProduitAnnee(), "KORVANE 2012");
  EXPECT_EQ(FInformation->GetAnnee(), "2012");
  EXPECT_EQ(FInformation->GetComposant(), "CONTROLEUR");
  EXPECT_EQ(FInformation->GetProduit(), 4);
  EXPECT_EQ(FInformation->GetCodePays(), "fr");
  EXPECT_EQ(FInformation->GetVersion().EnChaine(), "10.0.5.3");
  // The sum is kept at 1 or above: -3 + 1 is -2 and gives 1, while 2 + 3 stays 5.
  EXPECT_EQ(FInformation->SommeMinimumUn(-3, 1), 1);
  EXPECT_EQ(FInformation->SommeMinimumUn(2, 3), 5);
}

TEST_F(InformationControleur, FormateLesVersionsSelonLeNombreEtLesOptions) {
  const struct {
    TypeVersion Version;
    int Nombre;
    uint8_t Options;
    const char* Attendu;
  } cas[] = {
      {TypeVersion({10, 0, 5, 3}), 4, 2, "Contrôleur KORVANE 2012 - 0.5.3"},
      {TypeVersion({10, 0, 5, 3}), 4, 0, "KORVANE 2012 - 0.5.3"},
      {TypeVersion({10, 0, 5, 3}), 2, 0, "KORVANE 2012 - 0.5.3"},
      {TypeVersion({10, 0, 5, 3}), 1, 0, "KORVANE 2012"},
      {TypeVersion({10, 0, 5, 3}), 0, 0, "KORVANE"},
      {TypeVersion({10, 0, 5, 3}), 0, 2, "Contrôleur KORVANE"},
      {TypeVersion({3, 1}), 2, 0, "KORVANE 3.1"},
      {TypeVersion({3, 1, 4}), 1, 0, "KORVANE 3.1"},
      {TypeVersion({3, 1, 4}), 3, 1, " 3.1.4"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(FInformation->FormaterVersion(c.Version, c.Nombre, c.Options), QString::fromUtf8(c.Attendu))
        << c.Version.EnChaine().toStdString() << " " << c.Nombre << " " << int(c.Options);
  EXPECT_EQ(FInformation->FormaterVersionApplication(4, 2), "Contrôleur KORVANE 2012 - 0.5.3");
  EXPECT_EQ(FInformation->FormaterVersionApplication(0, 0), "KORVANE");
  // The registered service is of kind 5, yet the text carries the label of kind 2, so the kind
  // comes from the call and not from the service.
  EXPECT_EQ(FInformation->FormaterVersionGenre(TypeVersion({10, 0, 5, 3}), 4, 2, 2), "Serveur KORVANE 2012 - 0.5.3");
}

// Kinds 3, 7 and 9 have no texts and no pictures: a gap in the numbering or a number past its end
// gives empty strings, not a default kind.
TEST(GenresProgrammes, DonnentLeursTextesEtLeursImages) {
  const struct {
    uint8_t Genre;
    const char* Texte;
    const char* Accueil;
    const char* APropos;
  } cas[] = {
      {0, "KORVANE Monoposte", "AccueilKVMonoposte_1024x1639", "APropos_KVMonoposte"},
      {1, "Client KORVANE", "AccueilVERerori_1024x1639", "APropos_VERerori"},
      {2, "Serveur KORVANE", "AccueilKVServeur", "APropos_KVServeur"},
      {3, "", "", ""},
      {4, "KORVANE.net", "AccueilKVNet", "APropos_KVNet"},
      {5, "Contrôleur KORVANE", "AccueilKVControleur", "APropos_KVControleur"},
      {6, "Service web KORVANE", "AccueilVAZodavedOra", "APropos_VAZodavedOra"},
      {7, "", "", ""},
      {9, "", "", ""},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(LibelleGenreKV(c.Genre, QStringLiteral("KORVANE")), QString::fromUtf8(c.Texte)) << int(c.Genre);
    // A height of 1000 has no picture of its own, so kinds 0 and 1 get the next size up, 1024. The
    // names of the other kinds carry no size.
    EXPECT_EQ(TGestionLogo::NomImageAccueil(c.Genre, 1000), QString::fromUtf8(c.Accueil)) << int(c.Genre);
    EXPECT_EQ(TGestionLogo::NomImageAPropos(c.Genre), QString::fromUtf8(c.APropos)) << int(c.Genre);
  }
  // The single-user and client pictures by monitor height; none above 1200.
  EXPECT_EQ(TGestionLogo::NomImageAccueil(0, 768), "AccueilKVMonoposte_768x1229");
  // A height equal to a picture's size takes that picture: 1200 is still served, and only
  // something taller falls back to the name without a size.
  EXPECT_EQ(TGestionLogo::NomImageAccueil(1, 1200), "AccueilVERerori_1200x1920");
  EXPECT_EQ(TGestionLogo::NomImageAccueil(0, 1440), "AccueilKVMonoposte");
  EXPECT_EQ(TGestionLogo::NomImageAccueil(5, 600), "AccueilKVControleur");
}

TEST_F(InformationControleur, LaBoiteAProposMontreLeProduitEtSaVersion) {
  EnregistrerAboutBox();
  std::unique_ptr<TAboutBox> boite(Fabriquer<TAboutBox>());
  EXPECT_EQ(boite->Caption(), "A propos");
  EXPECT_EQ(boite->ClientWidth(), 345);
  EXPECT_EQ(boite->ClientHeight(), 620);
  // This text comes from the information service that the fixture registers, with four version
  // parts and without the label of the kind, so the box has to be built while that service is in
  // place.
  EXPECT_EQ(boite->LabelProductName()->text(), "KORVANE 2012 - 0.5.3");
  EXPECT_EQ(boite->LabelVersion()->text(), "Version réseau française");
  EXPECT_EQ(boite->OkButton()->Caption(), "Fermer");
  EXPECT_FALSE(boite->ImageLogo()->pixmap().isNull());
  EXPECT_EQ(TexteVersionAPropos(TypePaysDistribution::ANGLETERRE), "Version réseau anglaise");
  EXPECT_EQ(TexteVersionAPropos(TypePaysDistribution::ITALIE), "Version réseau italienne");
  // A country without a text of its own gets the bare wording, with no adjective and no trailing
  // space.
  EXPECT_EQ(TexteVersionAPropos(TypePaysDistribution::SUISSE), "Version réseau");
}

TEST_F(InformationControleur, LaBoiteAProposNOuvreQueDesAdressesWebOuDeCourriel) {
  QList<QUrl> ouvertes;
  // The function that opens addresses is swapped for one that records them, so no browser or mail
  // program starts during the test. It is process-wide, and the former one is put back before the
  // assertion that could leave the test early.
  const TOuvrirAdresse ancienne = DefinirOuvertureShell([&](const QUrl& adresse) {
    ouvertes.append(adresse);
    return true;
  });
  EnregistrerAboutBox();
  std::unique_ptr<TAboutBox> boite(Fabriquer<TAboutBox>());
  // Typed without a scheme, this address must come out with https in front. The last line of the
  // test shows the other case, where an http address is left as it was written.
  boite->LabelWeb()->setText(QStringLiteral("www.brenmoor.com"));
  boite->LabelWebClick();
  boite->LabelEMail()->setText(QStringLiteral("assistance@brenmoor.com"));
  boite->LabelEMailClick();
  // Texts of the settings that are not such addresses start nothing.
  for (const char* texte : {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "-e evil", "ftp://x.org"}) {
    boite->LabelWeb()->setText(QString::fromLatin1(texte));
    boite->LabelWebClick();
  }
  for (const char* texte : {"a@b.com?attach=/etc/passwd", "--help", "x y@z.com"}) {
    boite->LabelEMail()->setText(QString::fromLatin1(texte));
    boite->LabelEMailClick();
  }
  DefinirOuvertureShell(ancienne);
  // One web and one mail address are expected; the eight refused texts between them must have
  // added nothing. This is an assertion because the next two lines index the list, which would be
  // out of range if an opening were missing.
  ASSERT_EQ(ouvertes.size(), 2);
  EXPECT_EQ(ouvertes[0].toString(), "https://www.brenmoor.com");
  EXPECT_EQ(ouvertes[1].toString(), "mailto:assistance@brenmoor.com");
  EXPECT_EQ(AdresseWeb(QStringLiteral("http://brenmoor.com/aide")).toString(), "http://brenmoor.com/aide");
}

// Two hives in a temporary folder, the store installed for the test.
class ParametresConnexionRegistre : public testing::Test {
 protected:
  // The store is installed before FRegistre reads or writes through it. TearDown uninstalls it
  // while the object still exists, so the process never keeps a pointer to a destroyed store.
  void SetUp() override {
    FMagasin = std::make_unique<TMagasinRegistreFichier>(FDossier.filePath("utilisateur"), FDossier.filePath("machine"));
    DefinirMagasinRegistre(FMagasin.get());
    FRegistre.SetRacine(TFormControleur::CleRegistre);
  }
  void TearDown() override { DefinirMagasinRegistre(nullptr); }
  void Ecrire(bool machine, const QString& nom, const QString& valeur) {
    // The helpers step down to the connection sub-key and then put the root back, because the
    // functions under test are handed a registry whose root is CleRegistre. A root left in the
    // sub-key would make the next call look one level too deep.
    FRegistre.SetRacine(TFormControleur::CleRegistre + SousCleConnexion);
    machine ? FRegistre.EcrireChaineMachine(nom, valeur) : FRegistre.EcrireChaineUtilisateur(nom, valeur);
    FRegistre.SetRacine(TFormControleur::CleRegistre);
  }
  void EcrireEntier(bool machine, const QString& nom, int valeur) {
    FRegistre.SetRacine(TFormControleur::CleRegistre + SousCleConnexion);
    machine ? FRegistre.EcrireEntierMachine(nom, valeur) : FRegistre.EcrireEntierUtilisateur(nom, valeur);
    FRegistre.SetRacine(TFormControleur::CleRegistre);
  }
  QString LireUtilisateur(const QString& nom) {
    FRegistre.SetRacine(TFormControleur::CleRegistre + SousCleConnexion);
    // The default is a text that no test writes, which tells a value that is missing from one that
    // is present but empty. The tests on removed names depend on that difference.
    const QString valeur = FRegistre.LireChaineUtilisateur(nom, QStringLiteral("<absent>"));
    FRegistre.SetRacine(TFormControleur::CleRegistre);
    return valeur;
  }
  // Members are destroyed in reverse order, so the folder, declared first, is deleted after the
  // store that keeps its files there.
  QTemporaryDir FDossier;
  std::unique_ptr<TMagasinRegistreFichier> FMagasin;
  TRegistreComposant FRegistre;
  TBRServeurControleur FServeur;
};

TEST_F(ParametresConnexionRegistre, SansValeursLeVerrouillageEstCoupeEtLesPortsSontCeuxParDefaut) {
  bool verrouillage = false;
  LireParametresConnexion(FServeur, verrouillage, FRegistre);
  EXPECT_FALSE(verrouillage);
  EXPECT_EQ(FServeur.GetPortUdpServeur(), "49300");
  EXPECT_EQ(FServeur.GetPortTcpServeur(), "49300");
  EXPECT_TRUE(FServeur.ActivationUdp);
  // Reading goes through the connection sub-key and has to leave the caller's root as it found it.
  EXPECT_EQ(FRegistre.Racine(), TFormControleur::CleRegistre);
  EXPECT_EQ(LireDateSauvegarde(DateSauvegardeParDefaut), QDateTime(QDate(2007, 2, 5), QTime(0, 0), Qt::UTC));
}

// The two hives hold different ports, 50001 for the user and 50002 for the machine, so the port
// read back tells which hive was used. Dates are written day first: 06/02/2007 is one day after
// 05/02/2007. In the last case a single second is enough for the user's hive to win, since an
// unreadable date counts as the earliest.
TEST_F(ParametresConnexionRegistre, LaRucheEcriteEnDernierPasseDEgaliteLaMachine) {
  const struct {
    const char* DateUtilisateur;
    const char* DateMachine;
    const char* PortAttendu;
  } cas[] = {
      {"06/02/2007 00:00:00", "05/02/2007 00:00:00", "50001"},  // the user's later
      {"05/02/2007 00:00:00", "05/02/2007 00:00:00", "50002"},  // equal: the machine
      {"01/01/2007 10:00:00", "05/02/2007 00:00:00", "50002"},
      {"pas une date", "05/02/2007 00:00:00", "50002"},  // the earliest
      {"05/02/2007 00:00:01", "pas une date", "50001"},
  };
  for (const auto& c : cas) {
    Ecrire(false, "Derniere Sauvegarde", QString::fromLatin1(c.DateUtilisateur));
    Ecrire(true, "Derniere Sauvegarde", QString::fromLatin1(c.DateMachine));
    Ecrire(false, "Port TCP Serveur", "50001");
    Ecrire(true, "Port TCP Serveur", "50002");
    // The lock flag differs between the hives as well, 1 for the user and 0 for the machine. It
    // must follow the port, which shows that the settings are taken together from one hive and not
    // mixed value by value.
    EcrireEntier(false, "Verrouillage automatique actif", 1);
    EcrireEntier(true, "Verrouillage automatique actif", 0);
    bool verrouillage = false;
    LireParametresConnexion(FServeur, verrouillage, FRegistre);
    EXPECT_EQ(FServeur.GetPortTcpServeur(), QString::fromLatin1(c.PortAttendu)) << c.DateUtilisateur;
    EXPECT_EQ(verrouillage, QByteArray(c.PortAttendu) == "50001") << c.DateUtilisateur;
  }
}

TEST_F(ParametresConnexionRegistre, LesAnciennesValeursServentPuisSontRemplacees) {
  // Only the older names are filled in. The reading must fall back on them, and the writing
  // further down must store the same ports under the current names and remove the old entries.
  EcrireEntier(false, "Port UDP Ecoute", 50010);
  EcrireEntier(false, "Premier Port TCP Ecoute", 50011);
  Ecrire(false, "Iconifier contrôleur", "1");
  Ecrire(false, "Derniere Sauvegarde", "06/02/2007 00:00:00");
  bool verrouillage = false;
  LireParametresConnexion(FServeur, verrouillage, FRegistre);
  EXPECT_EQ(FServeur.GetPortUdpServeur(), "50010");
  EXPECT_EQ(FServeur.GetPortTcpServeur(), "50011");
  // The time of the save is passed in, so the stored text can be compared exactly; with the
  // current time it could not.
  EcrireParametresConnexion(FServeur, true, FRegistre, QDateTime(QDate(2026, 12, 18), QTime(4, 5, 6)));
  EXPECT_EQ(LireUtilisateur("Port UDP Serveur"), "50010");
  EXPECT_EQ(LireUtilisateur("Port TCP Serveur"), "50011");
  EXPECT_EQ(LireUtilisateur("Derniere Sauvegarde"), "18/12/2026 04:05:06");
  for (const char* ancienne : {"Port UDP Ecoute", "Premier Port TCP Ecoute", "Iconifier contrôleur"})
    EXPECT_EQ(LireUtilisateur(QString::fromUtf8(ancienne)), "<absent>") << ancienne;
  // Read back: the same ports and the lock on, from the new values.
  TBRServeurControleur autre;
  // The flag starts as false and the server is a new one, so the true value and the two ports can
  // only come from what was just written to the registry.
  bool relu = false;
  LireParametresConnexion(autre, relu, FRegistre);
  EXPECT_EQ(autre.GetPortUdpServeur(), "50010");
  EXPECT_EQ(autre.GetPortTcpServeur(), "50011");
  EXPECT_TRUE(relu);
}

using TReponsesEssai = TReponsesFenetreEssai;

class FenetreControleur : public ParametresConnexionRegistre {
 protected:
  void SetUp() override {
    // The store, the information service and the message stack are registered before the window is
    // built. TearDown goes the other way and destroys the window first, so it can still reach them
    // while it closes.
    ParametresConnexionRegistre::SetUp();
    FInformation = IPtr<IInformationApplication>(Creer<TInformationApplicationKV>(QStringLiteral("CONTROLEUR"), uint8_t(5)));
    AjouterService<IInformationApplication>(FInformation.get());
    FReponses = IPtr<TReponsesEssai>(Creer<TReponsesEssai>());
    FPile = IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(FReponses.get()));
    AjouterService<IPileGestionMessageSimple>(FPile.get());
    FFenetre = std::make_unique<TFormControleur>();
    EnregistrerEcransFenetre(*FFenetre);
    // Port 0 lets the system pick a free port when the socket is bound, so these tests do not
    // collide with a running controller or with each other. A test that needs the real number asks
    // the transport for it afterwards.
    FFenetre->ImposerPorts(QStringLiteral("0"), QStringLiteral("0"));
    // The login dialog answers as the test says, without a user by default.
    FFenetre->Navigation().Acces.Connexion = [this](uint32_t, TGenreAcces genre, uint32_t& numero) {
      // The request is recorded before the answer is given, so Connexions counts the questions
      // asked, refused ones included. With NumeroConnexion left at 0 an accepted login names no
      // user, and the window stays locked.
      Connexions << genre;
      numero = NumeroConnexion;
      return AccepterConnexion;
    };
  }
  void TearDown() override {
    FFenetre.reset();
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    ParametresConnexionRegistre::TearDown();
  }
  IPtr<IInformationApplication> FInformation;
  IPtr<TReponsesEssai> FReponses;
  IPtr<IPileGestionMessageSimple> FPile;
  std::unique_ptr<TFormControleur> FFenetre;
  QList<TGenreAcces> Connexions;
  bool AccepterConnexion = true;
  uint32_t NumeroConnexion = 0;
};

TEST_F(FenetreControleur, LeTitreDitActiveExactementPendantQueTcpEstActif) {
  EXPECT_EQ(FenetrePrincipale(), FFenetre.get());
  EXPECT_EQ(FFenetre->LabelTitre()->text(), "Contrôleur KORVANE désactivé");
  EXPECT_EQ(FFenetre->ButtonArretDemarrage()->Caption(), "Activer le contrôleur");
  EXPECT_EQ(FFenetre->GetNumeroUtilisateurConnecte(), 0u);
  // The window has not been shown yet. That is what lets the start go through without a login
  // here; the same call on a shown window asks for the supervisor.
  FFenetre->Demarrer();
  // The start-up request passes the locked window without a login.
  EXPECT_TRUE(Connexions.isEmpty());
  ASSERT_TRUE(FFenetre->Serveur()->EstTcpActif()) << qPrintable(FReponses->Messages.join('\n'));
  EXPECT_EQ(FFenetre->LabelTitre()->text(), "Contrôleur KORVANE activé");
  EXPECT_EQ(FFenetre->ButtonArretDemarrage()->Caption(), "Désactiver le contrôleur");
  EXPECT_EQ(FFenetre->windowTitle(), "Contrôleur KORVANE 2012 - 0.5.3");
  // No data server connected: no question, out of service (a shown window asks the login).
  FFenetre->show();
  FFenetre->BtnActivationClick();
  EXPECT_FALSE(FFenetre->Serveur()->EstTcpActif());
  EXPECT_EQ(FFenetre->LabelTitre()->text(), "Contrôleur KORVANE désactivé");
  EXPECT_TRUE(FReponses->Messages.isEmpty());
  FFenetre->BtnActivationClick();
  EXPECT_TRUE(FFenetre->Serveur()->EstTcpActif());
  // Locked, each click asked the supervisor's login first (the answer logs nobody in here, so
  // showing the current display again asks its tab's login too).
  ASSERT_FALSE(Connexions.isEmpty());
  EXPECT_EQ(Connexions.first(), TGenreAcces::Superviseur);
  // Counted by kind and not by the size of the list, because the login asked for the tab is
  // recorded there too under another kind. The two are the click that stopped the controller and
  // the one that started it again.
  EXPECT_EQ(Connexions.count(TGenreAcces::Superviseur), 2);
  // A refused login leaves the controller in service.
  AccepterConnexion = false;
  // The refusal has to come before any change: the transports stay up and the title keeps saying
  // so, with no stop followed by a restart.
  FFenetre->BtnActivationClick();
  EXPECT_TRUE(FFenetre->Serveur()->EstTcpActif());
  EXPECT_EQ(FFenetre->LabelTitre()->text(), "Contrôleur KORVANE activé");
}

TEST_F(FenetreControleur, UnClicSurLeBoutonMetHorsService) {
  FFenetre->Demarrer();
  ASSERT_TRUE(FFenetre->Serveur()->EstTcpActif());
  FFenetre->show();
  // The click below is sent as mouse events to the button, which also checks that the button is
  // wired to its handler. Calling BtnActivationClick directly, as the test above does, leaves that
  // out. The window is activated first and the test stops here if it does not become active.
  FFenetre->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(FFenetre.get()));
  // Locked: the click asks the supervisor's login, then puts the controller out of service.
  QTest::mouseClick(FFenetre->ButtonArretDemarrage(), Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_FALSE(Connexions.isEmpty());
  EXPECT_EQ(Connexions.first(), TGenreAcces::Superviseur);
  EXPECT_FALSE(FFenetre->Serveur()->EstTcpActif());
}

TEST_F(FenetreControleur, UneFenetreMontreeEtVerrouilleeQuiSeDetruitNeDemandeAucuneConnexion) {
  FFenetre->Demarrer();
  ASSERT_TRUE(FFenetre->Serveur()->EstTcpActif()) << qPrintable(FReponses->Messages.join('\n'));
  FFenetre->show();
  // Destroyed here and not in TearDown, so that the record of logins can still be examined
  // afterwards. A display refreshed during the destruction would otherwise ask for a login that
  // nobody could see.
  FFenetre.reset();
  EXPECT_TRUE(Connexions.isEmpty());
}

TEST_F(FenetreControleur, UneFenetreMontreeDemandeLaConnexionDuSuperviseurAvantLaMiseEnService) {
  FFenetre->show();
  // Annuler: out of service, still locked.
  AccepterConnexion = false;
  FFenetre->Demarrer();
  // One request in all: after the refusal the start gives up, without asking again for the tab or
  // showing a message.
  EXPECT_EQ(Connexions, QList<TGenreAcces>{TGenreAcces::Superviseur});
  EXPECT_FALSE(FFenetre->Serveur()->EstTcpActif());
  EXPECT_EQ(FFenetre->LabelTitre()->text(), "Contrôleur KORVANE désactivé");
  EXPECT_TRUE(FFenetre->EstVerrouille());
  EXPECT_TRUE(FFenetre->ImageVerrouillage()->isVisible());
  EXPECT_TRUE(FReponses->Messages.isEmpty()) << qPrintable(FReponses->Messages.join('\n'));
  // The supervisor logs in: in service.
  TServicesUTIEssai::Enregistrer();
  TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  // Brings a user base whose supervisor has a real number. Giving that number as the answer of the
  // login is what unlocks the window, unlike the default 0.
  TEcransControleurEssai env;
  AccepterConnexion = true;
  NumeroConnexion = env.Superviseur;
  FFenetre->Demarrer();
  // The refused request and this one make two. Once the supervisor is logged in, showing the
  // plannings' list asks for nothing more.
  EXPECT_EQ(Connexions.size(), 2);
  ASSERT_TRUE(FFenetre->Serveur()->EstTcpActif()) << qPrintable(env.Messages().join('\n'));
  EXPECT_FALSE(FFenetre->EstVerrouille());
  EXPECT_TRUE(FFenetre->windowTitle().endsWith(" connecté")) << qPrintable(FFenetre->windowTitle());
  // In service, the first screen: the plannings' list.
  ASSERT_TRUE(FFenetre->Navigation().EcranCourant());
  EXPECT_EQ(FFenetre->Navigation().EcranCourant()->objectName(), "TFrameListeProfilsServeur");
  // env is a local object and dies at the end of the test, before TearDown runs. The window is
  // released here so that it closes while the user base behind its screen still exists.
  FFenetre.reset();
}

TEST_F(FenetreControleur, LesMenusPortentLeursTextes) {
  const struct {
    const char* Nom;
    const char* Texte;
  } cas[] = {
      {"CmdEnregistrerLeService", "Créer le service Windows associé"},
      {"CmdDesEnregistrerLeService", "Supprimer le service Windows associé"},
      {"CmdDesEnregistrerLesServices", "Supprimer tous les services Windows KORVANE"},
      {"CmdModifierMotDePasse", "Modifier le mot de passe ..."},
      {"CmdQuitter", "Quitter"},
      {"CmdActiverDesactiverVerrouillageAuto", "Activer le verrouillage automatique de l'application (3 min. d'inactivité)"},
      {"CmdMessagerieElectronique", "Messagerie électronique"},
      {"CmdGererProfilsMessagerie", "Gérer les profils de messagerie"},
      {"CmdAssistance", "Poser une question au service d'assistance de BRENMOOR"},
      {"CmdMAJKV", "Mettre à jour KORVANE"},
      {"CmdAfficherJournalEvenements", "Ouvrir le journal d'évènements du contrôleur KORVANE"},
      {"CmdApropos", "A propos ..."},
      {"CmdTestServiceBaseUTI", "Test services base utilisateurs"},
  };
  for (const auto& c : cas) {
    TBRMenuItem* item = FFenetre->Commande(QString::fromLatin1(c.Nom));
    ASSERT_TRUE(item) << c.Nom;
    EXPECT_EQ(item->text(), QString::fromUtf8(c.Texte)) << c.Nom;
  }
  for (const char* nom : {"CmdGererProfilsMessagerie", "CmdMAJKV", "CmdActiverDesactiverMAJAuto", "CmdAssistance", "CmdModifierMotDePasse",
                          "CmdMessagerieElectronique", "CmdMessagerieElectroniqueSav"})
    EXPECT_TRUE(FFenetre->Commande(QString::fromLatin1(nom))->isEnabled()) << nom;
  // The lock hint promises the automatic lock only while it is on.
  EXPECT_FALSE(FFenetre->BoutonVerrou()->toolTip().contains("3 minutes"));
  // The caption names what the next click will do, so switching the automatic lock on turns the
  // text from activating into deactivating, and the hint of the lock button changes along with it.
  FFenetre->CmdActiverDesactiverVerrouillageAutoClick();
  EXPECT_TRUE(FFenetre->VerrouillageAutomatique());
  EXPECT_TRUE(FFenetre->BoutonVerrou()->toolTip().contains("Ce verrouillage est automatique après 3 minutes"));
  EXPECT_EQ(FFenetre->Commande("CmdActiverDesactiverVerrouillageAuto")->text(),
            "Désactiver le verrouillage automatique de l'application");
}

TEST_F(FenetreControleur, RemplitLeRecordDHoteEtDetecteUnAutreControleur) {
  TypeEnvoiHostServeur host;
  // An old value is put in first to show that the field is emptied by the call, and not merely
  // left as it was.
  host.NomFichier = QStringLiteral("ancien");
  FFenetre->ServeurRemplirHost(host);
  EXPECT_EQ(host.NomFichier.Texte(), "");
  EXPECT_EQ(host.VersionBase.NomApplication.Texte(), "KORVANE");
  EXPECT_EQ(host.VersionBase.NoVersion, 10u);
  EXPECT_EQ(host.VersionBase.NoSousVersion, 0u);
  EXPECT_EQ(host.VersionBase.NoRelease, 5u);
  EXPECT_EQ(host.VersionBase.NoSousRelease, 3u);

  FFenetre->Demarrer();
  ASSERT_TRUE(FFenetre->Serveur()->EstTcpActif());
  // The controller was started with port 0, so a fixed number is set after the start to give the
  // message a known port. The detection is then called by hand with an address; a later test gets
  // the same message from a real second controller.
  FFenetre->Serveur()->SetPortUdpServeur(QStringLiteral("49300"));
  FFenetre->ServeurSurDetectionServeurPresent(QStringLiteral("127.0.0.1"));
  EXPECT_FALSE(FFenetre->Serveur()->EstTcpActif());
  EXPECT_FALSE(FFenetre->Serveur()->EstActifUdp());
  EXPECT_EQ(FFenetre->LabelTitre()->text(), "Contrôleur KORVANE désactivé");
  ASSERT_EQ(FReponses->Messages.size(), 1);
  EXPECT_EQ(FReponses->Messages[0],
            "Impossible d'activer ce contrôleur : détection d'un autre Contrôleur KORVANE à l'adresse 127.0.0.1 avec "
            "le même port d'écoute (49300) !");
}

TEST_F(FenetreControleur, FermerSansPairNeDemandeRienEtEnregistreLesReglages) {
  FFenetre->Demarrer();
  FFenetre->show();
  EXPECT_TRUE(FFenetre->close());
  EXPECT_TRUE(FReponses->Messages.isEmpty());
  EXPECT_FALSE(FFenetre->Serveur()->EstTcpActif());
  // The ports of the run stay out of the settings; the lock flag is written.
  EXPECT_EQ(LireUtilisateur("Port TCP Serveur"), "49300");
  // The date saved is the time of the closing and cannot be predicted, so the test only checks
  // that one was written.
  EXPECT_NE(LireUtilisateur("Derniere Sauvegarde"), "<absent>");
}

TEST(FermerFenetresSecondaires, FermeLesFenetresSecondairesSaufLaFenetreMaitre) {
  QWidget maitre;
  maitre.show();
  QDialog modale;
  modale.setModal(true);
  modale.show();
  QDialog attente;
  // Never shown, yet it must be cancelled: this dialog is recognised by its object name. The next
  // one, hidden and unnamed, shows that a hidden dialog is otherwise left alone.
  attente.setObjectName(QStringLiteral("AttenteReponseServeur"));
  QDialog cachee;
  QDialog profil;
  // A visible dialog that is picked out by its name and gets an Escape key instead of a cancel
  // result, as the plain widget below does.
  profil.setObjectName(QStringLiteral("FicheProfile"));
  profil.show();
  QWidget autre;  // not a form
  autre.show();
  int echappements = 0;
  struct TCompteur : QObject {
    int* Nombre;
    explicit TCompteur(int* n) : Nombre(n) {}
    // Counts the Escape keys that reach a watched widget. Returning false lets the event go on to
    // the widget itself, so the filter does not change how the window reacts.
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) ++*Nombre;
      return false;
    }
  } compteur(&echappements);
  autre.installEventFilter(&compteur);
  profil.installEventFilter(&compteur);

  EXPECT_TRUE(FermerFenetresSecondaires(&maitre));
  EXPECT_FALSE(modale.isVisible());
  EXPECT_EQ(ModalResultFenetre(&modale), ResultatModal::Annuler);
  EXPECT_EQ(ModalResultFenetre(&attente), ResultatModal::Annuler);
  EXPECT_NE(ModalResultFenetre(&cachee), ResultatModal::Annuler);
  EXPECT_NE(ModalResultFenetre(&profil), ResultatModal::Annuler);
  // Empties the event queue, so whatever was posted to the two watched windows has arrived before
  // the count is read. Two keys are expected, one for each of them.
  QCoreApplication::processEvents();
  EXPECT_EQ(echappements, 2);
  EXPECT_FALSE(autre.isVisible());
  EXPECT_FALSE(profil.isVisible());
  EXPECT_TRUE(maitre.isVisible());
}

}  // namespace

namespace {

TEST_F(FenetreControleur, LeVerrouillageVientAuTourDInactiviteSuivantPuisRendLaMethodePrecedente) {
  auto* application = Creer<TApplicationDBBrenmoor>();
  application->EnregistrerInstance();
  int precedente = 0;
  // Stands for the idle method that was in place before the lock. The counter shows when it is
  // called again, and so when the lock has handed the idle turn back.
  application->SetSurAttente([&precedente] { ++precedente; });
  TServicesUTIEssai::Enregistrer();
  // The screens' environment brings its own message recorder.
  TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  TEcransControleurEssai env;
  FFenetre->SetUtilisateurConnecte(env.Superviseur);
  EXPECT_EQ(FFenetre->GetNumeroUtilisateurConnecte(), env.Superviseur);
  QDialog secondaire;
  secondaire.show();
  IPtr<TControleurActiviteUtilisateurControleur> veille(Creer<TControleurActiviteUtilisateurControleur>());
  veille->Verrouiller();
  EXPECT_FALSE(secondaire.isVisible());
  EXPECT_EQ(FFenetre->GetNumeroUtilisateurConnecte(), env.Superviseur);  // not inside the lock
  // Calls the idle method currently installed, which at this point is the one set by the lock. The
  // lock had closed the secondary window at once but left the logout for this turn.
  application->GetSurAttente()();                                         // the next idle turn
  EXPECT_EQ(FFenetre->GetNumeroUtilisateurConnecte(), 0u);
  // The main window is never shown in this test, so isVisible would be false whatever happened.
  // isVisibleTo asks whether the picture would show if its window did.
  EXPECT_TRUE(FFenetre->ImageVerrouillage()->isVisibleTo(FFenetre.get()));
  // Still 0: the turn that performed the lock did not also run the former method. The next call
  // reaches it, which proves that it was put back.
  EXPECT_EQ(precedente, 0);
  application->GetSurAttente()();
  EXPECT_EQ(precedente, 1);
  // Released before the application object, whose idle method it had replaced for a while.
  veille = nullptr;
  LibererApplicationBrenmoor();
}

TEST_F(FenetreControleur, LesOngletsDemandentLaConnexionPuisMontrentLEcranEtLeBoutonVerrouille) {
  TServicesUTIEssai::Enregistrer();
  // The screens' environment brings its own message recorder.
  TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  TEcransControleurEssai env;
  FFenetre->resize(1000, 700);
  FFenetre->show();
  TBRControleOngletsEtAffichages* barre = FFenetre->BarreOnglets();
  ASSERT_TRUE(barre);
  EXPECT_EQ(barre->GetOnglets(), FFenetre->Navigation().Onglets());
  EXPECT_EQ(barre->GetOnglets()->Nombre(), 4);
  EXPECT_TRUE(FFenetre->EstVerrouille());
  EXPECT_TRUE(FFenetre->ImageVerrouillage()->isVisible());
  // Locked: the users' list asks the supervisor's login; refused, nothing shows.
  AccepterConnexion = false;
  TNavigationControleur& navigation = FFenetre->Navigation();
  navigation.Acces.SetActionUtilisateur(true);
  EXPECT_FALSE(navigation.AfficherAffichage(QStringLiteral("UTLS"), QStringLiteral("LST_UTIL"), false));
  // A single request, of the supervisor's kind, even though the display was refused; the test goes
  // on to check that no screen was created.
  EXPECT_EQ(Connexions, QList<TGenreAcces>{TGenreAcces::Superviseur});
  EXPECT_FALSE(navigation.EcranCourant());
  // Accepted: the supervisor is logged in, the screen covers the screen area, the title names it.
  AccepterConnexion = true;
  NumeroConnexion = env.Superviseur;
  navigation.Acces.SetActionUtilisateur(true);
  ASSERT_TRUE(navigation.AfficherAffichage(QStringLiteral("UTLS"), QStringLiteral("LST_UTIL"), false));
  EXPECT_EQ(FFenetre->GetNumeroUtilisateurConnecte(), env.Superviseur);
  EXPECT_EQ(FFenetre->GetLoginUtilisateurConnecte().GetValeur(), "SPR");
  ASSERT_TRUE(navigation.EcranCourant());
  EXPECT_EQ(navigation.EcranCourant()->objectName(), "TFicheListeUtilisateurs");
  EXPECT_EQ(navigation.EcranCourant()->parentWidget(), FFenetre->ZoneEcran());
  EXPECT_EQ(navigation.EcranCourant()->size(), FFenetre->ZoneEcran()->size());
  EXPECT_FALSE(FFenetre->ImageVerrouillage()->isVisible());
  EXPECT_TRUE(FFenetre->windowTitle().endsWith(" connecté")) << qPrintable(FFenetre->windowTitle());
  EXPECT_EQ(TrouverUtilisateurConnecte(navigation.EcranCourant()), FFenetre.get());
  // The lock button locks at once: the screen goes, the picture covers the area.
  QPointer<QWidget> ecran = navigation.EcranCourant();
  FFenetre->BoutonVerrouClick();
  EXPECT_TRUE(FFenetre->EstVerrouille());
  EXPECT_TRUE(FFenetre->GetLoginUtilisateurConnecte().GetValeur().isEmpty());
  EXPECT_TRUE(FFenetre->ImageVerrouillage()->isVisible());
  // The screen is deleted through a deferred delete event, and this test runs no event loop that
  // would deliver it. Sending these events by hand completes the deletion; without this line the
  // pointer would still be set below.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(ecran);
  EXPECT_FALSE(FFenetre->windowTitle().contains("connecté"));
  // Locked, the button asks the login of the current tab again.
  FFenetre->BoutonVerrouClick();
  // The refused request, the accepted one and this one. The answer still carries the supervisor's
  // number, so the window unlocks and the screen of the current tab comes back.
  EXPECT_EQ(Connexions.size(), 3);
  EXPECT_FALSE(FFenetre->EstVerrouille());
  ASSERT_TRUE(navigation.EcranCourant());
  // The connection settings' display shows the window's own settings screen.
  ASSERT_TRUE(navigation.AfficherAffichage(QStringLiteral("PRM_CNX"), QStringLiteral("LISTE"), false));
  EXPECT_TRUE(dynamic_cast<TFicheParametresControleur*>(navigation.EcranCourant()));
}

TEST_F(FenetreControleur, UneCommandeProtegeeDUneFenetreVerrouilleeDemandeLaConnexion) {
  // The switch may be on or off when the test begins, so its state is remembered, the expected
  // caption is worked out from the state in force, and the last line turns it back if the command
  // changed it.
  const bool avant = GetMAJAutomatiqueActive();
  TBRMenuItem* commande = FFenetre->Commande("CmdActiverDesactiverMAJAuto");
  const QString texteInitial = commande->text();
  AccepterConnexion = false;
  FFenetre->CmdActiverDesactiverMAJAutoClick();
  // The command asks for the login before it acts. When it is refused, both the switch and the
  // caption must be exactly as before.
  EXPECT_EQ(Connexions, QList<TGenreAcces>{TGenreAcces::Superviseur});
  EXPECT_EQ(GetMAJAutomatiqueActive(), avant);
  EXPECT_EQ(commande->text(), texteInitial);  // the command did not run
  AccepterConnexion = true;
  FFenetre->CmdActiverDesactiverMAJAutoClick();
  EXPECT_EQ(Connexions.size(), 2);
  // It ran: the caption follows the switch.
  EXPECT_EQ(commande->text(), GetMAJAutomatiqueActive() ? "Désactiver la mise à jour automatique"
                                                        : "Activer la mise à jour automatique");
  if (GetMAJAutomatiqueActive() != avant) BasculerMAJAutomatique();
}

}  // namespace

namespace {

// The whole run in this process, on temporary folders, stopped once started.
class TApplicationControleurEssai : public TApplicationControleur {
 protected:
  // Does nothing here, so no check of the installation can stop a run that works on temporary
  // folders.
  void VerifierInstallation() override {}
};

class ApplicationEnProcessus : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(FDossier.filePath("run")));
    // The run folder is used below as XDG_RUNTIME_DIR, which must belong to the user and be closed
    // to everyone else; Qt complains about wider permissions.
    QFile::setPermissions(FDossier.filePath("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (const auto& [nom, valeur] : Variables()) {
      // Keeps the former value of each variable. qgetenv gives a null array for a variable that
      // does not exist, which differs from an empty one, and TearDown uses this to choose between
      // removing the variable and restoring its text.
      FAnciennes.append({nom, qgetenv(nom)});
      qputenv(nom, valeur.toLocal8Bit());
    }
    FMagasin = std::make_unique<TMagasinRegistreFichier>(FDossier.filePath("utilisateur"), FDossier.filePath("machine"));
    DefinirMagasinRegistre(FMagasin.get());
  }
  void TearDown() override {
    // The application's registry is released before the store is uninstalled, so it does not
    // outlive the store it works on.
    LibererRegistreApplication();
    DefinirMagasinRegistre(nullptr);
    for (const auto& [nom, valeur] : FAnciennes) {
      if (valeur.isNull()) qunsetenv(nom);
      else qputenv(nom, valeur);
    }
  }
  QList<std::pair<const char*, QString>> Variables() const {
    // The data, run and program folders all point into the temporary folder, and both ports are 0
    // so the system picks free ones. The last variable makes the program stop by itself once
    // started, which is why Executer returns in these tests.
    return {{"XDG_DATA_HOME", FDossier.filePath("donnees")},
            {"XDG_RUNTIME_DIR", FDossier.filePath("run")},
            {"KV_DONNEES_COMMUNES", FDossier.filePath("commun")},
            {"KV_REPERTOIRE_PROGRAMME", FDossier.filePath("programme")},
            {"KVCONTROLEUR_PORT_TCP", "0"},
            {"KVCONTROLEUR_PORT_UDP", "0"},
            {"KVCONTROLEUR_ARRET_APRES_DEMARRAGE", "1"}};
  }
  QString FichierBase() const {
    // The folder is named after the running executable without its extension, so the path is
    // worked out from the test program and not written in full.
    return FDossier.filePath(QStringLiteral("donnees/Brenmoor/") + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                             QStringLiteral("-10-TApplicationControleur/DudEruRA2012.profils"));
  }
  // Declared first and therefore destroyed last, after the store whose files it holds.
  QTemporaryDir FDossier;
  QList<std::pair<const char*, QByteArray>> FAnciennes;
  std::unique_ptr<TMagasinRegistreFichier> FMagasin;
};

// Listed in the order of registration. Each inner list is one step, so the entry with two
// identifiers stands for two services registered together; the comparison checks the grouping as
// well as the order.
const QList<QList<TGUID>> EnregistrementsAttendus = {
    {"{1BDF5D05-4FA1-4F53-8A36-8E61D8EABA88}"_guid}, {"{61D38BE1-8361-4210-A72C-F5B20F6DD396}"_guid},
    {"{DA2A1438-2E27-402D-9781-EA0A61FE00FE}"_guid}, {"{BA438C2C-D1FB-4457-82B3-52BF1C57E4E1}"_guid},
    {"{82CD5F7D-0452-4735-A581-B3FB0563599B}"_guid}, {"{86D044D6-FE7E-4514-A3D7-0A88B8DB5A63}"_guid},
    {"{963E875E-9014-4F46-8E76-BC030FBE1F9A}"_guid}, {"{D09363FC-8294-4D66-A265-3EEFB0E4EA25}"_guid},
    {"{56456DC1-F35D-45B6-9B82-E6DA9D29EDFE}"_guid, "{783C5CAB-2AAC-4BDD-9289-F35B5E566B7A}"_guid},
    {"{67DCD5DF-C569-45F7-A1B5-102C96758BC6}"_guid}, {"{4BB83311-72B8-4400-A065-56720087C40D}"_guid},
};

TEST_F(ApplicationEnProcessus, EnregistreSesServicesDansLOrdreEtNEnLaisseAucunApresLaFin) {
  auto* application = Creer<TApplicationControleurEssai>();
  application->EnregistrerInstance();
  EXPECT_EQ(application->GetIdentifiantServiceNT(), "CTRLKV100Service");
  EXPECT_EQ(application->GetTitreServiceNT(), "Ctrl KV100");
  EXPECT_EQ(application->GetGroupeServiceNT(), "KORVANE");
  EXPECT_EQ(application->Executer(), 0);
  EXPECT_EQ(application->Enregistrements(), EnregistrementsAttendus);
  EXPECT_TRUE(QFile::exists(FichierBase()));
  // The application object still exists after Executer and can tell what it registered and
  // removed, but the dictionary must no longer hold any of those services.
  for (const QList<TGUID>& guids : EnregistrementsAttendus)
    for (const TGUID& guid : guids) EXPECT_FALSE(TSingletonDictionnaireExtensions::GetExtension(guid)) << guid.ToString().toStdString();
  const QList<TGUID> retraits = application->Retraits();
  // The settings store goes after the window, before the product's level.
  const qsizetype parametres = retraits.indexOf("{82CD5F7D-0452-4735-A581-B3FB0563599B}"_guid);
  EXPECT_GT(parametres, retraits.indexOf("{4BB83311-72B8-4400-A065-56720087C40D}"_guid));
  EXPECT_LT(parametres, retraits.indexOf("{61D38BE1-8361-4210-A72C-F5B20F6DD396}"_guid));
  // The first service registered is the last to be removed, so the others can count on it until
  // they are gone themselves.
  EXPECT_EQ(retraits.last(), "{1BDF5D05-4FA1-4F53-8A36-8E61D8EABA88}"_guid);
  EXPECT_FALSE(GetService<IPileGestionMessageSimple>());
  LibererApplicationBrenmoor();
}

TEST_F(ApplicationEnProcessus, UneBaseQuiNeSOuvrePasArreteLeDemarrageEtLibereTout) {
  auto* application = Creer<TApplicationControleurEssai>();
  application->EnregistrerInstance();
  // The application has not run yet, so the folder of its base does not exist. It has to be
  // created before the file can be opened for writing.
  QDir().mkpath(QFileInfo(FichierBase()).absolutePath());
  QFile base(FichierBase());
  ASSERT_TRUE(base.open(QIODevice::WriteOnly));
  // A file of one repeated byte is present but is not a usable base. That is a different case from
  // a missing file, which the run of the previous test creates by itself.
  base.write(QByteArray(4096, '\x5A'));
  base.close();
  // The failure shows in the exit code, and the start must still undo what it had registered up to
  // then: the lines below look for leftover services and a leftover window.
  EXPECT_NE(application->Executer(), 0);
  for (const QList<TGUID>& guids : EnregistrementsAttendus)
    for (const TGUID& guid : guids) EXPECT_FALSE(TSingletonDictionnaireExtensions::GetExtension(guid)) << guid.ToString().toStdString();
  EXPECT_FALSE(FenetrePrincipale());
  LibererApplicationBrenmoor();
}

// Where someone can answer (a display), in window mode only.
class TApplicationControleurDialogue : public TApplicationControleurEssai {
 public:
  // Each case sets this before Executer; PeutDialoguer then answers with it, whatever display the
  // machine running the tests has.
  bool Dialogue = true;

 protected:
  bool PeutDialoguer() const override { return Dialogue; }
};

TEST_F(ApplicationEnProcessus, UneMiseAJourLanceeAuDemarrageArreteLeProgrammeAvantLaBase) {
  struct TCas {
    bool Dialogue, Service, Installeur;
    int Verifications;
    bool Base;
  };
  // The check for an update runs only when someone can answer and the program is not a service. In
  // the first case it reports a launched installer, so the program ends before the base is
  // created. In the second it reports none and the base appears. In the last two the installer
  // flag is set as well, but the check is not called, so it has no effect and the base is created.
  for (const TCas& cas : {TCas{true, false, true, 1, false}, TCas{true, false, false, 1, true},
                          TCas{false, false, true, 0, true}, TCas{true, true, true, 0, true}}) {
    // The presence of the file is the evidence for each case, so the one left by the previous turn
    // has to go first.
    QFile::remove(FichierBase());
    auto* application = Creer<TApplicationControleurDialogue>();
    application->EnregistrerInstance();
    application->Dialogue = cas.Dialogue;
    // This flag belongs to the process and not to the application object, so it is set back to
    // false right after the run, before the next turn.
    ServiceNTBrenmoor().DefinirEstLance(cas.Service);
    int verifications = 0;
    application->VerifierMiseAJour = [&] {
      ++verifications;
      return cas.Installeur;
    };
    // Stopping for an update is a normal end and not a failure, so the exit code is 0 in all four
    // cases.
    EXPECT_EQ(application->Executer(), 0);
    ServiceNTBrenmoor().DefinirEstLance(false);
    EXPECT_EQ(verifications, cas.Verifications) << cas.Dialogue << cas.Service;
    EXPECT_EQ(QFile::exists(FichierBase()), cas.Base) << cas.Dialogue << cas.Service;
    for (const QList<TGUID>& guids : EnregistrementsAttendus)
      for (const TGUID& guid : guids) EXPECT_FALSE(TSingletonDictionnaireExtensions::GetExtension(guid));
    LibererApplicationBrenmoor();
  }
}

}  // namespace

#include <QLineEdit>
#include <QListWidget>

namespace {

TEST_F(FenetreControleur, LesTextesDeLEcranDesParametresTiennentDansLeursCadres) {
  TFicheParametresControleur ecran(nullptr, FFenetre.get());
  // Fixed addresses replace those of the machine, so the layout measured below does not depend on
  // its network cards. Two of them give the label its longer, plural text.
  ecran.ListerAdresses = [] { return QStringList{QStringLiteral("192.168.1.10"), QStringLiteral("10.0.0.2")}; };
  ecran.Actualiser();
  const QList<QLabel*> labels = ecran.findChildren<QLabel*>();
  // Guards the loop below: if the search found no labels, the loop would pass without checking
  // anything.
  ASSERT_GE(labels.size(), 10);
  for (const QLabel* label : labels) {
    const QRect dedans = label->parentWidget()->rect();
    EXPECT_TRUE(dedans.contains(label->geometry())) << qPrintable(label->objectName());
    // The height a wrapped label needs depends on the width it was given, so it is computed for
    // that width. A label on one line needs the height of its size hint.
    const int hauteur = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
    EXPECT_GE(label->height(), hauteur) << qPrintable(label->objectName());
    // A wrapped label may be narrower than its text, so 0 is asked of it and the test passes; any
    // other label must be as wide as its text.
    EXPECT_GE(label->width(), label->wordWrap() ? 0 : label->sizeHint().width()) << qPrintable(label->objectName());
  }
  // The explanations wrap on two lines at least, the boxes and the button do not overlap.
  for (const char* nom : {"Commentaire1", "Commentaire2"}) {
    const QLabel* commentaire = ecran.findChild<QLabel*>(QString::fromLatin1(nom));
    ASSERT_TRUE(commentaire);
    EXPECT_GE(commentaire->height(), 2 * commentaire->fontMetrics().height()) << nom;
  }
  const QWidget* udp = ecran.findChild<QWidget*>("TesselPanelParamUdp");
  const QWidget* tcp = ecran.findChild<QWidget*>("TesselPanelParamTcp");
  ASSERT_TRUE(udp && tcp);
  // Checks the order from top to bottom, the UDP box, the TCP box and then the button, with strict
  // comparisons so that no edge is shared.
  EXPECT_LT(udp->geometry().bottom(), tcp->geometry().top());
  EXPECT_LT(tcp->geometry().bottom(), ecran.BtnDefaut()->geometry().top());
  EXPECT_TRUE(ecran.rect().contains(ecran.BtnDefaut()->geometry()));
}

TEST_F(FenetreControleur, LEcranDesParametresDeConnexionSuitLeServeur) {
  TFicheParametresControleur ecran(nullptr, FFenetre.get());
  ecran.ListerAdresses = [] { return QStringList{QStringLiteral("192.168.1.10")}; };
  ecran.Actualiser();
  // The label is singular for one address and becomes plural when the second list, with two, is
  // shown.
  EXPECT_EQ(ecran.LabelAdresseIp()->text(), "Adresse IP :");
  ecran.ListerAdresses = [] { return QStringList{QStringLiteral("192.168.1.10"), QStringLiteral("10.0.0.2")}; };
  ecran.Actualiser();
  EXPECT_EQ(ecran.LabelAdresseIp()->text(), "Adresses IP :");
  ASSERT_EQ(ecran.ListAdressesIp()->count(), 2);
  EXPECT_EQ(ecran.ListAdressesIp()->item(1)->text(), "10.0.0.2");
  EXPECT_EQ(ecran.PanelSaisiePortTCP()->text(), "0");  // the ports of this run
  EXPECT_EQ(ecran.LabelValeurPortTcp()->text(), "0");
  EXPECT_TRUE(ecran.PanelSaisiePortUDP()->isEnabled());
  EXPECT_TRUE(ecran.BtnDefaut()->isEnabled());
  // Out of service, the defaults come back.
  ecran.BtnDefautClick();
  EXPECT_EQ(ecran.PanelSaisiePortUDP()->text(), "49300");
  EXPECT_EQ(ecran.PanelSaisiePortTCP()->text(), "49300");
  // In service: nothing to change.
  FFenetre->ImposerPorts(QStringLiteral("0"), QStringLiteral("0"));
  // The defaults restored above had replaced the ports by 49300. They are imposed as 0 again just
  // before this start, so the test does not bind a fixed port.
  FFenetre->Demarrer();
  ASSERT_TRUE(FFenetre->Serveur()->EstTcpActif());
  ecran.Actualiser();
  EXPECT_FALSE(ecran.PanelSaisiePortUDP()->isEnabled());
  EXPECT_FALSE(ecran.PanelSaisiePortTCP()->isEnabled());
  EXPECT_FALSE(ecran.BtnDefaut()->isEnabled());
  // The button is disabled, but its handler is called directly: the handler itself must refuse
  // while the server is in service, so the port stays at 0.
  ecran.BtnDefautClick();
  EXPECT_EQ(FFenetre->Serveur()->GetPortTcpServeur(), "0");
}

}  // namespace

// The main window against real peers on loopback.
#include "foundation/tests/ProcessusEssai.h"
#include "network/tcp/CommunicationTcpServeur.h"
#include "network/tests/PairEssai.h"
#include "network/udp/CommunicationUdpServeur.h"
#include "platform/systemd/GestionnaireServicesSystemd.h"

namespace {

// A second controller already serving the UDP port at another loopback address.
TEST_F(FenetreControleur, UnAutreControleurSurLeMemePortUdpMetCeluiCiHorsService) {
  TBRServeurControleur autre;
  autre.SetGenreProcess(TypeGenreProcess::GP_Serveur);
  autre.SetCodeProduit(QStringLiteral("KV"));
  TCommunicationUdpServeur* udpAutre = autre.GetTransportUdp();
  udpAutre->AdresseLocale = QStringLiteral("127.0.0.1");
  udpAutre->AdressesLocales = {QStringLiteral("127.0.0.1")};
  udpAutre->CibleDiffusion = QStringLiteral("127.0.0.1");
  autre.SetPortUdpServeur(QStringLiteral("0"));
  autre.SetPortTcpServeur(QStringLiteral("0"));
  ASSERT_TRUE(autre.ActiverTransports(DrapeauxTransports::Udp | DrapeauxTransports::Tcp));
  // The other controller was started on port 0, so the number picked by the system is read back
  // here. It is then imposed on the window's server, which makes both share the UDP port while TCP
  // stays on a free one.
  const QString port = QString::number(udpAutre->GetPortLocal());

  TCommunicationUdpServeur* udp = FFenetre->Serveur()->GetTransportUdp();
  udp->AdresseLocale = QStringLiteral("127.0.0.2");
  udp->AdressesLocales = {QStringLiteral("127.0.0.2")};
  // The window's server sends its broadcast straight to the address where the other one listens,
  // so the detection needs no real network.
  udp->CibleDiffusion = QStringLiteral("127.0.0.1");
  FFenetre->ImposerPorts(QStringLiteral("0"), port);
  FFenetre->Demarrer();
  // The answer of the other controller travels through sockets, so the test has to wait for the
  // message; checking right after Demarrer would be too early.
  ASSERT_TRUE(AttendreQue([&] { return !FReponses->Messages.isEmpty(); }));
  EXPECT_FALSE(FFenetre->Serveur()->EstTcpActif());
  EXPECT_FALSE(FFenetre->Serveur()->EstActifUdp());
  EXPECT_EQ(FFenetre->LabelTitre()->text(), "Contrôleur KORVANE désactivé");
  EXPECT_EQ(FFenetre->ButtonArretDemarrage()->Caption(), "Activer le contrôleur");
  ASSERT_EQ(FReponses->Messages.size(), 1) << qPrintable(FReponses->Messages.join('\n'));
  EXPECT_EQ(FReponses->Messages[0],
            QStringLiteral("Impossible d'activer ce contrôleur : détection d'un autre Contrôleur KORVANE à l'adresse "
                           "127.0.0.1 avec le même port d'écoute (%1) !")
                .arg(port));
  // The one in service goes on serving.
  EXPECT_TRUE(autre.EstActifUdp());
  EXPECT_TRUE(autre.EstTcpActif());
  // This controller is local to the test and not known to the fixture, so its transports are
  // stopped by hand.
  autre.DesactiverTransports(TypeModeDeconnexionApplicatif::MDA_Aucun, 0, true);
}

// A peer process connected over TCP; its record then says it is logged in, of the given kind.
class FenetreAvecPair : public FenetreControleur {
 protected:
  // The assertions return from this helper, which must therefore be void, and they do not end the
  // test that called it.
  void Connecter(TypeGenreProcess genre) {
    FFenetre->Demarrer();
    ASSERT_TRUE(FFenetre->Serveur()->EstTcpActif());
    TCommunicationTcpServeur* tcp = FFenetre->Serveur()->GetTransportTcp();
    // The configured port is 0, so the peer needs the number actually bound, which the transport
    // knows once it listens.
    const uint16_t portTcp = tcp->GetPortEcoute();
    ASSERT_NE(portTcp, 0);
    ASSERT_TRUE(Pair.Connecter(portTcp)) << qPrintable(FReponses->Messages.join(QLatin1Char('\n')));
    // The peer's connect can succeed before the server has registered the connection. Waiting for
    // the count to reach 1 ensures that there is a record to read below, and that front() is the
    // peer's.
    ASSERT_TRUE(AttendreQue([&] { return FFenetre->NombrePairsConnectes() == 1; }));
    const uint32_t numero = tcp->GetConnexions()->ListeNumerosArticles().front();
    TypeClientIP client;
    ASSERT_TRUE(tcp->GetConnexions()->LireSiExiste(numero, client));
    // The record was read into a local variable, so the change counts only once EcrireConnexion
    // has stored it back. The test sets the kind and the status itself instead of playing a whole
    // login.
    client.GenreClient = genre;
    client.Statut = TypeStatutConnection::AutoriseModif;
    tcp->EcrireConnexion(numero, client);
  }
  TPairEssai Pair{QStringLiteral(KV_AIDE_PAIR)};
};

TEST_F(FenetreAvecPair, FermerAvecUnPairDemandeUneFoisEtNonGardeLeControleur) {
  Connecter(TypeGenreProcess::GP_Client);
  // The peer is connected but is a client, so it does not count as a data server. Closing
  // therefore asks the general question about quitting and not the one about servers in service.
  EXPECT_EQ(FFenetre->NombreServeursConnectes(), 0);
  FFenetre->show();
  FReponses->Reponse = ResultatModal::Non;
  // Answering no makes close return false: the window stays open and the transports stay up.
  EXPECT_FALSE(FFenetre->close());
  EXPECT_EQ(FReponses->Messages, QStringList{"Voulez-vous vraiment quitter ?"});
  EXPECT_TRUE(FFenetre->Serveur()->EstTcpActif());
  EXPECT_TRUE(FFenetre->isVisible());
  // Emptied so that the second list can show that the second closing asked its question exactly
  // once.
  FReponses->Messages.clear();
  FReponses->Reponse = ResultatModal::Oui;
  EXPECT_TRUE(FFenetre->close());
  EXPECT_EQ(FReponses->Messages, QStringList{"Voulez-vous vraiment quitter ?"});
  EXPECT_FALSE(FFenetre->Serveur()->EstTcpActif());
  // The peer is let go.
  bool ferme = false;
  // Reads on the peer's side until the connection ends, which proves that the closing reached the
  // peer and did not merely change the server's own state.
  Pair.JusquaFin(ferme);
  EXPECT_TRUE(ferme);
}

TEST_F(FenetreAvecPair, DesactiverAvecUnServeurDeDonneesDemandeConfirmation) {
  Connecter(TypeGenreProcess::GP_Serveur);
  ASSERT_EQ(FFenetre->NombreServeursConnectes(), 1);
  // The window is not shown here, so the click asks no login and the only question is the one
  // about the servers in service.
  FReponses->Reponse = ResultatModal::Non;
  FFenetre->BtnActivationClick();
  EXPECT_EQ(FReponses->Messages,
            QStringList{"Des serveurs sont en service. \r\nConfirmez-vous la désactivation du contrôleur ?"});
  EXPECT_TRUE(FFenetre->Serveur()->EstTcpActif());
  EXPECT_EQ(FFenetre->LabelTitre()->text(), "Contrôleur KORVANE activé");
  // The answer no leaves the peer connected, so the question comes before any disconnection and
  // not after it.
  EXPECT_EQ(FFenetre->NombrePairsConnectes(), 1);
  FReponses->Messages.clear();
  FReponses->Reponse = ResultatModal::Oui;
  FFenetre->BtnActivationClick();
  EXPECT_EQ(FReponses->Messages.size(), 1);
  EXPECT_FALSE(FFenetre->Serveur()->EstTcpActif());
  EXPECT_EQ(FFenetre->LabelTitre()->text(), "Contrôleur KORVANE désactivé");
}

// The service commands of the window on the systemd manager, with a systemctl of the test first on PATH
// keeping its arguments.
class FenetreServices : public FenetreControleur {
 protected:
  void SetUp() override {
    FenetreControleur::SetUp();
    ASSERT_TRUE(QDir(FDossier.path()).mkpath("bin"));
    const QString script = FDossier.filePath("bin/systemctl");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The script adds its arguments as one line to a file next to itself and reports success, so
    // the manager carries on as if systemd had obeyed. Nothing on the machine is changed.
    f.write("#!/bin/sh\necho \"$*\" >> \"$(dirname \"$0\")/appels\"\nexit 0\n");
    f.close();
    // Without the right to execute it, the script would be passed over when the command is looked
    // up on PATH.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    FAncienPath = qgetenv("PATH");
    // The folder goes first so that the script is found before a real systemctl. The former PATH
    // is kept behind it because the script itself needs dirname.
    qputenv("PATH", FDossier.filePath("bin").toUtf8() + ":" + FAncienPath);
    FGestionnaire = std::make_unique<TGestionnaireServicesSystemd>(FDossier.filePath("unites"));
    DefinirGestionnaireServicesSysteme(FGestionnaire.get());
    FApplication = Creer<TApplicationControleurEssai>();
    FApplication->EnregistrerInstance();
  }
  void TearDown() override {
    // Some tests turn service mode on and do not turn it off, so it is reset here, also when an
    // assertion ended the test early. The manager is then uninstalled before the fixture destroys
    // it.
    ServiceNTBrenmoor().DefinirEstLance(false);
    LibererApplicationBrenmoor();
    DefinirGestionnaireServicesSysteme(nullptr);
    qputenv("PATH", FAncienPath);
    FenetreControleur::TearDown();
  }
  // The calls of systemctl that change something (the state queries left out).
  QStringList Modifications() const {
    QFile f(FDossier.filePath("bin/appels"));
    // No file means that systemctl was never called, which is a valid result: the test in service
    // mode expects this empty list.
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lignes;
    for (const QString& ligne : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts))
      if (!ligne.startsWith("show ")) lignes << ligne;
    return lignes;
  }
  QByteArray FAncienPath;
  std::unique_ptr<TGestionnaireServicesSystemd> FGestionnaire;
  TApplicationControleurEssai* FApplication = nullptr;
};

TEST_F(FenetreServices, LesCommandesDeServiceVontAuGestionnaireHorsModeService) {
  const QString unite = FGestionnaire->CheminUnite(FApplication->GetIdentifiantServiceNT());
  FFenetre->CmdEnregistrerLeServiceClick();
  EXPECT_TRUE(QFile::exists(unite)) << qPrintable(unite);
  const QString nomUnite = QFileInfo(unite).fileName();
  // The order matters to systemd: it has to reload its units before it can enable one whose file
  // has just been written.
  EXPECT_EQ(Modifications(), (QStringList{"daemon-reload", "enable " + nomUnite}));
  FFenetre->CmdDesEnregistrerLeServiceClick();
  EXPECT_FALSE(QFile::exists(unite));
  // The file of calls keeps growing, so the first two entries are those of the registration. On
  // removal the unit is stopped and disabled first, and the reload comes afterwards so that
  // systemd forgets it.
  EXPECT_EQ(Modifications(), (QStringList{"daemon-reload", "enable " + nomUnite, "disable --now " + nomUnite,
                                          "daemon-reload"}));
  EXPECT_EQ(FReponses->Messages,
            (QStringList{"Au prochain démarrage de l'ordinateur Contrôleur KORVANE sera exécuté comme un service.",
                         "Au prochain démarrage de l'ordinateur Contrôleur KORVANE ne sera plus exécuté comme un "
                         "service."}));
}

TEST_F(FenetreServices, EnModeServiceLesCommandesDeServiceSontRefusees) {
  // Set before the commands are called, since each of them has to look at the mode itself and
  // refuse.
  ServiceNTBrenmoor().DefinirEstLance(true);
  const QString unite = FGestionnaire->CheminUnite(FApplication->GetIdentifiantServiceNT());
  FFenetre->CmdEnregistrerLeServiceClick();
  FFenetre->CmdDesEnregistrerLeServiceClick();
  FFenetre->CmdDesEnregistrerLesServicesClick();
  // A refused command must leave no trace: no unit file and no changing call to systemctl, only
  // one message for each of the three commands.
  EXPECT_FALSE(QFile::exists(unite));
  EXPECT_TRUE(Modifications().isEmpty()) << qPrintable(Modifications().join('\n'));
  ASSERT_EQ(FReponses->Messages.size(), 3);
  for (const QString& message : FReponses->Messages)
    EXPECT_TRUE(message.startsWith("Cette commande nécessite que ") &&
                message.contains(" ne soit pas démarré en tant que service Windows."))
        << qPrintable(message);
}

// The plannings, usage-profiles and assignments displays show their screens, which ask the window.
TEST_F(FenetreControleur, LesAffichagesDesPlanningsProfilsEtAffectationsMontrentLeursEcrans) {
  TServicesUTIEssai::Enregistrer();
  TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  TEcransControleurEssai env;
  FFenetre->resize(1000, 700);
  FFenetre->show();
  AccepterConnexion = true;
  NumeroConnexion = env.Superviseur;
  TNavigationControleur& navigation = FFenetre->Navigation();
  const struct {
    const char* Onglet;
    const char* Affichage;
    const char* Classe;
  } cas[] = {{"UTLS", "LST_PRF_UTIL", "TFicheProfilsUtilisateurs"},
             {"UTLS", "AFF_UTL", "TFicheListesAffectationUtilisateurs"},
             {"PLANGS", "LISTE", "TFrameListeProfilsServeur"}};
  for (const auto& c : cas) {
    navigation.Acces.SetActionUtilisateur(true);
    ASSERT_TRUE(navigation.AfficherAffichage(QString::fromLatin1(c.Onglet), QString::fromLatin1(c.Affichage), false))
        << c.Classe;
    // The cast goes to the base class shared by the three screens, and the class name is then
    // compared as text, so one loop can serve them all.
    auto* ecran = dynamic_cast<TBRSkinFrame*>(navigation.EcranCourant());
    ASSERT_TRUE(ecran) << c.Classe;
    EXPECT_STREQ(ecran->ClassName(), c.Classe);
    // Starting from itself, each screen must find the main window as the place that knows who is
    // logged in.
    EXPECT_EQ(TrouverUtilisateurConnecte(ecran), FFenetre.get());
  }
}

}  // namespace

#include "controller/parametressecurite/FicheParametreSecuriteClientServeur.h"
#include "controller/surveillance/FichePanneauControleSecuriteClientServeur.h"

namespace {

TEST_F(FenetreControleur, LesAffichagesDeSecuriteMontrentLeursEcrans) {
  TServicesUTIEssai::Enregistrer();
  TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  TEcransControleurEssai env;
  FFenetre->resize(1000, 700);
  FFenetre->show();
  NumeroConnexion = env.Superviseur;
  TNavigationControleur& navigation = FFenetre->Navigation();
  navigation.Acces.SetActionUtilisateur(true);
  ASSERT_TRUE(navigation.AfficherAffichage(QStringLiteral("PRM_SECR"), QStringLiteral("LISTE"), false));
  auto* parametres = dynamic_cast<TFicheParametreSecuriteClientServeur*>(navigation.EcranCourant());
  ASSERT_TRUE(parametres);
  // Out of service: editable; the window's server decides.
  EXPECT_FALSE(parametres->EnLectureSeule());
  ASSERT_TRUE(navigation.AfficherAffichage(QStringLiteral("PRM_SECR"), QStringLiteral("RECAPITULATIF"), false));
  EXPECT_TRUE(dynamic_cast<TFichePanneauControleSecuriteClientServeur*>(navigation.EcranCourant()));
  EXPECT_EQ(navigation.EcranCourant()->parentWidget(), FFenetre->ZoneEcran());
  // The settings screen shown follows the server: read-only in service, editable once stopped.
  // (The start shows the plannings' list first.)
  FFenetre->Demarrer();
  ASSERT_TRUE(FFenetre->Serveur()->EstTcpActif());
  navigation.Acces.SetActionUtilisateur(true);
  ASSERT_TRUE(navigation.AfficherAffichage(QStringLiteral("PRM_SECR"), QStringLiteral("LISTE"), false));
  // Fetched again because the start displayed the plannings' list in between; the earlier pointer
  // belongs to a screen that was replaced and must not be used.
  parametres = dynamic_cast<TFicheParametreSecuriteClientServeur*>(navigation.EcranCourant());
  ASSERT_TRUE(parametres);
  EXPECT_TRUE(parametres->EnLectureSeule());
  // The transports are stopped directly and the display is not asked for again. The same screen
  // object must become editable, which shows that it follows the server's state while it is open.
  FFenetre->Serveur()->DesactiverTransports(TypeModeDeconnexionApplicatif::MDA_Aucun, 0, true);
  EXPECT_FALSE(parametres->EnLectureSeule());
}

}  // namespace
