#pragma once
// The idle service of the scheduled tasks driven by the idle loop: on every
// idle turn (kind S_Defaut, priority 1) it checks the tasks of the calling
// thread's list, in order. Its result gathers the tasks' errors under
// "Erreur de TServiceTachesPlanifiees"; an object of the list that is not a
// task gives "Tâche n'implémentant pas ITachePlanifiee". Only objects that
// are tasks are accepted into the list.
//
// TSingletonTachesPlanifiees holds the one service of the process, created
// by the first idle-driven task and freed by the finalisers. Main thread
// only (each thread would see its own list).

#include "foundation/application/ServicesApplication.h"
#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(ServiceTachesPlanifiees_RS_NonTache, "Tâche n'implémentant pas ITachePlanifiee");
RESOURCESTRING(ServiceTachesPlanifiees_RS_Erreur, "Erreur de TServiceTachesPlanifiees");

// One list of tasks per thread; each thread keeps its own at hand.
class TStockageTachesPlanifieesParThread : public TStockageObjetsParThread {
 public:
  TStockageTachesPlanifieesParThread();
  ~TStockageTachesPlanifieesParThread() override;
  TDonneesStockees* GetDonnees() override;

 private:
  uint64_t FNumero;
  bool FDestructionEnCours = false;
};

class TServiceTachesPlanifiees : public TServiceObjets {
 public:
  static constexpr const char* NomClasse = "TServiceTachesPlanifiees";
  TServiceTachesPlanifiees(QString nom, TStockageDonnees* stockage);
  // False for an object that is not a task.
  bool Ajouter(TObjetInterfacable* objet) override;
  bool Enlever(TObjetInterfacable* objet) override;

 protected:
  void Executer(TErreurService& erreur) override;
};

class TSingletonTachesPlanifiees
    : public TSingletonServiceObjets<TSingletonTachesPlanifiees, TServiceTachesPlanifiees> {
 public:
  static constexpr const char* NomService = "TSingletonTachesPlanifiees";
  static TServiceTachesPlanifiees* CreerService();
};
