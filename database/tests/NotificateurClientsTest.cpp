// The client notifier over a real loopback connection (the tests' small
// frame of serialisation/tests), and the work session.

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

#include "database/session/NotificateurClients.h"
#include "database/session/SessionDeTravail.h"
#include "foundation/dates/Horloge.h"
#include "foundation/tests/OutilsEssais.h"
#include "serialisation/ordres/CommandesReseau.h"
#include "serialisation/ordres/EnregistrementOrdres.h"
#include "serialisation/ordres/InterlocuteurReseau.h"
#include "serialisation/servicesapplication/TraceSimple.h"
#include "serialisation/tests/TransportTcpEssai.h"

namespace {

// Both interlocutors, the peer state and the list of authorised orders must use this same value.
constexpr uint8_t GenreNotif = 3;
// Global because the command that runs is rebuilt on the receiving side: a test has no handle on
// that instance.
int ExecutionsNotif = 0;

// Counts its runs on the receiving side.
class TCommandeNotifEssai : public TSerializableDerive<TCommandeNotifEssai, TCommandeReseau> {
 public:
  static constexpr const char* NomClasse = "TCommandeNotifEssai";
  using TSerializableDerive::TSerializableDerive;

 protected:
  void Traiter(IPtr<IResultat>& resultat) override {
    ++ExecutionsNotif;
    resultat = nullptr;
  }
};

class NotificateurClients : public ::testing::Test {
 protected:
  void SetUp() override {
    Application = CreerApplicationQtEssai<QCoreApplication>();
    EnregistrerClassesOrdres();
    {
      TVerrouMetaInfo verrou;
      TCommandeNotifEssai::DeclarerMetaInfoClasse();
    }
    ExecutionsNotif = 0;
    Horloge.Avancer(0);
    // The clock moves only when a test moves it, which is why the traced durations can be compared
    // with exactly 0 ms.
    DefinirHorloge(&Horloge);
    ASSERT_TRUE(Ecoute.listen(QHostAddress::LocalHost, 0));
    // Port 0 above lets the system choose a free one. SocketServeur is the end that connects and
    // SocketClient the one accepted: the names follow who sends notifications, not who opened the
    // connection.
    SocketServeur.connectToHost(QHostAddress::LocalHost, Ecoute.serverPort());
    ASSERT_TRUE(SocketServeur.waitForConnected(10000));
    ASSERT_TRUE(Ecoute.waitForNewConnection(10000));
    SocketClient = Ecoute.nextPendingConnection();
    Serveur = IPtr<TTransportTcpEssai>(Creer<TTransportTcpEssai>(&SocketServeur, 1));
    Client = IPtr<TTransportTcpEssai>(Creer<TTransportTcpEssai>(SocketClient, 1));
    VersClient =
        IPtr<TInterlocuteurReseau>(Creer<TInterlocuteurReseau>(2, GenreNotif, TComportementAsynchrone::Classe()));
    VersClient->SetCommuniquant(Serveur.get());
    VersServeur =
        IPtr<TInterlocuteurReseau>(Creer<TInterlocuteurReseau>(3, GenreNotif, TComportementAsynchrone::Classe()));
    Client->SetRecepteur(VersServeur.get());
    Client->SetEtatPair(GenreNotif, true);
    Client->OrdresAutorises().Autoriser(GenreNotif, true, {"TCommandeNotifEssai", "TNotificationsReseau"});
    ASSERT_TRUE(Dossier.isValid());
    FichierTrace = Dossier.filePath(QStringLiteral("lenteurs.traces"));
    // The trace must carry the name the notifier writes to. No pointer is kept for deletion:
    // TearDown ends the traces through Finaliser.
    auto* trace = new TTraceSimple(QString::fromLatin1(TNotificateurClients::NomTrace), false, 1, false, FichierTrace);
    trace->Activer(1);
  }
  void TearDown() override {
    // The transports go before the sockets: nothing of theirs may be called afterwards.
    SocketServeur.disconnect();
    if (SocketClient) SocketClient->disconnect();
    Client->SetRecepteur(nullptr);
    VersClient->SetCommuniquant(nullptr);
    TTraceSimple::Finaliser();
    // Horloge is a member of the fixture, so the global clock must let go of it before the fixture
    // is destroyed.
    DefinirHorloge(nullptr);
    VersClient = nullptr;
    VersServeur = nullptr;
    Serveur = nullptr;
    Client = nullptr;
    // The listening server is the Qt parent of this socket. Deleting the socket first removes it
    // from its parent, so it is not deleted twice.
    delete SocketClient;
    Application.reset();
  }
  // Runs the loop until the client has run `executions` commands (watchdog: 2000 turns).
  void AttendreExecutions(int executions) {
    // Running out of turns is not reported here; the count checked after the call shows it.
    for (int i = 0; i < 2000 && ExecutionsNotif < executions; ++i)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  // Lets what is already sent arrive (a bounded number of turns).
  static void Pomper() {
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  static std::vector<TObjetPossede<TCommandeReseau>> Commandes(int n) {
    std::vector<TObjetPossede<TCommandeReseau>> c;
    for (int i = 0; i < n; ++i) c.emplace_back(Creer<TCommandeNotifEssai>(TLiberationAuto{}));
    return c;
  }
  QStringList LignesTrace() const {
    QFile f(FichierTrace);
    // No file yet counts as no line, so a test can ask before the first trace is written.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  }

  std::unique_ptr<QCoreApplication> Application;
  THorlogeManuelle Horloge{45000.5};
  QTcpServer Ecoute;
  QTcpSocket SocketServeur;
  QTcpSocket* SocketClient = nullptr;
  IPtr<TTransportTcpEssai> Serveur, Client;
  IPtr<TInterlocuteurReseau> VersClient, VersServeur;
  QTemporaryDir Dossier;
  QString FichierTrace;
};

TEST_F(NotificateurClients, LeGroupementAttendLeSeuilOuLaFin) {
  TNotificateurClients notificateur(VersClient.get(), 3, 2);
  notificateur.DebutGroupement();
  notificateur.Notifier(Commandes(3));
  EXPECT_EQ(notificateur.EnAttente(), 3);  // not above the threshold
  notificateur.Notifier(Commandes(1));     // above: one batch of exactly 2 leaves
  // 3 + 1 = 4 exceeds the threshold of 3, so 2 leave and 4 - 2 = 2 stay.
  EXPECT_EQ(notificateur.EnAttente(), 2);
  AttendreExecutions(2);
  // AttendreExecutions stops at 2; these extra turns give a surplus command the time to arrive
  // before the count is checked.
  Pomper();
  EXPECT_EQ(ExecutionsNotif, 2);
  EXPECT_TRUE(LignesTrace().isEmpty());
  // Sends the remaining 2 and writes the trace line, which counts the 4 of the whole group rather
  // than the last batch.
  notificateur.FinGroupement();
  AttendreExecutions(4);
  EXPECT_EQ(ExecutionsNotif, 4);
  EXPECT_EQ(LignesTrace(), QStringList({"Temps passé à notifier les clients de 4 modifications : 0 ms"}));
  EXPECT_FALSE(notificateur.EnGroupement());
}

TEST_F(NotificateurClients, HorsGroupementToutPartEtSeTrace) {
  // Neither the threshold of 100 nor the batch of 10 is reached, so the commands leave because no
  // group is open.
  TNotificateurClients notificateur(VersClient.get(), 100, 10);
  notificateur.Notifier(Commandes(3));
  EXPECT_EQ(notificateur.EnAttente(), 0);
  AttendreExecutions(3);
  EXPECT_EQ(ExecutionsNotif, 3);
  notificateur.Notifier(Commandes(1));
  notificateur.Envoyer(1);  // empty queue: nothing
  AttendreExecutions(4);
  EXPECT_EQ(ExecutionsNotif, 4);
  // Two lines for two calls of Notifier: the sending on an empty queue left none.
  EXPECT_EQ(LignesTrace(), QStringList({"Temps passé à notifier les clients de 3 modifications : 0 ms",
                                        "Temps passé à notifier les clients de 1 modifications : 0 ms"}));
  notificateur.DebutGroupement();
  notificateur.Notifier(Commandes(2));
  notificateur.Envoyer(1);  // the oldest, alone
  AttendreExecutions(5);
  EXPECT_EQ(ExecutionsNotif, 5);
  EXPECT_EQ(notificateur.EnAttente(), 1);
  notificateur.FinGroupement();
  AttendreExecutions(6);
  EXPECT_EQ(ExecutionsNotif, 6);
}

class TSessionActivable : public TNetSessionDeTravail {
 public:
  using TNetSessionDeTravail::TNetSessionDeTravail;

 protected:
  bool PeutActiver() override { return true; }
};

class TEcouteSession {
 public:
  // Reads the state during the event, so the list also shows that the session has changed before
  // its listeners are called.
  void Changement(ISessionDeTravail* session) { Etats << session->EstActive(); }
  QList<bool> Etats;
};

TEST(SessionDeTravail, ActivationEtEvenement) {
  TMulticastEventsManager evenements;
  TEcouteSession ecoute;
  evenements.Event<TSessionDeTravailChangeEvent>().Add(&ecoute, &TEcouteSession::Changement);
  IPtr<ISessionDeTravail> base(Creer<TNetSessionDeTravail>(&evenements, nullptr));
  base->Activer();
  EXPECT_FALSE(base->EstActive());  // the base class never activates
  IPtr<ISessionDeTravail> session(Creer<TSessionActivable>(&evenements, nullptr));
  session->Desactiver();
  session->Activer();
  session->Activer();
  session->Desactiver();
  // Deactivating an inactive session and activating an active one raise no event, and neither did
  // the base session, so the four calls leave two entries.
  EXPECT_EQ(ecoute.Etats, QList<bool>({true, false}));
}

}  // namespace
