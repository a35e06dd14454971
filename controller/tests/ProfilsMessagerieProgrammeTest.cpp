// The messaging profiles served by the real program: a peer logged in as a
// data server adds a profile over the loopback connection and lists it
// under an identifier it did not choose, with its password; a duplicate name
// comes back as the failure of its call. A consultation client sees no
// password and changes nothing. The settings file keeps the profile, its
// password only scrambled.

#include <sys/stat.h>

#include <QRegularExpression>
#include <csignal>

#include "controller/tests/AppelantProfilsEssai.h"
#include "controller/tests/ProgrammeEssai.h"
#include "messaging/EnregistrementMessaging.h"
#include "messaging/profils/ServiceProfilsMessagerie.h"
#include "userbase/gestion/GestionBaseUtilisateurs.h"
#include "userbase/proxies/ProxiesServicesLocauxUTI.h"
#include "userbase/tables/BaseXiUtilisateurs.h"
#include "userbase/tests/ServicesBaseUtilisateursEssai.h"

namespace {

using test_programme::TExecution;
using test_programme::TProgrammeEssai;

// The controller runs here as a process of its own, reached only through its output, its port and
// its files. SetUp runs it once to make the user base, then opens that base in the test process to
// add two accounts and saves it. Demarrer starts the program again, left running, and reads the
// port from its output. The test then connects twice to that one controller, first as a data
// server and then as a client, and carries the profile's identifier from the first connection to
// the second. The files are read while the controller still runs, and TearDown ends it.
const QString MotDePasseServeur = QStringLiteral("Serv-essai63");
const QString MotDePasseConsultant = QStringLiteral("Cons-essai63");
const QString MotDePasseProfil = QStringLiteral("Smtp-secret-63");

// The identifier filled in here is not in GUID form, so the test can tell an identifier assigned
// by the service from one copied out of the request.
TypeProfilMessagerie ProfilEssaiProgramme(const QString& nom) {
  TypeProfilMessagerie p;
  p.Identifiant = QStringLiteral("{CHOISI-PAR-LE-PAIR}");
  p.Nom = nom;
  p.Parametres.NomServeur = QStringLiteral("smtp.ecole.fr");
  p.Parametres.PortIpServeur = 587;
  p.Parametres.AvecAuthentification = true;
  p.Parametres.Identifiant = QStringLiteral("compte");
  p.Parametres.MotDePasse = MotDePasseProfil;
  return p;
}

class ProfilsMessagerieProgramme : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    TServicesUTIEssai::Enregistrer();
    EnregistrerMessaging();
  }

  // A first start makes the base; then a profile administrator, for whom the
  // data server speaks, and a consultation user.
  void SetUp() override {
    // This run has to end with code 0 before the base is opened below, since both processes work
    // on the same file.
    const TExecution premiere = programme.Lancer({});
    ASSERT_EQ(premiere.Code, 0) << qPrintable(premiere.Erreurs);
    // The path of the base is whatever stands between "base utilisateurs " and " ; en service" in
    // the program's output. A change of that wording stops every test here.
    static const QRegularExpression fichier(QStringLiteral("kvcontroleur: base utilisateurs (.+) ; en service"));
    const QRegularExpressionMatch m = fichier.match(premiere.Sortie);
    ASSERT_TRUE(m.hasMatch()) << qPrintable(premiere.Sortie);
    IPtr<IGestionNetBaseUtilisateurs> gestion(
        ::Creer<TGestionBaseUtilisateurs>(CreerPersonnalisationBaseUtilisateurs(), QString(), nullptr));
    gestion->SetNomFichier(m.captured(1));
    gestion->CreerBase();
    ASSERT_TRUE(gestion->OuvrirBase(false));
    TXiUtilisateur& utilisateurs = gestion->GetBaseXi()->Utilisateurs();
    // The third value separates the accounts: SERV becomes a possible administrator and is given a
    // profile to administer, CONS gets neither.
    for (const auto& [login, motDePasse, admin] : {std::tuple{QStringLiteral("SERV"), MotDePasseServeur, true},
                                                   std::tuple{QStringLiteral("CONS"), MotDePasseConsultant, false}}) {
      TypeUtilisateur u = utilisateurs.NouvelEnregistrement();
      u.LoginUtilisateur.SetValeur(login);
      u.MotDePasse.SetValeur(motDePasse);
      u.Nom = login;
      u.GenreUtilisateur = TypeGenreUtilisateur::GU_Standard;
      u.AdminPotentiel = admin;
      const uint32_t numero = utilisateurs.Creer(u);
      ASSERT_NE(numero, 0u);
      // Needs the number returned by Creer, so it can only come after the creation is known to
      // have worked.
      if (admin) AdministrerUnProfilEssai(*gestion->GetBaseXi(), numero);
    }
    // The controller started later is another process and sees only what is in the file, so the
    // accounts must be saved before the base is released.
    ASSERT_TRUE(gestion->Enregistrer());
    gestion->LibererBase();
  }

  // The controller running until the test ends; its TCP port.
  uint16_t Demarrer() {
    // Set before the start, because a process takes its environment when it is launched. Unlike
    // the run in SetUp, this one has to stay up for the clients.
    programme.Definir(QStringLiteral("KVCONTROLEUR_ARRET_APRES_DEMARRAGE"), QString());
    programme.Demarrer(Controleur, {});
    static const QRegularExpression ecoute(QStringLiteral("en service, écoute TCP [0-9.]+:([0-9]+)"));
    QString sortie;
    Controleur.LireJusqua(sortie, [](const QString& lu) { return ecoute.match(lu).hasMatch(); });
    const QRegularExpressionMatch m = ecoute.match(sortie);
    EXPECT_TRUE(m.hasMatch()) << qPrintable(sortie) << qPrintable(Controleur.Processus().readAllStandardError());
    // 0 means that no port was read; the test stops on it before trying to connect.
    return m.hasMatch() ? m.captured(1).toUShort() : 0;
  }
  void TearDown() override {
    // googletest calls TearDown even after a fatal failure in SetUp, when no controller has been
    // started.
    if (!Controleur.EnCours()) return;
    ::kill(pid_t(Controleur.Processus().processId()), SIGTERM);
    // The program gets up to 60000 ms to stop by itself after SIGTERM, and is killed only past
    // that delay.
    if (!Controleur.Processus().waitForFinished(60000)) Controleur.Tuer();
  }

  TProgrammeEssai programme;
  TProcessusEssai Controleur;
};

