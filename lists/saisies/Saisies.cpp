/*
 * Keeps the process-wide state of the in-place edit and decides how each event ends it. Code that
 * wants to stop an edit writes end flags, and SetEtatFinSaisie passes the news to the running loop
 * through SurFin. TRegleFinSaisie touches none of that state: it computes flags from its arguments
 * and leaves recording them to its caller.
 */
#include "lists/saisies/Saisies.h"

#include <utility>

namespace {

struct TEtatSaisies {
  // Not owned: nothing here notices that the controller is gone, so it must be cleared before the
  // controller dies.
  IControleDynamiqueSaisie* Courante = nullptr;
  uint8_t EtatFin = 0;
  std::function<void()> SurFin;
  TFonctionSaisieEnCours EnCours;
};

TEtatSaisies& EtatSaisies() {
  static TEtatSaisies etat;
  return etat;
}

bool SaisieEnCoursParDefaut() {
  IControleDynamiqueSaisie* courante = EtatSaisies().Courante;
  return courante && courante->EstActif();
}

}  // namespace

IControleDynamiqueSaisie* SaisieDynamiqueCourante() { return EtatSaisies().Courante; }
void SetSaisieDynamique(IControleDynamiqueSaisie* controle) { EtatSaisies().Courante = controle; }

uint8_t EtatFinSaisie() { return EtatSaisies().EtatFin; }

void SetEtatFinSaisie(uint8_t etat) {
  EtatSaisies().EtatFin = etat;
  // The state is stored first so that the callback reads the new flags. It is called again for
  // each later write that still says ended, so it must bear repeated calls.
  if (EstFinieSaisie(etat) && EtatSaisies().SurFin) EtatSaisies().SurFin();
}

void AjouterEtatFinSaisie(uint8_t drapeaux) { SetEtatFinSaisie(uint8_t(EtatSaisies().EtatFin | drapeaux)); }

void SetSurFinSaisie(std::function<void()> surFin) { EtatSaisies().SurFin = std::move(surFin); }

void SetFonctionSaisieEnCours(TFonctionSaisieEnCours fonction) { EtatSaisies().EnCours = std::move(fonction); }

bool SaisieEnCours() {
  const TFonctionSaisieEnCours& fonction = EtatSaisies().EnCours;
  return fonction ? fonction() : SaisieEnCoursParDefaut();
}

bool TerminerSaisieDynamique(bool annuler) {
  if (!SaisieEnCours()) return false;
  // Replaces the flags rather than adding to them, so an earlier ExceptionMontree is lost. The
  // controller's Terminer is not called.
  SetEtatFinSaisie(annuler ? uint8_t(FinSaisie::Terminee | FinSaisie::Annulee) : FinSaisie::Validee);
  return true;
}

bool ToucheValidationParDefaut(int touche, Qt::KeyboardModifiers, bool, bool, TypeToucheDeValidation& toucheValidation) {
  if (touche != Qt::Key_Return && touche != Qt::Key_Enter) return false;
  toucheValidation = tvRetour;
  return true;
}

bool ToucheValidationTabulationEtRetour(int touche, Qt::KeyboardModifiers etat, bool auDebut, bool auFin,
                                        TypeToucheDeValidation& toucheValidation) {
  if (touche == Qt::Key_Tab) {
    toucheValidation = tvTabulationAvant;
    return true;
  }
  return ToucheValidationParDefaut(touche, etat, auDebut, auFin, toucheValidation);
}

uint8_t TRegleFinSaisie::Fin(TEvenement evenement, uint8_t etat, bool obligatoire, bool texteVide) {
  // A required empty text blocks the keys, and the edit goes on. Terminer(True) or a loss of focus
  // cannot be held back that way, so they cancel instead.
  const bool obligatoireVide = obligatoire && texteVide;
  switch (evenement) {
    case TEvenement::Echappement:
    case TEvenement::TerminerAnnuler:
      return FinSaisie::Annulee;
    case TEvenement::RetourNonReclame:
      return obligatoireVide ? 0 : FinSaisie::Terminee;
    case TEvenement::ToucheReclamee:
      return obligatoireVide ? 0 : uint8_t(FinSaisie::Terminee | FinSaisie::ParTouche);
    case TEvenement::TerminerValider:
      return obligatoireVide ? FinSaisie::Annulee : FinSaisie::Validee;
    case TEvenement::Sortie:
      if (etat == 0) return obligatoireVide ? FinSaisie::Annulee : FinSaisie::Validee;
      // After a validation (0x19, which includes ParSortie) leaving can still add the cancel. With
      // 0x04 alone the answer is 0, so losing the focus then does not end the edit.
      return (etat & FinSaisie::ParSortie) && obligatoireVide ? FinSaisie::Annulee : 0;
  }
  return 0;
}

bool TRegleFinSaisie::Validee(uint8_t etat, bool obligatoire, bool texteVide) {
  if (!(etat & FinSaisie::Terminee) || (etat & FinSaisie::Annulee)) return false;
  // Only endings with ParSortie need this test, because Fin already refuses Enter and claimed keys
  // on a required empty text.
  return !((etat & FinSaisie::ParSortie) && obligatoire && texteVide);
}
