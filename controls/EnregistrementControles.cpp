/*
 * Makes two start-up registrations in turn: cursor loading, then FichePatience.
 */
#include "controls/EnregistrementControles.h"

#include "controls/curseurs/CurseursNommes.h"
#include "controls/ecranattente/FichePatience.h"

void EnregistrerControles() {
  InstallerChargementCurseurs();
  EnregistrerFichePatience();
}
