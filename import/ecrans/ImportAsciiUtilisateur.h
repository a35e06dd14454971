#pragma once
// What the text-file user import window keeps and does, without widgets:
// the table and preview views, the saved format and its mapping, the open
// file, the current format file and the modified flag; the choices shown by
// the controls (separator button, heading lines); opening a file, reading
// and writing formats, and the import itself with its report.
//
// The format files: the session value "Format Import", else the program
// folder's "DefautImport.xml" (missing: the defaults, silently). Failures
// are shown through the simple-message service. Main thread only.

#include <QFile>
#include <QString>
#include <functional>
#include <memory>

#include "foundation/noyau/ChainesRessource.h"
#include "import/formats/SauvegardeFormat.h"
#include "import/utilisateurs/ImportUtilisateurs.h"
#include "import/utilisateurs/SimulationUtilisateurs.h"

RESOURCESTRING(Chaines_KV_RS_RapportDImport, "Rapport d'import");
RESOURCESTRING(Chaines_KV_RS_ConfirmerEnregistrementFormatImport,
               "Avant de quitter, voulez-vous enregistrer ce format d'import ?");
RESOURCESTRING(ImportExportRes_RS_ConfirmerFormatImport,
               "Voulez-vous vraiment remplacer ce fichier par le nouveau format ?");
RESOURCESTRING(Chaines_KV_RS_LabelFormatImport, "Fichiers de format d'import");

// The separator's radio button.
enum class TBoutonSeparateur : uint8_t { Tabulation, PointVirgule, Espace, Virgule, Autre, Aucun };

// The current format file and the modified flag, shared by both import windows.
class TEtatFormatImport {
 public:
  explicit TEtatFormatImport(QString nomValeurSession) : FNomValeur(std::move(nomValeurSession)) {}

  const QString& NomValeurSession() const { return FNomValeur; }
  // The session value, else `parDefaut`.
  QString FichierInitial(const QString& parDefaut) const;
  const QString& Fichier() const { return FFichier; }
  // Also remembered in the session value.
  void SetFichier(const QString& chemin, bool memoriser);
  // Without folder and extension.
  QString Nom() const;
  // Whether writing over `chemin` needs the question: another format's existing file.
  bool DemanderRemplacement(const QString& chemin) const;
  bool Modifie() const { return FModifie; }
  void SetModifie(bool v) { FModifie = v; }

 private:
  QString FNomValeur;
  QString FFichier;
  bool FModifie = false;
};

// The report of an import as shown at its end: the counts, and the error's text after a failure.
QString RapportImport(const TImportUtilisateurs& import, const QString& erreur);

class TImportAsciiUtilisateur {
 public:
  TImportAsciiUtilisateur();
  ~TImportAsciiUtilisateur();
  TImportAsciiUtilisateur(const TImportAsciiUtilisateur&) = delete;
  TImportAsciiUtilisateur& operator=(const TImportAsciiUtilisateur&) = delete;

  TViewImportBaseUtilisateurs& VueBase() { return *FVueBase; }
  TViewImportSimulationUtilisateurs& VueSimulation() { return *FVueSimulation; }
  TViewSourceImportTxt& VueSource() { return *FVueSimulation->ViewSourceTxt(); }
  TImportUtilisateurs& Import() { return *static_cast<TImportUtilisateurs*>(FVueBase->Table()); }
  TImportExportSauvegardeFormat& Format() { return FFormat; }
  TCorrespondanceImport& CorrespondanceFormat() { return FCorrespondanceFormat; }
  TEtatFormatImport& EtatFormat() { return FEtat; }

  // -1 keeps the current table.
  void SelectionnerTable(int index);

  // The open file, or null.
  QFile* Fichier() const { return FFichier.get(); }
  const QString& NomFichier() const { return FNomFichier; }
  // Opens `chemin` in place of the open file. When it cannot be opened the
  // open file and its name stay, and `erreur` says why.
  bool OuvrirFichier(const QString& chemin, QString& erreur);

  // The program folder's "DefautImport.xml".
  static QString FichierFormatParDefaut();
  // When the window shows: the format file read silently, not modified.
  void LireFormatInitial();
  // A format chosen by the administrator (failures shown).
  void ChargerFormat(const QString& chemin);
  // Writes the format with the frame's mapping; false when the
  // administrator declined replacing another format's file.
  bool EnregistrerFormat(const QString& chemin, const TCorrespondanceImport* correspondanceFrame);

  // The controls' choices.
  TBoutonSeparateur BoutonSeparateur() const;
  // The item of "1" to "5" shown: the number of heading lines, "2" when outside.
  int IndexLignesIgnorees() const;
  void ChoisirSeparateur(QChar separateur) { VueSource().SetSeparateur(separateur); }

  // The preview's stream, rewound (null without file).
  QFile* FluxApercu();
  // The real import over the open file with the frame's mapping: the report
  // shown at the end, with the error's text after a failure (the lines
  // written before it stay). Nothing without file.
  QString Importer(const TCorrespondanceImport& correspondanceFrame, IPtr<IProgression> progression = nullptr);

 private:
  std::unique_ptr<TViewImportBaseUtilisateurs> FVueBase;
  std::unique_ptr<TViewImportSimulationUtilisateurs> FVueSimulation;
  TImportExportSauvegardeFormat FFormat;
  TCorrespondanceImport FCorrespondanceFormat{false};
  std::unique_ptr<QFile> FFichier;
  QString FNomFichier;
  TEtatFormatImport FEtat{QStringLiteral("Format Import")};
};
