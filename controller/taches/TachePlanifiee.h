#pragma once
// Scheduled tasks: work run at a start date and then every period, or once.
//
// A task is driven either by a timer of its own (IMinuterieTache; errors of
// its work go to the TErreurTachePlanifiee subscribers of its events
// manager) or by the idle loop (it sits in the process-wide
// TServiceTachesPlanifiees, ServiceTachesPlanifiees.h, whose result gathers
// the errors). The dates come from HorlogeCourante(). A task is inactive at
// creation; one with a zero period deactivates itself after its one run;
// missed occurrences are skipped, never run one by one. An exception of the
// work stops at TraiterException.
//
// Tasks are not auto-free: their owner frees them (Liberer). Main thread only.

#include <memory>

#include "controller/taches/MinuterieTache.h"
#include "foundation/dates/Horloge.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/noyau/MulticastEvent.h"
#include "foundation/noyau/ObjetInterfacable.h"
#include "controller/taches/InterfaceTachePlanifiee.h"

// The TErreurTachePlanifiee event of a manager, created there on first use.
TMulticastEvent<ITachePlanifiee*, IErreur*>& GetEvenementErreurTachePlanifiee(TMulticastEventsManager& evenements);

class TCustomTachePlanifiee : public TImplemente<TObjetInterfacable, ITachePlanifiee> {
 public:
  static constexpr const char* NomClasse = "TCustomTachePlanifiee";
  // Without `evenements`, a manager of its own. A timer-driven task without
  // `minuterie` gets a Qt timer; an idle-driven one joins the service.
  TCustomTachePlanifiee(TMulticastEventsManager* evenements, bool parServiceApplication,
                        std::unique_ptr<IMinuterieTache> minuterie = nullptr);
  ~TCustomTachePlanifiee() override;

  void VerifierEtExecuter(IPtr<IErreur>& erreur) override;
  TDateTime GetDateDebut() override { return FDateDebut; }
  // The next due date too.
  void SetDateDebut(TDateTime date) override;
  bool GetActif() override { return FActif; }
  // True arms the timer (a start date above 0 needed), false disarms it.
  void SetActif(bool actif) override;
  bool GetExecutionImmediate() override { return FExecutionImmediate; }
  // True: a start date of now, then one run (the timer armed after the date is set).
  void SetExecutionImmediate(bool valeur) override;
  bool GetExecutionUnique() override { return FExecutionUnique; }
  // True: a zero period and active.
  void SetExecutionUnique(bool valeur) override;
  TypeDuree GetPeriode() override { return FPeriode; }
  void SetPeriode(TypeDuree periode) override { FPeriode = periode; }

  TDateTime DateProchaineExecution() const { return FDateProchaineExecution; }
  bool ParServiceApplication() const { return FParServiceApplication; }
  TMulticastEventsManager& Evenements() const { return *FEvenements; }
  // Null for an idle-driven task.
  IMinuterieTache* Minuterie() const { return FMinuterie.get(); }
  // The interval ReglerTimer gives for a delay in milliseconds: the delay and
  // 5 % of it (in whole hundredths), one minute at most.
  static int64_t IntervalleTimer(int64_t delaiMs);

 protected:
  virtual void TraiterException(const Exception& e);
  void ReglerTimer();

 private:
  void SurTimer();

  TMulticastEventsManager* FEvenements;
  std::unique_ptr<TMulticastEventsManager> FEvenementsPropres;
  TDateTime FDateDebut = 0;
  TDateTime FDateProchaineExecution = 0;
  bool FActif = false;
  bool FExecutionImmediate = false;
  bool FExecutionUnique = false;
  TypeDuree FPeriode;
  std::unique_ptr<IMinuterieTache> FMinuterie;
  bool FParServiceApplication;
};
