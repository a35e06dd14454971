/*
 * Keeps the registered services in lists by kind and priority, runs the active ones, and publishes
 * their activations and errors as events. Ajouter() files a service, Invoquer() walks one kind's
 * lists in priority order, and each service guards its own run against re-entry. Services may
 * change the registry while they run, so the walks hold references and recheck sizes. Finaliser()
 * empties the registry, while the event manager lasts until the statics are destroyed.
 */
#include "foundation/application/ServicesApplication.h"

#include <array>
#include <memory>
#include <utility>

namespace {

// Never destroyed while the program runs; the guard frees it with the
// statics and leaves null behind, so late finalisers find no manager.
TMulticastEventsManager* g_evenements = nullptr;
struct TGardeEvenements {
  ~TGardeEvenements() {
    delete g_evenements;
    g_evenements = nullptr;
  }
} g_gardeEvenements;
bool g_statiquesDetruites = false;
// Declared after the guard, hence destroyed before it: the flag is already up when the manager is
// deleted, and EvenementsServices() can't create another.
struct TMarqueFin {
  ~TMarqueFin() { g_statiquesDetruites = true; }
} g_marqueFin;

using TServicesEnregistres = QList<IPtr<IServiceBrenmoor>>;
constexpr int NombreGenres = 2;
constexpr int NombrePriorites = 3;
using TListesServices = std::array<TServicesEnregistres, NombreGenres * NombrePriorites>;
// Freed by the finaliser run only (a static destructor could run before it).
TListesServices* g_listes = nullptr;

TListesServices& Listes() {
  if (!g_listes) {
    g_listes = new TListesServices();
    // Called once g_listes is set, so that registrations coming back through Listes() find the
    // lists instead of starting over.
    TServicesApplication::Enregistrer();
  }
  return *g_listes;
}

TServicesEnregistres& Liste(int genre, int priorite) {
  // Lists of one kind lie side by side: kind 1 with priority 2 gives 1 * 3 + 2 = 5, the last of
  // the six.
  return Listes()[std::size_t(genre * NombrePriorites + priorite)];
}

int IndexService(const TServicesEnregistres& liste, IServiceBrenmoor* service) {
  for (int i = 0; i < liste.size(); ++i)
    if (liste[i].get() == service) return i;
  return -1;
}

}  // namespace

TMulticastEventsManager* EvenementsServices() {
  if (!g_evenements && !g_statiquesDetruites) g_evenements = new TMulticastEventsManager;
  return g_evenements;
}

template <class I>
TServiceBrenmoorDe<I>::TServiceBrenmoorDe(QString nom, TStockageDonnees* stockage)
    : TImplemente<TObjetInterfacable, I>(false), FNom(std::move(nom)), FStockage(stockage) {
  // Storage that already has an owner is used but not adopted, and the destructor then leaves it
  // alone.
  if (FStockage && !FStockage->Proprietaire()) FStockage->SetProprietaire(this);
}

template <class I>
TServiceBrenmoorDe<I>::~TServiceBrenmoorDe() {
  try {
    // Listeners are still told of the deactivation, but their exceptions must not leave a
    // destructor.
    ChangerActif(false);
  } catch (...) {}
  if (FStockage && FStockage->Proprietaire() == this) delete FStockage;
}

template <class I>
void TServiceBrenmoorDe<I>::SetServiceActif(bool actif) {
  ChangerActif(actif);
}

template <class I>
void TServiceBrenmoorDe<I>::ChangerActif(bool actif) {
  // An unchanged state publishes nothing, so listeners hear of real transitions only.
  if (actif == FActif) return;
  FActif = actif;
  if (TMulticastEventsManager* evenements = EvenementsServices())
    evenements->Event<TActivationServiceEvent>().Invoke(CommeService());
}

template <class I>
void TServiceBrenmoorDe<I>::Invoquer(TErreurService& erreur) {
  erreur = nullptr;
  // A service that invokes itself, directly or through a listener, returns here with no error set.
  if (FEnCours) return;
  FEnCours = true;
  // Restores the state on every way out, exceptions included, so a run-once service is deactivated
  // even when Executer() throws.
  struct TFin {
    TServiceBrenmoorDe* Service;
    ~TFin() {
      Service->FEnCours = false;
      if (Service->FInvoquerUneSeuleFois) {
        try {
          Service->ChangerActif(false);
        } catch (...) {}
      }
    }
  } fin{this};
  if (FStockage) FStockage->Nettoyer();
  Executer(erreur);
  // FEnCours is still set while listeners are told, so they can't restart the service from here.
  if (erreur)
    if (TMulticastEventsManager* evenements = EvenementsServices())
      evenements->Event<TErreurServiceEvent>().Invoke(CommeService(), erreur.get());
}

// The template's members are defined in this unit, so a service built on another interface needs
// its own line here.
template class TServiceBrenmoorDe<IServiceBrenmoor>;
template class TServiceBrenmoorDe<IServiceObjets>;
template class TServiceBrenmoorDe<IServiceInterfaces>;

