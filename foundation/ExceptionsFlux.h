#pragma once
// Exceptions of streams and of value ranges, with the run-time library's
// names (they travel like every exception name).
//   EStreamError > EFilerError > EReadError, EWriteError: a stream that gave
//     or took fewer bytes than asked, or holds something it cannot.
//   EIntError > ERangeError: a value outside the range of its type.

#include "foundation/Exceptions.h"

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

class EIntError : public TExceptionDerivee<EIntError, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EIntError";
};

class ERangeError : public TExceptionDerivee<ERangeError, EIntError> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "ERangeError";
};
