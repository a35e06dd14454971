// The users screen in the main window's users display, over the base the
// controller puts in service as the application does: hosted with the
// window's logged-in administrator; every change made on it reaches a
// logged-in peer over loopback; the recovery of an older users file
// replaces the base, which the server and the base's services then use (a
// failed one leaves them the base read back); the selection window serves
// the peers while it is open.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPointer>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>

#include "controller/acces/NavigationControleur.h"
#include "controller/application/InformationApplicationKV.h"
#include "controller/demarrage/ControleurEnService.h"
#include "controller/fenetre/EcransFenetre.h"
#include "controller/fenetre/FormControleur.h"
#include "controller/selection/EcranSelection.h"
#include "controller/traitements/TraitementsBaseUtilisateurs.h"
#include "controller/utilisateurs/FicheListeUtilisateurs.h"
#include "controls/enveloppes/ComboSkin.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/noyau/MulticastEvent.h"
#include "foundation/registre/MagasinRegistre.h"
#include "foundation/tests/ProcessusEssai.h"
#include "lists/colonnes/InfoColonne.h"
#include "lists/dialogues/DialoguesCommuns.h"
#include "lists/liste/ListeTessel.h"
#include "lists/saisies/Saisies.h"
#include "lists/skinliste/SkinListe.h"
#include "network/composant/BRServeur.h"
#include "network/udp/CommunicationUdpServeur.h"
#include "platform/reglages/MagasinRegistreFichier.h"
#include "platform/reglages/PersistanceParametresApplicatif.h"
#include "userbase/ecrans/WrappersBaseUtilisateurs.h"
#include "userbase/gestion/GestionBaseUtilisateurs.h"
#include "userbase/gestion/GestionUtilisateurConnecte.h"
#include "userbase/instanciation/MotDePasseInitialSPR.h"
#include "userbase/tables/BaseXiUtilisateurs.h"
#include "userbase/tests/FichierAncienEssai.h"
#include "userbase/tests/ServicesBaseUtilisateursEssai.h"

namespace {

const QString MotDePasseSprFenetre = QStringLiteral("SPR-FEN-26");

// Answers yes to every question and keeps the messages.
class TReponsesFenetreUtilisateurs : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  TReponsesFenetreUtilisateurs() : TImplemente(true) {}
  int AfficherMessage(bool, const QString& message, const QString&, int8_t, uint8_t, QWidget*, bool, bool) override {
    Messages.append(message);
    return ResultatModal::Oui;
  }
  void AfficherMessageAvecDelai(const QString& message, const QString&, int, int8_t, uint8_t, bool) override {
    Messages.append(message);
  }
  bool GetOption() override { return true; }
  QStringList Messages;
};

// The peer program logged in as `login`, printing the user orders it receives.
class TPairEcouteUtilisateurs {
 public:
  TPairEcouteUtilisateurs(uint16_t portUdp, const QString& login, const QString& motDePasse) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KV_PAIR_MOT_DE_PASSE"), motDePasse);
    FPair.Processus().setProcessEnvironment(env);
    EXPECT_TRUE(FPair.Demarrer(QStringLiteral(KV_PAIR_ESSAI),
                               {QStringLiteral("--port-udp"), QString::number(portUdp), QStringLiteral("--login"),
                                login, QStringLiteral("--ecouter"), QStringLiteral("1")}));
    // The server's loop runs meanwhile: it answers the discovery and the login.
    EXPECT_TRUE(FPair.LireJusqua(FSortie, [](const QString& lu) {
      return lu.contains(QStringLiteral("logue ")) || lu.contains(QStringLiteral("echec"));
    })) << qPrintable(FSortie);
    Logue = FSortie.contains(QStringLiteral("logue 0 0"));
  }
  // The user lines received so far, once there are at least `nombre` of them.
  QStringList Utilisateurs(int nombre) {
    FPair.LireJusqua(
        FSortie, [&](const QString& lu) { return LignesUtilisateurs(lu).size() >= nombre; }, 30000);
    return LignesUtilisateurs(FSortie);
  }
  // Its end once the server closed the connection.
  TFinProcessusEssai Fin() { return FPair.AttendreFin(60000); }
  const QString& Sortie() const { return FSortie; }
  bool Logue = false;

 private:
  static QStringList LignesUtilisateurs(const QString& sortie) {
    QStringList lignes;
    for (const QString& l : sortie.split(u'\n', Qt::SkipEmptyParts))
      if (l.startsWith(QStringLiteral("utilisateur "))) lignes << l.trimmed();
    return lignes;
  }
  TProcessusEssai FPair;
  QString FSortie;
};

