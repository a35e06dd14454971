#pragma once
// A helper program of the tests (tests/aides/), started beside the tests
// (KV_TEST_HELPERS_DIR) and read line by line; its end waits for it.

#include <gtest/gtest.h>
#include <QProcess>
#include <QStringList>

class TAideProcessusEssai {
 public:
  ~TAideProcessusEssai() { Arreter(); }
  void Demarrer(const QString& programme, const QStringList& arguments) {
    FProcessus.start(QStringLiteral(KV_TEST_HELPERS_DIR "/") + programme, arguments);
    ASSERT_TRUE(FProcessus.waitForStarted(30000));
  }
  // The next line, or "(rien)" after 30 s without one.
  QString LireLigne() {
    while (!FProcessus.canReadLine())
      if (!FProcessus.waitForReadyRead(30000)) return QStringLiteral("(rien)");
    return QString::fromUtf8(FProcessus.readLine()).trimmed();
  }
  // SIGKILL.
  void Tuer() {
    FProcessus.kill();
    FProcessus.waitForFinished(30000);
  }
  // Every line it printed before it ended.
  QStringList Reste() {
    FProcessus.waitForFinished(30000);
    return QString::fromUtf8(FProcessus.readAll()).split(u'\n', Qt::SkipEmptyParts);
  }
  // Closes its input (the helpers end on it) and waits; kills it after 30 s.
  void Arreter() {
    if (FProcessus.state() == QProcess::NotRunning) return;
    FProcessus.closeWriteChannel();
    if (!FProcessus.waitForFinished(30000)) Tuer();
  }

 private:
  QProcess FProcessus;
};
