#pragma once
// The loopback SMTP server of the mail tests (serveur_smtp.py, aiosmtpd):
// STARTTLS or TLS from the connection on, AUTH LOGIN over TLS for one
// throwaway account, recipients beginning with "refuse" refused, every
// mail saved. One per test; stopped with the object.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include <gtest/gtest.h>

#include "foundation/tests/ProcessusEssai.h"
#include "platform/tests/ServeurHttpTest.h"
#include "platform/tls/SessionTLS.h"

namespace test_smtp {

// Throwaway account of the test server.
inline const QString CompteEssai = QStringLiteral("kv-essai");
inline const QString MotDePasseEssai = QStringLiteral("mot-de-passe-essai");

class TServeurSmtpEssai {
 public:
  TServeurSmtpEssai(const test_http::TCertificats& certificats, bool implicite) {
    QStringList arguments{QStringLiteral(KV_TEST_HELPERS_DIR "/serveur_smtp.py"), FDossier.path(),
                          certificats.Chemin("serveur.pem"), certificats.Chemin("serveur.key")};
    if (implicite)
      arguments.append(QStringLiteral("--implicite"));
    QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
    environnement.insert(QStringLiteral("KV_SMTP_COMPTE"), CompteEssai + QLatin1Char(':') + MotDePasseEssai);
    FProcessus.Processus().setProcessEnvironment(environnement);
    FProcessus.Processus().setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                             : QStringLiteral("python3");
    EXPECT_TRUE(FProcessus.Demarrer(python, arguments));
    const QString ligne = FProcessus.LireLigne();
    EXPECT_TRUE(ligne.startsWith(QStringLiteral("PORT "))) << ligne.toStdString();
    FPort = uint16_t(ligne.mid(5).toUInt());
  }
  // Input closed: the server stops.
  ~TServeurSmtpEssai() { FProcessus.Arreter(); }
  uint16_t Port() const { return FPort; }
  // The n-th mail saved (1 first) and its envelope.
  QByteArray Courrier(int n) const { return Lire(QString::number(n) + QStringLiteral(".eml")); }
  QByteArray Enveloppe(int n) const { return Lire(QString::number(n) + QStringLiteral(".env")); }

 private:
  QByteArray Lire(const QString& nom) const {
    QFile f(FDossier.filePath(nom));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir FDossier;
  TProcessusEssai FProcessus;
  uint16_t FPort = 0;
};

// A suite that talks to the server: one authority for the suite, which the
// SMTP client trusts during each test.
class TEssaiServeurSmtp : public testing::Test {
 protected:
  static void SetUpTestSuite() { Certificats() = std::make_unique<test_http::TCertificats>(); }
  static void TearDownTestSuite() { Certificats().reset(); }
  void SetUp() override { TSessionTLSClient::DefinirFichierAutorites(Certificats()->Chemin("ca.pem")); }
  void TearDown() override { TSessionTLSClient::DefinirFichierAutorites(QString()); }
  static std::unique_ptr<test_http::TCertificats>& Certificats() {
    static std::unique_ptr<test_http::TCertificats> certificats;
    return certificats;
  }
};

}  // namespace test_smtp
