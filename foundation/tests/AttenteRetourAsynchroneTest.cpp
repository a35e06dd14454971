#include "foundation/application/AttenteRetourAsynchrone.h"

#include <QCoreApplication>
#include <QTimer>
#include <thread>

#include <gtest/gtest.h>

#include "foundation/tests/ImpressionQt.h"
#include "foundation/tests/OutilsEssais.h"

namespace {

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
  while (traites < 2) attente->Attendre();
  EXPECT_EQ(traites, 2);
}

TEST(AttenteRetourAsynchrone, UnReveilDUnAutreThreadTermineLePas) {
  const auto qt = CreerApplicationQtEssai<QCoreApplication>();
  const IPtr<IAttenteRetourAsynchrone> attente = CreerAttenteRetourAsynchrone();
  IAttenteRetourAsynchrone* brut = attente.get();
  // Before or during the wait: either way the step ends.
  std::thread autre([brut] { brut->Reveiller(); });
  attente->Attendre();
  autre.join();
}

TEST(AttenteRetourAsynchrone, SansBoucleDEvenementsLeThreadAttendLeReveil) {
  const IPtr<IAttenteRetourAsynchrone> attente = CreerAttenteRetourAsynchrone();
  IAttenteRetourAsynchrone* brut = attente.get();
  bool abandonne = false;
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
