/*
 * Runs the library's registrations in a fixed order: results, then modification commands, then the
 * published base service.
 */
#include "database/EnregistrementDatabase.h"

#include "database/base/ServiceBasePubliee.h"
#include "database/commandes/CommandesModification.h"
#include "database/session/ResultatsBase.h"

void EnregistrerClassesDatabase() {
  DeclarerResultatsBase();
  DeclarerCommandesModification();
  EnregistrerServiceBasePubliee();
}
