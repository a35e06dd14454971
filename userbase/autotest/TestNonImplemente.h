#pragma once
// ETestNonImplemente: raised by a self-test that is not written yet; the
// runner shows it as not implemented, not as failed.

#include "foundation/noyau/Exceptions.h"

class ETestNonImplemente : public TExceptionDerivee<ETestNonImplemente, EAbort> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "ETestNonImplemente";
};
