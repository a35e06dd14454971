#pragma once
// A calling peer in another process over a loopback TCP connection, on the
// peer's side (AttentePairEssai.h: on the test's).

#include <QHostAddress>
#include <QTcpSocket>
#include <QTextStream>
#include <functional>

#include "serialisation/invocation/GestionProxies.h"
#include "serialisation/invocation/OrdresInvocation.h"
#include "serialisation/ordres/InterlocuteurReseau.h"
#include "serialisation/tests/TransportTcpEssai.h"

// The peer: connects to the port, runs the dialogue with the serving side and
// returns its code; 1 on an exception (printed), 2 without connection.
inline int ExecuterPairTcpEssai(
    const char* port, const std::function<int(TInterlocuteurReseau* serveur, QTextStream& sortie)>& dialogue) {
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, quint16(QString::fromLatin1(port).toUInt()));
  if (!socket.waitForConnected(10000)) return 2;
  IPtr<TTransportTcpEssai> transport(Creer<TTransportTcpEssai>(&socket, 0));
  IPtr<TInterlocuteurReseau> serveur(Creer<TInterlocuteurReseau>(2, uint8_t(3), TComportementSynchrone::Classe()));
  serveur->SetCommuniquant(transport.get());
  transport->SetRecepteur(serveur.get());
  QTextStream sortie(stdout);
  int code = 1;
  try {
    code = dialogue(serveur.get(), sortie);
  } catch (const Exception& e) {
    sortie << "exception " << e.Message() << "\n";
  }
  sortie.flush();
  transport->SetRecepteur(nullptr);
  serveur->SetCommuniquant(nullptr);
  socket.disconnectFromHost();
  return code;
}

// The proxies open to every client kind, fetched through the proxy
// management, with the annex-data management that came with them.
inline TypeTableauProxies RecupererProxiesEssai(TInvocateurOrdres* invocateur, IPtr<IGestionDonneesAnnexes>& gestion) {
  IPtr<TProxyAutoServiceInvocable> amorce =
      TProxyAutoServiceInvocable::CreerDepuisInterface(IServiceGestionProxies::InfoType());
  amorce->SetInvocateur(invocateur);
  TypeTableauProxies proxies;
  InterfaceDuProxy<IServiceGestionProxies>(amorce.get())->RecupererProxies(MasqueTousClients, proxies, gestion);
  return proxies;
}
