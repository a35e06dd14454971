/*
 * Decides when a task is due, runs its work and computes the next date. Both drivers end in
 * VerifierEtExecuter: the idle service calls it directly, while a timer goes through SurTimer,
 * which then rearms itself and publishes the error. The setters feed the same few fields, the zero
 * period being what marks a single run.
 */
#include "controller/taches/TachePlanifiee.h"

#include <algorithm>
#include <cmath>

#include "controller/taches/ServiceTachesPlanifiees.h"

namespace {

constexpr double MsParJour = 86400000.0;
// Late enough to be due: more than this many days after the due date.
constexpr double ToleranceEcheance = 1e-6;

bool EstDureeNulle(TypeDuree d) { return d == TypeDuree(0.0); }

// The first occurrence after `maintenant` of a series from `depart` every `periode`.
TDateTime OccurrenceSuivante(TDateTime depart, TDateTime maintenant, TypeDuree periode) {
  // With depart 10, maintenant 12.5 and periode 1, floor gives 2 and the result is 13. A
  // maintenant of exactly 12 gives 13 too, so the result lies after now. The period must not be
  // zero.
  const double pas = std::floor((maintenant - depart) / periode.Valeur());
  return depart + (pas + 1) * periode.Valeur();
}

}  // namespace

TMulticastEvent<ITachePlanifiee*, IErreur*>& GetEvenementErreurTachePlanifiee(TMulticastEventsManager& evenements) {
  return evenements.Event<TErreurTachePlanifiee>();
}

TCustomTachePlanifiee::TCustomTachePlanifiee(TMulticastEventsManager* evenements, bool parServiceApplication,
                                             std::unique_ptr<IMinuterieTache> minuterie)
    : FEvenements(evenements), FParServiceApplication(parServiceApplication) {
  if (!FEvenements) {
    FEvenementsPropres = std::make_unique<TMulticastEventsManager>();
    FEvenements = FEvenementsPropres.get();
  }
  if (FParServiceApplication) {
    (void)TSingletonTachesPlanifiees::Ajouter(this);
  } else {
    FMinuterie = minuterie ? std::move(minuterie) : std::make_unique<TMinuterieQt>();
    FMinuterie->Arreter();
    FMinuterie->OnEcheance = [this] { SurTimer(); };
  }
}

TCustomTachePlanifiee::~TCustomTachePlanifiee() {
  if (FParServiceApplication) (void)TSingletonTachesPlanifiees::Enlever(this);
  FMinuterie.reset();
}

void TCustomTachePlanifiee::SetDateDebut(TDateTime date) {
  FDateDebut = date;
  FDateProchaineExecution = date;
}

void TCustomTachePlanifiee::SetActif(bool actif) {
  FActif = actif;
  if (actif) ReglerTimer();
  else if (FMinuterie) FMinuterie->Arreter();
}

void TCustomTachePlanifiee::SetExecutionUnique(bool valeur) {
  FExecutionUnique = valeur;
  if (valeur) {
    // The zero period is what makes VerifierEtExecuter deactivate the task after its run.
    FPeriode = TypeDuree(0.0);
    SetActif(true);
  }
}

void TCustomTachePlanifiee::SetExecutionImmediate(bool valeur) {
  FExecutionImmediate = valeur;
  if (!valeur) return;
  // The date first: a timer is armed only for a start date above 0.
  SetDateDebut(HorlogeCourante().Maintenant());
  SetExecutionUnique(true);
}

int64_t TCustomTachePlanifiee::IntervalleTimer(int64_t delaiMs) {
  // Dividing first drops the part below 100 ms: 1000 gives 1050, 99 stays 99. The cap of 60000 is
  // reached from a delay of 1200000 on.
  const int64_t marge = std::min<int64_t>((delaiMs / 100) * 5, 60000);
  return delaiMs + marge;
}

void TCustomTachePlanifiee::ReglerTimer() {
  if (FParServiceApplication || !FMinuterie || !FActif || !(FDateDebut > 0)) return;
  const TDateTime maintenant = HorlogeCourante().Maintenant();
  // One second, used when there is no period or the due date is exactly now.
  double delai = 1.0 / 86400.0;
  if (!EstDureeNulle(FPeriode) && FDateProchaineExecution != 0) {
    const TDateTime echeance =
        FDateDebut >= maintenant ? FDateDebut : OccurrenceSuivante(FDateDebut, maintenant, FPeriode);
    delai = echeance - maintenant;
    if (delai == 0) delai = 1.0 / 86400.0;
  }
  const auto d = int64_t(std::floor(delai * MsParJour + 0.5));
  FMinuterie->Arreter();
  FMinuterie->Regler(IntervalleTimer(d));
}

void TCustomTachePlanifiee::VerifierEtExecuter(IPtr<IErreur>& erreur) {
  erreur = nullptr;
  if (!FActif) return;
  const TDateTime maintenant = HorlogeCourante().Maintenant();
  FDateProchaineExecution = std::max(FDateProchaineExecution, FDateDebut);
  // The tolerance of 1e-6 day is about 86 ms, so a task checked right on its date waits for a
  // later check.
  if (!(maintenant - FDateProchaineExecution > ToleranceEcheance)) return;
  try {
    Executer(erreur);
  } catch (const Exception& e) {
    TraiterException(e);
  }
  // Reached after an exception too, so failing work moves on to its next date instead of being
  // retried at each check.
  if (EstDureeNulle(FPeriode)) SetActif(false);
  else FDateProchaineExecution = OccurrenceSuivante(FDateProchaineExecution, maintenant, FPeriode);
}

void TCustomTachePlanifiee::TraiterException(const Exception&) {}

void TCustomTachePlanifiee::SurTimer() {
  IPtr<IErreur> erreur;
  VerifierEtExecuter(erreur);
  // Rearmed before the event, so a subscriber that changes the task has the last word on the
  // timer.
  ReglerTimer();
  if (erreur) GetEvenementErreurTachePlanifiee(*FEvenements).Invoke(this, erreur.get());
}
