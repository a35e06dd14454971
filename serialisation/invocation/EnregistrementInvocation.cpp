#include "serialisation/invocation/EnregistrementInvocation.h"

#include "serialisation/invocation/SerialisateursParametres.h"

void EnregistrerClassesInvocation() {
  TVerrouMetaInfo verrou;
  DeclarerClassesSerialisateurs();
}
