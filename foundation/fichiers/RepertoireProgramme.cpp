/*
 * Resolves the running executable's path once for later calls, and completes folder texts with a
 * final "/".
 */
#include "foundation/fichiers/RepertoireProgramme.h"

#include <QFileInfo>

QString CheminExecutable() {
  static const QString chemin = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  return chemin;
}

QString AvecSeparateurFinal(const QString& dossier) {
  if (dossier.isEmpty() || dossier.endsWith(u'/')) return dossier;
  return dossier + u'/';
}
