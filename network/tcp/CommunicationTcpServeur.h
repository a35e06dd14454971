#pragma once
// TCommunicationTcpServeur: the controller's TCP server. It listens on
// `Port`, accepts connections (asking the blacklist), keeps one TypeClientIP
// per connection in a TXiClientConnecte, connects itself to the servers to
// contact, sends each frame to the connections its channel selects and
// watches inactivity.
//
// Sockets are non-blocking POSIX descriptors watched by QSocketNotifier on
// the main loop, every one with TCP_NODELAY. What a channel sends to a
// connection waits in its queue, clear (one frame and its digest shared by
// all its connections); the queues are written once per turn of the loop:
// each frame encrypted for its connection into the emission buffer, then
// the buffer in one send (up to 256 KB a call), so that the frames of one
// turn leave together. The connections with frames to encrypt are
// encrypted and sent on the write threads side by side while the loop goes
// on (each touches only its own buffer and cipher; a lone write of a few
// frames stays on the loop); a connection whose write or cipher is out
// keeps its new frames queued until that write is back. What the socket
// does not take waits (in order) for it to drain. A connection that has only frames
// for several connections waiting (replication orders, long-processing
// notices) is written DelaiDiffusionMs later, or with its next frame of its
// own, whichever comes first: a broadcast of every turn costs one send per
// connection per delay rather than per turn. A
// buffer and queue that grow beyond TailleMaxEmission cost the connection. A
// connection closed with a cause reads its CM_DECONNEXION before the close.
//
// Until login a connection is held to small frames (inflated inner frames of
// TailleMaxTrameAvantLogin bytes), TailleMaxReceptionAvantLogin bytes
// waiting in reception and DelaiInactiviteMs of silence; after, to
// TailleMaxReception bytes waiting. The inactivity of a logged-in peer costs
// it only when DeconnecterClientsInactifs is set.
//
// Accepted connections not yet logged in are few and short-lived: one that
// has not logged in DelaiLoginMs after its acceptance (or after the last
// tick of TraiterEcheances that saw it logged in, for one whose login was
// cancelled or refused since) is closed (0: no deadline), and at most
// MaxAvantLoginParAdresse of them from one address and MaxAvantLogin in all
// are kept: past either cap the new connection is closed at once, the older
// ones and every logged-in connection stay. The connections the server
// makes to the servers to contact count in neither.
//
// The connection a received order is handled under is the one it arrived
// on: a peer may name another connection only when it is an intermediary
// (a logged-in relay or server with encrypted flows) naming one of the
// connections announced through it.
//
// Timers run on the program's clock (HorlogeCourante): a one-second timer
// calls TraiterEcheances, which tests call after advancing a manual clock.
// Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "network/connexions/TablesClients.h"
#include "network/tcp/CommunicationTcp.h"
#include "network/tcp/EcritureConnexion.h"

class QObject;
class QSocketNotifier;
class QTimer;

enum class TypeGenreChangementClientsConnectes : uint8_t {
  GCCC_Initialisation = 0,
  GCCC_Finalisation,
  GCCC_Creation,
  GCCC_Modification,
  GCCC_Suppression
};

// The kinds of socket operation that can fail.
enum class TErrorEvent : uint8_t { eeGeneral, eeSend, eeReceive, eeConnect, eeDisconnect, eeAccept };

struct TSocketSurveilleeTcp;

class TCommunicationTcpServeur : public TCommunicationTcp {
 public:
  static constexpr int64_t DelaiInactiviteMs = 120000;
  static constexpr int64_t PeriodeContactMs = 10000;
  static constexpr int64_t TailleMaxTrameAvantLogin = 10240;
  static constexpr int64_t TailleMaxReceptionAvantLogin = 1 << 20;
  static constexpr int64_t TailleMaxReception = 64 << 20;
  static constexpr int NombreMaxConnexionsFilles = 256;
  static constexpr int DelaiDiffusionMs = 10;
  // A write of one connection with at most this many frames stays on the loop.
  static constexpr std::size_t TramesEcritureSeule = 4;
  static constexpr std::size_t TramesDiffereesReservees = 32;  // a connection's queue, reserved at its first frame

