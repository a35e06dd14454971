/*
 * Builds the list of local services working on one base of tables, and gives typed access to them.
 * The constructor creates the services, SetUtilisateurConnecte then hands the connected user to
 * those that take one, and the Get functions find a service by its interface identifier.
 * EnregistrerServicesBaseUtilisateurs is the separate start-up step that registers the
 * calling-side classes and declares the service classes.
 */
#include "userbase/proxies/ProxiesServicesLocauxUTI.h"

#include "serialisation/invocation/GestionProxies.h"
#include "serialisation/metainfo/MetaInfo.h"
#include "userbase/import/ServiceImportBaseUtilisateurs.h"

// All the services but the proxy management one receive the same base, so they act on the same
// tables. The base must not be null: its Palvex table is taken here.
TProxiesServicesLocauxUTI::TProxiesServicesLocauxUTI(TBaseXiUtilisateurs* base)
    : TListeProxiesServicesInvocables(), FBase(base) {
  SetGestionDonneesAnnexes(IPtr<IGestionDonneesAnnexes>(Creer<TGestionDonneesAnnexesBaseXi>(base)).get());
  CreerService<TServiceGestionProxies>(this);
  CreerService<TServiceAffectationUtilisateur>(this, base);
  CreerService<TServiceUtilisateur>(this, base);
  CreerService<TServiceProfilServeur>(this, base);
  CreerService<TServiceGroupeUtilisateurs>(this, base);
  CreerService<TServiceImportBaseUtilisateurs>(this, base);
  CreerService<TServicePalvex>(this, base, &base->Palvex());
}

namespace {
template <class I>
void DonnerUtilisateurConnecteUTI(const TListeProxiesServicesInvocables& liste, IGestionUtilisateurConnecte* connecte) {
  // A service that the list does not hold is passed over instead of being requested.
  if (!liste.ProxyRecense(I::IID)) return;
  IPtr<I> service = QueryInterfacePtr<I>(liste.GetService(I::IID));
  // The setter belongs to the implementation class, not to the interface, hence the cast; a null
  // service or one of another class is skipped.
  if (auto* s = dynamic_cast<TServiceBaseUtilisateurs*>(service.get())) s->SetUtilisateurConnecte(connecte);
}
}  // namespace

// Proxy management and Palvex are not given the connected user. A new service that depends on it
// needs its own line here, since nothing goes through the list automatically.
void TProxiesServicesLocauxUTI::SetUtilisateurConnecte(IGestionUtilisateurConnecte* connecte) {
  DonnerUtilisateurConnecteUTI<IServiceUtilisateur>(*this, connecte);
  DonnerUtilisateurConnecteUTI<IServiceGroupeUtilisateurs>(*this, connecte);
  DonnerUtilisateurConnecteUTI<IServiceAffectationUtilisateur>(*this, connecte);
  DonnerUtilisateurConnecteUTI<IServiceProfilServeur>(*this, connecte);
  DonnerUtilisateurConnecteUTI<IServiceImportBaseUtilisateurs>(*this, connecte);
}

IPtr<IServiceUtilisateur> GetServiceUtilisateur(const TListeProxiesServicesInvocables& liste) {
  // The proxy itself is not used: what is returned is the service behind it, queried for its typed
  // interface. The group, assignment and Palvex functions below follow the same two steps.
  liste.GetProxy(IServiceUtilisateur::IID);
  return QueryInterfacePtr<IServiceUtilisateur>(liste.GetService(IServiceUtilisateur::IID));
}

IPtr<IServiceGroupeUtilisateurs> GetServiceGroupeUtilisateurs(const TListeProxiesServicesInvocables& liste) {
  liste.GetProxy(IServiceGroupeUtilisateurs::IID);
  return QueryInterfacePtr<IServiceGroupeUtilisateurs>(liste.GetService(IServiceGroupeUtilisateurs::IID));
}

IPtr<IServiceAffectationUtilisateur> GetServiceAffectationUtilisateur(const TListeProxiesServicesInvocables& liste) {
  liste.GetProxy(IServiceAffectationUtilisateur::IID);
  return QueryInterfacePtr<IServiceAffectationUtilisateur>(liste.GetService(IServiceAffectationUtilisateur::IID));
}

IPtr<IServicePalvex> GetServicePalvex(const TListeProxiesServicesInvocables& liste) {
  liste.GetProxy(IServicePalvex::IID);
  return QueryInterfacePtr<IServicePalvex>(liste.GetService(IServicePalvex::IID));
}

IPtr<IServiceProfilServeur> GetServiceProfilServeur(const TListeProxiesServicesInvocables& liste) {
  return ServiceDeLaListe<IServiceProfilServeur>(liste);
}

void EnregistrerServicesBaseUtilisateurs() {
  EnregistrerAppelantServiceProfilServeur();
  EnregistrerAppelantServiceAffectationUtilisateur();
  EnregistrerAppelantServicePalvex();
  EnregistrerAppelantServiceUtilisateur();
  EnregistrerAppelantServiceGroupeUtilisateurs();
  EnregistrerAppelantServiceImportBaseUtilisateurs();
  // Taken after the calling-side registrations and held to the end of the function, so it covers
  // the class declarations alone.
  TVerrouMetaInfo verrou;
  DeclarerClassesServicesBaseUtilisateurs();
}
