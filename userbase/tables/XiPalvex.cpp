/*
 * Builds the accounts table with its one non-unique index, on Etat.
 */
#include "userbase/tables/XiPalvex.h"

TXiPalvex::TXiPalvex() : FIndexEtat(CreerIndex(*this, {QStringLiteral("Etat")}, false)) {}
