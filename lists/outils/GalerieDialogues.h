#pragma once
// The file dialogs' part of the lists' gallery: the zip save dialog with its
// base to compact and its options, painted in place.

class QWidget;
class QPoint;

void AjouterGalerieDialogues(QWidget* fenetre, const QPoint& position);
