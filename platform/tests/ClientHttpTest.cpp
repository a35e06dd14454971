#include "platform/http/ClientHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <thread>

#include <gtest/gtest.h>

#include "foundation/tests/ImpressionQt.h"
#include "foundation/tests/OutilsEssais.h"
#include "platform/http/UrlDecomposee.h"
#include "platform/tests/ServeurHttpTest.h"

namespace {

using test_http::TCertificats;
using test_http::TServeurHttp;

QByteArray Get(uint16_t port, const QString& chemin, bool https = false) {
  TClientHttp client(nullptr, port, QStringLiteral("127.0.0.1"));
  TRequeteHttp requete(client, QStringLiteral("GET"), chemin, https);
  requete.Executer();
  return requete.Reponse();
}

uint32_t CodeDeLEchec(const std::function<void()>& action) {
  try {
    action();
  } catch (const EExceptionWinhttp& e) {
    return e.Code();
  }
  ADD_FAILURE() << "no EExceptionWinhttp";
  return 0xFFFFFFFF;
}

// A port on 127.0.0.1 that refuses connections: bound, never listening.
class TPortFerme {
 public:
  TPortFerme() {
    FSocket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(FSocket, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse);
    socklen_t longueur = sizeof adresse;
    ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&adresse), &longueur);
    FPort = ntohs(adresse.sin_port);
  }
  ~TPortFerme() { ::close(FSocket); }
  uint16_t Port() const { return FPort; }

 private:
  int FSocket = -1;
  uint16_t FPort = 0;
};

class ClientHttp : public testing::Test {
 protected:
  static void SetUpTestSuite() { test_http::SansProxy(); }
  void SetUp() override { FQt = CreerApplicationQtEssai<QCoreApplication>(); }
  void TearDown() override {
    TSingletonSessionWinHttp::DefinirFichierAutorites(QString());
    TSingletonSessionWinHttp::Finaliser();
  }
  std::unique_ptr<QCoreApplication> FQt;  // the asynchronous waits process its events
};

TEST_F(ClientHttp, UnGetSynchroneDonneLeStatutLeTypeEtLeCorps) {
  TServeurHttp serveur;
  TClientHttp client(nullptr, serveur.Port(), QStringLiteral("127.0.0.1"));
  TRequeteHttp requete(client, QStringLiteral("GET"), QStringLiteral("/texte"), false);
  requete.Executer();
  EXPECT_EQ(requete.StatutReponse(), QStringLiteral("200"));
  EXPECT_EQ(requete.StrStatutReponse(), QStringLiteral("OK"));
  EXPECT_EQ(requete.TypeMimeReponse(), QStringLiteral("text/plain; charset=utf-8"));
  EXPECT_EQ(requete.GetEnteteReponse(NiveauxEnteteHttp::LongueurContenu), QStringLiteral("7"));
  EXPECT_EQ(requete.GetEnteteReponse(NiveauxEnteteHttp::Version), QStringLiteral("HTTP/1.1"));
  EXPECT_TRUE(
      requete.GetEnteteReponse(NiveauxEnteteHttp::EntetesBruts).startsWith(QStringLiteral("HTTP/1.1 200 OK\r\n")));
  EXPECT_EQ(requete.Reponse(), QByteArray("Bonjour"));
}

TEST_F(ClientHttp, UnStatutDErreurNEstPasUnEchec) {
  TServeurHttp serveur;
  TClientHttp client(nullptr, serveur.Port(), QStringLiteral("127.0.0.1"));
  TRequeteHttp requete(client, QStringLiteral("GET"), QStringLiteral("/statut/404"), false);
  requete.Executer();
  EXPECT_EQ(requete.StatutReponse(), QStringLiteral("404"));
  EXPECT_EQ(requete.StrStatutReponse(), QStringLiteral("Not Found"));
}

TEST_F(ClientHttp, UneReponseVideLaisseLeCorpsVide) {
  TServeurHttp serveur;
  EXPECT_TRUE(Get(serveur.Port(), QStringLiteral("/vide")).isEmpty());
}

