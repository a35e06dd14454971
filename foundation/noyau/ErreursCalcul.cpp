/*
 * Throws the range error, loading its text at that moment.
 */
#include "foundation/noyau/ErreursCalcul.h"

void LeverErreurEtendue() { throw ERangeError(ChargerChaine(ErreursCalcul_RS_ErreurEtendue)); }
