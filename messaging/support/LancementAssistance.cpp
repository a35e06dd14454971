/*
 * Takes one support question from connection check to sent mail. The question and the form live on
 * this stack frame, and the form edits the question in place, so the question is declared first
 * and outlives it.
 */
#include "messaging/support/LancementAssistance.h"

#include "foundation/noyau/Exceptions.h"
#include "messaging/support/CourrierAssistance.h"
#include "messaging/support/FicheEnvoiCourrierAssistance.h"

std::function<void(TFicheEnvoiCourrierAssistance*)>& CrochetFormulaireAssistance() {
  static std::function<void(TFicheEnvoiCourrierAssistance*)> crochet;
  return crochet;
}

bool LancerQuestionAssistance() {
  TCourrierAssistanceKV question;
  try {
    if (!question.VerificationConnectionInternet()) return false;
  } catch (const EAbort&) {
    return false;
  }
  question.Init();
  TFicheEnvoiCourrierAssistance fiche;
  fiche.Initialiser(&question, 0);
  // Queued, so the hook runs from an event loop rather than here, with its own copy of the
  // function.
  if (const auto& crochet = CrochetFormulaireAssistance(); crochet)
    QMetaObject::invokeMethod(
        &fiche, [&fiche, crochet] { crochet(&fiche); }, Qt::QueuedConnection);
  fiche.ShowModal();
  if (!fiche.Valide()) return false;
  return question.EnvoyerMailAssistance();
}
