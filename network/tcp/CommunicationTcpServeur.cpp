/*
 * Runs the listening side of a TCP server on the event loop, from opening the port to closing the
 * last socket. Accepted sockets and finished outgoing contacts both pass through
 * InscrireConnexion, which creates the record and starts the watching. FSockets holds the watched
 * descriptors, FConnexions the connections and FClientsAContacter the peers to call; a closing
 * must bring all three up to date. The usual order is to stop watching, remove the record, then
 * close the descriptor. A one-second timer applies the deadlines and starts new contacts.
 */
#include "network/tcp/CommunicationTcpServeur.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>

#include "foundation/conteneurs/BufferDynamique.h"
#include "foundation/fichiers/RepertoireProgramme.h"
#include "foundation/noyau/TravauxParalleles.h"
#include "foundation/registre/BRRegistre.h"
#include "network/adresses/ExceptionsReseau.h"
#include "network/adresses/IPAddress.h"
#include "network/securite/BlackListageClientServeur.h"
#include "network/tcp/EcritureConnexion.h"
#include "network/tcp/SocketSurveillee.h"
#include "network/tcp/SocketsTcp.h"
#include "serialisation/servicesapplication/TraceSimple.h"

// The server's life: activation, the sockets it watches and accepts, the
// disconnections, the servers to contact and its clock. The connection
// table, the emission and the reception are in ConnexionsServeurTcp.cpp,
// EmissionServeurTcp.cpp and ReceptionServeurTcp.cpp.

using ServeurTcp::EstDirecte;
using ServeurTcp::TicksTcp;

namespace {
const QString EvenementConnexion = QStringLiteral("Connexion");

// Null when the trace is absent or its level is 0, so the helpers below do nothing while tracing
// is off.
TTraceSimple* TraceTcp() {
  TTraceSimple* trace = TTraceSimple::Trouver(QStringLiteral("Reseau"));
  return trace && trace->NiveauActivation() > 0 ? trace : nullptr;
}

void TracerTcp(const QString& format, std::initializer_list<TArgFormat> arguments) {
  if (TTraceSimple* trace = TraceTcp()) trace->FormatterEtTracer(format, arguments);
}

// Calls must come in pairs, or the lines that follow stay shifted.
void IndenterTcp(bool indenter) {
  if (TTraceSimple* trace = TraceTcp()) indenter ? trace->Indenter() : trace->Desindenter();
}

QList<TArgFormat> OctetsAdresseTcp(const sockaddr_in& a) {
  const auto* o = reinterpret_cast<const uint8_t*>(&a.sin_addr.s_addr);
  return {int(o[0]), int(o[1]), int(o[2]), int(o[3])};
}

const QString NomTraceDebugME = QStringLiteral("DebugME");

// The server's own trace, next to the executable, at the machine's "DebugME" level (0 when absent).
void CreerTraceDebugME() {
  // Keeps a trace of that name that exists already. DesactiverCommunication finds it by name and
  // deletes it.
  if (TTraceSimple::Trouver(NomTraceDebugME)) return;
  const QFileInfo executable(CheminExecutable());
  auto* trace = new TTraceSimple(
      NomTraceDebugME, true, 9, true,
      AvecSeparateurFinal(RepertoireExecutable()) + executable.completeBaseName() + QStringLiteral(".DebugME.traces"));
  TRegistre registre;
  registre.Chemin = QStringLiteral("Software\\Brenmoor\\Traces");
  trace->Activer(registre.LireMachineClefInt(NomTraceDebugME, 0));
}
}  // namespace

