#pragma once
// Failed conversions of objects and interfaces, with the run-time library's
// names: EInvalidCast (an object is not of the class asked) and
// EIntfCastError (an object does not offer the interface asked).

#include "foundation/noyau/Exceptions.h"

class EInvalidCast : public TExceptionDerivee<EInvalidCast, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EInvalidCast";
};

class EIntfCastError : public TExceptionDerivee<EIntfCastError, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EIntfCastError";
};

// The text of both errors ("Transtypage incorrect", "Interface non supportée").
QString TexteTranstypageIncorrect();
QString TexteInterfaceNonSupportee();
