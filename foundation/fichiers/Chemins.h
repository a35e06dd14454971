#pragma once
// TPath: building, testing and matching paths.
//
// Linux paths: a path's folder part is everything up to its last "/", its
// file part what follows; a path is absolute when it starts with "/".
// Expanding a path makes it full against the current folder. Nothing here
// raises on a file-system failure.

#include <QString>

#include "foundation/noyau/ClassesFinalisables.h"

class TPath : public TClasseNonInstanciable {
 public:
  // `AFileName` when the folder is empty or the name absolute; else the folder,
  // a "/" when missing, and the name; expanded when asked.
  static QString Make(const QString& ADirectory, const QString& AFileName, bool AExpand = false);
  // A file or folder of that path exists (links followed).
  static bool Exists(const QString& APath);
  // Wildcard comparison: "*" matches any run, "?" (in either) any character;
  // the two play the same role; letters A to Z compare in any case.
  static bool Correspondent(const QString& APath1, const QString& APath2);
  // The path with its %NAME% environment variables replaced (unknown ones kept).
  static QString SubstituerVariablesDEnvironnement(const QString& APath);

  static QString Dossier(const QString& APath);  // the folder part, without its last "/"
  static QString Fichier(const QString& APath);  // the file part
  static bool EstAbsolu(const QString& APath);
  static QString Developper(const QString& APath);  // full against the current folder
  // A file-search mask of the original ("*.*" and "*" match every name),
  // letters in any case.
  static bool CorrespondMasque(const QString& ANom, const QString& AMasque);
};

// The user's temporary folder, with a trailing "/".
QString GetRepertoireTemporaire();
