#pragma once
// The state of a drive, and partitions.
//
// On Linux a "drive" is the mount point that holds a path (or, when the text
// is given as a drive, that folder itself). Its status comes from listing it
// and checking that it can be written: a missing folder reports
// DS_PathNotFound, a read-only one DS_DiskIsWriteProtected. The probe of the
// file system (ISondeDisque) can be replaced by a double in tests.
//
// The process-wide table of state messages starts empty except for
// DS_UnKnown; a state without message reports the system's text of the error.
// Main thread only.

#include <QString>
#include <cstdint>

#include "foundation/noyau/ClassesFinalisables.h"

enum EDiskStatus {
  DS_UnKnown,
  DS_Success,
  DS_FileNotFound,
  DS_PathNotFound,
  DS_DriveIsInvalid,
  DS_DiskHasFiles,
  DS_DiskIsEmpty,
  DS_NoDiskInDrive,
  DS_DiskIsUnAccessible,
  DS_DiskIsFull,
  DS_DiskIsCorrupted,
  DS_DiskIsUnFormatted,
  DS_DiskIsWriteProtected,
  DS_NetworkUnReachable,
};
inline constexpr int NombreEDiskStatus = 14;

namespace TypeDisque {
inline constexpr int Indetermine = 0;
inline constexpr int SansRacine = 1;
inline constexpr int Amovible = 2;
inline constexpr int Fixe = 3;
inline constexpr int Reseau = 4;
inline constexpr int Optique = 5;
inline constexpr int DisqueRAM = 6;
}  // namespace TypeDisque

// What the drive routines ask of the file system; errors are errno values (0: none).
class ISondeDisque {
 public:
  virtual ~ISondeDisque() = default;
  virtual int Lister(const QString& dossier, bool& aDesEntrees) = 0;
  virtual int VerifierEcriture(const QString& dossier) = 0;
  // The mount point that holds the path (its nearest existing parent's).
  virtual QString PointDeMontage(const QString& chemin) = 0;
  virtual int Type(const QString& dossier) = 0;
  virtual uint32_t NumeroDeSerie(const QString& dossier) = 0;
};

// nullptr restores the system's probe. The caller keeps ownership. Tests.
void DefinirSondeDisque(ISondeDisque* sonde);

// The state of an error of the probe (errno); 0 is not a failure (DS_Success).
EDiskStatus StatutDepuisErreur(int erreur);
// Whether a drive in that state can be used.
bool StatutEstPret(EDiskStatus statut);

QString GetMessageStatutDisque(EDiskStatus statut);
void SetMessageStatutDisque(EDiskStatus statut, const QString& message);

class TDisqueInfos {
 public:
  explicit TDisqueInfos(const QString& AStrLecteurOrPath);
  const QString& Lecteur() const { return FLecteur; }

  static EDiskStatus GetStatutDisque(const QString& AStrLecteur, QString* APtrMessage, bool AEstUnLecteur);
  EDiskStatus GetStatutDisque(QString* APtrMessage) const;
  static int GetTypeDisque(const QString& AStrLecteur, bool AEstUnLecteur);
  int GetTypeDisque() const;
  static bool LeDisqueEstPret(const QString& AStrLecteur, QString* APtrMessage, bool AEstUnLecteur);
  bool LeDisqueEstPret(QString* APtrMessage) const;

  // The drive of a path: its mount point.
  static QString LecteurDe(const QString& chemin);

 private:
  QString FLecteur;
};

class TBRPartition : public TClasseNonInstanciable {
 public:
  // The file system's serial number for a fixed drive; 0 otherwise.
  static uint32_t GetVolumeInformation(const QString& APartionName);
  // True unless the drive is a fixed local one (false for an empty name).
  static bool EstDisqueDistant(const QString& APartionName);
};
