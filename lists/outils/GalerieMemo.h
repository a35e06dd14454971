#pragma once
// The memo and dialog part of the lists' gallery: memos with skinned bars, a line
// limit, a bar kept disabled and the skin's colours; the zip save dialog.

class QWidget;

// Builds the section in `fenetre` at (`gauche`, `haut`).
void AjouterGalerieMemo(QWidget* fenetre, int gauche, int haut);

// The zip save dialog, held in `fenetre` at (`gauche`, `haut`) as a child.
void AjouterGalerieDialogueZip(QWidget* fenetre, int gauche, int haut);
