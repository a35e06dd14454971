// The SMTP client and the HTML mail against a real SMTP server on loopback
// (aiosmtpd, serveur_smtp.py): STARTTLS or TLS from the connection on, AUTH
// LOGIN over TLS, the mail saved by the server compared byte for byte.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include "foundation/journal/Traceur.h"
#include "foundation/tests/ProcessusEssai.h"
#include "messaging/smtp/ClientSmtp.h"
#include "messaging/tests/CourrierEssai.h"
#include "messaging/tests/ServeurSmtpEssai.h"
#include "platform/tests/ServeurHttpTest.h"
#include "platform/tls/SessionTLS.h"

namespace {

using test_smtp::CompteEssai;
using test_smtp::MotDePasseEssai;
using test_smtp::TServeurSmtpEssai;

// Each test starts its own server, whose second argument selects TLS from the first byte (true) or
// STARTTLS (false) and must agree with TLSImplicite in the client's settings. The certificates are
// shared by the whole suite, while the TLS settings are put back after each test.
class ClientSmtpServeur : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The wait steps of the asynchronous client run the thread's event loop.
    if (!QCoreApplication::instance()) {
      // QCoreApplication keeps a reference to argc and uses argv for its whole life, so both are
      // static like the application itself.
      static int argc = 1;
      static char nom[] = "messaging_tests";
      static char* argv[] = {nom, nullptr};
      static QCoreApplication application(argc, argv);
    }
    Certificats = new test_http::TCertificats;
  }
  static void TearDownTestSuite() {
    delete Certificats;
    Certificats = nullptr;
  }
  void SetUp() override {
    // These are static settings of the TLS session class, so they must be in place before a client
    // connects, and TearDown clears them so that later tests in the same program do not inherit
    // them.
    TSessionTLSClient::DefinirFichierAutorites(Certificats->Chemin("ca.pem"));
    TSessionTLSClient::DefinirDossierCertificatsClient(FDossierCertificats.path());
  }
  void TearDown() override {
    TSessionTLSClient::DefinirFichierAutorites(QString());
    TSessionTLSClient::DefinirDossierCertificatsClient(QString());
  }
  static TypeParametresSmtp Parametres(uint16_t port) {
    TypeParametresSmtp p = test_courrier::ParametresEssai();
    p.PortIpServeur = port;
    p.AvecAuthentification = true;
    p.Identifiant = CompteEssai;
    p.MotDePasse = MotDePasseEssai;
    p.TimeOut = 30000;
    return p;
  }
  // Two mails through one connection: the golden one, then a second after RSET.
  void EnvoyerDeux(TClientSmtp& client, const TypeParametresSmtp& p) {
    TCourrierHtml courrier(QStringLiteral("SEP"));
    test_courrier::RemplirCourrierEssai(courrier);
    client.DebutSessionSmtp();
    client.Envoyer(courrier.AdressesDestinataires(), courrier.EntetesEtContenu(p));
    // The body line begins with a dot, which SMTP requires the sender to double and the receiver
    // to strip. The tests then expect ".deux" back unchanged, which checks the doubling from end
    // to end.
    client.Envoyer({QStringLiteral("b@x.fr"), QStringLiteral("c@x.fr")}, QStringLiteral("Subject: 2\r\n\r\n.deux\r\n"));
    client.FinSessionSmtp();
  }

  static test_http::TCertificats* Certificats;
  QTemporaryDir FDossierCertificats;
};

test_http::TCertificats* ClientSmtpServeur::Certificats = nullptr;

