// The boxes that close by themselves: the delay's timer and what its expiry
// does, shown or queued. The tests call Expirer in place of the timer.

#include <gtest/gtest.h>
#include <memory>

#include "controls/messages/MessagesAvecDelai.h"
#include "controls/tests/OutilsControles.h"
#include "controls/tests/ReponsesModales.h"
#include "foundation/application/ServicesApplication.h"

namespace {

using test_controles::TReponsesModales;

TEST(MessagesAvecDelai, TheTimerFollowsTheDelay) {
  std::unique_ptr<TBRConfirmationNCheckBoxAvecDelai> boite(TBRConfirmationNCheckBoxAvecDelai::Creer(nullptr));
  // Gives the box's delay interface, through which the tests reach it without knowing the box's
  // class.
  IDelai* delai = DelaiDe(boite.get());
  ASSERT_NE(delai, nullptr);
  void* interface = nullptr;
  EXPECT_EQ(delai->QueryInterface(IDelai::IID, &interface), S_OK);
  EXPECT_EQ(delai->GetDelai(), 0);
  // No timer exists until a delay is set.
  EXPECT_EQ(boite->Delai()->Timer(), nullptr);
  delai->SetDelai(5000);
  // A QPointer turns null when its object is deleted, which the test relies on below.
  QPointer<QTimer> timer = boite->Delai()->Timer();
  ASSERT_TRUE(timer);
  // As a child of the box, the timer is deleted with it.
  EXPECT_EQ(timer->parent(), boite.get());
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(delai->GetDelai(), 5000);
  // A new delay restarts the same timer.
  delai->SetDelai(2000);
  EXPECT_EQ(boite->Delai()->Timer(), timer.data());
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 2000);
  // A delay of 0 deletes the timer at once; a deferred deletion would leave the pointer set here.
  delai->SetDelai(0);
  EXPECT_TRUE(timer.isNull());
  EXPECT_EQ(delai->GetDelai(), 0);
  // The box is still a box with choices.
  EXPECT_NE(NCheckBoxableDe(boite.get()), nullptr);
}

TEST(MessagesAvecDelai, ExpiryClosesTheShownBoxWhichAnswersNothing) {
  // One creator per class of box, so that all four go through the same check.
  const std::function<TBRCustomBoiteDeDialogue*()> creations[] = {
      [] { return TBRConfirmationNCheckBoxAvecDelai::Creer(nullptr); },
      [] { return TBRSkinBoiteDeDialogueNCheckBoxAvecDelai::Creer(nullptr, {BRBOK}, QStringLiteral("Général")); },
      [] { return TBRMrFicheNCheckBoxAvecDelai::Creer(nullptr, QStringLiteral("Assistant")); },
      [] { return TBRInformationNCheckBoxAvecDelai::Creer(nullptr); },
  };
  for (const auto& creer : creations) {
    std::unique_ptr<TBRCustomBoiteDeDialogue> boite(creer());
    SCOPED_TRACE(boite->ClassName());
    DelaiDe(boite.get())->SetDelai(5000);
    int tours = 0;
    // Called while the box is in its modal loop. Expirer must end that loop by itself, and the
    // counter shows that one call is enough.
    TReponsesModales reponses([&](TBRCustomBoiteDeDialogue* b) {
      ++tours;
      DelaiDe(b)->Expirer();
    });
    EXPECT_EQ(boite->ShowModal(), 0);
    EXPECT_EQ(tours, 1);
    EXPECT_FALSE(boite->isVisible());
    // Expiry is not a choice: no button is recorded and ShowModal gives 0.
    EXPECT_EQ(boite->BoutonChoisi(), BRBAucun);
  }
}

TEST(MessagesAvecDelai, WithoutADelayTheBoxWaitsForTheUser) {
  std::unique_ptr<TBRConfirmationNCheckBoxAvecDelai> boite(TBRConfirmationNCheckBoxAvecDelai::Creer(nullptr));
  DelaiDe(boite.get())->SetDelai(5000);
  // Setting 0 cancels the delay set just before.
  DelaiDe(boite.get())->SetDelai(0);
  EXPECT_EQ(boite->Delai()->Timer(), nullptr);
  TReponsesModales reponses([&](TBRCustomBoiteDeDialogue* b) { b->CliquerBouton(BRBNo); });
  // 7 is the result that goes with BRBNo.
  EXPECT_EQ(boite->ShowModal(), 7);
}

TEST(MessagesAvecDelai, AQueuedBoxIsClosedByTheFirstTickOnceShown) {
  InstallerMessagesEnAttente();
  // The box is deleted without the test's help, so it is only watched.
  QPointer<TBRInformationNCheckBoxAvecDelai> boite(TBRInformationNCheckBoxAvecDelai::Creer(nullptr));
  boite->SetDelai(3000);
  boite->Afficher(false);
  // A tick while the box still waits in the queue neither closes nor removes it.
  boite->Expirer();
  ASSERT_TRUE(boite);
  EXPECT_EQ(TBRCustomMessage::FileMessages().EnAttente(), QList<QWidget*>{boite.data()});
  int tours = 0;
  TReponsesModales reponses([&](TBRCustomBoiteDeDialogue* b) {
    ++tours;
    DelaiDe(b)->Expirer();
  });
  // The idle service shows the waiting box, and the first tick then closes it.
  TServicesApplication::Invoquer(TServicesApplication::S_OnIdle);
  RetirerMessagesEnAttente();
  EXPECT_EQ(tours, 1);
  // Deferred deletions wait for an event loop, which the test does not run, so they are sent by
  // hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(boite.isNull());
}

}  // namespace
