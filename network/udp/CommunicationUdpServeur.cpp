/*
 * Runs the server side of the UDP exchanges on one non-blocking socket, with a table of present
 * peers in place of connections. SurLecture filters each datagram, finds or creates the sender's
 * entry through PairPresent and feeds the payload to TraiterReception, while outgoing frames reach
 * their addresses through EmettreTrame. A peer leaves on a disconnection order, after a silence
 * noticed by the timer, or on deactivation, in each case through SupprimerPair. Activation creates
 * the table FPresents and deactivation drops it, so the order handlers test it for null.
 */
#include "network/udp/CommunicationUdpServeur.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>

#include "foundation/application/InformationApplication.h"
#include "foundation/conteneurs/BufferDynamique.h"
#include "foundation/dates/Horloge.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "network/adresses/ExceptionsReseau.h"
#include "network/adresses/HoteLocal.h"
#include "network/ordres/CodesOrdres.h"
#include "network/tcp/SocketsTcp.h"
#include "serialisation/servicesapplication/TraceSimple.h"

using namespace std::placeholders;

namespace {
int64_t TicksUdp() { return HorlogeCourante().TicksMs(); }

void TracerUdp(const QString& format, std::initializer_list<TArgFormat> arguments) {
  TTraceSimple* trace = TTraceSimple::Trouver(QStringLiteral("Reseau"));
  if (trace && trace->NiveauActivation() > 0) trace->FormatterEtTracer(format, arguments);
}
}  // namespace

TCommunicationUdpServeur::TCommunicationUdpServeur()
    : FTimerEcheances(std::make_unique<QTimer>()), FLimitation(std::make_unique<TClassLimitationDemandeDePresence>()) {
  GenreProcess = TypeGenreProcess::GP_Serveur;
  // One tick per second, started by ActiverCommunication, so a silent peer is removed up to about
  // a second after its delay runs out.
  FTimerEcheances->setInterval(1000);
  QObject::connect(FTimerEcheances.get(), &QTimer::timeout, [this] { TraiterEcheances(); });
  DeclarerOrdre(CodesOrdres::CM_DEMANDER_PRESENCE, QStringLiteral("CM_DEMANDER_PRESENCE"), TailleDemandePresence,
                TailleDemandePresence,
                std::bind(&TCommunicationUdpServeur::TraiterDemandePresence, this, _1, _2, _3, _4, _5));
  DeclarerOrdre(CodesOrdres::CM_SIGNALER_PRESENCE, QStringLiteral("CM_SIGNALER_PRESENCE"), 0, 0,
                std::bind(&TCommunicationUdpServeur::TraiterSignalementPresence, this, _1, _2, _3, _4, _5));
}

TCommunicationUdpServeur::~TCommunicationUdpServeur() {
  FTimerEcheances->stop();
  // The notifier goes before the descriptor it watches is closed.
  FNotifier.reset();
  if (FSocket >= 0) ::close(FSocket);
}

uint16_t TCommunicationUdpServeur::GetPortLocal() const { return SocketsTcp::PortLocal(FSocket); }

// --- Activation ------------------------------------------------------------------------

