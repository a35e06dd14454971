#pragma once
// Test vocabulary of the real program: kvcontroleur started in a folder of
// its own (program folder with the built language module and Config.lng,
// per-user and common data, registry hives, systemd units), with a system
// log socket and a systemd notification socket bound by the test.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <cstring>

#include <gtest/gtest.h>

#include "foundation/tests/ProcessusEssai.h"

namespace test_programme {

// A datagram socket bound to a path; what was sent to it.
class TSocketDatagrammes {
 public:
  explicit TSocketDatagrammes(const QString& chemin) : FChemin(chemin) {
    FSocket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    const QByteArray nom = QFile::encodeName(chemin);
    std::memcpy(adresse.sun_path, nom.constData(), size_t(nom.size()));
    EXPECT_EQ(::bind(FSocket, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0) << chemin.toStdString();
  }
  ~TSocketDatagrammes() { ::close(FSocket); }
  TSocketDatagrammes(const TSocketDatagrammes&) = delete;
  TSocketDatagrammes& operator=(const TSocketDatagrammes&) = delete;

  QStringList Recus() {
    QStringList recus;
    char tampon[16384];
    for (;;) {
      const ssize_t n = ::recv(FSocket, tampon, sizeof tampon, MSG_DONTWAIT);
      if (n < 0) break;
      recus.append(QString::fromUtf8(tampon, qsizetype(n)));
    }
    return recus;
  }
  const QString& Chemin() const { return FChemin; }

 private:
  QString FChemin;
  int FSocket = -1;
};

struct TExecution {
  int Code = -1;
  QString Sortie;
  QString Erreurs;
  qint64 DureeMs = 0;
};

class TProgrammeEssai {
 public:
  TProgrammeEssai() {
    for (const char* sous : {"programme", "donnees", "commun", "registre", "unites", "bin", "tmp", "run"})
      EXPECT_TRUE(QDir(FRacine.path()).mkpath(QString::fromLatin1(sous)));
    // The instances' slots of this test alone (the user's own runtime folder is shared).
    QFile::setPermissions(Chemin(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    for (const char* fichier : {"Config.lng", "Francais.lng"})
      EXPECT_TRUE(QFile::copy(QStringLiteral(KV_TEST_HELPERS_DIR "/") + QString::fromLatin1(fichier),
                              Programme(QString::fromLatin1(fichier))));
  }

  QString Chemin(const QString& nom) const { return FRacine.filePath(nom); }
  QString Programme(const QString& nom) const { return FRacine.filePath(QStringLiteral("programme/") + nom); }
  void Ecrire(const QString& chemin, const QByteArray& octets) {
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << chemin.toStdString();
    f.write(octets);
  }
  static QByteArray Lire(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Extra environment of the next runs (an empty value removes the variable).
  void Definir(const QString& nom, const QString& valeur) { FEnvironnement.insert(nom, valeur); }

  // The program's environment: the test's folders, no proxy, and, unless
  // Definir says otherwise, any free ports and a stop once started.
  QProcessEnvironment Environnement() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KV_REPERTOIRE_PROGRAMME"), Chemin(QStringLiteral("programme")));
    env.insert(QStringLiteral("HOME"), FRacine.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), Chemin(QStringLiteral("donnees")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), Chemin(QStringLiteral("config")));
    env.insert(QStringLiteral("KV_DONNEES_COMMUNES"), Chemin(QStringLiteral("commun")));
    env.insert(QStringLiteral("KV_REGISTRE_RACINE"), Chemin(QStringLiteral("registre")));
    env.insert(QStringLiteral("KV_REPERTOIRE_UNITES_SYSTEMD"), Chemin(QStringLiteral("unites")));
    env.insert(QStringLiteral("KVCONTROLEUR_SYSLOG"), FSyslog.Chemin());
    env.insert(QStringLiteral("NOTIFY_SOCKET"), FNotifications.Chemin());
    env.insert(QStringLiteral("TMPDIR"), Chemin(QStringLiteral("tmp")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Chemin(QStringLiteral("run")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("no_proxy"), QStringLiteral("*"));
    env.insert(QStringLiteral("KVCONTROLEUR_PORT_TCP"), QStringLiteral("0"));
    env.insert(QStringLiteral("KVCONTROLEUR_PORT_UDP"), QStringLiteral("0"));
    env.insert(QStringLiteral("KVCONTROLEUR_ARRET_APRES_DEMARRAGE"), QStringLiteral("1"));
    for (const char* nom : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      env.remove(QString::fromLatin1(nom));
    for (auto it = FEnvironnement.cbegin(); it != FEnvironnement.cend(); ++it) {
      if (it.value().isEmpty()) env.remove(it.key());
      else env.insert(it.key(), it.value());
    }
    return env;
  }

  // The program started in the test's folders; the caller waits for it.
  void Demarrer(TProcessusEssai& processus, const QStringList& arguments) const {
    processus.Processus().setProcessEnvironment(Environnement());
    processus.Processus().setWorkingDirectory(FRacine.path());
    EXPECT_TRUE(processus.Demarrer(QStringLiteral("kvcontroleur"), arguments));
  }

  TExecution Lancer(const QStringList& arguments) {
    TProcessusEssai processus;
    QElapsedTimer duree;
    duree.start();
    Demarrer(processus, arguments);
    const TFinProcessusEssai fin = processus.AttendreFin(120000);
    if (fin.DelaiDepasse) ADD_FAILURE() << "kvcontroleur did not end";
    TExecution execution;
    execution.DureeMs = duree.elapsed();
    execution.Code = fin.Code;
    execution.Sortie = fin.Sortie;
    execution.Erreurs = fin.Erreurs;
    return execution;
  }

  // The event journal page the program wrote, whatever its data folder's name.
  QString PageJournal() const {
    QDirIterator it(FRacine.filePath(QStringLiteral("donnees")), {QStringLiteral("Journal.log")}, QDir::Files,
                    QDirIterator::Subdirectories);
    return it.hasNext() ? QString::fromUtf8(Lire(it.next())) : QString();
  }
  QString JournalSysteme() { return FSyslog.Recus().join(u'\n'); }
  QStringList Notifications() { return FNotifications.Recus(); }

 private:
  QTemporaryDir FRacine;
  TSocketDatagrammes FSyslog{FRacine.filePath(QStringLiteral("syslog"))};
  TSocketDatagrammes FNotifications{FRacine.filePath(QStringLiteral("notify"))};
  QHash<QString, QString> FEnvironnement;
};

}  // namespace test_programme
