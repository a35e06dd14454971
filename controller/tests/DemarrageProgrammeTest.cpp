// The real program, started as a user or systemd would start it.

#include <arpa/inet.h>
#include <netinet/in.h>

#include <QFileInfo>

#include "controller/tests/ProgrammeEssai.h"

namespace {

using test_programme::TExecution;
using test_programme::TProgrammeEssai;

// A server that takes connections on 127.0.0.1 and never answers: the
// kernel completes them, nobody reads.
class TServeurMuet {
 public:
  // The port is left at 0 so that the kernel picks a free one, read back with `getsockname`. The
  // checks are `EXPECT` because a fatal `ASSERT` returns from its function, which a constructor
  // does not allow.
  TServeurMuet() {
    FSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(FSocket, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
    // `accept` is not called anywhere: the kernel completes the connections by itself and holds
    // them in this queue, so a client connects, sends its request and then waits.
    EXPECT_EQ(::listen(FSocket, 16), 0);
    socklen_t taille = sizeof adresse;
    ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&adresse), &taille);
    FPort = ntohs(adresse.sin_port);
  }
  ~TServeurMuet() { ::close(FSocket); }
  uint16_t Port() const { return FPort; }

 private:
  int FSocket = -1;
  uint16_t FPort = 0;
};

class DemarrageProgramme : public testing::TestWithParam<const char*> {
 protected:
  // The empty parameter stands for a start without arguments, so it becomes an empty list, not a
  // list with one empty string.
  QStringList Arguments() const { return *GetParam() ? QStringList{QString::fromLatin1(GetParam())} : QStringList{}; }
  TProgrammeEssai programme;
};

TEST_P(DemarrageProgramme, UnFichierDeParametresEndommageEstJournaliseDansLaPageEtLeJournalSysteme) {
  // The tag is never closed, so the text cannot be parsed as XML.
  programme.Ecrire(programme.Programme("kvcontroleur.xcfg"), "<ROOT><pas fermé");
  const TExecution execution = programme.Lancer(Arguments());
  // A damaged settings file does not prevent the start: the program sets it aside, goes on and
  // ends with 0.
  EXPECT_EQ(execution.Code, 0) << qPrintable(execution.Erreurs);
  // The damaged bytes must survive unchanged under the new name, so that the user can still
  // recover settings from them.
  EXPECT_EQ(programme.Lire(programme.Programme("kvcontroleur.xcfg.bad")), "<ROOT><pas fermé");
  const QString attendu = "Fichier illisible mis de côté : " + programme.Programme("kvcontroleur.xcfg");
  EXPECT_TRUE(programme.PageJournal().contains(attendu)) << qPrintable(programme.PageJournal().right(800));
  EXPECT_TRUE(programme.JournalSysteme().contains(attendu));
}

