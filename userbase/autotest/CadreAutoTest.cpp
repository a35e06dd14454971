/*
 * Runs one self-test and turns the way it ends into a result. Checks report by raising
 * EEchecVerification, which Executer catches apart from other exceptions. Its handlers go from the
 * specific types to the general ones, and that order decides the state given.
 */
#include "userbase/autotest/CadreAutoTest.h"

#include "userbase/autotest/TestNonImplemente.h"

namespace {

TResultatTest ResultatCadreAutoTest(TypeEtatTest etat, const Exception& e) {
  return {etat, e.Message(), QString::fromLatin1(e.ClassName())};
}

}  // namespace

TResultatTest TSuiteAutoTest::Executer(int indice) {
  TResultatTest resultat{TypeEtatTest::Reussi, {}, {}};
  try {
    SetUp();
    ExecuterTest(indice);
  } catch (const EEchecVerification& e) {
    resultat = ResultatCadreAutoTest(TypeEtatTest::Echec, e);
  } catch (const ETestNonImplemente& e) {
    resultat = ResultatCadreAutoTest(TypeEtatTest::NonImplemente, e);
  } catch (const Exception& e) {
    resultat = ResultatCadreAutoTest(TypeEtatTest::Erreur, e);
  } catch (const std::exception& e) {
    resultat = {TypeEtatTest::Erreur, QString::fromUtf8(e.what()), QStringLiteral("std::exception")};
  }
  try {
    TearDown();
  } catch (const Exception& e) {
    // An earlier failure is kept, since the clean-up's message would hide the cause.
    if (resultat.Etat == TypeEtatTest::Reussi) resultat = ResultatCadreAutoTest(TypeEtatTest::Echec, e);
  }
  return resultat;
}

void TSuiteAutoTest::Verifier(bool condition, const QString& message) {
  if (!condition) throw EEchecVerification(message);
}

void TSuiteAutoTest::Echouer(const QString& message) { throw EEchecVerification(message); }

void TSuiteAutoTest::DoitEchouer(const std::function<void()>& action, const QString& message) {
  try {
    action();
  } catch (const EEchecVerification&) {
    // Without this clause the next one would take the failed check for the expected refusal.
    throw;
  } catch (const Exception&) {
    return;
  } catch (const std::exception&) {
    return;
  }
  Echouer(message);
}
