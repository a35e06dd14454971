#pragma once
// Assertions: Assert(condition, message) reports a false condition to the
// process-wide assertion handler with the message, the caller's file and
// line and the code address of the call. The default handler raises
// EAssertionFailed "message (file, ligne n)"; the application may install
// its own (DefinirGestionnaireAssertion) and call the previous one.
// Main thread, like the handler it calls.

#include <QString>
#include <cstdint>
#include <source_location>

#include "foundation/noyau/Exceptions.h"

// Clang before 15 cannot build libstdc++'s std::source_location: the same from the builtins.
#if defined(__clang__) && !__has_builtin(__builtin_source_location)
struct TLieuSource {
  static constexpr TLieuSource current(const char* fichier = __builtin_FILE(), unsigned ligne = __builtin_LINE()) {
    return {fichier, ligne};
  }
  constexpr const char* file_name() const { return Fichier; }
  constexpr unsigned line() const { return Ligne; }
  const char* Fichier;
  unsigned Ligne;
};
#else
using TLieuSource = std::source_location;
#endif

class EAssertionFailed : public TExceptionDerivee<EAssertionFailed, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EAssertionFailed";
};

using TGestionnaireAssertion = void (*)(const QString& message, const QString& fichier, int ligne,
                                        std::uintptr_t adresse);

// The default message, "Echec de l'assertion".
QString MessageAssertionParDefaut();
// Raises EAssertionFailed.
void GestionnaireAssertionParDefaut(const QString& message, const QString& fichier, int ligne, std::uintptr_t adresse);

TGestionnaireAssertion GestionnaireAssertion();
// Installs a handler (nullptr: the default); answers the one it replaces.
TGestionnaireAssertion DefinirGestionnaireAssertion(TGestionnaireAssertion gestionnaire);

// Calls the handler when the condition is false; an empty message becomes the default one.
[[gnu::noinline]] void Assert(bool condition, const QString& message = QString(),
                              TLieuSource lieu = TLieuSource::current());
