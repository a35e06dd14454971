/*
 * Registers the order, command and service proxy classes under one lock object that lives until
 * the function returns; among the commands, a base class comes before those derived from it.
 */
#include "serialisation/ordres/EnregistrementOrdres.h"

#include "serialisation/ordres/CommandesReseau.h"
#include "serialisation/ordres/ProxiesServices.h"

void EnregistrerClassesOrdres() {
  TVerrouMetaInfo verrou;
  TCommandeReseau::DeclarerMetaInfoClasse();
  TNotificationReseau::DeclarerMetaInfoClasse();
  TCommandeReseauComposee::DeclarerMetaInfoClasse();
  TNotificationsReseau::DeclarerMetaInfoClasse();
  TOrdreDeclencherException::DeclarerMetaInfoClasse();
  TProxyServiceInvocable::DeclarerMetaInfoClasse();
  TSingletonMetaInfo::GetMetaInfoClasse(TFSTraceInfoInvocation::ClasseStatique());
}