// The main window and the controller in service over its server, as the application makes them.
class FenetreUtilisateurs : public testing::Test {
 protected:
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }
  void SetUp() override {
    FMagasin =
        std::make_unique<TMagasinRegistreFichier>(FDossier.filePath("utilisateur"), FDossier.filePath("machine"));
    DefinirMagasinRegistre(FMagasin.get());
    FInformation =
        IPtr<IInformationApplication>(Creer<TInformationApplicationKV>(QStringLiteral("CONTROLEUR"), uint8_t(5)));
    AjouterService<IInformationApplication>(FInformation.get());
    FReponses = IPtr<TReponsesFenetreUtilisateurs>(Creer<TReponsesFenetreUtilisateurs>());
    AjouterService<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(FReponses.get()));
    FParametres = IPtr<IPersistanceParametresApplicatif>(
        Creer<TPersistanceParametresApplicatif>(FDossier.filePath("Parametres.xcfg"), nullptr));
    FControleur = std::make_unique<TControleurEnService>(FDossier.filePath("donnees"), &FEvenements);
    FControleur->OuvrirGestion();
    FFenetre = std::make_unique<TFormControleur>();
    EnregistrerEcransFenetre(*FFenetre);
    FFenetre->ImposerPorts(QStringLiteral("0"), QStringLiteral("0"));
    FControleur->Brancher(*FFenetre->Serveur(), TReglagesEcouteControleur(), FParametres.get());
    FControleur->OuvrirBase();
    Spr = Utilisateurs().NumeroSuperviseur();
    TypeUtilisateur u = Utilisateurs().Lire(Spr);
    u.MotDePasse.SetValeur(MotDePasseSprFenetre);
    ASSERT_TRUE(Utilisateurs().Modifier(Spr, u));
    ASSERT_TRUE(FControleur->GestionBase()->Enregistrer());  // a direct write makes no command
    // The login dialog: the supervisor of the base that stands, who then acts for the screens' calls.
    FFenetre->Navigation().Acces.Connexion = [this](uint32_t, TGenreAcces, uint32_t& numero) {
      ++Connexions;
      numero = ParLogin(QStringLiteral("SPR"));
      GetService<IGestionUtilisateurConnecte>()->SetEtat(TypeStatutConnection::AutoriseModif, 0,
                                                         Utilisateurs().IdentParNumero(numero), 0);
      return true;
    };
    FFenetre->resize(1000, 700);
  }
  void TearDown() override {
    TDialogueFichier::DefinirCrochet({});
    FControleur->Arreter();
    FControleur.reset();
    FFenetre.reset();
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    DefinirMagasinRegistre(nullptr);
  }

  TXiUtilisateur& Utilisateurs() const { return FControleur->GestionBase()->GetBaseXi()->Utilisateurs(); }
  uint32_t ParLogin(const QString& login) const {
    return Utilisateurs().RechercherParLogin(TServicesUTIEssai::Login(login));
  }
  // The users display shown, the supervisor logged in.
  TFicheListeUtilisateurs* AfficherUtilisateurs() {
    TNavigationControleur& navigation = FFenetre->Navigation();
    navigation.Acces.SetActionUtilisateur(true);
    if (!navigation.AfficherAffichage(QStringLiteral("UTLS"), QStringLiteral("LST_UTIL"), false)) return nullptr;
    return dynamic_cast<TFicheListeUtilisateurs*>(navigation.EcranCourant());
  }
  static int Ligne(const TListeUtilisateurs& l, uint32_t numero) {
    for (int r = TListeUtilisateurs::FixedRows; r < TListeUtilisateurs::FixedRows + l.NombreLignesDonnees(); ++r)
      if (l.UtilisateurDeLigne(r) == numero) return r;
    return -1;
  }
  uint16_t PortUdp() const { return FFenetre->Serveur()->GetTransportUdp()->GetPortLocal(); }
  static bool Ecrire(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
  }
  // The server stopped: the peer's connection closes and it ends.
  void ArreterAvec(TPairEcouteUtilisateurs& pair) {
    FFenetre->Serveur()->DesactiverTransports(TypeModeDeconnexionApplicatif::MDA_Aucun, 0, true);
    const TFinProcessusEssai fin = pair.Fin();
    EXPECT_EQ(fin.Code, 0) << qPrintable(pair.Sortie() + fin.Sortie);
    EXPECT_FALSE(fin.Sortie.contains(MotDePasseSprFenetre));
  }

  QTemporaryDir FDossier;
  std::unique_ptr<TMagasinRegistreFichier> FMagasin;
  IPtr<IInformationApplication> FInformation;
  IPtr<TReponsesFenetreUtilisateurs> FReponses;
  IPtr<IPersistanceParametresApplicatif> FParametres;
  TMulticastEventsManager FEvenements;
  std::unique_ptr<TControleurEnService> FControleur;
  std::unique_ptr<TFormControleur> FFenetre;
  uint32_t Spr = 0;
  int Connexions = 0;
};

