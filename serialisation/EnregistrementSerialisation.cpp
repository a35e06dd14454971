/*
 * Declares the formats, then the exception and result classes, and finally the parameter classes.
 */
#include "serialisation/EnregistrementSerialisation.h"

#include "serialisation/formatters/FormatsSerialisation.h"
#include "serialisation/objets/ExceptionSerialisable.h"
#include "serialisation/objets/Resultat.h"
#include "serialisation/parametres/EnregistrementParametres.h"

void EnregistrerClassesSerialisation() {
  // Stays in scope until the function returns, so it spans all the declarations below, including
  // those made by EnregistrerClassesParametres.
  TVerrouMetaInfo verrou;
  DeclarerFormatsSerialisation();
  EExceptionSerialisable::DeclarerMetaInfoClasse();
  EResultat::DeclarerMetaInfoClasse();
  EResultatAnnulation::DeclarerMetaInfoClasse();
  TErreur::DeclarerMetaInfoClasse();
  TErreurAnnulation::DeclarerMetaInfoClasse();
  TResultat::DeclarerMetaInfoClasse();
  EnregistrerClassesParametres();
}