TCommunicationTcpServeur::TCommunicationTcpServeur()
    : FClientsAContacter(std::make_unique<TXiClientAContacter>()),
      FTimerEcriture(std::make_unique<QTimer>()),
      FTimerDiffusion(std::make_unique<QTimer>()),
      FTimerEcheances(std::make_unique<QTimer>()) {
  // Prepares the timers and the orders but opens no socket; that is left to ActiverCommunication.
  // The timers are members and their callbacks capture this, so they cannot outlive the server.
  GenreProcess = TypeGenreProcess::GP_Controleur;
  // Up to six: at 32 peers the answers of a group wait for its write, which
  // the machine's idle cores shorten.
  FilsEcriture = TTravauxParalleles::FilsPourCetteMachine(6);
  FContexteEcritures = std::make_unique<QObject>();
  // A single shot with no delay runs when control returns to the event loop, so writes requested
  // during one callback can share a pass.
  FTimerEcriture->setSingleShot(true);
  FTimerEcriture->setInterval(0);
  QObject::connect(FTimerEcriture.get(), &QTimer::timeout, [this] { EcrireEnAttente(); });
  // Broadcasts wait DelaiDiffusionMs from the start of the timer, so that those arriving meanwhile
  // can leave together.
  FTimerDiffusion->setSingleShot(true);
  FTimerDiffusion->setInterval(DelaiDiffusionMs);
  QObject::connect(FTimerDiffusion.get(), &QTimer::timeout, [this] { EcrireDiffusions(); });
  FTimerEcheances->setInterval(1000);
  QObject::connect(FTimerEcheances.get(), &QTimer::timeout, [this] { TraiterEcheances(); });
  DeclarerOrdresServeur();
}

TCommunicationTcpServeur::~TCommunicationTcpServeur() {
  // Must come first: a writer still at work could otherwise use a descriptor that is closed below.
  // Unlike DesactiverCommunication, the destructor announces nothing and sends no pending data.
  FEcrivains.reset();  // waits for their writes
  FTimerEcriture->stop();
  FTimerDiffusion->stop();
  FTimerEcheances->stop();
  FNotifierEcoute.reset();
  if (FEcoute >= 0) ::close(FEcoute);
  for (auto& [socket, s] : FSockets) ::close(socket);
  FSockets.clear();
  FNotifiersRetires.clear();
}

// --- Activation ---------------------------------------------------------------------

bool TCommunicationTcpServeur::ActiverCommunication() {
  // Creates the connection table, opens the listening socket, then starts the clock and the base
  // class. A bad port or a failed listen removes the table again before the exception leaves, so
  // no half-active server remains.
  TracerTcp(
      QStringLiteral(
          "TCommunicationTcpServeur(%x).ActiverCommunication (port serveur = \"%s\", adresse serveur = \"%s\") --->"),
      {AdresseObjet(), Port, AdresseLocale});
  IndenterTcp(true);
  // A local object, so that the indentation is undone and the closing line written on a normal
  // return and on an exception alike.
  struct TFinTrace {
    ~TFinTrace() {
      IndenterTcp(false);
      TracerTcp(QStringLiteral("TCommunicationTcpServeur(%x).ActiverCommunication () <---"), {Objet});
    }
    quint64 Objet;
  } fin{AdresseObjet()};
  RecreerTableConnexions();
  AnnoncerChangement(0, TypeGenreChangementClientsConnectes::GCCC_Initialisation, 0);
  uint16_t port = 0;
  try {
    port = SocketsTcp::PortDepuisTexte(Port, QStringLiteral("tcp"));
  } catch (...) {
    SupprimerTableConnexions();
    throw;
  }
  sockaddr_in adresse{};
  // An AdresseLocale that does not resolve makes the server listen on all local interfaces, at the
  // same port.
  if (!SocketsTcp::Resoudre(AdresseLocale, port, adresse)) {
    adresse.sin_family = AF_INET;
    adresse.sin_port = htons(port);
    adresse.sin_addr.s_addr = htonl(INADDR_ANY);
  }
  int erreur = 0;
  FEcoute = SocketsTcp::Ecouter(adresse, erreur);
  if (FEcoute < 0) {
    SupprimerTableConnexions();
    throw EActivationImpossible(TypeDefinitionProtocole::TCP, port);
  }
  FNotifierEcoute = std::make_unique<QSocketNotifier>(FEcoute, QSocketNotifier::Read);
  QObject::connect(FNotifierEcoute.get(), &QSocketNotifier::activated, [this] { SurAcceptation(); });
  // The first round of contacts waits a full period after activation.
  FProchainContactMs = TicksTcp() + PeriodeContactMs;
  FTimerEcheances->start();
  const bool actif = TCommunicationTcp::ActiverCommunication();
  if (actif) CreerTraceDebugME();
  return actif;
}