TEST_F(FenetreUtilisateurs, LAffichageDesUtilisateursMontreLEcranPretAvecLeSuperviseurConnecte) {
  FFenetre->show();
  TFicheListeUtilisateurs* ecran = AfficherUtilisateurs();
  ASSERT_TRUE(ecran);
  EXPECT_EQ(ecran->parentWidget(), FFenetre->ZoneEcran());
  EXPECT_EQ(TFicheListeUtilisateurs::ChercherUtilisateurConnecte(ecran), FFenetre.get());
  // The window's logged-in supervisor, read when the screen got its parent.
  EXPECT_EQ(FFenetre->GetNumeroUtilisateurConnecte(), Spr);
  EXPECT_TRUE(ecran->Logique().EstSuperviseurConnecte());
  // Filled: every user of the base but the guest.
  EXPECT_EQ(ecran->Logique().NombreLignesDonnees(), int(Utilisateurs().NombreArticles()) - 1);
  EXPECT_EQ(ecran->ListeUtilisateurs()->Modele().RowCount(),
            TListeUtilisateurs::FixedRows + ecran->Logique().NombreLignesDonnees());
  EXPECT_EQ(ecran->Logique().TexteCellule(0, Ligne(ecran->Logique(), Spr)), QStringLiteral("SPR"));
  EXPECT_EQ(ecran->CBVersions()->currentText(), QStringLiteral(" 2011"));
  // A creation on it goes to the controller's base and shows.
  TListeUtilisateurs& l = ecran->Logique();
  ASSERT_TRUE(l.ValiderEdition(0, 1, true, QStringLiteral("durand")).Valide);
  ASSERT_TRUE(l.ValiderEdition(1, 1, true, QStringLiteral("Durand")).Valide);
  ASSERT_TRUE(l.ValiderEdition(2, 1, true, QStringLiteral("Jean")).Valide);
  ecran->Actualiser();
  const uint32_t durand = ParLogin(QStringLiteral("DURAND"));
  ASSERT_NE(durand, 0u);
  EXPECT_GE(Ligne(l, durand), TListeUtilisateurs::FixedRows);
  EXPECT_EQ(ecran->ListeUtilisateurs()->Modele().RowCount(), TListeUtilisateurs::FixedRows + l.NombreLignesDonnees());
}