bool TCommunicationUdpServeur::ActiverCommunication() {
  TracerUdp(
      QStringLiteral(
          "TCommunicationUdpServeur(%x).ActiverCommunication (port serveur = \"%s\", adresse serveur = \"%s\") --->"),
      {AdresseObjet(), Port, AdresseLocale});
  FPresents = std::make_unique<TXiClientPresent>();
  Annoncer();
  const uint16_t port = SocketsTcp::PortDepuisTexte(Port, QStringLiteral("udp"));
  sockaddr_in adresse{};
  if (!SocketsTcp::Resoudre(AdresseLocale, port, adresse)) throw EErreurReseau(EADDRNOTAVAIL, AdresseLocale);
  FSocket = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (FSocket < 0 || ::bind(FSocket, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0) {
    // Saved first, since close may overwrite errno.
    const int erreur = errno;
    if (FSocket >= 0) ::close(FSocket);
    FSocket = -1;
    FPresents.reset();
    if (erreur == EADDRINUSE) throw EActivationImpossible(TypeDefinitionProtocole::UDP, port);
    throw EErreurReseau(erreur, AdresseLocale);
  }
  // Without SO_BROADCAST the system refuses datagrams sent to a broadcast address, as presence
  // requests may be.
  const int un = 1;
  ::setsockopt(FSocket, SOL_SOCKET, SO_BROADCAST, &un, sizeof un);
  FNotifier = std::make_unique<QSocketNotifier>(FSocket, QSocketNotifier::Read);
  QObject::connect(FNotifier.get(), &QSocketNotifier::activated, [this] { SurLecture(); });
  FTimerEcheances->start();
  const bool actif = TCommunicationIp::ActiverCommunication();
  // The request goes to the port this socket is really bound to, so it finds servers sharing that
  // port. PortDistant must be set first because EmettreTrame reads it for broadcasts;
  // EstPropreDatagramme drops the copy that comes back.
  if (actif && SurDetectionServeurPresent) {
    PortDistant = QString::number(GetPortLocal());
    DemanderPresence();
  }
  TracerUdp(QStringLiteral("TCommunicationUdpServeur(%x).ActiverCommunication () <---"), {AdresseObjet()});
  return actif;
}

bool TCommunicationUdpServeur::DesactiverCommunication(TypeModeDeconnexionApplicatif cause) {
  TracerUdp(QStringLiteral("TCommunicationUdpServeur(%x).DesactiverCommunication () --->"), {AdresseObjet()});
  // The base runs while the socket and the peer table still exist, so anything it sends can leave.
  // The peers are then removed one by one, each being reported before the table goes.
  const bool fait = TCommunicationIp::DesactiverCommunication(cause);
  FTimerEcheances->stop();
  FNotifier.reset();
  if (FSocket >= 0) ::close(FSocket);
  FSocket = -1;
  if (FPresents) {
    for (uint32_t numero : FPresents->ListeNumerosArticles()) SupprimerPair(numero);
    FPresents.reset();
    Annoncer();
  }
  TracerUdp(QStringLiteral("TCommunicationUdpServeur(%x).DesactiverCommunication () <---"), {AdresseObjet()});
  return fait;
}

void TCommunicationUdpServeur::Annoncer() {
  if (SurChangementClientsPresents) SurChangementClientsPresents(this);
}

// --- Reception --------------------------------------------------------------------------------

bool TCommunicationUdpServeur::EstPropreDatagramme(const sockaddr_in& expediteur) const {
  // The port alone proves nothing, as other hosts may use the same one, and the address alone
  // would hide other programs on this machine, so both must match. With this socket on port 5000,
  // a datagram from a local address but port 5001 is accepted.
  if (ntohs(expediteur.sin_port) != GetPortLocal()) return false;
  QStringList locales = AdressesLocales;
  if (locales.isEmpty()) {
    ListerAdressesIPLocales(locales);
    locales << QStringLiteral("127.0.0.1");
    // A broadcast comes back from the interface it left by, whatever the host name resolves to.
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) == 0) {
      for (const ifaddrs* i = interfaces; i; i = i->ifa_next)
        if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET)
          locales << AdresseEnTexte(*reinterpret_cast<const sockaddr_in*>(i->ifa_addr));
      ::freeifaddrs(interfaces);
    }
  }
  return locales.contains(AdresseEnTexte(expediteur));
}

void TCommunicationUdpServeur::SurLecture() {
  // recvfrom cuts a datagram to the buffer's size without an error. With one spare byte, a
  // datagram over the limit returns TailleMaxDatagramme + 1 and can be recognised and skipped.
  QByteArray datagramme(TailleMaxDatagramme + 1, Qt::Uninitialized);
  // A bounded number per turn, so that a flood cannot hold the loop.
  for (int i = 0; i < 64 && FSocket >= 0; ++i) {
    // FSocket is tested on each round because handling an order may deactivate the communication.
    // Datagrams beyond the 64th stay queued and trigger the notifier again.
    sockaddr_in expediteur{};
    socklen_t taille = sizeof expediteur;
    const ssize_t recus = ::recvfrom(FSocket, datagramme.data(), std::size_t(datagramme.size()), MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr*>(&expediteur), &taille);
    if (recus < 0) return;
    // Own broadcasts are dropped before the limiter is consulted, while empty datagrams are
    // dropped only after it.
    if (recus > TailleMaxDatagramme || EstPropreDatagramme(expediteur)) continue;
    if (!FLimitation->AutoriserSignalerPresence()) {
      ++FRefuses;
      continue;
    }
    if (recus == 0 || !FPresents) continue;
    const uint32_t numero = PairPresent(expediteur);
    if (!numero) continue;
    TypeClientIP client = FPresents->Lire(numero);
    // Renewed before decoding, so a datagram that gets this far keeps its sender present even if
    // it cannot be decoded. The change is made on a local record and written back with Modifier.
    client.TicksActivite = TicksUdp();
    FPresents->Modifier(numero, client);
    // Kept in a local handle because an order in this very datagram, such as a disconnection, can
    // remove the peer while TraiterReception is still using the buffer.
    TRefBuffer reception = client.BuffersCommunication[FluxReception];
    reception->Put(datagramme.constData(), int32_t(recus));
    TraiterReception(*reception.get(), expediteur, FFluxClair, QString());
  }
}

