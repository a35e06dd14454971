/*
 * Describes the proxy-management interface for reflection, registers a proxy of it under its mask,
 * and answers calls from the service's own list. Both list constructors create the service, so a
 * list has it whichever way it is built.
 */
#include "serialisation/invocation/GestionProxies.h"

const TTypeInfo* IServiceGestionProxies::InfoType() {
  static const TTypeInfo info = TDeclarationInterface<IServiceGestionProxies>(QStringLiteral("IServiceGestionProxies"))
                                    .Methode<&IServiceGestionProxies::RecupererProxies>(
                                        "RecupererProxies", TConventionAppel::ccStdCall,
                                        {{"ATypeDeClient", 0}, {"ATableauProxies", pfOut}, {"AGestion", pfOut}})
                                    .Terminer();
  return &info;
}

void TServiceGestionProxies::DeclarerProxy() {
  RecenserService(IServiceGestionProxies::IID,
                  TProxyAutoServiceInvocable::CreerDepuisInterface(IServiceGestionProxies::InfoType()).get(),
                  MasqueGestionProxies);
}

void TServiceGestionProxies::RecupererProxies(uint32_t ATypeDeClient, TypeTableauProxies& ATableauProxies,
                                              IPtr<IGestionDonneesAnnexes>& AGestion) {
  // Both outputs are emptied before the list is queried, so an exception there leaves no old
  // caller values behind.
  ATableauProxies.clear();
  AGestion = nullptr;
  // During a served call the two kinds are intersected: 6 asked by a peer of kind 4 gives 4, and 3
  // asked gives 0.
  const uint32_t typeDeClient =
      TInvocationEnCours::EnCours() ? ATypeDeClient & TInvocationEnCours::TypeDeClient() : ATypeDeClient;
  ATableauProxies = Liste()->TableauProxies(typeDeClient);
  AGestion = Liste()->GestionDonneesAnnexes();
}

TListeProxiesServicesApplicatifServeur::TListeProxiesServicesApplicatifServeur() {
  CreerService<TServiceGestionProxies>(this);
}

TListeProxiesServicesApplicatifServeur::TListeProxiesServicesApplicatifServeur(const TGUID& identifiantReseau)
    : TListeProxiesServicesInvocables(identifiantReseau) {
  CreerService<TServiceGestionProxies>(this);
}

void DeclarerClassesGestionProxies() { EnregistrerAppelant<IServiceGestionProxies, TAppelantServiceGestionProxies>(); }