TEST_F(FenetreUtilisateurs, ChaqueChangementDeLEcranArriveAuPairLogue) {
  FFenetre->Demarrer();
  ASSERT_TRUE(FFenetre->Serveur()->EstTcpActif());
  TPairEcouteUtilisateurs pair(PortUdp(), QStringLiteral("SPR"), MotDePasseSprFenetre);
  ASSERT_TRUE(pair.Logue) << qPrintable(pair.Sortie());
  FFenetre->show();
  TFicheListeUtilisateurs* ecran = AfficherUtilisateurs();
  ASSERT_TRUE(ecran);
  TListeUtilisateurs& l = ecran->Logique();
  uint32_t durand = 0;
  auto ligne = [&] {
    l.Construire();
    return Ligne(l, durand);
  };
  auto editer = [&](int col, const QString& texte) {
    EXPECT_TRUE(l.ValiderEdition(col, ligne(), false, texte).Valide) << col;
  };
  auto basculer = [&](int col) { EXPECT_TRUE(l.Basculer(col, ligne()).Actualiser) << col; };
  ASSERT_TRUE(l.ValiderEdition(0, 1, true, QStringLiteral("durand")).Valide);
  ASSERT_TRUE(l.ValiderEdition(1, 1, true, QStringLiteral("Durand")).Valide);
  ASSERT_TRUE(l.ValiderEdition(2, 1, true, QStringLiteral("Jean")).Valide);
  durand = ParLogin(QStringLiteral("DURAND"));
  ASSERT_NE(durand, 0u);
  const QString ident = QString::number(Utilisateurs().IdentParNumero(durand));
  struct Cas {
    std::function<void()> Changement;
    QString Attendu;  // the peer's line, after "utilisateur <kind> <ident> "
  };
  const Cas cas[] = {
      {[&] { editer(1, QStringLiteral("Durandal")); }, "1 # DURAND||Durandal|Jean||||0|0|vide"},
      {[&] { editer(2, QStringLiteral("Jeanne")); }, "1 # DURAND||Durandal|Jeanne||||0|0|vide"},
      {[&] { editer(3, QStringLiteral("Mme")); }, "1 # DURAND|Mme|Durandal|Jeanne||||0|0|vide"},
      {[&] { editer(7, QStringLiteral(" j@d.fr ")); }, "1 # DURAND|Mme|Durandal|Jeanne|j@d.fr|||0|0|vide"},
      {[&] { editer(8, QStringLiteral("0102")); }, "1 # DURAND|Mme|Durandal|Jeanne|j@d.fr|0102||0|0|vide"},
      {[&] { editer(9, QStringLiteral("0607")); }, "1 # DURAND|Mme|Durandal|Jeanne|j@d.fr|0102|0607|0|0|vide"},
      {[&] {
         editer(5, QStringLiteral("secret"));
         EXPECT_EQ(Utilisateurs().Lire(durand).MotDePasse.GetValeur(), QStringLiteral("SECRET"));
       },
       "1 # DURAND|Mme|Durandal|Jeanne|j@d.fr|0102|0607|0|0|vide"},
      {[&] { basculer(6); }, "1 # DURAND|Mme|Durandal|Jeanne|j@d.fr|0102|0607|0|1|vide"},
      {[&] { basculer(4); }, "1 # DURAND|Mme|Durandal|Jeanne|j@d.fr|0102|0607|1|1|vide"},
      {[&] { editer(0, QStringLiteral("jdurand")); }, "1 # JDURAND|Mme|Durandal|Jeanne|j@d.fr|0102|0607|1|1|vide"},
      {[&] { EXPECT_TRUE(l.Supprimer(ligne())); }, "2 #"},
  };
  // The creation row gives the creation, then the potential-administrator flag cleared.
  QStringList attendues = {"utilisateur 0 # DURAND||Durand|Jean||||1|0|vide",
                           "utilisateur 1 # DURAND||Durand|Jean||||0|0|vide"};
  EXPECT_EQ(pair.Utilisateurs(2), QStringList(attendues).replaceInStrings("#", ident));
  for (const Cas& c : cas) {
    c.Changement();
    attendues << QStringLiteral("utilisateur ") + c.Attendu;
    const QStringList recues = pair.Utilisateurs(int(attendues.size()));
    ASSERT_EQ(recues, QStringList(attendues).replaceInStrings("#", ident)) << qPrintable(pair.Sortie());
  }
  EXPECT_EQ(ParLogin(QStringLiteral("JDURAND")), 0u);
  ArreterAvec(pair);
}

// An older-layout users file: "SPR" named Martin with the password "mdp",
// "DUR" named Durand, a group and an assignment.
QByteArray FichierUtilisateursAncien() {
  TFichierAncienEssai f;
  f.Table(5, 1, 9)
      .Enregistrement(808, 3)
      .Large(4, QStringLiteral("Collège"))
      .Large(70, QStringLiteral("4100"))
      .Fin(555);
  f.Table(1, 2, 9).Enregistrement(80, 4).Ansi(4, QStringLiteral("MARTIN")).Ansi(37, QStringLiteral("SPR"));
  f.Crypte(41, QStringLiteral("mdp"), 15);
  f.Enregistrement(80, 7).Ansi(4, QStringLiteral("DURAND")).Ansi(37, QStringLiteral("DUR"));
  f.Crypte(41, QStringLiteral("abc"), 15).Fin(666);
  f.Table(2, 1, 9).Enregistrement(72, 5).Ansi(4, QStringLiteral("Direction")).Octet(37, 0).Fin(666);
  f.Table(1, 1, 9).U32(6).U32(3).U32(5).U32(4).Fin(555);
  return QByteArray(reinterpret_cast<const char*>(f.Octets.data()), qsizetype(f.Octets.size()));
}

