#pragma once
// The file-stream exceptions, with the run-time library's names (they
// travel like every exception name):
//   EStreamError > EFileStreamError > EFCreateError (a file that cannot be
//   created or replaced), EFOpenError (a file that cannot be opened).

#include "foundation/noyau/ExceptionsFlux.h"

class EFileStreamError : public TExceptionDerivee<EFileStreamError, EStreamError> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EFileStreamError";
};

class EFCreateError : public TExceptionDerivee<EFCreateError, EFileStreamError> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EFCreateError";
};

class EFOpenError : public TExceptionDerivee<EFOpenError, EFileStreamError> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EFOpenError";
};
