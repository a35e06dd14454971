/*
 * Replaces a file's contents in one step by preparing a locked neighbour and renaming it over the
 * target. The lock links the two public functions: a writer holds it while its temporary file
 * exists, and the cleanup that starts each write takes it as proof of life. Errors before the
 * rename remove the temporary file and then raise through Echouer.
 */
#include "foundation/fichiers/FichierAtomique.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "foundation/dates/Format.h"
#include "foundation/fichiers/AppelsFichier.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"

RESOURCESTRING(FichierAtomique_RS_Echec, "Impossible d'écrire le fichier \"%s\" : %s");

namespace {
// Takes the error as an argument because the cleanup before the call may change errno.
[[noreturn]] void Echouer(const QString& chemin, int erreur) {
  throw EInOutError(Format(ChargerChaine(FichierAtomique_RS_Echec),
                           {QDir::toNativeSeparators(chemin), QString::fromLocal8Bit(std::strerror(erreur))}));
}
}  // namespace

int RetirerTemporairesAbandonnes(const QString& chemin) {
  const QFileInfo info(chemin);
  const QString prefixe = info.fileName() + QStringLiteral(".tmp-");
  const QDir dossier(info.absolutePath());
  int retires = 0;
  // Six "?" match the six characters that mkostemp puts in place of the X's.
  for (const QString& nom : dossier.entryList({prefixe + QStringLiteral("??????")}, QDir::Files | QDir::Hidden)) {
    const QByteArray complet = QFile::encodeName(dossier.filePath(nom));
    // O_NOFOLLOW refuses a link, and O_NONBLOCK keeps a FIFO of that name from blocking the open.
    const int fd = ::open(complet.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat etat {};
    // Its writer is gone when nobody holds its lock; removed under that lock.
    if (::fstat(fd, &etat) == 0 && S_ISREG(etat.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::unlink(complet.constData()) == 0)
      ++retires;
    ::close(fd);
  }
  return retires;
}

void EcrireFichierAtomique(const QString& chemin, const QByteArray& contenu, int permissionsSiNouveau) {
  const QFileInfo info(chemin);
  const QByteArray dossier = QFile::encodeName(info.absolutePath());
  RetirerTemporairesAbandonnes(chemin);
  // The temporary file sits beside the target because rename cannot cross file systems. mkostemp
  // writes the final name into this buffer, which later calls use.
  QByteArray modele = QFile::encodeName(info.absoluteFilePath()) + ".tmp-XXXXXX";
  // O_CLOEXEC matters for the lock too: a program started meanwhile would otherwise inherit the
  // descriptor and keep the lock alive.
  const int fd = mkostemp(modele.data(), O_CLOEXEC);
  if (fd < 0) Echouer(chemin, errno);
  ::flock(fd, LOCK_EX);  // held until the file is renamed or removed
  TAppelsFichier& appels = AppelsFichier();
  if (!EcrireTout(fd, contenu.constData(), std::size_t(contenu.size()))) {
    const int e = errno;
    ::close(fd);
    ::unlink(modele.constData());
    Echouer(chemin, e);
  }
  // Keep the rights of the file being replaced.
  struct stat etat {};
  // mkostemp creates the file with 0600, so its rights must be set here; fchmod is not subject to
  // the umask. The mask drops the file type: 0100644 becomes 0644.
  if (::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &etat) == 0) ::fchmod(fd, etat.st_mode & 07777);
  else ::fchmod(fd, mode_t(permissionsSiNouveau));
  // Renamed while still open, so that its lock covers it until it is the target.
  const QByteArray cible = QFile::encodeName(info.absoluteFilePath());
  // The data must reach the disk before the rename, or a crash could leave the target's name on
  // incomplete contents.
  if (appels.SynchroniserDonnees(fd) != 0 || appels.Renommer(modele.constData(), cible.constData()) != 0) {
    const int e = errno;
    ::unlink(modele.constData());
    ::close(fd);
    Echouer(chemin, e);
  }
  if (::close(fd) != 0) Echouer(chemin, errno);
  // Flushing the folder makes the rename itself durable; a folder that cannot be opened is not
  // treated as an error.
  const int fdDossier = ::open(dossier.constData(), O_RDONLY | O_DIRECTORY);
  if (fdDossier >= 0) {
    ::fsync(fdDossier);
    ::close(fdDossier);
  }
}
