/*
 * Declares an adapter that lets code depend on the IServeur interface alone. Calls go through to
 * the component held by reference, and the adapter adds no state of its own beyond that reference
 * and one function. The component must therefore be built first and outlive the adapter.
 */
#pragma once
// TServeurPublie: the server component behind IServeur, for the
// application and the services that find it in the extension registry. It
// does not own the component; the change of a connection's requested base
// is the replication's (given as a function), nothing when none is given.

#include <functional>

#include "foundation/noyau/ObjetInterfacable.h"
#include "network/interlocuteurs/Serveur.h"

// A forward declaration is enough for a reference, and keeps the component's header out of the
// files that include this one.
class TBRServeur;

class TServeurPublie : public TImplemente<TObjetInterfacable, IServeur> {
 public:
  using TChangerBaseDemandee =
      std::function<void(int32_t identConnexion, TypeGenreBaseDemandee genre, const QString& base)>;
  // `changerBase` may be empty; ChangerBaseDemandee then does nothing.
  TServeurPublie(TBRServeur& serveur, TChangerBaseDemandee changerBase);

  bool EstActif() override;
  void SetCodeProduit(const QString& code) override;
  TPublisherClientServeur* GetPublisher() override;
  uint32_t GetIdentProfilServeur() override;
  void SetIdentProfilServeur(uint32_t ident) override;
  bool GetDeconnexionClientsInactifs() override;
  void SetDeconnexionClientsInactifs(bool deconnecter) override;
  bool GetActivationUdp() override;
  void SetActivationUdp(bool activation) override;
  bool GetActivationTcp() override;
  void SetActivationTcp(bool activation) override;
  QString GetPortUdp() override;
  void SetPortUdp(const QString& port) override;
  QString GetPortTcp() override;
  void SetPortTcp(const QString& port) override;
  QString GetPortUdpServeur() override;
  void SetPortUdpServeur(const QString& port) override;
  QString GetPortTcpServeur() override;
  void SetPortTcpServeur(const QString& port) override;
  // The three tables are handed out const: changes go through the methods below, such as
  // AjouterClientAContacter.
  const TXiClientConnecte* GetClientsConnectes() override;
  const TXiClientPresent* GetClientsPresents() override;
  const TXiClientAContacter* GetClientsAContacter() override;
  void AjouterClientAContacter(const TypeClientAContacter& client) override;
  void EffacerBlacklist() override;
  bool ActiverServeur() override;
  void DesactiverTransports(TypeModeDeconnexionApplicatif mode, uint8_t drapeaux, bool force) override;
  void InitialiserPorts() override;
  void DeconnecterClient(int32_t identConnexion, TypeModeDeconnexionApplicatif cause) override;
  void SetIdentProfilServeurConnexion(int32_t identConnexion, uint32_t identProfil) override;
  // False when the connection is unknown; `client` is to be used only after true.
  bool LireClientConnecte(int32_t identConnexion, TypeClientIP& client) override;
  bool EstUtilisateurConnecte(uint32_t identUtilisateur) override;
  void ChangerBaseDemandee(int32_t identConnexion, TypeGenreBaseDemandee genre, const QString& base) override;

 private:
  // Not owned, and a reference cannot be redirected: another component needs another adapter.
  TBRServeur& FServeur;
  TChangerBaseDemandee FChangerBase;
};
