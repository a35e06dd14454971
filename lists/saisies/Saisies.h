#pragma once
// The in-place input that is running, and how the last one ended.
//
// At most one in-place editor runs at a time, in a nested loop on the main
// thread. It registers itself (SetSaisieDynamique) for its time, so that
// other code can end it: TerminerSaisieDynamique, or Terminer on the
// registered controller. EtatFinSaisie() is 0 while an edit runs (but for an
// exception shown); the flags below say how it ended (cancelled wins over
// ended). Main thread only.

#include <QString>
#include <qnamespace.h>
#include <cstdint>
#include <functional>

#include "foundation/noyau/Interface.h"

// The key that ended an edit.
enum TypeToucheDeValidation : uint8_t {
  tvAucune,
  tvRetour,
  tvTabulationAvant,
  tvTabulationArriere,
  tvFlecheHaut,
  tvFlecheBas,
  tvDebut,
  tvFin,
  tvPageHaut,
  tvPageBas,
  tvFlecheGauche,
  tvFlecheDroite,
};

namespace FinSaisie {
inline constexpr uint8_t Terminee = 0x01;
inline constexpr uint8_t Annulee = 0x02;
inline constexpr uint8_t ExceptionMontree = 0x04;
inline constexpr uint8_t ParTouche = 0x08;
inline constexpr uint8_t ParSortie = 0x10;
// Ended by a validation: a key, then leaving the editor.
inline constexpr uint8_t Validee = Terminee | ParTouche | ParSortie;
}  // namespace FinSaisie

// An edit's loop runs until the state says ended or cancelled; an exception
// shown (0x04) alone lets the edit go on.
inline bool EstFinieSaisie(uint8_t etat) { return (etat & (FinSaisie::Terminee | FinSaisie::Annulee)) != 0; }

struct IControleDynamiqueSaisie : IInterface {
  static constexpr TGUID IID = "{58366D2B-98DB-4F02-993B-22A3F5383FA0}"_guid;
  using Parent = IInterface;
  virtual void Terminer(bool valider) = 0;
  // The editor is visible.
  virtual bool EstActif() = 0;

 protected:
  ~IControleDynamiqueSaisie() = default;
};

// The registered controller (null when none). A widget's controller counts
// no references: it clears itself before it is destroyed.
IControleDynamiqueSaisie* SaisieDynamiqueCourante();
void SetSaisieDynamique(IControleDynamiqueSaisie* controle);

uint8_t EtatFinSaisie();
void SetEtatFinSaisie(uint8_t etat);
// Adds flags; the running edit's loop is told once the state says ended.
void AjouterEtatFinSaisie(uint8_t drapeaux);
// The running loop's way of being told (one at a time; empty between edits).
void SetSurFinSaisie(std::function<void()> surFin);

// Whether an edit runs; replaceable. The default: a controller is registered
// and its EstActif answers True.
using TFonctionSaisieEnCours = std::function<bool()>;
void SetFonctionSaisieEnCours(TFonctionSaisieEnCours fonction);
bool SaisieEnCours();

// Ends the running edit: cancelled (Terminee + Annulee) when `annuler`, else
// validated; answers whether an edit was running.
bool TerminerSaisieDynamique(bool annuler);

// The key callback of an editor: True when the key ends the edit, with the
// key that ended it. auDebut / auFin: nothing selected and the caret at the
// start / at the end of the text.
using TFonctionTouche =
    std::function<bool(int touche, Qt::KeyboardModifiers etat, bool auDebut, bool auFin, TypeToucheDeValidation& toucheValidation)>;
// Enter only (tvRetour).
bool ToucheValidationParDefaut(int touche, Qt::KeyboardModifiers etat, bool auDebut, bool auFin,
                               TypeToucheDeValidation& toucheValidation);
// Tab (tvTabulationAvant) and Enter (tvRetour).
bool ToucheValidationTabulationEtRetour(int touche, Qt::KeyboardModifiers etat, bool auDebut, bool auFin,
                                        TypeToucheDeValidation& toucheValidation);

// The end-of-edit rules as one table, apart from any widget.
class TRegleFinSaisie {
 public:
  enum class TEvenement {
    Echappement,        // Escape
    RetourNonReclame,   // Enter reaching the editor's key press
    ToucheReclamee,     // a key the callback claims
    Sortie,             // the editor loses the focus
    TerminerValider,    // the controller's Terminer(True)
    TerminerAnnuler,    // the controller's Terminer(False)
  };
  TRegleFinSaisie() = delete;
  // The flags to record for the event, 0 when the edit goes on. `etat` is the state before.
  static uint8_t Fin(TEvenement evenement, uint8_t etat, bool obligatoire, bool texteVide);
  // Whether an edit that ended in `etat` gives its value: ended, not cancelled,
  // and not left with a required empty text.
  static bool Validee(uint8_t etat, bool obligatoire, bool texteVide);
};
