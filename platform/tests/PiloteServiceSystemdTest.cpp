/*
 * Checks the service side of the systemd notification protocol: a listener takes the manager's
 * place, the notifier or the pilot sends, and the test compares the exact text received. The
 * signal test raises signals in its own process and pumps the Qt loop until the callback has seen
 * them.
 */
#include <gtest/gtest.h>

#include "foundation/tests/OutilsEssais.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <csignal>

#include "platform/systemd/NotificationSystemd.h"
#include "platform/systemd/PiloteServiceSystemd.h"
#include "platform/tests/EcouteNotifications.h"

namespace {

TEST(NotificationSystemd, DatagramsReachThePathOrTheAbstractSocket) {
  QTemporaryDir dossier;
  {
    // Each listener is confined to its block, because the final check expects a refusal once both
    // are destroyed.
    TEcouteNotifications ecoute(dossier.filePath("notify").toUtf8());
    EXPECT_TRUE(NotifierSystemd("READY=1"));
    EXPECT_EQ(ecoute.Recevoir(), "READY=1");
  }
  {
    // A leading @ is systemd's notation for an abstract socket, which has no file; the process id
    // keeps parallel runs apart.
    TEcouteNotifications ecoute("@kv-essai-" + QByteArray::number(::getpid()));
    EXPECT_TRUE(NotifierSystemd("STOPPING=1"));
    EXPECT_EQ(ecoute.Recevoir(), "STOPPING=1");
  }
  EXPECT_FALSE(NotifierSystemd("READY=1"));  // not started by systemd
}

TEST(PiloteServiceSystemd, StatesAreNotified) {
  QTemporaryDir dossier;
  TEcouteNotifications ecoute(dossier.filePath("notify").toUtf8());
  TPiloteServiceSystemd pilote;
  for (const uint32_t etat :
       {uint32_t(EtatServiceNT::Lance), uint32_t(EtatServiceNT::ArretEnCours), uint32_t(EtatServiceNT::Arrete)}) {
    TypeStatutServiceNT statut;
    statut.Etat = etat;
    pilote.SignalerStatut(statut);
  }
  // Read only after all three were sent, so this also checks their order.
  EXPECT_EQ(ecoute.Recevoir(), "READY=1\nSTATUS=running");
  EXPECT_EQ(ecoute.Recevoir(), "STOPPING=1\nSTATUS=stopping");
  EXPECT_EQ(ecoute.Recevoir(), "STATUS=stopped");
}

class PiloteSignaux : public ::testing::Test {
 protected:
  void SetUp() override { qt = CreerApplicationQtEssai<QCoreApplication>(); }
  // Lets the loop read what the signal handler wrote.
  void Traiter(const std::function<bool()>& fini) {
    // The bound of 1000 passes turns a lost signal into a failed check instead of an endless wait.
    for (int i = 0; i < 1000 && !fini(); ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  std::unique_ptr<QCoreApplication> qt;
};

TEST_F(PiloteSignaux, TermAndIntBecomeStopControlsAndHupIsIgnored) {
  struct sigaction avant {};
  ::sigaction(SIGTERM, nullptr, &avant);
  TPiloteServiceSystemd pilote;
  QList<int> controles;
  ASSERT_TRUE(pilote.Demarrer("essai", [&](int c) { controles.append(c); }));
  // The refused second start must also leave the first callback in place, since the list is filled
  // through it below.
  EXPECT_FALSE(pilote.Demarrer("encore", [](int) {}));
  ::raise(SIGHUP);
  ::raise(SIGTERM);
  // By default SIGHUP would have ended this process, so getting here already shows that it was
  // dealt with.
  Traiter([&] { return controles.size() == 1; });
  ::raise(SIGINT);
  Traiter([&] { return controles.size() == 2; });
  EXPECT_EQ(controles, (QList<int>{ControleServiceNT::Arret, ControleServiceNT::Arret}));
  pilote.Arreter();
  struct sigaction apres {};
  ::sigaction(SIGTERM, nullptr, &apres);
  EXPECT_EQ(apres.sa_handler, avant.sa_handler);
  EXPECT_FALSE(pilote.EstDemarre());
}

}  // namespace
