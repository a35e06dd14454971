#pragma once
// The outcomes of printing as exceptions, the routine that shows them to
// the user, and a guard that puts a font back as it was.

#include <memory>

#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"
#include "printing/utilitaires/Police.h"

// Texts of the printing screens and targets used in more than one place.
RESOURCESTRING(ChainesImpression_RS_Page, "Page");
RESOURCESTRING(ChainesImpression_RS_TxtCibleGenerationImage, "Génération en cours...");

// Silent abort of printing.
class EAbortImpression : public TExceptionDerivee<EAbortImpression, EAbort> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EAbortImpression";
};

// Abandons the current source only.
class EAbortImpressionSource : public TExceptionDerivee<EAbortImpressionSource, EAbortImpression> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EAbortImpressionSource";
};

class EExceptionImpression : public TExceptionDerivee<EExceptionImpression, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EExceptionImpression";
};

// The user interrupted the job.
class EExceptionImpressionInterruption
    : public TExceptionDerivee<EExceptionImpressionInterruption, EExceptionImpression> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EExceptionImpressionInterruption";
};

// A failure whose message is meant for the user.
class EExceptionImpressionAnnoncee : public TExceptionDerivee<EExceptionImpressionAnnoncee, EExceptionImpression> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EExceptionImpressionAnnoncee";
};

// Nothing to print; without a message, "Aucune donnée à imprimer !".
class EExceptionImpressionAucuneDonnee
    : public TExceptionDerivee<EExceptionImpressionAucuneDonnee, EExceptionImpressionAnnoncee> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  EExceptionImpressionAucuneDonnee();
  static constexpr const char* NomClasse = "EExceptionImpressionAucuneDonnee";
};

// A failure already reported to the user.
class EExceptionImpressionErreur
    : public TExceptionDerivee<EExceptionImpressionErreur, EExceptionImpressionAnnoncee> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EExceptionImpressionErreur";
};

class TExceptionImpression {
 public:
  TExceptionImpression() = delete;
  // Whether the exception was handled: an interruption or a reported
  // failure silently, a failure meant for the user by an information box
  // (OK, no title); anything else is left to the caller (false).
  static bool Traiter(const std::exception& e);
};

// Takes a copy of the font and assigns it back when it goes.
class TFontSauvegarde {
 public:
  explicit TFontSauvegarde(TFont* font);
  ~TFontSauvegarde();
  TFontSauvegarde(const TFontSauvegarde&) = delete;
  TFontSauvegarde& operator=(const TFontSauvegarde&) = delete;

 private:
  std::unique_ptr<TFont> FFontSauvegarde;
  TFont* FFontReference;
};