TEST_F(FenetreUtilisateurs, UnAncienFichierRecupereRemplaceLaBaseQueLeServeurEtSesServicesUtilisentEnsuite) {
  FFenetre->Demarrer();
  ASSERT_TRUE(FFenetre->Serveur()->EstTcpActif());
  QTemporaryDir ailleurs;
  const QString ancien = ailleurs.filePath(QStringLiteral("DudEruRA 2006.Prs"));
  ASSERT_TRUE(Ecrire(ancien, FichierUtilisateursAncien()));
  for (const char* autre : {"copie.profils", "notes.txt"}) ASSERT_TRUE(Ecrire(ailleurs.filePath(autre), "-"));
  QStringList filtres, montres, proposes;
  TDialogueFichier::DefinirCrochet([&](TDialogueFichier& d) {
    filtres << d.Filter();
    proposes << d.InitialDir() + QLatin1Char(' ') + d.FileName();
    // The files the dialog lists in the proposed folder: both extensions, whatever their case.
    if (auto* modele = d.findChild<QFileSystemModel*>()) {
      const QModelIndex dossier = modele->index(ailleurs.path());
      AttendreQue([&] { return modele->rowCount(dossier) >= 2; });
      for (int i = 0; i < modele->rowCount(dossier); ++i) montres << modele->index(i, 0, dossier).data().toString();
      montres.sort();
    }
    d.Choisir({ancien});
    return int(QDialog::Accepted);
  });
  FFenetre->show();
  TFicheListeUtilisateurs* ecran = AfficherUtilisateurs();
  ASSERT_TRUE(ecran);
  QPointer<QWidget> garde(ecran);
  const int connexionsAvant = Connexions;
  ecran->SetDossierRecuperation(ailleurs.path());
  ecran->CBVersions()->setCurrentIndex(6);
  ecran->BtnValiderClick();
  EXPECT_EQ(proposes, QStringList{ailleurs.path() + QStringLiteral(" DudEruRA 2006.Profils")});
  EXPECT_EQ(filtres, QStringList{QStringLiteral("Fichier utilisateurs |*.Prs;*.Profils")});
  EXPECT_EQ(montres, QStringList({"DudEruRA 2006.Prs", "copie.profils"}));
  ASSERT_FALSE(FReponses->Messages.isEmpty());
  EXPECT_TRUE(FReponses->Messages[0].contains(QStringLiteral("fichier DudEruRA 2006.Prs.")));
  EXPECT_TRUE(FReponses->Messages[0].contains(QStringLiteral("Pour cela le contrôleur va être désactivé.")));
  EXPECT_EQ(FReponses->Messages.size(), 1) << qPrintable(FReponses->Messages.join('\n'));
  // Locked, then in service again once the supervisor of the new base logged in (the
  // activation asks the access); the old screen gone after its handler, a new one shown.
  EXPECT_EQ(Connexions, connexionsAvant + 1);
  EXPECT_TRUE(FFenetre->Serveur()->EstTcpActif());
  EXPECT_EQ(FFenetre->GetNumeroUtilisateurConnecte(), ParLogin(QStringLiteral("SPR")));
  ASSERT_TRUE(garde);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(garde);
  // The older file's users, in the current format on disk.
  EXPECT_EQ(Utilisateurs().Lire(ParLogin(QStringLiteral("SPR"))).Nom, QStringLiteral("MARTIN"));
  const uint32_t dur = ParLogin(QStringLiteral("DUR"));
  ASSERT_NE(dur, 0u);
  QFile fichier(FControleur->NomFichierBase());
  ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
  EXPECT_EQ(CodageOctets::LireLE<uint16_t>(reinterpret_cast<const uint8_t*>(fichier.read(2).constData())), 341);

  // The server logs in on the new base: the older file's supervisor password opens it.
  TPairEcouteUtilisateurs pair(PortUdp(), QStringLiteral("SPR"), QStringLiteral("mdp"));
  ASSERT_TRUE(pair.Logue) << qPrintable(pair.Sortie());
  // The screen made again writes through the new base's services, and the change reaches the peer.
  ecran = dynamic_cast<TFicheListeUtilisateurs*>(FFenetre->Navigation().EcranCourant());
  ASSERT_TRUE(ecran);
  TListeUtilisateurs& l = ecran->Logique();
  EXPECT_TRUE(l.EstSuperviseurConnecte());
  EXPECT_TRUE(l.ValiderEdition(1, Ligne(l, dur), false, QStringLiteral("Durand-Martin")).Valide);
  EXPECT_EQ(Utilisateurs().Lire(dur).Nom, QStringLiteral("Durand-Martin"));
  const QStringList recues = pair.Utilisateurs(1);
  ASSERT_EQ(recues.size(), 1) << qPrintable(pair.Sortie());
  EXPECT_TRUE(recues[0].startsWith(
      QStringLiteral("utilisateur 1 %1 DUR||Durand-Martin|").arg(Utilisateurs().IdentParNumero(dur))))
      << qPrintable(recues[0]);
  ArreterAvec(pair);
}

