/*
 * Keeps a flat button's pressed, hot and down flags and picks its picture from them; true from a
 * setter or a mouse method means that something changed.
 */
#include "controls/boutons/EtatFlatBouton.h"

int TEtatFlatBouton::ChoisirImage(bool desactive, bool bas, bool survol, bool presse) {
  if (desactive) return imDesactive;
  if (bas) return survol ? imBasSurvol : imBas;
  if (presse) return imPresse;
  return survol ? imSurvol : imNormal;
}

bool TEtatFlatBouton::SetAllowAllUp(bool valeur) {
  if (valeur == FAllowAllUp) return false;
  FAllowAllUp = valeur;
  return true;
}

bool TEtatFlatBouton::Enfoncer(bool boutonGauche) {
  if (!boutonGauche || FDesactive || FBas) return false;
  FPresse = true;
  FSurvol = false;
  FSourisEnfoncee = true;
  return true;
}

bool TEtatFlatBouton::Relacher() {
  if (!FSourisEnfoncee) return false;
  FSourisEnfoncee = false;
  FPresse = false;
  return true;
}

bool TEtatFlatBouton::SetDown(bool bas, bool& notifierGroupe) {
  notifierGroupe = false;
  if (FGroupIndex != 0 && bas) {
    if (FBas) return false;
    FBas = true;
    notifierGroupe = true;
    return true;
  }
  // A request to go down in group 0 also lands here, so it can only raise the button.
  if (!FBas) return false;
  FBas = false;
  return true;
}

void TEtatFlatBouton::Click() {
  if (FGroupIndex == 0) FBas = false;
  else if (!FBas) FBas = true;
  else if (FAllowAllUp) FBas = false;
}

// Answers another button's change of state. It must not go back to the sender, which would raise
// itself if down. AllowAllUp is copied even when nothing is raised, so the group shares one value.
bool TEtatFlatBouton::BoutonGroupe(int groupe, bool autreBas, bool autreAllowAllUp) {
  if (groupe == 0 || groupe != FGroupIndex) return false;
  const bool monte = autreBas && FBas;
  if (monte) FBas = false;
  FAllowAllUp = autreAllowAllUp;
  return monte;
}
