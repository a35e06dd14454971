/*
 * Handles paths mostly as text: splitting at the last "/", joining, expanding and matching names
 * against wildcards. Only Exists asks the file system about the path itself, while Developper
 * reads the current folder and the variable substitution reads the process environment. The two
 * matchers differ: Correspondent accepts wildcards on either side and folds only A to Z, whereas
 * CorrespondMasque takes them from the mask alone and lowers both texts with Qt.
 */
#include "foundation/fichiers/Chemins.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Only the 26 ASCII letters change, so "É" and "é" stay different.
QChar MinusculeAZ(QChar c) { return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + 32) : c; }

QString MinusculesAZ(const QString& texte) {
  QString resultat = texte;
  for (QChar& c : resultat) c = MinusculeAZ(c);
  return resultat;
}

bool Correspond(QChar a, QChar b) { return a == b || a == u'?' || b == u'?'; }

}  // namespace

QString TPath::Dossier(const QString& APath) {
  const qsizetype i = APath.lastIndexOf(u'/');
  // The root keeps its slash: "/etc" has its last "/" at 0 and gives "/", whereas "a/b" gives "a".
  return i < 0 ? QString() : APath.left(i == 0 ? 1 : i);
}

// Without a "/" the index is -1, so the whole text is the file part.
QString TPath::Fichier(const QString& APath) { return APath.mid(APath.lastIndexOf(u'/') + 1); }

bool TPath::EstAbsolu(const QString& APath) { return APath.startsWith(u'/'); }

QString TPath::Developper(const QString& APath) {
  if (APath.isEmpty()) return APath;
  return QDir::cleanPath(QDir::current().absoluteFilePath(APath));
}

QString TPath::Make(const QString& ADirectory, const QString& AFileName, bool AExpand) {
  QString resultat;
  if (ADirectory.isEmpty() || EstAbsolu(AFileName)) resultat = AFileName;
  else resultat = (ADirectory.endsWith(u'/') ? ADirectory : ADirectory + u'/') + AFileName;
  return AExpand ? Developper(resultat) : resultat;
}

bool TPath::Exists(const QString& APath) { return !APath.isEmpty() && QFileInfo::exists(APath); }

bool TPath::Correspondent(const QString& APath1, const QString& APath2) {
  // Folders count only when both sides have one: "a/x.txt" against "x.txt" compares just the file
  // names.
  const bool avecDossiers = APath1.contains(u'/') && APath2.contains(u'/');
  const QString a = MinusculesAZ(avecDossiers ? Developper(APath1) : Fichier(APath1));
  const QString b = MinusculesAZ(avecDossiers ? Developper(APath2) : Fichier(APath2));
  const qsizetype n = qMin(a.size(), b.size());
  // Forward, up to the first star.
  qsizetype i = 0;
  bool etoile = false;
  for (; i < n; ++i) {
    if (a[i] == u'*' || b[i] == u'*') {
      etoile = true;
      break;
    }
    if (!Correspond(a[i], b[i])) return false;
  }
  if (!etoile && a.size() == b.size()) return true;
  // Backward, down to just after the forward stop.
  const qsizetype arret = etoile ? i + 1 : i;
  qsizetype ja = a.size() - 1;
  qsizetype jb = b.size() - 1;
  while (ja >= arret && jb >= arret) {
    if (a[ja] == u'*' || b[jb] == u'*') break;
    if (!Correspond(a[ja], b[jb])) return false;
    --ja;
    --jb;
  }
  return true;
}

QString TPath::SubstituerVariablesDEnvironnement(const QString& APath) {
  QString resultat;
  qsizetype i = 0;
  // With A unset and B set to "x", "%A%B%" first copies "%A" and restarts at the second "%", then
  // replaces "%B%", giving "%Ax". Inserted values are not scanned again.
  while (i < APath.size()) {
    const qsizetype debut = APath.indexOf(u'%', i);
    if (debut < 0) break;
    const qsizetype fin = APath.indexOf(u'%', debut + 1);
    if (fin < 0) break;
    resultat += APath.mid(i, debut - i);
    const QString nom = APath.mid(debut + 1, fin - debut - 1);
    const QByteArray cle = nom.toLocal8Bit();
    if (!nom.isEmpty() && qEnvironmentVariableIsSet(cle.constData())) {
      resultat += qEnvironmentVariable(cle.constData());
      i = fin + 1;
    } else {
      resultat += APath.mid(debut, fin - debut);  // kept; its closing "%" may open the next one
      i = fin;
    }
  }
  resultat += APath.mid(i);
  return resultat;
}

bool TPath::CorrespondMasque(const QString& ANom, const QString& AMasque) {
  // "*.*" needs this shortcut because the glob below would demand a dot and refuse a name such as
  // "README".
  if (AMasque == QLatin1String("*") || AMasque == QLatin1String("*.*")) return true;
  const QString nom = ANom.toLower();
  const QString masque = AMasque.toLower();
  // Glob with backtracking on the last star.
  qsizetype n = 0, m = 0, etoile = -1, reprise = 0;
  // On a mismatch the last star swallows one more character. For "abcb" against "*b", the first
  // "b" matches, "c" then fails, and the retry from there reaches the final "b".
  while (n < nom.size()) {
    if (m < masque.size() && (masque[m] == u'?' || masque[m] == nom[n])) {
      ++n;
      ++m;
    } else if (m < masque.size() && masque[m] == u'*') {
      etoile = m++;
      reprise = n;
    } else if (etoile >= 0) {
      m = etoile + 1;
      n = ++reprise;
    } else {
      return false;
    }
  }
  while (m < masque.size() && masque[m] == u'*') ++m;
  // Mask characters left after the stars still need a partner, so "ab" fails against "abc".
  return m == masque.size();
}

QString GetRepertoireTemporaire() {
  const QString dossier = QDir::tempPath();
  return dossier.endsWith(u'/') ? dossier : dossier + u'/';
}