bool TCommunicationTcpServeur::DesactiverCommunication(TypeModeDeconnexionApplicatif cause) {
  TracerTcp(QStringLiteral("TCommunicationTcpServeur(%x).DesactiverCommunication () --->"), {AdresseObjet()});
  // The announcement (when there is a cause) is queued first, then written before each close.
  const bool fait = TCommunicationTcp::DesactiverCommunication(cause);
  if (fait) delete TTraceSimple::Trouver(NomTraceDebugME);
  // Timers and writers stop before the sockets are touched, so no callback or thread writes while
  // the loop below empties the buffers.
  FTimerEcheances->stop();
  FTimerEcriture->stop();
  FTimerDiffusion->stop();
  TerminerEcritures();
  FNotifierEcoute.reset();
  if (FEcoute >= 0) ::close(FEcoute);
  FEcoute = -1;
  // The descriptors are copied first, because NePlusSurveiller erases entries from FSockets and
  // would invalidate the iterator.
  std::vector<int> sockets;
  for (const auto& [socket, s] : FSockets) sockets.push_back(socket);
  for (int socket : sockets) {
    uint32_t numero = 0;
    TypeClientIP client;
    int erreur = 0;
    if (FConnexions && FConnexions->ChercherParSocket(socket, numero, client)) {
      // Deferred frames join the emission buffer for one last write attempt. Its result does not
      // matter, as the socket closes next; what the peer does not take is lost.
      TBufferDynamique& emission = *client.BuffersCommunication[FluxEmission].get();
      AjouterTramesDifferees(FSockets[socket]->Differees, emission);
      (void)EcrireEmissionSocket(emission, socket, erreur);
    }
    NePlusSurveiller(socket);
    SocketsTcp::FermerProprement(socket);
    // Frees the entry of a peer to contact, so that a later activation can call it again.
    ReinitialiserContactDeSocket(socket);
  }
  FSocketsAFermer.clear();
  FAEcrire.clear();
  FADiffuser.clear();
  FApresEcritures.clear();
  FChoisies.clear();
  SupprimerTableConnexions();
  TracerTcp(QStringLiteral("TCommunicationTcpServeur(%x).DesactiverCommunication () <---"), {AdresseObjet()});
  return fait;
}

// --- Sockets ------------------------------------------------------------------------

uint16_t TCommunicationTcpServeur::GetPortEcoute() const { return SocketsTcp::PortLocal(FEcoute); }

// Starts watching a descriptor that is already open. With contact true the connection is still
// being made, and the socket becoming writable tells its outcome, so writing is watched and
// reading is not. Otherwise reading is watched, and writing stays off because an idle socket is
// nearly always writable and would keep waking the loop.
void TCommunicationTcpServeur::Surveiller(int socket, bool contact) {
  auto s = std::make_unique<TSocketSurveillee>();
  s->Socket = socket;
  // The system reuses descriptor numbers; this counter tells two successive sockets of the same
  // number apart.
  s->Serie = ++FSerieSockets;
  s->EnConnexion = contact;
  s->DebutSansLogin = TicksTcp();
  s->Lecture = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
  s->Ecriture = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Write);
  s->Lecture->setEnabled(!contact);
  s->Ecriture->setEnabled(contact);
  // The callback holds the descriptor number and not the entry, which may have been erased. Using
  // the notifier as context ends the connection with it.
  QObject::connect(s->Lecture.get(), &QSocketNotifier::activated, s->Lecture.get(),
                   [this, socket] { SurLecture(socket); });
  QObject::connect(s->Ecriture.get(), &QSocketNotifier::activated, s->Ecriture.get(),
                   [this, socket] { SurEcriture(socket); });
  FSockets[socket] = std::move(s);
}

