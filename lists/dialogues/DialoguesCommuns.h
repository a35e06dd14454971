#pragma once
// The program's file dialogs: our own (non-native) QFileDialog, so that the
// panels, buttons and texts we add sit in its layout on every platform.
//
//   TDialogueFichier         open or save, VCL-style filter "Texte|*.txt|Tous|*.*",
//                            options, a renamed OK button, an OnShow hook
//   TChoixRepertoireDialog   a folder chooser with its own action button
//   TCustomConteneursDialog  panels above and below the file list
//   TCustomCheckBoxDialog    up to ten check boxes under the list
//   TParametreZipSaveDialog  the save dialog that compacts a base into a zip
//
// Every dialog runs through Execute(), which a test hook may answer in place
// of the modal loop. The folder chooser never moves the process's current
// folder: it sets the dialogs' next start folder (RepertoireDepartDialogues).
// Main thread only.

#include <QFileDialog>
#include <QFlags>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "controls/enveloppes/FacadeEdition.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Interface.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

RESOURCESTRING(VclDlgs_RS_Parametres, "Paramètres");
RESOURCESTRING(VclDlgs_RS_Parametre, "Parametre ");
RESOURCESTRING(VclDlgs_RS_OptionsDeCompactage, "Options de compactage");
RESOURCESTRING(VclDlgs_RS_AvecLesPhotos, "Avec les photos");
RESOURCESTRING(VclDlgs_RS_AvecLesLettresTypes, "Avec les lettres types");
RESOURCESTRING(VclDlgs_RS_AvecLesArchives, "Avec les courriers archivés");
RESOURCESTRING(VclDlgs_RS_AvecLesDocsJoints, "Avec les documents joints");
RESOURCESTRING(VclDlgs_RS_BaseACompacter, "Base à compacter");
RESOURCESTRING(VclDlgs_RS_Parcourir, "Parcourir");

enum class TOpenOption : uint32_t {
  ofReadOnly = 0x1,
  ofOverwritePrompt = 0x2,
  ofHideReadOnly = 0x4,
  ofAllowMultiSelect = 0x8,
  ofPathMustExist = 0x10,
  ofFileMustExist = 0x20,
  ofEnableSizing = 0x40,
  ofOldStyleDialog = 0x80,
};
Q_DECLARE_FLAGS(TOpenOptions, TOpenOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TOpenOptions)

// The start folder of the next dialog without one of its own (empty: the dialogs' default).
QString RepertoireDepartDialogues();
void SetRepertoireDepartDialogues(const QString& repertoire);

// "Texte|*.txt;*.log|Tous|*.*" as Qt's filters: "Texte (*.txt *.log)", "Tous (*.*)".
QStringList FiltresQt(const QString& filtre);

class TDialogueFichier : public QFileDialog {
  Q_OBJECT

 public:
  // Answers QDialog::Accepted or Rejected in place of the modal loop (tests).
  using TCrochet = std::function<int(TDialogueFichier& dialogue)>;
  static void DefinirCrochet(TCrochet crochet);

  TDialogueFichier(QWidget* owner, AcceptMode mode);

  QString Filter() const { return FFilter; }
  void SetFilter(const QString& filtre);
  QString DefaultExt() const { return defaultSuffix(); }
  void SetDefaultExt(const QString& extension) { setDefaultSuffix(extension); }
  QString InitialDir() const { return FInitialDir; }
  void SetInitialDir(const QString& repertoire);
  QString Title() const { return windowTitle(); }
  void SetTitle(const QString& titre) { setWindowTitle(titre); }
  QString FileName() const { return FFileName; }
  void SetFileName(const QString& nom);
  // The files chosen (several with ofAllowMultiSelect).
  const QStringList& Files() const { return FFiles; }
  TOpenOptions Options() const { return FOptions; }
  void SetOptions(TOpenOptions options);
  // The OK button's text; empty: the dialog's own.
  void SetLibelleBoutonOK(const QString& libelle);

  std::function<void(TDialogueFichier&)> OnShow;

  // Runs the dialog; true when confirmed (FileName and Files then hold the answer).
  bool Execute();
  // What the user chose, as the dialog reads it when confirmed (tests' hooks set it).
  void Choisir(const QStringList& fichiers);

 protected:
  void showEvent(QShowEvent* evenement) override;

 private:
  QString FFilter;
  QString FInitialDir;
  QString FFileName;
  QStringList FFiles;
  TOpenOptions FOptions;
  QStringList FChoix;
  bool FChoixFait = false;
};

// The folder chooser: its action button takes the current folder plus the
// selected item, enabled only while that is an existing folder.
class TChoixRepertoireDialog : public TDialogueFichier {
  Q_OBJECT

