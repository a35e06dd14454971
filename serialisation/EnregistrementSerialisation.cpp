#include "serialisation/EnregistrementSerialisation.h"

#include "serialisation/ExceptionSerialisable.h"
#include "serialisation/FormatsSerialisation.h"
#include "serialisation/Resultat.h"
#include "serialisation/parametres/EnregistrementParametres.h"

void EnregistrerClassesSerialisation() {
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
