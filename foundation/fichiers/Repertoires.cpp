/*
 * Creates, lists, counts, copies and deletes folders, and changes the write rights of their files.
 * Each walk starts from Entrees, and those that go down into subfolders first check
 * EstVraiDossier, so links to folders are not entered. Delete and DeleteContent call each other to
 * empty a tree from the bottom up. Nothing is rolled back: after a failure, entries already
 * handled stay changed.
 */
#include "foundation/fichiers/Repertoires.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "foundation/fichiers/Chemins.h"
#include "foundation/fichiers/Fichiers.h"
#include "foundation/noyau/Progression.h"

namespace {

// Leaving out "." and ".." is essential, or the recursive walks would re-enter the folder itself
// and its parent. QDir::System also brings in broken links, which would otherwise keep a folder
// from being emptied.
constexpr QDir::Filters ToutesEntrees = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// The entries of the folder, links not followed: (name, is a real folder).
QList<QFileInfo> Entrees(const QString& dossier) { return QDir(dossier).entryInfoList(ToutesEntrees, QDir::Name); }

// isDir() follows links, so the second test is what separates a folder from a link to one.
bool EstVraiDossier(const QFileInfo& info) { return info.isDir() && !info.isSymLink(); }

QString Joindre(const QString& dossier, const QString& nom) { return TPath::Make(dossier, nom); }

}  // namespace

bool TDirectory::CreateDirectory(const QString& APath) {
  if (APath.isEmpty()) return false;
  QDir().mkpath(APath);
  // The final state decides rather than the result of mkpath.
  return Exists(APath);
}

bool TDirectory::Delete(const QString& APath, bool ARecursive) {
  if (APath.isEmpty()) return false;
  // The contents must go first, since rmdir only removes an empty folder. Without ARecursive, a
  // folder that still has entries therefore fails.
  const bool contenuSupprime = !ARecursive || DeleteContent(APath, QStringLiteral("*.*"));
  // rmdir comes first in the test, so it is attempted even after the contents could not all be
  // removed.
  return QDir().rmdir(APath) && contenuSupprime;
}

// The mask applies to this level only: a subfolder whose name matches is removed with everything
// in it. The first failure ends the walk.
bool TDirectory::DeleteContent(const QString& APath, const QString& AFiltre) {
  for (const QFileInfo& entree : Entrees(APath)) {
    if (!TPath::CorrespondMasque(entree.fileName(), AFiltre)) continue;
    const QString chemin = Joindre(APath, entree.fileName());
    const bool ok = EstVraiDossier(entree) ? Delete(chemin, true) : TFile::Delete(chemin);
    if (!ok) return false;
  }
  return true;
}

bool TDirectory::Exists(const QString& APath) { return !APath.isEmpty() && QFileInfo(APath).isDir(); }

QStringList TDirectory::GetDirectories(const QString& APath) {
  QStringList noms;
  // Links to folders are listed too, since isDir() follows them; names starting with "." are left
  // out.
  for (const QFileInfo& entree : Entrees(APath))
    if (entree.isDir() && !entree.fileName().startsWith(u'.')) noms.append(entree.fileName());
  return noms;
}

QStringList TDirectory::GetFiles(const QString& APath, const QString& AMasque, bool UniquementLesFichiers) {
  QStringList noms;
  for (const QFileInfo& entree : Entrees(APath)) {
    if (!TPath::CorrespondMasque(entree.fileName(), AMasque)) continue;
    // The dot rule concerns folders only: ".profile" as a file stays in the list, while a folder
    // ".cache" is dropped even when folders are wanted.
    if (entree.isDir() && (UniquementLesFichiers || entree.fileName().startsWith(u'.'))) continue;
    noms.append(entree.fileName());
  }
  return noms;
}

int TDirectory::FilesCount(const QString& APath) {
  int nombre = 0;
  for (const QFileInfo& entree : Entrees(APath))
    if (!entree.isDir()) ++nombre;
  return nombre;
}

// The mask is tested on subfolder names as well: with "*.txt" a folder "docs" is not entered,
// while "*.*" enters it.
int TDirectory::AllFilesCount(const QString& ADirectory, const QString& AFiltre, bool AvecSousRepertoire) {
  int nombre = 0;
  for (const QFileInfo& entree : Entrees(ADirectory)) {
    if (!TPath::CorrespondMasque(entree.fileName(), AFiltre)) continue;
    if (!entree.isDir()) ++nombre;
    else if (AvecSousRepertoire && EstVraiDossier(entree) && !entree.fileName().startsWith(u'.'))
      nombre += AllFilesCount(Joindre(ADirectory, entree.fileName()), AFiltre, true);
  }
  return nombre;
}

