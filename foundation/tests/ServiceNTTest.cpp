/*
 * Drives the service object through a recording pilot that takes the place of the service manager.
 * On start the service hands the pilot a control callback; the tests call it as the manager would,
 * then compare the reported states and the pending quit message. The pilot, the quit message and
 * the command line outlive a single test, so the fixture resets them.
 */
#include <gtest/gtest.h>

#include <vector>

#include <QList>

#include "foundation/application/LigneDeCommande.h"
#include "foundation/application/MessageQuitter.h"
#include "foundation/application/ServiceNT.h"

namespace {

// Records what the service object reports to the manager.
class TPiloteEnregistreur : public IPiloteServiceNT {
 public:
  // When false, Demarrer refuses before it keeps the callback, which plays a program that was not
  // launched as a service.
  bool Accepter = true;
  bool Demarre = false;
  std::vector<uint32_t> Etats;
  std::function<void(int)> Controle;
  bool Demarrer(const QString&, std::function<void(int)> controle) override {
    if (!Accepter) return false;
    Demarre = true;
    Controle = std::move(controle);
    return true;
  }
  void SignalerStatut(const TypeStatutServiceNT& statut) override { Etats.push_back(statut.Etat); }
  void Arreter() override { Demarre = false; }
};

class ServiceNT : public ::testing::Test {
 protected:
  void SetUp() override {
    // Takes away a quit message left by earlier code; otherwise the first check of a test could
    // see it.
    PrendreMessageQuitter();
    DefinirPiloteServiceNT(&pilote);
  }
  void TearDown() override {
    // The pilot is a member of the fixture, so it is detached before the fixture is destroyed.
    DefinirPiloteServiceNT(nullptr);
    PrendreMessageQuitter();
    TCmdLine::DefinirParametres({});
  }
  TPiloteEnregistreur pilote;
};

TEST_F(ServiceNT, ServiceModeComesFromTheSwitchInAnyCase) {
  for (const QString& parametre : {QStringLiteral("-svc"), QStringLiteral("/SVC"), QStringLiteral("-Svc")}) {
    TCmdLine::DefinirParametres({"prog", "-x", parametre});
    EXPECT_TRUE(TServiceNTBrenmoor().EstLance()) << parametre.toStdString();
  }
  // Neither form counts: "svc" lacks the switch character, and "-svc" comes after "--".
  TCmdLine::DefinirParametres({"prog", "svc", "--", "-svc"});
  EXPECT_FALSE(TServiceNTBrenmoor().EstLance());
}

TEST_F(ServiceNT, StopAndShutdownPostTheQuitMessageOthersAreIgnored) {
  struct Cas {
    int controle;
    bool arret;
  };
  for (const Cas c : {Cas{ControleServiceNT::Arret, true}, Cas{ControleServiceNT::ArretSysteme, true}, Cas{2, false},
                      Cas{4, false}}) {
    TServiceNTBrenmoor service;
    service.Demarrer();
    ASSERT_TRUE(pilote.Controle);
    // Drops the state reported by the start, so the comparison below sees only what the control
    // caused.
    pilote.Etats.clear();
    pilote.Controle(c.controle);
    EXPECT_EQ(service.ArretEnCours(), c.arret) << c.controle;
    // Taking the message also removes it, so the next case starts with none pending.
    EXPECT_EQ(PrendreMessageQuitter(), c.arret) << c.controle;
    EXPECT_EQ(pilote.Etats, c.arret ? std::vector<uint32_t>{EtatServiceNT::ArretEnCours} : std::vector<uint32_t>{})
        << c.controle;
    service.ArreterThreadService();
  }
}

TEST_F(ServiceNT, RunningThenStopPendingThenStopped) {
  TServiceNTBrenmoor service;
  service.Demarrer();
  EXPECT_TRUE(pilote.Demarre);
  EXPECT_EQ(service.Statut().ControlesAcceptes, 0x5u);  // stop and shutdown
  pilote.Controle(ControleServiceNT::Arret);
  pilote.Controle(ControleServiceNT::Arret);  // a second stop changes nothing more
  service.Arreter();                          // the stop was seen: nothing again
  service.ArreterThreadService();
  // ArretEnCours appears twice because each stop control is answered with a report, even when the
  // stop is already pending. The service's own Arreter adds no third one.
  EXPECT_EQ(pilote.Etats, (std::vector<uint32_t>{EtatServiceNT::Lance, EtatServiceNT::ArretEnCours,
                                                 EtatServiceNT::ArretEnCours, EtatServiceNT::Arrete}));
  EXPECT_FALSE(pilote.Demarre);
  EXPECT_FALSE(service.EstDemarre());
}

TEST_F(ServiceNT, OwnStopActsAsTheStopControl) {
  TServiceNTBrenmoor service;
  service.Demarrer();
  service.Arreter();
  EXPECT_TRUE(service.ArretEnCours());
  EXPECT_TRUE(MessageQuitterEnAttente());
  service.ArreterThreadService();
  EXPECT_EQ(pilote.Etats.back(), uint32_t(EtatServiceNT::Arrete));
}

TEST_F(ServiceNT, APilotThatCannotStartLeavesWindowMode) {
  pilote.Accepter = false;
  TServiceNTBrenmoor service;
  service.Demarrer();
  // After a refused start, stopping must stay silent: not even Arrete is reported.
  service.ArreterThreadService();
  EXPECT_FALSE(service.EstDemarre());
  EXPECT_TRUE(pilote.Etats.empty());
}

TEST_F(ServiceNT, DisplayNameAndIdentity) {
  TServiceNTBrenmoor service;
  service.SetTitre("Ctrl KV100");
  EXPECT_EQ(service.GetNomAffiche(), "Brenmoor - Ctrl KV100");
}

}  // namespace
