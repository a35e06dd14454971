/*
 * Calls the libraries' registration routines in one fixed sequence, so that a class is known
 * before any data that names it is read.
 */
#include "controller/demarrage/ClassesControleur.h"

#include "database/EnregistrementDatabase.h"
#include "database/exceptions/ExceptionsNetBase.h"
#include "messaging/EnregistrementMessaging.h"
#include "network/replication/EnregistrementReplication.h"
#include "serialisation/EnregistrementSerialisation.h"
#include "serialisation/invocation/EnregistrementInvocation.h"
#include "serialisation/ordres/EnregistrementOrdres.h"
#include "userbase/proxies/ProxiesServicesLocauxUTI.h"

// A library added here belongs after those whose classes it builds on.
void EnregistrerClassesControleur() {
  EnregistrerClassesSerialisation();
  EnregistrerClassesOrdres();
  EnregistrerClassesInvocation();
  EnregistrerClassesDatabase();
  DeclarerExceptionsNetBase();
  EnregistrerServicesBaseUtilisateurs();
  EnregistrerClassesReplication();
  EnregistrerMessaging();
}
