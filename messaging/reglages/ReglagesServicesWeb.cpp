/*
 * Holds the current web service settings in one function-local object, which readers get by
 * reference and DefinirReglagesServicesWeb overwrites whole.
 */
#include "messaging/reglages/ReglagesServicesWeb.h"

namespace {

TypeReglagesServicesWeb& ReglagesServicesWebCourants() {
  // Created with the defaults of the structure at first use, so it is ready even for a caller that
  // runs during static initialisation. A reference from ReglagesServicesWeb stays valid after a
  // new definition but then shows the new values.
  static TypeReglagesServicesWeb reglages;
  return reglages;
}

}  // namespace

const TypeReglagesServicesWeb& ReglagesServicesWeb() { return ReglagesServicesWebCourants(); }

void DefinirReglagesServicesWeb(const TypeReglagesServicesWeb& reglages) { ReglagesServicesWebCourants() = reglages; }