TServiceObjets::TServiceObjets(QString nom, TStockageDonnees* stockage)
    : TServiceBrenmoorDe(std::move(nom), stockage ? stockage : new TStockageObjets) {}

// The cast is unchecked: storage passed to the constructor must hold a TListeObjets.
TListeObjets& TServiceObjets::Objets() { return *static_cast<TListeObjets*>(Stockage()->GetDonnees()); }

bool TServiceObjets::Ajouter(TObjetInterfacable* objet) {
  TListeObjets& objets = Objets();
  // Null and duplicates are refused, so one removal is enough to take an object out.
  if (!objet || objets.Elements.contains(objet)) return false;
  objets.Elements.append(objet);
  return true;
}

bool TServiceObjets::Enlever(TObjetInterfacable* objet) { return Objets().Elements.removeOne(objet); }

int TServiceObjets::IndexOf(TObjetInterfacable* objet) { return int(Objets().Elements.indexOf(objet)); }

TServiceInterfaces::TServiceInterfaces(QString nom, TStockageDonnees* stockage)
    : TServiceBrenmoorDe(std::move(nom), stockage ? stockage : new TStockageInterfaces) {}

TListeInterfaces& TServiceInterfaces::Interfaces() { return *static_cast<TListeInterfaces*>(Stockage()->GetDonnees()); }

bool TServiceInterfaces::Ajouter(IInterface* element) {
  TListeInterfaces& liste = Interfaces();
  if (!element || liste.IndexOf(element) >= 0) return false;
  liste.Elements.append(IPtr<IInterface>(element));
  return true;
}

bool TServiceInterfaces::Enlever(IInterface* element) {
  TListeInterfaces& liste = Interfaces();
  const int i = liste.IndexOf(element);
  if (i < 0) return false;
  const IPtr<IInterface> retire = liste.Elements.takeAt(i);  // released after the list has changed
  return true;
}

bool TServicesApplication::Ajouter(IServiceBrenmoor* service, TypeGenreService genre, TypePriorite priorite,
                                   bool activer) {
  if (!service) return false;
  // The registry may hold the last reference, and Enlever() would then destroy the service before
  // it is filed again.
  const IPtr<IServiceBrenmoor> garde(service);
  // Removing first keeps a service in one list at most: registering it again moves it to the end
  // of the chosen list and returns false.
  const bool etaitEnregistre = Enlever(service);
  Liste(genre, priorite).append(garde);
  // Comes after the filing, so listeners find the service already registered. Without activer its
  // state is left as it was.
  if (activer) service->SetServiceActif(true);
  return !etaitEnregistre;
}

bool TServicesApplication::Enlever(IServiceBrenmoor* service) {
  // Returns before Liste() could create the registry just to search it.
  if (!g_listes || !service) return false;
  bool trouve = false;
  for (int genre = 0; genre < NombreGenres; ++genre) {
    for (int priorite = 0; priorite < NombrePriorites; ++priorite) {
      TServicesEnregistres& liste = Liste(genre, priorite);
      const int i = IndexService(liste, service);
      if (i >= 0) {
        const IPtr<IServiceBrenmoor> retire = liste.takeAt(i);
        trouve = true;
        // Leaves the priority loop only; the other kind is still searched.
        break;
      }
    }
  }
  return trouve;
}

void TServicesApplication::Invoquer(TypeGenreService genre) {
  if (!g_listes) return;
  for (int priorite = 0; priorite < NombrePriorites; ++priorite) {
    // The count is taken before the list is run, so services appended to it meanwhile wait for the
    // next call.
    const int nombre = int(Liste(genre, priorite).size());
    for (int i = 0; i < nombre; ++i) {
      // A service may change the lists while it runs.
      TServicesEnregistres& liste = Liste(genre, priorite);
      // The list may have shrunk during the previous service's run.
      if (i >= liste.size()) break;
      // Holds the service through its run, even if it unregisters itself.
      const IPtr<IServiceBrenmoor> service = liste[i];
      if (!service->GetServiceActif()) continue;
      TErreurService erreur;
      service->Invoquer(erreur);  // the service publishes its own error
    }
  }
}

void TServicesApplication::Arreter() {
  if (!g_listes) return;
  for (const TServicesEnregistres& liste : *g_listes) {
    // Deactivation calls listeners, which may add or remove services, so the loop runs over a
    // copy. The services stay registered.
    const TServicesEnregistres services = liste;
    for (const IPtr<IServiceBrenmoor>& service : services) service->SetServiceActif(false);
  }
}

int TServicesApplication::Nombre(TypeGenreService genre, TypePriorite priorite) {
  return g_listes ? int(Liste(genre, priorite).size()) : 0;
}

void TServicesApplication::Finaliser() {
  // g_listes is null before any service is released, so a destructor calling Enlever() or Nombre()
  // returns at once instead of touching lists being destroyed.
  std::unique_ptr<TListesServices> anciennes(std::exchange(g_listes, nullptr));  // released outside the registry
}
