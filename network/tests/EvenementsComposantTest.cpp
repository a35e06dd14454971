// The server component's events and their publication, with real sockets
// on loopback: activation, deactivation asked, connections, user-base
// changes, and a peer whose connection resets.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "foundation/application/MessageSimple.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/tests/OutilsEssais.h"
#include "network/composant/BRServeur.h"
#include "network/composant/ServeurPublie.h"
#include "network/tests/PairEssai.h"
#include "userbase/notification/GlobalesNotificationBaseUtilisateurs.h"

namespace {

using Evt = TypeEvenementClientServeur;

struct TMessageAvecDelai {
  QString Texte;
  int DelaiMs = 0;
};

// Stands in for the message display: it shows nothing and records the delayed messages, so a test
// can check their text and duration.
class TMessagesAvecDelaiEssai : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  // The vector is borrowed, not owned: it must outlive this object, which the message stack keeps.
  explicit TMessagesAvecDelaiEssai(std::vector<TMessageAvecDelai>* messages) : TImplemente(true), FMessages(messages) {}
  // Answers Ok at once, since a real dialog would block the test.
  int AfficherMessage(bool, const QString&, const QString&, int8_t, uint8_t, QWidget*, bool, bool) override {
    return ResultatModal::Ok;
  }
  void AfficherMessageAvecDelai(const QString& message, const QString&, int delaiMs, int8_t, uint8_t, bool) override {
    FMessages->push_back({message, delaiMs});
  }
  bool GetOption() override { return false; }

 private:
  std::vector<TMessageAvecDelai>* FMessages;
};

