#pragma once
// Range and floating-point errors.
//
// ERangeError (in Exceptions.h) is raised by the value containers for a
// position outside them; the EMathError family by the conversions that watch the floating-point
// flags. Their texts are resource strings.

#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"

RESOURCESTRING(ErreursCalcul_RS_ErreurEtendue, "Erreur de vérification d'étendue");
RESOURCESTRING(ErreursCalcul_RS_OperationInvalide, "Opération en virgule flottante incorrecte");
RESOURCESTRING(ErreursCalcul_RS_Debordement, "Débordement de virgule flottante");
RESOURCESTRING(ErreursCalcul_RS_DebordementNegatif, "Débordement négatif de virgule flottante");
RESOURCESTRING(ErreursCalcul_RS_DivisionParZero, "Division par zéro");

class EDivByZero : public TExceptionDerivee<EDivByZero, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EDivByZero";
};

class EMathError : public TExceptionDerivee<EMathError, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EMathError";
};

// An invalid operand, or a result that cannot be represented exactly.
class EInvalidOp : public TExceptionDerivee<EInvalidOp, EMathError> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EInvalidOp";
};

class EOverflow : public TExceptionDerivee<EOverflow, EMathError> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EOverflow";
};

class EUnderflow : public TExceptionDerivee<EUnderflow, EMathError> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EUnderflow";
};

// Raises ERangeError with the range-check message.
[[noreturn]] void LeverErreurEtendue();
