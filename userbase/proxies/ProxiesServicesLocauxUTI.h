#pragma once
// TProxiesServicesLocauxUTI: the proxies list of the user base, under a new
// network identifier, with the base's annex-data manager and the services
// made in their order (proxy management, then the user-base services).
// The Get... functions fetch one service by its GUID ("Service non recensé
// %s" when absent). Main thread only.

#include "serialisation/ordres/ProxiesServices.h"
#include "userbase/services/ServiceAffectationUtilisateur.h"
#include "userbase/services/ServiceGroupeUtilisateurs.h"
#include "userbase/services/ServicePalvex.h"
#include "userbase/services/ServiceProfilServeur.h"
#include "userbase/services/ServiceUtilisateur.h"

class TBaseXiUtilisateurs;

class TProxiesServicesLocauxUTI : public TListeProxiesServicesInvocables {
 public:
  explicit TProxiesServicesLocauxUTI(TBaseXiUtilisateurs* base);
  TBaseXiUtilisateurs* Base() const { return FBase; }
  // Gives the services of the base the connected user they read (not
  // counted); without one they read the process's IGestionUtilisateurConnecte.
  void SetUtilisateurConnecte(IGestionUtilisateurConnecte* connecte);

 private:
  TBaseXiUtilisateurs* FBase;
};

IPtr<IServiceUtilisateur> GetServiceUtilisateur(const TListeProxiesServicesInvocables& liste);
IPtr<IServiceGroupeUtilisateurs> GetServiceGroupeUtilisateurs(const TListeProxiesServicesInvocables& liste);
IPtr<IServiceAffectationUtilisateur> GetServiceAffectationUtilisateur(const TListeProxiesServicesInvocables& liste);
IPtr<IServicePalvex> GetServicePalvex(const TListeProxiesServicesInvocables& liste);
IPtr<IServiceProfilServeur> GetServiceProfilServeur(const TListeProxiesServicesInvocables& liste);

// Declares the services' classes and callers (at start-up, lock taken inside).
void EnregistrerServicesBaseUtilisateurs();
