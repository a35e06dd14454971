#pragma once
// Share modes between processes: which access a holder of a file has and
// which it leaves to the others, kept as open-file-description locks
// (F_OFD_SETLK) on a lock file beside the file, "<file>.verrou"
// (docs/formats/verrou-partage.md). The lock file is created when missing
// and never removed or renamed, so a file replaced by rename keeps its
// holders; copies of a folder's files skip it (EstFichierVerrou).
//
// Bytes of the lock file, each holder taking shared locks on its own:
//   0 reads the file   1 writes the file   2 refuses readers   3 refuses writers
//   8 the guard: held exclusively while an opener checks the others and
//     takes its bytes, and while a replacement checks and renames.
// The locks go when the object (its descriptor) goes, or with the process.
// One object per holder; main thread only.

#include <QString>

struct TAccesPartage {
  bool Lecture = true;
  bool Ecriture = false;
  bool PartageLecture = true;
  bool PartageEcriture = true;
};

QString FichierVerrou(const QString& fichier);
bool EstFichierVerrou(const QString& fichier);

class TVerrouPartage {
 public:
  // Opens (creates) the lock file of `fichier`. Raises EFOpenError when it
  // cannot; a lock file that cannot be created in a read-only folder leaves
  // a reader without locks (SansVerrou()), who then only reads.
  TVerrouPartage(const QString& fichier, bool lectureSeule);
  ~TVerrouPartage();
  TVerrouPartage(const TVerrouPartage&) = delete;
  TVerrouPartage& operator=(const TVerrouPartage&) = delete;

  // The guard, held for its scope.
  class TGarde {
   public:
    explicit TGarde(const TVerrouPartage& verrou);
    ~TGarde();
    TGarde(const TGarde&) = delete;
    TGarde& operator=(const TGarde&) = delete;

   private:
    int FDescripteur;
  };

  // Under the guard: takes the bytes of `acces` unless another holder's
  // conflict with them; false (nothing taken) on a conflict.
  [[nodiscard]] bool Prendre(const TAccesPartage& acces);
  // Under the guard: another process (another lock object) holds the file.
  bool AutresDetenteurs() const;
  bool SansVerrou() const { return FDescripteur < 0; }

 private:
  bool OccupeParAutre(int debut, int longueur) const;
  int FDescripteur = -1;
};
