/*
 * Checks the limit on simultaneous launches with two real processes: the test holds places, and a
 * helper process tries to take one and reports by exit code and output. A refused launch asks the
 * holder, over a local socket, to restore its window, so the holder's event loop has to run while
 * the helper is waiting. Places are files and sockets in a folder under XDG_RUNTIME_DIR, which the
 * fixture redirects to a temporary folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QMainWindow>
#include <QTemporaryDir>

#include "desktop/InstanceUnique.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/tests/ImpressionQt.h"
#include "foundation/tests/OutilsEssais.h"
#include "foundation/tests/ProcessusEssai.h"

namespace {

// The slots live in a runtime folder of the test; a second process of the
// helper plays the other instance; the window of the first is a QMainWindow.
class InstanceUniqueEssai : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FRuntime.isValid());
    FAncienRuntime = qgetenv("XDG_RUNTIME_DIR");
    // Set before any place is taken, so that the test neither meets nor disturbs instances of the
    // real session; the helper process inherits it.
    qputenv("XDG_RUNTIME_DIR", FRuntime.path().toLocal8Bit());
    qt = CreerApplicationQtEssai<QApplication>();
    Fenetre = std::make_unique<QMainWindow>();
    // Starts minimised so that bringing it to the front can be observed as a change of state.
    Fenetre->showMinimized();
  }
  void TearDown() override {
    // The places go first, while the window, the Qt application and the redirected folder they
    // rely on still exist.
    LibererInstances();
    Fenetre.reset();
    qt.reset();
    qputenv("XDG_RUNTIME_DIR", FAncienRuntime);
  }

  struct TIssue {
    int Code;
    QString Sortie;
  };
  // Runs the other instance to its end, serving this one's socket meanwhile.
  TIssue LancerAutreInstance(const QString& nom, int nombre, bool afficher) {
    TProcessusEssai autre;
    EXPECT_TRUE(autre.Demarrer(QStringLiteral("desktop_aide_instance"),
                               {nom, QString::number(nombre), QStringLiteral("QMainWindow"), afficher ? "1" : "0"}));
    // The wait is bounded to 30 seconds; a code of -1 stands for a helper that crashed or did not
    // end.
    const TFinProcessusEssai fin = autre.AttendreFin(30000);
    EXPECT_NE(fin.Code, -1) << "the other instance crashed or did not end";
    return {fin.Code, fin.Sortie};
  }
  // Serves the socket until the window is restored, or a bound.
  bool AttendreRestauration() {
    // Restoring may happen after the helper has ended, hence a wait of up to 10 seconds instead of
    // an immediate check.
    return AttendreQue([this] { return !Fenetre->isMinimized(); }, 10000);
  }

  QTemporaryDir FRuntime;
  QByteArray FAncienRuntime;
  std::unique_ptr<QApplication> qt;
  std::unique_ptr<QMainWindow> Fenetre;
};

TEST_F(InstanceUniqueEssai, UnSecondLancementEchoueEtAmeneLePremierAuPremierPlan) {
  ASSERT_NO_THROW(VerifierNombreDeLancements(true, QStringLiteral("Essai"), 1, QStringLiteral("QMainWindow")));
  // Makes sure that the restoration seen at the end comes from the second launch.
  ASSERT_TRUE(Fenetre->isMinimized());
  const TIssue issue = LancerAutreInstance(QStringLiteral("Essai"), 1, true);
  EXPECT_EQ(issue.Code, 3);
  EXPECT_EQ(issue.Sortie, "Cette application ne peut être lancée qu'une seule fois sur ce poste.");
  EXPECT_TRUE(AttendreRestauration());
}

TEST_F(InstanceUniqueEssai, LesPlacesSontNomNom2EtLeMessageDitCombien) {
  ASSERT_NO_THROW(VerifierNombreDeLancements(true, QStringLiteral("Essai"), 2, QStringLiteral("QMainWindow")));
  // One place of two is taken: the other instance takes "Essai2" and ends, which frees it.
  EXPECT_EQ(LancerAutreInstance(QStringLiteral("Essai"), 2, true).Sortie, "LIBRE");
  // This call is not a mere question: false means that the place was free and is now held by this
  // process. With "Essai" and "Essai2" both taken, the next launch is the third and is refused.
  ASSERT_FALSE(AutreInstanceEnCours(QStringLiteral("Essai2"), QString()));
  const TIssue issue = LancerAutreInstance(QStringLiteral("Essai"), 2, true);
  EXPECT_EQ(issue.Code, 3);
  EXPECT_EQ(issue.Sortie, "Cette application ne peut être lancée que 2 fois sur ce poste.");
}

// The first argument false selects service mode: the refused process still ends with code 3 but
// gives no message.
TEST_F(InstanceUniqueEssai, EnModeServiceLaFinEstSilencieuse) {
  ASSERT_NO_THROW(VerifierNombreDeLancements(false, QStringLiteral("Service"), 1, QString()));
  const TIssue issue = LancerAutreInstance(QStringLiteral("Service"), 1, false);
  EXPECT_EQ(issue.Code, 3);
  EXPECT_EQ(issue.Sortie, "");
  try {
    // The same process asking for a place it holds keeps it.
    EXPECT_FALSE(AutreInstanceEnCours(QStringLiteral("Service"), QString()));
  } catch (...) {
    ADD_FAILURE();
  }
}

TEST_F(InstanceUniqueEssai, UnePlaceLibereeSePrend) {
  ASSERT_NO_THROW(VerifierNombreDeLancements(true, QStringLiteral("Essai"), 1, QString()));
  // The place is given up while the process lives on, so the helper finds it free although the
  // limit is 1.
  LibererInstances();
  EXPECT_EQ(LancerAutreInstance(QStringLiteral("Essai"), 1, true).Sortie, "LIBRE");
}

TEST_F(InstanceUniqueEssai, LaSocketNHonoreQueSaRequeteFixe) {
  ASSERT_FALSE(AutreInstanceEnCours(QStringLiteral("Essai"), QStringLiteral("QMainWindow")));
  const QString socket = RepertoireInstances() + QStringLiteral("/Essai.socket");
  // The second request begins with the valid words, which shows that the whole line is compared
  // and not just its start.
  for (const QByteArray& requete : {QByteArray("QUITTER\n"), QByteArray("PREMIER PLAN et plus\n")}) {
    QLocalSocket client;
    client.connectToServer(socket);
    ASSERT_TRUE(client.waitForConnected(5000));
    client.write(requete);
    ASSERT_TRUE(client.waitForBytesWritten(5000));
    // The holder drops the connection without doing anything.
    QElapsedTimer garde;
    garde.start();
    // Client and holder live in the same process: processEvents lets the holder read and close,
    // and the short wait lets the client notice it. The state is tested again in between because
    // Qt does not allow waitForDisconnected on a socket already unconnected.
    while (client.state() != QLocalSocket::UnconnectedState && garde.elapsed() < 10000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      if (client.state() != QLocalSocket::UnconnectedState) client.waitForDisconnected(10);
    }
    EXPECT_EQ(client.state(), QLocalSocket::UnconnectedState) << requete.constData();
    EXPECT_TRUE(Fenetre->isMinimized()) << requete.constData();
  }
  // The fixed request is honoured.
  QLocalSocket client;
  client.connectToServer(socket);
  ASSERT_TRUE(client.waitForConnected(5000));
  client.write("PREMIER PLAN\n");
  ASSERT_TRUE(client.waitForBytesWritten(5000));
  EXPECT_TRUE(AttendreRestauration());
}

TEST_F(InstanceUniqueEssai, LeDossierDesPlacesEstALUtilisateurSeul) {
  const QString dossier = RepertoireInstances();
  EXPECT_TRUE(dossier.startsWith(FRuntime.path()));
  struct stat etat {};
  ASSERT_EQ(::stat(QFile::encodeName(dossier).constData(), &etat), 0);
  // The mask keeps the nine permission bits; 0700 leaves access to the owner alone.
  EXPECT_EQ(etat.st_mode & 0777, 0700u);
  // Opened to others: refused, nothing is taken.
  ASSERT_EQ(::chmod(QFile::encodeName(dossier).constData(), 0755), 0);
  // The folder's rights are checked on each attempt, not only when it is created. Once 0700 is
  // restored, the same call takes the place.
  EXPECT_THROW(AutreInstanceEnCours(QStringLiteral("Essai"), QString()), EInOutError);
  ASSERT_EQ(::chmod(QFile::encodeName(dossier).constData(), 0700), 0);
  EXPECT_FALSE(AutreInstanceEnCours(QStringLiteral("Essai"), QString()));
}

TEST_F(InstanceUniqueEssai, UnNomLongOuAvecSeparateursResteDansLeDossier) {
  // The name tries to climb one folder up and, with 303 characters, exceeds the 255 bytes that
  // common Linux file systems allow for a file name.
  const QString nom = QStringLiteral("../") + QString(300, u'x');
  EXPECT_FALSE(AutreInstanceEnCours(nom, QString()));
  // QDir::System is needed for sockets to be listed beside regular files.
  const QStringList fichiers = QDir(RepertoireInstances()).entryList(QDir::Files | QDir::System);
  ASSERT_FALSE(fichiers.isEmpty());
  for (const QString& f : fichiers) EXPECT_LT(f.size(), 80) << f.toStdString();
  // The parent folder must hold no lock file, which is where "../" would have put it.
  EXPECT_TRUE(QDir(FRuntime.path()).entryList({QStringLiteral("*.lock")}, QDir::Files).isEmpty());
}

}  // namespace
