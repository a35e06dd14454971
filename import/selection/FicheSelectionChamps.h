#pragma once
// The field-selection dialog: a list of ticks and names over
// TSelectionChamps, "Annuler" and "Valider". The caller sets Rectangle,
// shows it modally (ShowModal) and, on the OK result, rebuilds its mapping
// from the source's new field list.

#include <QRect>
#include <QWidget>

#include "controls/dialogues/BoiteDeDialogue.h"
#include "foundation/noyau/ChainesRessource.h"
#include "import/selection/SelectionChamps.h"

RESOURCESTRING(FicheImportSelectionChamps_RS_TitreFrame, "Sélection des champs à importer");
RESOURCESTRING(FicheImportSelectionChamps_RS_TitreColonne, "Champs à importer");

class TFicheImportSelectionChamps;

// The list of the dialog: row 0 the heading, then one row per entry.
class TListeSelectionChamps : public QWidget {
  Q_OBJECT

 public:
  static constexpr int HauteurLigne = 18;
  TListeSelectionChamps(TSelectionChamps& selection, QWidget* parent);
  int LigneCourante() const { return FLigneCourante; }
  // The row under a point of the list (0 the heading, -1 none) and whether
  // it falls in the ticks' column.
  int LigneEn(QPoint point) const;
  QRect RectangleCellule(int colonne, int ligne) const;

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;

 private:
  TSelectionChamps& FSelection;
  int FLigneCourante = 0;
};

class TFicheImportSelectionChamps : public TBRSkinBoiteDeDialogue {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TFicheImportSelectionChamps";
  explicit TFicheImportSelectionChamps(QWidget* parent = nullptr);
  const char* ClassName() const override { return NomClasse; }

  // Rows from the source (see TSelectionChamps); the mapping may be null.
  void Initialiser(TypeSourceImport type, TSourceImportAvecSelection* source,
                   const TCorrespondanceImport* correspondance);
  using TBRCustomBoiteDeDialogue::Initialiser;

  // Where the dialog opens (zero: where it is).
  QRect Rectangle;

  const TSelectionChamps& Selection() const { return FSelection; }
  TListeSelectionChamps* ListeSelection() const { return FListe; }
  // Lays the dialog out and places it, as when it is shown.
  void FormShow();

 private:
  void ButtonOKClick();

  TSelectionChamps FSelection;
  TSourceImportAvecSelection* FSource = nullptr;
  TListeSelectionChamps* FListe = nullptr;
};
