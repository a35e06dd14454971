#pragma once
// The graphical program's report: the wait screen with its trace, not
// interruptible, without gauge, captioned with the application's name and
// showing `titre`; the trace reads `detail`, a line break, then
// "Fin de traitement"; the call waits for "&Fermer" (or the window's end),
// then hides and frees the screen.
//
// Skinned with the skin manager's default skin data, captioned by the
// application information; without either (a report of the very start-up
// that failed to register them) the screen is unskinned, or captioned with
// the executable's name. This header stays free of widget types so that
// the application levels may include it. Main thread only.

#include <QString>

void AfficherCompteRenduPatience(const QString& titre, const QString& detail);
// The caption: the application information's name, else the executable's.
QString NomApplicationCompteRendu();
