/*
 * Checks a registry that files reference-counted services under GUIDs, first on a registry of the
 * fixture's own, then through the process-wide instance. Each service sets a bool from its
 * destructor, so a test can see the exact moment the last reference goes, which a lookup could not
 * tell. The first singleton test ends by finalising the shared instance, which leaves no service
 * behind for the tests that follow.
 */
#include <gtest/gtest.h>

#include <thread>

#include "foundation/application/MessageSimple.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/noyau/ModeExclusif.h"
#include "foundation/noyau/ObjetInterfacable.h"

namespace {

struct IServiceA : IInterface {
  static constexpr TGUID IID = "{22222222-0000-0000-0000-000000000001}"_guid;
  using Parent = IInterface;
  virtual int A() = 0;

 protected:
  // Protected and not virtual, so deleting through an IServiceA pointer does not compile; a
  // service ends through its reference count.
  ~IServiceA() = default;
};
struct IServiceB : IInterface {
  static constexpr TGUID IID = "{22222222-0000-0000-0000-000000000002}"_guid;
  using Parent = IInterface;
  virtual int B() = 0;

 protected:
  ~IServiceB() = default;
};
constexpr TGUID AutreGuid = "{22222222-0000-0000-0000-000000000003}"_guid;

class TService : public TImplemente<TObjetInterfacable, IServiceA, IServiceB> {
 public:
  TService(bool* detruit) : TImplemente(true), FDetruit(detruit) {}
  ~TService() override { *FDetruit = true; }
  int A() override { return 1; }
  int B() override { return 2; }

 private:
  // Borrowed from the test, never freed here.
  bool* FDetruit;
};

class DictionnaireExtensions : public ::testing::Test {
 protected:
  TDictionnaireExtensions dico;
  bool detruit1 = false, detruit2 = false;
};

TEST_F(DictionnaireExtensions, ServiceUnderTwoGuidsGoesWithEither) {
  auto* s = Creer<TService>(&detruit1);
  // TService reaches IInterface through both of its interfaces, so the cast to IServiceA picks one
  // of the two paths.
  IInterface* identite = VersIInterface(static_cast<IServiceA*>(s));
  dico.AjouterExtension({IServiceA::IID, AutreGuid}, identite);
  ASSERT_EQ(dico.GetExtension(AutreGuid).get(), identite);
  // Removal goes by service: naming one GUID also drops the entry filed under the other.
  dico.SupprimerExtension(AutreGuid);
  EXPECT_FALSE(dico.GetExtension(IServiceA::IID));
  EXPECT_EQ(dico.Nombre(), 0);
  EXPECT_TRUE(detruit1);  // the registry held the last references
}

TEST_F(DictionnaireExtensions, RemovingOneServiceLeavesTheOther) {
  auto* s1 = Creer<TService>(&detruit1);
  auto* s2 = Creer<TService>(&detruit2);
  dico.AjouterExtension(IServiceA::IID, VersIInterface(static_cast<IServiceA*>(s1)));
  dico.AjouterExtension(IServiceB::IID, VersIInterface(static_cast<IServiceB*>(s2)));
  dico.SupprimerExtension(IServiceA::IID);
  EXPECT_TRUE(detruit1);
  EXPECT_FALSE(detruit2);
  EXPECT_EQ(QueryInterfacePtr<IServiceB>(dico.GetExtension(IServiceB::IID))->B(), 2);
}

TEST_F(DictionnaireExtensions, PointersAreComparedAsRegistered) {
  auto* s = Creer<TService>(&detruit1);
  // The same object goes in twice, through two different base addresses. Removal matches the
  // registered address, so the second entry stays and its reference keeps the object alive.
  dico.AjouterExtension(IServiceA::IID, VersIInterface(static_cast<IServiceA*>(s)));
  dico.AjouterExtension(IServiceB::IID, VersIInterface(static_cast<IServiceB*>(s)));
  dico.SupprimerExtension(IServiceA::IID);
  EXPECT_TRUE(dico.GetExtension(IServiceB::IID));
  EXPECT_FALSE(detruit1);
}

TEST_F(DictionnaireExtensions, AbsentGuidYieldsNothingAndAddsNothing) {
  EXPECT_FALSE(dico.GetExtension(IServiceA::IID));
  // A failed lookup must not leave an empty entry behind, as indexing a map would.
  EXPECT_EQ(dico.Nombre(), 0);
  dico.SupprimerExtension(IServiceA::IID);
  EXPECT_EQ(dico.Nombre(), 0);
}

TEST_F(DictionnaireExtensions, RegisteringAGuidTwiceRaisesAndKeepsTheFirst) {
  auto* s1 = Creer<TService>(&detruit1);
  // Held by an IPtr because the registration below is refused.
  IPtr<IServiceA> s2(Creer<TService>(&detruit2));
  dico.AjouterExtension(IServiceA::IID, VersIInterface(static_cast<IServiceA*>(s1)));
  EXPECT_THROW(dico.AjouterExtension(IServiceA::IID, VersIInterface(s2.get())), EListError);
  EXPECT_EQ(dico.GetExtension(IServiceA::IID).get(), VersIInterface(static_cast<IServiceA*>(s1)));
}

TEST(SingletonDictionnaireExtensions, IsRecreatedEmptyAfterFinalisation) {
  bool detruit = false;
  AjouterService<IServiceA>(Creer<TService>(&detruit));
  ASSERT_TRUE(GetService<IServiceA>());
  // Finalising releases the services at once; the next access builds a fresh registry.
  TSingletonDictionnaireExtensions::Finaliser();
  EXPECT_TRUE(detruit);
  EXPECT_FALSE(GetService<IServiceA>());
  EXPECT_EQ(TSingletonDictionnaireExtensions::Instance().Nombre(), 0);
}

TEST(SingletonDictionnaireExtensions, ExclusiveModeServiceIsAbsent) {
  IPtr<IConsultationEtatModeExclusif> service;
  EXPECT_FALSE(TryGetConsultationEtatModeExclusif(service));
  // Caught by hand, not with EXPECT_THROW, because the message must name the interface that was
  // asked for.
  try {
    GetConsultationEtatModeExclusif();
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Erreur interne : Extension \"IConsultationEtatModeExclusif\" non trouvée"));
  }
}

}  // namespace
