#pragma once
// TBRClientServeur: one UDP and one TCP transport driven together, with the
// events of the owning program. Activation asks both transports' request
// handlers first; a TCP transport that cannot start stops the UDP one again,
// and an exception stops both before going on. An empty flag set means both
// transports (bit 0 UDP, bit 1 TCP). Main thread only.

#include <functional>
#include <memory>

#include "network/composant/MessageServeur.h"
#include "network/tcp/CommunicationTcpServeur.h"
#include "network/udp/CommunicationUdpServeur.h"

namespace DrapeauxTransports {
inline constexpr uint8_t Udp = 1;
inline constexpr uint8_t Tcp = 2;
}  // namespace DrapeauxTransports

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

  TCommunicationUdpServeur* GetTransportUdp() const { return FUdp.get(); }
  TCommunicationTcpServeur* GetTransportTcp() const { return FTcp.get(); }
  void SetTransportUdp(std::unique_ptr<TCommunicationUdpServeur> transport);
  void SetTransportTcp(std::unique_ptr<TCommunicationTcpServeur> transport);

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
};
