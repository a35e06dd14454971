/*
 * Finds the executable through /proc/self/exe, hence on Linux, and derives the program folder from
 * it unless the environment variable names another.
 */
#include "foundation/RepertoireProgramme.h"

#include <QDir>
#include <QFileInfo>
#include <mutex>

QString CheminExecutable() {
  static const QString chemin = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
  return chemin;
}

QString AvecSeparateurFinal(const QString& dossier) {
  if (dossier.isEmpty() || dossier.endsWith(u'/')) return dossier;
  return dossier + u'/';
}

QString RepertoireExecutable() {
  static std::mutex verrou;
  static QString cle;
  static QString valeur;
  static bool calcule = false;
  const QString variable = qEnvironmentVariable(VariableRepertoireProgramme);
  std::lock_guard<std::mutex> garde(verrou);
  // The cache follows the variable, so a change takes effect at the next call; calcule covers the
  // first call, when an unset variable already equals the empty key.
  if (!calcule || variable != cle) {
    cle = variable;
    valeur = variable.isEmpty() ? QFileInfo(CheminExecutable()).absolutePath()
                                : QDir::cleanPath(QDir(variable).absolutePath());
    valeur = AvecSeparateurFinal(valeur);
    calcule = true;
  }
  return valeur;
}
