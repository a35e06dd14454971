#pragma once
// TBRServeur: the server form of TBRClientServeur. It owns the blacklist
// that both transports share (freed after them), answers the network orders
// of its connections and stops both transports when an order reports a
// failure that requires it.
//
// A network order (0x70003) is let through only from a known connection
// whose login granted a status (Statut < 3), then only when
// SurDemandeExecutionRequete allows it (allowed when empty). On a GE_Unique
// channel: a class unknown to the registry is answered with the exception
// "Impossible de retransmettre…"; a known one is rebuilt only when the
// allow-list (OrdresAutorises, by the peer's kind and login state) names it,
// and runs in the connected-user context of its connection (a data server,
// an HTTP server or a relay as the supervisor, any other peer as its own
// user), the previous context set back afterwards whatever happens. Other
// channels are ignored. The orders handled in one turn of the loop share one
// sync of the base files; their answers leave once it is done, none when it
// fails (the server stops). Main thread only.

#include <functional>

#include "network/composant/BRClientServeur.h"
#include "network/composant/GroupeCommitServeur.h"
#include "network/interlocuteurs/CommuniquantTransport.h"
#include "network/login/DecisionLogin.h"
#include "network/securite/BlackListageClientServeur.h"

struct IGestionUtilisateurConnecte;
class TBaseXiUtilisateurs;

class TBRServeur : public TBRClientServeur {
 public:
  TBRServeur();
  ~TBRServeur() override;

  TClassBlackListageClientServeur& BlackListage() { return FBlackListage; }
  TOrdresAutorises& OrdresAutorises() { return FOrdresAutorises; }
  // The connected-user context set around each order (not owned; none: the
  // process's IGestionUtilisateurConnecte, the one the services read).
  void SetGestionUtilisateurConnecte(IGestionUtilisateurConnecte* gestion) { FGestionUtilisateur = gestion; }

  // The user base the logins are decided on (not owned; none: every login refused).
  void SetBaseUtilisateurs(TBaseXiUtilisateurs* base) { FBase = base; }
  TVerificationsLogin Verifications;

  // May a request of that class run for that connection.
  std::function<bool(int32_t identConnexion, const QString& nomClasse)> SurDemandeExecutionRequete;
  // The interlocutor an order of that connection runs for; empty: one made
  // for that single connection.
  std::function<IPtr<IInterlocuteur>(int32_t identConnexion, uint32_t identInterlocuteur)> InterlocuteurRecepteur;

  // The UDP table of present peers changed (ECS_OnChangementClientsPresents follows).
  std::function<void(TBRServeur* emetteur)> SurChangementClientsPresents;
  // A TCP connection came, changed or went (ECS_OnChangementClientsConnectes follows).
  std::function<void(uint32_t identProfilServeur, TypeGenreChangementClientsConnectes changement,
                     int32_t identConnexion)>
      SurChangementClientsConnectes;

  // Fills the host record the server sends (its TCP port is set first).
  std::function<void(int32_t identConnexion, TypeEnvoiHostServeur& host)> RemplirHost;

  bool ActivationUdp = true;
  bool ActivationTcp = true;
  bool ActiverServeur();

  // Listening ports; the first non-empty text given to each is kept for InitialiserPorts.
  QString GetPortUdpServeur() const;
  QString GetPortTcpServeur() const;
  void SetPortUdpServeur(const QString& port);
  void SetPortTcpServeur(const QString& port);
  void InitialiserPorts() override;

  // Order 0x12 to one connection, kind 0 and value 0 for a text.
  void EnvoyerMessage(int32_t identConnexion, uint8_t genre, int32_t valeur, const QString& texte);
  void EnvoyerMessageTexte(int32_t identConnexion, const QString& texte) { EnvoyerMessage(identConnexion, 0, 0, texte); }
  // A text to every logged-in connection of that login.
  void EnvoyerMessageAuLogin(const TypeLoginCrypte& login, const QString& texte);

  // A failure that requires the server to stop: both transports stop
  // (cause MDA_ArretFonctionServeur) and the journal gets one "Base" entry.
  void GestionExceptionArretServeur(const QString& operation);

 protected:
  void LierEvenementsTcp() override;
  virtual void SurChangementClientsConnectesTcp(uint32_t identProfilServeur,
                                                TypeGenreChangementClientsConnectes changement, int32_t identConnexion);
  virtual void SurReceptionOrdreTcp(const TypeInfosEchange& canal, const QString& nomClasse,
                                    uint32_t identInterlocuteur, const QByteArray& ordre);
  // A message of target 0 from a logged-in sender, for its own login, is
  // relayed to the other logged-in connections of that login; nothing is shown.
  bool TraiterEnvoiMessage(const sockaddr_in& adresse, const TypeInfosEchange& canal, const void* p,
                           uint32_t n) override;
  // False when no interlocutor takes the order.
  virtual bool TraiterOrdreRecuTcp(const TypeInfosEchange& canal, uint32_t identInterlocuteur, const QByteArray& ordre);

 private:
  bool TraiterDemandeIdentification(const sockaddr_in& adresse, const TypeInfosEchange& canal, uint32_t, const void* p,
                                    uint32_t n);
  bool TraiterDemandeAuthentification(const sockaddr_in& adresse, const TypeInfosEchange& canal, uint32_t,
                                      const void* p, uint32_t n);
  void EnregistrerEvenementDirect(const TypeClientIP& client, const QString& evenement, bool echec,
                                  const QString& raison);
  // The connection identified the supervisor, who has no password (and the option does not allow it).
  bool SuperviseurSansMotDePasseIdentifie(const TypeClientIP& client) const;
  bool TraiterDemandeLogin(const sockaddr_in& adresse, const TypeInfosEchange& canal, uint32_t, const void* p,
                           uint32_t n);
  bool TraiterAnnulationLogin(const sockaddr_in&, const TypeInfosEchange& canal, uint32_t, const void*, uint32_t);
  void RepondreException(int32_t identConnexion, IInterlocuteur* interlocuteur, const QString& message);

  TClassBlackListageClientServeur FBlackListage;
  TOrdresAutorises FOrdresAutorises;
  IPtr<TCommuniquantTransport> FCommuniquant;
  IGestionUtilisateurConnecte* FGestionUtilisateur = nullptr;
  TBaseXiUtilisateurs* FBase = nullptr;
  QString FPortUdpGarde, FPortTcpGarde;
  TGroupeCommitServeur FGroupe{
      [this] { GestionExceptionArretServeur(QStringLiteral("DeserialiserEtGererOrdreReseauTcp")); },
      [this] {
        if (GetTransportTcp()) GetTransportTcp()->EcrireEnAttente();
      }};
};

// The controller's server: ports "49300", a server process, product code "KV".
// A new connection is sent its identifiers (the one its intermediary gave
// it, 0 for a direct one, and its own, each twice). A connection that
// announces its disconnection goes: a direct one is closed without
// announcement, one behind an intermediary is removed (announced to the
// screens); the frame's connection is its own or, for an intermediary, one
// announced through it.
class TBRServeurControleur : public TBRServeur {
 public:
  static constexpr const char* PortParDefaut = "49300";
  TBRServeurControleur();

 protected:
  void SurDeconnexionApplicatif(int32_t identConnexion, TypeModeDeconnexionApplicatif cause,
                                TDateTime dateHeure) override;
  void SurCommunicationPreteTcp(int32_t identDonne, int32_t identConnexion) override;
};
