/*
 * Finds the program folder, preferring a non-empty environment value and otherwise cutting the
 * file name from the resolved link: "/opt/app/prog" gives "/opt/app/".
 */
#include "foundation/fichiers/RepertoireExecutable.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString Calculer() {
  QString dossier = qEnvironmentVariable("KV_REPERTOIRE_PROGRAMME");
  if (dossier.isEmpty()) dossier = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
  dossier = QDir(dossier).absolutePath();
  return dossier.endsWith(u'/') ? dossier : dossier + u'/';
}
}  // namespace

QString RepertoireExecutable() {
  static const QString dossier = Calculer();
  return dossier;
}
