#pragma once
// ITachePlanifiee, what the idle service and the owners of a scheduled task
// see of it (TachePlanifiee.h), and the error event of timer-driven tasks.

#include "foundation/dates/Horloge.h"
#include "foundation/noyau/MulticastEvent.h"
#include "foundation/noyau/ObjetInterfacable.h"
#include "serialisation/objets/Resultat.h"
#include "serialisation/valeurs/Duree.h"

struct ITachePlanifiee : IInterface {
  static constexpr TGUID IID = "{F1DF3CB4-DF40-464E-8101-F9A0A39EEBBA}"_guid;
  using Parent = IInterface;
  virtual void VerifierEtExecuter(IPtr<IErreur>& erreur) = 0;
  virtual TDateTime GetDateDebut() = 0;
  virtual void SetDateDebut(TDateTime date) = 0;
  virtual bool GetActif() = 0;
  virtual void SetActif(bool actif) = 0;
  virtual bool GetExecutionImmediate() = 0;
  virtual void SetExecutionImmediate(bool valeur) = 0;
  virtual bool GetExecutionUnique() = 0;
  virtual void SetExecutionUnique(bool valeur) = 0;
  virtual TypeDuree GetPeriode() = 0;
  virtual void SetPeriode(TypeDuree periode) = 0;
  virtual void Executer(IPtr<IErreur>& erreur) = 0;

 protected:
  ~ITachePlanifiee() = default;
};

// The error event of timer-driven tasks: the task and its error.
struct TErreurTachePlanifiee : TTypeEvenement<ITachePlanifiee*, IErreur*> {};

