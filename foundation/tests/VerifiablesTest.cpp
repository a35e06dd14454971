/*
 * Tests the registry of verifiable objects: adding and removing them, running their checks, and
 * gathering their errors into one error that is both returned and published as an event. A test
 * object returns a chosen error and counts its checks, while a listener stores what is published.
 * Checks run only once the service is active, so tests that expect them activate it first. The
 * fixture resets the shared registries after each test.
 */
#include <gtest/gtest.h>

#include <thread>

#include "foundation/application/Verifiables.h"

namespace {

class TVerifiableEssai : public TImplemente<TObjetInterfacable, IVerifiable> {
 public:
  explicit TVerifiableEssai(QString erreur) : TImplemente(true), FErreur(std::move(erreur)) {}
  int Verifications = 0;
  TErreurService Verifier(IOptionsVerification* options) override {
    // Counted even when the check succeeds, so that a test can prove that no check took place.
    ++Verifications;
    EXPECT_EQ(options, nullptr);
    // An empty text stands for a successful check, which is reported by a null error.
    if (FErreur.isEmpty()) return nullptr;
    return CreerErreurRegroupee(FErreur, {});
  }

 private:
  QString FErreur;
};

struct TEcouteurVerification {
  QList<TErreurService> Erreurs;
  void Sur(IInterface* erreur) { Erreurs.append(TErreurService(erreur)); }
};

class Verifiables : public ::testing::Test {
 protected:
  void SetUp() override {
    // The event is given the address of a fixture member, so TearDown has to remove it before the
    // fixture is destroyed.
    EvenementsServices()->Event<TErreurVerificationEvent>().Add(&ecouteur, &TEcouteurVerification::Sur);
  }
  void TearDown() override {
    EvenementsServices()->Event<TErreurVerificationEvent>().Remove(&ecouteur, &TEcouteurVerification::Sur);
    TSingletonVerifiables::Finaliser();
    TServicesApplication::Finaliser();
    // The creator is shared by all tests; left in place, the one installed by a test would also
    // build the errors of the next.
    DefinirCreateurErreurRegroupee(nullptr);
  }
  TEcouteurVerification ecouteur;
};

TEST_F(Verifiables, NothingRegisteredGivesNoErrorAndNoEvent) {
  TErreurService erreur;
  // Activated although nothing is registered, so that the absence of an error comes from the empty
  // registry and not from an idle service.
  TSingletonVerifiables::GetService(true)->SetServiceActif(true);
  TSingletonVerifiables::Invoquer(erreur);
  EXPECT_FALSE(erreur);
  EXPECT_TRUE(ecouteur.Erreurs.isEmpty());
}

TEST_F(Verifiables, ErrorsAreGatheredPublishedAndReturned) {
  IPtr<IVerifiable> bon(Creer<TVerifiableEssai>(QString()));
  IPtr<IVerifiable> mauvais(Creer<TVerifiableEssai>(QStringLiteral("table incohérente")));
  ASSERT_TRUE(TSingletonVerifiables::Ajouter(bon.get()));
  ASSERT_TRUE(TSingletonVerifiables::Ajouter(mauvais.get()));
  // A second registration of the same object is refused.
  EXPECT_FALSE(TSingletonVerifiables::Ajouter(bon.get()));

  // Registered inactive, as an idle service of kind S_Defaut, priority PS_1.
  TServicesApplication::Invoquer(TServicesApplication::S_Defaut);
  EXPECT_TRUE(ecouteur.Erreurs.isEmpty());
  // The same call is made before and after this line, so activation alone explains the event that
  // follows.
  TSingletonVerifiables::SetServiceActif(true);
  TServicesApplication::Invoquer(TServicesApplication::S_Defaut);

  // One event is expected for the whole pass. Its details hold only the failing object: the
  // successful one adds no entry.
  ASSERT_EQ(ecouteur.Erreurs.size(), 1);
  const IPtr<IErreurRegroupee> erreur = QueryInterfacePtr<IErreurRegroupee>(ecouteur.Erreurs.first());
  ASSERT_TRUE(erreur);
  EXPECT_EQ(erreur->GetMessage(), "TServiceVerifiables.Verifier");
  ASSERT_EQ(erreur->GetDetails().size(), 1);
  EXPECT_EQ(QueryInterfacePtr<IErreurRegroupee>(erreur->GetDetails().first())->GetMessage(), "table incohérente");
  EXPECT_TRUE(TSingletonVerifiables::Enlever(mauvais.get()));
  EXPECT_FALSE(TSingletonVerifiables::Enlever(mauvais.get()));
}

TEST_F(Verifiables, OnlyVerifiablesAreAccepted) {
  IPtr<IInterface> quelconque(Creer<TObjetInterfacable>(true)->AsInterface());
  EXPECT_FALSE(TSingletonVerifiables::Ajouter(quelconque.get()));
  EXPECT_FALSE(TSingletonVerifiables::Ajouter(nullptr));
}

TEST_F(Verifiables, EachThreadChecksItsOwnVerifiables) {
  IPtr<IVerifiable> principal(Creer<TVerifiableEssai>(QString()));
  TSingletonVerifiables::Ajouter(principal.get());
  auto* autre = Creer<TVerifiableEssai>(QStringLiteral("autre fil"));
  IPtr<IVerifiable> garde(autre);
  // The join ends the registration before the main thread runs its checks. `garde` holds a
  // reference on the main thread, so the counter can still be read after the other thread is gone.
  std::thread([&] { EXPECT_TRUE(TSingletonVerifiables::Ajouter(static_cast<IVerifiable*>(autre))); }).join();
  TErreurService erreur;
  TSingletonVerifiables::GetService(true)->SetServiceActif(true);
  TSingletonVerifiables::Invoquer(erreur);
  EXPECT_FALSE(erreur);
  EXPECT_EQ(autre->Verifications, 0);
}

TEST_F(Verifiables, TheInstalledCreatorBuildsTheGatheringError) {
  // Static, so the lambda can count without capturing anything.
  static int appels = 0;
  DefinirCreateurErreurRegroupee([](const QString& message, const QList<TErreurService>& details) {
    ++appels;
    return TErreurService(VersIInterface(
        static_cast<IErreurRegroupee*>(Creer<TErreurRegroupee>(QStringLiteral("propre : ") + message, details))));
  });
  IPtr<IVerifiable> mauvais(Creer<TVerifiableEssai>(QStringLiteral("x")));
  TSingletonVerifiables::Ajouter(mauvais.get());
  TErreurService erreur;
  TSingletonVerifiables::GetService(true)->SetServiceActif(true);
  TSingletonVerifiables::Invoquer(erreur);
  EXPECT_EQ(QueryInterfacePtr<IErreurRegroupee>(erreur)->GetMessage(), "propre : TServiceVerifiables.Verifier");
  EXPECT_EQ(appels, 2);  // the verifiable's own error, then the gathering one
}

TEST(OptionsVerification, KeepTheOptionsAndAFlag) {
  const IPtr<IOptionsVerification> options = CreerOptionsVerification(OptionsVerificationAvecCorrection);
  // Compared with a literal, so a change in the value of the constant makes the test fail.
  EXPECT_EQ(options->GetOptions(), 13);
  EXPECT_FALSE(options->GetDrapeau());
  options->SetDrapeau(true);
  EXPECT_TRUE(options->GetDrapeau());
}

}  // namespace
