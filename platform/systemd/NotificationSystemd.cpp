/*
 * Sends one datagram to the socket that systemd names, through a descriptor opened and closed
 * within the call.
 */
#include "platform/systemd/NotificationSystemd.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QtGlobal>
#include <cstddef>
#include <cstring>

bool NotifierSystemd(const QByteArray& message) {
  const QByteArray nom = qgetenv("NOTIFY_SOCKET");
  if (nom.isEmpty()) return false;
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  if (std::size_t(nom.size()) >= sizeof adresse.sun_path) return false;
  std::memcpy(adresse.sun_path, nom.constData(), std::size_t(nom.size()));
  // An abstract name begins with a zero byte, and its length must be exact: trailing zeros counted
  // in `longueur` would become part of the name.
  if (adresse.sun_path[0] == '@') adresse.sun_path[0] = '\0';
  const socklen_t longueur = socklen_t(offsetof(sockaddr_un, sun_path) + std::size_t(nom.size()));
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const ssize_t envoye = ::sendto(fd, message.constData(), std::size_t(message.size()), MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&adresse), longueur);
  ::close(fd);
  return envoye == message.size();
}
