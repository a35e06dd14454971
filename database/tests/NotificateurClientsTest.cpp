// The client notifier over a real socket pair (a small frame of the tests'
// own: code, connection, length, bytes), and the work session.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <cstring>

#include "database/session/NotificateurClients.h"
#include "database/session/SessionDeTravail.h"
#include "foundation/dates/Horloge.h"
#include "foundation/tests/OutilsEssais.h"
#include "serialisation/application/TraceSimple.h"
#include "serialisation/ordres/InterlocuteurReseau.h"
#include "serialisation/ordres/CommandesReseau.h"
#include "serialisation/ordres/EnregistrementOrdres.h"

namespace {

// One end of the pair; counts the frames it receives.
class TTransportNotif : public TCommuniquantOrdres {
 public:
  explicit TTransportNotif(int fd) : FFd(fd), FNotificateur(fd, QSocketNotifier::Read) {
    QObject::connect(&FNotificateur, &QSocketNotifier::activated, [this] { Lire(); });
  }
  ~TTransportNotif() override {
    FNotificateur.setEnabled(false);
    ::close(FFd);
  }
  bool EstConnecte() override { return true; }
  int TramesRecues = 0;

 protected:
  void EnvoyerTrame(uint32_t code, uint32_t connexion, const QByteArray& contenu) override {
    const uint32_t entete[3] = {code, connexion, uint32_t(contenu.size())};
    QByteArray trame(reinterpret_cast<const char*>(entete), sizeof entete);
    trame += contenu;
    qsizetype ecrit = 0;
    while (ecrit < trame.size()) {
      const ssize_t n = ::write(FFd, trame.constData() + ecrit, size_t(trame.size() - ecrit));
      if (n <= 0) throw Exception(QStringLiteral("écriture refusée"));
      ecrit += n;
    }
  }

 private:
  void Lire() {
    char tampon[4096];
    const ssize_t n = ::read(FFd, tampon, sizeof tampon);
    if (n <= 0) return;
    FRecu.append(tampon, n);
    while (FRecu.size() >= 12) {
      uint32_t entete[3];
      std::memcpy(entete, FRecu.constData(), sizeof entete);
      if (FRecu.size() < 12 + qsizetype(entete[2])) return;
      const QByteArray contenu = FRecu.mid(12, entete[2]);
      FRecu.remove(0, 12 + qsizetype(entete[2]));
      ++TramesRecues;
      RecevoirTrame(entete[0], entete[1], contenu);
    }
  }

  int FFd;
  QSocketNotifier FNotificateur;
  QByteArray FRecu;
};

constexpr uint8_t GenreNotif = 3;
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
    DefinirHorloge(&Horloge);
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    Serveur = IPtr<TTransportNotif>(Creer<TTransportNotif>(fds[0]));
    Client = IPtr<TTransportNotif>(Creer<TTransportNotif>(fds[1]));
    VersClient = IPtr<TInterlocuteurReseau>(Creer<TInterlocuteurReseau>(2, GenreNotif, TComportementAsynchrone::Classe()));
    VersClient->SetCommuniquant(Serveur.get());
    VersServeur = IPtr<TInterlocuteurReseau>(Creer<TInterlocuteurReseau>(3, GenreNotif, TComportementAsynchrone::Classe()));
    Client->SetRecepteur(VersServeur.get());
    Client->SetEtatPair(GenreNotif, true);
    Client->OrdresAutorises().Autoriser(GenreNotif, true, {"TCommandeNotifEssai", "TNotificationsReseau"});
    ASSERT_TRUE(Dossier.isValid());
    FichierTrace = Dossier.filePath(QStringLiteral("lenteurs.traces"));
    auto* trace = new TTraceSimple(QString::fromLatin1(TNotificateurClients::NomTrace), false, 1, false, FichierTrace);
    trace->Activer(1);
  }
  void TearDown() override {
    Client->SetRecepteur(nullptr);
    VersClient->SetCommuniquant(nullptr);
    TTraceSimple::Finaliser();
    DefinirHorloge(nullptr);
    VersClient = nullptr;
    VersServeur = nullptr;
    Serveur = nullptr;
    Client = nullptr;
    Application.reset();
  }
  // Runs the loop until the client has read `trames` frames (watchdog: 2000 turns).
  void AttendreTrames(int trames) {
    for (int i = 0; i < 2000 && Client->TramesRecues < trames; ++i)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  static std::vector<TObjetPossede<TCommandeReseau>> Commandes(int n) {
    std::vector<TObjetPossede<TCommandeReseau>> c;
    for (int i = 0; i < n; ++i) c.emplace_back(Creer<TCommandeNotifEssai>(TLiberationAuto{}));
    return c;
  }
  QStringList LignesTrace() const {
    QFile f(FichierTrace);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  }

  std::unique_ptr<QCoreApplication> Application;
  THorlogeManuelle Horloge{45000.5};
  IPtr<TTransportNotif> Serveur, Client;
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
  EXPECT_EQ(notificateur.EnAttente(), 2);
  AttendreTrames(1);
  EXPECT_EQ(Client->TramesRecues, 1);
  EXPECT_EQ(ExecutionsNotif, 2);
  EXPECT_TRUE(LignesTrace().isEmpty());
  notificateur.FinGroupement();
  AttendreTrames(2);
  EXPECT_EQ(Client->TramesRecues, 2);
  EXPECT_EQ(ExecutionsNotif, 4);
  EXPECT_EQ(LignesTrace(), QStringList({"Temps passé à notifier les clients de 4 modifications : 0 ms"}));
  EXPECT_FALSE(notificateur.EnGroupement());
}

TEST_F(NotificateurClients, HorsGroupementToutPartEtSeTrace) {
  TNotificateurClients notificateur(VersClient.get(), 100, 10);
  notificateur.Notifier(Commandes(3));
  EXPECT_EQ(notificateur.EnAttente(), 0);
  AttendreTrames(1);
  EXPECT_EQ(Client->TramesRecues, 1);  // one composite
  EXPECT_EQ(ExecutionsNotif, 3);
  notificateur.Notifier(Commandes(1));
  notificateur.Envoyer(1);  // empty queue: nothing
  AttendreTrames(2);
  EXPECT_EQ(ExecutionsNotif, 4);
  EXPECT_EQ(LignesTrace(), QStringList({"Temps passé à notifier les clients de 3 modifications : 0 ms",
                                        "Temps passé à notifier les clients de 1 modifications : 0 ms"}));
  notificateur.DebutGroupement();
  notificateur.Notifier(Commandes(2));
  notificateur.Envoyer(1);  // the oldest, alone
  AttendreTrames(3);
  EXPECT_EQ(ExecutionsNotif, 5);
  EXPECT_EQ(notificateur.EnAttente(), 1);
  notificateur.FinGroupement();
  AttendreTrames(4);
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
  EXPECT_EQ(ecoute.Etats, QList<bool>({true, false}));
}

}  // namespace
