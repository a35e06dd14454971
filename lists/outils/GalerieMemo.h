#pragma once
// The memo part of the lists' gallery: memos with skinned bars, a line
// limit, a bar kept disabled and the skin's colours.

class QWidget;

// Builds the section in `fenetre` at (`gauche`, `haut`).
void AjouterGalerieMemo(QWidget* fenetre, int gauche, int haut);
