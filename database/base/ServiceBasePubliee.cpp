/*
 * Describes the service's interface for the invocation layer and answers the identifier request.
 * DeclarerProxy hands that description to an automatic proxy, so adding a method to the interface
 * also means declaring it in InfoType.
 */
#include "database/base/ServiceBasePubliee.h"

#include "foundation/noyau/ChainesRessource.h"
#include "serialisation/invocation/ProxyGenerique.h"

RESOURCESTRING(ServiceBasePubliee_RS_Introuvable, "Base publiée introuvable");

const TTypeInfo* IServiceBasePubliee::InfoType() {
  // Built on the first call and kept for the whole run, so the returned pointer stays valid.
  static const TTypeInfo info = TDeclarationInterface<IServiceBasePubliee>(QStringLiteral("IServiceBasePubliee"))
                                    .Methode<&IServiceBasePubliee::IdentifiantReseauBasePubliee>(
                                        "IdentifiantReseauBasePubliee", TConventionAppel::ccStdCall, {})
                                    .Terminer();
  return &info;
}

void TServiceBasePubliee::DeclarerProxy() {
  RecenserService(IServiceBasePubliee::IID,
                  TProxyAutoServiceInvocable::CreerDepuisInterface(IServiceBasePubliee::InfoType()).get(),
                  MasqueTousClients);
}

TServiceBasePublieeBaseUtilisateurs::TServiceBasePublieeBaseUtilisateurs(TListeProxiesServicesInvocables* liste,
                                                                         std::function<TNetBaseListee*()> basePubliee)
    : TServiceBasePubliee(liste), FBasePubliee(std::move(basePubliee)) {}

TGUID TServiceBasePublieeBaseUtilisateurs::IdentifiantReseauBasePubliee() {
  // The source is asked again at each request, so the answer follows the base published at that
  // moment. An empty function counts as no base.
  TNetBaseListee* base = FBasePubliee ? FBasePubliee() : nullptr;
  if (!base) throw Exception(ChargerChaine(ServiceBasePubliee_RS_Introuvable));
  return base->IdentifiantReseau();
}

void EnregistrerServiceBasePubliee() { EnregistrerAppelant<IServiceBasePubliee, TAppelantServiceBasePubliee>(); }