TEST_F(ClientHttp, EnvoieLeVerbeLesEntetesDonnesEtLeCorps) {
  TServeurHttp serveur;
  TClientHttp client(nullptr, serveur.Port(), QStringLiteral("127.0.0.1"));
  TRequeteHttp requete(client, QStringLiteral("PUT"), QStringLiteral("/echo"), false);
  requete.Executer(QByteArray("corps\0binaire", 13), QStringLiteral("X-Essai: 1\r\nX-Autre: deux\r\n"));
  const QByteArray echo = requete.Reponse();
  EXPECT_TRUE(echo.startsWith("PUT\n")) << echo.toStdString();
  EXPECT_TRUE(echo.contains("X-Essai: 1\r\n"));
  EXPECT_TRUE(echo.contains("X-Autre: deux\r\n"));
  EXPECT_TRUE(echo.contains("User-Agent: platform_tests\r\n"));
  // Nothing that was not asked for.
  EXPECT_FALSE(echo.contains("Content-Type"));
  EXPECT_FALSE(echo.contains("Expect"));
  EXPECT_FALSE(echo.contains("Accept"));
  EXPECT_TRUE(echo.endsWith(QByteArray("\r\n\r\ncorps\0binaire", 17)));
}

TEST_F(ClientHttp, SuitLesRedirections) {
  TServeurHttp serveur;
  EXPECT_EQ(Get(serveur.Port(), QStringLiteral("/redirige?vers=/texte")), QByteArray("Bonjour"));
}

TEST_F(ClientHttp, UnEnteteMalFormeEstRefuseAvantLEnvoi) {
  TServeurHttp serveur;
  TClientHttp client(nullptr, serveur.Port(), QStringLiteral("127.0.0.1"));
  TRequeteHttp requete(client, QStringLiteral("GET"), QStringLiteral("/texte"), false);
  EXPECT_EQ(CodeDeLEchec([&] { requete.Executer({}, QStringLiteral("sans deux points")); }),
            CodesWinHttp::EnteteInvalide);
  EXPECT_EQ(Get(serveur.Port(), QStringLiteral("/journal")), QByteArray());
}

TEST_F(ClientHttp, DesIdentifiantsNePartentJamaisEnClair) {
  TServeurHttp serveur;
  TClientHttp client(nullptr, serveur.Port(), QStringLiteral("127.0.0.1"));
  TRequeteHttp requete(client, QStringLiteral("GET"), QStringLiteral("/protege"), false);
  try {
    requete.Executer({}, QStringLiteral("Authorization: Basic a3Y6c2VjcmV0"));
    ADD_FAILURE() << "sent in clear";
  } catch (const EExceptionWinhttp& e) {
    EXPECT_EQ(e.Code(), CodesWinHttp::EchecSecurite);
    EXPECT_FALSE(e.Message().contains(QStringLiteral("a3Y6c2VjcmV0")));
  }
  EXPECT_EQ(Get(serveur.Port(), QStringLiteral("/journal")), QByteArray());
}

TEST_F(ClientHttp, LesEchecsDonnentLeurCodeWinHttp) {
  TServeurHttp serveur;
  TPortFerme ferme;
  EXPECT_EQ(CodeDeLEchec([&] { Get(ferme.Port(), QStringLiteral("/")); }), CodesWinHttp::ConnexionImpossible);
  // Fewer bytes than announced.
  EXPECT_EQ(CodeDeLEchec([&] { Get(serveur.Port(), QStringLiteral("/tronque")); }), 0u);
  TClientHttp client(nullptr, serveur.Port(), QStringLiteral("127.0.0.1"));
  TRequeteHttp requete(client, QStringLiteral("GET"), QStringLiteral("/texte"), false);
  requete.DefinirTailleMaximaleReponse(3);
  EXPECT_EQ(CodeDeLEchec([&] { requete.Executer(); }), CodesWinHttp::ReponseTropGrande);
}

