/*
 * Checks which result a nested wait reports when its watched object dies or when it is told to
 * stop, and that an exception handler can be replaced and put back. The waits have no time limit,
 * so the zero-delay timers queued beforehand, or a destruction already past, must end them.
 */
#include "foundation/application/AttenteImbriquee.h"

#include <QCoreApplication>
#include <QTimer>
#include <memory>

#include <gtest/gtest.h>

#include "foundation/application/ApplicationBrenmoor.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/tests/OutilsEssais.h"

namespace {

class AttenteImbriquee : public testing::Test {
 protected:
  void SetUp() override {
    // Qt allows one application object per process, so one is created only when none exists yet.
    if (!QCoreApplication::instance()) FQt = CreerApplicationQtEssai<QCoreApplication>();
  }
  std::unique_ptr<QCoreApplication> FQt;
};

TEST_F(AttenteImbriquee, FinitALaDestructionDeLObjetSurveille) {
  auto* surveille = new QObject;
  QTimer::singleShot(0, [surveille] { delete surveille; });
  TAttenteImbriquee attente;
  attente.SurveillerDestruction(surveille);
  EXPECT_EQ(attente.Attendre(TAttenteImbriquee::SansDelai), TAttenteImbriquee::TFin::ObjetDetruit);
}

TEST_F(AttenteImbriquee, FinitAussitotQuandLObjetNEstPlus) {
  auto surveille = std::make_unique<QObject>();
  TAttenteImbriquee attente;
  attente.SurveillerDestruction(surveille.get());
  // The object dies before the wait begins; Attendre must remember that, or it would wait for
  // ever.
  surveille.reset();
  EXPECT_EQ(attente.Attendre(TAttenteImbriquee::SansDelai), TAttenteImbriquee::TFin::ObjetDetruit);
}

TEST_F(AttenteImbriquee, TermineeAvantLaDestruction) {
  QObject surveille;
  TAttenteImbriquee attente;
  attente.SurveillerDestruction(&surveille);
  QTimer::singleShot(0, [&] { attente.Terminer(); });
  EXPECT_EQ(attente.Attendre(TAttenteImbriquee::SansDelai), TAttenteImbriquee::TFin::Terminee);
}

TEST(GestionnaireExceptions, RemplaceLeGestionnaireDeLApplicationPuisLeRend) {
  QStringList vues;
  // Setting a handler returns the one it replaces. This lambda captures vues by reference, so it
  // must be taken out before the test returns.
  const TGestionnaireExceptions precedent =
      DefinirGestionnaireExceptions([&](const std::exception* e) { vues << QString::fromUtf8(e ? e->what() : "?"); });
  try {
    throw Exception(QStringLiteral("Panne"));
  } catch (...) {
    TraiterExceptionCourante();
  }
  const TGestionnaireExceptions remplace = DefinirGestionnaireExceptions(precedent);
  EXPECT_TRUE(bool(remplace));
  EXPECT_EQ(vues, QStringList{QStringLiteral("Panne")});
  try {
    throw EAbort();
  } catch (...) {
    TraiterExceptionCourante();  // the application's path again: an EAbort is quiet
  }
  EXPECT_EQ(vues.size(), 1);
}

}  // namespace