// A recovered file whose supervisor has no password: the first password's file applies as at the start.
TEST_F(FenetreUtilisateurs, UnFichierRecupereDontLeSuperviseurNAPasDeMotDePassePrendLePremier) {
  struct Cas {
    const char* Nom;
    QFileDevice::Permissions Droits;  // of the first password's file; none: no variable
    std::optional<TypeMotDePasseInitialSPR> Etat;  // none: the state before
    const char* MotDePasse;
  };
  const QFileDevice::Permissions proprietaire = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  const Cas cas[] = {
      {"a usable file", proprietaire, TypeMotDePasseInitialSPR::Defini, "SPR-REC-7"},
      {"a file the others read", proprietaire | QFileDevice::ReadOther, std::nullopt, ""},
      {"no variable", {}, TypeMotDePasseInitialSPR::SansFichier, ""},
  };
  QTemporaryDir ailleurs;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const uint32_t spr = ParLogin(QStringLiteral("SPR"));
    TypeUtilisateur u = Utilisateurs().Lire(spr);
    u.MotDePasse.SetValeur(QString());
    ASSERT_TRUE(Utilisateurs().Modifier(spr, u));
    ASSERT_TRUE(FControleur->GestionBase()->Enregistrer());
    const QString copie = ailleurs.filePath(QStringLiteral("copie.profils"));
    QFile::remove(copie);
    ASSERT_TRUE(QFile::copy(FControleur->NomFichierBase(), copie));
    // The base that stands has a password again: what the replacement finds is the copy's.
    u.MotDePasse.SetValeur(MotDePasseSprFenetre);
    ASSERT_TRUE(Utilisateurs().Modifier(spr, u));
    ASSERT_TRUE(FControleur->GestionBase()->Enregistrer());
    const QString fichierMdp = ailleurs.filePath(QStringLiteral("spr.txt"));
    QFile::remove(fichierMdp);
    if (c.Droits) {
      ASSERT_TRUE(Ecrire(fichierMdp, "SPR-REC-7\n"));
      ASSERT_TRUE(QFile::setPermissions(fichierMdp, c.Droits));
      qputenv(VariableFichierMotDePasseSPR, QFile::encodeName(fichierMdp));
    }
    const TypeMotDePasseInitialSPR avant = FControleur->MotDePasseSPR();
    const bool remplace = FControleur->RemplacerFichierBase(copie);
    qunsetenv(VariableFichierMotDePasseSPR);
    ASSERT_TRUE(remplace);
    // An unusable file is journalled and leaves the state as it was.
    EXPECT_EQ(FControleur->MotDePasseSPR(), c.Etat.value_or(avant));
    EXPECT_EQ(Utilisateurs().Lire(ParLogin(QStringLiteral("SPR"))).MotDePasse.GetValeur(),
              QString::fromLatin1(c.MotDePasse));
  }
}

