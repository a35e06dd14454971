/*
 * Holds the published base and mirrors it in the proxy registry; loading and closing both go
 * through PublierBase, the only place that changes either.
 */
#include "database/instanciation/InstanciateurBase.h"

#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"

RESOURCESTRING(InstanciateurBase_RS_AucuneBasePubliee, "Aucune base n'est publiée");
RESOURCESTRING(InstanciateurBase_RS_DeuxBasesPubliees, "Impossible de publier deux bases");

IPtr<IBasePubliable> TCustomInstanciateurBase::GetBasePubliee() {
  if (!FBasePubliee) throw Exception(ChargerChaine(InstanciateurBase_RS_AucuneBasePubliee));
  return FBasePubliee;
}

void TCustomInstanciateurBase::PublierBase(IBasePubliable* base) {
  // Past this test a null base implies that one is published, so the withdrawal below can
  // dereference FBasePubliee.
  if (base == FBasePubliee.get()) return;
  if (FBasePubliee && base) throw Exception(ChargerChaine(InstanciateurBase_RS_DeuxBasesPubliees));
  if (IPtr<IInterlocuteur> gestion = GetGestionProxies()) {
    if (base) {
      if (FEnregistreServices) gestion->AjouterListeProxies(base->GetListeProxiesLocaux());
      gestion->SetInterfaceAssociee(base->CreerContexteSerialisation().get());
    } else {
      if (FEnregistreServices) gestion->RetirerListeProxies(FBasePubliee->GetListeProxiesLocaux());
      gestion->SetInterfaceAssociee(nullptr);
    }
  }
  // Assigned last because withdrawal still needs the old base's proxy list; an exception from the
  // registry also leaves the field unchanged.
  FBasePubliee = base;
}

void TCustomInstanciateurBase::ApresChargement(IBasePubliable* base) {
  if (base && base->GetNumero() == 0) PublierBase(base);
}

void TCustomInstanciateurBase::AvantFermeture(IBasePubliable* base) {
  if (base && base == FBasePubliee.get()) PublierBase(nullptr);
}
