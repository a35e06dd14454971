/*
 * Fills a proxies list with the services of one user base and fetches them back by interface. The
 * constructor installs the annex-data manager first, then creates proxy management, the user
 * service and the group service in that order; EnregistrerServicesBaseUtilisateurs registers the
 * callers and declares the classes.
 */
#include "userbase/services/ProxiesServicesLocauxUTI.h"

#include "serialisation/invocation/GestionProxies.h"
#include "serialisation/MetaInfo.h"

TProxiesServicesLocauxUTI::TProxiesServicesLocauxUTI(TBaseXiUtilisateurs* base)
    : TListeProxiesServicesInvocables(), FBase(base) {
  SetGestionDonneesAnnexes(IPtr<IGestionDonneesAnnexes>(Creer<TGestionDonneesAnnexesBaseXi>(base)).get());
  CreerService<TServiceGestionProxies>(this);
  CreerService<TServiceUtilisateur>(this, base);
  CreerService<TServiceGroupeUtilisateurs>(this, base);
}

IPtr<IServiceUtilisateur> GetServiceUtilisateur(const TListeProxiesServicesInvocables& liste) {
  liste.GetProxy(IServiceUtilisateur::IID);
  return QueryInterfacePtr<IServiceUtilisateur>(liste.GetService(IServiceUtilisateur::IID));
}

IPtr<IServiceGroupeUtilisateurs> GetServiceGroupeUtilisateurs(const TListeProxiesServicesInvocables& liste) {
  liste.GetProxy(IServiceGroupeUtilisateurs::IID);
  return QueryInterfacePtr<IServiceGroupeUtilisateurs>(liste.GetService(IServiceGroupeUtilisateurs::IID));
}

void EnregistrerServicesBaseUtilisateurs() {
  EnregistrerAppelantServiceUtilisateur();
  EnregistrerAppelantServiceGroupeUtilisateurs();
  // Held to the end of the function, so it covers the class declarations but not the two
  // registrations above.
  TVerrouMetaInfo verrou;
  DeclarerClassesServicesBaseUtilisateurs();
}