TEST_F(ClientSmtpServeur, StartTlsWithAuthenticationDeliversTheGoldenMail) {
  TServeurSmtpEssai serveur(*Certificats, false);
  const TypeParametresSmtp p = Parametres(serveur.Port());
  QStringList trace;
  TCustomTraceur traceur;
  traceur.SetOnTraceChangeEvent([&](TCustomTraceur*, const QString& ligne) { trace.append(ligne); });
  TClientSmtp client(p, &traceur, CreerAttenteRetourAsynchrone());
  try {
    EnvoyerDeux(client, p);
  } catch (const Exception&) {
    // The exception alone does not say where the exchange stopped, so the conversation is printed
    // first and the exception is then passed on to fail the test.
    ADD_FAILURE() << trace.join(QLatin1Char('\n')).toStdString();
    throw;
  }
  EXPECT_EQ(serveur.Courrier(1).toStdString(), test_courrier::TexteCourrierEssai());
  EXPECT_EQ(serveur.Enveloppe(1).toStdString(), "jd@ecole.fr\na@x.fr\n");
  EXPECT_EQ(serveur.Courrier(2).toStdString(), "Subject: 2\r\n\r\n.deux\r\n");
  EXPECT_EQ(serveur.Enveloppe(2).toStdString(), "jd@ecole.fr\nb@x.fr\nc@x.fr\n");
  const QString tout = trace.join(QLatin1Char('\n'));
  EXPECT_TRUE(tout.contains(QStringLiteral(">> STARTTLS"))) << tout.toStdString();
  EXPECT_TRUE(tout.contains(QStringLiteral(">> RSET")));
  EXPECT_TRUE(tout.contains(QStringLiteral("Info TLS : ")));
  // AUTH LOGIN sends the account and the password in Base64, so the trace is searched for the
  // encoded forms as well as the plain password.
  EXPECT_FALSE(tout.contains(MotDePasseEssai));
  EXPECT_FALSE(tout.contains(QString::fromLatin1(MotDePasseEssai.toLatin1().toBase64())));
  EXPECT_FALSE(tout.contains(QString::fromLatin1(CompteEssai.toLatin1().toBase64())));
}

TEST_F(ClientSmtpServeur, ImplicitTlsInBlockingMode) {
  TServeurSmtpEssai serveur(*Certificats, true);
  TypeParametresSmtp p = Parametres(serveur.Port());
  p.TLSImplicite = true;
  // The empty wait object puts the client in blocking mode, so no event loop is involved here.
  TClientSmtp client(p, nullptr, {});
  EnvoyerDeux(client, p);
  EXPECT_EQ(serveur.Courrier(1).toStdString(), test_courrier::TexteCourrierEssai());
  EXPECT_EQ(serveur.Courrier(2).toStdString(), "Subject: 2\r\n\r\n.deux\r\n");
}

TEST_F(ClientSmtpServeur, WrongPasswordFailsTheSession) {
  TServeurSmtpEssai serveur(*Certificats, false);
  TypeParametresSmtp p = Parametres(serveur.Port());
  p.MotDePasse = QStringLiteral("faux");
  TClientSmtp client(p, nullptr, CreerAttenteRetourAsynchrone());
  try {
    client.DebutSessionSmtp();
    FAIL() << "accepted";
  } catch (const Exception& e) {
    // Only the start is compared: 535 is the SMTP code for refused credentials, and the words
    // after it belong to the server.
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Echec de l'échange SMTP. Message du serveur : 535")))
        << e.what();
  }
  // Ending a session that failed to open must not throw, since an exception here would fail the
  // test.
  client.FinSessionSmtp();
}

TEST_F(ClientSmtpServeur, UntrustedServerIsRefused) {
  TServeurSmtpEssai serveur(*Certificats, true);
  // Replaces the authority set by SetUp before the client connects, so the server's certificate no
  // longer leads to a trusted one.
  TSessionTLSClient::DefinirFichierAutorites(Certificats->Chemin("client.pem"));
  TypeParametresSmtp p = Parametres(serveur.Port());
  p.TLSImplicite = true;
  TClientSmtp client(p, nullptr, {});
  try {
    client.DebutSessionSmtp();
    FAIL() << "accepted";
  } catch (const ESessionTLS& e) {
    // The hexadecimal code is left out of the comparison; only the message's fixed beginning
    // counts.
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Impossible de sécuriser l'échange avec TLS (0x"))) << e.what();
  }
}

TEST_F(ClientSmtpServeur, ConnectionTest) {
  TServeurSmtpEssai serveur(*Certificats, false);
  TClientSmtp client(Parametres(serveur.Port()), nullptr, CreerAttenteRetourAsynchrone());
  EXPECT_NO_THROW(client.Tester());
}

}  // namespace
