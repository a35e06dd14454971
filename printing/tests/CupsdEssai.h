#pragma once
// A cupsd of the tests: its configuration, spool and logs in a temporary
// folder, on 127.0.0.1 at a free port, with cups-pdf queues that write the
// jobs they receive as PDF files into a folder of the test. cups-pdf reads
// the configuration of a queue from "cups-pdf-<queue>.conf" in the system's
// CUPS folder whatever the server's own root, so each queue gets one there,
// removed afterwards. Stopped by its PID. Without cupsd, lpadmin or the
// cups-pdf backend, or without the right to run a backend as root,
// Disponible() is false and Absence() says why.

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <string>

#include "foundation/tests/ProcessusEssai.h"
#include "foundation/tests/ServeurExterneEssai.h"

namespace test_cups {

// The folder where cups-pdf looks for the configuration of a queue.
inline const QString DossierConfigurationCupsPdf = QStringLiteral("/etc/cups");
inline const QString BackendCupsPdf = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
inline const QString PpdCupsPdf = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd");

class TCupsd {
 public:
  TCupsd() {
    const QString cupsd = QFileInfo::exists(QStringLiteral("/usr/sbin/cupsd"))
                              ? QStringLiteral("/usr/sbin/cupsd")
                              : QStandardPaths::findExecutable(QStringLiteral("cupsd"));
    FLpadmin = QFileInfo::exists(QStringLiteral("/usr/sbin/lpadmin"))
                   ? QStringLiteral("/usr/sbin/lpadmin")
                   : QStandardPaths::findExecutable(QStringLiteral("lpadmin"));
    if (cupsd.isEmpty() || FLpadmin.isEmpty() || !QFileInfo::exists(BackendCupsPdf) || !QFileInfo::exists(PpdCupsPdf)) {
      FAbsence =
          "cupsd, lpadmin or cups-pdf is not installed (scripts/install-deps.sh installs cups-daemon, cups-client "
          "and printer-driver-cups-pdf)";
      return;
    }
    if (geteuid() != 0 || access(DossierConfigurationCupsPdf.toLocal8Bit().constData(), W_OK) != 0) {
      FAbsence = "the cups-pdf backend runs only under a cupsd started by root, and its queue configurations go into " +
                 DossierConfigurationCupsPdf.toStdString() + ": run the tests as root (as .ci/run does)";
      return;
    }
    // The filters run as the lp user: the folders must let it through.
    chmod(FDossier.path().toLocal8Bit().constData(), 0755);
    for (const char* d : {"spool", "cache", "state", "logs", "sortie", "cups-pdf"}) QDir(FDossier.path()).mkdir(d);
    chmod(Chemin("sortie").toLocal8Bit().constData(), 0777);
    FPort = PortsLibresLoopback(1)[0];
    Ecrire("cupsd.conf", QStringLiteral("Listen 127.0.0.1:%1\n"
                                        "LogLevel warn\n"
                                        "WebInterface No\n"
                                        "Browsing No\n"
                                        "DefaultAuthType None\n"
                                        "MaxJobs 0\n"
                                        "PreserveJobHistory No\n"
                                        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                        "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n")
                             .arg(FPort)
                             .toUtf8());
    Ecrire("cups-files.conf", QStringLiteral("ServerRoot %1\n"
                                             "RequestRoot %2\n"
                                             "TempDir %2\n"
                                             "CacheDir %3\n"
                                             "StateDir %4\n"
                                             "ErrorLog %5/error_log\n"
                                             "AccessLog %5/access_log\n"
                                             "PageLog %5/page_log\n"
                                             "FileDevice No\n")
                                  .arg(FDossier.path(), Chemin("spool"), Chemin("cache"), Chemin("state"), Chemin("logs"))
                                  .toUtf8());
    // Without -f cupsd returns once it listens.
    QProcess processus;
    processus.setProcessChannelMode(QProcess::MergedChannels);
    processus.start(cupsd, {"-c", Chemin("cupsd.conf"), "-s", Chemin("cups-files.conf")});
    if (!processus.waitForFinished(60000) || processus.exitCode() != 0) {
      FAbsence = "cupsd did not start: " + processus.readAll().toStdString() + Lire("logs/error_log").toStdString();
      return;
    }
    FPid = Lire("state/cupsd.pid").trimmed().toInt();
    if (FPid <= 0) FAbsence = "cupsd left no PID file";
  }
  ~TCupsd() {
    for (const QString& file : FFiles) QFile::remove(ConfigurationFile(file));
    // Stopped by its PID, then waited for (it is not our child).
    ArreterProcessusParPid(FPid);
  }
  TCupsd(const TCupsd&) = delete;
  TCupsd& operator=(const TCupsd&) = delete;

