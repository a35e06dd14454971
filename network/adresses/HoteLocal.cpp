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
  nom.back() = '\0';
  return QString::fromLocal8Bit(nom.data()).left(255);
}

std::optional<TEntreeService> ChercherServiceParNom(const QString& nomService, const QString& protocole) {
  if (nomService.isEmpty()) return std::nullopt;
  const QByteArray nom = nomService.toLocal8Bit();
  const QByteArray proto = protocole.toLocal8Bit();
  servent entree{};
  servent* trouvee = nullptr;
  std::vector<char> tampon(4096);
  if (::getservbyname_r(nom.constData(), proto.isEmpty() ? nullptr : proto.constData(), &entree, tampon.data(),
                        tampon.size(), &trouvee) != 0 ||
      !trouvee)
    return std::nullopt;
  TEntreeService resultat;
  resultat.Nom = QString::fromLocal8Bit(trouvee->s_name);
  resultat.Port = TIPAddress::NetworkToHostOrder(uint16_t(trouvee->s_port));
  resultat.Protocole = QString::fromLocal8Bit(trouvee->s_proto);
  return resultat;
}

void ListerAdressesIPLocales(QStringList& adresses) {
  const QString hote = GetNomHoteLocal();
  if (hote.isEmpty()) return;
  addrinfo indices{};
  indices.ai_family = AF_INET;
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