// Copies what is missing and carries on after a failure, returning false at the end if anything
// failed. Links to folders and folders starting with "." are skipped without affecting the result.
bool TDirectory::CopyDirectory(const QString& ADirectory, const QString& APath, IProgression* AProgression,
                               bool AAvecRecopieDesRepertoireVide) {
  bool toutCopie = true;
  for (const QFileInfo& entree : Entrees(ADirectory)) {
    const QString source = Joindre(ADirectory, entree.fileName());
    const QString cible = Joindre(APath, entree.fileName());
    if (entree.isDir()) {
      if (!EstVraiDossier(entree) || entree.fileName().startsWith(u'.')) continue;
      // Without this flag a subfolder appears in the target only once a file needs it, so empty
      // ones leave no trace.
      if (AAvecRecopieDesRepertoireVide) CreateDirectory(cible);
      // The recursive call stands left of && so that an earlier failure does not stop this
      // subfolder from being copied.
      toutCopie = CopyDirectory(source, cible, AProgression, AAvecRecopieDesRepertoireVide) && toutCopie;
      continue;
    }
    CreateDirectory(APath);
    // A file already in the target is left as it is and does not count as a failure.
    if (!QFileInfo::exists(cible) && !QFile::copy(source, cible)) toutCopie = false;
    // Progress moves one step per file, including those skipped or failed.
    if (AProgression) AProgression->Avancer(1);
  }
  return toutCopie;
}

// The second argument is ignored, and a number without a case gives an empty text.
QString TDirectory::SpecialFolder(int ACSIDL_Folder, void*) {
  const auto premier = [](QStandardPaths::StandardLocation emplacement) {
    const QStringList dossiers = QStandardPaths::standardLocations(emplacement);
    return dossiers.isEmpty() ? QString() : dossiers.first();
  };
  switch (ACSIDL_Folder) {
    case DossierSpecial::Bureau: return premier(QStandardPaths::DesktopLocation);
    case DossierSpecial::Documents: return premier(QStandardPaths::DocumentsLocation);
    case DossierSpecial::DonneesUtilisateur: return premier(QStandardPaths::GenericDataLocation);
    case DossierSpecial::DonneesLocales: return premier(QStandardPaths::GenericCacheLocation);
    case DossierSpecial::Profil: return premier(QStandardPaths::HomeLocation);
    case DossierSpecial::DonneesCommunes: {
      const QString dossier = qEnvironmentVariable(VariableDonneesCommunes);
      // A variable set to nothing is treated like one that is not set.
      return dossier.isEmpty() ? QStringLiteral("/var/lib") : dossier;
    }
    default: return {};
  }
}

// "/" is replaced too, so this takes a single folder name: "a/b" becomes "a_b".
QString TDirectory::DeleteDirectoryUnauthorizedChar(const QString& ADirectoryName) {
  return TFile::ReplaceIllegalChars(ADirectoryName, u'_');
}

bool TDirectory::SetReadOnly(const QString& APath, bool AReadOnly, const QString& AFiltre) {
  constexpr QFileDevice::Permissions Ecriture =
      QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;
  for (const QFileInfo& entree : Entrees(APath)) {
    if (!TPath::CorrespondMasque(entree.fileName(), AFiltre)) continue;
    const QString chemin = Joindre(APath, entree.fileName());
    if (EstVraiDossier(entree)) {
      // The filter chooses entries at the first level only; below a matching folder every file is
      // changed.
      if (!SetReadOnly(chemin, AReadOnly, QStringLiteral("*.*"))) return false;
      continue;
    }
    // Changing rights through a link would alter its target, which may lie outside this folder.
    if (entree.isSymLink()) continue;
    QFileDevice::Permissions droits = QFile::permissions(chemin);
    // The two directions are not exact opposites: 0664 becomes 0444 when made read-only, then 0644
    // when made writable, as only the owner regains the right.
    droits = AReadOnly ? (droits & ~Ecriture) : (droits | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    if (!QFile::setPermissions(chemin, droits)) return false;
  }
  return true;
}
