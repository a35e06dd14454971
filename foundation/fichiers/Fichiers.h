#pragma once
// TFile: routines over one file. Nothing raises on a file-system failure
// except SameFile, whose opening failures raise EInOutError.

#include <QString>
#include <cstdint>

#include "foundation/dates/DateTime.h"
#include "foundation/noyau/ClassesFinalisables.h"

class TFile : public TClasseNonInstanciable {
 public:
  // Deletes the file, or the link (a link to a folder included).
  static bool Delete(const QString& APath);
  // A file (not a folder) of that name exists, links followed.
  static bool Exists(const QString& APath);
  // Same size and same bytes.
  static bool SameFile(const QString& APath1, const QString& APath2);
  // Local times; 0 when the file is not found. Without a birth time kept by
  // the file system, the creation time is the last-write time.
  static TDateTime CreationTime(const QString& APath);
  static TDateTime LastWriteTime(const QString& APath);
  static int64_t GetSize(const QString& APath);
  // Each of \ / : * ? " < > | and of `AExtraIllegal` becomes `AReplaceTo`.
  static QString ReplaceIllegalChars(const QString& APath, QChar AReplaceTo, const QString& AExtraIllegal = QString());
  // The expanded path with the file name's case as stored; empty when nothing matches.
  static QString ExactFileCase(const QString& APath);
  // Unchanged with a folder part; else full against the current folder.
  static QString ExpandName(const QString& APath);
  // Linux file systems offer no way to set a creation time: nothing is
  // changed and the answer is false.
  static bool ModifierDateDeCreationDuFichier(const QString& ANomFichier, TDateTime aDateCreation);
  // A file named by a new GUID can really be created (and is deleted) in the folder.
  static bool DroitReelDEcrireDansRepertoire(const QString& APathRep);
  static bool EstCheminUNC(const QString& APathRep);
  // A new unique file "prefix…" in the folder (the temporary folder when
  // empty), created; with an extension, that file is removed and the name
  // returned has the extension (not created). Empty on failure.
  static QString NomFichierTemporaire(const QString& APathRep, const QString& APrefixe,
                                      const QString& AExtension = QString());
};
