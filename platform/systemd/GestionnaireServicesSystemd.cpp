/*
 * Manages services as unit files in FRepertoire, on which it then runs systemctl. Creer and
 * Supprimer check the name, then whether the file exists, which is what counts as installed, and
 * only then change anything; a daemon-reload follows each change of file, because systemd works
 * from what it has already loaded. Etat and Stopper ask systemctl alone, and Lister reads the
 * folder alone. Failures that have a reason to give pass through Refuser, which stores it in
 * FDerniereErreur and returns false.
 */
#include "platform/systemd/GestionnaireServicesSystemd.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>

#include "foundation/dates/Format.h"
#include "foundation/fichiers/FichierAtomique.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"
#include "platform/systemd/UniteSystemd.h"

RESOURCESTRING(ServicesSystemd_RS_NomInvalide,
               "Nom de service invalide : \"%s\" (lettres ASCII, chiffres, \"_\", \".\", \":\", \"-\").");
RESOURCESTRING(ServicesSystemd_RS_DejaPresent, "Le service %s est déjà installé (%s).");
RESOURCESTRING(ServicesSystemd_RS_NonInstalle, "Le service %s n'est pas installé (%s absent).");
RESOURCESTRING(ServicesSystemd_RS_EcritureImpossible, "Écriture impossible dans %s : %s");
RESOURCESTRING(ServicesSystemd_RS_SuppressionImpossible, "Suppression impossible de %s : %s");
RESOURCESTRING(ServicesSystemd_RS_PasAdministrateur, " (droits d'administrateur nécessaires)");
RESOURCESTRING(ServicesSystemd_RS_SystemctlAbsent, "La commande systemctl est introuvable (PATH).");
RESOURCESTRING(ServicesSystemd_RS_SystemctlEchec, "La commande « systemctl %s » a échoué (code %d) : %s");
RESOURCESTRING(ServicesSystemd_RS_SystemctlBloque, "La commande « systemctl %s » ne s'est pas terminée.");

namespace {

// Two minutes: disable --now returns only once the service has stopped, which may take a while.
constexpr int AttenteSystemctlMs = 120000;

// The reason of a refused write or removal, with the missing rights said.
QString RaisonFichier(const TChaineRessource& texte, const QString& chemin, const QString& erreur) {
  QString raison = Format(ChargerChaine(texte), {chemin, erreur});
  // The hint is added only for a user other than root who cannot write in the parent folder of
  // `chemin`.
  if (::geteuid() != 0 && !QFileInfo(QFileInfo(chemin).absolutePath()).isWritable())
    raison += ChargerChaine(ServicesSystemd_RS_PasAdministrateur);
  return raison;
}

QString NomFichierUnite(const QString& nom) { return nom + QStringLiteral(".service"); }

}  // namespace

QString RepertoireUnitesSystemdParDefaut() {
  // A variable set to an empty text counts as unset.
  const QString dossier = qEnvironmentVariable(VariableRepertoireUnitesSystemd);
  return dossier.isEmpty() ? QStringLiteral("/etc/systemd/system") : dossier;
}