TEST_F(FenetreUtilisateurs, UneRecuperationQuiEchoueLaisseLaBaseRelueAuServeurEtLeDit) {
  FFenetre->Demarrer();
  ASSERT_TRUE(FFenetre->Serveur()->EstTcpActif());
  QTemporaryDir ailleurs;
  const QString illisible = ailleurs.filePath(QStringLiteral("DudEruRA 2011.Profils"));
  ASSERT_TRUE(Ecrire(illisible, "pas une base utilisateurs"));
  TDialogueFichier::DefinirCrochet([&](TDialogueFichier& d) {
    d.Choisir({illisible});
    return int(QDialog::Accepted);
  });
  FFenetre->show();
  TFicheListeUtilisateurs* ecran = AfficherUtilisateurs();
  ASSERT_TRUE(ecran);
  ecran->BtnValiderClick();
  // The question, then why it failed; the server in service again, the base read back.
  ASSERT_EQ(FReponses->Messages.size(), 2) << qPrintable(FReponses->Messages.join('\n'));
  EXPECT_FALSE(FReponses->Messages[1].isEmpty());
  EXPECT_TRUE(FFenetre->Serveur()->EstTcpActif());
  EXPECT_EQ(Utilisateurs().Lire(ParLogin(QStringLiteral("SPR"))).MotDePasse.GetValeur(), MotDePasseSprFenetre);
  // The server decides the logins on that base: the supervisor's password still opens it.
  TPairEcouteUtilisateurs pair(PortUdp(), QStringLiteral("SPR"), MotDePasseSprFenetre);
  EXPECT_TRUE(pair.Logue) << qPrintable(pair.Sortie());
  ArreterAvec(pair);
}

// The selection window's loop serves the peers: one deletes a ticked administrator while it is
// open, the validation skips that row and gives the others the administration group.
TEST_F(FenetreUtilisateurs, LaFenetreDeSelectionOuverteSertLesPairsEtPasseLUtilisateurSupprime) {
  FFenetre->Demarrer();
  ASSERT_TRUE(FFenetre->Serveur()->EstTcpActif());
  TListeUtilisateurs creation;
  creation.DefinirConnecte(Utilisateurs().IdentParNumero(ParLogin(QStringLiteral("SPR"))));
  auto creer = [&](const QString& login) {
    EXPECT_TRUE(creation.ValiderEdition(0, 1, true, login).Valide);
    EXPECT_TRUE(creation.ValiderEdition(1, 1, true, login + QStringLiteral(" nom")).Valide);
    EXPECT_TRUE(creation.ValiderEdition(2, 1, true, QString()).Valide);
    const uint32_t n = ParLogin(login);
    EXPECT_TRUE(ModifierAdminPotentielUtilisateur(n, true));
    return n;
  };
  const uint32_t alice = creer(QStringLiteral("alice")), bob = creer(QStringLiteral("bob"));
  const uint32_t identBob = Utilisateurs().IdentParNumero(bob);
  TypeProfilServeur p = FControleur->GestionBase()->GetBaseXi()->Profils().NouvelEnregistrement();
  p.Nom = QStringLiteral("Lycée");
  p.PortTcpEcoute = QStringLiteral("49301");
  uint32_t lycee = 0;
  ASSERT_TRUE(CreerProfilServeur(p, lycee));
  FFenetre->show();

  QString sortiePair;
  bool vue = false;
  QTimer::singleShot(0, [&] {
    TEcranSelec* ecran = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* e = dynamic_cast<TEcranSelec*>(w); e && e->isVisible()) ecran = e;
    if (!ecran) return;
    vue = true;
    for (int r = 0; r < ecran->Selection().NombreLignes(); ++r)
      if (const uint32_t n = ecran->Selection().UtilisateurDeLigne(r); n == alice || n == bob)
        ecran->Selection().Inverser(r);
    TProcessusEssai pair;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KV_PAIR_MOT_DE_PASSE"), MotDePasseSprFenetre);
    pair.Processus().setProcessEnvironment(env);
    EXPECT_TRUE(pair.Demarrer(QStringLiteral(KV_PAIR_ESSAI),
                              {QStringLiteral("--port-udp"), QString::number(PortUdp()), QStringLiteral("--login"),
                               QStringLiteral("SPR"), QStringLiteral("--supprimer"), QString::number(identBob)}));
    // Its end waits on the loop: the server answers it meanwhile.
    const TFinProcessusEssai fin = pair.AttendreFin(60000);
    sortiePair = fin.Sortie;
    ecran->BoutonValiderClick();
  });
  EXPECT_TRUE(ChoisirAdministrateursPlanning(FFenetre->ZoneEcran(), lycee, true));
  EXPECT_TRUE(vue);
  EXPECT_TRUE(sortiePair.contains(QStringLiteral("supprime %1").arg(identBob))) << qPrintable(sortiePair);
  EXPECT_EQ(Utilisateurs().NumeroParIdent(identBob), 0u);
  TBaseXiUtilisateurs& base = *FControleur->GestionBase()->GetBaseXi();
  TypeGroupeUtilisateurs groupe;
  ASSERT_TRUE(base.Affectations().LireGroupeUtilisateurs(alice, lycee, groupe));
  EXPECT_EQ(groupe.Autorisations, TypeGenreAutorisation::GA_Admin);
  EXPECT_EQ(base.Affectations().NombreArticles(), 1u);
}