// Returns the sender's number in the table, creating an entry on first contact, or 0 when the
// address is refused or the insertion fails.
uint32_t TCommunicationUdpServeur::PairPresent(const sockaddr_in& adresse) {
  if (const uint32_t numero = FPresents->ChercherParAdresse(adresse)) return numero;
  if (!AutoriserAdresse(adresse)) return 0;
  TypeClientIP client = NouveauClientIP(adresse, FProchainIdent, TypeDefinitionProtocole::UDP);
  client.TicksActivite = TicksUdp();
  const uint32_t numero = FPresents->Inserer(client);
  if (!numero) return 0;
  ++FProchainIdent;
  Annoncer();
  // Must follow the insertion: EmettreTrame finds a single peer's address by looking up its
  // IdentConnexion in the table.
  DemanderHost(GetCanalUnique(client.IdentConnexion));
  return numero;
}

void TCommunicationUdpServeur::SupprimerPair(uint32_t numero) {
  TypeClientIP client;
  if (!FPresents || !FPresents->LireSiExiste(numero, client)) return;
  // Reported while the entry still exists, so that listeners can look the peer up; Annoncer comes
  // after, when the table no longer holds it.
  SignalerSuppressionClient(client.IdentConnexion, 0);
  FPresents->Supprimer(numero);
  Annoncer();
}

void TCommunicationUdpServeur::TraiterEcheances() {
  if (!FPresents) return;
  const int64_t maintenant = TicksUdp();
  // Walks a list of numbers rather than the table, since SupprimerPair deletes entries on the way.
  for (uint32_t numero : FPresents->ListeNumerosArticles())
    if (maintenant - FPresents->Ref(numero).TicksActivite >= DelaiPresenceMs) SupprimerPair(numero);
}

void TCommunicationUdpServeur::SignalerEchangeErrone(const sockaddr_in& adresse, const QString& identifiantMachine,
                                                     const QString& raison) {
  // Reported, never scored: the sender of a datagram can be forged.
  if (SurEchangeErrone) SurEchangeErrone(adresse, identifiantMachine, raison);
}

// --- Orders --------------------------------------------------------------------------------------

bool TCommunicationUdpServeur::TraiterDemandePresence(const sockaddr_in& adresse, const TypeInfosEchange&, uint32_t,
                                                      const void* p, uint32_t n) {
  const auto* b = static_cast<const uint8_t*>(p);
  // The announced length is capped at 10 and at the bytes present after the two-byte prefix: with
  // n = 12 and b[1] = 200 the result is 10.
  const int longueur = std::min<int>(b[1], std::min<int>(10, int(n) - 2));
  const QString produit = QString::fromLatin1(reinterpret_cast<const char*>(b + 2), longueur);
  if (!EstProduitAccepte(produit)) return true;
  if (const uint32_t numero = FPresents ? FPresents->ChercherParAdresse(adresse) : 0)
    SignalerPresence(GetCanalUnique(FPresents->Ref(numero).IdentConnexion));
  return true;
}

bool TCommunicationUdpServeur::TraiterSignalementPresence(const sockaddr_in& adresse, const TypeInfosEchange&, uint32_t,
                                                          const void*, uint32_t n) {
  if (n != 0 || !FPresents) return false;
  if (const uint32_t numero = FPresents->ChercherParAdresse(adresse))
    if (SurDetectionServeurPresent) SurDetectionServeurPresent(adresse, FPresents->Lire(numero));
  return false;
}

bool TCommunicationUdpServeur::TraiterDemandeHost(const sockaddr_in& adresse, const TypeInfosEchange&, uint32_t,
                                                  const void*, uint32_t) {
  if (const uint32_t numero = FPresents ? FPresents->ChercherParAdresse(adresse) : 0)
    EnvoyerHost(GetCanalUnique(FPresents->Ref(numero).IdentConnexion));
  return true;
}

