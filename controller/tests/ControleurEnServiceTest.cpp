// The real program put in service: its user-base file, its two ports, its
// stop on SIGTERM or SIGINT, and where the settings make it listen.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <csignal>

#include "controller/demarrage/ControleurEnService.h"
#include "controller/tests/ProgrammeEssai.h"
#include "network/ordres/CodesOrdres.h"
#include "network/tests/EcrivainTrames.h"
#include "network/tests/JournalMemoire.h"
#include "network/trames/EnvoiHost.h"
#include "platform/reglages/PersistanceParametresApplicatif.h"
#include "userbase/gestion/GestionBaseUtilisateurs.h"
#include "userbase/proxies/ProxiesServicesLocauxUTI.h"
#include "userbase/tables/BaseXiUtilisateurs.h"
#include "userbase/tests/ServicesBaseUtilisateursEssai.h"

namespace {

using test_programme::TExecution;
using test_programme::TProgrammeEssai;

// What the program says once started: its base file and where it listens.
struct TEnService {
  QString Fichier;
  QString Adresse;
  uint16_t PortTcp = 0;
  uint16_t PortUdp = 0;
};

// Returns false and leaves `e` untouched until the whole line can be matched, so it can be called
// again and again on output that is still growing. The pattern is not anchored, so the line is
// found wherever it stands in the output.
bool LireEnService(const QString& sortie, TEnService& e) {
  static const QRegularExpression ligne(QStringLiteral(
      "kvcontroleur: base utilisateurs (.+) ; en service, écoute TCP ([0-9.]+):([0-9]+), UDP ([0-9.]+):([0-9]+)"));
  const QRegularExpressionMatch m = ligne.match(sortie);
  if (!m.hasMatch()) return false;
  e.Fichier = m.captured(1);
  e.Adresse = m.captured(2);
  e.PortTcp = m.captured(3).toUShort();
  e.PortUdp = m.captured(5).toUShort();
  return true;
}

// The port is taken in host order and converted here. Port 0 is allowed for a bind, where it lets
// the kernel choose a free one.
sockaddr_in AdresseEssai(const QString& ip, uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  ::inet_pton(AF_INET, ip.toLatin1().constData(), &a.sin_addr);
  return a;
}

// The connection is closed at once with nothing sent, so this proves that a socket listens there,
// not that the program handles what a client says.
bool ConnexionTcpAcceptee(const QString& ip, uint16_t port) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in a = AdresseEssai(ip, port);
  const bool ok = ::connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

// A presence request of a client of the product; true when a datagram comes back within the bound.
bool PresenceUdpRepondue(const QString& ip, uint16_t port) {
  const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  // Without this bound a lost or ignored request would block `recv` for good. The socket is not
  // connected, so even a closed port is noticed only when the 30 seconds run out.
  const timeval delai{30, 0};
  ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai);
  const QByteArray demande =
      TrameClaire(CodesOrdres::CM_DEMANDER_PRESENCE, 0, 5,
                  TEcrivain().U8(uint8_t(TypeGenreProcess::GP_Client)).ChaineAnsi("KV", 10).Octets);
  const sockaddr_in a = AdresseEssai(ip, port);
  ::sendto(s, demande.constData(), size_t(demande.size()), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a);
  char tampon[4096];
  // The content of the answer is not looked at. A timeout gives -1 and an empty datagram gives 0,
  // and both count as no answer.
  const ssize_t n = ::recv(s, tampon, sizeof tampon, 0);
  ::close(s);
  return n > 0;
}

class ControleurEnService : public testing::TestWithParam<const char*> {
 protected:
  // The test opens the user base in its own process once the program has stopped, so the services
  // are registered here too, once for the suite.
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }
  // The empty parameter must give no argument at all, not one empty argument; reading its first
  // character, the terminating zero, tells the two modes apart.
  QStringList Arguments() const { return *GetParam() ? QStringList{QString::fromLatin1(GetParam())} : QStringList{}; }
  TProgrammeEssai programme;
};