// Forgets the socket but leaves it open: the caller closes it or watches it again. An unknown
// descriptor is accepted and changes nothing.
void TCommunicationTcpServeur::NePlusSurveiller(int socket) {
  AttendreEcritures(socket);  // nothing may still write to the descriptor
  const auto it = FSockets.find(socket);
  if (it == FSockets.end()) return;
  // A notifier may be the one whose signal runs: it is freed by the next timer callback.
  for (std::unique_ptr<QSocketNotifier>* n : {&it->second->Lecture, &it->second->Ecriture}) {
    (*n)->setEnabled(false);
    (*n)->disconnect();
    FNotifiersRetires.push_back(std::move(*n));
  }
  // Started even with nothing to write, so that the retired notifiers do not wait for the next
  // emission.
  if (!FTimerEcriture->isActive()) FTimerEcriture->start();
  FSockets.erase(it);
  FSocketsAFermer.erase(socket);
}

void TCommunicationTcpServeur::SurAcceptation() {
  // Takes the waiting connections one after another until accept reports that none is left, or
  // another error.
  for (;;) {
    sockaddr_in distant{};
    const int socket = SocketsTcp::Accepter(FEcoute, distant);
    if (socket < 0) {
      // Saved at once, since later calls may overwrite errno.
      const int erreur = errno;
      if (erreur == EAGAIN || erreur == EWOULDBLOCK || erreur == EINTR) return;
      // Out of descriptors: the waiting connection would wake the loop for ever; listen again in a second.
      if (erreur == EMFILE || erreur == ENFILE || erreur == ENOBUFS || erreur == ENOMEM)
        FNotifierEcoute->setEnabled(false);
      SignalerErreurSocket(FEcoute, erreur, TErrorEvent::eeAccept);
      return;
    }
    TracerTcp(QStringLiteral("TCommunicationTcpServeur.ConnexionSocket () --->"), {});
    IndenterTcp(true);
    bool autorise = true;
    // The blacklist is asked with an empty machine identifier, as only the address is known before
    // login. The address rules and the limit on connections without login follow, and are skipped
    // after a refusal.
    if (BlackListage) {
      TDateTime delai = 0;
      autorise = BlackListage->AutoriserEvenement(AdresseEnTexte(distant), QString(), delai);
    }
    if (autorise) autorise = AutoriserAdresse(distant);
    if (autorise && !PlaceAvantLogin(distant)) {
      QList<TArgFormat> args = OctetsAdresseTcp(distant);
      TracerTcp(QStringLiteral("Connexion refusée : trop de connexions sans login (adresse:%d.%d.%d.%d)"),
                {args[0], args[1], args[2], args[3]});
      autorise = false;
    }
    if (autorise) InscrireConnexion(socket, distant, QStringLiteral("Connexion Client"));
    else ::close(socket);
    IndenterTcp(false);
    TracerTcp(QStringLiteral("TCommunicationTcpServeur.ConnexionSocket () <---"), {});
  }
}

