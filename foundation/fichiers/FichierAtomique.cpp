#include "foundation/fichiers/FichierAtomique.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/dates/Format.h"

RESOURCESTRING(FichierAtomique_RS_Echec, "Impossible d'écrire le fichier \"%s\" : %s");

namespace {
[[noreturn]] void Echouer(const QString& chemin, int erreur) {
  throw EInOutError(Format(ChargerChaine(FichierAtomique_RS_Echec),
                           {QDir::toNativeSeparators(chemin), QString::fromLocal8Bit(std::strerror(erreur))}));
}
}  // namespace

void EcrireFichierAtomique(const QString& chemin, const QByteArray& contenu, int permissionsSiNouveau) {
  const QFileInfo info(chemin);
  const QByteArray dossier = QFile::encodeName(info.absolutePath());
  QByteArray modele = QFile::encodeName(info.absoluteFilePath()) + ".tmp-XXXXXX";
  const int fd = mkstemp(modele.data());
  if (fd < 0) Echouer(chemin, errno);
  const char* p = contenu.constData();
  qsizetype reste = contenu.size();
  while (reste > 0) {
    const ssize_t n = ::write(fd, p, size_t(reste));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int e = n < 0 ? errno : EIO;
      ::close(fd);
      ::unlink(modele.constData());
      Echouer(chemin, e);
    }
    p += n;
    reste -= n;
  }
  // Keep the rights of the file being replaced.
  struct stat etat {};
  if (::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &etat) == 0) ::fchmod(fd, etat.st_mode & 07777);
  else ::fchmod(fd, mode_t(permissionsSiNouveau));
  if (::fdatasync(fd) != 0 || ::close(fd) != 0) {
    const int e = errno;
    ::unlink(modele.constData());
    Echouer(chemin, e);
  }
  if (::rename(modele.constData(), QFile::encodeName(info.absoluteFilePath()).constData()) != 0) {
    const int e = errno;
    ::unlink(modele.constData());
    Echouer(chemin, e);
  }
  const int fdDossier = ::open(dossier.constData(), O_RDONLY | O_DIRECTORY);
  if (fdDossier >= 0) {
    ::fsync(fdDossier);
    ::close(fdDossier);
  }
}
