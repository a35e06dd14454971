/*
 * Keeps the number of levels, the current level and the without-cumulation state consistent with
 * one another. The setters refuse a value that would break these rules and answer false, so a
 * caller can skip rebuilding its buttons.
 */
#include "lists/skinliste/NiveauxListe.h"

bool TNiveauxListe::SetNombre(int nombre) {
  if (nombre < 0 || nombre > NombreMax || nombre == FNombre) return false;
  FNombre = nombre;
  if (nombre == 0) {
    // Without levels the without-cumulation button goes: the level is 0 itself.
    FSansCumul = false;
    FCourant = 0;
  } else {
    // FNombre has to be set before this call, because SetCourant checks the level against it.
    SetCourant(nombre < 2 ? nombre : 1);
  }
  return true;
}

bool TNiveauxListe::SetCourant(int niveau) {
  if (niveau < 0 || niveau > FNombre || niveau == FCourant || (niveau == 0 && !FSansCumul)) return false;
  FCourant = niveau;
  return true;
}

bool TNiveauxListe::SetSansCumul(bool avec) {
  if (avec && FNombre == 0) return false;
  FSansCumul = avec;
  return true;
}

// Inverse of NiveauDuBouton: with 3 levels, level 3 is button 0 and level 1 is button 2. Five
// levels use buttons 0 to 4, which leaves 5 free for level 0.
int TNiveauxListe::BoutonDuNiveau(int niveau) const {
  if (niveau < 0 || niveau > FNombre) return -1;
  return niveau == 0 ? BoutonSansCumul : FNombre - niveau;
}