// Takes over the socket: it is closed here when no record can be made, otherwise the server
// watches it and closes it later. The callbacks run last, when the record and the watching are
// both in place.
void TCommunicationTcpServeur::InscrireConnexion(int socket, const sockaddr_in& adresse, const QString& raison) {
  const QString ip = AdresseEnTexte(adresse);
  TypeClientIP client = NouveauClientIP(adresse, FProchainIdent, TypeDefinitionProtocole::TCP);
  client.SocketClient = socket;
  client.TicksActivite = TicksTcp();
  // 0 stands for a missing table as well as for a refused insertion.
  const uint32_t numero = FConnexions ? FConnexions->Inserer(client) : 0;
  if (!numero) {
    if (BlackListage)
      BlackListage->EnregistrerResultatEvenement(EvenementConnexion, ip, QString(), true, raison + " (?)");
    ::close(socket);
    return;
  }
  QList<TArgFormat> args = OctetsAdresseTcp(adresse);
  if (TTraceSimple* trace = TraceTcp())
    trace->FormatterEtTracer(QStringLiteral("Connexion tcp acceptée (cnx #%d, adresse:%d.%d.%d.%d)"),
                             {client.IdentConnexion, args[0], args[1], args[2], args[3]});
  // The identifier is used up only by a successful insertion. ClientContacte relies on this when
  // it reads FProchainIdent beforehand to know which connection it obtained.
  ++FProchainIdent;
  Surveiller(socket, false);
  // A socket present in the contact list was opened by this server, so the connection is marked as
  // outgoing.
  FSockets[socket]->Sortante = FClientsAContacter->ChercherParWinSocket(socket) != 0;
  if (BlackListage) {
    TDateTime delai = 0;
    // The record exists by now, so a refusal goes through DeconnecterClient and the peer is sent
    // the cause. The connection callbacks are then not called.
    if (!BlackListage->AutoriserEvenement(ip, QString(), delai)) {
      DeconnecterClient(numero, TypeModeDeconnexionApplicatif::MDA_AdresseIpInterdite, 0);
      return;
    }
    BlackListage->EnregistrerResultatEvenement(EvenementConnexion, ip, QString(), true, raison);
    client.PointsBlackListageConnexionARecuperer = true;
    // client is a local copy; the flag counts only once it is written back to the table.
    FConnexions->Modifier(numero, client);
  }
  if (SurConnexion) SurConnexion(this, client.IdentConnexion);
  if (SurNouvelleConnexion) SurNouvelleConnexion(0, client.IdentConnexion);
  AnnoncerChangement(client.IdentProfilServeur, TypeGenreChangementClientsConnectes::GCCC_Creation,
                     client.IdentConnexion);
}

void TCommunicationTcpServeur::SignalerErreurSocket(int socket, int code, TErrorEvent genre) {
  // Without a listening socket the server is not active, and the error is dropped with its code
  // reset to 0.
  if (FEcoute < 0) {
    FCodeErreur = 0;
    return;
  }
  FCodeErreur = code;
  FErreurEvenement = genre;
  if (SurErreurSocket) SurErreurSocket(this, socket, FCodeErreur, genre);
}

// --- Disconnection ----------------------------------------------------------------------

void TCommunicationTcpServeur::DeconnecterClient(uint32_t numero, TypeModeDeconnexionApplicatif cause,
                                                 TDateTime dateHeure) {
  // With a cause, the peer is sent an announcement and the socket closes later; with MDA_Aucun it
  // closes at once and without notice. An unknown record number is ignored.
  TypeClientIP client;
  if (!FConnexions || !FConnexions->LireSiExiste(numero, client)) return;
  if (cause != TypeModeDeconnexionApplicatif::MDA_Aucun)
    EnvoyerDeconnexion(GetCanalUnique(client.IdentConnexion), cause, dateHeure);
  // A connection that is not direct has no socket of its own here, so its record stays and the
  // announcement is all it gets.
  if (!EstDirecte(client) || client.SocketClient < 0) return;
  if (!FConnexions->LireSiExiste(numero, client)) return;  // the announcement overflowed its buffer
  // emplace keeps a deadline already set, so a second disconnection does not prolong the first.
  // Reading stops meanwhile, and further requests of the peer are not handled.
  if (cause != TypeModeDeconnexionApplicatif::MDA_Aucun) {
    // Closed once the announcement has left (or after a while for a peer that does not read).
    FSocketsAFermer.emplace(client.SocketClient, TicksTcp() + PeriodeContactMs);
    if (const auto it = FSockets.find(client.SocketClient); it != FSockets.end())
      it->second->Lecture->setEnabled(false);
  } else {
    FermerSocket(client.SocketClient, false);
  }
}

void TCommunicationTcpServeur::DeconnecterConnexion(int32_t identConnexion, TypeModeDeconnexionApplicatif cause,
                                                    TDateTime dateHeure) {
  if (const uint32_t numero = FConnexions ? FConnexions->ChercherParIdentConnexion(identConnexion) : 0)
    DeconnecterClient(numero, cause, dateHeure);
}

