/*
 * Looks up the exclusive-mode query service in two ways: the Try form answers false when
 * GetService returns nothing, and the raising form is built on it and turns that false into an
 * Exception carrying the resource text.
 */
#include "foundation/noyau/ModeExclusif.h"

#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/noyau/Exceptions.h"

RESOURCESTRING(ModeExclusif_RS_ExtensionNonTrouvee,
               "Erreur interne : Extension \"IConsultationEtatModeExclusif\" non trouvée");

bool TryGetConsultationEtatModeExclusif(IPtr<IConsultationEtatModeExclusif>& service) {
  service = GetService<IConsultationEtatModeExclusif>();
  return bool(service);
}

IPtr<IConsultationEtatModeExclusif> GetConsultationEtatModeExclusif() {
  IPtr<IConsultationEtatModeExclusif> service;
  if (!TryGetConsultationEtatModeExclusif(service)) throw Exception(ChargerChaine(ModeExclusif_RS_ExtensionNonTrouvee));
  return service;
}
