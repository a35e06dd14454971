/*
 * Gives each calling thread its own data object, found in a locked list by comparing thread
 * tokens. GetDonnees adds an entry on a thread's first call. Nettoyer takes out the entries of
 * ended threads and passes their data to LibererListe, while LibererTout empties the whole list
 * through LibererDonnees. The subclasses decide which kind of list is created and what becomes of
 * its objects.
 */
#include "foundation/application/StockageDonnees.h"

#include <atomic>

// Marked ended by the destruction of its thread's thread-local holder.
class TJetonThread {
 public:
  std::atomic<bool> Termine{false};
};

namespace {
struct TDetenteurJeton {
  std::shared_ptr<TJetonThread> Jeton = std::make_shared<TJetonThread>();
  ~TDetenteurJeton() { Jeton->Termine.store(true); }
};

// Each thread builds its token on its first call here, and the thread-local's destructor marks it
// ended at thread exit. Entries share ownership of the token, so a later thread cannot get the
// same address while an entry still compares against it.
const std::shared_ptr<TJetonThread>& JetonThreadCourant() {
  thread_local TDetenteurJeton detenteur;
  return detenteur.Jeton;
}
}  // namespace

int TListeInterfaces::IndexOf(IInterface* element) const {
  for (int i = 0; i < Elements.size(); ++i)
    if (Elements[i].get() == element) return i;
  return -1;
}

TListeObjets::~TListeObjets() {
  if (!PossedeObjets) return;
  // Elements is emptied before the first Liberer, so code run by an object's release finds no
  // pointer to an object already freed.
  const QList<TObjetInterfacable*> objets = std::exchange(Elements, {});
  for (TObjetInterfacable* objet : objets)
    if (objet) objet->Liberer();
}

TObjetDeThread::TObjetDeThread(std::shared_ptr<TJetonThread> jeton, std::unique_ptr<TDonneesStockees> objet)
    : FHandleThread(std::move(jeton)), FObjet(std::move(objet)) {}

TObjetDeThread::~TObjetDeThread() = default;

bool TObjetDeThread::GetEstThreadCourant() const { return FHandleThread == JetonThreadCourant(); }

bool TObjetDeThread::GetEstThreadTermine() const { return FHandleThread->Termine.load(); }

TStockageParThread::~TStockageParThread() { LibererTout(); }

TDonneesStockees* TStockageParThread::GetDonnees() {
  const std::shared_ptr<TJetonThread>& jeton = JetonThreadCourant();
  TVerrouMutex verrou(FVerrou);
  for (TObjetDeThread* entree : FObjetsParThread)
    if (entree->GetEstThreadCourant()) return entree->Objet();
  auto* entree = new TObjetDeThread(jeton, CreerDonnees());
  FObjetsParThread.append(entree);
  return entree->Objet();
}

void TStockageParThread::Nettoyer() {
  // The data is only gathered under the lock. LibererListe runs once it is released, because the
  // override for objects calls GetDonnees, which takes the same lock.
  std::vector<std::unique_ptr<TDonneesStockees>> misesDeCote;
  {
    TVerrouMutex verrou(FVerrou);
    QList<TObjetDeThread*> gardees;
    for (TObjetDeThread* entree : FObjetsParThread) {
      if (entree->GetEstThreadTermine()) {
        misesDeCote.push_back(entree->PrendreObjet());
        delete entree;
      } else {
        gardees.append(entree);
      }
    }
    FObjetsParThread = gardees;
  }
  if (!misesDeCote.empty()) LibererListe(std::move(misesDeCote));
}

int TStockageParThread::GetNombreThreads() const {
  TVerrouMutex verrou(FVerrou);
  return int(FObjetsParThread.size());
}

void TStockageParThread::LibererDonnees(std::unique_ptr<TDonneesStockees> donnees, bool, bool) { donnees.reset(); }

void TStockageParThread::LibererListe(std::vector<std::unique_ptr<TDonneesStockees>> listes) {
  for (auto& liste : listes) LibererDonnees(std::move(liste), false, true);
}

// From a base destructor the virtual LibererDonnees no longer reaches an override, so an
// overriding class must call this first; the base's later call then finds an empty list.
void TStockageParThread::LibererTout() {
  TVerrouMutex verrou(FVerrou);
  const QList<TObjetDeThread*> entrees = std::exchange(FObjetsParThread, {});
  for (TObjetDeThread* entree : entrees) {
    const bool courant = entree->GetEstThreadCourant();
    const bool termine = entree->GetEstThreadTermine();
    LibererDonnees(entree->PrendreObjet(), courant, termine);
    delete entree;
  }
}

std::unique_ptr<TDonneesStockees> TStockageObjetsParThread::CreerDonnees() {
  return std::make_unique<TListeObjets>(FOwnsObjects);
}

void TStockageObjetsParThread::LibererDonnees(std::unique_ptr<TDonneesStockees> donnees, bool estThreadCourant,
                                              bool threadTermine) {
  auto* liste = static_cast<TListeObjets*>(donnees.get());
  if (liste && !estThreadCourant && !threadTermine) liste->PossedeObjets = false;
  donnees.reset();
}

void TStockageObjetsParThread::LibererListe(std::vector<std::unique_ptr<TDonneesStockees>> listes) {
  if (FOwnsObjects && !listes.empty()) {
    auto* mienne = static_cast<TListeObjets*>(GetDonnees());
    for (auto& donnees : listes) {
      auto* liste = static_cast<TListeObjets*>(donnees.get());
      // An object listed twice would be freed twice later: {A, B} and {B, C} moved into an empty
      // list give {A, B, C}.
      for (TObjetInterfacable* objet : liste->Elements)
        if (!mienne->Elements.contains(objet)) mienne->Elements.append(objet);
      liste->Elements.clear();
      liste->PossedeObjets = false;
    }
  }
  for (auto& donnees : listes) donnees.reset();
}

std::unique_ptr<TDonneesStockees> TStockageInterfacesParThread::CreerDonnees() {
  return std::make_unique<TListeInterfaces>();
}