  TCommunicationTcpServeur();
  ~TCommunicationTcpServeur() override;

  // --- Events (each may be empty)
  std::function<void(TCommunicationTcpServeur* emetteur, int32_t identConnexion)> SurConnexion;
  std::function<void(TCommunicationTcpServeur* emetteur, int32_t identConnexion, int32_t identConnexionServeur)>
      SurDeconnexion;
  std::function<void(int32_t identDonneParIntermediaire, int32_t identConnexion)> SurNouvelleConnexion;
  std::function<void(uint32_t identProfilServeur, TypeGenreChangementClientsConnectes changement,
                     int32_t identConnexion)>
      SurChangementClientsConnectes;
  std::function<void()> SurChangementClientsAContacter;
  std::function<bool(int32_t identConnexion, const QString& nomClasse, uint32_t drapeauxEnvoi,
                     uint32_t identInterlocuteur)>
      AutorisationOrdreReseau;
  // sender, connection, cause, date of an announced disconnection.
  std::function<void(TCommunicationTcpServeur* emetteur, int32_t identConnexion, TypeModeDeconnexionApplicatif cause,
                     TDateTime dateHeure)>
      OnDeconnexionApplicatif;
  // A data server's connection went: its server profile is no longer loaded.
  std::function<void(uint32_t identProfilServeur)> SurDeconnexionServeurDonnees;
  // An exception while reading a connection (class name, message); the connection is closed.
  std::function<void(const QString& classe, const QString& message)> SurExceptionCommunication;

  // A socket operation failed (the socket, its error code, which may be
  // cleared, and the kind of operation). The transport closes a connection
  // whose read or send failed once the event has run.
  std::function<void(TCommunicationTcpServeur* emetteur, int socket, int& codeErreur, TErrorEvent genre)>
      SurErreurSocket;
  // The last socket error (0 once cleared) and its kind.
  int CodeErreur() const { return FCodeErreur; }
  TErrorEvent ErreurEvenement() const { return FErreurEvenement; }

  // Runs before a readable socket is read, between two received frames.
  std::function<void()> AvantLecture;

  // While set, a frame for several connections goes only to the ones it accepts.
  std::function<bool(const TypeClientIP& client)> FiltreDiffusion;

  bool DeconnecterClientsInactifs = false;
  // The threads that encrypt and send the connections' frames (none: on the loop).
  int FilsEcriture = 0;
  int64_t TailleMaxEmission = 0x0C800000;
  static constexpr int64_t DelaiLoginParDefautMs = 10000;
  static constexpr int MaxAvantLoginParAdresseParDefaut = 32;
  static constexpr int MaxAvantLoginParDefaut = 256;
  int64_t DelaiLoginMs = DelaiLoginParDefautMs;
  int MaxAvantLoginParAdresse = MaxAvantLoginParAdresseParDefaut;
  int MaxAvantLogin = MaxAvantLoginParDefaut;

  // --- Tables
  const TXiClientConnecte* GetConnexions() const { return FConnexions.get(); }
  const TXiClientAContacter& GetClientsAContacter() const { return *FClientsAContacter; }
  bool LireConnexion(int32_t identConnexion, uint32_t& numero, TypeClientIP& client) const;
  bool LireConnexionParAdresse(const sockaddr_in& adresse, uint32_t& numero, TypeClientIP& client) const;
  bool LireConnexionParSocket(int socket, uint32_t& numero, TypeClientIP& client) const;
  // Follows IdentConnexionParent up to a direct connection; false when a link is missing.
  bool ChercherConnexionDirecte(int32_t identConnexion, uint32_t& numero, TypeClientIP& client) const;
  void EcrireConnexion(uint32_t numero, const TypeClientIP& client);
  void SetBaseDemandee(int32_t identConnexion, TypeGenreBaseDemandee genre, const QString& base);
  bool EstUtilisateurConnecte(uint8_t genreUtilisateur, uint32_t identUtilisateur, uint16_t masqueStatuts) const;
  TypeGenreProcess GetGenreClient(int32_t identConnexion) const;
  bool GetInfosFluxDonnees(int32_t identConnexion, TypeInfosFluxDonnees& infos) const;
  void SetInfosFluxDonnees(int32_t identConnexion, const TypeInfosFluxDonnees& infos);
  // Whether a frame of that channel would reach a connection now.
  bool ADesDestinataires(const TypeInfosEchange& canal) const { return AUnDestinataire(canal); }
  // The bytes waiting to leave on a direct connection (0 when none or unknown).
  int64_t TailleEnAttenteEmission(int32_t identConnexion) const;
  // Writes now what waits for the write timer (the owner, at the end of a turn of its loop).
  void EcrireEnAttente();