TEST_P(ControleurEnService, EcouteSurSesPortsAvecSaBaseJusquAuSignalDArret) {
  // Both signals use the same `programme`, so the second start works on the set-up that the first
  // one left behind.
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    // The tests that call `Lancer` count on the program ending by itself after its start. Here the
    // variable is emptied so that it keeps running until the signal.
    programme.Definir("KVCONTROLEUR_ARRET_APRES_DEMARRAGE", "");
    TProcessusEssai enfant;
    programme.Demarrer(enfant, Arguments());
    QProcess& processus = enfant.Processus();
    QString sortie;
    TEnService e;
    // `e` is filled from inside the predicate, on the call that finds the line. The assertion
    // stops the test on failure because every later step needs the file and ports in `e`.
    ASSERT_TRUE(enfant.LireJusqua(sortie, [&](const QString& lu) { return LireEnService(lu, e); }))
        << qPrintable(sortie) << qPrintable(processus.readAllStandardError());
    EXPECT_EQ(e.Adresse, QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(e.Fichier.startsWith(programme.Chemin("donnees/"))) << qPrintable(e.Fichier);
    EXPECT_TRUE(e.Fichier.endsWith(QStringLiteral("/DudEruRA2012.profils")));
    EXPECT_TRUE(QFileInfo::exists(e.Fichier));
    EXPECT_TRUE(ConnexionTcpAcceptee(e.Adresse, e.PortTcp));
    EXPECT_TRUE(PresenceUdpRepondue(e.Adresse, e.PortUdp));
    // Still running: nothing stops it but the signal.
    EXPECT_EQ(processus.state(), QProcess::Running);
    ::kill(pid_t(processus.processId()), signal);
    // The end of the process must be seen before the base is opened below, since the program works
    // on that file while it runs.
    ASSERT_TRUE(processus.waitForFinished(60000));
    // A process killed by the default action of the signal would be reported as `CrashExit`;
    // `NormalExit` with code 0 shows that the program caught the signal and left by its own path.
    EXPECT_EQ(processus.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(processus.exitCode(), 0) << qPrintable(processus.readAllStandardError());

    // The file is whole and holds the initial articles.
    IPtr<IGestionNetBaseUtilisateurs> gestion(
        ::Creer<TGestionBaseUtilisateurs>(CreerPersonnalisationBaseUtilisateurs(), QString(), nullptr));
    gestion->SetNomFichier(e.Fichier);
    gestion->CreerBase();
    // `GetBaseXi` is dereferenced right after, so a base that does not open has to end the test
    // here.
    ASSERT_TRUE(gestion->OuvrirBase(false));
    TBaseXiUtilisateurs& base = *gestion->GetBaseXi();
    QStringList logins, groupes;
    // Records are numbered from 1 and the maximum is included. A number in the range may have no
    // record, so `EnregistrementDe` is asked before `Ref`.
    for (uint32_t n = 1; n <= base.Utilisateurs().NumeroMaximum(); ++n)
      if (base.Utilisateurs().EnregistrementDe(n)) logins << base.Utilisateurs().Ref(n).LoginUtilisateur.GetValeur();
    for (uint32_t n = 1; n <= base.Groupes().NumeroMaximum(); ++n)
      if (base.Groupes().EnregistrementDe(n)) groupes << base.Groupes().Ref(n).Nom;
    // The record numbers set the order of the lists; sorting keeps the comparison to the names
    // alone.
    logins.sort();
    groupes.sort();
    EXPECT_EQ(logins, (QStringList{"INV", "SPR"}));
    EXPECT_EQ(groupes, (QStringList{"Administration", "Consultation", "Modification"}));
    // Released before the next turn starts the program on the same set-up.
    gestion->LibererBase();
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ControleurEnService, testing::Values("", "-svc"),
                         [](const testing::TestParamInfo<const char*>& mode) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // suffixes, so neither "" nor "-svc" could serve as one.
                           return std::string(*mode.param ? "Service" : "Fenetre");
                         });

TEST(AdresseEcouteControleur, LesParametresChoisissentLAdresseUneAdresseFausseEstJournalisee) {
  struct Cas {
    const char* Reglage;  // null: no section
    const char* Attendue;
    bool Journalisee;
  } cas[] = {
      {nullptr, "127.0.0.1", false},
      {"127.0.0.2", "127.0.0.2", false},
      {"ailleurs", "127.0.0.1", true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Reglage ? c.Reglage : "(rien)");
    // A new set-up for each case, so that neither the settings file nor the journal of one reaches
    // the next.
    TProgrammeEssai programme;
    if (c.Reglage)
      programme.Ecrire(programme.Programme("kvcontroleur.xcfg"),
                       QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT><CONNEXIONCONTROLEUR "
                                  "VERSION=\"1\"><AdresseEcoute>") +
                           c.Reglage + "</AdresseEcoute></CONNEXIONCONTROLEUR></ROOT>");
    const TExecution execution = programme.Lancer({});
    EXPECT_EQ(execution.Code, 0) << qPrintable(execution.Erreurs);
    TEnService e;
    ASSERT_TRUE(LireEnService(execution.Sortie, e)) << qPrintable(execution.Sortie);
    EXPECT_EQ(e.Adresse, QString::fromLatin1(c.Attendue));
    // The text names the wrong value itself, and it is also checked to be absent in the two cases
    // that must not complain.
    EXPECT_EQ(programme.PageJournal().contains(QStringLiteral("incorrecte dans les paramètres (ailleurs)")),
              c.Journalisee)
        << qPrintable(programme.PageJournal().right(600));
  }
}

