/*
 * Reads the machine's name and resolves it to IPv4 addresses. The list comes from name resolution,
 * not from the network interfaces, so an address the name does not lead to is absent.
 */
#include "network/adresses/HoteLocal.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <array>
#include <vector>

#include "network/adresses/IPAddress.h"

QString GetNomHoteLocal() {
  std::array<char, 256> nom{};
  if (::gethostname(nom.data(), nom.size()) != 0) return QString();
  // gethostname may leave a truncated name without its terminator.
  nom.back() = '\0';
  return QString::fromLocal8Bit(nom.data()).left(255);
}

void ListerAdressesIPLocales(QStringList& adresses) {
  const QString hote = GetNomHoteLocal();
  if (hote.isEmpty()) return;
  addrinfo indices{};
  indices.ai_family = AF_INET;
  // With a single socket type, getaddrinfo does not repeat each address for stream, datagram and
  // raw sockets.
  indices.ai_socktype = SOCK_STREAM;
  addrinfo* liste = nullptr;
  if (::getaddrinfo(hote.toLocal8Bit().constData(), nullptr, &indices, &liste) != 0 || !liste) return;
  QStringList trouvees;
  for (addrinfo* a = liste; a; a = a->ai_next) {
    if (a->ai_family != AF_INET || !a->ai_addr) continue;
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
    const QString texte = TIPAddress::EnChaine(ipv4->sin_addr.s_addr);
    if (!trouvees.contains(texte)) trouvees.append(texte);
  }
  ::freeaddrinfo(liste);
  adresses = trouvees;
}
