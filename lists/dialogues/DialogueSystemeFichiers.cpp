/*
 * Runs file and folder dialogs as single blocking calls and turns their answers into paths. The
 * Choisir operations build a dialog on the heap, configure it, run Execute and write to the
 * caller's variables only after a confirmation. The two Enregistrer operations sit on top of them:
 * they first prepare a folder, then ask, then remove the folder if it was made for nothing. The
 * launcher and the local root are process-wide settings kept in function-local statics, and they
 * apply to calls made after they are set.
 */
#include "lists/dialogues/DialogueSystemeFichiers.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QStandardPaths>
#include <memory>

#include "foundation/fichiers/Chemins.h"
#include "foundation/fichiers/Repertoires.h"
#include "foundation/texte/OutilsChaines.h"

namespace {

// A function-local static is built at first use, so it can be set or read during the start-up of
// other units without depending on initialization order.
TBRDialogueFichiers::TLanceur& LanceurDossiers() {
  static TBRDialogueFichiers::TLanceur lanceur;
  return lanceur;
}

QString& RacineLocale() {
  static QString racine;
  return racine;
}

// Only a to z change.
QString MajusculesAscii(QString texte) {
  for (QChar& c : texte)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
  return texte;
}

// "/tmp//" becomes "/tmp", while "/" alone stays, since an empty path would no longer mean the
// root.
QString SansSeparateurFinal(QString chemin) {
  while (chemin.size() > 1 && chemin.endsWith(QLatin1Char('/'))) chemin.chop(1);
  return chemin;
}

// Given texts replace the dialog's defaults; empty ones leave them.
void Configurer(TDialogueFichier& d, const QString& filtre, const QString& extension, const QString& initialRep,
                const QString& titre, const QString& nomFichier, TOpenOptions options) {
  d.SetDefaultExt(extension);
  d.SetFilter(filtre);
  // The order matters here: a nomFichier holding a path also sets the folder. With initialRep "/a"
  // and nomFichier "/b/c.txt" the dialog opens in "/b".
  if (!initialRep.isEmpty()) d.SetInitialDir(initialRep);
  if (!titre.isEmpty()) d.SetTitle(titre);
  if (!nomFichier.isEmpty()) d.SetFileName(nomFichier);
  d.SetOptions(options);
}

// A folder made for a dialog goes again when it is empty, unless the answer lies in it.
void RetirerDossierInutilise(bool cree, const QString& dossier, bool confirme, const QString& nouveau) {
  // `cree` protects folders that existed before the dialog: they are never removed, even when
  // empty.
  if (!cree || dossier.isEmpty() || !QFileInfo(dossier).isDir()) return;
  if (confirme && TBRDialogueFichiers::DansDossier(nouveau, dossier)) return;
  // rmdir refuses a folder that still has content, so files put there in the meantime survive.
  QDir().rmdir(dossier);
}

}  // namespace

void TBRDialogueFichiers::DefinirLanceur(TLanceur lanceur) { LanceurDossiers() = std::move(lanceur); }

void TBRDialogueFichiers::DefinirRacineLocale(const QString& racine) { RacineLocale() = racine; }

// Compares cleaned text without touching the disk: "." and ".." are resolved, symbolic links are
// not, and case counts. The added "/" keeps "/a/bc" from passing as inside "/a/b"; a root folder
// already ends with it.
bool TBRDialogueFichiers::DansDossier(const QString& chemin, const QString& dossier) {
  const QString a = QDir::cleanPath(chemin);
  const QString b = QDir::cleanPath(dossier);
  return a == b || a.startsWith(b.endsWith(QLatin1Char('/')) ? b : b + QLatin1Char('/'));
}

bool TBRDialogueFichiers::ChoisirRepertoire(QString& nomPath, const QString& titre, const QString& labelButton,
                                            QWidget* owner, bool actualiseCurrentDir) {
  auto d = std::make_unique<TDialogueFichier>(owner, QFileDialog::AcceptOpen);
  // Execute answers with selectedFiles, so the mode must be Directory for a folder to be accepted
  // as the choice.
  d->setFileMode(QFileDialog::Directory);
  d->setOption(QFileDialog::ShowDirsOnly);
  if (!titre.isEmpty()) d->SetTitle(titre);
  d->SetLibelleBoutonOK(labelButton);
  if (!nomPath.isEmpty()) d->SetInitialDir(nomPath);
  // A confirmation without any file counts as a cancel, and nomPath keeps its value.
  if (!d->Execute() || d->FileName().isEmpty()) return false;
  nomPath = SansSeparateurFinal(d->FileName()) + QLatin1Char('/');
  // Remembered only after a real choice; dialogs constructed later start in this folder.
  if (actualiseCurrentDir) SetRepertoireDepartDialogues(nomPath);
  return true;
}

