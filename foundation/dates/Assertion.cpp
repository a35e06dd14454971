/*
 * Routes a failed condition to one replaceable handler held in a global pointer, where null stands
 * for the built-in handler that throws.
 */
#include "foundation/dates/Assertion.h"

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(Assertion_RS_Echec, "Echec de l'assertion");
RESOURCESTRING(Assertion_RS_Format, "%s (%s, ligne %d)");

namespace {
TGestionnaireAssertion g_gestionnaire = nullptr;
}  // namespace

QString MessageAssertionParDefaut() { return ChargerChaine(Assertion_RS_Echec); }

void GestionnaireAssertionParDefaut(const QString& message, const QString& fichier, int ligne, std::uintptr_t) {
  throw EAssertionFailed(Format(ChargerChaine(Assertion_RS_Format), {message, fichier, ligne}));
}

TGestionnaireAssertion GestionnaireAssertion() {
  return g_gestionnaire ? g_gestionnaire : &GestionnaireAssertionParDefaut;
}

TGestionnaireAssertion DefinirGestionnaireAssertion(TGestionnaireAssertion gestionnaire) {
  // Reads the effective handler, so the caller gets a callable pointer even when none was
  // installed.
  const TGestionnaireAssertion ancien = GestionnaireAssertion();
  g_gestionnaire = gestionnaire;
  return ancien;
}

void Assert(bool condition, const QString& message, TLieuSource lieu) {
  if (condition) return;
  // This is the address in Assert's caller, which holds because Assert is declared noinline.
  const auto adresse = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
  // If an installed handler returns normally, execution continues after the failed assertion.
  GestionnaireAssertion()(message.isEmpty() ? MessageAssertionParDefaut() : message,
                          QString::fromUtf8(lieu.file_name()), int(lieu.line()), adresse);
}
