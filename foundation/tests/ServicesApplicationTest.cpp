/*
 * Checks the registry of application services, the events the services send and the holder that
 * creates its service on demand. Services are registered under a list and a priority, and Invoquer
 * on a list runs its active ones; a recording service writes each run to a journal that the tests
 * compare. The registry and the event manager are shared by the whole process, so each test has to
 * undo its registrations and handlers.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <stdexcept>

#include "foundation/application/ServicesApplication.h"

namespace {

using SA = TServicesApplication;

// Records its runs in a journal; may call back into the registry or raise.
class TServiceEnregistreur : public TServiceBrenmoor {
 public:
  // The journal is borrowed from the fixture, which must outlive the service.
  TServiceEnregistreur(QString nom, QStringList* journal)
      : TServiceBrenmoor(std::move(nom), nullptr), FJournal(journal) {}
  int Executions = 0;
  bool Reinvoquer = false;
  bool Lever = false;
  bool Erreur = false;

 protected:
  void Executer(TErreurService& erreur) override {
    ++Executions;
    // Written before the call back and the throw below, so a run that fails is still recorded.
    FJournal->append(GetNom());
    if (Reinvoquer) SA::Invoquer(SA::S_Defaut);
    if (Lever) throw std::runtime_error("échec du service");
    // Reports a failure through the out parameter, without an exception; this is the path that
    // leads to the error event.
    if (Erreur) erreur = CreerErreurRegroupee(QStringLiteral("erreur de ") + GetNom(), {});
  }

 private:
  QStringList* FJournal;
};

class ServicesApplication : public ::testing::Test {
 protected:
  void TearDown() override {
    // Each service leaves the registry before its release, so the registry holds no pointer to a
    // freed object. Services that a test never added, or already removed, only make Enlever return
    // false.
    for (TServiceEnregistreur* s : FServices) {
      SA::Enlever(s);
      s->Liberer();
    }
    SA::Finaliser();
  }
  TServiceEnregistreur* Nouveau(const QString& nom) {
    auto* s = Creer<TServiceEnregistreur>(nom, &journal);
    FServices.append(s);
    return s;
  }
  QStringList journal;

 private:
  QList<TServiceEnregistreur*> FServices;
};

TEST_F(ServicesApplication, RunsByPriorityThenInRegistrationOrder) {
  // The order of registration differs on purpose from the order of priority. "c3" comes first but
  // runs last, "a1" and "a1bis" share PS_1 and keep their relative order, and "inactif" is
  // registered but skipped.
  SA::Ajouter(Nouveau("c3"), SA::S_Defaut, SA::PS_3, true);
  SA::Ajouter(Nouveau("a1"), SA::S_Defaut, SA::PS_1, true);
  SA::Ajouter(Nouveau("b2"), SA::S_Defaut, SA::PS_2, true);
  SA::Ajouter(Nouveau("a1bis"), SA::S_Defaut, SA::PS_1, true);
  SA::Ajouter(Nouveau("idle"), SA::S_OnIdle, SA::PS_1, true);
  SA::Ajouter(Nouveau("inactif"), SA::S_Defaut, SA::PS_1, false);
  SA::Invoquer(SA::S_Defaut);
  EXPECT_EQ(journal, (QStringList{"a1", "a1bis", "b2", "c3"}));
  journal.clear();
  SA::Invoquer(SA::S_OnIdle);
  EXPECT_EQ(journal, QStringList{"idle"});
}

TEST_F(ServicesApplication, AddedTwiceStaysOnceInItsLastList) {
  TServiceEnregistreur* s = Nouveau("s");
  EXPECT_TRUE(SA::Ajouter(s, SA::S_Defaut, SA::PS_1, true));
  // False means that the service was already known, not that the call was ignored: it moves from
  // S_Defaut/PS_1 to S_OnIdle/PS_2.
  EXPECT_FALSE(SA::Ajouter(s, SA::S_OnIdle, SA::PS_2, true));
  EXPECT_EQ(SA::Nombre(SA::S_Defaut, SA::PS_1), 0);
  EXPECT_EQ(SA::Nombre(SA::S_OnIdle, SA::PS_2), 1);
  SA::Invoquer(SA::S_Defaut);
  SA::Invoquer(SA::S_OnIdle);
  // Both lists were invoked, yet only the second still holds the service, hence one run.
  EXPECT_EQ(s->Executions, 1);
  EXPECT_TRUE(SA::Enlever(s));
  EXPECT_FALSE(SA::Enlever(s));
}

TEST_F(ServicesApplication, RemovalBeforeFirstUseFindsNothing) {
  // Puts the registry back to its state before use, whatever the earlier tests did with it.
  SA::Finaliser();
  TServiceEnregistreur* s = Nouveau("s");
  EXPECT_FALSE(SA::Enlever(s));
  EXPECT_NO_THROW(SA::Invoquer(SA::S_Defaut));
}

TEST_F(ServicesApplication, ServiceCallingTheRegistryIsNotReentered) {
  TServiceEnregistreur* s = Nouveau("s");
  s->Reinvoquer = true;
  SA::Ajouter(s, SA::S_Defaut, SA::PS_1, true);
  SA::Invoquer(SA::S_Defaut);
  // The nested Invoquer meets a service that is still running and passes over it; without that
  // rule the two calls would recurse without end.
  EXPECT_EQ(s->Executions, 1);
}

TEST_F(ServicesApplication, RunOnceServiceRunsAtTheNextInvocationOnly) {
  TServiceEnregistreur* s = Nouveau("s");
  s->SetInvoquerUneSeuleFois(true);
  SA::Ajouter(s, SA::S_Defaut, SA::PS_2, true);
  SA::Invoquer(SA::S_Defaut);
  SA::Invoquer(SA::S_Defaut);
  EXPECT_EQ(s->Executions, 1);
  // The single run switches the service off, which is why the second invocation finds nothing to
  // do.
  EXPECT_FALSE(s->GetServiceActif());
}

TEST_F(ServicesApplication, ExceptionClearsTheRunningFlagAndGoesUp) {
  TServiceEnregistreur* s = Nouveau("s");
  s->Lever = true;
  SA::Ajouter(s, SA::S_Defaut, SA::PS_1, true);
  EXPECT_THROW(SA::Invoquer(SA::S_Defaut), std::runtime_error);
  EXPECT_FALSE(s->EnCours());
  // The second throw proves that the service really ran again; a running flag left set would have
  // made the registry skip it.
  EXPECT_THROW(SA::Invoquer(SA::S_Defaut), std::runtime_error);
  EXPECT_EQ(s->Executions, 2);
}

TEST_F(ServicesApplication, StopDeactivatesEveryService) {
  TServiceEnregistreur* a = Nouveau("a");
  TServiceEnregistreur* b = Nouveau("b");
  SA::Ajouter(a, SA::S_Defaut, SA::PS_1, true);
  SA::Ajouter(b, SA::S_OnIdle, SA::PS_3, true);
  SA::Arreter();
  EXPECT_FALSE(a->GetServiceActif());
  EXPECT_FALSE(b->GetServiceActif());
}

// Listens to the events of the services.
struct TEcouteur {
  QStringList Activations;
  QStringList Erreurs;
  // Reads the active state during the event, so "+" or "-" is right only if the event is sent
  // after the change.
  void SurActivation(IServiceBrenmoor* s) { Activations.append(s->GetNom() + (s->GetServiceActif() ? "+" : "-")); }
  void SurErreur(IServiceBrenmoor* s, IInterface* e) {
    Erreurs.append(s->GetNom() + ":" + QueryInterfacePtr<IErreurRegroupee>(e)->GetMessage());
  }
};

TEST_F(ServicesApplication, EventsTellActivationChangesAndErrors) {
  TEcouteur ecouteur;
  TMulticastEventsManager& evenements = *EvenementsServices();
  evenements.Event<TActivationServiceEvent>().Add(&ecouteur, &TEcouteur::SurActivation);
  evenements.Event<TErreurServiceEvent>().Add(&ecouteur, &TEcouteur::SurErreur);
  TServiceEnregistreur* s = Nouveau("s");
  s->Erreur = true;
  // Registering with true is what activates the service and gives the "s+" entry.
  SA::Ajouter(s, SA::S_Defaut, SA::PS_1, true);
  s->SetServiceActif(true);  // no change, no event
  TErreurService erreur;
  s->Invoquer(erreur);
  s->SetServiceActif(false);
  // The listener is a local object while the event manager lives on, so both handlers are removed
  // before the test ends.
  evenements.Event<TActivationServiceEvent>().Remove(&ecouteur, &TEcouteur::SurActivation);
  evenements.Event<TErreurServiceEvent>().Remove(&ecouteur, &TEcouteur::SurErreur);
  EXPECT_EQ(ecouteur.Activations, (QStringList{"s+", "s-"}));
  EXPECT_EQ(ecouteur.Erreurs, QStringList{"s:erreur de s"});
  // The error reaches the direct caller as well as the listeners.
  EXPECT_TRUE(erreur);
}

// Gives the abstract run an empty body, since only the list of objects is tested here.
class TServiceObjetsEssai : public TServiceObjets {
 public:
  using TServiceObjets::TServiceObjets;

 protected:
  void Executer(TErreurService&) override {}
};

// A holder of one service, created on first need.
struct TSingletonEssai : TSingletonServiceObjets<TSingletonEssai, TServiceObjetsEssai> {
  static inline int Creations = 0;
  // Registers the service as it creates it, so a creation shows both in the counter and in the
  // registry.
  static TServiceObjetsEssai* CreerService() {
    ++Creations;
    auto* s = Creer<TServiceObjetsEssai>(QStringLiteral("TSingletonEssai"));
    TServicesApplication::Ajouter(s, TServicesApplication::S_Defaut, TServicesApplication::PS_1, true);
    return s;
  }
};

TEST(SingletonService, CreatesOnlyWhenNeededAndUnregistersAtFinalisation) {
  TSingletonEssai::Finaliser();
  TSingletonEssai::Creations = 0;
  // These four calls can be answered without a service: inactive, nothing to switch off, nothing
  // to remove, index -1. None of them may create one.
  EXPECT_FALSE(TSingletonEssai::GetServiceActif());
  TSingletonEssai::SetServiceActif(false);
  EXPECT_FALSE(TSingletonEssai::Enlever(nullptr));
  EXPECT_EQ(TSingletonEssai::Chercher(nullptr), -1);
  EXPECT_EQ(TSingletonEssai::Creations, 0);

  auto* objet = Creer<TObjetInterfacable>(false);
  // The first addition creates the service; the second finds the object already listed and returns
  // false.
  EXPECT_TRUE(TSingletonEssai::Ajouter(objet));
  EXPECT_FALSE(TSingletonEssai::Ajouter(objet));
  EXPECT_EQ(TSingletonEssai::Chercher(objet), 0);
  EXPECT_EQ(TSingletonEssai::GetNom(), "TSingletonEssai");
  EXPECT_EQ(TSingletonEssai::Creations, 1);
  EXPECT_EQ(TServicesApplication::Nombre(TServicesApplication::S_Defaut, TServicesApplication::PS_1), 1);

  TSingletonEssai::Finaliser();
  EXPECT_EQ(TServicesApplication::Nombre(TServicesApplication::S_Defaut, TServicesApplication::PS_1), 0);
  objet->Liberer();  // the list did not own it
  TServicesApplication::Finaliser();
}

}  // namespace
