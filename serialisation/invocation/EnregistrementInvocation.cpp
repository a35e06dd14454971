#include "serialisation/invocation/EnregistrementInvocation.h"

#include "serialisation/invocation/ProxyGenerique.h"

void EnregistrerClassesInvocation() {
  TVerrouMetaInfo verrou;
  DeclarerClassesSerialisateurs();
  DeclarerClassesProxies();
}
