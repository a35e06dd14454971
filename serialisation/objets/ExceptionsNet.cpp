/*
 * Both classes are declared under a single lock, the parent class first.
 */
#include "serialisation/objets/ExceptionsNet.h"

void DeclarerExceptionsNet() {
  TVerrouMetaInfo verrou;
  EExceptionNet::DeclarerMetaInfoClasse();
  EExceptionLectureFichier::DeclarerMetaInfoClasse();
}
