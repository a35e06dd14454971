// The reception of the TCP server: what a socket holds, read within the
// bounds of its connection (before and after login), then the frames read
// from it under their connection's channel.

#include <sys/socket.h>

#include <cerrno>

#include "foundation/conteneurs/BufferDynamique.h"
#include "foundation/dates/Format.h"
#include "foundation/journal/JournalEvenements.h"
#include "foundation/noyau/ChainesRessource.h"
#include "network/adresses/IPAddress.h"
#include "network/securite/BlackListageClientServeur.h"
#include "network/tcp/CommunicationTcpServeur.h"
#include "network/tcp/SocketSurveillee.h"

RESOURCESTRING(CommunicationTcpServeur_RS_Anomalie, "Anomalie");

using ServeurTcp::TicksTcp;

namespace {

// RienALire leaves the connection open, while Fermee and Erreur make SurLecture close it.
enum class TypeLectureSocket { Donnees, RienALire, Fermee, Erreur };

// What the socket holds, appended to `reception` while it stays within
// `limite`: one recv per wake-up unless it fills the block. Whether data
// came, nothing was waiting, the peer closed, or the socket failed (its
// error in `erreur`).
TypeLectureSocket LireSocketServeur(TBufferDynamique& reception, int socket, int64_t limite, int& erreur) {
  uint8_t bloc[65536];
  bool lu = false;
  // The bound is tested before each read, not after, so the buffer can end up to one block of
  // 65536 bytes above it. TraiterReceptionConnexion measures what remains once the frames have
  // been handled.
  while (reception.Taille() <= limite) {
    ssize_t recus = 0;
    do {
      recus = ::recv(socket, bloc, sizeof bloc, MSG_DONTWAIT);
    } while (recus < 0 && errno == EINTR);
    if (recus < 0) {
      // Nothing more is waiting, which is the normal end after a block that was exactly full.
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      erreur = errno;
      return TypeLectureSocket::Erreur;
    }
    // If data came before the close, it is reported first so that its frames are handled. The next
    // recv returns 0 again and the close is seen then.
    if (recus == 0) return lu ? TypeLectureSocket::Donnees : TypeLectureSocket::Fermee;
    reception.Put(bloc, int32_t(recus));
    lu = true;
    if (size_t(recus) < sizeof bloc) break;
  }
  return lu ? TypeLectureSocket::Donnees : TypeLectureSocket::RienALire;
}

}  // namespace

// Runs when a watched socket becomes readable: notes the activity, asks the blacklist, reads
// within the bound of the connection, then hands the bytes over to TraiterReceptionConnexion.
void TCommunicationTcpServeur::SurLecture(int socket) {
  if (AvantLecture) AvantLecture();
  uint32_t numero = 0;
  TypeClientIP client;
  if (!LireConnexionParSocket(socket, numero, client)) return;
  client.TicksActivite = TicksTcp();
  FConnexions->Modifier(numero, client);
  if (BlackListage) {
    TDateTime delai = 0;
    // Asked before anything is read, so a refused address costs no buffer space and none of its
    // frames are decoded.
    if (!BlackListage->AutoriserEvenement(DecomposerAdresseIP(client.Adresse.sin_addr.s_addr), client.Host, delai)) {
      DeconnecterClient(numero, TypeModeDeconnexionApplicatif::MDA_AdresseIpBlacklistee, delai);
      // The unread bytes would keep waking the notifier until the socket is closed. The socket is
      // looked up again because the disconnection may already have removed it.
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

// Brings in bytes that did not come through recv here and handles them like the others. Only a
// connection with a socket of its own is accepted, not one behind an intermediary.
void TCommunicationTcpServeur::TraiterOctetsRecus(int32_t identConnexion, const QByteArray& octets) {
  uint32_t numero = 0;
  TypeClientIP client;
  if (!LireConnexion(identConnexion, numero, client) || client.SocketClient < 0) return;
  client.BuffersCommunication[FluxReception]->Put(octets.constData(), int32_t(octets.size()));
  TraiterReceptionConnexion(client);
}

void TCommunicationTcpServeur::TraiterReceptionConnexion(const TypeClientIP& client) {
  const int socket = client.SocketClient;
  // Taken from the state before the frames are handled, so a login made during this call does not
  // raise the bound checked at its end.
  const int64_t limite = client.EstLogue() ? TailleMaxReception : TailleMaxReceptionAvantLogin;
  TRefBuffer reception = client.BuffersCommunication[FluxReception];
  uint32_t numero = 0;
  TypeClientIP relu;
  // These three fields tell CanalRecu and TailleMaxDecompressee whose bytes are being handled.
  // FIdentEnReception must return to 0 on both ways out, or later channels would be rewritten to
  // this connection.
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
    // A handler may have closed the connection before throwing, so it is looked up again by its
    // socket rather than through the copy received.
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