TEST_P(DemarrageProgramme, LeLancementEtLArretSontJournalises) {
  const TExecution execution = programme.Lancer(Arguments());
  EXPECT_EQ(execution.Code, 0) << qPrintable(execution.Erreurs);
  const QString page = programme.PageJournal();
  // The page quotes the texts for its script.
  const qsizetype lancement = page.indexOf(R"("Application", "Informations", "Lancement application", "Lancement de l\'application")");
  const qsizetype arret = page.indexOf(R"("Application", "Informations", "Arrêt application", "Arrêt de l\'application")");
  EXPECT_GE(lancement, 0) << qPrintable(page.right(800));
  // `indexOf` gives -1 for a missing text. As `lancement` is at least 0, a greater `arret` proves
  // both that the stop was journalled and that it came after the start.
  EXPECT_GT(arret, lancement) << qPrintable(page.right(800));
}

TEST_P(DemarrageProgramme, UneCopiePartageeEndommageeEstJournaliseeEtLaisseeEnPlace) {
  const QString dossier = programme.Chemin("commun/Brenmoor/KORVANE/Controleur/");
  ASSERT_TRUE(QDir().mkpath(dossier));
  programme.Ecrire(dossier + "9- 5.mxcfg", "<ROOT><coupé");
  const TExecution execution = programme.Lancer(Arguments());
  EXPECT_EQ(execution.Code, 0) << qPrintable(execution.Erreurs);
  const QString attendu = "Copie partagée des paramètres illisible, ignorée : " + dossier + "9- 5.mxcfg";
  EXPECT_TRUE(programme.PageJournal().contains(attendu)) << qPrintable(programme.PageJournal().right(600));
  EXPECT_TRUE(programme.JournalSysteme().contains(attendu));
  // Unlike the program's own settings file, which is renamed to .bad, the shared copy is only
  // ignored: it must stay under its name with its content untouched.
  EXPECT_EQ(programme.Lire(dossier + "9- 5.mxcfg"), "<ROOT><coupé");
}

TEST_P(DemarrageProgramme, UnConfigLngSansModuleArreteLeDemarrageEnDisantPourquoi) {
  // The file is readable but names a module that does not exist in the set-up, so there are no
  // texts to start with.
  programme.Ecrire(programme.Programme("Config.lng"), "Defaut=Absent.lng\r\n");
  const TExecution execution = programme.Lancer(Arguments());
  // This is fatal, unlike damaged settings. The reason must reach the standard error, with the
  // path of the file at fault, and both journals as well.
  EXPECT_EQ(execution.Code, 1);
  EXPECT_TRUE(execution.Erreurs.contains("Installation incorrecte : impossible de charger le module de ressources."))
      << qPrintable(execution.Erreurs);
  EXPECT_TRUE(execution.Erreurs.contains("Fichier Config.lng incorrect")) << qPrintable(execution.Erreurs);
  EXPECT_TRUE(execution.Erreurs.contains(programme.Programme("Config.lng"))) << qPrintable(execution.Erreurs);
  EXPECT_TRUE(programme.PageJournal().contains("Fichier Config.lng incorrect"));
  EXPECT_TRUE(programme.JournalSysteme().contains("Fichier Config.lng incorrect"));
}

TEST_P(DemarrageProgramme, UnServeurDeMiseAJourMuetNeRetientLeDemarrageQueJusquAuDelai) {
  // Declared before the launch and alive until the end of the test: were its socket closed
  // earlier, the connection would be refused at once and the deadline would not be exercised.
  TServeurMuet serveur;
  programme.Ecrire(programme.Programme("Config.lng"),
                   QStringLiteral("Defaut=Francais.lng\r\nCheminMiseAJour=http://127.0.0.1:%1/langues/\r\n")
                       .arg(serveur.Port())
                       .toLatin1());
  programme.Definir("KVCONTROLEUR_DELAI_MISE_A_JOUR", "1");
  // Taken before the launch and compared afterwards: an update given up halfway must leave the
  // installed module byte for byte as it was.
  const QByteArray module = programme.Lire(programme.Programme("Francais.lng"));
  const TExecution execution = programme.Lancer(Arguments());
  EXPECT_EQ(execution.Code, 0) << qPrintable(execution.Erreurs);
  // One deadline for the update, far below one request's 30 s without data.
  EXPECT_LT(execution.DureeMs, 15000);
  EXPECT_EQ(programme.Lire(programme.Programme("Francais.lng")), module);
  const QString page = programme.PageJournal();
  EXPECT_TRUE(page.contains("Mise à jour du module de langue abandonnée")) << qPrintable(page.right(800));
  EXPECT_TRUE(page.contains(QStringLiteral("http://127.0.0.1:%1/langues/").arg(serveur.Port())));
  EXPECT_TRUE(page.contains("délai de la mise à jour écoulé"));
  if (QString::fromLatin1(GetParam()) == "-svc") {
    const QStringList notifications = programme.Notifications();
    // Only the service mode is checked for this. The abandoned update must neither hold back the
    // ready notification nor cause a second one.
    EXPECT_TRUE(notifications.filter("READY=1").size() == 1) << qPrintable(notifications.join(" / "));
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, DemarrageProgramme, testing::Values("", "-svc"),
                         [](const testing::TestParamInfo<const char*>& mode) {
                           return std::string(*mode.param ? "Service" : "Fenetre");
                         });

TEST(AideProgramme, ListeChaqueVariableDEnvironnementLue) {
  // This list is kept by hand and nothing ties it to the code that reads the environment. A
  // variable newly read by the program has to be added here as well, or its absence from the help
  // will go unnoticed.
  const char* const variables[] = {"KV_REPERTOIRE_PROGRAMME",
                                   "KV_REPERTOIRE_UNITES_SYSTEMD",
                                   "KV_REGISTRE_RACINE",
                                   "KV_REGISTRE_MACHINE",
                                   "XDG_CONFIG_HOME",
                                   "KV_DONNEES_COMMUNES",
                                   "XDG_DATA_HOME",
                                   "HOME",
                                   "TMPDIR",
                                   "KVCONTROLEUR_CLE_CRYPTAGE",
                                   "KVCONTROLEUR_SYSLOG",
                                   "KVCONTROLEUR_DELAI_MISE_A_JOUR",
                                   "KVCONTROLEUR_PORT_TCP",
                                   "KVCONTROLEUR_PORT_UDP",
                                   "KVCONTROLEUR_ARRET_APRES_DEMARRAGE",
                                   "NOTIFY_SOCKET",
                                   "QT_QPA_PLATFORM",
                                   "DISPLAY",
                                   "WAYLAND_DISPLAY",
                                   "PATH",
                                   "http_proxy",
                                   "https_proxy",
                                   "no_proxy"};
  TProgrammeEssai programme;
  for (const char* aide : {"--help", "-h"}) {
    SCOPED_TRACE(aide);
    const TExecution execution = programme.Lancer({QString::fromLatin1(aide)});
    EXPECT_EQ(execution.Code, 0);
    EXPECT_TRUE(execution.Sortie.startsWith("Usage : kvcontroleur"));
    for (const char* variable : variables)
      EXPECT_TRUE(execution.Sortie.contains(QString::fromLatin1(variable))) << variable;
  }
}

// The service verbs in the test set-up: a fake systemctl first on PATH, the
// unit folder and the registry roots given by the environment.
class VerbesServiceProgramme : public testing::Test {
 protected:
  // The fake command adds its arguments to a file named `appels` beside itself and always
  // succeeds, so no real service manager is touched. Its folder must come first in `PATH`, with
  // the former value kept behind it for `dirname` and the rest.
  void SetUp() override {
    programme.Ecrire(programme.Chemin("bin/systemctl"),
                     "#!/bin/sh\necho \"$*\" >> \"$(dirname \"$0\")/appels\"\nexit 0\n");
    // Without the execute permission the search along `PATH` would pass over the script and could
    // reach the real systemctl.
    QFile::setPermissions(programme.Chemin("bin/systemctl"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    programme.Definir("PATH", programme.Chemin("bin") + ":" + qEnvironmentVariable("PATH"));
  }
  // `autres` goes after the fixed switches. What a test passes there, such as "-port" "49300", is
  // expected again on the command line of the service.
  TExecution Installer(const QStringList& autres = {}) {
    return programme.Lancer(QStringList{"-InstallerServiceNT", "-Identifiant", "KVESSAI14", "-Titre", "Essai",
                                        "-Descriptif", "Un essai", "-Groupe", "KORVANE", "-NomApplication", "KV",
                                        "-install"} +
                            autres);
  }
  TProgrammeEssai programme;
};

TEST_F(VerbesServiceProgramme, LInstallationNEcritQueDansLesDossiersDonnes) {
  // The folder may already exist on the machine running the test, so its state is noted first and
  // only a change counts as a failure.
  const bool machineAvant = QFileInfo::exists("/etc/xdg/Brenmoor");
  const TExecution execution = Installer({"-port", "49300"});
  EXPECT_EQ(execution.Code, 0) << qPrintable(execution.Erreurs);
  const QString unite = QString::fromUtf8(programme.Lire(programme.Chemin("unites/KVESSAI14.service")));
  EXPECT_TRUE(unite.contains("ExecStart=")) << qPrintable(unite);
  // The line break in the expected text matters: it shows that "-svc" is the last argument, after
  // those handed on from the installation.
  EXPECT_TRUE(unite.contains("\"-port\" \"49300\" \"-svc\"\n")) << qPrintable(unite);
  // The search is case-sensitive, so an `[Install]` section heading in the unit does not trip it.
  EXPECT_FALSE(unite.contains("install")) << "the silence switch stays out of the service";
  EXPECT_TRUE(programme.Lire(programme.Chemin("registre/machine/Registre.xml")).contains("KORVANE"));
  EXPECT_FALSE(QFileInfo::exists("/etc/systemd/system/KVESSAI14.service"));
  EXPECT_EQ(QFileInfo::exists("/etc/xdg/Brenmoor"), machineAvant);
}

TEST_F(VerbesServiceProgramme, UnGroupeQuiNePeutEtreEnregistreFaitEchouerLInstallation) {
  QDir().mkpath(programme.Chemin("registre/machine"));
  // A hive that cannot be parsed makes the recording of the group fail, while the unit folder
  // itself remains usable.
  programme.Ecrire(programme.Chemin("registre/machine/Registre.xml"), "<pas du XML");
  const TExecution execution = Installer();
  EXPECT_EQ(execution.Code, 1);
  EXPECT_TRUE(execution.Erreurs.contains("KORVANE")) << qPrintable(execution.Erreurs);
  EXPECT_TRUE(execution.Erreurs.contains("Veuillez renouveler l'opération plus tard."));
  // A failed installation must not leave a unit behind, since the service would then exist without
  // its group.
  EXPECT_FALSE(QFileInfo::exists(programme.Chemin("unites/KVESSAI14.service")));
  // The damaged hive is journalled, not only written to the standard error.
  const QString attendu = "Registre : la ruche " + programme.Chemin("registre/machine/Registre.xml");
  EXPECT_TRUE(programme.PageJournal().contains(attendu)) << qPrintable(programme.PageJournal().right(600));
  EXPECT_TRUE(programme.JournalSysteme().contains(attendu));
}

}  // namespace