bool TCommunicationUdpServeur::TraiterEnvoiHost(const sockaddr_in& adresse, const TypeInfosEchange&, uint32_t,
                                                const void* p, uint32_t n) {
  const uint32_t numero = FPresents ? FPresents->ChercherParAdresse(adresse) : 0;
  TypeEnvoiHostClient host;
  if (!numero || !ConvertirHostClient(p, n, host)) return true;
  const QString application = host.Version.NomApplication.Texte();
  // A record that names an application is kept only if it matches the local product, and is
  // ignored when no IInformationApplication is available. A record without a name skips this test.
  if (!application.isEmpty()) {
    IPtr<IInformationApplication> info = GetService<IInformationApplication>();
    if (!info || application != info->GetNomProduit()) return true;
  }
  TypeClientIP client = FPresents->Lire(numero);
  client.GenreClient = host.GenreProcess;
  client.GenreProduit = host.GenreProduit;
  client.Host = host.Host.Texte();
  client.Version = host.Version;
  // Stored before the two notifications, so that their listeners read the new values from the
  // table.
  FPresents->Modifier(numero, client);
  SignalerReceptionHost(client.IdentConnexion, host);
  Annoncer();
  return true;
}

bool TCommunicationUdpServeur::TraiterDeconnexion(const sockaddr_in& adresse, const TypeInfosEchange&, uint32_t,
                                                  const void*, uint32_t) {
  if (const uint32_t numero = FPresents ? FPresents->ChercherParAdresse(adresse) : 0) SupprimerPair(numero);
  return false;
}

// --- Emission --------------------------------------------------------------------------------------

bool TCommunicationUdpServeur::DemanderPresence() {
  // Ten characters at most, so TailleDemandePresence must be at least 12. A 6-character code gives
  // a length byte of 6, and the rest of the field stays zero.
  const QByteArray code = CodeProduit.left(10).toLatin1();
  QByteArray demande(TailleDemandePresence, '\0');
  demande[0] = char(GenreProcess);
  demande[1] = char(code.size());
  std::copy(code.begin(), code.end(), demande.begin() + 2);
  return EnvoyerOrdre(GetCanalDiffusion(), CodesOrdres::CM_DEMANDER_PRESENCE, 0, demande);
}

bool TCommunicationUdpServeur::SignalerPresence(const TypeInfosEchange& canal) {
  return EnvoyerOrdre(canal, CodesOrdres::CM_SIGNALER_PRESENCE);
}

void TCommunicationUdpServeur::Envoyer(const sockaddr_in& destination, const QByteArray& trame) {
  // Best effort: the result of sendto is not used, and a datagram the socket cannot take at once
  // is lost without notice to the caller.
  if (FSocket < 0) return;
  ::sendto(FSocket, trame.constData(), std::size_t(trame.size()), MSG_DONTWAIT,
           reinterpret_cast<const sockaddr*>(&destination), sizeof destination);
}

void TCommunicationUdpServeur::EmettreTrame(const TypeInfosEchange& canal, const QByteArray& trame) {
  // Prepared once and shared by all recipients, which works because FFluxClair is common to the
  // peers rather than kept for each.
  const QByteArray datagramme = PreparerEmission(trame, FFluxClair);
  switch (canal.Genre) {
    case TypeGenreEchange::GE_TousConnectes:
      if (FPresents)
        for (uint32_t numero : FPresents->ListeNumerosArticles()) Envoyer(FPresents->Ref(numero).Adresse, datagramme);
      break;
    case TypeGenreEchange::GE_Unique:
      if (const uint32_t numero = FPresents ? FPresents->ChercherParIdentConnexion(canal.IdentConnexion) : 0)
        Envoyer(FPresents->Ref(numero).Adresse, datagramme);
      break;
    case TypeGenreEchange::GE_Diffusion: {
      sockaddr_in cible{};
      // A target or port that cannot be resolved cancels the broadcast quietly instead of raising
      // through the sender's call.
      try {
        if (!SocketsTcp::Resoudre(CibleDiffusion, SocketsTcp::PortDepuisTexte(PortDistant, QStringLiteral("udp")),
                                  cible))
          return;
      } catch (const Exception&) {
        return;
      }
      Envoyer(cible, datagramme);
      break;
    }
    default: break;
  }
}