// Reads the settings directly, without starting the program. Zero is not treated alike everywhere:
// "SansDelai" keeps a delay of 0, while in "Faux" a total of 0 is refused and becomes the default
// 256.
TEST(ReglagesAvantLoginControleur, LesParametresBornentLesConnexionsAvantLogin) {
  struct Cas {
    const char* Nom;
    const char* Elements;
    int Delai, ParAdresse, Total;
    bool Journalise;
  } cas[] = {
      {"ParDefaut", "", 10, 32, 256, false},
      {"Regles",
       "<DelaiLogin>3</DelaiLogin><MaxConnexionsAvantLoginParAdresse>5</MaxConnexionsAvantLoginParAdresse>"
       "<MaxConnexionsAvantLogin>40</MaxConnexionsAvantLogin>",
       3, 5, 40, false},
      {"SansDelai", "<DelaiLogin>0</DelaiLogin>", 0, 32, 256, false},
      {"Faux", "<DelaiLogin>dix</DelaiLogin><MaxConnexionsAvantLogin>0</MaxConnexionsAvantLogin>", 10, 32, 256, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("kvcontroleur.xcfg"));
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT><CONNEXIONCONTROLEUR VERSION=\"1\">") +
            c.Elements + "</CONNEXIONCONTROLEUR></ROOT>");
    // Closed before the reading, so that the buffered bytes are in the file when it is opened
    // again.
    f.close();
    // Made before the settings are read, so that the entries written during the reading land in
    // it.
    TJournalEnregistre journal;
    IPtr<IPersistanceParametresApplicatif> parametres(Creer<TPersistanceParametresApplicatif>(fichier));
    const TReglagesEcouteControleur r = TReglagesEcouteControleur::Lire(parametres.get());
    EXPECT_EQ(r.DelaiLoginSecondes, c.Delai);
    EXPECT_EQ(r.MaxAvantLoginParAdresse, c.ParAdresse);
    EXPECT_EQ(r.MaxAvantLogin, c.Total);
    // "Faux" holds two wrong values, "dix" and 0, hence two entries: one for each value replaced
    // by its default.
    EXPECT_EQ(journal->Entrees.size(), c.Journalise ? 2u : 0u);
  }
}

// Started with no umask at all, the program makes its data folder, its
// base file and the file's lock for its user alone.
TEST(ModesFichiersControleur, LaBaseEtSonDossierSontAuSeulUtilisateurQuelQueSoitLUmask) {
  TProgrammeEssai programme;
  TProcessusEssai processus;
  // The modifier runs in the child between fork and exec, so the umask of the test process does
  // not change. With a umask of 0 nothing is masked, and the modes seen are the ones the program
  // asked for.
  processus.Processus().setChildProcessModifier([] { ::umask(0); });
  programme.Demarrer(processus, {});
  const TFinProcessusEssai fin = processus.AttendreFin(120000);
  ASSERT_FALSE(fin.DelaiDepasse);
  TEnService e;
  ASSERT_TRUE(LireEnService(fin.Sortie, e)) << qPrintable(fin.Sortie) << qPrintable(fin.Erreurs);
  // A failed `stat` gives 07777, which equals none of the expected modes, so a missing file fails
  // the check. The mask drops the file type bits.
  auto mode = [](const QString& chemin) {
    struct stat etat {};
    return ::stat(QFile::encodeName(chemin).constData(), &etat) == 0 ? etat.st_mode & 07777 : 07777;
  };
  EXPECT_EQ(mode(e.Fichier), mode_t(0600)) << qPrintable(e.Fichier);
  EXPECT_EQ(mode(e.Fichier + QStringLiteral(".verrou")), mode_t(0600));
  // The folders it made, up to the test's own data folder.
  const QString donnees = QDir::cleanPath(programme.Chemin(QStringLiteral("donnees")));
  QString dossier = QFileInfo(e.Fichier).absolutePath();
  int faits = 0;
  // Climbs from the folder of the base and stops at `donnees` itself, which lacks the trailing
  // slash of the prefix. For donnees/a/b it checks b, then a, and leaves `faits` at 2.
  for (; dossier.startsWith(donnees + u'/'); dossier = QFileInfo(dossier).absolutePath(), ++faits)
    EXPECT_EQ(mode(dossier), mode_t(0700)) << qPrintable(dossier);
  // Without this, a base lying directly in `donnees` would pass with no folder checked.
  EXPECT_GE(faits, 1);
}

TEST(PortsControleur, UnPortOccupeLaisseLeControleurHorsServiceEnLeDisant) {
  // A port the test holds: the program cannot listen on it, says so and stops as asked.
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = AdresseEssai(QStringLiteral("127.0.0.1"), 0);
  ASSERT_EQ(::bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(s, 1), 0);
  // The bind asked for port 0; `getsockname` writes the port really given into `a`. The socket
  // stays open until the program has ended, which keeps that port taken throughout.
  socklen_t taille = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &taille);
  TProgrammeEssai programme;
  programme.Definir("KVCONTROLEUR_PORT_TCP", QString::number(ntohs(a.sin_port)));
  const TExecution execution = programme.Lancer({});
  ::close(s);
  // A port already in use is reported but is not a failed start: the exit code is still 0.
  EXPECT_EQ(execution.Code, 0) << qPrintable(execution.Erreurs);
  EXPECT_TRUE(execution.Sortie.contains("hors service")) << qPrintable(execution.Sortie);
  EXPECT_TRUE(programme.PageJournal().contains("Activation du contrôleur impossible"))
      << qPrintable(programme.PageJournal().right(600));
}

}  // namespace
