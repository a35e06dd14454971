/*
 * Keeps the share modes of a file as one-byte locks on its lock file. The constructor gets the
 * descriptor that the other methods work on; an opener then holds a TGarde while Prendre looks for
 * conflicts and takes its bytes. A descriptor of -1 means working without locks: Prendre then
 * accepts and AutresDetenteurs finds nobody.
 */
#include "database/fichiers/VerrouPartage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "database/fichiers/ExceptionsFichier.h"
#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(VerrouPartage_RS_Ouverture, "Impossible d'ouvrir le fichier %s. %s");

namespace {

const QString ExtensionVerrou = QStringLiteral(".verrou");

// The first four values must stay 0 to 3 in this order, because Prendre uses the index of its
// array as the byte to lock. The guard lies outside that range, so the unlocking of bytes 0 to 3
// there leaves it held.
enum : int { OctetLit = 0, OctetEcrit = 1, OctetRefuseLecteurs = 2, OctetRefuseEcrivains = 3, OctetGarde = 8 };

bool Verrouiller(int descripteur, short type, int debut, int longueur, bool attendre) {
  // Zeroed as a whole because the F_OFD commands demand an l_pid of 0.
  struct flock zone {};
  zone.l_type = type;
  zone.l_whence = SEEK_SET;
  zone.l_start = debut;
  zone.l_len = longueur;
  for (;;) {
    if (fcntl(descripteur, attendre ? F_OFD_SETLKW : F_OFD_SETLK, &zone) == 0) return true;
    if (errno != EINTR) return false;
  }
}

}  // namespace

QString FichierVerrou(const QString& fichier) { return fichier + ExtensionVerrou; }

bool EstFichierVerrou(const QString& fichier) { return fichier.endsWith(ExtensionVerrou, Qt::CaseInsensitive); }

TVerrouPartage::TVerrouPartage(const QString& fichier, bool lectureSeule) {
  const QByteArray chemin = FichierVerrou(fichier).toLocal8Bit();
  // A new lock file is the program's user's alone, whatever the umask.
  for (int essai = 0; essai < 2 && FDescripteur < 0; ++essai) {
    // O_EXCL tells a file made here from one already there, so that fchmod touches only the new
    // one.
    FDescripteur = ::open(chemin.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (FDescripteur >= 0) ::fchmod(FDescripteur, S_IRUSR | S_IWUSR);
    else if (errno == EEXIST) FDescripteur = ::open(chemin.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (FDescripteur < 0 && errno != ENOENT) break;  // ENOENT: removed in between, made again
  }
  if (FDescripteur >= 0) return;
  const int erreur = errno;
  if (lectureSeule && (erreur == EACCES || erreur == EROFS)) return;
  throw EFOpenError(Format(ChargerChaine(VerrouPartage_RS_Ouverture),
                           {FichierVerrou(fichier), QString::fromLocal8Bit(std::strerror(erreur))}));
}

TVerrouPartage::~TVerrouPartage() {
  if (FDescripteur >= 0) ::close(FDescripteur);
}

TVerrouPartage::TGarde::TGarde(const TVerrouPartage& verrou) : FDescripteur(verrou.FDescripteur) {
  // Held for a few system calls only by each opener: a blocking wait is short.
  if (FDescripteur >= 0 && !Verrouiller(FDescripteur, F_WRLCK, OctetGarde, 1, true)) FDescripteur = -1;
}

TVerrouPartage::TGarde::~TGarde() {
  if (FDescripteur >= 0) Verrouiller(FDescripteur, F_UNLCK, OctetGarde, 1, false);
}

// Asks with an exclusive lock, which conflicts with shared ones too; locks of this same descriptor
// are not reported.
bool TVerrouPartage::OccupeParAutre(int debut, int longueur) const {
  if (FDescripteur < 0) return false;
  struct flock zone {};
  zone.l_type = F_WRLCK;
  zone.l_whence = SEEK_SET;
  zone.l_start = debut;
  zone.l_len = longueur;
  // A failed query counts as held: never take what may conflict.
  if (fcntl(FDescripteur, F_OFD_GETLK, &zone) != 0) return true;
  return zone.l_type != F_UNLCK;
}

// Example: a reader and writer that refuses other writers takes bytes 0, 1 and 3. A second one
// asking the same finds byte 3 held and gets false.
bool TVerrouPartage::Prendre(const TAccesPartage& acces) {
  if (FDescripteur < 0) return true;
  if (acces.Lecture && OccupeParAutre(OctetRefuseLecteurs, 1)) return false;
  if (acces.Ecriture && OccupeParAutre(OctetRefuseEcrivains, 1)) return false;
  if (!acces.PartageLecture && OccupeParAutre(OctetLit, 1)) return false;
  if (!acces.PartageEcriture && OccupeParAutre(OctetEcrit, 1)) return false;
  const bool octets[] = {acces.Lecture, acces.Ecriture, !acces.PartageLecture, !acces.PartageEcriture};
  for (int i = 0; i < 4; ++i) {
    if (octets[i] && !Verrouiller(FDescripteur, F_RDLCK, i, 1, false)) {
      Verrouiller(FDescripteur, F_UNLCK, 0, 4, false);
      return false;
    }
  }
  return true;
}

bool TVerrouPartage::AutresDetenteurs() const { return OccupeParAutre(OctetLit, 2); }
