#pragma once
// The gallery's help sheets: the tests' sheet "FicheEssai" read into an
// autonomous translation editor and shown in its help-sheet dialog, once as
// the program shows it and once in design mode (the title edited over the
// band), and a translation editor holding a bare editor frame.

#include <QList>

class QWidget;
class TBRbsSkinData;

// The windows shown from (x, y); the caller deletes them (the editors, which hold their boxes).
QList<QWidget*> MontrerFichesAideGalerie(TBRbsSkinData* skinData, int x, int y);