TEST_F(ClientHttp, UnEnteteTropLongNEstPasLu) {
  TServeurHttp serveur;
  TClientHttp client(nullptr, serveur.Port(), QStringLiteral("127.0.0.1"));
  TRequeteHttp requete(client, QStringLiteral("GET"), QStringLiteral("/long-entete"), false);
  requete.Executer();
  EXPECT_EQ(requete.StatutReponse(), QStringLiteral("200"));
  EXPECT_TRUE(requete.GetEnteteReponse(NiveauxEnteteHttp::EntetesBruts).isEmpty());
}

class ClientHttps : public ClientHttp {
 protected:
  static void SetUpTestSuite() {
    ClientHttp::SetUpTestSuite();
    Certificats = std::make_unique<TCertificats>();
  }
  static void TearDownTestSuite() { Certificats.reset(); }
  static QStringList Tls() { return {"--tls", Certificats->Chemin("serveur.pem"), Certificats->Chemin("serveur.key")}; }
  static void FaireConfiance() { TSingletonSessionWinHttp::DefinirFichierAutorites(Certificats->Chemin("ca.pem")); }
  static inline std::unique_ptr<TCertificats> Certificats;
};

TEST_F(ClientHttps, UnServeurDeConfianceRepond) {
  TServeurHttp serveur(Tls());
  FaireConfiance();
  EXPECT_EQ(Get(serveur.Port(), QStringLiteral("/texte"), true), QByteArray("Bonjour"));
}

TEST_F(ClientHttps, UnCertificatInconnuEstRefuse) {
  TServeurHttp serveur(Tls());
  EXPECT_EQ(CodeDeLEchec([&] { Get(serveur.Port(), QStringLiteral("/texte"), true); }), CodesWinHttp::EchecSecurite);
}

TEST_F(ClientHttps, UneRedirectionVersHttpEnClairEstRefusee) {
  TServeurHttp securise(Tls());
  TServeurHttp clair;
  FaireConfiance();
  const QString vers = QStringLiteral("http://127.0.0.1:%1/texte").arg(clair.Port());
  EXPECT_NE(CodeDeLEchec([&] { Get(securise.Port(), QStringLiteral("/redirige?vers=") + vers, true); }), 0u);
  EXPECT_EQ(Get(clair.Port(), QStringLiteral("/journal")), QByteArray());
}

TEST_F(ClientHttps, LeCertificatClientEstLuDUnFichierPem) {
  TServeurHttp serveur(Tls() + QStringList{"--ca", Certificats->Chemin("ca.pem")});
  FaireConfiance();
  TClientHttp client(nullptr, serveur.Port(), QStringLiteral("127.0.0.1"));
  {
    TRequeteHttp requete(client, QStringLiteral("GET"), QStringLiteral("/client"), true);
    requete.AjouterCertificatClient(Certificats->Chemin("client-complet.pem"));
    requete.Executer();
    EXPECT_EQ(requete.Reponse(), QByteArray("poste-kv"));
  }
  {
    TRequeteHttp requete(client, QStringLiteral("GET"), QStringLiteral("/client"), true);
    requete.AjouterCertificatClient(Certificats->Chemin("client.pem"), Certificats->Chemin("client.key"));
    requete.Executer();
    EXPECT_EQ(requete.Reponse(), QByteArray("poste-kv"));
  }
  {
    TRequeteHttp requete(client, QStringLiteral("GET"), QStringLiteral("/client"), true);
    EXPECT_NE(CodeDeLEchec([&] { requete.Executer(); }), 0u);
  }
}

TEST_F(ClientHttps, UnCertificatClientSansCleOuIlliibleEstRefuse) {
  TClientHttp client(nullptr, 443, QStringLiteral("127.0.0.1"));
  TRequeteHttp requete(client, QStringLiteral("GET"), QStringLiteral("/"), true);
  EXPECT_EQ(CodeDeLEchec([&] { requete.AjouterCertificatClient(Certificats->Chemin("client.pem")); }),
            CodesWinHttp::CertificatSansCle);
  EXPECT_EQ(CodeDeLEchec([&] { requete.AjouterCertificatClient(Certificats->Chemin("absent.pem")); }),
            CodesWinHttp::CleCertificatInaccessible);
}

// Asynchronous requests: the worker thread carries them, the test's thread waits.
class ClientHttpAsynchrone : public ClientHttp {};