void TCommunicationTcpServeur::RetirerConnexionIndirecte(int32_t identConnexion) {
  uint32_t numero = 0;
  TypeClientIP client;
  // Direct connections are left alone: their socket has to be closed too, which is the work of
  // FermerSocket.
  if (LireConnexion(identConnexion, numero, client) && !EstDirecte(client)) ClientNumeroDeconnecte(numero, true);
}

void TCommunicationTcpServeur::FermerSocket(int socket, bool proprement) {
  // The close comes last. Once the number is released the system may give it to a new socket,
  // which must not meet a record or a notifier of the old one.
  NePlusSurveiller(socket);
  DeconnexionSocket(socket);
  if (proprement) SocketsTcp::FermerProprement(socket);
  else ::close(socket);
}

void TCommunicationTcpServeur::DeconnexionSocket(int socket) {
  TracerTcp(QStringLiteral("TCommunicationTcpServeur.DeconnexionSocket() --->"), {});
  uint32_t numero = 0;
  TypeClientIP client;
  if (LireConnexionParSocket(socket, numero, client)) {
    // The record disappears here; the callback below uses the copy read before.
    ClientNumeroDeconnecte(numero, true);
    if (SurDeconnexion) SurDeconnexion(this, client.IdentConnexion, client.IdentConnexionServeur);
  } else {
    // A socket without a connection record may be an outgoing contact that did not complete, so
    // its contact entry is freed.
    ReinitialiserContactDeSocket(socket);
  }
  TracerTcp(QStringLiteral("TCommunicationTcpServeur.DeconnexionSocket() <---"), {});
}

// Removes a connection together with those that depend on it. Closing the socket is not done here,
// but left to the caller.
void TCommunicationTcpServeur::ClientNumeroDeconnecte(uint32_t numero, bool annoncer) {
  TracerTcp(QStringLiteral("TCommunicationTcpServeur.ClientNumeroDeconnecte() --->"), {});
  TypeClientIP client;
  if (!FConnexions || !FConnexions->LireSiExiste(numero, client)) return;
  // The daughters go first and without announcement. If connection 5 has daughters 8 and 9, the
  // three records are removed and signalled as suppressed, but a single change is announced, for
  // 5.
  for (uint32_t fille : FConnexions->ListerConnexionsFilles(client.IdentConnexion))
    ClientNumeroDeconnecte(fille, false);
  TracerTcp(QStringLiteral("Suppression du client #%d --->"), {client.IdentConnexion});
  // Removed before the callbacks, so that one of them looking up this connection no longer finds
  // it.
  FConnexions->Supprimer(numero);
  if (client.GenreClient == TypeGenreProcess::GP_Serveur && client.IdentProfilServeur && SurDeconnexionServeurDonnees)
    SurDeconnexionServeurDonnees(client.IdentProfilServeur);
  SignalerSuppressionClient(client.IdentConnexion, client.IdentConnexionServeur);
  if (EstDirecte(client)) ReinitialiserContactDeSocket(client.SocketClient);
  if (annoncer)
    AnnoncerChangement(client.IdentProfilServeur, TypeGenreChangementClientsConnectes::GCCC_Suppression,
                       client.IdentConnexion);
  TracerTcp(QStringLiteral("TCommunicationTcpServeur.ClientNumeroDeconnecte() <---"), {});
}

// --- Servers to contact -------------------------------------------------------------------

void TCommunicationTcpServeur::AjouterClientAContacter(const TypeClientAContacter& client) {
  // Copies the address, the port and the name alone: any connection state in the argument is left
  // behind. The call itself is made by a later round of ContacterServeurs.
  TypeClientAContacter entree;
  entree.Adresse = client.Adresse;
  entree.Port = client.Port;
  entree.Nom = client.Nom;
  FClientsAContacter->Inserer(entree);
  if (SurChangementClientsAContacter) SurChangementClientsAContacter();
}

