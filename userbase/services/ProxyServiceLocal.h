#pragma once
// TProxyServiceLocal: the proxy of a service that may only be called in
// process. Its list answers the service (GetService) as for any proxy; an
// invocation from a peer raises "L'invocation à distance n'est pas
// autorisée pour ce type de service" before anything runs. Main thread only.

#include "serialisation/ordres/ProxiesServices.h"

class TProxyServiceLocal : public TSerialisableDerive<TProxyServiceLocal, TProxyServiceInvocable> {
 public:
  static constexpr const char* NomClasse = "TProxyServiceLocal";
  using TSerialisableDerive::TSerialisableDerive;
  QByteArray Invoquer(int32_t methode, IInterface* contexte, const QByteArray& donneesEntree) override;
};
