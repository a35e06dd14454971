#pragma once
// The number of instances of a program on this machine.
//
// Each slot is a lock file, "<name>.lock", held with flock by the instance
// that took it for the life of the process, and a local socket,
// "<name>.socket", on which that instance listens. Both live in a folder of
// the program's user only (RepertoireInstances: mode 0700, owned by the
// user, never a link), so that another local user can neither hold a slot
// nor answer in the program's place. An instance that finds a slot taken
// sends the fixed request "PREMIER PLAN" on the socket; the holder then
// restores its window (the top-level widgets of the given class, or the
// main form) and brings it forward. Any other request is ignored.
// Main thread only (the socket is served by Qt's loop).

#include <QString>
#include <functional>

// "$XDG_RUNTIME_DIR/Brenmoor-instances", or "<temp>/Brenmoor-instances-<uid>"
// without it; created 0700. Raises when it exists and is not safe.
QString RepertoireInstances();

// True when another instance holds the slot `nom` (it was asked to come
// forward); false when this process took it. An empty name is the
// application title's file-name part.
bool AutreInstanceEnCours(const QString& nom, const QString& nomClasseFenetre);

// Takes the first free slot of `nom`, `nom`2 ... `nom`N; raises when all are
// taken, with the message when `afficherMessage`, else with an empty message
// (the process then ends silently).
void VerifierNombreDeLancements(bool afficherMessage, const QString& nom, int nombre, const QString& nomClasseFenetre);

// Called after the holder's window was brought forward at another
// instance's request (the holder says so, or raises a window of its own).
void DefinirSurDemandePremierPlan(std::function<void()> action);

// Releases every slot this process holds (tests; the process's end frees them anyway).
void LibererInstances();
