// libFuzzer target of the TCP server's own payloads: host records (code 6),
// connection identifiers announced by an intermediary (0x00110001) and long
// processing (0x000C0001), each sent as one frame on a connection that the
// first byte makes a plain peer or a logged-in relay. Whatever the payload,
// the server answers or drops it, never crashes, leaks or grows beyond its
// bounds. The connection is a socket pair whose other end is drained.

#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>

#include "foundation/noyau/CodageOctets.h"
#include "network/fuzz/ApplicationFuzz.h"
#include "network/ordres/CodesOrdres.h"
#include "network/tcp/CommunicationTcpServeur.h"

namespace {
const QString CleFuzzTcp = QStringLiteral("clé");

class TServeurTcpFuzz : public TCommunicationTcpServeur {
 public:
  TServeurTcpFuzz() {
    AdresseLocale = QStringLiteral("127.0.0.1");
    TailleMaxEmission = 1 << 20;
    Activer(true);
  }
  // The connection of the fuzzing, made again when a payload cost it.
  int32_t Connexion(bool relais) {
    uint32_t numero = 0;
    TypeClientIP client;
    if (!LireConnexion(FIdent, numero, client)) {
      if (FAutre >= 0) ::close(FAutre);
      int paire[2];
      if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, paire) != 0) return 0;
      FAutre = paire[1];
      sockaddr_in adresse{};
      adresse.sin_family = AF_INET;
      adresse.sin_addr.s_addr = htonl(0x7F000001);
      InscrireConnexion(paire[0], adresse, QStringLiteral("fuzz"));
      FIdent = GetConnexions()->Ref(GetConnexions()->ListeNumerosArticles().back()).IdentConnexion;
      if (!LireConnexion(FIdent, numero, client)) return 0;
    }
    client.Statut = relais ? TypeStatutConnection::AutoriseModif : TypeStatutConnection::NonAutorise;
    client.GenreClient = relais ? TypeGenreProcess::GP_Relais : TypeGenreProcess::GP_Client;
    for (TypeInfosFlux& f : client.InfosFluxDonnees) {
      f.Mode = relais ? TypeModeFlux::Chiffre : TypeModeFlux::Clair;
      f.Cle = CleFuzzTcp;
    }
    EcrireConnexion(numero, client);
    return FIdent;
  }
  void Recevoir(int32_t ident, const QByteArray& octets) {
    TraiterOctetsRecus(ident, octets);
    char poubelle[65536];
    while (FAutre >= 0 && ::recv(FAutre, poubelle, sizeof poubelle, MSG_DONTWAIT) > 0) {}
  }

 private:
  int32_t FIdent = 0;
  int FAutre = -1;
};

QByteArray TrameFuzzTcp(uint32_t code, int32_t ident, const uint8_t* p, size_t n) {
  QByteArray interne(15, '\0');
  auto* b = reinterpret_cast<uint8_t*>(interne.data());
  b[0] = 1;
  CodageOctets::EcrireLE(b + 2, code);
  CodageOctets::EcrireLE(b + 6, ident);
  b[10] = 2;
  CodageOctets::EcrireLE(b + 11, int32_t(n));
  interne.append(reinterpret_cast<const char*>(p), qsizetype(n));
  uLongf taille = compressBound(uLong(interne.size()));
  QByteArray trame(qsizetype(6 + taille), '\0');
  compress2(reinterpret_cast<Bytef*>(trame.data() + 6), &taille, reinterpret_cast<const Bytef*>(interne.constData()),
            uLong(interne.size()), Z_DEFAULT_COMPRESSION);
  trame.truncate(qsizetype(6 + taille));
  trame[0] = 1;
  trame[1] = 1;
  CodageOctets::EcrireLE(reinterpret_cast<uint8_t*>(trame.data()) + 2, int32_t(taille));
  return trame;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  ApplicationFuzz();
  static TServeurTcpFuzz serveur;
  if (taille == 0) return 0;
  static const uint32_t codes[] = {CodesOrdres::CM_ENVOYER_HOST, CodesOrdres::CM_DEMANDER_IDENT_CONNEXION,
                                   CodesOrdres::CM_ENVOYER_TRAITEMENT_LONG};
  const bool relais = donnees[0] & 4;
  const int32_t ident = serveur.Connexion(relais);
  if (!ident) return 0;
  QByteArray trame = TrameFuzzTcp(codes[donnees[0] % 3], ident, donnees + 1, taille - 1);
  if (relais) trame = serveur.PreparerEmission(trame, {TypeModeFlux::Chiffre, TypeChaineCourte60(CleFuzzTcp), {}});
  serveur.Recevoir(ident, trame);
  return 0;
}
