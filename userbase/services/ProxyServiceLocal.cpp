/*
 * Refuses a peer's invocation by throwing at once, with the method number, context and input data
 * left unread.
 */
#include "userbase/services/ProxyServiceLocal.h"

#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(ProxyServiceLocal_RS_InvocationDistante,
               "L'invocation à distance n'est pas autorisée pour ce type de service");

QByteArray TProxyServiceLocal::Invoquer(int32_t, IInterface*, const QByteArray&) {
  throw Exception(ChargerChaine(ProxyServiceLocal_RS_InvocationDistante));
}
