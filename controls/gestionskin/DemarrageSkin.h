#pragma once
// The skinned start-up of the controller's application, until its own
// graphical application class carries it: the picture cache with the
// "CoursCumulable" treatment, the named cursors, and the skin manager of
// "KVSkin2012.skn" (no events manager) with kind 0 in "Banquise" and kind 1
// in "Souris", then the hint manager (balloons by default) installed on the
// application's tooltips. ArreterSkinControleur removes them in reverse order; call it
// once the forms are gone. Without a graphical Qt application, nothing.
// Main thread only.

#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(DemarrageSkin_RS_LettreCoursCumulable, "C");

void DemarrerSkinControleur();
void ArreterSkinControleur();

class THintManager;
// The manager DemarrerSkinControleur installed; null when it is not running.
THintManager* GestionnaireHintsControleur();
