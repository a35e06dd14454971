#pragma once
// TDirectory: folders, recursive operations, counts, well-known folders.
//
// Filters and masks are those of the original ("*.*" matches every name,
// letters in any case). Recursive operations never follow a link to a
// folder: a link is handled as a file (deleted, counted, copied as its
// target), so that a loop of links cannot make them run forever.
// Nothing raises on a file-system failure.

#include <QString>
#include <QStringList>

#include "foundation/noyau/ClassesFinalisables.h"

struct IProgression;

namespace DossierSpecial {
inline constexpr int Bureau = 0x0000;              // CSIDL_DESKTOP
inline constexpr int Documents = 0x0005;           // CSIDL_PERSONAL
inline constexpr int DonneesUtilisateur = 0x001A;  // CSIDL_APPDATA
inline constexpr int DonneesLocales = 0x001C;      // CSIDL_LOCAL_APPDATA
inline constexpr int DonneesCommunes = 0x0023;     // CSIDL_COMMON_APPDATA
inline constexpr int Profil = 0x0028;              // CSIDL_PROFILE
}  // namespace DossierSpecial

// The machine-wide data folder: KV_DONNEES_COMMUNES when set, else "/var/lib".
inline constexpr const char* VariableDonneesCommunes = "KV_DONNEES_COMMUNES";

class TDirectory : public TClasseNonInstanciable {
 public:
  // Creates the folder and its missing parents; whether it then exists.
  static bool CreateDirectory(const QString& APath);
  static bool Delete(const QString& APath, bool ARecursive);
  // Deletes the entries matching the filter; stops at the first failure.
  static bool DeleteContent(const QString& APath, const QString& AFiltre);
  static bool Exists(const QString& APath);
  // The names of the sub-folders that do not start with a dot, sorted.
  static QStringList GetDirectories(const QString& APath);
  // The names matching the mask, sorted: files, and folders not starting
  // with a dot unless only files are asked.
  static QStringList GetFiles(const QString& APath, const QString& AMasque, bool UniquementLesFichiers);
  static int FilesCount(const QString& APath);
  // Files matching the filter; with sub-folders, those of the sub-folders the
  // filter matches (not starting with a dot), recursively.
  static int AllFilesCount(const QString& ADirectory, const QString& AFiltre, bool AvecSousRepertoire);
  // Copies the tree without overwriting; one progress step per file; empty
  // folders are made only with AAvecRecopieDesRepertoireVide. False when a
  // file could not be copied.
  static bool CopyDirectory(const QString& ADirectory, const QString& APath, IProgression* AProgression,
                            bool AAvecRecopieDesRepertoireVide);
  // A well-known folder (DossierSpecial), empty when there is none.
  static QString SpecialFolder(int ACSIDL_Folder, void* AHandle = nullptr);
  static QString DeleteDirectoryUnauthorizedChar(const QString& ADirectoryName);
  // Sets or clears the write permission of the matching files, recursing
  // into matching sub-folders with "*.*"; stops at the first failure.
  static bool SetReadOnly(const QString& APath, bool AReadOnly, const QString& AFiltre);
};
