#include "userbase/services/ProxiesServicesLocauxUTI.h"

#include "serialisation/invocation/GestionProxies.h"
#include "serialisation/MetaInfo.h"

TProxiesServicesLocauxUTI::TProxiesServicesLocauxUTI(TBaseXiUtilisateurs* base)
    : TListeProxiesServicesInvocables(), FBase(base) {
  SetGestionDonneesAnnexes(IPtr<IGestionDonneesAnnexes>(Creer<TGestionDonneesAnnexesBaseXi>(base)).get());
  CreerService<TServiceGestionProxies>(this);
  CreerService<TServiceUtilisateur>(this, base);
}

IPtr<IServiceUtilisateur> GetServiceUtilisateur(const TListeProxiesServicesInvocables& liste) {
  liste.GetProxy(IServiceUtilisateur::IID);
  return QueryInterfacePtr<IServiceUtilisateur>(liste.GetService(IServiceUtilisateur::IID));
}

void EnregistrerServicesBaseUtilisateurs() {
  EnregistrerAppelantServiceUtilisateur();
  TVerrouMetaInfo verrou;
  DeclarerClassesServicesBaseUtilisateurs();
}
