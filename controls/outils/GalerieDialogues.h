#pragma once
// The gallery's page of dialog boxes: a skinned box with a frame and its
// button row, an information, a confirmation and an assistant box, shown
// side by side (not modally) from that point of the screen.

#include <QList>

class QWidget;

// The boxes shown; the caller deletes them. With `seule` 0 to 3, only that
// one (general, information, confirmation, assistant).
QList<QWidget*> MontrerDialoguesGalerie(int x, int y, int seule = -1);