// The properties are found by prefix, in whatever order they come. For example "LoadState=loaded"
// and "ActiveState=failed" give Arrete.
int EtatDepuisSystemctlShow(const QByteArray& sortie) {
  QByteArray chargement, activite;
  for (const QByteArray& brute : sortie.split('\n')) {
    const QByteArray ligne = brute.trimmed();
    if (ligne.startsWith("LoadState=")) chargement = ligne.mid(10);
    else if (ligne.startsWith("ActiveState=")) activite = ligne.mid(12);
  }
  // Tested before the activity, because systemd reports a unit that it does not know as inactive,
  // which would pass for an installed service at rest.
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

bool TGestionnaireServicesSystemd::Refuser(const QString& raison) {
  FDerniereErreur = raison;
  return false;
}

bool TGestionnaireServicesSystemd::Systemctl(const QStringList& arguments, QByteArray* sortie) {
  const QString commande = arguments.join(u' ');
  if (QStandardPaths::findExecutable(QStringLiteral("systemctl")).isEmpty())
    return Refuser(ChargerChaine(ServicesSystemd_RS_SystemctlAbsent));
  QProcess processus;
  // Kept apart because the output goes to the caller for parsing and the errors into the failure
  // message.
  processus.setProcessChannelMode(QProcess::SeparateChannels);
  // systemctl meets the end of its input at once instead of reading the program's own.
  processus.setStandardInputFile(QProcess::nullDevice());
  processus.start(QStringLiteral("systemctl"), arguments);
  if (!processus.waitForStarted()) return Refuser(ChargerChaine(ServicesSystemd_RS_SystemctlAbsent));
  if (!processus.waitForFinished(AttenteSystemctlMs)) {
    processus.kill();
    // The kill only sends a signal; this wait lets the process end before `processus` is
    // destroyed.
    processus.waitForFinished();
    return Refuser(Format(ChargerChaine(ServicesSystemd_RS_SystemctlBloque), {commande}));
  }
  if (sortie) *sortie = processus.readAllStandardOutput();
  // The exit code means something only after a normal exit, hence the test of both.
  if (processus.exitStatus() == QProcess::NormalExit && processus.exitCode() == 0) return true;
  const QString erreurs = QString::fromLocal8Bit(processus.readAllStandardError()).trimmed().left(500);
  return Refuser(Format(ChargerChaine(ServicesSystemd_RS_SystemctlEchec), {commande, processus.exitCode(), erreurs}));
}

bool TGestionnaireServicesSystemd::Creer(const TypeConfigurationServiceNT& configuration) {
  FDerniereErreur.clear();
  if (!EstNomUniteValide(configuration.Identifiant))
    return Refuser(Format(ChargerChaine(ServicesSystemd_RS_NomInvalide), {configuration.Identifiant}));
  QString texte;
  // The text is composed before the disk is touched, so a configuration that EcrireUniteService
  // refuses, such as one with an empty command, leaves nothing behind.
  try {
    texte = EcrireUniteService({configuration.Identifiant, configuration.NomAffiche, configuration.Description,
                                configuration.Groupe, configuration.Commande});
  } catch (const Exception& e) {
    return Refuser(e.Message());
  }
  const QString chemin = CheminUnite(configuration.Identifiant);
  // An existing unit is refused, not replaced: a changed configuration needs Supprimer first.
  if (QFile::exists(chemin))
    return Refuser(Format(ChargerChaine(ServicesSystemd_RS_DejaPresent), {configuration.Identifiant, chemin}));
  if (!QDir().mkpath(FRepertoire))
    return Refuser(RaisonFichier(ServicesSystemd_RS_EcritureImpossible, FRepertoire,
                                 QString::fromLocal8Bit(std::strerror(errno))));
  try {
    EcrireFichierAtomique(chemin, texte.toUtf8(), 0644);
  } catch (const Exception& e) {
    return Refuser(RaisonFichier(ServicesSystemd_RS_EcritureImpossible, FRepertoire, e.Message()));
  }
  // The result of Creer hangs on the enable below, not on this call.
  Systemctl({QStringLiteral("daemon-reload")});
  if (!Systemctl({QStringLiteral("enable"), NomFichierUnite(configuration.Identifiant)})) {
    // Kept aside because the daemon-reload below can store its own failure over it. The unit is
    // removed so that another attempt does not meet DejaPresent.
    const QString raison = FDerniereErreur;
    QFile::remove(chemin);
    Systemctl({QStringLiteral("daemon-reload")});
    return Refuser(raison);
  }
  return true;
}

bool TGestionnaireServicesSystemd::Supprimer(const QString& nom) {
  FDerniereErreur.clear();
  if (!EstNomUniteValide(nom)) return Refuser(Format(ChargerChaine(ServicesSystemd_RS_NomInvalide), {nom}));
  const QString chemin = CheminUnite(nom);
  if (!QFile::exists(chemin)) return Refuser(Format(ChargerChaine(ServicesSystemd_RS_NonInstalle), {nom, chemin}));
  // Comes before the removal, while systemd still has the unit file to work from. A failure does
  // not end the method, so a unit that systemctl cannot handle can still be removed.
  Systemctl({QStringLiteral("disable"), QStringLiteral("--now"), NomFichierUnite(nom)});
  QFile unite(chemin);
  if (!unite.remove())
    return Refuser(RaisonFichier(ServicesSystemd_RS_SuppressionImpossible, chemin, unite.errorString()));
  Systemctl({QStringLiteral("daemon-reload")});
  // A systemctl call that failed above left its reason here, although the removal succeeded.
  FDerniereErreur.clear();
  return true;
}

int TGestionnaireServicesSystemd::Etat(const QString& nom) {
  if (!EstNomUniteValide(nom)) return EtatServiceNT::Inconnu;
  QByteArray sortie;
  // For an unknown unit, show still succeeds and says "not-found" in LoadState; a failure here
  // means that systemctl gave no usable answer.
  if (!Systemctl({QStringLiteral("show"), QStringLiteral("--property=LoadState"),
                  QStringLiteral("--property=ActiveState"), NomFichierUnite(nom)},
                 &sortie))
    return EtatServiceNT::Inconnu;
  return EtatDepuisSystemctlShow(sortie);
}

bool TGestionnaireServicesSystemd::Stopper(const QString& nom) {
  if (!EstNomUniteValide(nom)) return false;
  // With --no-block, true means that the stop was queued, not that the service has stopped; Etat
  // tells when it has.
  return Systemctl({QStringLiteral("stop"), QStringLiteral("--no-block"), NomFichierUnite(nom)});
}

bool TGestionnaireServicesSystemd::Lister(QList<TypeEntreeServiceNT>& entrees) {
  entrees.clear();
  const QDir dossier(FRepertoire);
  // False means that the folder is missing; a folder without units gives true and an empty list.
  if (!dossier.exists()) return false;
  const QStringList fichiers = dossier.entryList({QStringLiteral("*.service")}, QDir::Files, QDir::Name);
  for (const QString& fichier : fichiers) {
    QFile f(dossier.filePath(fichier));
    // A file over 1 MiB or one that cannot be opened is passed over, so that it does not cost the
    // rest of the list.
    if (f.size() > 1024 * 1024 || !f.open(QIODevice::ReadOnly)) continue;
    TypeUniteService unite;
    // Any unit with a Description and a usable ExecStart is listed, whether or not Creer wrote it.
    if (!LireUniteService(QString::fromUtf8(f.readAll()), unite)) continue;
    // The 8 characters taken off are ".service": "alpha.service" gives "alpha", the form that
    // Etat, Stopper and Supprimer expect.
    entrees.append({fichier.chopped(8), unite.NomAffiche, unite.Commande});
  }
  return true;
}