// A connection to the server that the peer resets (an RST, not a close).
class TConnexionRompue {
 public:
  // On loopback the system completes the connection from the listen queue, so this can return
  // before the server has accepted it. Tests therefore wait for the server's own event before they
  // go on.
  explicit TConnexionRompue(uint16_t port) {
    FSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_port = htons(port);
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    Connectee = ::connect(FSocket, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0;
  }
  // Without Rompre this is an ordinary close, which the server sees as an end of stream and not as
  // an error.
  ~TConnexionRompue() {
    if (FSocket >= 0) ::close(FSocket);
  }
  void Rompre() {
    // Lingering switched on with a zero timeout makes close drop the connection with an RST, so
    // the server's read fails with ECONNRESET. The option must be set before the close.
    const linger l{1, 0};
    ::setsockopt(FSocket, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    ::close(FSocket);
    // Keeps the destructor from closing a descriptor number the system may have given to another
    // socket since.
    FSocket = -1;
  }
  bool Connectee = false;

 private:
  int FSocket = -1;
};

// The fixture owns a server bound to loopback and logs what it publishes in Publies, in order.
// Tests act on the server, or on a raw socket connected to it, wait with AttendreQue where the
// effect comes later, then read the log through Arguments.
class EvenementsComposant : public testing::Test {
 protected:
  // Qt allows one application object per process, so the whole suite shares it instead of making
  // one per test.
  static void SetUpTestSuite() { Qt = CreerApplicationQtEssai<QCoreApplication>(); }
  static void TearDownTestSuite() { Qt.reset(); }
  void SetUp() override {
    // The addresses are set before any activation, because the listening sockets are bound to them
    // at that point.
    S.GetTransportTcp()->AdresseLocale = QStringLiteral("127.0.0.1");
    S.GetTransportUdp()->AdresseLocale = QStringLiteral("127.0.0.1");
    // The empty path subscribes to all events; the first element of the path received is the
    // event's name, which Arguments compares.
    S.GetPublisher()->Abonner({}, [this](const QStringList& chemin, const QVariant& argument) {
      Publies.push_back({chemin.value(0), argument});
    });
  }
  void TearDown() override {
    S.DesactiverTransports(TypeModeDeconnexionApplicatif::MDA_Aucun, 0, true);
    // The message stack is registered globally and its recorder points to this fixture's Messages,
    // so it is removed before the fixture goes away.
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  }
  // Returns the arguments in publication order, so front() is the oldest, and an empty result
  // means the event was not published.
  std::vector<QVariant> Arguments(Evt evenement) const {
    std::vector<QVariant> trouves;
    for (const auto& [nom, argument] : Publies)
      if (nom == NomEvenementClientServeur(evenement)) trouves.push_back(argument);
    return trouves;
  }
  void EmpilerMessages() {
    IPtr<IPileGestionMessageSimple> pile(Creer<TPileGestionMessageSimple>());
    AjouterService<IPileGestionMessageSimple>(pile.get());
    pile->Empiler(Creer<TMessagesAvecDelaiEssai>(&Messages));
  }
  // A peer connects, then resets its connection; the server reads the reset.
  void ConnexionRompue() {
    std::vector<int32_t> connectes;
    S.GetTransportTcp()->SurConnexion = [&](TCommunicationTcpServeur*, int32_t id) { connectes.push_back(id); };
    // The server must already be active here, otherwise there is no listening port to connect to.
    TConnexionRompue connexion(S.GetTransportTcp()->GetPortEcoute());
    ASSERT_TRUE(connexion.Connectee);
    // The reset has to hit a connection the server already holds, so its acceptance is awaited
    // first.
    ASSERT_TRUE(AttendreQue([&] { return !connectes.empty(); }));
    connexion.Rompre();
    ASSERT_TRUE(AttendreQue([&] { return !Arguments(Evt::ECS_OnErreurSocketTCP).empty(); }));
  }

  static inline std::unique_ptr<QCoreApplication> Qt;
  // Before the server: its destructor still publishes.
  std::vector<std::pair<QString, QVariant>> Publies;
  std::vector<TMessageAvecDelai> Messages;
  // A member and not a local of the test, because the subscriber that reads it is still registered
  // when TearDown deactivates the server again.
  bool RefuserArret = false;
  TBRServeur S;
};

TEST_F(EvenementsComposant, LActivationEtLArretSontPubliesEtUnAbonnePeutRefuserLArret) {
  // Returning false vetoes the activation: the refusal is published once and no change of
  // activation is.
  S.SurRequeteActivation = [](TBRClientServeur*) { return false; };
  EXPECT_FALSE(S.ActiverTransports(DrapeauxTransports::Tcp));
  EXPECT_EQ(Arguments(Evt::ECS_OnRefusActivation).size(), 1u);
  EXPECT_TRUE(Arguments(Evt::ECS_OnChangementActivationTcp).empty());

  S.SurRequeteActivation = nullptr;
  ASSERT_TRUE(S.ActiverTransports(DrapeauxTransports::Tcp));
  EXPECT_EQ(Arguments(Evt::ECS_OnChangementActivationTcp).size(), 1u);

  RefuserArret = true;
  S.GetPublisher()->Abonner(TPublisherClientServeur::EvenementClientServeur(Evt::ECS_QueryDesactivation),
                            [this](const QStringList&, const QVariant& argument) {
                              // The argument carries a pointer to the answer, so a subscriber
                              // refuses by writing false through it; leaving it alone consents, as
                              // the second attempt shows.
                              if (RefuserArret) *argument.value<bool*>() = false;
                            });
  S.DesactiverTransports(TypeModeDeconnexionApplicatif::MDA_Aucun, DrapeauxTransports::Tcp, false);
  EXPECT_TRUE(S.EstTcpActif());
  RefuserArret = false;
  S.DesactiverTransports(TypeModeDeconnexionApplicatif::MDA_Aucun, DrapeauxTransports::Tcp, false);
  EXPECT_FALSE(S.EstTcpActif());
  // Both attempts ask the question, but only the accepted one changes the activation: one change
  // for the start and one for the stop make 2.
  EXPECT_EQ(Arguments(Evt::ECS_QueryDesactivation).size(), 2u);
  EXPECT_EQ(Arguments(Evt::ECS_OnChangementActivationTcp).size(), 2u);
}

TEST_F(EvenementsComposant, UneConnexionEtUnChangementDeLaBaseSontPublies) {
  std::vector<std::pair<TypeGenreModif, uint32_t>> changements;
  S.SurChangementGroupesUtilisateurs = [&](TBRClientServeur*, TypeGenreModif genre, uint32_t ident) {
    changements.push_back({genre, ident});
  };
  // These notifications reach the component although it has not been activated yet.
  NotifierChangementGroupesUtilisateurs(nullptr, TypeGenreModif::GM_Modification, 42);
  ASSERT_EQ(changements.size(), 1u);
  EXPECT_EQ(changements[0], std::make_pair(TypeGenreModif::GM_Modification, 42u));
  NotifierChangementProfilsServeurs(nullptr, TypeGenreModif::GM_Suppression, 7);
  const std::vector<QVariant> base = Arguments(Evt::ECS_OnChangementBaseUtilisateurs);
  // Group and profile changes are published under the same event, with the ident alone as
  // argument: 42, then 7.
  ASSERT_EQ(base.size(), 2u);
  EXPECT_EQ(base[0].toUInt(), 42u);
  EXPECT_EQ(base[1].toUInt(), 7u);

  ASSERT_TRUE(S.ActiverServeur());
  std::vector<int32_t> connectes;
  S.SurChangementClientsConnectes = [&](uint32_t, TypeGenreChangementClientsConnectes changement, int32_t id) {
    if (changement == TypeGenreChangementClientsConnectes::GCCC_Creation) connectes.push_back(id);
  };
  TConnexionRompue connexion(S.GetTransportTcp()->GetPortEcoute());
  ASSERT_TRUE(AttendreQue([&] { return !connectes.empty(); }));
  // The table's creation at activation, then the connection.
  std::vector<QVariantList> publies;
  for (const QVariant& v : Arguments(Evt::ECS_OnChangementClientsConnectes)) publies.push_back(v.toList());
  // The peer stays connected until the end of the test, so no removal can add a third entry.
  ASSERT_EQ(publies.size(), 2u);
  EXPECT_EQ(publies[0], QVariantList({0u, int(TypeGenreChangementClientsConnectes::GCCC_Initialisation), 0}));
  EXPECT_EQ(publies[1], QVariantList({0u, int(TypeGenreChangementClientsConnectes::GCCC_Creation), connectes.front()}));
}

TEST_F(EvenementsComposant, UneConnexionRompueEstMontreeCinqSecondesEtPubliee) {
  EmpilerMessages();
  ASSERT_TRUE(S.ActiverServeur());
  // A failed ASSERT inside the helper only leaves the helper; this wrapper stops the test as well.
  ASSERT_NO_FATAL_FAILURE(ConnexionRompue());
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].Texte,
            "Une erreur réseau est survenue (\"Erreur de lecture\" sur le socket \"127.0.0.1\").\n"
            "Vérifier les paramètres de communication et l'état des applications.");
  EXPECT_EQ(Messages[0].DelaiMs, 5000);
  const TypeMsgErreurSocketTCP erreur = Arguments(Evt::ECS_OnErreurSocketTCP).front().value<TypeMsgErreurSocketTCP>();
  EXPECT_EQ(erreur.ErrorEvent, int(TErrorEvent::eeReceive));
  EXPECT_EQ(erreur.Adresse, "127.0.0.1");
  EXPECT_EQ(S.GetTransportTcp()->CodeErreur(), 0);  // handled
  // The record may leave the table after the error was published, so its removal is awaited rather
  // than checked at once.
  EXPECT_TRUE(AttendreQue([&] { return S.GetTransportTcp()->GetConnexions()->NombreArticles() == 0; }));
}

