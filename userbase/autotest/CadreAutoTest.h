#pragma once
// The small framework of the built-in self-tests: a suite of named tests
// run one by one (set-up, the test, tear-down), each giving a result.
//
// A failed check raises EEchecVerification (a failure); ETestNonImplemente
// gives "not implemented"; any other exception is an error. A tear-down
// that raises after a passing test makes it a failure with the tear-down's
// message. Main thread only.

#include <QString>
#include <functional>

#include "foundation/noyau/Exceptions.h"

class EEchecVerification : public TExceptionDerivee<EEchecVerification, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EEchecVerification";
};

enum class TypeEtatTest : uint8_t { NonExecute, Reussi, Echec, Erreur, NonImplemente };

struct TResultatTest {
  TypeEtatTest Etat = TypeEtatTest::NonExecute;
  QString Message;
  // The class of the exception that ended the test (empty when it passed).
  QString ClasseException;
};

class TSuiteAutoTest {
 public:
  virtual ~TSuiteAutoTest() = default;
  virtual QString Nom() const = 0;
  virtual int NombreTests() const = 0;
  virtual QString NomTest(int indice) const = 0;
  TResultatTest Executer(int indice);

 protected:
  virtual void SetUp() {}
  virtual void TearDown() {}
  virtual void ExecuterTest(int indice) = 0;

  // The checks.
  static void Verifier(bool condition, const QString& message);
  [[noreturn]] static void Echouer(const QString& message);
  // `action` must raise; a failed check inside it is not a refusal and goes on.
  static void DoitEchouer(const std::function<void()>& action, const QString& message);
};
