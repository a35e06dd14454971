#pragma once
// The program's own mouse cursors, by number (1 to 35, TableCurseurs.h).
//
// The screen's cursor list maps numbers to cursors; a number without a
// cursor gives the arrow. The named cursors are loaded into it when the
// application runs its initialisation hook: InstallerChargementCurseurs()
// keeps the hook installed before it and puts its own in place, which runs
// that previous hook first and then loads the cursors.
//
// A cursor resource is "CUR/<name>": a picture keyed on magenta with its
// hot spot as the text "PointChaud" = "x,y" (top left when absent).
// Main thread only; needs a QGuiApplication.

#include <QCursor>
#include <QString>
#include <functional>

#include "foundation/noyau/ClassesFinalisables.h"

class QWidget;

using TCrochetInitialisation = std::function<void()>;
// Installs `crochet` as the application's initialisation hook and answers the previous one.
TCrochetInitialisation DefinirCrochetInitialisation(TCrochetInitialisation crochet);
// Runs the hook (the application's initialisation does, once).
void ExecuterCrochetInitialisation();
void InstallerChargementCurseurs();

// The cursor of a resource; the arrow, and `trouve` false, when it is missing or unreadable.
QCursor ChargerCurseurRessource(const QString& nom, bool* trouve = nullptr);
void ChargerCurseursNommes();

QCursor CurseurEcran(int numero);
void DefinirCurseurEcran(int numero, const QCursor& curseur);
bool PossedeCurseurEcran(int numero);
void OublierCurseursEcran();
// The widget shows the cursor of that number.
void AppliquerCurseur(QWidget* controle, int numero);

// Empties the screen's cursor list at exit.
class TSingletonCurseursEcran : public TClasseFinalisable<TSingletonCurseursEcran> {
 public:
  static void Finaliser();
};
