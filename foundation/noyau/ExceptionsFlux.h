#pragma once
// Exceptions of streams and of value ranges, with the run-time library's
// names (they travel like every exception name).
//   EStreamError > EFilerError > EReadError, EWriteError: a stream that gave
//     or took fewer bytes than asked, or holds something it cannot.
//   (EIntError and ERangeError are in Exceptions.h.)

#include "foundation/noyau/Exceptions.h"

class EStreamError : public TExceptionDerivee<EStreamError, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EStreamError";
};

class EFilerError : public TExceptionDerivee<EFilerError, EStreamError> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EFilerError";
};

class EReadError : public TExceptionDerivee<EReadError, EFilerError> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EReadError";
};

class EWriteError : public TExceptionDerivee<EWriteError, EFilerError> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EWriteError";
};
