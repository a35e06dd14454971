#pragma once
// Hints of truncated cells: hovering a cell whose text does not fit its
// column minus 4 pixels shows the whole text in the application's hint at
// the mouse, once per cell. THintsCellulesListe does it for the inner list
// of a skinned list (its events supply the text and may force the hint);
// GererHintCelluleListe does it for the screens that handle a list's mouse
// moves themselves. The list's hint text is its tool tip. Main thread only.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <bitset>
#include <cstdint>
#include <functional>

#include "lists/grille/ModeleGrille.h"
#include "lists/selection/SelectionListe.h"

class TTesselStringList;

namespace HintsCellules {
// The text (with the extra width) does not fit the column less 4 pixels.
inline bool TexteTronque(int largeurColonne, int largeurTexte, int largeurSup = 0) {
  return largeurColonne - 4 < largeurTexte + largeurSup;
}
// The shown rank (column + 1) and the data row under a list point; 0 or less when none.
TListCoord RangEtLigne(const TTesselStringList& liste, QPoint point);
// Shows `texte` as the application's hint at `global` (replaceable for tests).
using TAffichage = std::function<void(QPoint global, const QString& texte, TTesselStringList* liste)>;
TAffichage& Affichage();
// Clears the list's hint and hides any shown one.
void Effacer(TTesselStringList* liste);
}  // namespace HintsCellules

class THintsCellulesListe : public QObject {
 public:
  // (Sender, shown rank, data row, var column name, var extra width): the hint text.
  using TSurAccederHint =
      std::function<QString(QObject* sender, int32_t colonne, int32_t ligne, QString& nomCol, int32_t& largeurSup)>;
  // (Sender, data row, column name): True shows the hint whatever its width.
  using TSurAutoriserHint = std::function<bool(QObject* sender, int32_t ligne, const QString& nomCol)>;

  // Watches the mouse moves over `liste`; `emetteur` is the events' sender.
  THintsCellulesListe(TTesselStringList* liste, QObject* emetteur);

  TSurAccederHint SurAccederHint;
  TSurAutoriserHint SurAutoriserHint;

  // One move at `point` (list coordinates); true when the hint is shown.
  bool Deplacement(QPoint point, QPoint global);
  // Clears the hint and the memory (the mouse entered the list).
  void Reinitialiser();
  // The last cell handled (shown rank, data row); (-1, -1) when none.
  TListCoord Derniere() const { return FDerniere; }

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  TTesselStringList* FListe;  // the filter is its child: it goes with it
  QObject* FEmetteur;
  TListCoord FDerniere{-1, -1};
};

// The column numbers 0..103 whose hint is always shown.
using TColonnesToujours = std::bitset<104>;
// (List, column number, data row, var column name): sets the list's hint text
// for the cell and gives back the name of its column.
using TDonnerNomColonne = std::function<void(TTesselStringList* liste, int32_t colonne, int32_t ligne, QString& nomCol)>;
// From a list's mouse-move handler; true when the hint is shown.
bool GererHintCelluleListe(TTesselStringList* liste, TShiftState etat, int x, int y,
                           const TDonnerNomColonne& donnerNomColonne, const TColonnesToujours& colonnesToujours = {});
// The process-wide last cell (column number, data row); (0, 0) at start and after every cancellation.
TListCoord DerniereCelluleHint();
