// The published-base service served to a peer in another process, over a
// loopback TCP connection, through the invocation orders.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTcpServer>

#include "database/base/ServiceBasePubliee.h"
#include "foundation/tests/OutilsEssais.h"
#include "serialisation/invocation/EnregistrementInvocation.h"
#include "serialisation/invocation/GestionProxies.h"
#include "serialisation/invocation/OrdresInvocation.h"
#include "serialisation/ordres/EnregistrementOrdres.h"
#include "serialisation/tests/AttentePairEssai.h"
#include "serialisation/tests/TransportTcpEssai.h"

namespace {

// Only the network identifier matters to this test; the other answers are neutral values that make
// the class concrete.
class TNetBasePublieeEssai : public TNetBaseListee {
 public:
  void AttacherBaseXi(TBaseXi*) override {}
  bool EstChargee() const override { return true; }
  bool EstModifiee() const override { return false; }
  QString NomFichier() const override { return {}; }
  QString NomAffichage() const override { return {}; }
  QString Repertoire() const override { return {}; }
  // The same identifier stands in the text expected from the peer, so the two must be changed
  // together.
  TGUID IdentifiantReseau() const override { return "{0B7D3E51-92C4-4F1A-8E06-5D2C9A71B3F4}"_guid; }
};

// The serving side: the proxy management and the published-base service,
// for a peer of every client kind.
class TInterlocuteurBasePubliee : public TImplemente<TInterlocuteur, ITypeDeClient> {
 public:
  TInterlocuteurBasePubliee(std::function<TNetBaseListee*()> basePubliee)
      : TImplemente(4, TComportementLocal::Classe()) {
    // The list is filled before it is handed over, since this pointer is empty after the move. The
    // function that finds the base moves into the service and is called at each request, not once
    // at the start.
    auto liste = std::make_unique<TListeProxiesServicesApplicatifServeur>();
    CreerService<TServiceBasePublieeBaseUtilisateurs>(liste.get(), std::move(basePubliee));
    SetListeProxiesDefaut(std::move(liste));
  }
  uint32_t GetTypeDeClient() override { return MasqueTousClients; }
};

TEST(ServiceBasePubliee, UnPairDemandeLIdentifiantDeLaBasePubliee) {
  // Qt sockets need an application object for their events, so it comes before the server and
  // outlives it.
  std::unique_ptr<QCoreApplication> application = CreerApplicationQtEssai<QCoreApplication>();
  EnregistrerClassesOrdres();
  EnregistrerClassesInvocation();
  // The state of the peer and its list of authorised orders must use the same kind, or the
  // permissions would not apply to it.
  constexpr uint8_t GenrePair = 3;
  TNetBasePublieeEssai base;
  // Declared, like the base, before the serving object, whose function refers to both and must not
  // outlive them.
  int appels = 0;
  // None at the first call, then the base.
  IPtr<TInterlocuteurBasePubliee> servi(
      Creer<TInterlocuteurBasePubliee>([&]() -> TNetBaseListee* { return appels++ == 0 ? nullptr : &base; }));

  QTcpServer ecoute;
  // Port 0 lets the system choose a free one, which is then passed to the peer.
  ASSERT_TRUE(ecoute.listen(QHostAddress::LocalHost, 0));
  IPtr<TTransportTcpEssai> transport;
  QTcpSocket* socket = nullptr;
  // Connected before the peer is started, so its connection cannot be missed. The transport gets
  // its receiver, the peer's state and the allowed orders as soon as the socket is there.
  QObject::connect(&ecoute, &QTcpServer::newConnection, [&] {
    socket = ecoute.nextPendingConnection();
    transport = IPtr<TTransportTcpEssai>(Creer<TTransportTcpEssai>(socket, 5));
    transport->SetRecepteur(servi.get());
    transport->SetEtatPair(GenrePair, true);
    transport->OrdresAutorises().Autoriser(GenrePair, true, {"TOrdreInvocationService", "TOrdreIdentifiantConnexion"});
  });

  const TFinPairEssai fin = AttendrePairEssai(QStringLiteral("aide_pair_base_publiee"), ecoute.serverPort());
  ASSERT_TRUE(fin.Demarre);
  ASSERT_FALSE(fin.DelaiDepasse);
  const QStringList& lignes = fin.Lignes;
  EXPECT_EQ(fin.Code, 0) << lignes.join(QLatin1Char('\n')).toStdString() << fin.Erreurs.toStdString();
  // The null base of the first call reaches the peer as an error, and the connection stays usable
  // for the second request.
  EXPECT_EQ(lignes.join(QLatin1Char('\n')).toStdString(),
            "erreur Base publiée introuvable\nidentifiant {0B7D3E51-92C4-4F1A-8E06-5D2C9A71B3F4}\nfin");
  // One call for each request: the answer is not kept from one to the next.
  EXPECT_EQ(appels, 2);
  if (socket) socket->disconnect();  // nothing of the transport may be called once it is gone
  // Cuts the link to the serving object before the transport is released, while both still exist.
  if (transport) transport->SetRecepteur(nullptr);
  transport = nullptr;
}

}  // namespace