TEST_F(EvenementsComposant, UnGestionnaireDErreurSocketRemplaceLeMessage) {
  EmpilerMessages();
  std::vector<std::pair<int, TErrorEvent>> erreurs;
  // With this handler set no message is shown, but the event is still published. The code comes by
  // reference; as it is left alone here, CodeErreur keeps ECONNRESET, where the previous test
  // finds 0.
  S.SurErreurSocket = [&](TBRClientServeur*, int, int& code, TErrorEvent genre) { erreurs.push_back({code, genre}); };
  ASSERT_TRUE(S.ActiverServeur());
  ASSERT_NO_FATAL_FAILURE(ConnexionRompue());
  EXPECT_TRUE(Messages.empty());
  ASSERT_EQ(erreurs.size(), 1u);
  EXPECT_EQ(erreurs[0], std::make_pair(int(ECONNRESET), TErrorEvent::eeReceive));
  EXPECT_EQ(S.GetTransportTcp()->CodeErreur(), ECONNRESET);  // the handler left it
  EXPECT_EQ(Arguments(Evt::ECS_OnErreurSocketTCP).size(), 1u);
}

TEST_F(EvenementsComposant, IServeurDonneLeComposantEtSesConnexions) {
  std::vector<std::pair<int32_t, QString>> basesDemandees;
  // The published object works on S itself, so changes made through either are seen by the other.
  // The callback receives the requests for another base.
  IPtr<IServeur> serveur(Creer<TServeurPublie>(
      S, [&](int32_t ident, TypeGenreBaseDemandee, const QString& base) { basesDemandees.push_back({ident, base}); }));
  EXPECT_EQ(serveur->GetPublisher(), S.GetPublisher());
  EXPECT_FALSE(serveur->EstActif());
  // Set before the activation, which then starts the server without UDP.
  serveur->SetActivationUdp(false);
  ASSERT_TRUE(serveur->ActiverServeur());
  EXPECT_TRUE(serveur->EstActif());
  EXPECT_FALSE(S.EstActifUdp());
  serveur->SetIdentProfilServeur(12);
  EXPECT_EQ(S.GetIdentProfilServeur(), 12u);

  std::vector<int32_t> connectes;
  S.GetTransportTcp()->SurConnexion = [&](TCommunicationTcpServeur*, int32_t id) { connectes.push_back(id); };
  TConnexionRompue connexion(S.GetTransportTcp()->GetPortEcoute());
  ASSERT_TRUE(AttendreQue([&] { return !connectes.empty(); }));
  const int32_t id = connectes.front();
  // The connection has its own profile ident: it reads back 5 although the server's was set to 12.
  serveur->SetIdentProfilServeurConnexion(id, 5);
  TypeClientIP client;
  ASSERT_TRUE(serveur->LireClientConnecte(id, client));
  EXPECT_EQ(client.IdentProfilServeur, 5u);
  EXPECT_FALSE(serveur->EstUtilisateurConnecte(40));
  uint32_t numero = 0;
  // The connection's id gives its number in the table and a copy of its record. Changes to the
  // copy count only once EcrireConnexion writes it back under that number.
  ASSERT_TRUE(S.GetTransportTcp()->LireConnexion(id, numero, client));
  client.GenreUtilisateur = 0;
  client.IdentUtilisateur = 40;
  client.Statut = TypeStatutConnection::AutoriseConsult;
  S.GetTransportTcp()->EcrireConnexion(numero, client);
  EXPECT_TRUE(serveur->EstUtilisateurConnecte(40));
  // The request is passed on to the callback given at construction, with the connection's id and
  // the base's name.
  serveur->ChangerBaseDemandee(id, TypeGenreBaseDemandee::GBD_BasePubliee, QStringLiteral("base"));
  ASSERT_EQ(basesDemandees.size(), 1u);
  EXPECT_EQ(basesDemandees[0], std::make_pair(id, QStringLiteral("base")));
  serveur->DeconnecterClient(id, TypeModeDeconnexionApplicatif::MDA_Aucun);
  // Checked without waiting: the record is gone as soon as DeconnecterClient returns.
  EXPECT_FALSE(serveur->LireClientConnecte(id, client));
  EXPECT_EQ(serveur->GetClientsConnectes()->NombreArticles(), 0);
}

}  // namespace
