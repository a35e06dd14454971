#pragma once
// The gallery's page of windows: a skinned rounded window with its band
// (picture, standard and custom buttons, a balloon), a skinned panel and a
// skinned frame, shown beside the gallery.

class QWidget;

// Shows the window at that point of the screen; the caller deletes it.
QWidget* MontrerFicheArrondieGalerie(int x, int y);
// The skinned frame of that window (a secondary title over two lines), on `parent`.
QWidget* CreerCadreGalerie(QWidget* parent);
