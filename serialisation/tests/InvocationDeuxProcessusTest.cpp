// A peer in another process, over a loopback TCP connection, fetches the
// proxies its kind may use through the proxy management and calls the test
// services through them: every result comes back through the orders.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTcpServer>
#include <QTimer>

#include "ServiceEssai.h"
#include "TransportTcpEssai.h"
#include "foundation/tests/OutilsEssais.h"

namespace {

TEST(DeuxProcessusInvocation, UnPairAppelleLesServicesParLesProxiesRecus) {
  std::unique_ptr<QCoreApplication> application = CreerApplicationQtEssai<QCoreApplication>();
  EnregistrerAppelantsEssai();
  constexpr uint8_t GenrePair = 3;
  IPtr<TInterlocuteurServiEssai> servi(Creer<TInterlocuteurServiEssai>(4, MasqueGestionProxies | MasqueServicesBaseUtilisateurs));
  auto* annexes = Creer<TGestionAnnexesEssai>();
  IPtr<IGestionDonneesAnnexes> gardeAnnexes(annexes);
  annexes->Libelle = QStringLiteral("base des essais");
  servi->GetListeProxiesDefaut()->SetGestionDonneesAnnexes(annexes);

  QTcpServer ecoute;
  ASSERT_TRUE(ecoute.listen(QHostAddress::LocalHost, 0));
  IPtr<TTransportTcpEssai> transport;
  QObject::connect(&ecoute, &QTcpServer::newConnection, [&] {
    QTcpSocket* socket = ecoute.nextPendingConnection();
    transport = IPtr<TTransportTcpEssai>(Creer<TTransportTcpEssai>(socket, 5));
    transport->SetRecepteur(servi.get());
    transport->SetEtatPair(GenrePair, true);
    transport->OrdresAutorises().Autoriser(GenrePair, true, OrdresInvocationAutorises());
  });

  QProcess pair;
  QEventLoop boucle;
  bool delaiDepasse = false;
  QObject::connect(&pair, &QProcess::finished, &boucle, &QEventLoop::quit);
  QTimer chien;
  chien.setSingleShot(true);
  QObject::connect(&chien, &QTimer::timeout, [&] {
    delaiDepasse = true;
    boucle.quit();
  });
  pair.start(QStringLiteral(KV_TEST_HELPERS_DIR "/serialisation_pair_invocation"), {QString::number(ecoute.serverPort())});
  ASSERT_TRUE(pair.waitForStarted());
  chien.start(120000);
  boucle.exec();
  if (delaiDepasse) {
    pair.kill();
    pair.waitForFinished();
  }
  ASSERT_FALSE(delaiDepasse);
  const QStringList lignes = QString::fromUtf8(pair.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  EXPECT_EQ(pair.exitCode(), 0) << lignes.join(QLatin1Char('\n')).toStdString() << pair.readAllStandardError().toStdString();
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
  servi->GetListeProxiesDefaut()->SetGestionDonneesAnnexes(nullptr);
}

}  // namespace
