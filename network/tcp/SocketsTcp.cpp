/*
 * Wraps the IPv4 TCP system calls: listening, accepting, connecting, resolving names and closing.
 * The sockets it returns are non-blocking and belong to the caller, who has to close them.
 * Connecter may return before the connection is established; once the socket becomes writable,
 * ErreurEnAttente tells how the attempt ended. Nothing is shared between the functions.
 */
#include "network/tcp/SocketsTcp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "network/adresses/ExceptionsReseau.h"
#include "network/adresses/HoteLocal.h"

namespace SocketsTcp {

namespace {
// TCP_NODELAY sends small frames at once instead of holding them back to be grouped.
void PreparerSocketTcp(int s) {
  const int un = 1;
  ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
  ::fcntl(s, F_SETFL, ::fcntl(s, F_GETFL) | O_NONBLOCK);
  ::fcntl(s, F_SETFD, FD_CLOEXEC);
}
}  // namespace

int Ecouter(const sockaddr_in& adresse, int& erreur) {
  erreur = 0;
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (s < 0) {
    erreur = errno;
    return -1;
  }
  // Lets the server listen again on its port while old connections are still in TIME_WAIT; it has
  // to be set before bind.
  const int un = 1;
  ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &un, sizeof un);
  if (::bind(s, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0 || ::listen(s, SOMAXCONN) != 0) {
    // Saved before close, which could overwrite errno.
    erreur = errno;
    ::close(s);
    return -1;
  }
  return s;
}

int Accepter(int ecoute, sockaddr_in& distant) {
  socklen_t taille = sizeof distant;
  int s = -1;
  do {
    // With nobody waiting this gives -1 and leaves EAGAIN in errno; only an interrupted call is
    // repeated.
    s = ::accept4(ecoute, reinterpret_cast<sockaddr*>(&distant), &taille, SOCK_NONBLOCK | SOCK_CLOEXEC);
  } while (s < 0 && errno == EINTR);
  if (s >= 0) PreparerSocketTcp(s);
  return s;
}

int Connecter(const sockaddr_in& adresse, int& erreur) {
  erreur = 0;
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (s < 0) {
    erreur = errno;
    return -1;
  }
  PreparerSocketTcp(s);
  // EINPROGRESS is the usual result on a non-blocking socket, not a failure.
  if (::connect(s, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0 && errno != EINPROGRESS) {
    erreur = errno;
    ::close(s);
    return -1;
  }
  return s;
}

int ErreurEnAttente(int socket) {
  int erreur = 0;
  socklen_t taille = sizeof erreur;
  // Reading SO_ERROR also clears it, so a second call would return 0.
  if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &erreur, &taille) != 0) return errno;
  return erreur;
}

uint16_t PortLocal(int socket) {
  sockaddr_in a{};
  socklen_t taille = sizeof a;
  if (socket < 0 || ::getsockname(socket, reinterpret_cast<sockaddr*>(&a), &taille) != 0) return 0;
  return ntohs(a.sin_port);
}

bool Resoudre(const QString& hote, uint16_t port, sockaddr_in& adresse) {
  adresse = {};
  adresse.sin_family = AF_INET;
  adresse.sin_port = htons(port);
  const QByteArray texte = QString(hote).remove(QLatin1Char(' ')).toLatin1();
  // A numeric address is settled here, without the name look-up below, which can block.
  if (::inet_pton(AF_INET, texte.constData(), &adresse.sin_addr) == 1) return true;
  addrinfo indices{};
  indices.ai_family = AF_INET;
  indices.ai_socktype = SOCK_STREAM;
  addrinfo* resultat = nullptr;
  if (::getaddrinfo(texte.constData(), nullptr, &indices, &resultat) != 0 || !resultat) return false;
  adresse.sin_addr = reinterpret_cast<const sockaddr_in*>(resultat->ai_addr)->sin_addr;
  ::freeaddrinfo(resultat);
  return true;
}

uint16_t PortDepuisTexte(const QString& texte, const QString& protocole) {
  bool nombre = false;
  const uint port = texte.trimmed().toUInt(&nombre);
  // "8080" gives 8080, while "70000" is a number out of range and throws without being tried as a
  // service name.
  if (nombre && port <= 0xFFFF) return uint16_t(port);
  if (!nombre)
    if (const auto service = ChercherServiceParNom(texte.trimmed(), protocole)) return service->Port;
  throw EConversionPortImpossible(texte);
}

void FermerProprement(int socket) {
  ::shutdown(socket, SHUT_WR);
  char poubelle[4096];
  // Closing with unread bytes would send a reset, which can make the peer lose the last data sent
  // to it.
  while (::recv(socket, poubelle, sizeof poubelle, MSG_DONTWAIT) > 0) {}
  ::close(socket);
}

// Raises the soft limit to the hard one: 1024 with a hard limit of 4096 gives 4096, or still 1024
// if the system refuses. 0 means the limit could not be read.
uint64_t ReleverLimiteDescripteurs() {
  rlimit limite{};
  if (::getrlimit(RLIMIT_NOFILE, &limite) != 0) return 0;
  if (limite.rlim_cur < limite.rlim_max) {
    rlimit relevee = limite;
    relevee.rlim_cur = limite.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &relevee) == 0) limite = relevee;
  }
  return limite.rlim_cur == RLIM_INFINITY ? UINT64_MAX : uint64_t(limite.rlim_cur);
}

}  // namespace SocketsTcp
