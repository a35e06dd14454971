/*
 * Examines single files and performs small operations on them, with Qt for attributes and direct
 * system calls where links or exclusive creation matter. Splitting, joining and expanding paths is
 * left to TPath. Most failures come back as false, 0 or an empty text, so a caller cannot tell an
 * absent file from, say, an empty one by its size alone.
 */
#include "foundation/fichiers/Fichiers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>

#include "foundation/dates/Format.h"
#include "foundation/fichiers/Chemins.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/noyau/FabriqueGuid.h"

RESOURCESTRING(Fichiers_RS_OuvertureImpossible, "Impossible d'ouvrir le fichier %s : %s");

namespace {

const QString CaracteresInterdits = QStringLiteral("\\/:*?\"<>|");

// An invalid moment gives the same 0.0 as a missing file.
TDateTime EnDateTime(const QDateTime& moment) {
  return moment.isValid() ? QDateTimeToDateTime(moment.toLocalTime()) : 0.0;
}

void OuvrirEnLecture(QFile& fichier) {
  if (!fichier.open(QIODevice::ReadOnly))
    throw EInOutError(
        Format(ChargerChaine(Fichiers_RS_OuvertureImpossible), {fichier.fileName(), fichier.errorString()}));
}

}  // namespace

bool TFile::Delete(const QString& APath) {
  if (APath.isEmpty()) return false;
  const QByteArray chemin = QFile::encodeName(APath);
  struct stat etat {};
  // lstat looks at the link itself, so a link to a folder passes the folder test below and is
  // unlinked without touching its target.
  if (::lstat(chemin.constData(), &etat) != 0) return false;
  if (S_ISDIR(etat.st_mode)) return false;
  return ::unlink(chemin.constData()) == 0;
}

bool TFile::Exists(const QString& APath) {
  const QFileInfo info(APath);
  return !APath.isEmpty() && info.exists() && !info.isDir();
}

bool TFile::SameFile(const QString& APath1, const QString& APath2) {
  QFile premier(APath1), second(APath2);
  OuvrirEnLecture(premier);
  OuvrirEnLecture(second);
  // Differing sizes settle the answer without reading any contents.
  if (premier.size() != second.size()) return false;
  constexpr qint64 Bloc = 64 * 1024;
  // Reading in 64 KiB blocks keeps memory use bounded whatever the file size.
  while (!premier.atEnd()) {
    const QByteArray a = premier.read(Bloc);
    const QByteArray b = second.read(Bloc);
    if (a != b) return false;
    // An empty read before the end means no progress is possible; without this exit the loop could
    // run forever.
    if (a.isEmpty()) break;
  }
  return second.atEnd();
}

TDateTime TFile::CreationTime(const QString& APath) {
  const QFileInfo info(APath);
  if (!info.exists()) return 0.0;
  const QDateTime naissance = info.birthTime();
  return EnDateTime(naissance.isValid() ? naissance : info.lastModified());
}

TDateTime TFile::LastWriteTime(const QString& APath) {
  const QFileInfo info(APath);
  return info.exists() ? EnDateTime(info.lastModified()) : 0.0;
}

int64_t TFile::GetSize(const QString& APath) {
  const QFileInfo info(APath);
  return info.exists() && !info.isDir() ? int64_t(info.size()) : 0;
}

// Characters are replaced one for one, so the length is unchanged. Separators are included:
// "a/b:c" with "_" becomes "a_b_c", so pass a name rather than a whole path.
QString TFile::ReplaceIllegalChars(const QString& APath, QChar AReplaceTo, const QString& AExtraIllegal) {
  QString resultat = APath;
  for (QChar& c : resultat)
    if (CaracteresInterdits.contains(c) || AExtraIllegal.contains(c)) c = AReplaceTo;
  return resultat;
}

// Lists the folder and compares names without regard to case. Only the last part is corrected; the
// folder keeps the case it was given. If several entries differ only by case, the first in name
// order is returned.
QString TFile::ExactFileCase(const QString& APath) {
  const QString nom = TPath::Fichier(APath);
  if (nom.isEmpty()) return {};
  // The "." stands for the current folder, because Developper leaves an empty text empty.
  const QString dossier =
      TPath::Developper(TPath::Dossier(APath).isEmpty() ? QStringLiteral(".") : TPath::Dossier(APath));
  const QStringList entrees =
      QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& entree : entrees)
    if (entree.compare(nom, Qt::CaseInsensitive) == 0) return TPath::Make(dossier, entree);
  return {};
}

QString TFile::ExpandName(const QString& APath) {
  if (!TPath::Dossier(APath).isEmpty()) return APath;
  return TPath::Developper(APath);
}

bool TFile::ModifierDateDeCreationDuFichier(const QString&, TDateTime) { return false; }

// Creating a file tests what permission bits alone do not show, such as a read-only mount. A file
// that cannot be removed afterwards also gives false.
bool TFile::DroitReelDEcrireDansRepertoire(const QString& APathRep) {
  try {
    const QString chemin = TPath::Make(TPath::Developper(APathRep), TBRFactoryGUID::CreateGUID());
    const QByteArray nom = QFile::encodeName(chemin);
    // O_EXCL makes the call fail on an existing name, so the unlink below can only concern the
    // file created here.
    const int fd = ::open(nom.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return ::unlink(nom.constData()) == 0;
  } catch (...) {
    return false;
  }
}

bool TFile::EstCheminUNC(const QString& APathRep) {
  // Both slash styles count, so a Linux path written with two leading slashes is also reported as
  // UNC.
  return APathRep.startsWith(QLatin1String("\\\\")) || APathRep.startsWith(QLatin1String("//"));
}

QString TFile::NomFichierTemporaire(const QString& APathRep, const QString& APrefixe, const QString& AExtension) {
  const QString dossier = APathRep.isEmpty() ? GetRepertoireTemporaire() : APathRep;
  // mkstemp requires the six X's at the very end, which is why the extension is added only
  // afterwards.
  QByteArray gabarit = QFile::encodeName(TPath::Make(dossier, APrefixe + QStringLiteral("XXXXXX")));
  const int fd = ::mkstemp(gabarit.data());
  if (fd < 0) return {};
  ::close(fd);
  const QString nom = QFile::decodeName(gabarit);
  if (AExtension.isEmpty()) return nom;
  ::unlink(gabarit.constData());
  // "txt" and ".txt" give the same ending.
  const QString extension = AExtension.startsWith(u'.') ? AExtension : u'.' + AExtension;
  return nom + extension;
}
