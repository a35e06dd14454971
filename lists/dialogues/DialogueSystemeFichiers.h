#pragma once
// File and folder dialogs in one call each: each operation makes its
// dialog, sets it up, runs it, copies the answer out and frees it (also when
// an exception passes). Save dialogs in a folder made on demand remove that
// folder again when the user left it unused and empty.
//
// Folders are given and answered without their trailing "/" unless said.
// Opening a folder in the file manager goes through a launcher hook (tests
// give their own) and only for an existing folder, as a file URL.
// Main thread only.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

#include "foundation/noyau/ChainesRessource.h"
#include "lists/dialogues/DialoguesCommuns.h"

class QWidget;

RESOURCESTRING(BRDialogueSystemeFichiers_RS_Fichiers, "Fichiers");
RESOURCESTRING(BRDialogueSystemeFichiers_RS_EnregistrerFichiers, "Enregistrer les fichiers");
RESOURCESTRING(BRDialogueSystemeFichiers_RS_Sous, "sous");
RESOURCESTRING(BRDialogueSystemeFichiers_RS_EnregistrerDans, "Enregistrer dans");
RESOURCESTRING(BRDialogueSystemeFichiers_RS_Valider, "Valider");

class TBRDialogueFichiers {
 public:
  TBRDialogueFichiers() = delete;

  using TLanceur = std::function<bool(const QUrl& dossier)>;
  // Replaces the file manager's launcher; an empty one restores QDesktopServices.
  static void DefinirLanceur(TLanceur lanceur);
  // The folder under which the local default folders go (the user's documents folder unless set).
  static void DefinirRacineLocale(const QString& racine);

  // True and the chosen folder, with its trailing "/", in `nomPath`.
  static bool ChoisirRepertoire(QString& nomPath, const QString& titre, const QString& labelButton, QWidget* owner,
                                bool actualiseCurrentDir);
  static bool ChoisirFichier(QString& nomFile, const QString& filtre, const QString& extension,
                             const QString& initialRep, const QString& titre, const QString& labelButton,
                             TOpenOptions options, QWidget* owner);
  static bool ChoisirFichiers(QStringList& fichiers, const QString& filtre, const QString& extension,
                              const QString& initialRep, const QString& titre, const QString& labelButton,
                              TOpenOptions options, QWidget* owner);
  static bool ChoisirFichierPourSauvegarde(QString& nomFile, const QString& filtre, const QString& extension,
                                           const QString& initialRep, const QString& titre,
                                           const QString& labelButton, TOpenOptions options, QWidget* owner);
  // `libelles` and `coches` hold nombre + 1 entries; the states of five boxes at most come back.
  static bool ChoisirFichierPourSauvegardeAvecBoitesACocher(QString& nomFile, const QString& filtre,
                                                            const QString& extension, const QString& titreGroupe,
                                                            const QStringList& libelles, QList<bool>& coches,
                                                            int nombre, const QString& initialRep,
                                                            const QString& titre, TOpenOptions options,
                                                            QWidget* owner);
  // The local root followed by the type in upper case (a to z only).
  static QString RepertoireFichierLocalParDefaut(const QString& typeFichier);
  // True, the chosen folder and the file's path without ".extension"; cancelled: false and an empty folder.
  static bool EnregistrerLeFichierSous(QString& nomRepertoire, QString& nomFichier, bool confirmationEcrasement,
                                       const QString& typeFichier, const QString& extension);
  // True and the chosen folder; cancelled: false, the folder kept.
  static bool EnregistrerLesFichiersDans(QString& nomRepertoire, const QString& typeFichier, bool actualiseCurrentDir);
  static bool SupprimerFichierExistant(const QString& nomFichier);
  static void OuvertureExplorateur(const QString& repertoire);

  // Makes the folder when missing (true when it did), else the local default
  // folder of the type (tried once); empty when neither can be made.
  static bool PreparerRepertoire(QString& repertoire, const QString& typeFichier);
  // `chemin` is `dossier` or lies inside it (whole path components).
  static bool DansDossier(const QString& chemin, const QString& dossier);
};