  // --- Connections
  void DeconnecterClient(uint32_t numero, TypeModeDeconnexionApplicatif cause, TDateTime dateHeure);
  void DeconnecterConnexion(int32_t identConnexion, TypeModeDeconnexionApplicatif cause, TDateTime dateHeure);
  // Removes the record of a connection behind an intermediary (and its own), announced.
  void RetirerConnexionIndirecte(int32_t identConnexion);
  void AjouterClientAContacter(const TypeClientAContacter& client);
  void AbandonnerConnexion(int32_t identConnexion) override {
    DeconnecterConnexion(identConnexion, TypeModeDeconnexionApplicatif::MDA_Aucun, 0);
  }
  uint16_t GetPortEcoute() const;

  // --- Channels
  TypeInfosEchange GetCanalTousLogues() const override { return {0, TypeGenreEchange::GE_TousLogues}; }
  TypeInfosEchange GetCanalTousLoguesAvecBasePubliee() const {
    return {0, TypeGenreEchange::GE_TousLoguesAvecBasePublieeDemandee};
  }
  TypeInfosEchange GetCanalTousConnectes() const { return {0, TypeGenreEchange::GE_TousConnectes}; }
  TypeInfosEchange GetCanalUnique(int32_t identConnexion) const {
    return {identConnexion, TypeGenreEchange::GE_Unique};
  }

  // --- Orders of the server (the login sequence's answers)
  void EnvoyerReponseIdentification(int32_t identConnexion, uint8_t genreUtilisateur, uint32_t identUtilisateur,
                                    uint32_t identEtendu, uint8_t resultat, bool avecLogin,
                                    const TypeLoginCrypte& login, const TypeMotDePasseCrypte& motDePasse,
                                    const TypeLoginCrypte& loginEtendu, const TypeMotDePasseCrypte& motDePasseEtendu);
  void EnvoyerReponseAuthentification(int32_t identConnexion, uint8_t resultat, bool cleEnClair,
                                      TypeChaineCourte60& cleSession, const QByteArray& preuve32);
  void TransmettreLogin(uint32_t identProfilServeur, int32_t connexionCible, uint8_t statutDemande);
  void EnvoyerReponseLogin(int32_t identConnexion, uint8_t statut, uint8_t resultat);
  void EnvoyerIdentConnexion(int32_t identConnexion, uint32_t v1, uint32_t v2, uint32_t v3, uint32_t v4);

  // The timers' work at the clock's current time (inactivity, servers to contact).
  void TraiterEcheances();

 protected:
  QString GetPortService() override { return Port; }
  bool ActiverCommunication() override;
  bool DesactiverCommunication(TypeModeDeconnexionApplicatif cause) override;
  void EmettreTrame(const TypeInfosEchange& canal, const QByteArray& trame) override;
  bool EmettreTrameInterne(const TypeInfosEchange& canal, QByteArray interne) override;
  bool AUnDestinataire(const TypeInfosEchange& canal) const override;
  TypeInfosEchange CanalRecu(const TypeInfosEchange& canal) const override;
  int64_t TailleMaxDecompressee() const override;
  bool AutoriserOrdreReseau(int32_t identConnexion, const QString& nomClasse, uint32_t drapeauxEnvoi,
                            uint32_t identInterlocuteur) override;
  bool SetTraitementLongConnexion(bool etat, int32_t identConnexion) override;
  void SignalerChangementTraitementLong(bool etat, int genre, int32_t identConnexion) override;
  void DiffuserTraitementLong(bool etat, const TypeInfosEchange& canal) override;
  bool TraiterEnvoiHost(const sockaddr_in&, const TypeInfosEchange&, uint32_t, const void*, uint32_t) override;
  bool TraiterDeconnexion(const sockaddr_in&, const TypeInfosEchange&, uint32_t, const void*, uint32_t) override;
  bool TraiterDemandeHost(const sockaddr_in&, const TypeInfosEchange&, uint32_t, const void*, uint32_t) override;

