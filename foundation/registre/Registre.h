#pragma once
// The application's registry values.
//
// InitialiserRegistreApplication() creates the application's registry object
// and sets its key, CleApplication() = "Software\Brenmoor\" + application
// name + "\" + the first two version numbers joined by "." + "\". Under it:
// - "Session": the number of remembered bases ("NombreBasesMemorisees"), the
//   last 20 bases opened ("Base 1" the most recent) and any session value of
//   the callers. Session values live in the machine hive when it can be
//   written, and in the user hive otherwise; a read looks first where writes
//   go, then in the other hive.
// - "Windows" (+ "\" + each sub-key of the caller): window placements, in the
//   user hive, named by the form's class name and the caller's suffix.
// Everything answers empty, false or nothing before initialisation and after
// LibererRegistreApplication() (also run by the finaliser list at exit).
// Main thread only.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "foundation/noyau/Version.h"
#include "foundation/registre/PlacementFenetre.h"
#include "foundation/registre/RegistreSimple.h"

inline constexpr int NombreMaxBasesMemorisees = 20;

void InitialiserRegistreApplication(const TypeVersion& version, uint32_t nombreBasesParDefaut);
void LibererRegistreApplication();
// The application's registry object (its flag tells the last failure); null before initialisation.
TRegistreSimple* RegistreApplication();
QString CleApplication();

// "NombreBasesMemorisees": its stored value, or half of `n` when it is
// absent or not a non-negative integer; the number is kept and written back.
void LireNombreBasesMemorisees(uint32_t n);
void EcrireNombreBasesMemorisees();
uint32_t NombreBasesMemorisees();

bool EcrireValeurSession(const QString& nom, const QString& valeur);
// Empty when the value is in neither hive.
QString LireValeurSession(const QString& nom);
QString LireBaseMemorisee(int i);
// Puts the base first; the others move down one place, its former entry goes
// and the twentieth is dropped when the list is full.
void MemoriserBase(const QString& chemin);
// The file name a file dialog proposes: the last base, or a pattern
// ("*" + extension) in its folder, in the program's `sousRepertoire` or alone
// when that base is gone; empty instead of a pattern when `vider` is set.
QString NomFichierParDefautDerniereBase(const QString& extension, const QString& sousRepertoire, bool vider);

void EnregistrerPositionFenetre(IFenetrePlacable& fenetre, const QStringList& sousCles, const QString& suffixe);
// Whether a stored placement was applied; when none was, the window is placed by its position mode.
bool RestaurerPositionFenetre(IFenetrePlacable& fenetre, TypePositionFiche position, const QStringList& sousCles,
                              const QString& suffixe);
