#include "network/tcp/CommunicationTcpServeur.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <unordered_map>

#include "foundation/conteneurs/BufferDynamique.h"
#include "foundation/dates/Horloge.h"
#include "foundation/fichiers/RepertoireProgramme.h"
#include "foundation/journal/JournalEvenements.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/TravauxParalleles.h"
#include "foundation/registre/BRRegistre.h"
#include "network/adresses/ExceptionsReseau.h"
#include "network/adresses/IPAddress.h"
#include "network/chiffrement/ChiffreurClientServeur.h"
#include "network/securite/BlackListageClientServeur.h"
#include "network/tcp/EcritureConnexion.h"
#include "network/tcp/SocketsTcp.h"
#include "serialisation/servicesapplication/TraceSimple.h"

RESOURCESTRING(CommunicationTcpServeur_RS_Anomalie, "Anomalie");

namespace {
const QString EvenementConnexion = QStringLiteral("Connexion");

int64_t TicksTcp() { return HorlogeCourante().TicksMs(); }

enum class TypeLectureSocket { Donnees, RienALire, Fermee, Erreur };

// What the socket holds, appended to `reception` while it stays within
// `limite`: one recv per wake-up unless it fills the block. Whether data
// came, nothing was waiting, the peer closed, or the socket failed (its
// error in `erreur`).
TypeLectureSocket LireSocketServeur(TBufferDynamique& reception, int socket, int64_t limite, int& erreur) {
  uint8_t bloc[65536];
  bool lu = false;
  while (reception.Taille() <= limite) {
    ssize_t recus = 0;
    do {
      recus = ::recv(socket, bloc, sizeof bloc, MSG_DONTWAIT);
    } while (recus < 0 && errno == EINTR);
    if (recus < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      erreur = errno;
      return TypeLectureSocket::Erreur;
    }
    if (recus == 0) return lu ? TypeLectureSocket::Donnees : TypeLectureSocket::Fermee;
    reception.Put(bloc, int32_t(recus));
    lu = true;
    if (size_t(recus) < sizeof bloc) break;
  }
  return lu ? TypeLectureSocket::Donnees : TypeLectureSocket::RienALire;
}

TTraceSimple* TraceTcp() {
  TTraceSimple* trace = TTraceSimple::Trouver(QStringLiteral("Reseau"));
  return trace && trace->NiveauActivation() > 0 ? trace : nullptr;
}

void TracerTcp(const QString& format, std::initializer_list<TArgFormat> arguments) {
  if (TTraceSimple* trace = TraceTcp()) trace->FormatterEtTracer(format, arguments);
}

void IndenterTcp(bool indenter) {
  if (TTraceSimple* trace = TraceTcp()) indenter ? trace->Indenter() : trace->Desindenter();
}

QList<TArgFormat> OctetsAdresseTcp(const sockaddr_in& a) {
  const auto* o = reinterpret_cast<const uint8_t*>(&a.sin_addr.s_addr);
  return {int(o[0]), int(o[1]), int(o[2]), int(o[3])};
}

bool EstDirecte(const TypeClientIP& c) { return c.IdentConnexion == c.IdentConnexionParent; }

const QString NomTraceDebugME = QStringLiteral("DebugME");

// The server's own trace, next to the executable, at the machine's "DebugME" level (0 when absent).
void CreerTraceDebugME() {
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

struct TCommunicationTcpServeur::TSocketSurveillee {
  int Socket = -1;
  uint64_t Serie = 0;        // tells this watch from a later one of the same descriptor
  bool EnConnexion = false;  // a connection to a server to contact, not yet established
  bool Sortante = false;     // made by the server (a server to contact), not accepted
  int64_t TicksAcceptation = 0;
  std::unique_ptr<QSocketNotifier> Lecture;
  std::unique_ptr<QSocketNotifier> Ecriture;
  // The frames sent to it since its buffer was last written, and their bytes at most.
  std::vector<TTrameDifferee> Differees;
  int64_t TailleDifferee = 0;
  // The bytes its buffer held after its last write.
  int64_t TailleBuffer = 0;
  bool EnEcriture = false;  // in the write the threads have
  // The emission cipher last found for it, and its key: a frame for many
  // connections finds each one's cipher without a look-up by text.
  TypeChaineCourte60 CleChiffreur;
  std::shared_ptr<TChiffreurClientServeur> Chiffreur;
};

TCommunicationTcpServeur::TCommunicationTcpServeur()
    : FClientsAContacter(std::make_unique<TXiClientAContacter>()),
      FTimerEcriture(std::make_unique<QTimer>()),
      FTimerDiffusion(std::make_unique<QTimer>()),
      FTimerEcheances(std::make_unique<QTimer>()) {
  GenreProcess = TypeGenreProcess::GP_Controleur;
  FContexteEcritures = std::make_unique<QObject>();
  FTimerEcriture->setSingleShot(true);
  FTimerEcriture->setInterval(0);
  QObject::connect(FTimerEcriture.get(), &QTimer::timeout, [this] { EcrireEnAttente(); });
  FTimerDiffusion->setSingleShot(true);
  FTimerDiffusion->setInterval(DelaiDiffusionMs);
  QObject::connect(FTimerDiffusion.get(), &QTimer::timeout, [this] { EcrireDiffusions(); });
  FTimerEcheances->setInterval(1000);
  QObject::connect(FTimerEcheances.get(), &QTimer::timeout, [this] { TraiterEcheances(); });
  DeclarerOrdresServeur();
}

TCommunicationTcpServeur::~TCommunicationTcpServeur() {
  AttendreEcritures();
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
  TracerTcp(
      QStringLiteral(
          "TCommunicationTcpServeur(%x).ActiverCommunication (port serveur = \"%s\", adresse serveur = \"%s\") --->"),
      {AdresseObjet(), Port, AdresseLocale});
  IndenterTcp(true);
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
  FTimerEcheances->stop();
  FTimerEcriture->stop();
  FTimerDiffusion->stop();
  TerminerEcritures();
  FNotifierEcoute.reset();
  if (FEcoute >= 0) ::close(FEcoute);
  FEcoute = -1;
  std::vector<int> sockets;
  for (const auto& [socket, s] : FSockets) sockets.push_back(socket);
  for (int socket : sockets) {
    uint32_t numero = 0;
    TypeClientIP client;
    int erreur = 0;
    if (FConnexions && FConnexions->ChercherParSocket(socket, numero, client)) {
      TBufferDynamique& emission = *client.BuffersCommunication[FluxEmission].get();
      AjouterTramesDifferees(FSockets[socket]->Differees, emission);
      (void)EcrireEmissionSocket(emission, socket, erreur);
    }
    NePlusSurveiller(socket);
    SocketsTcp::FermerProprement(socket);
    ReinitialiserContactDeSocket(socket);
  }
  FSocketsAFermer.clear();
  FAEcrire.clear();
  FADiffuser.clear();
  SupprimerTableConnexions();
  TracerTcp(QStringLiteral("TCommunicationTcpServeur(%x).DesactiverCommunication () <---"), {AdresseObjet()});
  return fait;
}

void TCommunicationTcpServeur::RecreerTableConnexions() {
  SupprimerTableConnexions();
  FConnexions = std::make_unique<TXiClientConnecte>();
}

void TCommunicationTcpServeur::SupprimerTableConnexions() {
  if (!FConnexions) return;
  FConnexions.reset();
  AnnoncerChangement(0, TypeGenreChangementClientsConnectes::GCCC_Finalisation, 0);
}

void TCommunicationTcpServeur::AnnoncerChangement(uint32_t profil, TypeGenreChangementClientsConnectes changement,
                                                  int32_t identConnexion) {
  RecalculerTraitementLongGlobal();
  if (SurChangementClientsConnectes) SurChangementClientsConnectes(profil, changement, identConnexion);
}

// --- Tables -------------------------------------------------------------------------

bool TCommunicationTcpServeur::LireConnexion(int32_t identConnexion, uint32_t& numero, TypeClientIP& client) const {
  numero = FConnexions ? FConnexions->ChercherParIdentConnexion(identConnexion) : 0;
  return numero && FConnexions->LireSiExiste(numero, client);
}

bool TCommunicationTcpServeur::LireConnexionParAdresse(const sockaddr_in& adresse, uint32_t& numero,
                                                       TypeClientIP& client) const {
  return FConnexions && FConnexions->ChercherParAdresse(adresse, numero, client);
}

bool TCommunicationTcpServeur::LireConnexionParSocket(int socket, uint32_t& numero, TypeClientIP& client) const {
  return FConnexions && socket >= 0 && FConnexions->ChercherParSocket(socket, numero, client);
}

bool TCommunicationTcpServeur::ChercherConnexionDirecte(int32_t identConnexion, uint32_t& numero,
                                                        TypeClientIP& client) const {
  // A chain longer than the table has a loop.
  for (uint32_t pas = 0; FConnexions && pas <= FConnexions->NombreArticles(); ++pas) {
    if (!LireConnexion(identConnexion, numero, client)) return false;
    if (EstDirecte(client)) return true;
    identConnexion = client.IdentConnexionParent;
  }
  return false;
}

void TCommunicationTcpServeur::EcrireConnexion(uint32_t numero, const TypeClientIP& client) {
  if (!FConnexions || !FConnexions->Modifier(numero, client)) return;
  AnnoncerChangement(client.IdentProfilServeur, TypeGenreChangementClientsConnectes::GCCC_Modification,
                     client.IdentConnexion);
}

void TCommunicationTcpServeur::SetBaseDemandee(int32_t identConnexion, TypeGenreBaseDemandee genre,
                                               const QString& base) {
  uint32_t numero = 0;
  TypeClientIP client;
  if (!LireConnexion(identConnexion, numero, client)) return;
  client.GenreBaseDemandee = genre;
  client.StrBaseDemandee = base;
  FConnexions->Modifier(numero, client);
}

bool TCommunicationTcpServeur::EstUtilisateurConnecte(uint8_t genreUtilisateur, uint32_t identUtilisateur,
                                                      uint16_t masqueStatuts) const {
  if (!FConnexions) return false;
  for (uint32_t numero : FConnexions->ListerConnexionsUtilisateur(genreUtilisateur, identUtilisateur)) {
    const uint8_t statut = uint8_t(FConnexions->Ref(numero).Statut);
    if (statut < 16 && (masqueStatuts >> statut) & 1) return true;
  }
  return false;
}

TypeGenreProcess TCommunicationTcpServeur::GetGenreClient(int32_t identConnexion) const {
  uint32_t numero = 0;
  TypeClientIP client;
  return LireConnexion(identConnexion, numero, client) ? client.GenreClient : TypeGenreProcess::GP_Inconnu;
}

bool TCommunicationTcpServeur::GetInfosFluxDonnees(int32_t identConnexion, TypeInfosFluxDonnees& infos) const {
  uint32_t numero = 0;
  TypeClientIP client;
  if (!LireConnexion(identConnexion, numero, client)) return false;
  infos = client.InfosFluxDonnees;
  return true;
}

void TCommunicationTcpServeur::SetInfosFluxDonnees(int32_t identConnexion, const TypeInfosFluxDonnees& infos) {
  uint32_t numero = 0;
  TypeClientIP client;
  if (!LireConnexion(identConnexion, numero, client)) return;
  client.InfosFluxDonnees = infos;
  FConnexions->Modifier(numero, client);
}

int64_t TCommunicationTcpServeur::TailleEnAttenteEmission(int32_t identConnexion) const {
  uint32_t numero = 0;
  TypeClientIP client;
  if (!LireConnexion(identConnexion, numero, client) || !client.BuffersCommunication[FluxEmission]) return 0;
  AttendreEcritures(client.SocketClient);
  int64_t taille = client.BuffersCommunication[FluxEmission]->Taille();
  if (const auto it = FSockets.find(client.SocketClient); it != FSockets.end())
    for (const TTrameDifferee& d : it->second->Differees) taille += d.Taille();
  return taille;
}

uint16_t TCommunicationTcpServeur::GetPortEcoute() const { return SocketsTcp::PortLocal(FEcoute); }

bool TCommunicationTcpServeur::EstIntermediaire(const TypeClientIP& client) const {
  return client.EstLogue() &&
         (client.GenreClient == TypeGenreProcess::GP_Relais || client.GenreClient == TypeGenreProcess::GP_Serveur) &&
         client.InfosFluxDonnees[FluxReception].Mode == TypeModeFlux::Chiffre &&
         client.InfosFluxDonnees[FluxEmission].Mode == TypeModeFlux::Chiffre;
}

// --- Sockets ------------------------------------------------------------------------

void TCommunicationTcpServeur::Surveiller(int socket, bool contact) {
  auto s = std::make_unique<TSocketSurveillee>();
  s->Socket = socket;
  s->Serie = ++FSerieSockets;
  s->EnConnexion = contact;
  s->TicksAcceptation = TicksTcp();
  s->Lecture = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
  s->Ecriture = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Write);
  s->Lecture->setEnabled(!contact);
  s->Ecriture->setEnabled(contact);
  QObject::connect(s->Lecture.get(), &QSocketNotifier::activated, s->Lecture.get(),
                   [this, socket] { SurLecture(socket); });
  QObject::connect(s->Ecriture.get(), &QSocketNotifier::activated, s->Ecriture.get(),
                   [this, socket] { SurEcriture(socket); });
  FSockets[socket] = std::move(s);
}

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
  if (!FTimerEcriture->isActive()) FTimerEcriture->start();
  FSockets.erase(it);
  FAEcrire.erase(socket);
  FADiffuser.erase(socket);
  FSocketsAFermer.erase(socket);
}