  // A connection on an accepted or connected socket (the checks of the blacklist done).
  void InscrireConnexion(int socket, const sockaddr_in& adresse, const QString& raison);
  // Bytes received on a direct connection, read as if from its socket.
  void TraiterOctetsRecus(int32_t identConnexion, const QByteArray& octets);

 private:
  // A socket it watches (network/tcp/SocketSurveillee.h).
  using TSocketSurveillee = TSocketSurveilleeTcp;

  void DeclarerOrdresServeur();
  bool EstIntermediaire(const TypeClientIP& client) const;
  void RecreerTableConnexions();
  void SupprimerTableConnexions();
  void AnnoncerChangement(uint32_t profil, TypeGenreChangementClientsConnectes changement, int32_t identConnexion);
  void RecalculerTraitementLongGlobal();

  void Surveiller(int socket, bool contact);
  // Whether an accepted connection from that address stays within the caps before login.
  bool PlaceAvantLogin(const sockaddr_in& distant) const;
  // An accepted connection not yet logged in (not one the server made).
  bool EstEnAttenteDeLogin(const TypeClientIP& client) const;
  void NePlusSurveiller(int socket);
  void SurAcceptation();
  void SurLecture(int socket);
  void SurEcriture(int socket);
  // Writes the connection's queue and buffer now (on the threads when it has frames to encrypt).
  bool EcrireBuffer(uint32_t numero, TypeClientIP& client);
  // Queues the frame for the connections the channel selects.
  void Differer(const TypeInfosEchange& canal, const std::shared_ptr<TTrameEmise>& trame);
  // Queues a frame for the connection `numero` watched as `s`, written at the
  // end of the turn, or within DelaiDiffusionMs for a frame of a
  // `diffusion`; the connection may be closed by it (its queue too long).
  void Differer(uint32_t numero, TSocketSurveillee& s, TTrameDifferee trame, bool diffusion);
  // The connection's emission cipher for that key, kept with it while the key stays.
  const std::shared_ptr<TChiffreurClientServeur>& ChiffreurDe(TSocketSurveillee& s, const TypeInfosFlux& flux);
  void EcrireDiffusions();
  // Moves the sockets of `liste` whose `drapeau` is set to the ones to write now.
  void Choisir(std::vector<int>& liste, bool TSocketSurveillee::*drapeau);
  // Writes those sockets' queues and buffers: a queue with frames to
  // encrypt on the write threads, the others here. A socket the threads are
  // writing, or one whose cipher they use, keeps its queue until that write
  // is back (PrendreEcrituresFaites).
  void EcrireChoisies();
  // Hands these writes to the threads (made at the first).
  void Confier(std::vector<std::unique_ptr<TEcritureConnexion>>& confiees);
  // Writes that socket once the threads' writes it waits for are back.
  void ReporterEcriture(TSocketSurveillee& s);
  // What a socket's write takes: its queue and its buffer.
  TEcritureConnexion PrendreEcriture(TSocketSurveillee& s, const TypeClientIP& client);
  // Waits for the writes on the threads (nothing else may touch their
  // buffers and sockets meanwhile), or only for that socket's;
  // TerminerEcritures also takes their results.
  void AttendreEcritures(int socket = -1) const;
  void TerminerEcritures();
  // Takes back the writes the threads are done with.
  void RendreEcritures();
  // A write's socket and ciphers free again.
  void Liberer(TEcritureConnexion& e);
  // A write done (or dropped): freed unless done already, followed up, kept for the next.
  void Rendre(std::unique_ptr<TEcritureConnexion> e, bool liberer = true);
  // On their signal: those, then the sockets that waited for them.
  void PrendreEcrituresFaites();
  // On the loop's thread, once a socket was written.
  // Takes back the write's emptied queue (its room) for the next frames.
  void ApresEcriture(TEcritureConnexion& e);
  // The direct connections a frame of that channel goes to.
  std::vector<uint32_t> Cibles(const TypeInfosEchange& canal) const;
  // The record of connection `numero`, or null.
  const TypeClientIP* ConnexionDe(uint32_t numero) const;
  // Whether a frame of a channel for several connections goes to this one.
  bool EstCible(const TypeClientIP& c, const TypeInfosEchange& canal) const;
  // Closes the socket of a direct connection and removes its record.
  void FermerSocket(int socket, bool proprement);
  // Keeps the error and tells SurErreurSocket while the listening socket exists.
  void SignalerErreurSocket(int socket, int code, TErrorEvent genre);

