/*
 * Implements reference counting, aggregation and deferred destruction. Queries and count calls go
 * to the container when there is one, otherwise to the object's own lookup and counter. A release
 * that reaches 0 on a constructed auto-free object goes through Detruire to
 * RendreMemoireSiPossible, where the delete happens. The extensible variant keeps uncounted
 * pointers to its extensions and releases them in its destructor.
 */
#include "foundation/noyau/ObjetInterfacable.h"

#include <QList>
#include <cassert>

TObjetInterfacable::TObjetInterfacable(bool autoLiberation) : FAutoLiberation(autoLiberation) {}

TObjetInterfacable::TObjetInterfacable(IInterface* controleur, bool autoLiberation)
    : FControleur(controleur), FAutoLiberation(autoLiberation) {}

TObjetInterfacable::~TObjetInterfacable() {
  FDestructionEnCours = true;
  FAutoLiberation = false;
  FControleur = nullptr;  // weak: not released
}

HRESULT TObjetInterfacable::QueryInterface(const TGUID& iid, void** obj) {
  if (FControleur) return FControleur->QueryInterface(iid, obj);
  *obj = nullptr;
  return ChercherInterface(iid, obj) ? S_OK : E_NOINTERFACE;
}

bool TObjetInterfacable::ChercherInterface(const TGUID& iid, void** out) {
  if (iid == IInterface::IID || iid == IAvecConteneur::IID) {
    IAvecConteneur* p = this;
    p->_AddRef();
    *out = p;
    return true;
  }
  return false;
}

int32_t TObjetInterfacable::_AddRef() {
  if (FControleur) return FControleur->_AddRef();
  return ++FCompteurReferences;
}

int32_t TObjetInterfacable::_Release() {
  int32_t resultat = 0;
  if (FControleur) {
    // The container's release may end up destroying this object (when it
    // frees its extensions): the memory then waits until this call is over.
    ++FAppelsEnCours;
    try {
      resultat = FControleur->_Release();
    } catch (...) {
      // An exception from the container becomes -1: the object then skips auto-destruction and at
      // most gives back memory that was already waiting.
      resultat = -1;
    }
    --FAppelsEnCours;
    if (resultat == -1) {
      RendreMemoireSiPossible();
      return -1;
    }
  } else {
    assert(FCompteurReferences > 0 && "released more often than referenced");
    resultat = --FCompteurReferences;
  }
  if (resultat == 0 && FAutoLiberation && FConstructionTerminee) {
    try {
      Detruire();
    } catch (...) {}
    return 0;
  }
  RendreMemoireSiPossible();
  return resultat;
}

// Auto-free is cleared first so that a later release down to 0 gives the memory back instead of
// starting a second destruction.
void TObjetInterfacable::Detruire() {
  FDestructionEnCours = true;
  FAutoLiberation = false;
  FMemoireEnAttente = true;
  RendreMemoireSiPossible();
}

void TObjetInterfacable::RendreMemoireSiPossible() {
  if (FMemoireEnAttente && FCompteurReferences == 0 && FAppelsEnCours == 0) {
    // Cleared before the delete because the destructor of an extensible object references and
    // releases itself for each extension; that comes back here at count 0 and would otherwise
    // delete the object twice.
    FMemoireEnAttente = false;
    delete this;
  }
}

void TObjetInterfacable::Liberer() {
  if (FDestructionEnCours) return;
  Detruire();
}

bool TObjetInterfacable::AffecterConteneur(IInterface* conteneur) {
  if (FControleur) return false;
  FControleur = conteneur;
  if (conteneur)
    for (int32_t i = 0; i < FCompteurReferences; ++i) conteneur->_AddRef();
  // The references already held now belong to the container: with a count of 2 it has received two
  // _AddRef calls, and later releases balance there.
  FCompteurReferences = 0;
  return true;
}

TObjetInterfacableExtensible::~TObjetInterfacableExtensible() {
  if (!FExtensions) return;
  const QList<IInterface*> extensions = FExtensions->values();
  for (IInterface* extension : extensions) {
    // The release goes back to this object, its container: the count
    // returns to where it was and the auto-free extension destroys itself.
    _AddRef();
    extension->_Release();
  }
  FExtensions.reset();
}

bool TObjetInterfacableExtensible::AjouterExtension(const TGUID& guid, IAvecConteneur* extension) {
  if (!extension) return false;
  if (!FExtensions) FExtensions = std::make_unique<QHash<TGUID, IInterface*>>();
  void* obtenue = nullptr;
  if (extension->QueryInterface(guid, &obtenue) != S_OK || !obtenue) return false;
  IPtr<IInterface> interfaceObtenue = IPtr<IInterface>::Adopter(static_cast<IInterface*>(obtenue));
  if (FExtensions->contains(guid)) return false;
  // On success the reference obtained by the query moves to this object, so the release by
  // interfaceObtenue is counted here too and the table can hold a plain pointer.
  if (!extension->AffecterConteneur(AsInterface())) return false;
  FExtensions->insert(guid, interfaceObtenue.get());
  return true;
}

bool TObjetInterfacableExtensible::ChercherInterface(const TGUID& iid, void** out) {
  if (TImplemente::ChercherInterface(iid, out)) return true;
  if (!FExtensions) return false;
  const auto it = FExtensions->constFind(iid);
  if (it == FExtensions->cend()) return false;
  (*it)->_AddRef();
  *out = *it;
  return true;
}
