#pragma once
// Editing a value in place: an editor without frame is shown exactly over a
// rectangle of a control (or a list cell, or the rectangle a facade gives),
// a nested loop runs until the edit ends (EtatFinSaisie, Saisies.h), and the
// routine answers True when the value was validated, with the key that
// ended the edit.
//
// While the loop runs every event of the program is handled (the caller is
// re-entered); an exception raised meanwhile is shown, recorded (0x04) and
// the edit goes on. Quitting the application, or destroying the control
// under the loop, cancels the edit (Terminee + Annulee) and frees the editor.
// Out-of-bounds integers show a message (through AfficherMessageSimple,
// kind 3, one OK button) and the edit goes on with the text selected.
// Main thread only; one edit at a time.

#include <QRect>
#include <QString>
#include <cstdint>

#include "foundation/noyau/ChainesRessource.h"
#include "lists/saisies/Saisies.h"

class QWidget;
class TTesselCustomAbstractList;

RESOURCESTRING(Saisies_RS_ErreurMinMaxEntier, "Le nombre saisi doit être compris entre %d et %d.");
RESOURCESTRING(Saisies_RS_TitreEntreeInvalide, "Saisie incorrecte");

bool SaisirTexte(QWidget* controle, const QRect& rectangle, int longueurMax, bool autoSelect, bool obligatoire,
                 const TFonctionTouche& fonctionTouche, bool estCellule, TypeToucheDeValidation& touche,
                 QString& texte);
bool SaisirTexteCellule(TTesselCustomAbstractList* liste, int32_t col, int32_t row, int longueurMax, bool autoSelect,
                        bool obligatoire, const TFonctionTouche& fonctionTouche, TypeToucheDeValidation& touche,
                        QString& texte);
// Over the rectangle of kind 0 of the control's IControleFacadeEdition; while
// an edit runs, only ends it (validated) and answers False.
bool SaisirTexteSurFacade(QWidget* controle, int longueurMax, bool autoSelect, bool obligatoire,
                          const TFonctionTouche& fonctionTouche, TypeToucheDeValidation& touche, QString& texte);
// Password characters "*", the list's font in black, auto-select.
bool SaisirMotDePasseCellule(TTesselCustomAbstractList* liste, int32_t col, int32_t row, int longueurMax,
                             bool obligatoire, const TFonctionTouche& fonctionTouche, TypeToucheDeValidation& touche,
                             QString& texte);

// The integer editor; `avecTexteVide` shows the placeholder "XXX" in place of
// the value (validated unchanged, it counts as cancelled); an empty `message`
// gives "Le nombre saisi doit être compris entre %d et %d.". `texteVide`
// (when given) tells whether a validated text was empty.
bool SaisirEntier(QWidget* controle, const QRect& rectangle, bool avecSigne, int32_t min, int32_t max, bool autoSelect,
                  bool obligatoire, const TFonctionTouche& fonctionTouche, TypeToucheDeValidation& touche,
                  int32_t& valeur, bool avecTexteVide, const QString& message, bool* texteVide = nullptr);
bool SaisirEntierCellule(TTesselCustomAbstractList* liste, int32_t col, int32_t row, bool avecSigne, int32_t min,
                         int32_t max, bool autoSelect, bool obligatoire, const TFonctionTouche& fonctionTouche,
                         TypeToucheDeValidation& touche, int32_t& valeur, bool avecTexteVide, const QString& message);
// Over the rectangle of kind 2 of the control's IControleFacadeEdition.
bool SaisirEntierSurFacade(QWidget* controle, bool avecSigne, int32_t min, int32_t max, bool autoSelect,
                           bool obligatoire, const TFonctionTouche& fonctionTouche, TypeToucheDeValidation& touche,
                           int32_t& valeur, bool avecTexteVide, const QString& message);
