/*
 * Records, for the current thread, which client an invocation is being served for, and publishes
 * services through a proxy list. A TInvocationEnCours makes itself current when built and gives
 * the place back when destroyed, so the static queries answer for the innermost one.
 */
#include "serialisation/invocation/ServiceInvocable.h"

namespace {
thread_local TInvocationEnCours* InvocationCourante = nullptr;
}

uint32_t TypeDeClientDe(IInterface* interlocuteur) {
  IPtr<ITypeDeClient> type = interlocuteur ? QueryInterfacePtr<ITypeDeClient>(interlocuteur) : nullptr;
  return type ? type->GetTypeDeClient() : 0;
}

TInvocationEnCours::TInvocationEnCours(uint32_t typeDeClient, uint32_t connexion)
    : FTypeDeClient(typeDeClient), FConnexion(connexion), FPrecedente(InvocationCourante) {
  InvocationCourante = this;
}

// Instances must end in the reverse order of their creation, as scoped locals do.
TInvocationEnCours::~TInvocationEnCours() { InvocationCourante = FPrecedente; }

bool TInvocationEnCours::EnCours() { return InvocationCourante != nullptr; }

uint32_t TInvocationEnCours::TypeDeClient() { return InvocationCourante ? InvocationCourante->FTypeDeClient : 0; }

uint32_t TInvocationEnCours::Connexion() { return InvocationCourante ? InvocationCourante->FConnexion : 0; }

TServiceInvocable::TServiceInvocable(TListeProxiesServicesInvocables* liste) : TImplemente(true), FListe(liste) {}

void TServiceInvocable::RecenserService(const TGUID& service, IProxyServiceInvocable* proxy, uint32_t masque) {
  proxy->SetGUIDService(service);
  proxy->SetImplementation(AsInterface());
  proxy->SetMasqueTypesDeClient(masque);
  // Comes last, so that the proxy is complete before it can be found in the list.
  FListe->SetProxy(service, proxy);
}
