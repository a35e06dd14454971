/*
 * Keeps an ordered list of group names in a text file, read whole and replaced whole.
 */
#include "platform/OrdreGroupesServicesFichier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
constexpr qint64 TailleMax = 1024 * 1024;
}  // namespace

QString CheminOrdreGroupesServicesParDefaut() {
  QString dossier = qEnvironmentVariable(VariableRepertoireEtatServices);
  if (dossier.isEmpty()) dossier = QStringLiteral("/var/lib/brenmoor");
  return QDir(dossier).filePath(QStringLiteral("ServiceGroupOrder.List"));
}

TOrdreGroupesServicesFichier::TOrdreGroupesServicesFichier(QString chemin) : FChemin(std::move(chemin)) {}

bool TOrdreGroupesServicesFichier::Lire(QStringList& groupes) {
  groupes.clear();
  QFile fichier(FChemin);
  // No file yet means an empty order, not an error.
  if (!fichier.exists()) return true;
  if (fichier.size() > TailleMax || !fichier.open(QIODevice::ReadOnly)) return false;
  for (const QString& ligne : QString::fromUtf8(fichier.readAll()).split(u'\n'))
    if (!ligne.isEmpty()) groupes.append(ligne);
  return true;
}

bool TOrdreGroupesServicesFichier::Ecrire(const QStringList& groupes) {
  // A line break inside a name would read back as two groups. An empty name is accepted, but Lire
  // drops its blank line.
  for (const QString& groupe : groupes)
    if (groupe.contains(u'\n') || groupe.contains(u'\r')) return false;
  if (!QDir().mkpath(QFileInfo(FChemin).absolutePath())) return false;
  QSaveFile fichier(FChemin);
  if (!fichier.open(QIODevice::WriteOnly)) return false;
  for (const QString& groupe : groupes) fichier.write(groupe.toUtf8() + '\n');
  // The previous file stays in place until this rename; commit also fails if an earlier write did,
  // which is why the writes are not checked.
  return fichier.commit();
}
