/*
 * Works out a drive's state, kind and serial number from Linux system calls, and turns errno
 * values into EDiskStatus values. Questions about a drive go through Sonde(), which picks the
 * installed replacement or else the shared system probe. A path is first resolved to its mount
 * point unless the caller says it is already a drive; the state then combines a listing with a
 * write check. The probe pointer and the message table are shared by the whole process and have no
 * lock.
 */
#include "foundation/fichiers/Disques.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <cerrno>
#include <cstring>

#include "foundation/fichiers/RepertoireProgramme.h"
#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(DisqueVolumeInformations_RS_Inconnu, "Le disque est dans un état indéterminé.");

namespace {

class TSondeSysteme : public ISondeDisque {
 public:
  // One real entry settles the question, so the listing stops there. A return of 0 with the flag
  // still false means an empty folder.
  int Lister(const QString& dossier, bool& aDesEntrees) override {
    aDesEntrees = false;
    DIR* d = ::opendir(QFile::encodeName(dossier).constData());
    if (!d) return errno;
    // readdir returns null both at the end and on an error; only an errno cleared beforehand tells
    // the two apart.
    errno = 0;
    while (dirent* entree = ::readdir(d)) {
      if (std::strcmp(entree->d_name, ".") != 0 && std::strcmp(entree->d_name, "..") != 0) {
        aDesEntrees = true;
        break;
      }
    }
    // Saved before closedir, which may overwrite errno.
    const int erreur = errno;
    ::closedir(d);
    return aDesEntrees ? 0 : erreur;
  }

  int VerifierEcriture(const QString& dossier) override {
    const QByteArray chemin = QFile::encodeName(dossier);
    struct statvfs volume {};
    // A read-only mount is recognised from its flags first. If statvfs itself fails, the access
    // check alone decides.
    if (::statvfs(chemin.constData(), &volume) == 0 && (volume.f_flag & ST_RDONLY)) return EROFS;
    return ::access(chemin.constData(), W_OK) == 0 ? 0 : errno;
  }

  // Climbs from the path to the highest parent on the same device. A path that does not exist yet
  // starts from its nearest existing parent, and links are resolved before the climb because a
  // link and its target may be on different devices. With a separate file system on /mnt/data,
  // "/mnt/data/a/b" stops at "/mnt/data", since /mnt has another st_dev.
  QString PointDeMontage(const QString& chemin) override {
    QString courant = QDir::cleanPath(QFileInfo(chemin).absoluteFilePath());
    while (!QFileInfo::exists(courant) && courant != QLatin1String("/")) courant = QFileInfo(courant).path();
    courant = QFileInfo(courant).canonicalFilePath();
    // The canonical path is empty when the entry cannot be resolved, for instance because it has
    // just vanished.
    if (courant.isEmpty()) return QStringLiteral("/");
    struct stat etat {};
    if (::stat(QFile::encodeName(courant).constData(), &etat) != 0) return courant;
    while (courant != QLatin1String("/")) {
      const QString parent = QFileInfo(courant).path();
      struct stat etatParent {};
      // A parent that cannot be examined ends the climb too, keeping the last folder known to be
      // on the device.
      if (::stat(QFile::encodeName(parent).constData(), &etatParent) != 0 || etatParent.st_dev != etat.st_dev) break;
      courant = parent;
    }
    return courant;
  }

  int Type(const QString& dossier) override {
    const QByteArray chemin = QFile::encodeName(dossier);
    struct statfs systeme {};
    struct stat etat {};
    if (::statfs(chemin.constData(), &systeme) != 0 || ::stat(chemin.constData(), &etat) != 0)
      return TypeDisque::SansRacine;
    // The cast keeps numbers with the top bit set, such as the CIFS one, comparable as positive
    // values where f_type is signed.
    switch (static_cast<unsigned long>(systeme.f_type)) {
      case 0x6969UL:      // NFS
      case 0x517BUL:      // SMB
      case 0xFF534D42UL:  // CIFS
      case 0xFE534D42UL:  // SMB2
      case 0x564C:        // NCP
        return TypeDisque::Reseau;
      case 0x9660UL:      // ISO 9660
      case 0x15013346UL:  // UDF
        return TypeDisque::Optique;
      case 0x01021994UL:  // tmpfs
      case 0x858458F6UL:  // ramfs
        return TypeDisque::DisqueRAM;
      default: break;
    }
    // Only file systems not recognised above reach this test, which looks at the device rather
    // than at the file system.
    return EstAmovible(etat.st_dev) ? TypeDisque::Amovible : TypeDisque::Fixe;
  }