// The in-place editors of the hosted screen, driven by keys: the name typed on a user's row is
// written; the password editor opens empty and an empty entry keeps the password.
TEST_F(FenetreUtilisateurs, LesEditeursEnPlaceDeLEcranEcriventSurLaLigneEditee) {
  FFenetre->show();
  TFicheListeUtilisateurs* ecran = AfficherUtilisateurs();
  ASSERT_TRUE(ecran);
  TListeUtilisateurs& l = ecran->Logique();
  for (const char* login : {"alice", "bob", "zoe"}) {
    ASSERT_TRUE(l.ValiderEdition(0, 1, true, QString::fromLatin1(login)).Valide);
    ASSERT_TRUE(l.ValiderEdition(1, 1, true, QString::fromLatin1(login) + QStringLiteral(" nom")).Valide);
    ASSERT_TRUE(l.ValiderEdition(2, 1, true, QString()).Valide);
  }
  ecran->Actualiser();
  const uint32_t bob = ParLogin(QStringLiteral("BOB"));
  const int ligne = Ligne(l, bob);
  ASSERT_GE(ligne, TListeUtilisateurs::FixedRows);
  // Types `texte` into the editor the cell opens, then Enter; what the editor showed first.
  auto saisir = [&](int col, const QString& texte) {
    QString initial = QStringLiteral("(aucun éditeur)");
    QTimer::singleShot(0, [&] {
      auto* editeur = dynamic_cast<QLineEdit*>(SaisieDynamiqueCourante());
      if (!editeur) return;
      initial = editeur->text();
      editeur->selectAll();
      QTest::keyClicks(editeur, texte);
      QTest::keyClick(editeur, Qt::Key_Return);
    });
    TypeToucheDeValidation touche = tvAucune;
    bool continuer = false;
    TInfoColonne* colonne = ecran->ListeUtilisateurs()->Colonnes().GetColParRangAffiche(col + 1);
    if (colonne) colonne->AppliquerProcedureEdition(col, ligne, touche, continuer);
    if (SaisieDynamiqueCourante()) TerminerSaisieDynamique(true);
    return initial;
  };
  EXPECT_EQ(saisir(1, QStringLiteral("Robert")), QStringLiteral("bob nom"));
  EXPECT_EQ(Utilisateurs().Lire(bob).Nom, QStringLiteral("Robert"));
  EXPECT_EQ(Utilisateurs().Lire(ParLogin(QStringLiteral("ALICE"))).Nom, QStringLiteral("alice nom"));
  EXPECT_EQ(Utilisateurs().Lire(ParLogin(QStringLiteral("ZOE"))).Nom, QStringLiteral("zoe nom"));
  EXPECT_EQ(saisir(5, QStringLiteral("motdepasse")), QString());
  EXPECT_EQ(Utilisateurs().Lire(bob).MotDePasse.GetValeur(), QStringLiteral("MOTDEPASSE"));
  EXPECT_EQ(saisir(5, QString()), QString());
  EXPECT_EQ(Utilisateurs().Lire(bob).MotDePasse.GetValeur(), QStringLiteral("MOTDEPASSE"));
}

}  // namespace
