#pragma once
// The gallery's page of wait windows: a bar with its percentage, the
// indeterminate gauge, the button with the information line and a text of
// what remains, and the plain TPatienter; shown as windows of their own
// below a title, every window enabled again for the picture.

class QWidget;

// The title window; the wait windows go with it. The caller deletes it.
// `fenetres` and `patienter` choose the skinned wait windows and TPatienter.
QWidget* CreerPagePatienceGalerie(bool fenetres = true, bool patienter = true);