  uint32_t NumeroDeSerie(const QString& dossier) override {
    struct statvfs volume {};
    if (::statvfs(QFile::encodeName(dossier).constData(), &volume) != 0) return 0;
    // Folds 64 bits into 32 so that both halves count: 0x0000000200000005 gives 5 ^ 2 = 7.
    // Widening first keeps the shift by 32 valid where the field has only 32 bits.
    const uint32_t numero = uint32_t(volume.f_fsid ^ (uint64_t(volume.f_fsid) >> 32));
    // Zero is kept for "no serial number", so a zero fold falls back to the device number.
    if (numero) return numero;
    struct stat etat {};
    return ::stat(QFile::encodeName(dossier).constData(), &etat) == 0 ? uint32_t(etat.st_dev) : 0;
  }

 private:
  static bool EstAmovible(dev_t peripherique) {
    const QString base = QStringLiteral("/sys/dev/block/%1:%2").arg(major(peripherique)).arg(minor(peripherique));
    // A partition has no "removable" entry of its own. The first path is a link into the device
    // tree, so ".." from there reaches the whole disk. The first file that opens decides; when
    // none does, the device counts as not removable.
    for (const QString& fichier : {base + QStringLiteral("/removable"), base + QStringLiteral("/../removable")}) {
      QFile f(fichier);
      if (f.open(QIODevice::ReadOnly)) return f.readAll().trimmed() == "1";
    }
    return false;
  }
};

TSondeSysteme& SondeSysteme() {
  static TSondeSysteme sonde;
  return sonde;
}

// Only the address is held, so a replacement probe must stay alive until it is replaced or
// cleared.
ISondeDisque* g_sonde = nullptr;

ISondeDisque& Sonde() { return g_sonde ? *g_sonde : SondeSysteme(); }

// Indexed by the status value, so NombreEDiskStatus must grow with the enum. The table is filled
// on first use, and SetMessageStatutDisque writes into the same one.
std::array<QString, NombreEDiskStatus>& Messages() {
  static std::array<QString, NombreEDiskStatus> messages = [] {
    std::array<QString, NombreEDiskStatus> m;
    m[DS_UnKnown] = ChargerChaine(DisqueVolumeInformations_RS_Inconnu);
    return m;
  }();
  return messages;
}

// These codes mean "write protected" only after a successful listing; when the listing itself
// fails, StatutDepuisErreur gives EACCES and EPERM the inaccessible state.
bool EstRefusEcriture(int erreur) { return erreur == EROFS || erreur == EACCES || erreur == EPERM; }

}  // namespace

void DefinirSondeDisque(ISondeDisque* sonde) { g_sonde = sonde; }

EDiskStatus StatutDepuisErreur(int erreur) {
  switch (erreur) {
    case 0: return DS_Success;
    case ENOENT:
    case ENOTDIR: return DS_PathNotFound;
    case ENXIO:
    case ENODEV: return DS_DriveIsInvalid;
    case ENOMEDIUM: return DS_NoDiskInDrive;
    case EACCES:
    case EPERM: return DS_DiskIsUnAccessible;
    case ENOSPC:
    case EDQUOT: return DS_DiskIsFull;
    case EIO:
    case EUCLEAN: return DS_DiskIsCorrupted;
    case EMEDIUMTYPE: return DS_DiskIsUnFormatted;
    case EROFS: return DS_DiskIsWriteProtected;
    case ENETUNREACH:
    case EHOSTUNREACH:
    case EHOSTDOWN:
    case ECONNABORTED:
    case ENOTCONN:
    case ESTALE: return DS_NetworkUnReachable;
    default: return DS_UnKnown;
  }
}

// A full drive still counts as ready, but a write-protected one does not.
bool StatutEstPret(EDiskStatus statut) {
  return statut == DS_Success || statut == DS_FileNotFound || statut == DS_DiskHasFiles || statut == DS_DiskIsEmpty ||
         statut == DS_DiskIsFull;
}