bool TBRDialogueFichiers::ChoisirFichier(QString& nomFile, const QString& filtre, const QString& extension,
                                         const QString& initialRep, const QString& titre,
                                         const QString& labelButton, TOpenOptions options, QWidget* owner) {
  // nomFile serves both ways: the name proposed at the start and the chosen path at the end. After
  // a cancel it still holds the proposal.
  auto d = std::make_unique<TDialogueFichier>(owner, QFileDialog::AcceptOpen);
  Configurer(*d, filtre, extension, initialRep, titre, nomFile, options);
  d->SetLibelleBoutonOK(labelButton);
  if (!d->Execute()) return false;
  nomFile = d->FileName();
  return true;
}

bool TBRDialogueFichiers::ChoisirFichiers(QStringList& fichiers, const QString& filtre, const QString& extension,
                                          const QString& initialRep, const QString& titre,
                                          const QString& labelButton, TOpenOptions options, QWidget* owner) {
  auto d = std::make_unique<TDialogueFichier>(owner, QFileDialog::AcceptOpen);
  // No name is proposed. Several files can be picked only if `options` contains
  // ofAllowMultiSelect.
  Configurer(*d, filtre, extension, initialRep, titre, QString(), options);
  d->SetLibelleBoutonOK(labelButton);
  if (!d->Execute()) return false;
  fichiers = d->Files();
  return true;
}

bool TBRDialogueFichiers::ChoisirFichierPourSauvegarde(QString& nomFile, const QString& filtre,
                                                       const QString& extension, const QString& initialRep,
                                                       const QString& titre, const QString& labelButton,
                                                       TOpenOptions options, QWidget* owner) {
  auto d = std::make_unique<TDialogueFichier>(owner, QFileDialog::AcceptSave);
  QString sansPoint = extension;
  // Drops the first dot, so ".zip" and "zip" give the same default extension.
  if (const qsizetype point = sansPoint.indexOf(QLatin1Char('.')); point >= 0) sansPoint.remove(point, 1);
  Configurer(*d, filtre, sansPoint, initialRep, titre, nomFile, options);
  // The button's caption is cut at 80 characters.
  d->SetLibelleBoutonOK(labelButton.left(80));
  if (!d->Execute()) return false;
  nomFile = d->FileName();
  return true;
}

bool TBRDialogueFichiers::ChoisirFichierPourSauvegardeAvecBoitesACocher(
    QString& nomFile, const QString& filtre, const QString& extension, const QString& titreGroupe,
    const QStringList& libelles, QList<bool>& coches, int nombre, const QString& initialRep, const QString& titre,
    TOpenOptions options, QWidget* owner) {
  auto d = std::make_unique<TParametreZipSaveDialog>(owner);
  Configurer(*d, filtre, extension, initialRep, titre, nomFile, options);
  d->SetAvecConteneurHaut(false);
  d->TitreGroupe = titreGroupe;
  // `nombre` is the index of the last box, not a count: 2 shows three boxes.
  d->SetNombreDeParametre(nombre + 1);
  // The smallest of the four bounds keeps the loops inside both lists and the existing boxes. With
  // three boxes, two labels and three states, only two boxes are filled and read back; the third
  // keeps its default text.
  const int cases = std::min({5, d->NombreDeParametre(), int(libelles.size()), int(coches.size())});
  for (int i = 0; i < cases; ++i) {
    // Boxes are numbered from 1, the lists from 0.
    d->Parametre(i + 1)->setText(libelles[i]);
    d->Parametre(i + 1)->setChecked(coches[i]);
  }
  if (!d->Execute()) return false;
  nomFile = d->FileName();
  // Runs only after a confirmation, so a cancelled dialog leaves the caller's states alone.
  for (int i = 0; i < cases; ++i) coches[i] = d->Parametre(i + 1)->isChecked();
  return true;
}

QString TBRDialogueFichiers::RepertoireFichierLocalParDefaut(const QString& typeFichier) {
  QString racine = RacineLocale();
  if (racine.isEmpty()) racine = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // With the root "/home/u/Documents", the type "pdf" gives "/home/u/Documents/PDF". Nothing is
  // created here.
  return QDir(racine).absoluteFilePath(MajusculesAscii(typeFichier));
}

