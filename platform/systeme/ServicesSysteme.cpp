#include "platform/systeme/ServicesSysteme.h"

#include <netdb.h>
#include <netinet/in.h>

#include <vector>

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
  resultat.Port = ntohs(uint16_t(trouvee->s_port));
  resultat.Protocole = QString::fromLocal8Bit(trouvee->s_proto);
  return resultat;
}