void TCommunicationTcpServeur::ReinitialiserContactDeSocket(int socket) {
  // Returns a contact entry to its idle state, in which ContacterServeurs tries it again. A
  // negative or unknown descriptor changes nothing, so callers need not check whether the socket
  // was an outgoing one.
  if (socket < 0) return;
  const uint32_t numero = FClientsAContacter->ChercherParWinSocket(socket);
  if (!numero) return;
  TypeClientAContacter entree = FClientsAContacter->Lire(numero);
  entree.IdentConnexion = 0;
  entree.CnxEnCours = false;
  entree.Socket = -1;
  entree.WinSocket = 0;
  FClientsAContacter->Modifier(numero, entree);
}

void TCommunicationTcpServeur::ContacterServeurs() {
  // Starts a connection to the peers that have neither an attempt under way nor a connection. It
  // does not wait for the outcome, which arrives through the write notifier.
  bool tentative = false;
  for (uint32_t numero : FClientsAContacter->ListeNumerosArticles()) {
    TypeClientAContacter entree = FClientsAContacter->Lire(numero);
    if (entree.CnxEnCours || entree.IdentConnexion != 0) continue;
    sockaddr_in adresse{};
    try {
      const uint16_t port = SocketsTcp::PortDepuisTexte(entree.Port.Texte(), QStringLiteral("tcp"));
      if (!SocketsTcp::Resoudre(entree.Adresse.Texte(), port, adresse)) continue;
    } catch (const Exception&) {
      // A port that does not read skips this peer alone; the others are still tried, and this one
      // again in the next round.
      continue;
    }
    int erreur = 0;
    const int socket = SocketsTcp::Connecter(adresse, erreur);
    if (socket < 0) continue;
    entree.Socket = socket;
    // The entry is stored before the socket is watched, so that a search by descriptor finds it
    // when the first event comes.
    entree.WinSocket = socket;
    entree.CnxEnCours = true;
    FClientsAContacter->Modifier(numero, entree);
    Surveiller(socket, true);
    tentative = true;
  }
  if (tentative && SurChangementClientsAContacter) SurChangementClientsAContacter();
}

void TCommunicationTcpServeur::EchecContact(uint32_t numeroContact) {
  // 0 means that no contact entry was found for the socket.
  if (!numeroContact) return;
  // This copy keeps the descriptor, which is needed for the close and for the search that resets
  // the stored entry.
  const TypeClientAContacter entree = FClientsAContacter->Lire(numeroContact);
  if (entree.Socket >= 0) {
    NePlusSurveiller(entree.Socket);
    ::close(entree.Socket);
  }
  ReinitialiserContactDeSocket(entree.Socket);
  if (SurChangementClientsAContacter) SurChangementClientsAContacter();
}

// Turns a finished outgoing connection into a registered one. The address passes the same
// blacklist and address rules as an incoming peer, and a refusal ends the contact through
// EchecContact.
void TCommunicationTcpServeur::ClientContacte(uint32_t numeroContact) {
  TracerTcp(QStringLiteral("TCommunicationTcpServeur.ClientContacte () --->"), {});
  if (!numeroContact) return;
  TypeClientAContacter entree = FClientsAContacter->Lire(numeroContact);
  const int socket = entree.Socket;
  // Asks the socket for the address actually reached, since the entry holds only the text that was
  // resolved.
  sockaddr_in distant{};
  socklen_t taille = sizeof distant;
  ::getpeername(socket, reinterpret_cast<sockaddr*>(&distant), &taille);
  bool autorise = true;
  if (BlackListage) {
    TDateTime delai = 0;
    autorise = BlackListage->AutoriserEvenement(AdresseEnTexte(distant), QString(), delai);
  }
  if (autorise) autorise = AutoriserAdresse(distant);
  if (!autorise) {
    EchecContact(numeroContact);
    return;
  }
  // Noted before InscrireConnexion, which returns nothing and advances the counter on success.
  const int32_t ident = FProchainIdent;
  NePlusSurveiller(socket);  // InscrireConnexion watches it again as a connection
  QList<TArgFormat> args = OctetsAdresseTcp(distant);
  TracerTcp(QStringLiteral("Client contacté (adresse:%d.%d.%d.%d)"), {args[0], args[1], args[2], args[3]});
  InscrireConnexion(socket, distant, EvenementConnexion);
  uint32_t numero = 0;
  TypeClientIP client;
  // Read again, because the registration and its callbacks may have changed the stored entry;
  // writing back the earlier copy would undo that.
  entree = FClientsAContacter->Lire(numeroContact);
  entree.CnxEnCours = false;
  // The connection may be gone already, refused by the table or closed in a callback. The
  // identifier 0 and the cleared socket then let the next round try this peer again.
  entree.IdentConnexion = LireConnexion(ident, numero, client) ? uint32_t(ident) : 0;
  if (!entree.IdentConnexion) {
    entree.Socket = -1;
    entree.WinSocket = 0;
  }
  FClientsAContacter->Modifier(numeroContact, entree);
  if (SurChangementClientsAContacter) SurChangementClientsAContacter();
  TracerTcp(QStringLiteral("TCommunicationTcpServeur.ClientContacte () <---"), {});
}

