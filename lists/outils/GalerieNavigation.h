#pragma once
// The navigation part of the lists' gallery: the tab and display bar of the
// main window, the hover menu of a tab and the main menu with a drop-down.

class QWidget;

// Builds the section in `fenetre` from y = `haut` (the menus shown open, painted in place).
void AjouterGalerieNavigation(QWidget* fenetre, int haut);
