#pragma once
// Test vocabulary of the web services: the loopback server serveur_web_essai.py
// (one per test, on 127.0.0.1), the answers it gives and the requests it saw.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "foundation/tests/ProcessusEssai.h"

namespace test_web {

struct TRequeteVue {
  QString Ligne;  // "POST /chemin HTTP/1.0"
  QByteArray Entetes;
  QByteArray Corps;
};

class TServeurWebEssai {
 public:
  explicit TServeurWebEssai(const QStringList& options = {}) {
    FProcessus.Processus().setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                             : QStringLiteral("python3");
    EXPECT_TRUE(FProcessus.Demarrer(
        python, QStringList{QStringLiteral(KV_TEST_HELPERS_DIR "/serveur_web_essai.py"), FDossier.path()} + options));
    const QString ligne = FProcessus.LireLigne();
    EXPECT_TRUE(ligne.startsWith(QStringLiteral("PORT "))) << ligne.toStdString();
    FPort = uint16_t(ligne.mid(5).toUInt());
  }
  ~TServeurWebEssai() { FProcessus.Arreter(); }
  uint16_t Port() const { return FPort; }

  // The answer to every request ("reponse"), to the n-th ("reponse-n"), or to a path ("/a/b" as "_a_b").
  void Repondre(const QByteArray& corps, const QString& nom = QStringLiteral("reponse")) const {
    QFile f(FDossier.filePath(nom));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(corps);
  }
  int NombreRequetes() const {
    return int(QDir(FDossier.path()).entryList({QStringLiteral("*.req")}, QDir::Files).size());
  }
  // The n-th request (1 first).
  TRequeteVue Requete(int n) const {
    QFile f(FDossier.filePath(QString::number(n) + QStringLiteral(".req")));
    TRequeteVue r;
    if (!f.open(QIODevice::ReadOnly)) return r;
    const QByteArray tout = f.readAll();
    const qsizetype finLigne = tout.indexOf("\r\n");
    const qsizetype finEntetes = tout.indexOf("\r\n\r\n");
    r.Ligne = QString::fromLatin1(tout.left(finLigne));
    r.Entetes = tout.mid(finLigne + 2, finEntetes - finLigne - 2);
    r.Corps = tout.mid(finEntetes + 4);
    return r;
  }

 private:
  QTemporaryDir FDossier;
  TProcessusEssai FProcessus;
  uint16_t FPort = 0;
};

}  // namespace test_web