QString GetMessageStatutDisque(EDiskStatus statut) {
  // A value outside the enum gives an empty text instead of an access beyond the table.
  return (statut >= 0 && statut < NombreEDiskStatus) ? Messages()[statut] : QString();
}

void SetMessageStatutDisque(EDiskStatus statut, const QString& message) {
  if (statut >= 0 && statut < NombreEDiskStatus) Messages()[statut] = message;
}

// The mount point is resolved once here; the member overloads pass it on as a drive, so it is not
// looked up again.
TDisqueInfos::TDisqueInfos(const QString& AStrLecteurOrPath) : FLecteur(LecteurDe(AStrLecteurOrPath)) {}

QString TDisqueInfos::LecteurDe(const QString& chemin) { return Sonde().PointDeMontage(chemin); }

// The write check runs only after a successful listing, and its result then replaces the listing's
// status. For a read-only mount on /mnt/cd, Lister returns 0 and VerifierEcriture EROFS, so the
// state is DS_DiskIsWriteProtected and the message ends in " (/mnt/cd/)".
EDiskStatus TDisqueInfos::GetStatutDisque(const QString& AStrLecteur, QString* APtrMessage, bool AEstUnLecteur) {
  const QString lecteur = AEstUnLecteur ? AStrLecteur : LecteurDe(AStrLecteur);
  if (APtrMessage) APtrMessage->clear();
  bool aDesEntrees = false;
  int erreur = Sonde().Lister(lecteur, aDesEntrees);
  EDiskStatus statut = StatutDepuisErreur(erreur);
  if (erreur == 0) {
    erreur = Sonde().VerifierEcriture(lecteur);
    if (erreur == 0) statut = aDesEntrees ? DS_DiskHasFiles : DS_DiskIsEmpty;
    else statut = EstRefusEcriture(erreur) ? DS_DiskIsWriteProtected : StatutDepuisErreur(erreur);
  }
  // The error is the one from the last check made. On success the caller's text stays cleared.
  if (APtrMessage && erreur != 0) {
    QString message = GetMessageStatutDisque(statut);
    if (message.isEmpty()) message = QString::fromLocal8Bit(std::strerror(erreur));
    *APtrMessage = message + QStringLiteral(" (") + AvecSeparateurFinal(lecteur) + u')';
  }
  return statut;
}

EDiskStatus TDisqueInfos::GetStatutDisque(QString* APtrMessage) const {
  return GetStatutDisque(FLecteur, APtrMessage, true);
}

int TDisqueInfos::GetTypeDisque(const QString& AStrLecteur, bool AEstUnLecteur) {
  const QString lecteur = AEstUnLecteur ? AStrLecteur : LecteurDe(AStrLecteur);
  if (lecteur.isEmpty()) return TypeDisque::Indetermine;
  return Sonde().Type(lecteur);
}

int TDisqueInfos::GetTypeDisque() const { return GetTypeDisque(FLecteur, true); }

bool TDisqueInfos::LeDisqueEstPret(const QString& AStrLecteur, QString* APtrMessage, bool AEstUnLecteur) {
  return StatutEstPret(GetStatutDisque(AStrLecteur, APtrMessage, AEstUnLecteur));
}

bool TDisqueInfos::LeDisqueEstPret(QString* APtrMessage) const { return StatutEstPret(GetStatutDisque(APtrMessage)); }

uint32_t TBRPartition::GetVolumeInformation(const QString& APartionName) {
  if (APartionName.isEmpty()) return 0;
  const QString lecteur = TDisqueInfos::LecteurDe(APartionName);
  // The serial number is asked for only once the type is known to be fixed.
  if (Sonde().Type(lecteur) != TypeDisque::Fixe) return 0;
  return Sonde().NumeroDeSerie(lecteur);
}

bool TBRPartition::EstDisqueDistant(const QString& APartionName) {
  if (APartionName.isEmpty()) return false;
  // A drive whose type cannot be read gives SansRacine and therefore counts as distant as well.
  return Sonde().Type(TDisqueInfos::LecteurDe(APartionName)) != TypeDisque::Fixe;
}
