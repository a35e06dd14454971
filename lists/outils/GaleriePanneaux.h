#pragma once
// The panels part of the lists' gallery: bevelled panels (raised, lowered,
// bevel and border, disabled), labels with margins and the skinned rounded panel.

class QWidget;

// Builds the section in `fenetre` at (`gauche`, `haut`).
void AjouterGaleriePanneaux(QWidget* fenetre, int gauche, int haut);
