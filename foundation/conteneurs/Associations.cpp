/*
 * Fixes the base map's settings for each concrete map: default value, unique keys, ownership and
 * reverse look-up, in that order.
 */
#include "foundation/conteneurs/Associations.h"

#include <utility>

TAssociationClasseClasse::TAssociationClasseClasse()
    : TAssociationClasseClasse_BASE(ClasseRacine(), true, false, false) {}

TAssociationObjetClasse::TAssociationObjetClasse() : TAssociationObjetClasse_BASE(ClasseRacine(), true, false, false) {}

TAssociationCardinalCardinal::TAssociationCardinalCardinal(uint32_t valeurParDefaut, bool avecLookupInverse)
    : TAssociationCardinalCardinal_BASE(valeurParDefaut, true, false, avecLookupInverse) {}

TAssociationStringCardinal::TAssociationStringCardinal(uint32_t valeurParDefaut, bool avecLookupInverse)
    : TAssociationStringCardinal_BASE(valeurParDefaut, true, false, avecLookupInverse) {}

TAssociationStringObject::TAssociationStringObject(bool proprietaire, bool avecLookupInverse)
    : TAssociationStringObject_BASE(nullptr, true, proprietaire, avecLookupInverse) {}

// Emptied here, while the override below can still be called; the base destructor then finds
// nothing left to release.
TAssociationStringObject::~TAssociationStringObject() { Vider(); }

// The variable is set to null before Liberer runs, so it never keeps the address of a released
// object.
void TAssociationStringObject::LibererValeur(TObjetInterfacable*& valeur) {
  if (TObjetInterfacable* objet = std::exchange(valeur, nullptr)) objet->Liberer();
}
