#pragma once
// A datagram socket bound where systemd would listen for a service's
// notifications; NOTIFY_SOCKET names it while it lives. Recevoir waits for
// one datagram, at most 60 seconds (a bound on a wait for an event).

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>
#include <QByteArray>
#include <cstddef>
#include <cstring>

class TEcouteNotifications {
 public:
  // A path, or "@name" for the abstract namespace.
  explicit TEcouteNotifications(const QByteArray& nom) : FNom(nom) {
    FDescripteur = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::memcpy(adresse.sun_path, nom.constData(), std::size_t(nom.size()));
    if (nom.startsWith('@')) adresse.sun_path[0] = '\0';
    FLie = ::bind(FDescripteur, reinterpret_cast<sockaddr*>(&adresse),
                  socklen_t(offsetof(sockaddr_un, sun_path) + std::size_t(nom.size()))) == 0;
    timeval limite{60, 0};
    ::setsockopt(FDescripteur, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
    qputenv("NOTIFY_SOCKET", nom);
  }
  ~TEcouteNotifications() {
    ::close(FDescripteur);
    qunsetenv("NOTIFY_SOCKET");
  }
  TEcouteNotifications(const TEcouteNotifications&) = delete;
  TEcouteNotifications& operator=(const TEcouteNotifications&) = delete;

  bool Lie() const { return FLie; }
  const QByteArray& Nom() const { return FNom; }
  QByteArray Recevoir() {
    char tampon[512];
    const ssize_t n = ::recv(FDescripteur, tampon, sizeof tampon, 0);
    return n > 0 ? QByteArray(tampon, int(n)) : QByteArray();
  }

 private:
  QByteArray FNom;
  int FDescripteur = -1;
  bool FLie = false;
};
