#include "foundation/application/AttenteRetourAsynchrone.h"

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "foundation/tests/ImpressionQt.h"
#include "foundation/tests/OutilsEssais.h"

namespace {

// Ends a wait that would hang: after `delai` the test fails and the wait is
// interrupted (Attendre() raises EAbort); a wait that even that does not end
// aborts the program a few seconds later, long before CTest's limit.
class TGardeAttente {
 public:
  explicit TGardeAttente(IAttenteRetourAsynchrone* attente, std::chrono::seconds delai = std::chrono::seconds(10))
      : FGarde([this, attente, delai] {
          std::unique_lock verrou(FVerrou);
          if (FChangement.wait_for(verrou, delai, [this] { return FFini; })) return;
          ADD_FAILURE() << "the wait did not end within " << delai.count() << " s";
          attente->Interrompre();
          if (FChangement.wait_for(verrou, std::chrono::seconds(5), [this] { return FFini; })) return;
          std::fputs("the interrupted wait did not end either\n", stderr);
          std::abort();
        }) {}
  ~TGardeAttente() {
    {
      std::lock_guard verrou(FVerrou);
      FFini = true;
    }
    FChangement.notify_all();
    FGarde.join();
  }
  TGardeAttente(const TGardeAttente&) = delete;
  TGardeAttente& operator=(const TGardeAttente&) = delete;

 private:
  std::mutex FVerrou;
  std::condition_variable FChangement;
  bool FFini = false;  // guarded by FVerrou
  std::thread FGarde;
};

TEST(AttenteRetourAsynchrone, UneAttenteInterrompueLeveEAbortAvecSonMessage) {
  const IPtr<IAttenteRetourAsynchrone> attente = CreerAttenteRetourAsynchrone();
  attente->Interrompre();
  for (int i = 0; i < 2; ++i) {
    try {
      attente->Attendre();
      ADD_FAILURE() << "not interrupted";
    } catch (const EAbort& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Le traitement a été interrompu."));
    }
  }
}

TEST(AttenteRetourAsynchrone, UnPasDAttenteTraiteLesEvenementsEnAttente) {
  const auto qt = CreerApplicationQtEssai<QCoreApplication>();
  const IPtr<IAttenteRetourAsynchrone> attente = CreerAttenteRetourAsynchrone();
  int traites = 0;
  QTimer::singleShot(0, [&] { ++traites; });
  QTimer::singleShot(0, [&] { ++traites; });
  const TGardeAttente garde(attente.get());
  while (traites < 2) attente->Attendre();
  EXPECT_EQ(traites, 2);
}

TEST(AttenteRetourAsynchrone, UnReveilDUnAutreThreadTermineLePas) {
  const auto qt = CreerApplicationQtEssai<QCoreApplication>();
  const IPtr<IAttenteRetourAsynchrone> attente = CreerAttenteRetourAsynchrone();
  IAttenteRetourAsynchrone* brut = attente.get();
  // Before or during the wait: either way the step ends.
  const TGardeAttente garde(brut);
  std::thread autre([brut] { brut->Reveiller(); });
  attente->Attendre();
  autre.join();
}

TEST(AttenteRetourAsynchrone, SansBoucleDEvenementsLeThreadAttendLeReveil) {
  const IPtr<IAttenteRetourAsynchrone> attente = CreerAttenteRetourAsynchrone();
  IAttenteRetourAsynchrone* brut = attente.get();
  bool abandonne = false;
  const TGardeAttente garde(brut);
  std::thread sansBoucle([&] {
    // Each step returns on a wake-up; the interruption ends the loop.
    for (;;) {
      try {
        brut->Attendre();
      } catch (const EAbort&) {
        abandonne = true;
        return;
      }
    }
  });
  brut->Reveiller();
  brut->Interrompre();
  sansBoucle.join();
  EXPECT_TRUE(abandonne);
}

}  // namespace
