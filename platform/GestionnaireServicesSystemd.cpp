/*
 * Manages systemd units as the program's services: it writes and removes unit files in one folder
 * and acts on them through the systemctl command. Creation goes from the configuration to the unit
 * text, then the file, then daemon-reload and enable; deletion disables first and removes the file
 * afterwards. A service's state comes from systemctl's output, while the list is read straight
 * from the unit files, without asking systemd. FDerniereErreur receives the text of exceptions
 * caught during creation; other failures show in the return value alone.
 */
#include "platform/GestionnaireServicesSystemd.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include "foundation/noyau/Exceptions.h"
#include "foundation/fichiers/FichierAtomique.h"
#include "platform/UniteSystemd.h"

namespace {

constexpr int AttenteSystemctlMs = 120000;

QString NomFichierUnite(const QString& nom) { return nom + QStringLiteral(".service"); }

}  // namespace

QString RepertoireUnitesSystemdParDefaut() {
  // An empty variable counts as unset.
  const QString dossier = qEnvironmentVariable(VariableRepertoireUnitesSystemd);
  return dossier.isEmpty() ? QStringLiteral("/etc/systemd/system") : dossier;
}

// systemctl show also succeeds for a unit that does not exist, so LoadState is judged first:
// ActiveState would say "inactive" and pass for a stopped service.
int EtatDepuisSystemctlShow(const QByteArray& sortie) {
  QByteArray chargement, activite;
  for (const QByteArray& brute : sortie.split('\n')) {
    const QByteArray ligne = brute.trimmed();
    // The offsets are the prefix lengths, 10 and 12: "ActiveState=active" leaves "active". The two
    // lines may come in either order.
    if (ligne.startsWith("LoadState=")) chargement = ligne.mid(10);
    else if (ligne.startsWith("ActiveState=")) activite = ligne.mid(12);
  }
  if (chargement.isEmpty() || chargement == "not-found") return EtatServiceNT::Inconnu;
  if (activite == "active") return EtatServiceNT::Lance;
  if (activite == "activating") return EtatServiceNT::DemarrageEnCours;
  if (activite == "deactivating") return EtatServiceNT::ArretEnCours;
  if (activite == "reloading") return EtatServiceNT::ReprisEnCours;
  if (activite == "inactive" || activite == "failed" || activite == "maintenance") return EtatServiceNT::Arrete;
  return EtatServiceNT::Inconnu;
}

TGestionnaireServicesSystemd::TGestionnaireServicesSystemd(QString repertoireUnites)
    : FRepertoire(std::move(repertoireUnites)) {}

QString TGestionnaireServicesSystemd::CheminUnite(const QString& nom) const {
  return QDir(FRepertoire).filePath(NomFichierUnite(nom));
}

// Blocks the calling thread. `sortie` is filled even when the exit code is not 0, but stays
// untouched when the command fails to start or times out.
bool TGestionnaireServicesSystemd::Systemctl(const QStringList& arguments, QByteArray* sortie) {
  QProcess processus;
  // Keeps warnings on standard error out of the text that Etat parses.
  processus.setProcessChannelMode(QProcess::SeparateChannels);
  processus.setStandardInputFile(QProcess::nullDevice());
  processus.start(QStringLiteral("systemctl"), arguments);
  if (!processus.waitForStarted() || !processus.waitForFinished(AttenteSystemctlMs)) {
    processus.kill();
    processus.waitForFinished();
    return false;
  }
  if (sortie) *sortie = processus.readAllStandardOutput();
  return processus.exitStatus() == QProcess::NormalExit && processus.exitCode() == 0;
}

bool TGestionnaireServicesSystemd::Creer(const TypeConfigurationServiceNT& configuration) {
  FDerniereErreur.clear();
  QString texte;
  try {
    texte = EcrireUniteService({configuration.Identifiant, configuration.NomAffiche, configuration.Description,
                                configuration.Groupe, configuration.Commande});
  } catch (const Exception& e) {
    FDerniereErreur = e.Message();
    return false;
  }
  const QString chemin = CheminUnite(configuration.Identifiant);
  // An existing unit file is refused, not overwritten.
  if (QFile::exists(chemin) || !QDir().mkpath(FRepertoire)) return false;
  try {
    EcrireFichierAtomique(chemin, texte.toUtf8(), 0644);
  } catch (const Exception& e) {
    FDerniereErreur = e.Message();
    return false;
  }
  // systemd must reread the folder before it can enable the new unit. If enabling fails, the file
  // is taken away again, so that a later attempt is not stopped by the existence test above. The
  // service is enabled here, not started.
  Systemctl({QStringLiteral("daemon-reload")});
  if (!Systemctl({QStringLiteral("enable"), NomFichierUnite(configuration.Identifiant)})) {
    QFile::remove(chemin);
    Systemctl({QStringLiteral("daemon-reload")});
    return false;
  }
  return true;
}

bool TGestionnaireServicesSystemd::Supprimer(const QString& nom) {
  if (!EstNomUniteValide(nom)) return false;
  const QString chemin = CheminUnite(nom);
  if (!QFile::exists(chemin)) return false;
  // Done while the file is still there, because disable finds the links to remove in its [Install]
  // section. Its result is ignored: the answer tells whether the file was deleted.
  Systemctl({QStringLiteral("disable"), QStringLiteral("--now"), NomFichierUnite(nom)});
  const bool supprime = QFile::remove(chemin);
  Systemctl({QStringLiteral("daemon-reload")});
  return supprime;
}

int TGestionnaireServicesSystemd::Etat(const QString& nom) {
  if (!EstNomUniteValide(nom)) return EtatServiceNT::Inconnu;
  QByteArray sortie;
  if (!Systemctl({QStringLiteral("show"), QStringLiteral("--property=LoadState"), QStringLiteral("--property=ActiveState"),
                  NomFichierUnite(nom)},
                 &sortie))
    return EtatServiceNT::Inconnu;
  return EtatDepuisSystemctlShow(sortie);
}

bool TGestionnaireServicesSystemd::Stopper(const QString& nom) {
  if (!EstNomUniteValide(nom)) return false;
  // With --no-block, true means that the stop was queued, not that the service has stopped; Etat
  // follows its progress.
  return Systemctl({QStringLiteral("stop"), QStringLiteral("--no-block"), NomFichierUnite(nom)});
}

bool TGestionnaireServicesSystemd::Lister(QList<TypeEntreeServiceNT>& entrees) {
  entrees.clear();
  const QDir dossier(FRepertoire);
  if (!dossier.exists()) return false;
  const QStringList fichiers = dossier.entryList({QStringLiteral("*.service")}, QDir::Files, QDir::Name);
  for (const QString& fichier : fichiers) {
    QFile f(dossier.filePath(fichier));
    // An oversized, unreadable or unparsable unit is skipped without failing the list.
    if (f.size() > 1024 * 1024 || !f.open(QIODevice::ReadOnly)) continue;
    TypeUniteService unite;
    if (!LireUniteService(QString::fromUtf8(f.readAll()), unite)) continue;
    // Drops the 8 characters of ".service": "spool.service" gives "spool", the name that the other
    // methods take.
    entrees.append({fichier.chopped(8), unite.NomAffiche, unite.Commande});
  }
  return true;
}
