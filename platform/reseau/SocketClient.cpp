/*
 * Runs one non-blocking TCP connection: Ouvrir resolves and starts it, Connecte finds out how the
 * attempt ended, and Envoyer and Lire move bytes on the same descriptor, with poll where the
 * caller accepts a wait. When a Qt application exists, notifiers also wake the event loop; each
 * one fires once and turns itself off until Connecte or Lire finds nothing ready and arms it
 * again. Fermer returns to the initial state, and Ouvrir begins with it.
 */
#include "platform/reseau/SocketClient.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>

namespace {

constexpr qsizetype TailleLectureSocket = 65536;

// True also on POLLERR or POLLHUP, which poll reports unasked, so that the caller's next call on
// the descriptor finds the error; a wait that runs out gives false.
bool AttendreDescripteur(int descripteur, short evenements, int attenteMs) {
  pollfd p{descripteur, evenements, 0};
  int resultat = 0;
  do
    resultat = ::poll(&p, 1, attenteMs);
  while (resultat < 0 && errno == EINTR);
  return resultat > 0;
}

}  // namespace

TSocketClient::TSocketClient() = default;

TSocketClient::~TSocketClient() { Fermer(); }

void TSocketClient::Signaler(int code) {
  if (FSurErreur)
    FSurErreur(code);
}

void TSocketClient::ActiverNotifications() {
  // The notifiers only wake the loop; the owner reads when it looks again.
  FLecture = std::make_unique<QSocketNotifier>(qintptr(FDescripteur), QSocketNotifier::Read);
  FEcriture = std::make_unique<QSocketNotifier>(qintptr(FDescripteur), QSocketNotifier::Write);
  // An established connection is writable nearly all the time, so this notifier serves only while
  // connecting.
  FEcriture->setEnabled(!FConnecte);
  // The condition lasts until somebody acts on it, and a notifier left on would fire at every turn
  // of the loop.
  QObject::connect(FEcriture.get(), &QSocketNotifier::activated, FEcriture.get(),
                   [n = FEcriture.get()] { n->setEnabled(false); });
  QObject::connect(FLecture.get(), &QSocketNotifier::activated, FLecture.get(),
                   [n = FLecture.get()] { n->setEnabled(false); });
}

bool TSocketClient::Ouvrir(const QString& hote, uint16_t port) {
  Fermer();
  addrinfo indications{};
  indications.ai_family = AF_UNSPEC;
  indications.ai_socktype = SOCK_STREAM;
  addrinfo* adresses = nullptr;
  const QByteArray nom = hote.toUtf8();
  const QByteArray service = QByteArray::number(port);
  const int resolution = ::getaddrinfo(nom.constData(), service.constData(), &indications, &adresses);
  if (resolution != 0 || !adresses) {
    // Only EAI_SYSTEM leaves its cause in errno; the other getaddrinfo codes are not errno values.
    Signaler(resolution == EAI_SYSTEM ? errno : EHOSTUNREACH);
    return false;
  }
  int erreur = 0;
  for (addrinfo* a = adresses; a; a = a->ai_next) {
    const int d = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (d < 0) {
      erreur = errno;
      continue;
    }
    const int un = 1;
    ::setsockopt(d, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
    // The first address whose attempt starts is kept, and Connecte learns the result later; the
    // next address is tried only after an immediate failure.
    if (::connect(d, a->ai_addr, a->ai_addrlen) == 0 || errno == EINPROGRESS) {
      FDescripteur = d;
      FConnecte = false;
      break;
    }
    erreur = errno;
    ::close(d);
  }
  ::freeaddrinfo(adresses);
  if (FDescripteur < 0) {
    Signaler(erreur ? erreur : ECONNREFUSED);
    return false;
  }
  if (QCoreApplication::instance())
    ActiverNotifications();
  return true;
}

bool TSocketClient::Connecte(int attenteMs) {
  if (FDescripteur < 0)
    return false;
  if (FConnecte)
    return true;
  if (!AttendreDescripteur(FDescripteur, POLLOUT, attenteMs)) {
    if (FEcriture)
      FEcriture->setEnabled(true);
    return false;
  }
  // Writable only means that the attempt is over: SO_ERROR is 0 on success, else the errno of the
  // failure.
  int erreur = 0;
  socklen_t taille = sizeof erreur;
  ::getsockopt(FDescripteur, SOL_SOCKET, SO_ERROR, &erreur, &taille);
  if (erreur != 0) {
    Fermer();
    Signaler(erreur);
    return false;
  }
  FConnecte = true;
  return true;
}

bool TSocketClient::Envoyer(const QByteArray& octets, int attenteMs) {
  qsizetype envoyes = 0;
  while (envoyes < octets.size()) {
    if (FDescripteur < 0)
      return false;
    // A call may take part of the rest: if 60,000 of 100,000 bytes go, the next starts at offset
    // 60,000. MSG_NOSIGNAL gives EPIPE instead of a SIGPIPE that could end the process.
    const ssize_t n = ::send(FDescripteur, octets.constData() + envoyes, size_t(octets.size() - envoyes), MSG_NOSIGNAL);
    if (n > 0) {
      envoyes += n;
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (AttendreDescripteur(FDescripteur, POLLOUT, attenteMs))
        continue;
      Signaler(ETIMEDOUT);
      return false;
    }
    Signaler(n < 0 ? errno : EPIPE);
    return false;
  }
  return true;
}

TSocketClient::Lecture TSocketClient::Lire(QByteArray& octets, int attenteMs) {
  octets.clear();
  if (FDescripteur < 0)
    return Lecture::Fin;
  if (attenteMs != 0 && !AttendreDescripteur(FDescripteur, POLLIN, attenteMs))
    return Lecture::Rien;
  octets.resize(TailleLectureSocket);
  ssize_t n = 0;
  do
    n = ::recv(FDescripteur, octets.data(), size_t(octets.size()), 0);
  while (n < 0 && errno == EINTR);
  if (n > 0) {
    octets.resize(n);
    return Lecture::Donnees;
  }
  octets.clear();
  // The peer closed its side: an end without an error callback, unlike the Fin after Signaler
  // below.
  if (n == 0)
    return Lecture::Fin;
  if (errno == EAGAIN || errno == EWOULDBLOCK) {
    if (FLecture)
      FLecture->setEnabled(true);
    return Lecture::Rien;
  }
  Signaler(errno);
  return Lecture::Fin;
}

void TSocketClient::Fermer() {
  // The notifiers go before the descriptor that they watch is closed.
  FLecture.reset();
  FEcriture.reset();
  if (FDescripteur >= 0)
    ::close(FDescripteur);
  FDescripteur = -1;
  FConnecte = false;
}

QString TSocketClient::NomHoteLocal() {
  char nom[256] = {};
  if (::gethostname(nom, sizeof nom - 1) != 0 || !nom[0])
    return QStringLiteral("localhost");
  return QString::fromLocal8Bit(nom);
}
