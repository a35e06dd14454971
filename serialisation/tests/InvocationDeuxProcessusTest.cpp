// A peer in another process, over a loopback TCP connection, fetches the
// proxies its kind may use through the proxy management and calls the test
// services through them: every result comes back through the orders.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTcpServer>

#include "AttentePairEssai.h"
#include "ServiceEssai.h"
#include "TransportTcpEssai.h"
#include "foundation/tests/OutilsEssais.h"

namespace {

// This process plays the serving side. The lines the peer prints are the only view of what it
// received, so they are compared whole and in order once it has ended.
TEST(DeuxProcessusInvocation, UnPairAppelleLesServicesParLesProxiesRecus) {
  std::unique_ptr<QCoreApplication> application = CreerApplicationQtEssai<QCoreApplication>();
  EnregistrerAppelantsEssai();
  constexpr uint8_t GenrePair = 3;
  IPtr<TInterlocuteurServiEssai> servi(
      Creer<TInterlocuteurServiEssai>(4, MasqueGestionProxies | MasqueServicesBaseUtilisateurs));
  auto* annexes = Creer<TGestionAnnexesEssai>();
  // The counted reference keeps the object alive while the raw annexes pointer is used to read its
  // fields.
  IPtr<IGestionDonneesAnnexes> gardeAnnexes(annexes);
  annexes->Libelle = QStringLiteral("base des essais");
  servi->GetListeProxiesDefaut()->SetGestionDonneesAnnexes(annexes);

  QTcpServer ecoute;
  // Port 0 lets the system pick a free port; serverPort() then gives the actual number to the
  // peer.
  ASSERT_TRUE(ecoute.listen(QHostAddress::LocalHost, 0));
  IPtr<TTransportTcpEssai> transport;
  // The transport is built only when a peer connects. Until then the pointer stays null, hence the
  // test before it is used at the end.
  QObject::connect(&ecoute, &QTcpServer::newConnection, [&] {
    QTcpSocket* socket = ecoute.nextPendingConnection();
    transport = IPtr<TTransportTcpEssai>(Creer<TTransportTcpEssai>(socket, 5));
    transport->SetRecepteur(servi.get());
    transport->SetEtatPair(GenrePair, true);
    transport->OrdresAutorises().Autoriser(GenrePair, true, OrdresInvocationAutorises());
  });

  const TFinPairEssai fin = AttendrePairEssai(QStringLiteral("serialisation_pair_invocation"), ecoute.serverPort());
  ASSERT_TRUE(fin.Demarre);
  ASSERT_FALSE(fin.DelaiDepasse);
  const QStringList& lignes = fin.Lignes;
  EXPECT_EQ(fin.Code, 0) << lignes.join(QLatin1Char('\n')).toStdString() << fin.Erreurs.toStdString();
  // 2199023255552 is 2^41, so the Doubler line needs both halves of a 64-bit value to cross
  // intact. The accented letters check that text survives the process boundary as well.
  EXPECT_EQ(lignes, (QStringList{
                        QStringLiteral("identifiant 5"),
                        QStringLiteral("proxies IEchoEssai IServiceEssai IServiceGestionProxies"),
                        QStringLiteral("annexes base des essais"),
                        QStringLiteral("Additionner 42"),
                        QStringLiteral("Saluer Bonjour Zoé"),
                        QStringLiteral("EstPair 10"),
                        QStringLiteral("Echanger -9 9"),
                        QStringLiteral("Moitie 2.5"),
                        QStringLiteral("Doubler 2199023255552"),
                        QStringLiteral("Remplir 2 rue 8"),
                        QStringLiteral("Incrementer Tripler 6"),
                        QStringLiteral("Renommer o bis"),
                        QStringLiteral("Echouer refusé"),
                        QStringLiteral("Echo écho"),
                        QStringLiteral("fin"),
                    }));
  // Every invocation but the proxy management's own carried the annex data.
  EXPECT_GT(annexes->Debuts, 10);
  EXPECT_EQ(annexes->DernieresDonnees, QByteArray("SIMULATION"));
  if (transport) transport->SetRecepteur(nullptr);
  transport = nullptr;
  // Locals are destroyed in reverse order, so gardeAnnexes goes before servi. Clearing the pointer
  // here keeps the list from still referring to the annex data at that point.
  servi->GetListeProxiesDefaut()->SetGestionDonneesAnnexes(nullptr);
}

}  // namespace
