#include "controls/EnregistrementControles.h"

#include "controls/curseurs/CurseursNommes.h"

void EnregistrerControles() { InstallerChargementCurseurs(); }
