// libFuzzer target of the UDP presence server on loopback: whatever
// datagrams a peer sends, the server answers, records the peer or reports
// the datagram, never a crash, a leak or a table that grows past its peers.
// The input is datagrams, each after its 16-bit little-endian length; they
// go to the server from one socket on 127.0.0.1, then the server's loop
// runs and its answers are drained. The program's clock moves one second
// per input, so that the limiter and the 20-second expiry take their turns.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/dates/Horloge.h"
#include "foundation/fuzz/GrainesFuzz.h"
#include "network/fuzz/ApplicationFuzz.h"
#include "network/udp/CommunicationUdpServeur.h"

namespace {

// A datagram socket on 127.0.0.1, any port.
int SocketLoopbackFuzz() {
  const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) std::abort();
  return s;
}

uint16_t PortDe(int s) {
  sockaddr_in a{};
  socklen_t n = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  return ntohs(a.sin_port);
}

void Vider(int s) {
  char tampon[65536];
  while (::recv(s, tampon, sizeof tampon, MSG_DONTWAIT) > 0) {
  }
}

void PreparerServeurFuzz(TCommunicationUdpServeur& s, const QString& portDistant) {
  s.AdresseLocale = QStringLiteral("127.0.0.1");
  s.AdressesLocales = {QStringLiteral("127.0.0.1")};
  s.CibleDiffusion = QStringLiteral("127.0.0.1");
  s.Port = QStringLiteral("0");
  s.PortDistant = portDistant;
  s.CodeProduit = QStringLiteral("KV");
}

struct TPresenceFuzz {
  TPresenceFuzz() {
    ApplicationFuzz();
    DefinirHorloge(&Horloge);
    PreparerServeurFuzz(Serveur, QStringLiteral("0"));
    Serveur.GenreProcess = TypeGenreProcess::GP_Controleur;
    if (!Serveur.Activer(true)) std::abort();
    Pair = SocketLoopbackFuzz();
  }
  THorlogeManuelle Horloge;
  TCommunicationUdpServeur Serveur;
  int Pair = -1;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TPresenceFuzz p;
  sockaddr_in serveur{};
  serveur.sin_family = AF_INET;
  serveur.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  serveur.sin_port = htons(p.Serveur.GetPortLocal());
  size_t i = 0;
  int envoyes = 0;
  while (i < size && envoyes < 16) {
    size_t n = size - i;
    if (n >= 2) {
      const size_t annonce = size_t(data[i]) | size_t(data[i + 1]) << 8;
      i += 2;
      n = std::min(annonce, size - i);
    }
    ::sendto(p.Pair, data + i, n, 0, reinterpret_cast<const sockaddr*>(&serveur), sizeof serveur);
    i += n;
    ++envoyes;
  }
  for (int tour = 0; tour < 4; ++tour) QCoreApplication::processEvents();
  Vider(p.Pair);
  p.Horloge.Avancer(1000);
  p.Serveur.TraiterEcheances();
  if (p.Serveur.GetClientsPresents()->NombreArticles() > 1) std::abort();  // one peer sends
  return 0;
}

// The datagrams a peer of the product sends, made by a server of its own
// (presence requests, presence signals, host records) and caught on loopback.
void EcrireGrainesFuzz(const TEcrireGraineFuzz& ecrire) {
  ApplicationFuzz();
  const int recepteur = SocketLoopbackFuzz();
  TCommunicationUdpServeur pair;
  PreparerServeurFuzz(pair, QString::number(PortDe(recepteur)));
  if (!pair.Activer(true)) std::abort();
  pair.DemanderPresence();
  pair.SignalerPresence(pair.GetCanalDiffusion());
  pair.EnvoyerHost(pair.GetCanalDiffusion());
  pair.DemanderHost(pair.GetCanalDiffusion());
  QByteArray tous;
  char tampon[65536];
  int nombre = 0;
  for (ssize_t n; (n = ::recv(recepteur, tampon, sizeof tampon, MSG_DONTWAIT)) > 0;) {
    QByteArray datagramme = QByteArray(1, char(n & 0xFF)) + char(n >> 8) + QByteArray(tampon, qsizetype(n));
    ecrire(QStringLiteral("datagramme-%1").arg(nombre++), datagramme);
    tous += datagramme;
  }
  ecrire(QStringLiteral("tous"), tous);
  pair.Desactiver(TypeModeDeconnexionApplicatif::MDA_Aucun, true);
  ::close(recepteur);
}
