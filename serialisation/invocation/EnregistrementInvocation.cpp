/*
 * Runs the four start-up declarations of remote invocation in a fixed order, holding one
 * TVerrouMetaInfo until the last returns.
 */
#include "serialisation/invocation/EnregistrementInvocation.h"

#include "serialisation/invocation/GestionProxies.h"
#include "serialisation/invocation/OrdresInvocation.h"
#include "serialisation/invocation/ProxyGenerique.h"

void EnregistrerClassesInvocation() {
  TVerrouMetaInfo verrou;
  DeclarerClassesSerialisateurs();
  DeclarerClassesProxies();
  DeclarerClassesOrdresInvocation();
  DeclarerClassesGestionProxies();
}