void TCommunicationTcpServeur::SurAcceptation() {
  for (;;) {
    sockaddr_in distant{};
    const int socket = SocketsTcp::Accepter(FEcoute, distant);
    if (socket < 0) {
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

bool TCommunicationTcpServeur::EstEnAttenteDeLogin(const TypeClientIP& client) const {
  if (client.EstLogue() || !EstDirecte(client) || client.SocketClient < 0) return false;
  const auto it = FSockets.find(client.SocketClient);
  return it != FSockets.end() && !it->second->Sortante;
}

bool TCommunicationTcpServeur::PlaceAvantLogin(const sockaddr_in& distant) const {
  if (!FConnexions) return true;
  int total = 0;
  int deLAdresse = 0;
  for (uint32_t numero : FConnexions->ListeNumerosArticles()) {
    const TypeClientIP& c = FConnexions->Ref(numero);
    if (!EstEnAttenteDeLogin(c)) continue;
    ++total;
    if (c.Adresse.sin_addr.s_addr == distant.sin_addr.s_addr) ++deLAdresse;
  }
  return total < MaxAvantLogin && deLAdresse < MaxAvantLoginParAdresse;
}

void TCommunicationTcpServeur::InscrireConnexion(int socket, const sockaddr_in& adresse, const QString& raison) {
  const QString ip = AdresseEnTexte(adresse);
  TypeClientIP client = NouveauClientIP(adresse, FProchainIdent, TypeDefinitionProtocole::TCP);
  client.SocketClient = socket;
  client.TicksActivite = TicksTcp();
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
  ++FProchainIdent;
  Surveiller(socket, false);
  FSockets[socket]->Sortante = FClientsAContacter->ChercherParWinSocket(socket) != 0;
  if (BlackListage) {
    TDateTime delai = 0;
    if (!BlackListage->AutoriserEvenement(ip, QString(), delai)) {
      DeconnecterClient(numero, TypeModeDeconnexionApplicatif::MDA_AdresseIpInterdite, 0);
      return;
    }
    BlackListage->EnregistrerResultatEvenement(EvenementConnexion, ip, QString(), true, raison);
    client.PointsBlackListageConnexionARecuperer = true;
    FConnexions->Modifier(numero, client);
  }
  if (SurConnexion) SurConnexion(this, client.IdentConnexion);
  if (SurNouvelleConnexion) SurNouvelleConnexion(0, client.IdentConnexion);
  AnnoncerChangement(client.IdentProfilServeur, TypeGenreChangementClientsConnectes::GCCC_Creation,
                     client.IdentConnexion);
}

void TCommunicationTcpServeur::SurLecture(int socket) {
  if (AvantLecture) AvantLecture();
  uint32_t numero = 0;
  TypeClientIP client;
  if (!LireConnexionParSocket(socket, numero, client)) return;
  client.TicksActivite = TicksTcp();
  FConnexions->Modifier(numero, client);
  if (BlackListage) {
    TDateTime delai = 0;
    if (!BlackListage->AutoriserEvenement(DecomposerAdresseIP(client.Adresse.sin_addr.s_addr), client.Host, delai)) {
      DeconnecterClient(numero, TypeModeDeconnexionApplicatif::MDA_AdresseIpBlacklistee, delai);
      if (const auto it = FSockets.find(socket); it != FSockets.end()) it->second->Lecture->setEnabled(false);
      return;
    }
  }
  const int64_t limite = client.EstLogue() ? TailleMaxReception : TailleMaxReceptionAvantLogin;
  TRefBuffer reception = client.BuffersCommunication[FluxReception];
  int erreur = 0;
  switch (LireSocketServeur(*reception.get(), socket, limite, erreur)) {
    case TypeLectureSocket::RienALire: return;
    case TypeLectureSocket::Fermee: FermerSocket(socket, false); return;
    case TypeLectureSocket::Erreur:
      SignalerErreurSocket(socket, erreur, TErrorEvent::eeReceive);
      FermerSocket(socket, false);
      return;
    case TypeLectureSocket::Donnees: break;
  }
  TraiterReceptionConnexion(client);
}

void TCommunicationTcpServeur::SignalerErreurSocket(int socket, int code, TErrorEvent genre) {
  if (FEcoute < 0) {
    FCodeErreur = 0;
    return;
  }
  FCodeErreur = code;
  FErreurEvenement = genre;
  if (SurErreurSocket) SurErreurSocket(this, socket, FCodeErreur, genre);
}

void TCommunicationTcpServeur::TraiterOctetsRecus(int32_t identConnexion, const QByteArray& octets) {
  uint32_t numero = 0;
  TypeClientIP client;
  if (!LireConnexion(identConnexion, numero, client) || client.SocketClient < 0) return;
  client.BuffersCommunication[FluxReception]->Put(octets.constData(), int32_t(octets.size()));
  TraiterReceptionConnexion(client);
}

void TCommunicationTcpServeur::TraiterReceptionConnexion(const TypeClientIP& client) {
  const int socket = client.SocketClient;
  const int64_t limite = client.EstLogue() ? TailleMaxReception : TailleMaxReceptionAvantLogin;
  TRefBuffer reception = client.BuffersCommunication[FluxReception];
  uint32_t numero = 0;
  TypeClientIP relu;
  FIdentEnReception = client.IdentConnexion;
  FReceptionLogue = client.EstLogue();
  FReceptionIntermediaire = EstIntermediaire(client);
  try {
    TraiterReception(*reception.get(), client.Adresse, client.InfosFluxDonnees[FluxReception], client.Host);
  } catch (const Exception& e) {
    FIdentEnReception = 0;
    IPtr<IJournauxEvenements> journaux;
    if (TryGetJournauxEvenements(journaux))
      journaux->Ecrire(QStringLiteral("Base"), PrioriteJournal::Anomalie(),
                       ChargerChaine(CommunicationTcpServeur_RS_Anomalie),
                       Format(QStringLiteral("Exception %s : %s (GestionExceptionErreurCommunication)"),
                              {QString::fromLatin1(e.ClassName()), e.Message()}),
                       1);
    if (SurExceptionCommunication) SurExceptionCommunication(QString::fromLatin1(e.ClassName()), e.Message());
    if (LireConnexionParSocket(socket, numero, relu))
      DeconnecterClient(numero, TypeModeDeconnexionApplicatif::MDA_Aucun, 0);
    return;
  }
  FIdentEnReception = 0;
  // What waits for the rest of a frame is bounded too.
  if (LireConnexionParSocket(socket, numero, relu) && reception->Taille() > limite) {
    SignalerEchangeErrone(relu.Adresse, relu.Host,
                          QStringLiteral("Réception trop longue (%1 octets)").arg(reception->Taille()));
    DeconnecterClient(numero, TypeModeDeconnexionApplicatif::MDA_Aucun, 0);
  }
}

void TCommunicationTcpServeur::SurEcriture(int socket) {
  const auto it = FSockets.find(socket);
  if (it == FSockets.end()) return;
  if (it->second->EnConnexion) {
    const uint32_t contact = FClientsAContacter->ChercherParWinSocket(socket);
    if (SocketsTcp::ErreurEnAttente(socket) != 0) EchecContact(contact);
    else ClientContacte(contact);
    return;
  }
  uint32_t numero = 0;
  TypeClientIP client;
  if (LireConnexionParSocket(socket, numero, client)) EcrireBuffer(numero, client);
  else it->second->Ecriture->setEnabled(false);
}

void TCommunicationTcpServeur::Differer(uint32_t numero, TSocketSurveillee& s, TTrameDifferee trame, bool diffusion) {
  const int socket = s.Socket;
  s.TailleDifferee += trame.TailleMax();
  s.Differees.push_back(std::move(trame));
  if (s.TailleBuffer + s.TailleDifferee > TailleMaxEmission) {
    DeconnecterClient(numero, TypeModeDeconnexionApplicatif::MDA_Aucun, 0);
    return;
  }
  if (!diffusion) {
    FAEcrire.insert(socket);
    if (!FTimerEcriture->isActive()) FTimerEcriture->start();
  } else if (!FAEcrire.count(socket)) {
    FADiffuser.insert(socket);
    if (!FTimerDiffusion->isActive()) FTimerDiffusion->start();
  }
}

void TCommunicationTcpServeur::EcrireEnAttente() {
  FTimerEcriture->stop();  // written now: the turn's timer has nothing left to do
  FNotifiersRetires.clear();
  const std::set<int> sockets = std::exchange(FAEcrire, {});
  for (int socket : sockets) FADiffuser.erase(socket);  // its buffer leaves whole
  EcrireSockets(sockets);
}

void TCommunicationTcpServeur::EcrireDiffusions() { EcrireSockets(std::exchange(FADiffuser, {})); }

TEcritureConnexion TCommunicationTcpServeur::PrendreEcriture(TSocketSurveillee& s, const TypeClientIP& client) {
  TEcritureConnexion e;
  e.Socket = s.Socket;
  e.Serie = s.Serie;
  e.Emission = client.BuffersCommunication[FluxEmission];
  e.Trames = std::move(s.Differees);
  s.Differees.clear();
  s.TailleDifferee = 0;
  return e;
}

void TCommunicationTcpServeur::EcrireSockets(const std::set<int>& demandes) {
  // A socket in the threads' write waits for its end (its new frames go
  // behind); those that waited go with these once it is over.
  std::set<int> sockets;
  const bool enCours = FTravaux && FTravaux->EnCours();
  if (!enCours) sockets.swap(FApresEcritures);
  for (int socket : demandes) {
    const auto it = FSockets.find(socket);
    if (enCours && it != FSockets.end() && it->second->EnEcriture) FApresEcritures.insert(socket);
    else sockets.insert(socket);
  }
  if (sockets.empty()) return;
  std::vector<TEcritureConnexion> ecritures;
  ecritures.reserve(sockets.size());
  std::size_t trames = 0;
  // The connections written side by side must not share a cipher.
  std::unordered_map<const void*, std::size_t> chiffreurs;  // each cipher and its write
  bool partage = false;
  for (int socket : sockets) {
    const auto it = FSockets.find(socket);
    uint32_t numero = 0;
    TypeClientIP client;
    if (it == FSockets.end() || !LireConnexionParSocket(socket, numero, client)) continue;
    TEcritureConnexion e = PrendreEcriture(*it->second, client);
    trames += e.Trames.size();
    const void* dernier = nullptr;  // a connection's frames mostly share one cipher
    for (const TTrameDifferee& d : e.Trames) {
      const void* c = d.Chiffreur.get();
      if (!c || c == dernier) continue;
      dernier = c;
      const auto vu = chiffreurs.emplace(c, ecritures.size()).first;
      partage = partage || vu->second != ecritures.size();
    }
    ecritures.push_back(std::move(e));
  }
  if (partage || ecritures.size() < 2 || trames < SeuilEcrituresParalleles) {
    // Written here while the threads' write goes on: no cipher of theirs.
    for (const auto& [chiffreur, indice] : chiffreurs)
      if (FChiffreursEnEcriture.count(chiffreur)) {
        TerminerEcritures();
        break;
      }
    for (TEcritureConnexion& e : ecritures) {
      e.Executer();
      ApresEcriture(e);
    }
    return;
  }
  // Many frames: encrypted and sent on the threads while the loop goes on;
  // the results are taken once they are done (or before anything else
  // touches a buffer or a socket).
  TerminerEcritures();
  // Up to six: at 32 peers the answers of a group wait for its write, which
  // the machine's idle cores shorten.
  if (!FTravaux) FTravaux = std::make_unique<TTravauxParalleles>(TTravauxParalleles::FilsPourCetteMachine(6));
  FEcritures = std::move(ecritures);
  for (const TEcritureConnexion& e : FEcritures) FSockets[e.Socket]->EnEcriture = true;
  for (const auto& [chiffreur, indice] : chiffreurs) FChiffreursEnEcriture.insert(chiffreur);
  QObject* contexte = FContexteEcritures.get();
  const uint64_t passe = ++FPasseEcritures;
  FTravaux->Lancer(
      FEcritures.size(), [this](std::size_t i) { FEcritures[i].Executer(); },
      [this, contexte, passe] {
        // Its results, unless they were taken already (and another write launched).
        QMetaObject::invokeMethod(
            contexte,
            [this, passe] {
              if (passe != FPasseEcritures) return;
              TerminerEcritures();
              EcrireSockets({});
            },
            Qt::QueuedConnection);
      });
}

void TCommunicationTcpServeur::AttendreEcritures(int socket) const {
  if (!FTravaux || !FTravaux->EnCours()) return;
  if (socket >= 0) {
    const auto it = FSockets.find(socket);
    if (it == FSockets.end() || !it->second->EnEcriture) return;
  }
  FTravaux->Attendre();
}

void TCommunicationTcpServeur::TerminerEcritures() {
  AttendreEcritures();
  std::vector<TEcritureConnexion> ecritures = std::exchange(FEcritures, {});
  FChiffreursEnEcriture.clear();
  for (const TEcritureConnexion& e : ecritures)
    if (const auto it = FSockets.find(e.Socket); it != FSockets.end() && it->second->Serie == e.Serie)
      it->second->EnEcriture = false;
  for (const TEcritureConnexion& e : ecritures) ApresEcriture(e);
}

void TCommunicationTcpServeur::ApresEcriture(const TEcritureConnexion& e) {
  const auto it = FSockets.find(e.Socket);
  if (it == FSockets.end() || it->second->Serie != e.Serie) return;
  it->second->TailleBuffer = e.Reste;
  if (e.Echec) {
    // A socket that refused bytes for good cannot be written again.
    SignalerErreurSocket(e.Socket, e.Erreur, TErrorEvent::eeSend);
    FermerSocket(e.Socket, false);
    return;
  }
  it->second->Ecriture->setEnabled(e.Reste > 0);
  if (e.Reste == 0 && FSocketsAFermer.count(e.Socket)) FermerSocket(e.Socket, true);
}

bool TCommunicationTcpServeur::EcrireBuffer(uint32_t, TypeClientIP& client) {
  auto it = FSockets.find(client.SocketClient);
  if (it == FSockets.end()) return false;
  if (it->second->EnEcriture) {
    TerminerEcritures();
    it = FSockets.find(client.SocketClient);
    if (it == FSockets.end()) return false;
  }
  TEcritureConnexion e = PrendreEcriture(*it->second, client);
  e.Executer();
  ApresEcriture(e);
  return !e.Echec;
}

std::vector<uint32_t> TCommunicationTcpServeur::Cibles(const TypeInfosEchange& canal) const {
  std::vector<uint32_t> cibles;
  if (!FConnexions) return cibles;
  if (canal.Genre == TypeGenreEchange::GE_Unique) {
    uint32_t numero = 0;
    TypeClientIP client;
    if (ChercherConnexionDirecte(canal.IdentConnexion, numero, client)) cibles.push_back(numero);
  } else if (canal.Genre != TypeGenreEchange::GE_Diffusion) {
    const uint32_t dernier = FConnexions->NumeroMaximum();
    for (uint32_t numero = 1; numero <= dernier; ++numero)
      if (const TypeClientIP* c = ConnexionDe(numero); c && EstCible(*c, canal)) cibles.push_back(numero);
  }
  return cibles;
}

const TypeClientIP* TCommunicationTcpServeur::ConnexionDe(uint32_t numero) const {
  return FConnexions ? static_cast<const TypeClientIP*>(FConnexions->EnregistrementDe(numero)) : nullptr;
}

bool TCommunicationTcpServeur::EstCible(const TypeClientIP& c, const TypeInfosEchange& canal) const {
  if (!EstDirecte(c) || c.IdentConnexion == canal.IdentConnexion) return false;
  bool choisie = false;
  switch (canal.Genre) {
    case TypeGenreEchange::GE_TousConnectes:
    case TypeGenreEchange::GE_TousConnectesSauf: choisie = true; break;
    case TypeGenreEchange::GE_TousLogues:
    case TypeGenreEchange::GE_TousLoguesSauf: choisie = c.EstLogue(); break;
    case TypeGenreEchange::GE_TousLoguesAvecBasePublieeDemandee:
      choisie = c.EstLogue() && c.GenreBaseDemandee == TypeGenreBaseDemandee::GBD_BasePubliee;
      break;
    default: break;
  }
  return choisie && (!FiltreDiffusion || FiltreDiffusion(c));
}

bool TCommunicationTcpServeur::AUnDestinataire(const TypeInfosEchange& canal) const {
  // A frame for one connection is built: its connection is found once, when it is sent.
  if (canal.Genre == TypeGenreEchange::GE_Unique) return true;
  if (!FConnexions || canal.Genre == TypeGenreEchange::GE_Diffusion) return false;
  // The first connection chosen is enough.
  const uint32_t dernier = FConnexions->NumeroMaximum();
  for (uint32_t numero = 1; numero <= dernier; ++numero)
    if (const TypeClientIP* c = ConnexionDe(numero); c && EstCible(*c, canal)) return true;
  return false;
}

void TCommunicationTcpServeur::EmettreTrame(const TypeInfosEchange& canal, const QByteArray& trame) {
  Differer(canal, TTrameEmise::DepuisClaire(trame));
}

bool TCommunicationTcpServeur::EmettreTrameInterne(const TypeInfosEchange& canal, QByteArray interne) {
  Differer(canal, TTrameEmise::DepuisInterne(std::move(interne)));
  return true;
}

void TCommunicationTcpServeur::Differer(const TypeInfosEchange& canal, const std::shared_ptr<TTrameEmise>& trame) {
  // One frame for every connection, deflated once; each connection's
  // encryption waits in its queue until its buffer is written.
  const bool diffusion = canal.Genre != TypeGenreEchange::GE_Unique;
  for (uint32_t numero : Cibles(canal)) {
    const TypeClientIP* connexion = ConnexionDe(numero);
    if (!connexion || connexion->SocketClient < 0) continue;
    const TypeClientIP& client = *connexion;
    const auto it = FSockets.find(client.SocketClient);
    if (it == FSockets.end()) continue;
    TSocketSurveillee& s = *it->second;
    TTrameDifferee d;
    d.Trame = trame;
    const TypeInfosFlux& flux = client.InfosFluxDonnees[FluxEmission];
    if (flux.Mode == TypeModeFlux::Chiffre) {
      try {
        d.Chiffreur = ChiffreurDe(s, flux);
      } catch (const Exception&) {
        continue;
      }
    }
    Differer(numero, s, std::move(d), diffusion);
  }
}

const std::shared_ptr<TChiffreurClientServeur>& TCommunicationTcpServeur::ChiffreurDe(TSocketSurveillee& s,
                                                                                      const TypeInfosFlux& flux) {
  if (!s.Chiffreur || !(s.CleChiffreur == flux.Cle)) {
    s.Chiffreur = ChiffreurEmission(flux);
    s.CleChiffreur = flux.Cle;
  }
  return s.Chiffreur;
}

// --- Disconnection ----------------------------------------------------------------------

void TCommunicationTcpServeur::DeconnecterClient(uint32_t numero, TypeModeDeconnexionApplicatif cause,
                                                 TDateTime dateHeure) {
  TypeClientIP client;
  if (!FConnexions || !FConnexions->LireSiExiste(numero, client)) return;
  if (cause != TypeModeDeconnexionApplicatif::MDA_Aucun)
    EnvoyerDeconnexion(GetCanalUnique(client.IdentConnexion), cause, dateHeure);
  if (!EstDirecte(client) || client.SocketClient < 0) return;
  if (!FConnexions->LireSiExiste(numero, client)) return;  // the announcement overflowed its buffer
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
  if (LireConnexion(identConnexion, numero, client) && !EstDirecte(client)) ClientNumeroDeconnecte(numero, true);
}

void TCommunicationTcpServeur::FermerSocket(int socket, bool proprement) {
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
    ClientNumeroDeconnecte(numero, true);
    if (SurDeconnexion) SurDeconnexion(this, client.IdentConnexion, client.IdentConnexionServeur);
  } else {
    ReinitialiserContactDeSocket(socket);
  }
  TracerTcp(QStringLiteral("TCommunicationTcpServeur.DeconnexionSocket() <---"), {});
}

void TCommunicationTcpServeur::ClientNumeroDeconnecte(uint32_t numero, bool annoncer) {
  TracerTcp(QStringLiteral("TCommunicationTcpServeur.ClientNumeroDeconnecte() --->"), {});
  TypeClientIP client;
  if (!FConnexions || !FConnexions->LireSiExiste(numero, client)) return;
  for (uint32_t fille : FConnexions->ListerConnexionsFilles(client.IdentConnexion))
    ClientNumeroDeconnecte(fille, false);
  TracerTcp(QStringLiteral("Suppression du client #%d --->"), {client.IdentConnexion});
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
  TypeClientAContacter entree;
  entree.Adresse = client.Adresse;
  entree.Port = client.Port;
  entree.Nom = client.Nom;
  FClientsAContacter->Inserer(entree);
  if (SurChangementClientsAContacter) SurChangementClientsAContacter();
}

void TCommunicationTcpServeur::ReinitialiserContactDeSocket(int socket) {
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
  bool tentative = false;
  for (uint32_t numero : FClientsAContacter->ListeNumerosArticles()) {
    TypeClientAContacter entree = FClientsAContacter->Lire(numero);
    if (entree.CnxEnCours || entree.IdentConnexion != 0) continue;
    sockaddr_in adresse{};
    try {
      const uint16_t port = SocketsTcp::PortDepuisTexte(entree.Port.Texte(), QStringLiteral("tcp"));
      if (!SocketsTcp::Resoudre(entree.Adresse.Texte(), port, adresse)) continue;
    } catch (const Exception&) {
      continue;
    }
    int erreur = 0;
    const int socket = SocketsTcp::Connecter(adresse, erreur);
    if (socket < 0) continue;
    entree.Socket = socket;
    entree.WinSocket = socket;
    entree.CnxEnCours = true;
    FClientsAContacter->Modifier(numero, entree);
    Surveiller(socket, true);
    tentative = true;
  }
  if (tentative && SurChangementClientsAContacter) SurChangementClientsAContacter();
}

void TCommunicationTcpServeur::EchecContact(uint32_t numeroContact) {
  if (!numeroContact) return;
  const TypeClientAContacter entree = FClientsAContacter->Lire(numeroContact);
  if (entree.Socket >= 0) {
    NePlusSurveiller(entree.Socket);
    ::close(entree.Socket);
  }
  ReinitialiserContactDeSocket(entree.Socket);
  if (SurChangementClientsAContacter) SurChangementClientsAContacter();
}

void TCommunicationTcpServeur::ClientContacte(uint32_t numeroContact) {
  TracerTcp(QStringLiteral("TCommunicationTcpServeur.ClientContacte () --->"), {});
  if (!numeroContact) return;
  TypeClientAContacter entree = FClientsAContacter->Lire(numeroContact);
  const int socket = entree.Socket;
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
  const int32_t ident = FProchainIdent;
  NePlusSurveiller(socket);  // InscrireConnexion watches it again as a connection
  QList<TArgFormat> args = OctetsAdresseTcp(distant);
  TracerTcp(QStringLiteral("Client contacté (adresse:%d.%d.%d.%d)"), {args[0], args[1], args[2], args[3]});
  InscrireConnexion(socket, distant, EvenementConnexion);
  uint32_t numero = 0;
  TypeClientIP client;
  entree = FClientsAContacter->Lire(numeroContact);
  entree.CnxEnCours = false;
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
  if (!Actif() || !FConnexions) return;
  if (FNotifierEcoute) FNotifierEcoute->setEnabled(true);
  const int64_t maintenant = TicksTcp();
  for (const auto& [socket, echeance] : std::map<int, int64_t>(FSocketsAFermer))
    if (maintenant >= echeance) FermerSocket(socket, false);
  for (uint32_t numero : FConnexions->ListeNumerosArticles()) {
    TypeClientIP client;
    if (!FConnexions->LireSiExiste(numero, client) || !EstDirecte(client) || client.SocketClient < 0) continue;
    if (FSocketsAFermer.count(client.SocketClient)) continue;
    if (DelaiLoginMs > 0 && EstEnAttenteDeLogin(client) &&
        maintenant - FSockets.at(client.SocketClient)->TicksAcceptation >= DelaiLoginMs) {
      TracerTcp(QStringLiteral("Le client #%d ne s'est pas logué à temps. On le déconnecte."),
                {client.IdentConnexion});
      DeconnecterClient(numero, TypeModeDeconnexionApplicatif::MDA_Aucun, 0);
      continue;
    }
    if (maintenant - client.TicksActivite < DelaiInactiviteMs) continue;
    if (client.EstLogue() && !DeconnecterClientsInactifs) continue;
    TTraceSimple::FormatterEtTracerParNom(QStringLiteral("DebugDeconnexionClientsMorts"),
                                          QStringLiteral("Le client #%d n'est pas actif. On le déconnecte."),
                                          {client.IdentConnexion});
    DeconnecterClient(numero, TypeModeDeconnexionApplicatif::MDA_Aucun, 0);
  }
  if (maintenant >= FProchainContactMs) {
    FProchainContactMs = maintenant + PeriodeContactMs;
    ContacterServeurs();
  }
}