 public:
  static constexpr const char* NePasToucher = "NE PAS TOUCHER";
  explicit TChoixRepertoireDialog(QWidget* owner = nullptr);

  QString LabelToButtonAction;
  QString FullPath() const { return FFullPath; }
  bool ActualiseCurrentDir = true;
  // Always "NE PAS TOUCHER"; the setters do nothing.
  QString FileName() const { return QString::fromLatin1(NePasToucher); }
  void SetFileName(const QString&) {}
  QString Filter() const { return QString::fromLatin1(NePasToucher); }
  void SetFilter(const QString&) {}

  QPushButton* BoutonAction() const { return FBoutonAction; }
  // The folder shown changed (it ends with a separator) and the selected name.
  void RepertoireChange(const QString& repertoire);
  void SelectionChange(const QString& nom);
  // Folder + selection (or the folder alone) is an existing folder.
  static bool ActionPermise(const QString& repertoire, const QString& nom);
  virtual void ClicBoutonAction();

 private:
  void Evaluer();

  QString FFullPath;
  QString FNomSelectionne;
  QPushButton* FBoutonAction;
};

// Panels above the dialog and below its file list.
class TCustomConteneursDialog : public TDialogueFichier {
  Q_OBJECT

 public:
  TCustomConteneursDialog(QWidget* owner, AcceptMode mode);

  QWidget* ConteneurHaut() const { return FConteneurHaut; }
  QWidget* ConteneurMilieu() const { return FConteneurMilieu; }
  bool AvecConteneurHaut() const { return FAvecHaut; }
  void SetAvecConteneurHaut(bool avec);
  bool AvecConteneurMilieu() const { return FAvecMilieu; }
  void SetAvecConteneurMilieu(bool avec);
  int HauteurConteneurHaut() const { return FHauteurHaut; }
  void SetHauteurConteneurHaut(int hauteur);
  int HauteurConteneurMilieu() const { return FHauteurMilieu; }
  void SetHauteurConteneurMilieu(int hauteur);

 private:
  QWidget* FConteneurHaut;
  QWidget* FConteneurMilieu;
  bool FAvecHaut = true;
  bool FAvecMilieu = true;
  int FHauteurHaut = 50;
  int FHauteurMilieu = 50;
};

// Up to ten check boxes in a group box under the file list.
class TCustomCheckBoxDialog : public TCustomConteneursDialog {
  Q_OBJECT

 public:
  static constexpr int MaxParametres = 10;
  TCustomCheckBoxDialog(QWidget* owner, AcceptMode mode);

  int NombreDeParametre() const { return FNombre; }
  virtual void SetNombreDeParametre(int nombre);
  QGroupBox* GroupBoxParametres() const { return FGroupe; }
  QCheckBox* Parametre(int numero) const { return FCases[size_t(numero - 1)]; }
  // The first NombreDeParametre boxes at 20 × their number, the middle panel 20 × n + 30 high.
  virtual void Disposer();

 protected:
  void showEvent(QShowEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  int FNombre = 4;
  QGroupBox* FGroupe;
  std::array<QCheckBox*, MaxParametres> FCases{};
};

// A panel that shows a text and gives its client rectangle to an in-place editor.
class TPanelEdit : public QWidget, public TSansComptageReferences<IControleFacadeEdition> {
  Q_OBJECT

 public:
  explicit TPanelEdit(QWidget* parent = nullptr);
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& texte);
  QRect RectangleEdition(int genre) override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void mouseDoubleClickEvent(QMouseEvent* evenement) override;

 private:
  QString FCaption;
};

// Compacting a base: the base chosen at the top, the options under the list.
class TParametreZipSaveDialog : public TCustomCheckBoxDialog {
  Q_OBJECT

 public:
  explicit TParametreZipSaveDialog(QWidget* owner = nullptr);

  // The group box's title once shown ("Options de compactage" unless the caller gives another).
  QString TitreGroupe;
  // At most ten.
  void SetNombreDeParametre(int nombre) override;
  TPanelEdit* PanelEdition() const { return FPanelEdition; }
  QPushButton* BoutonParcourir() const { return FBoutonParcourir; }
  QLabel* Libelle() const { return FLibelle; }
  TDialogueFichier* ParcourirOpenDialog() const { return FParcourir; }
  // The zip archive's name for a base: "…/Ecole.abc" → "…/Ecole(abc).zip".
  static QString NomArchive(const QString& base);
  // Browses for the base; when confirmed the edit panel and the file name follow.
  void Parcourir();
  void Disposer() override;

 private:
  TPanelEdit* FPanelEdition;
  QPushButton* FBoutonParcourir;
  QLabel* FLibelle;
  TDialogueFichier* FParcourir;
};