  void TraiterReceptionConnexion(const TypeClientIP& client);
  void DeconnexionSocket(int socket);
  void ClientNumeroDeconnecte(uint32_t numero, bool annoncer);
  void ReinitialiserContactDeSocket(int socket);
  void ContacterServeurs();
  void ClientContacte(uint32_t numeroContact);
  void EchecContact(uint32_t numeroContact);

  bool TraiterDemandeIdentConnexion(const sockaddr_in&, const TypeInfosEchange&, uint32_t, const void*, uint32_t);
  bool TraiterEnvoiTraitementLong(const sockaddr_in&, const TypeInfosEchange&, uint32_t, const void*, uint32_t);

  std::unique_ptr<TXiClientConnecte> FConnexions;
  std::unique_ptr<TXiClientAContacter> FClientsAContacter;
  int32_t FProchainIdent = 1;
  int FCodeErreur = 0;
  TErrorEvent FErreurEvenement = TErrorEvent::eeGeneral;
  int FEcoute = -1;
  std::unique_ptr<QSocketNotifier> FNotifierEcoute;
  std::map<int, std::unique_ptr<TSocketSurveillee>> FSockets;
  std::vector<std::unique_ptr<QSocketNotifier>> FNotifiersRetires;
  std::map<int, int64_t> FSocketsAFermer;  // closed once their buffer has left, or at that tick
  // The sockets (flags in their TSocketSurveillee): written at the end of
  // this turn; holding only broadcast frames, written by FTimerDiffusion;
  // to write once theirs are back; to write now.
  std::vector<int> FAEcrire, FADiffuser, FApresEcritures, FChoisies;
  std::unique_ptr<QTimer> FTimerEcriture;
  std::unique_ptr<QTimer> FTimerDiffusion;
  std::unique_ptr<QTimer> FTimerEcheances;
  int64_t FProchainContactMs = 0;
  // The connection being read (its record), for the channel and the bounds of its frames.
  int32_t FIdentEnReception = 0;
  bool FReceptionLogue = false;
  bool FReceptionIntermediaire = false;
  std::unique_ptr<TEcrivainsConnexions> FEcrivains;          // made at the first encrypted write
  std::unordered_map<const void*, int> FChiffreursEnEcriture;  // the emission ciphers they use (writes each)
  std::unique_ptr<QObject> FContexteEcritures;               // where their end is told
  std::vector<std::unique_ptr<TEcritureConnexion>> FEcrituresConfiees;  // handed over (its room kept)
  std::vector<std::unique_ptr<TEcritureConnexion>> FEcrituresFaites;    // taken back (its room kept)
  std::vector<std::unique_ptr<TEcritureConnexion>> FEcrituresLibres;    // for the next writes
  std::vector<const void*> FChiffreursSocket;                // the ciphers of one socket's queue
  uint64_t FSerieSockets = 0;
};
