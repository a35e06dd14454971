#include "database/EnregistrementDatabase.h"

#include "database/base/ServiceBasePubliee.h"
#include "database/session/ResultatsBase.h"

void EnregistrerClassesDatabase() {
  DeclarerResultatsBase();
  EnregistrerServiceBasePubliee();
}
