#pragma once
// The program's start on Linux.
//
// CreerApplicationQt creates the Qt application with notify() guarded
// (TApplicationQtProtegee): on the offscreen platform in service mode (the
// switch "svc") or when there is no display to show windows on (and no
// platform was chosen), so that the program runs without a visible window.
// EnregistrerPlateforme installs the platform's layers behind the
// foundation's interfaces (the registry store of the environment, the
// service pilot, systemd as service manager, the windows); RetirerPlateforme
// removes them. Main thread only.

#include <QString>
#include <memory>

class QApplication;

// Whether the Qt platform must be offscreen.
bool DoitEtreHorsEcran(bool modeService, const QString& plateformeChoisie, const QString& display,
                       const QString& waylandDisplay);

std::unique_ptr<QApplication> CreerApplicationQt(int& argc, char** argv);

void EnregistrerPlateforme();
void RetirerPlateforme();
