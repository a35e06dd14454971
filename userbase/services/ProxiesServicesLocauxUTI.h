#pragma once
// TProxiesServicesLocauxUTI: the proxies list of the user base, under a new
// network identifier, with the base's annex-data manager and the services
// made in their order (proxy management, then the user-base services).
// The Get... functions fetch one service by its GUID ("Service non recensé
// %s" when absent). Main thread only.

#include "serialisation/ordres/ProxiesServices.h"
#include "userbase/services/ServiceGroupeUtilisateurs.h"
#include "userbase/services/ServiceUtilisateur.h"

class TBaseXiUtilisateurs;

class TProxiesServicesLocauxUTI : public TListeProxiesServicesInvocables {
 public:
  explicit TProxiesServicesLocauxUTI(TBaseXiUtilisateurs* base);
  TBaseXiUtilisateurs* Base() const { return FBase; }

 private:
  TBaseXiUtilisateurs* FBase;
};

IPtr<IServiceUtilisateur> GetServiceUtilisateur(const TListeProxiesServicesInvocables& liste);
IPtr<IServiceGroupeUtilisateurs> GetServiceGroupeUtilisateurs(const TListeProxiesServicesInvocables& liste);

// Declares the services' classes and callers (at start-up, lock taken inside).
void EnregistrerServicesBaseUtilisateurs();
