#pragma once
// What both user import windows share: the box and its close hook, the
// band of the data kind and the format (open, save), the bottom row (close
// after import, "Importer"), the modal run between FormShow and FormHide,
// and the end of an import (its report, the screen refreshed, the window
// closed when asked).

#include <QLabel>
#include <QVBoxLayout>

#include "controls/dialogues/BoiteDeDialogue.h"
#include "controls/enveloppes/ComboSkin.h"
#include "import/ecrans/DialoguesImport.h"
#include "lists/navigation/GroupesDeTravail.h"

class TFicheImportBase : public TBRSkinBoiteDeDialogue {
  Q_OBJECT

 public:
  explicit TFicheImportBase(QWidget* parent = nullptr) : TBRSkinBoiteDeDialogue(parent) {}

  void SetActualisable(IActualisable* actualisable) { FActualisable = actualisable; }
  // The controls and views, once.
  virtual void Preparer() = 0;
  virtual void FormShow() = 0;
  virtual void FormHide() = 0;
  // FormShow, the stored placement (else the main window's monitor), the
  // modal loop, then FormHide and the placement stored.
  int ShowModal() override;

  TBRbsSkinComboBox* CBChoixDonnees() const { return FChoixDonnees; }
  QLabel* LabelNomFormat() const { return FNomFormat; }
  TBRbsSkinButton* BtnLoadFormat() const { return FChargerFormat; }
  TBRbsSkinButton* BtnSaveFormat() const { return FEnregistrerFormat; }
  TBRSkinCheckBox* CheckBoxFermerImport() const { return FFermerImport; }
  TBRbsSkinButton* BtnImporter() const { return FImporter; }

 protected:
  // The box with "Fermer"; the layout of its content.
  QVBoxLayout* InitialiserFiche(const QString& caption);
  void CreerBandeauFormat(QVBoxLayout* disposition, const QString& libelleDonnees, const QString& libelleFormat,
                          const QString& ouvrir, const QString& enregistrer);
  void CreerBas(QVBoxLayout* disposition, const QString& fermerApresImport, const QString& importer);
  // The file dialog of a format file, from `chemin`.
  bool ChoisirFormat(TDialogueImport dialogue, QString& chemin);
  // The report in its box, the screen refreshed, the window closed when asked.
  void TerminerImport(const QString& rapport, const QString& titre);
  // On hide: the close box never asks.
  bool DemanderEnregistrement(bool modifie) const { return !FFermeParCase && modifie; }

  IActualisable* FActualisable = nullptr;
  bool FFermeParCase = false;
  TBRbsSkinComboBox* FChoixDonnees = nullptr;
  QLabel* FNomFormat = nullptr;
  TBRbsSkinButton* FChargerFormat = nullptr;
  TBRbsSkinButton* FEnregistrerFormat = nullptr;
  TBRSkinCheckBox* FFermerImport = nullptr;
  TBRbsSkinButton* FImporter = nullptr;
};
