/*
 * Takes an exclusive flock when constructed, keeps either the descriptor or the errno, and lets go
 * when destroyed.
 */
#include "platform/reglages/VerrouFichier.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

TVerrouFichier::TVerrouFichier(const QString& chemin, int permissions) {
  const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDWR | O_CREAT | O_CLOEXEC, permissions);
  if (fd < 0) {
    FErreur = errno;
    return;
  }
  int r;
  // A signal can interrupt the blocking wait, which is then taken up again.
  while ((r = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {}
  if (r != 0) {
    FErreur = errno;
    ::close(fd);
    return;
  }
  FDescripteur = fd;
}

TVerrouFichier::~TVerrouFichier() {
  if (FDescripteur >= 0) ::close(FDescripteur);  // closing releases the lock
}
