#pragma once
// IServeur: the server component as the application and the services see
// it, found in the extension registry.

#include <QString>
#include <cstdint>

#include "foundation/noyau/Interface.h"
#include "network/connexions/ClientIP.h"
#include "network/trames/ChargesOrdres.h"

class TPublisherClientServeur;
class TXiClientConnecte;
class TXiClientPresent;
class TXiClientAContacter;

struct IServeur : IInterface {
  static constexpr TGUID IID = "{4BB83311-72B8-4400-A065-56720087C40D}"_guid;
  using Parent = IInterface;

  // The TCP or the UDP transport is active.
  virtual bool EstActif() = 0;
  virtual void SetCodeProduit(const QString& code) = 0;
  virtual TPublisherClientServeur* GetPublisher() = 0;
  virtual uint32_t GetIdentProfilServeur() = 0;
  virtual void SetIdentProfilServeur(uint32_t ident) = 0;
  virtual bool GetDeconnexionClientsInactifs() = 0;
  virtual void SetDeconnexionClientsInactifs(bool deconnecter) = 0;
  virtual bool GetActivationUdp() = 0;
  virtual void SetActivationUdp(bool activation) = 0;
  virtual bool GetActivationTcp() = 0;
  virtual void SetActivationTcp(bool activation) = 0;
  // The transports' own port texts.
  virtual QString GetPortUdp() = 0;
  virtual void SetPortUdp(const QString& port) = 0;
  virtual QString GetPortTcp() = 0;
  virtual void SetPortTcp(const QString& port) = 0;
  // The component's ports, which keep the first text given.
  virtual QString GetPortUdpServeur() = 0;
  virtual void SetPortUdpServeur(const QString& port) = 0;
  virtual QString GetPortTcpServeur() = 0;
  virtual void SetPortTcpServeur(const QString& port) = 0;
  virtual const TXiClientConnecte* GetClientsConnectes() = 0;
  virtual const TXiClientPresent* GetClientsPresents() = 0;
  virtual const TXiClientAContacter* GetClientsAContacter() = 0;
  virtual void AjouterClientAContacter(const TypeClientAContacter& client) = 0;
  virtual void EffacerBlacklist() = 0;
  virtual bool ActiverServeur() = 0;
  virtual void DesactiverTransports(TypeModeDeconnexionApplicatif mode, uint8_t drapeaux, bool force) = 0;
  virtual void InitialiserPorts() = 0;
  virtual void DeconnecterClient(int32_t identConnexion, TypeModeDeconnexionApplicatif cause) = 0;
  virtual void SetIdentProfilServeurConnexion(int32_t identConnexion, uint32_t identProfil) = 0;
  virtual bool LireClientConnecte(int32_t identConnexion, TypeClientIP& client) = 0;
  // A logged-in connection (modification, restricted or consultation) of that user, of kind 0.
  virtual bool EstUtilisateurConnecte(uint32_t identUtilisateur) = 0;
  virtual void ChangerBaseDemandee(int32_t identConnexion, TypeGenreBaseDemandee genre, const QString& base) = 0;

 protected:
  ~IServeur() = default;
};

// The registered server, none when absent.
IPtr<IServeur> GetServeur();
