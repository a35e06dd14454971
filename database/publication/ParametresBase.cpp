/*
 * Forwards to DeclarerClassesParametres, which must run before parameters are read back.
 */
#include "database/publication/ParametresBase.h"

#include "serialisation/parametres/TypesParametres.h"

void TParametresBase::DeclarerTypesParametres() { DeclarerClassesParametres(); }
