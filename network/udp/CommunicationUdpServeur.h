#pragma once
// TCommunicationUdpServeur: the controller's discovery over UDP. It answers
// the presence requests that the product's programs broadcast, keeps the
// peers heard in the last 20 seconds (TXiClientPresent), asks each new peer
// for its host record, and, when someone waits for SurDetectionServeurPresent,
// broadcasts a presence request of its own at activation to learn whether
// another controller serves the same port. Datagrams are clear frames.
//
// It serves discovery only: orders, answers and connection identifiers are
// not declared on UDP (their sources can be forged), and a bad datagram is
// reported (SurEchangeErrone) but never scores the blacklist, so that a
// forged datagram cannot ban a TCP peer. Every datagram first passes the
// presence-request limiter; the refused ones are counted.
//
// The socket is a non-blocking POSIX datagram socket with SO_BROADCAST,
// watched by a QSocketNotifier. Its own datagrams (from one of
// AdressesLocales at its own port) are ignored. Broadcasts go to
// CibleDiffusion at PortDistant. Expiry runs on the program's clock: a
// one-second timer calls TraiterEcheances. Main thread only.

#include <functional>
#include <memory>

#include "network/connexions/TablesClients.h"
#include "network/securite/LimitationDemandeDePresence.h"
#include "network/trames/CommunicationIp.h"

class QSocketNotifier;
class QTimer;

class TCommunicationUdpServeur : public TCommunicationIp {
 public:
  static constexpr int64_t DelaiPresenceMs = 20000;
  static constexpr int TailleMaxDatagramme = 20482;
  static constexpr int TailleDemandePresence = 12;

  TCommunicationUdpServeur();
  ~TCommunicationUdpServeur() override;

  std::function<void(TCommunicationUdpServeur* emetteur)> SurChangementClientsPresents;
  std::function<void(const sockaddr_in& adresse, const TypeClientIP& client)> SurDetectionServeurPresent;

  // The local IPv4 addresses (dotted); empty: those of the local host name, of the interfaces and 127.0.0.1.
  QStringList AdressesLocales;
  QString CibleDiffusion = QStringLiteral("255.255.255.255");

  const TXiClientPresent* GetClientsPresents() const { return FPresents.get(); }
  TClassLimitationDemandeDePresence& GetLimitationPresence() { return *FLimitation; }
  uint16_t GetPortLocal() const;
  uint64_t NombreDatagrammesRefuses() const { return FRefuses; }

  bool DemanderPresence();
  bool SignalerPresence(const TypeInfosEchange& canal);
  TypeInfosEchange GetCanalUnique(int32_t identConnexion) const {
    return {identConnexion, TypeGenreEchange::GE_Unique};
  }
  TypeInfosEchange GetCanalDiffusion() const { return {0, TypeGenreEchange::GE_Diffusion}; }

  // Expires the peers silent for 20 seconds.
  void TraiterEcheances();

 protected:
  QString GetPortService() override { return Port; }
  std::optional<TypeDefinitionProtocole> Protocole() const override { return TypeDefinitionProtocole::UDP; }
  bool ActiverCommunication() override;
  bool DesactiverCommunication(TypeModeDeconnexionApplicatif cause) override;
  void EmettreTrame(const TypeInfosEchange& canal, const QByteArray& trame) override;
  void SignalerEchangeErrone(const sockaddr_in& adresse, const QString& identifiantMachine,
                             const QString& raison) override;
  bool TraiterDemandeHost(const sockaddr_in&, const TypeInfosEchange&, uint32_t, const void*, uint32_t) override;
  bool TraiterEnvoiHost(const sockaddr_in&, const TypeInfosEchange&, uint32_t, const void*, uint32_t) override;
  bool TraiterDeconnexion(const sockaddr_in&, const TypeInfosEchange&, uint32_t, const void*, uint32_t) override;

 private:
  void SurLecture();
  bool EstPropreDatagramme(const sockaddr_in& expediteur) const;
  // The present peer of that address, created (and asked for its host) when new; 0 when refused.
  uint32_t PairPresent(const sockaddr_in& adresse);
  void SupprimerPair(uint32_t numero);
  void Envoyer(const sockaddr_in& destination, const QByteArray& trame);
  bool TraiterDemandePresence(const sockaddr_in&, const TypeInfosEchange&, uint32_t, const void*, uint32_t);
  bool TraiterSignalementPresence(const sockaddr_in&, const TypeInfosEchange&, uint32_t, const void*, uint32_t);
  void Annoncer();

  int FSocket = -1;
  std::unique_ptr<QSocketNotifier> FNotifier;
  std::unique_ptr<QTimer> FTimerEcheances;
  std::unique_ptr<TXiClientPresent> FPresents;
  std::unique_ptr<TClassLimitationDemandeDePresence> FLimitation;
  int32_t FProchainIdent = 1;
  uint64_t FRefuses = 0;
  TypeInfosFlux FFluxClair;
};
