#include "platform/systeme/Elevation.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>

namespace {

// Waits up to `attenteMs` for the process to end (it is not our child).
void AttendreFin(qint64 pid, int attenteMs) {
  const int fd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
  if (fd < 0) return;
  pollfd attente{fd, POLLIN, 0};
  while (::poll(&attente, 1, attenteMs) < 0 && errno == EINTR) {}
  ::close(fd);
}

}  // namespace

bool EstAdministrateur() { return ::geteuid() == 0; }

QStringList CommandeElevee(const QString& programme, const QStringList& arguments) {
  if (EstAdministrateur()) return QStringList{programme} + arguments;
  const QString pkexec = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
  if (pkexec.isEmpty()) return {};
  return QStringList{pkexec, programme} + arguments;
}

bool LancerEnAdministrateur(const QString& programme, const QStringList& arguments, int attenteMs) {
  const QStringList commande = CommandeElevee(programme, arguments);
  if (commande.isEmpty()) return false;
  qint64 pid = 0;
  if (!QProcess::startDetached(commande.first(), commande.mid(1), QString(), &pid)) return false;
  if (attenteMs > 0 && pid > 0) AttendreFin(pid, attenteMs);
  return true;
}