bool TBRDialogueFichiers::PreparerRepertoire(QString& repertoire, const QString& typeFichier) {
  // False does not mean failure: it also covers a folder that was already there. Callers use the
  // result only to know whether the folder is theirs to remove.
  if (!repertoire.isEmpty() && TPath::Exists(repertoire)) return false;
  if (!repertoire.isEmpty() && TDirectory::CreateDirectory(repertoire)) return true;
  // The local default folder, once.
  repertoire = RepertoireFichierLocalParDefaut(typeFichier);
  if (TPath::Exists(repertoire)) return false;
  if (TDirectory::CreateDirectory(repertoire)) return true;
  repertoire.clear();
  return false;
}

bool TBRDialogueFichiers::EnregistrerLeFichierSous(QString& nomRepertoire, QString& nomFichier,
                                                   bool confirmationEcrasement, const QString& typeFichier,
                                                   const QString& extension) {
  try {
    nomFichier = ChaineEnNomDeFichierAscii(nomFichier);
    const bool cree = PreparerRepertoire(nomRepertoire, typeFichier);
    TOpenOptions options = TOpenOption::ofHideReadOnly | TOpenOption::ofEnableSizing;
    if (confirmationEcrasement) options |= TOpenOption::ofOverwritePrompt;
    // For the type "pdf" and the extension "pdf" the filter reads "Fichiers PDF|*pdf" when the
    // resource strings have their declared texts.
    const QString filtre = ChargerChaine(BRDialogueSystemeFichiers_RS_Fichiers) + QLatin1Char(' ') +
                           MajusculesAscii(typeFichier) + QStringLiteral("|*") + extension;
    const QString titre = ChargerChaine(BRDialogueSystemeFichiers_RS_EnregistrerFichiers) + QStringLiteral(" *") +
                          extension + QLatin1Char(' ') + ChargerChaine(BRDialogueSystemeFichiers_RS_Sous) +
                          QStringLiteral(" :");
    // The dialog works on a copy, so a cancel leaves nomFichier at its converted name.
    QString fichier = nomFichier;
    const bool confirme = ChoisirFichierPourSauvegarde(fichier, filtre, typeFichier, nomRepertoire + QLatin1Char('/'),
                                                       titre, QString(), options, nullptr);
    QString nouveau;
    if (confirme) {
      nouveau = SansSeparateurFinal(QFileInfo(fichier).path());
      // Only a matching suffix goes.
      const QString suffixe = QLatin1Char('.') + extension;
      // `extension` comes without its dot: with "pdf", "/d/note.PDF" loses four characters and
      // becomes "/d/note", while "/d/note.txt" stays whole.
      if (fichier.endsWith(suffixe, Qt::CaseInsensitive)) fichier.chop(suffixe.size());
      nomFichier = fichier;
    }
    // Must come before nomRepertoire is overwritten, because it needs the path of the prepared
    // folder.
    RetirerDossierInutilise(cree, nomRepertoire, confirme, nouveau);
    nomRepertoire = nouveau;
    return confirme;
  } catch (...) {
    return false;
  }
}

bool TBRDialogueFichiers::EnregistrerLesFichiersDans(QString& nomRepertoire, const QString& typeFichier,
                                                     bool actualiseCurrentDir) {
  try {
    const bool cree = PreparerRepertoire(nomRepertoire, typeFichier);
    // A copy goes to the dialog so that nomRepertoire still names the prepared folder when the
    // clean-up runs.
    QString choix = nomRepertoire;
    const bool confirme =
        ChoisirRepertoire(choix, ChargerChaine(BRDialogueSystemeFichiers_RS_EnregistrerDans),
                          ChargerChaine(BRDialogueSystemeFichiers_RS_Valider), nullptr, actualiseCurrentDir);
    const QString nouveau = confirme ? SansSeparateurFinal(choix) : QString();
    RetirerDossierInutilise(cree, nomRepertoire, confirme, nouveau);
    // After a cancel nomRepertoire holds the prepared folder, which may be the default one rather
    // than the folder first given.
    if (confirme) nomRepertoire = nouveau;
    return confirme;
  } catch (...) {
    return false;
  }
}

bool TBRDialogueFichiers::SupprimerFichierExistant(const QString& nomFichier) {
  // Folders and missing paths answer false without an attempt to delete.
  if (!QFileInfo(nomFichier).isFile()) return false;
  return QFile::remove(nomFichier);
}

void TBRDialogueFichiers::OuvertureExplorateur(const QString& repertoire) {
  const QFileInfo dossier(repertoire);
  if (repertoire.isEmpty() || !dossier.isDir()) return;
  // The absolute path gives a complete file URL even when `repertoire` is relative to the current
  // folder.
  const QUrl url = QUrl::fromLocalFile(dossier.absoluteFilePath());
  // The launcher's result is dropped, so callers don't learn whether a window opened.
  if (const TLanceur& lanceur = LanceurDossiers()) lanceur(url);
  else QDesktopServices::openUrl(url);
}
