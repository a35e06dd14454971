/*
 * Finds the holder of a local port in two steps: a row of a socket table gives an inode, then the
 * descriptors of each process are searched for a link to that inode. Tables are tried in order,
 * and the first non-zero inode decides. Nothing is locked between the steps, so a socket closed
 * meanwhile can end in false.
 */
#include "network/adresses/ProprietairePort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <array>

#include <dirent.h>
#include <unistd.h>

namespace {

// Limits the bytes read from one table to 64 MiB; a row beyond that is not seen.
constexpr qint64 TailleMaxTable = 64 * 1024 * 1024;

// The inode of the first socket row whose local port is `port`, or 0.
// Row: "sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode ..."
uint64_t InodeDuPort(const QString& table, uint16_t port) {
  QFile fichier(table);
  if (!fichier.open(QIODevice::ReadOnly)) return 0;
  fichier.readLine(4096);  // heading
  qint64 lu = 0;
  while (!fichier.atEnd() && lu < TailleMaxTable) {
    const QByteArray ligne = fichier.readLine(4096);
    lu += ligne.size();
    // The columns are padded with blanks; simplified() reduces each run to one, so that index 1 is
    // the local address and index 9 the inode.
    const QList<QByteArray> champs = ligne.simplified().split(' ');
    if (champs.size() < 10) continue;
    const QByteArray& locale = champs[1];
    const qsizetype deuxPoints = locale.lastIndexOf(':');
    if (deuxPoints < 0) continue;
    bool ok = false;
    // Ports are written in hexadecimal: 0100007F:1F90 is port 8080.
    const uint32_t portLigne = locale.mid(deuxPoints + 1).toUInt(&ok, 16);
    if (!ok || portLigne != port) continue;
    const uint64_t inode = champs[9].toULongLong(&ok);
    // A row with inode 0, such as a connection in TIME_WAIT, leads to no descriptor, so the search
    // goes on to the next row for the same port.
    if (ok && inode != 0) return inode;
  }
  return 0;
}

QString NomModule(const QString& dossierPid) {
  const QString executable = QFileInfo(dossierPid + QStringLiteral("/exe")).symLinkTarget();
  if (!executable.isEmpty()) {
    QString nom = QFileInfo(executable).fileName();
    // Linux adds this suffix to the link when the running executable has been removed or replaced
    // on disk.
    nom.remove(QStringLiteral(" (deleted)"));
    if (!nom.isEmpty()) return nom;
  }
  // Used when the link cannot be read. The kernel keeps only 15 characters of a process's command
  // name, so it may be shorter than the file name.
  QFile comm(dossierPid + QStringLiteral("/comm"));
  if (!comm.open(QIODevice::ReadOnly)) return QString();
  return QString::fromLocal8Bit(comm.readLine(256)).trimmed();
}

}  // namespace

bool ProcessusProprietairePort(const QStringList& tables, const QString& dossierProcessus, uint16_t port,
                               QString& nomModule) {
  nomModule.clear();
  uint64_t inode = 0;
  for (const QString& table : tables) {
    inode = InodeDuPort(table, port);
    if (inode != 0) break;
  }
  if (inode == 0) return false;
  // A descriptor open on a socket is a link whose target reads like socket:[12345].
  const QByteArray cible = QStringLiteral("socket:[%1]").arg(inode).toLatin1();
  QDir racine(dossierProcessus);
  for (const QString& pid : racine.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool numerique = false;
    // Skips entries of /proc that are not processes, such as "net" or "sys".
    if (pid.toLongLong(&numerique) <= 0 || !numerique) continue;
    const QString dossierPid = racine.filePath(pid);
    const QByteArray dossierFd = QFile::encodeName(dossierPid + QStringLiteral("/fd"));
    DIR* descripteurs = ::opendir(dossierFd.constData());
    // Happens when the process has ended or its descriptors may not be read; the others are still
    // tried.
    if (!descripteurs) continue;
    bool trouve = false;
    while (dirent* entree = ::readdir(descripteurs)) {
      if (entree->d_name[0] == '.') continue;
      std::array<char, 64> lien{};
      const QByteArray chemin = dossierFd + '/' + entree->d_name;
      const ssize_t n = ::readlink(chemin.constData(), lien.data(), lien.size());
      // readlink adds no terminator, so the length comes from n. The longest socket target, with a
      // 20-digit inode, takes 29 characters; a target cut at 64 therefore cannot match.
      if (n > 0 && QByteArray(lien.data(), int(n)) == cible) {
        trouve = true;
        break;
      }
    }
    ::closedir(descripteurs);
    // The first process found gives the answer, even if others share the socket, as after a fork.
    // A process whose name cannot be read gives false.
    if (trouve) {
      nomModule = NomModule(dossierPid);
      return !nomModule.isEmpty();
    }
  }
  return false;
}

bool ProcessusProprietairePortTcp(uint16_t port, QString& nomModule) {
  return ProcessusProprietairePort({QStringLiteral("/proc/net/tcp"), QStringLiteral("/proc/net/tcp6")},
                                   QStringLiteral("/proc"), port, nomModule);
}

bool ProcessusProprietairePortUdp(uint16_t port, QString& nomModule) {
  return ProcessusProprietairePort({QStringLiteral("/proc/net/udp"), QStringLiteral("/proc/net/udp6")},
                                   QStringLiteral("/proc"), port, nomModule);
}