TEST_F(ClientHttpAsynchrone, UnGetAsynchroneDonneLaReponse) {
  TServeurHttp serveur;
  TClientHttp client(CreerAttenteRetourAsynchrone(), serveur.Port(), QStringLiteral("127.0.0.1"));
  TRequeteHttp requete(client, QStringLiteral("GET"), QStringLiteral("/texte"), false);
  requete.Executer();
  EXPECT_EQ(requete.StatutReponse(), QStringLiteral("200"));
  EXPECT_EQ(requete.Reponse(), QByteArray("Bonjour"));
}

TEST_F(ClientHttpAsynchrone, LAttenteTraiteLesEvenementsDeLApplication) {
  TServeurHttp serveur;
  TClientHttp client(CreerAttenteRetourAsynchrone(), serveur.Port(), QStringLiteral("127.0.0.1"));
  TRequeteHttp requete(client, QStringLiteral("GET"), QStringLiteral("/attente"), false);
  // The server answers /attente only once /liberer came: from an event handled during the wait.
  bool evenementTraite = false;
  QTimer::singleShot(0, [&] {
    evenementTraite = true;
    Get(serveur.Port(), QStringLiteral("/liberer"));
  });
  requete.Executer();
  EXPECT_TRUE(evenementTraite);
  EXPECT_EQ(requete.Reponse(), QByteArray("libere"));
}

TEST_F(ClientHttpAsynchrone, UneAttenteInterrompueLeveEAbort) {
  TServeurHttp serveur;
  const IPtr<IAttenteRetourAsynchrone> attente = CreerAttenteRetourAsynchrone();
  TClientHttp client(attente, serveur.Port(), QStringLiteral("127.0.0.1"));
  {
    TRequeteHttp requete(client, QStringLiteral("GET"), QStringLiteral("/attente"), false);
    QTimer::singleShot(0, [&] { attente->Interrompre(); });
    try {
      requete.Executer();
      ADD_FAILURE() << "not interrupted";
    } catch (const EAbort& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("Le traitement a été interrompu."));
    }
  }  // freed while the server still holds the answer
  EXPECT_EQ(Get(serveur.Port(), QStringLiteral("/liberer")), QByteArray("ok"));
}

TEST_F(ClientHttpAsynchrone, UnEchecEstLeveDansLeThreadQuiAttend) {
  TPortFerme ferme;
  TClientHttp client(CreerAttenteRetourAsynchrone(), ferme.Port(), QStringLiteral("127.0.0.1"));
  TRequeteHttp requete(client, QStringLiteral("GET"), QStringLiteral("/"), false);
  EXPECT_EQ(CodeDeLEchec([&] { requete.Executer(); }), CodesWinHttp::ConnexionImpossible);
}

TEST_F(ClientHttpAsynchrone, PlusieursRequetesSeSuivent) {
  TServeurHttp serveur;
  TClientHttp client(CreerAttenteRetourAsynchrone(), serveur.Port(), QStringLiteral("127.0.0.1"));
  for (int i = 0; i < 5; ++i) {
    TRequeteHttp requete(client, QStringLiteral("POST"), QStringLiteral("/echo"), false);
    requete.Executer(QByteArray::number(i));
    EXPECT_TRUE(requete.Reponse().endsWith("\r\n\r\n" + QByteArray::number(i)));
  }
}

}  // namespace

namespace {

TEST_F(ClientHttps, LAuthentificationBasiquePasseSurHttps) {
  TServeurHttp serveur(Tls());
  FaireConfiance();
  TypeUrlDecomposee url;
  url.SetUrlComplete(QStringLiteral("https://kv:secret@127.0.0.1:%1/protege").arg(serveur.Port()));
  TClientHttp client(nullptr, url.PortIp, url.NomServeur);
  TRequeteHttp requete(client, QStringLiteral("GET"), url.ParamUrl, url.Https);
  requete.Executer({}, url.AutentificationBasique());
  EXPECT_EQ(requete.StatutReponse(), QStringLiteral("200"));
  EXPECT_EQ(requete.Reponse(), QByteArray("entre"));
}

}  // namespace
