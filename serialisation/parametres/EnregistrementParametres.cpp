/*
 * Declares the parameters, the arrays and the net exceptions while one TVerrouMetaInfo is held
 * from first to last.
 */
#include "serialisation/parametres/EnregistrementParametres.h"

#include "serialisation/objets/ExceptionsNet.h"
#include "serialisation/parametres/Tableaux.h"
#include "serialisation/parametres/TypesParametres.h"

void EnregistrerClassesParametres() {
  TVerrouMetaInfo verrou;
  DeclarerClassesParametres();
  DeclarerClassesTableaux();
  DeclarerExceptionsNet();
}
