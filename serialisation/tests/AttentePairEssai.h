#pragma once
// A calling peer in another process over a loopback TCP connection, on the
// test's side: started on the listening port, waited for under a watchdog.

#include <QEventLoop>
#include <QProcess>
#include <QStringList>
#include <QTimer>

// What the peer left once it ended.
struct TFinPairEssai {
  bool Demarre = false;
  bool DelaiDepasse = false;
  int Code = -1;
  QStringList Lignes;
  QString Erreurs;
};

// The test: starts the helper program on the port (then `autres`) and runs
// the event loop until it ends (killed after 120 s).
inline TFinPairEssai AttendrePairEssai(const QString& programme, quint16 port, const QStringList& autres = {}) {
  TFinPairEssai fin;
  QProcess pair;
  QEventLoop boucle;
  QObject::connect(&pair, &QProcess::finished, &boucle, &QEventLoop::quit);
  QTimer chien;
  chien.setSingleShot(true);
  QObject::connect(&chien, &QTimer::timeout, [&] {
    fin.DelaiDepasse = true;
    boucle.quit();
  });
  pair.start(QStringLiteral(KV_TEST_HELPERS_DIR "/") + programme, QStringList{QString::number(port)} + autres);
  fin.Demarre = pair.waitForStarted();
  if (!fin.Demarre) return fin;
  chien.start(120000);
  boucle.exec();
  if (fin.DelaiDepasse) {
    pair.kill();
    pair.waitForFinished();
    return fin;
  }
  fin.Code = pair.exitCode();
  fin.Lignes = QString::fromUtf8(pair.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  fin.Erreurs = QString::fromUtf8(pair.readAllStandardError());
  return fin;
}
