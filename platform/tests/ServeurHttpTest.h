#pragma once
// Test vocabulary of the HTTP client: a loopback server of our own
// (serveur_http_test.py, copied beside the tests; on 127.0.0.1 only), certificates made with openssl
// for it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include <gtest/gtest.h>

#include "foundation/tests/ProcessusEssai.h"

namespace test_http {

// No proxy between the tests and the loopback servers.
inline void SansProxy() {
  for (const char* nom : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
    qunsetenv(nom);
  qputenv("no_proxy", "*");
}

// A test authority, a server certificate for 127.0.0.1 and a client certificate.
class TCertificats {
 public:
  TCertificats() {
    Executer({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
              Chemin("ca.key"), "-out", Chemin("ca.pem"), "-days", "2", "-subj", "/CN=Autorite de test KV"});
    Signer("serveur", "/CN=127.0.0.1", "subjectAltName=IP:127.0.0.1\nextendedKeyUsage=serverAuth\n");
    Signer("client", "/CN=poste-kv", "extendedKeyUsage=clientAuth\n");
    // The client's certificate and key in one PEM file.
    QFile tout(Chemin("client-complet.pem"));
    tout.open(QIODevice::WriteOnly);
    tout.write(Lire("client.pem") + Lire("client.key"));
  }

  QString Chemin(const QString& nom) const { return FDossier.filePath(nom); }
  QByteArray Lire(const QString& nom) const {
    QFile f(Chemin(nom));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }

 private:
  void Signer(const QString& nom, const QString& sujet, const QByteArray& extensions) {
    QFile ext(Chemin(nom + ".ext"));
    ext.open(QIODevice::WriteOnly);
    ext.write(extensions);
    ext.close();
    Executer({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
              Chemin(nom + ".key"), "-out", Chemin(nom + ".csr"), "-subj", sujet});
    Executer({"x509", "-req", "-in", Chemin(nom + ".csr"), "-CA", Chemin("ca.pem"), "-CAkey", Chemin("ca.key"),
              "-CAcreateserial", "-out", Chemin(nom + ".pem"), "-days", "2", "-extfile", Chemin(nom + ".ext")});
  }
  static void Executer(const QStringList& arguments) {
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    ASSERT_TRUE(openssl.waitForFinished(60000)) << "openssl did not finish";
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAll().toStdString();
  }

  QTemporaryDir FDossier;
};

// The loopback server, stopped with the object.
class TServeurHttp {
 public:
  explicit TServeurHttp(const QStringList& options = {}) {
    const QString script = QStringLiteral(KV_TEST_HELPERS_DIR "/serveur_http_test.py");
    FProcessus.Processus().setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Debian's interpreter when there is one: it starts faster than a shim found first on PATH.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                             : QStringLiteral("python3");
    EXPECT_TRUE(FProcessus.Demarrer(python, QStringList{script} + options));
    const QString ligne = FProcessus.LireLigne();
    EXPECT_TRUE(ligne.startsWith(QStringLiteral("PORT "))) << ligne.toStdString();
    FPort = uint16_t(ligne.mid(5).toUInt());
  }
  ~TServeurHttp() { FProcessus.Tuer(); }
  uint16_t Port() const { return FPort; }

 private:
  TProcessusEssai FProcessus;
  uint16_t FPort = 0;
};

}  // namespace test_http
