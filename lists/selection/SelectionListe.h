#pragma once
// What the list does with a click on a data cell, a navigation key and a
// typed search character, as plain functions of the grid model, its draw
// information and the selection. The list applies the answers: it raises
// SurSelection then SurAfficherInfos after each change these report, moves
// the view and the current cell, and arms the row gestures.
//
// The shift state is the platform's 16-bit set (Shift, Alt, Ctrl, the
// buttons, double click); the last one any list handled is kept
// process-wide for the selection lists. Main thread only.

#include <QChar>
#include <QString>
#include <qnamespace.h>
#include <cstdint>
#include <functional>

#include "foundation/dates/Horloge.h"
#include "lists/grille/GeometrieListe.h"
#include "lists/grille/LignesSelectionnees.h"

enum TShiftStateBit : uint16_t {
  ssShift = 1 << 0,
  ssAlt = 1 << 1,
  ssCtrl = 1 << 2,
  ssLeft = 1 << 3,
  ssRight = 1 << 4,
  ssMiddle = 1 << 5,
  ssDouble = 1 << 6,
};
using TShiftState = uint16_t;

TShiftState EtatTouches(Qt::KeyboardModifiers modificateurs, Qt::MouseButtons boutons = {}, bool doubleClic = false);
// The shift state of the last key-down or mouse event a list handled (empty at start).
TShiftState DernierEtatTouches();
void SetDernierEtatTouches(TShiftState etat);

namespace SelectionListe {

// PeutSelectionner of the list for a cell.
using TPermission = std::function<bool(TListCoord cellule)>;

// The row alone when the cell is in a data row and the permission allows it;
// answers whether it did (the events follow then).
bool SelectionnerLigne(const TModeleGrille& m, TLignesSelectionnees& s, TListCoord cellule, const TPermission& peut);

enum class TArmement : uint8_t { Aucun, Deplacement, Suppression };
struct TReponseClic {
  bool Changee = false;  // the events follow
  TArmement Armement = TArmement::Aucun;
};
// A left click on a data cell: move (Ctrl+Alt), range (Shift), toggle (Ctrl or
// AvecToggle) or the row alone, which arms the deletion when the list is
// editable with AvecSuppression and not designed.
TReponseClic Cliquer(const TModeleGrille& m, TLignesSelectionnees& s, TListCoord cellule, TShiftState etat,
                     const TPermission& peut, bool conception = false);

// The grid row of the smallest selected row, else the current cell's row.
int32_t LigneDeBase(const TModeleGrille& m, const TLignesSelectionnees& s);
// The fully visible scrollable rows, at least 1.
int32_t Page(const TModeleGrille& m, const TInfosDessin& d);

enum class TToucheListe : uint8_t { Autre, Echappement, PageHaut, PageBas, Fin, Debut, Haut, Bas, Suppression };
TToucheListe ToucheListe(int cleQt);

struct TDecisionClavier {
  bool Connue = false;       // the key is one of the list's
  bool Selectionne = false;  // Ligne is to be selected
  int32_t Ligne = -1;
  bool Supprimer = false;  // when PeutSupprimer allows CelluleSuppression
  TListCoord CelluleSuppression;
  bool Echappement = false;  // the selection events are raised
  TListCoord Courante;       // where the current cell goes (before the clamp)
  TListCoord TopLeft;
};
// `creationEnCours`: the list runs a creation.
TDecisionClavier DeciderTouche(const TModeleGrille& m, const TInfosDessin& d, const TLignesSelectionnees& s,
                               TToucheListe touche, bool ctrl, bool creationEnCours);

// After the key (or a search): the top-left cell within its limits, and the
// current cell clamped to the grid with whether it moves.
struct TSuiteClavier {
  TListCoord TopLeft;
  TListCoord Courante;
  bool DeplacerCourante = false;
};
// `selectionne`: `ligne` was selected (it becomes TopRow when outside the page).
TSuiteClavier Suite(const TModeleGrille& m, const TInfosDessin& d, bool selectionne, int32_t ligne, TListCoord courante,
                    TListCoord topLeft);

// Type-to-search: letters, digits, punctuation and the space (Backspace apart).
bool EstCaractereRecherche(QChar c);
// More than one second (in days) clears the text before the key.
inline constexpr TDateTime DelaiRecherche = 1.0 / 86400.0;
QString TexteApresFrappe(const QString& texte, TDateTime derniere, TDateTime maintenant, bool retourArriere, QChar c);
// The grid row for SurParseur's answer n (-1 when n < 0), and whether it is selected.
struct TCibleRecherche {
  int32_t Ligne = -1;
  bool Selectionne = false;
};
TCibleRecherche CibleRecherche(const TModeleGrille& m, const TLignesSelectionnees& s, int32_t n);

// The TopRow that brings a selected row into view (TopRow itself when one is
// fully visible or nothing is selected).
int32_t TopRowPourSelection(const TModeleGrille& m, const TInfosDessin& d, const TLignesSelectionnees& s);

// The list's pop-up menu: over a selected data row, or from the keyboard.
bool MenuPermis(const TModeleGrille& m, const TLignesSelectionnees& s, TListCoord cellule, bool clavier);

}  // namespace SelectionListe
