#pragma once
// The selection part of the lists' gallery: the selection dialog in
// check-list mode (checked, grey and unchecked items, the title row's
// check, the sort panel), shown beside the gallery window.

#include <QPoint>

class QWidget;

// The section's title in `fenetre` at `titre`; the dialog, a window of its
// own, at the screen point `position` (call once the gallery is shown).
void AjouterTitreGalerieSelection(QWidget* fenetre, QPoint titre);
void AfficherGalerieSelection(QPoint position);
