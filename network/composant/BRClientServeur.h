#pragma once
// TBRClientServeur: one UDP and one TCP transport driven together, with the
// events of the owning program. Activation asks both transports' request
// handlers first; a TCP transport that cannot start stops the UDP one again,
// and an exception stops both before going on. An empty flag set means both
// transports (bit 0 UDP, bit 1 TCP).
//
// The component announces its events on its publisher (activation refused,
// deactivation asked, TCP started or stopped, a change of the user base, a
// TCP socket error) and follows the process's user-base notifier lists. A
// socket error is shown for 5 seconds unless SurErreurSocket takes it.
// Main thread only.

#include <functional>
#include <memory>

#include "network/composant/MessageServeur.h"
#include "network/interlocuteurs/PublisherClientServeur.h"
#include "network/tcp/CommunicationTcpServeur.h"
#include "network/udp/CommunicationUdpServeur.h"
#include "userbase/articles/ArticlesBaseUtilisateurs.h"

namespace DrapeauxTransports {
inline constexpr uint8_t Udp = 1;
inline constexpr uint8_t Tcp = 2;
}  // namespace DrapeauxTransports

class TXiUtilisateur;
class TXiGroupeUtilisateurs;
class TXiAffectationUtilisateur;
class TXiProfilServeur;

class TBRClientServeur {
 public:
  TBRClientServeur();
  virtual ~TBRClientServeur();
  TBRClientServeur(const TBRClientServeur&) = delete;
  TBRClientServeur& operator=(const TBRClientServeur&) = delete;

  // --- Events (each may be empty; an empty request handler allows)
  std::function<bool(TBRClientServeur* emetteur)> SurRequeteActivation;
  std::function<bool(TBRClientServeur* emetteur)> SurRequeteDesactivation;
  std::function<bool(TBRClientServeur* emetteur)> SurRequeteActivationUdp;
  std::function<bool(TBRClientServeur* emetteur)> SurRequeteDesactivationUdp;
  std::function<void(TBRClientServeur* emetteur)> OnActivation;
  std::function<void(TBRClientServeur* emetteur)> OnDesactivation;
  // A peer announced its disconnection (the connection its frame came for, the cause, the date).
  std::function<void(TBRClientServeur* emetteur, int32_t identConnexion, TypeModeDeconnexionApplicatif cause,
                     TDateTime dateHeure)>
      OnDeconnexionApplicatif;
  // A connection is ready: the identifier its intermediary gave it (0 for a direct one), its own.
  std::function<void(int32_t identDonne, int32_t identConnexion)> SurCommunicationPrete;
  // A message (order 0x12) received; true: handled, else it is shown.
  std::function<bool(const TypeMessageServeur& message)> SurReceptionMessage;
  // A change of the process's user base: its kind and the article's identity.
  using TSurChangementBase = std::function<void(TBRClientServeur* emetteur, TypeGenreModif genre, uint32_t ident)>;
  TSurChangementBase SurChangementUtilisateurs;
  TSurChangementBase SurChangementGroupesUtilisateurs;
  TSurChangementBase SurChangementAffectationsUtilisateurs;
  TSurChangementBase SurChangementProfilsServeurs;
  // Takes a TCP socket error instead of the message (it may clear the code).
  std::function<void(TBRClientServeur* emetteur, int socket, int& codeErreur, TErrorEvent genre)> SurErreurSocket;

  TPublisherClientServeur* GetPublisher() const { return FPublisher.get(); }
  // Nothing once the publisher is gone.
  void Publier(TypeEvenementClientServeur evenement, const QVariant& argument = {});

  TCommunicationUdpServeur* GetTransportUdp() const { return FUdp.get(); }
  TCommunicationTcpServeur* GetTransportTcp() const { return FTcp.get(); }
  void SetTransportUdp(std::unique_ptr<TCommunicationUdpServeur> transport);
  void SetTransportTcp(std::unique_ptr<TCommunicationTcpServeur> transport);

  uint32_t GetIdentProfilServeur() const { return FIdentProfilServeur; }
  void SetIdentProfilServeur(uint32_t ident) {
    FIdentProfilServeur = ident;
    SurChangementIdentProfilServeur();
  }

  void SetGenreProcess(TypeGenreProcess genre);
  void SetGenreProduit(TypeProduitBrenmoor genre);
  void SetCodeProduit(const QString& code);  // at most 10 characters kept

  bool EstActifUdp() const { return FUdp && FUdp->Actif(); }
  bool EstTcpActif() const { return FTcp && FTcp->Actif(); }
  bool ActiverTransports(uint8_t drapeaux);
  void DesactiverTransports(TypeModeDeconnexionApplicatif mode, uint8_t drapeaux, bool force);
  // Both transports' listening and peer ports become "0".
  virtual void InitialiserPorts();

 protected:
  virtual void LierEvenementsUdp();
  virtual void LierEvenementsTcp();
  // The TCP transport stopped.
  virtual void SurDesactivationTcp();
  virtual void SurChangementIdentProfilServeur() {}
  // The user base's notifier lists: the component's event, then ECS_OnChangementBaseUtilisateurs.
  virtual void SurChangementUtilisateur(TypeGenreModif genre, uint32_t ident, TXiUtilisateur* table);
  virtual void SurChangementGroupeUtilisateurs(TypeGenreModif genre, uint32_t ident, TXiGroupeUtilisateurs* table);
  virtual void SurChangementAffectationUtilisateur(TypeGenreModif genre, uint32_t ident,
                                                   TXiAffectationUtilisateur* table);
  virtual void SurChangementProfilServeur(TypeGenreModif genre, uint32_t ident, TXiProfilServeur* table);
  // The event given, then ECS_OnChangementBaseUtilisateurs.
  void AnnoncerChangementBase(const TSurChangementBase& evenement, TypeGenreModif genre, uint32_t ident);
  // A TCP socket error: SurErreurSocket, or the message (not for a close); published either way.
  virtual void SurErreurSocketTcp(int socket, int& codeErreur, TErrorEvent genre);
  // Relay the transport's announced disconnection and new connection to the events.
  virtual void SurDeconnexionApplicatif(int32_t identConnexion, TypeModeDeconnexionApplicatif cause,
                                        TDateTime dateHeure);
  virtual void SurCommunicationPreteTcp(int32_t identDonne, int32_t identConnexion);
  // Order 0x12 (424 bytes): shown as "Message du serveur" unless SurReceptionMessage takes it.
  virtual bool TraiterEnvoiMessage(const sockaddr_in& adresse, const TypeInfosEchange& canal, const void* p,
                                   uint32_t n);
  // Stops (not forced) and frees both transports.
  void LibererTransports();
  bool DemandeActivationUdp();
  bool DemandeDesactivationUdp();
  bool DemandeActivationTcp();
  bool DemandeDesactivationTcp();

 private:
  std::unique_ptr<TCommunicationUdpServeur> FUdp;
  std::unique_ptr<TCommunicationTcpServeur> FTcp;
  std::unique_ptr<TPublisherClientServeur> FPublisher;
  uint32_t FIdentProfilServeur = 0;
};