  bool Disponible() const { return FAbsence.empty(); }
  const std::string& Absence() const { return FAbsence; }
  // The value of CUPS_SERVER that reaches it.
  QByteArray Serveur() const { return QStringLiteral("127.0.0.1:%1").arg(FPort).toLatin1(); }
  QString Chemin(const QString& nom) const { return FDossier.filePath(nom); }

  // A cups-pdf queue "cups-pdf:/<name>" writing into Sortie(name); the
  // error text when it could not be made. The name is made unique to this
  // server, so that two test runs do not share a configuration file.
  std::string AjouterFile(const QString& file) {
    const QString sortie = Sortie(file);
    QDir().mkpath(sortie);
    chmod(sortie.toLocal8Bit().constData(), 0777);
    QFile conf(ConfigurationFile(file));
    if (!conf.open(QIODevice::WriteOnly)) return "cannot write " + conf.fileName().toStdString();
    conf.write(QStringLiteral("Out %1\nAnonDirName %1\nSpool %2\nLog %3\nLogType 3\nGrp root\nUserUMask 0022\n")
                   .arg(sortie, Chemin("cups-pdf"), Chemin("logs"))
                   .toUtf8());
    conf.close();
    FFiles << file;
    QProcess lpadmin;
    lpadmin.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CUPS_SERVER", QString::fromLatin1(Serveur()));
    lpadmin.setProcessEnvironment(env);
    lpadmin.start(FLpadmin, {"-p", NomFile(file), "-E", "-v", "cups-pdf:/" + NomFile(file), "-P", PpdCupsPdf, "-o", "pdftops-renderer-default=pdftocairo"});
    if (!lpadmin.waitForFinished(60000)) return "lpadmin did not finish";
    if (lpadmin.exitCode() != 0) return lpadmin.readAll().toStdString();
    return {};
  }
  // The queue's name on the server.
  QString NomFile(const QString& file) const { return QStringLiteral("kv%1%2").arg(FPort).arg(file); }
  QString Sortie(const QString& file) const { return Chemin("sortie/" + file); }

  // Waits (the event loop running) until the queue finished `nombre` jobs
  // since it was made; false after the watchdog or on a failed job.
  bool AttendreTravaux(const QString& file, int nombre, int gardeMs = 120000) {
    bool echec = false;
    const bool fini = AttendreQue(
        [&] {
          const QByteArray journal = Lire("logs/cups-pdf-" + NomFile(file) + "_log");
          echec = journal.contains("[ERROR]");
          return echec || journal.count("PDF creation successfully finished") >= nombre;
        },
        gardeMs);
    return fini && !echec;
  }
  // The PDF files the queue wrote, by name.
  QStringList Fichiers(const QString& file) const {
    QStringList chemins;
    for (const QFileInfo& f : QDir(Sortie(file)).entryInfoList({"*.pdf"}, QDir::Files, QDir::Name))
      chemins << f.absoluteFilePath();
    return chemins;
  }
  QByteArray Journal(const QString& file) const { return Lire("logs/cups-pdf-" + NomFile(file) + "_log"); }

 private:
  QString ConfigurationFile(const QString& file) const {
    return DossierConfigurationCupsPdf + "/cups-pdf-" + NomFile(file) + ".conf";
  }
  void Ecrire(const QString& nom, const QByteArray& octets) {
    QFile f(Chemin(nom));
    f.open(QIODevice::WriteOnly);
    f.write(octets);
  }
  QByteArray Lire(const QString& nom) const {
    QFile f(Chemin(nom));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir FDossier;
  QString FLpadmin;
  std::string FAbsence;
  QStringList FFiles;
  quint16 FPort = 0;
  int FPid = 0;
};

}  // namespace test_cups
