/*
 * Supplies the texts of the two failed-conversion errors, looked up at each call, so that callers
 * need not know the resource names.
 */
#include "foundation/noyau/ExceptionsTranstypage.h"

#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(Transtypage_RS_TranstypageIncorrect, "Transtypage incorrect");
RESOURCESTRING(Transtypage_RS_InterfaceNonSupportee, "Interface non supportée");

QString TexteTranstypageIncorrect() { return ChargerChaine(Transtypage_RS_TranstypageIncorrect); }
QString TexteInterfaceNonSupportee() { return ChargerChaine(Transtypage_RS_InterfaceNonSupportee); }
