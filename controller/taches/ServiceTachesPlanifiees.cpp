/*
 * Keeps one list of scheduled tasks per thread and runs the calling thread's list as an
 * application service. Objects enter or leave the list only once an interface query shows that
 * they are tasks. A run walks a copy of the list, checks each entry against the live list first,
 * and folds the tasks' errors into one result. The list is reached through a thread_local entry
 * tagged with the storage's number, so repeated lookups skip the base class.
 */
#include "controller/taches/ServiceTachesPlanifiees.h"

#include <atomic>

#include "controller/taches/InterfaceTachePlanifiee.h"

namespace {

// The pre-increment makes the first number 1, so the 0 of an empty cache entry matches no storage.
// A later storage gets a new number even at a reused address.
std::atomic<uint64_t> NumeroStockageTaches{0};

// The calling thread's list, for the storage of that number.
struct TCacheTachesThread {
  uint64_t Stockage = 0;
  TDonneesStockees* Donnees = nullptr;
};
thread_local TCacheTachesThread CacheTachesThread;

IPtr<ITachePlanifiee> CommeTache(TObjetInterfacable* objet) {
  IPtr<ITachePlanifiee> tache;
  if (objet) (void)Supports(objet->AsInterface(), tache);
  return tache;
}

}  // namespace

TStockageTachesPlanifieesParThread::TStockageTachesPlanifieesParThread()
    : TStockageObjetsParThread(false), FNumero(++NumeroStockageTaches) {}

TStockageTachesPlanifieesParThread::~TStockageTachesPlanifieesParThread() {
  // Set before the release, so a GetDonnees call made during it goes to the base class and cannot
  // put a dying list back in the cache.
  FDestructionEnCours = true;
  if (CacheTachesThread.Stockage == FNumero) CacheTachesThread = {};
  LibererTout();
}

TDonneesStockees* TStockageTachesPlanifieesParThread::GetDonnees() {
  if (FDestructionEnCours) return TStockageObjetsParThread::GetDonnees();
  if (CacheTachesThread.Stockage != FNumero)
    CacheTachesThread = {FNumero, TStockageObjetsParThread::GetDonnees()};
  return CacheTachesThread.Donnees;
}

TServiceTachesPlanifiees::TServiceTachesPlanifiees(QString nom, TStockageDonnees* stockage)
    : TServiceObjets(std::move(nom), stockage) {}

bool TServiceTachesPlanifiees::Ajouter(TObjetInterfacable* objet) {
  return CommeTache(objet) && TServiceObjets::Ajouter(objet);
}

bool TServiceTachesPlanifiees::Enlever(TObjetInterfacable* objet) {
  return CommeTache(objet) && TServiceObjets::Enlever(objet);
}

void TServiceTachesPlanifiees::Executer(TErreurService& erreur) {
  erreur = nullptr;
  IPtr<IErreur> regroupee;
  // A copy: a task may leave the list while it runs.
  const QList<TObjetInterfacable*> objets = Objets().Elements;
  for (TObjetInterfacable* objet : objets) {
    // A task run earlier in this turn may have removed this object; the pointer is only compared
    // until the live list confirms it.
    if (!Objets().Elements.contains(objet)) continue;
    IPtr<IErreur> e;
    if (IPtr<ITachePlanifiee> tache = CommeTache(objet)) tache->VerifierEtExecuter(e);
    else e = NouvelleErreur(ChargerChaine(ServiceTachesPlanifiees_RS_NonTache));
    if (!e) continue;
    if (!regroupee) regroupee = NouvelleErreur(ChargerChaine(ServiceTachesPlanifiees_RS_Erreur));
    regroupee->AjouterResultat(e.get());
  }
  if (regroupee) erreur = TErreurService(regroupee.get());
}

TServiceTachesPlanifiees* TSingletonTachesPlanifiees::CreerService() {
  auto* stockage = new TStockageTachesPlanifieesParThread();
  auto* service = Creer<TServiceTachesPlanifiees>(QString::fromLatin1(NomService), stockage);
  TServicesApplication::Ajouter(service->CommeService(), TServicesApplication::S_Defaut, TServicesApplication::PS_1,
                                true);
  return service;
}
