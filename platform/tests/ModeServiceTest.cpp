#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <csignal>
#include <memory>

#include "foundation/tests/ProcessusEssai.h"
#include "platform/tests/EcouteNotifications.h"

namespace {

const QString Aide = QStringLiteral(KV_TEST_HELPERS_DIR "/aide_service");

// The program on the application classes, started as systemd would start it.
class ModeService : public ::testing::Test {
 protected:
  void SetUp() override {
    ecoute = std::make_unique<TEcouteNotifications>(dossier.filePath("notify").toUtf8());
    ASSERT_TRUE(ecoute->Lie());
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.remove("QT_QPA_PLATFORM");
    environnement.insert("DISPLAY", ":99");  // service mode must not need it
    programme.setProcessEnvironment(environnement);
  }
  QByteArray Recevoir() { return ecoute->Recevoir(); }
  // Window mode with no display to show windows on.
  void SansEcran() {
    QProcessEnvironment environnement = programme.processEnvironment();
    environnement.remove("DISPLAY");
    environnement.remove("WAYLAND_DISPLAY");
    programme.setProcessEnvironment(environnement);
  }
  QStringList Sortie() { return QString::fromUtf8(programme.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts); }

  QTemporaryDir dossier;
  std::unique_ptr<TEcouteNotifications> ecoute;
  TProcessusEssai enfant;  // stopped, whatever the test left running
  QProcess& programme = enfant.Processus();
};

TEST_F(ModeService, AStopSignalRunsTheFinalisationAndReportsTheStop) {
  for (const int signal : {SIGTERM, SIGINT}) {
    programme.start(Aide, {"-svc"});
    ASSERT_TRUE(programme.waitForStarted());
    EXPECT_EQ(Recevoir(), "READY=1\nSTATUS=running");
    ::kill(pid_t(programme.processId()), signal);
    EXPECT_EQ(Recevoir(), "STOPPING=1\nSTATUS=stopping");
    EXPECT_EQ(Recevoir(), "STATUS=stopped");
    ASSERT_TRUE(programme.waitForFinished(60000));
    EXPECT_EQ(programme.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programme.exitCode(), 0);
    const QStringList sortie = Sortie();
    EXPECT_TRUE(sortie.contains("finalise")) << signal;
    EXPECT_EQ(sortie.last(), "fin 0");
  }
}

TEST_F(ModeService, AFailedStartEndsWithANonZeroStatus) {
  programme.start(Aide, {"-svc", "-echec", "Base absente"});
  ASSERT_TRUE(programme.waitForFinished(60000));
  EXPECT_EQ(programme.exitCode(), 1);
  EXPECT_EQ(Sortie(), (QStringList{"initialise", "message Base absente", "finalise", "fin 1"}));
  EXPECT_EQ(Recevoir(), "READY=1\nSTATUS=running");
  EXPECT_EQ(Recevoir(), "STOPPING=1\nSTATUS=stopping");
  EXPECT_EQ(Recevoir(), "STATUS=stopped");
}

TEST_F(ModeService, WindowModeWithoutDisplayRunsTheSameSequenceOffscreen) {
  SansEcran();
  programme.start(Aide, {"-quitter"});
  ASSERT_TRUE(programme.waitForFinished(60000));
  EXPECT_EQ(programme.exitCode(), 0);
  EXPECT_EQ(Sortie(), (QStringList{"initialise", "demarre", "boucle", "finalise", "fin 0"}));
}

TEST_F(ModeService, TheEnvironmentMovesTheProgramFolder) {
  SansEcran();
  QProcessEnvironment environnement = programme.processEnvironment();
  environnement.insert("KV_REPERTOIRE_PROGRAMME", dossier.path());
  programme.setProcessEnvironment(environnement);
  programme.start(Aide, {"-dossier"});
  ASSERT_TRUE(programme.waitForFinished(60000));
  EXPECT_EQ(programme.exitCode(), 0);
  EXPECT_EQ(Sortie(), (QStringList{"dossier " + dossier.path() + "/", "fin 0"}));

  environnement.remove("KV_REPERTOIRE_PROGRAMME");
  programme.setProcessEnvironment(environnement);
  programme.start(Aide, {"-dossier"});
  ASSERT_TRUE(programme.waitForFinished(60000));
  const QStringList sortie = Sortie();
  ASSERT_FALSE(sortie.isEmpty());
  EXPECT_EQ(sortie.first(), "dossier " + QStringLiteral(KV_TEST_HELPERS_DIR) + "/");
}

}  // namespace
