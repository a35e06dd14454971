#pragma once
// A child process of a test: a helper program built beside the tests
// (KV_TEST_HELPERS_DIR, the including test program's folder) or any program
// by its path, spoken to line by line on its input and output. Every wait
// has a watchdog; when a Qt application exists the event loop runs while
// it waits, so that servers of the test's own process go on answering.
// The object stops the process: input closed (the helpers end on it), then
// SIGKILL after the watchdog.

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <optional>

// Runs the main loop until the condition holds; false after the watchdog.
inline bool AttendreQue(const std::function<bool()>& condition, int gardeMs = 20000) {
  QElapsedTimer garde;
  garde.start();
  while (!condition()) {
    if (garde.elapsed() > gardeMs) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  return true;
}

// What a process left once it ended.
struct TFinProcessusEssai {
  bool Demarre = false;
  bool DelaiDepasse = false;
  int Code = -1;  // -1 after a crash or a kill
  QString Sortie;
  QStringList Lignes;  // of Sortie, trimmed, without the empty ones
  QString Erreurs;
};

class TProcessusEssai {
 public:
  static constexpr int DelaiParDefautMs = 30000;

  TProcessusEssai() = default;
  ~TProcessusEssai() { Arreter(); }
  TProcessusEssai(const TProcessusEssai&) = delete;
  TProcessusEssai& operator=(const TProcessusEssai&) = delete;

  // A bare name is a helper program beside the tests when there is one
  // (else a program on PATH); a path is taken as it is.
  static QString Chemin(const QString& programme) {
    if (programme.contains(QLatin1Char('/'))) return programme;
    const QString aide = QStringLiteral(KV_TEST_HELPERS_DIR "/") + programme;
    return QFileInfo::exists(aide) ? aide : programme;
  }
  [[nodiscard]] bool Demarrer(const QString& programme, const QStringList& arguments = {},
                              int delaiMs = DelaiParDefautMs) {
    FProcessus.start(Chemin(programme), arguments);
    return FProcessus.waitForStarted(delaiMs);
  }
  // For what the vocabulary above does not say (environment, channels, signals).
  QProcess& Processus() { return FProcessus; }
  bool EnCours() const { return FProcessus.state() != QProcess::NotRunning; }

  void Ecrire(const QByteArray& octets) { FProcessus.write(octets); }
  void EcrireLigne(const QString& ligne) { FProcessus.write((ligne + QLatin1Char('\n')).toUtf8()); }
  void FermerEntree() { FProcessus.closeWriteChannel(); }

  // The next line, trimmed; `absente` when none came within the delay or the
  // process ended without one.
  QString LireLigne(int delaiMs = DelaiParDefautMs, const QString& absente = QStringLiteral("(rien)")) {
    return LigneSuivante(delaiMs).value_or(absente);
  }
  std::optional<QString> LigneSuivante(int delaiMs = DelaiParDefautMs) {
    if (!Attendre([this] { return FProcessus.canReadLine() || !EnCours(); }, delaiMs)) return std::nullopt;
    if (!FProcessus.canReadLine()) {
      // Its last line may have no line break.
      const QByteArray reste = FProcessus.readAll();
      if (reste.isEmpty()) return std::nullopt;
      return QString::fromUtf8(reste).trimmed();
    }
    return QString::fromUtf8(FProcessus.readLine()).trimmed();
  }
  // A line sent, its answer read.
  QString Commande(const QString& ligne, int delaiMs = DelaiParDefautMs) {
    EcrireLigne(ligne);
    return LireLigne(delaiMs);
  }

  // Adds what it prints to `sortie` until `suffit(sortie)`, its end or the
  // delay; whether `suffit` held.
  template <typename Condition>
  bool LireJusqua(QString& sortie, Condition suffit, int delaiMs = 120000) {
    Attendre(
        [&] {
          sortie += QString::fromUtf8(FProcessus.readAllStandardOutput());
          return suffit(sortie) || !EnCours();
        },
        delaiMs);
    sortie += QString::fromUtf8(FProcessus.readAllStandardOutput());
    return suffit(sortie);
  }

  // Waits for the end (input closed first when `fermerEntree`), then what it
  // printed and its code; killed after the delay.
  TFinProcessusEssai AttendreFin(int delaiMs = 120000, bool fermerEntree = false) {
    TFinProcessusEssai fin;
    fin.Demarre = FProcessus.state() != QProcess::NotRunning || FProcessus.error() != QProcess::FailedToStart;
    if (!fin.Demarre) return fin;
    if (fermerEntree) FermerEntree();
    if (!Attendre([this] { return !EnCours(); }, delaiMs)) {
      fin.DelaiDepasse = true;
      Tuer();
    }
    fin.Code = FProcessus.exitStatus() == QProcess::NormalExit && !fin.DelaiDepasse ? FProcessus.exitCode() : -1;
    fin.Sortie = QString::fromUtf8(FProcessus.readAllStandardOutput());
    fin.Lignes = fin.Sortie.split(u'\n', Qt::SkipEmptyParts);
    for (QString& ligne : fin.Lignes) ligne = ligne.trimmed();
    fin.Erreurs = QString::fromUtf8(FProcessus.readAllStandardError());
    return fin;
  }

  // Every line it printed that was not read yet, once it ended.
  QStringList Reste(int delaiMs = DelaiParDefautMs) {
    Attendre([this] { return !EnCours(); }, delaiMs);
    QStringList lignes = QString::fromUtf8(FProcessus.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (QString& ligne : lignes) ligne = ligne.trimmed();
    return lignes;
  }

  // SIGKILL.
  void Tuer() {
    if (!EnCours()) return;
    FProcessus.kill();
    FProcessus.waitForFinished(DelaiParDefautMs);
  }
  // Input closed, then killed when it has not ended within the delay.
  void Arreter(int delaiMs = DelaiParDefautMs) {
    if (!EnCours()) return;
    FProcessus.closeWriteChannel();
    if (!FProcessus.waitForFinished(delaiMs)) Tuer();
  }

  // Until `condition` holds, within the delay. The event loop runs when
  // there is an application; otherwise the process's own blocking waits.
  template <typename Condition>
  bool Attendre(Condition condition, int delaiMs) {
    if (QCoreApplication::instance()) return AttendreQue(condition, delaiMs);
    QElapsedTimer garde;
    garde.start();
    while (!condition()) {
      const qint64 reste = delaiMs - garde.elapsed();
      if (reste <= 0) return false;
      if (!EnCours()) return condition();
      FProcessus.waitForReadyRead(int(std::min<qint64>(reste, 200)));
    }
    return true;
  }

 private:
  QProcess FProcessus;
};
