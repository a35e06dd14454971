/*
 * Looks up the exclusive-mode state service in two ways: one answers false and leaves a null
 * pointer when GetService finds nothing, the other raises instead, so its callers need no null
 * test.
 */
#include "foundation/ModeExclusif.h"

#include "foundation/ChainesRessource.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/Exceptions.h"

RESOURCESTRING(ModeExclusif_RS_ExtensionNonTrouvee,
               "Erreur interne : Extension \"IConsultationEtatModeExclusif\" non trouvée");

bool TryGetConsultationEtatModeExclusif(IPtr<IConsultationEtatModeExclusif>& service) {
  service = GetService<IConsultationEtatModeExclusif>();
  return bool(service);
}

IPtr<IConsultationEtatModeExclusif> GetConsultationEtatModeExclusif() {
  IPtr<IConsultationEtatModeExclusif> service;
  if (!TryGetConsultationEtatModeExclusif(service))
    throw Exception(ChargerChaine(ModeExclusif_RS_ExtensionNonTrouvee));
  return service;
}
