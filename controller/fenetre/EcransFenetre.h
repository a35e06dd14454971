#pragma once
// The screens the main window shows in its displays, registered on its
// navigation by display class: one entry per screen. The window's maker
// calls it once the window exists.

class TFormControleur;

void EnregistrerEcransFenetre(TFormControleur& fenetre);
