/*
 * Keeps the installed windowing environment as a plain pointer, null until one is set, and never
 * deletes it.
 */
#include "foundation/application/EnvironnementGraphique.h"

namespace {
IEnvironnementGraphique* g_environnement = nullptr;
}  // namespace

void DefinirEnvironnementGraphique(IEnvironnementGraphique* environnement) { g_environnement = environnement; }

IEnvironnementGraphique* EnvironnementGraphique() { return g_environnement; }