TEST_F(ProfilsMessagerieProgramme, UnServeurDeDonneesAjouteEtListeUnProfil) {
  const uint16_t port = Demarrer();
  ASSERT_NE(port, 0);
  TClientServeurEssai serveur;
  ASSERT_TRUE(serveur.Connecter(QStringLiteral("127.0.0.1"), port));
  ASSERT_TRUE(serveur.EnvoyerHost(TypeGenreProcess::GP_Serveur)) << qPrintable(serveur.Erreur());
  ASSERT_TRUE(serveur.OuvrirServeurDeDonnees(QStringLiteral("INV"), QStringLiteral("SERV"), MotDePasseServeur))
      << qPrintable(serveur.Erreur());
  EXPECT_EQ(serveur.StatutLogin, 0);
  // Declared outside the block because the client's list and the settings file are both compared
  // with it later.
  QString identifiant;
  {
    TAppelantProfilsEssai pair(serveur);
    ASSERT_TRUE(pair.Service);
    // An empty message means that the call went through; a refused call gives its text.
    EXPECT_EQ(MessageDe([&] { pair.Service->AjouterProfil(ProfilEssaiProgramme(QStringLiteral("Ecole"))); }),
              QString());
    const TArrayProfilMessagerie liste = pair.Service->RecupererListe();
    ASSERT_EQ(liste.size(), 1);
    identifiant = liste[0].Identifiant;
    EXPECT_NE(identifiant, QStringLiteral("{CHOISI-PAR-LE-PAIR}"));
    // Braces around 8, three times 4 and 12 hexadecimal digits, in capitals only.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$"))
                    .match(identifiant)
                    .hasMatch())
        << qPrintable(identifiant);
    EXPECT_EQ(liste[0].Nom, "Ecole");
    EXPECT_EQ(liste[0].Parametres.NomServeur, "smtp.ecole.fr");
    EXPECT_EQ(liste[0].Parametres.PortIpServeur, 587);
    // A data server needs the password to send.
    EXPECT_EQ(liste[0].Parametres.MotDePasse, MotDePasseProfil);
    // "ECOLE" collides with the stored "Ecole": the comparison of names ignores case, while the
    // message quotes the name as it was sent.
    EXPECT_EQ(MessageDe([&] { pair.Service->AjouterProfil(ProfilEssaiProgramme(QStringLiteral("ECOLE"))); }),
              QStringLiteral("Un profil de messagerie existe déjà avec ce nom (ECOLE)"));
    EXPECT_EQ(pair.Service->RecupererListe().size(), 1);
  }

  // A consultation client: no password, no change.
  TClientServeurEssai client;
  ASSERT_TRUE(client.Connecter(QStringLiteral("127.0.0.1"), port));
  ASSERT_TRUE(client.EnvoyerHost());
  ASSERT_TRUE(client.Ouvrir(QStringLiteral("CONS"), MotDePasseConsultant)) << qPrintable(client.Erreur());
  {
    TAppelantProfilsEssai pair(client);
    ASSERT_TRUE(pair.Service);
    const TArrayProfilMessagerie liste = pair.Service->RecupererListe();
    ASSERT_EQ(liste.size(), 1);
    EXPECT_EQ(liste[0].Identifiant, identifiant);
    EXPECT_TRUE(liste[0].Parametres.MotDePasse.isEmpty());
    EXPECT_EQ(MessageDe([&] { pair.Service->SupprimerProfil(identifiant); }),
              QStringLiteral("Modification refusée pour cette connexion"));
    EXPECT_EQ(pair.Service->RecupererListe().size(), 1);
  }

  // On disk before the answer: the section, the password scrambled, the file private.
  const QString xcfg = programme.Programme(QStringLiteral("kvcontroleur.xcfg"));
  // The controller is still running, so what is read here cannot come from a save made at its
  // exit.
  const QByteArray contenu = TProgrammeEssai::Lire(xcfg);
  EXPECT_TRUE(contenu.contains("<PROFILSMESSAGERIE VERSION=\"1\">")) << contenu.constData();
  EXPECT_TRUE(contenu.contains(("<IDENTIFIANTPROFIL>" + identifiant + "</IDENTIFIANTPROFIL>").toUtf8()));
  EXPECT_FALSE(contenu.contains(MotDePasseProfil.toUtf8()));
  struct stat etat {};
  ASSERT_EQ(::stat(QFile::encodeName(xcfg).constData(), &etat), 0);
  // st_mode also holds the file type: a regular file gives 0100600, and the mask keeps 0600, read
  // and write for the owner alone.
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
  EXPECT_FALSE(programme.PageJournal().contains(MotDePasseProfil));
  EXPECT_FALSE(programme.JournalSysteme().contains(MotDePasseProfil));
}

}  // namespace
