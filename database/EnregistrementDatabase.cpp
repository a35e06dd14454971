#include "database/EnregistrementDatabase.h"

#include "database/session/ResultatsBase.h"

void EnregistrerClassesDatabase() { DeclarerResultatsBase(); }