// --- Clock ----------------------------------------------------------------------------------

void TCommunicationTcpServeur::TraiterEcheances() {
  // Called once a second, so the delays below end up to about a second late. Nothing is done while
  // the server is inactive.
  if (!Actif() || !FConnexions) return;
  // Ends the pause that SurAcceptation makes when descriptors or memory run out.
  if (FNotifierEcoute) FNotifierEcoute->setEnabled(true);
  const int64_t maintenant = TicksTcp();
  // Iterates over a copy, because FermerSocket erases the entry from FSocketsAFermer.
  for (const auto& [socket, echeance] : std::map<int, int64_t>(FSocketsAFermer))
    if (maintenant >= echeance) FermerSocket(socket, false);
  for (uint32_t numero : FConnexions->ListeNumerosArticles()) {
    TypeClientIP client;
    // Read again by number: disconnecting an earlier client also removes its daughters, which may
    // still be in this list.
    if (!FConnexions->LireSiExiste(numero, client) || !EstDirecte(client) || client.SocketClient < 0) continue;
    // Already waiting to close after an announcement; its own deadline applies.
    if (FSocketsAFermer.count(client.SocketClient)) continue;
    // While a client is logged in, the start of its time without login moves along with the clock.
    // One that logs out therefore gets the whole DelaiLoginMs again, counted from the last pass
    // that saw it logged in. A delay of 0 turns this limit off.
    if (client.EstLogue()) {
      if (const auto it = FSockets.find(client.SocketClient); it != FSockets.end())
        it->second->DebutSansLogin = maintenant;
    } else if (DelaiLoginMs > 0 && EstEnAttenteDeLogin(client) &&
               maintenant - FSockets.at(client.SocketClient)->DebutSansLogin >= DelaiLoginMs) {
      TracerTcp(QStringLiteral("Le client #%d ne s'est pas logué à temps. On le déconnecte."), {client.IdentConnexion});
      DeconnecterClient(numero, TypeModeDeconnexionApplicatif::MDA_Aucun, 0);
      continue;
    }
    if (maintenant - client.TicksActivite < DelaiInactiviteMs) continue;
    // A silent client that is logged in is cut only if DeconnecterClientsInactifs asks for it; one
    // without login is cut in either case.
    if (client.EstLogue() && !DeconnecterClientsInactifs) continue;
    TTraceSimple::FormatterEtTracerParNom(QStringLiteral("DebugDeconnexionClientsMorts"),
                                          QStringLiteral("Le client #%d n'est pas actif. On le déconnecte."),
                                          {client.IdentConnexion});
    DeconnecterClient(numero, TypeModeDeconnexionApplicatif::MDA_Aucun, 0);
  }
  if (maintenant >= FProchainContactMs) {
    // Counted from now and not from the missed deadline, so a blocked event loop is followed by
    // one round of contacts and not by several in a row.
    FProchainContactMs = maintenant + PeriodeContactMs;
    ContacterServeurs();
  }
}
