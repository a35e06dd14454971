/*
 * Holds the two message texts and builds one exception from each: a fixed text for
 * inconsistencies, a formatted one for a provider's code and text.
 */
#include "network/chiffrement/ExceptionChiffrement.h"

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(Chiffrement_RS_EchecChiffrement_DS, "Échec de l'opération de chiffrement (0x%0:.8x) : %1:s");
RESOURCESTRING(Chiffrement_RS_EchecChiffrement, "Échec de l'opération de chiffrement");

EExceptionChiffrement EExceptionChiffrement::Incoherence() {
  return EExceptionChiffrement(ChargerChaine(Chiffrement_RS_EchecChiffrement));
}

// The argument order matters: code fills %0 and texte fills %1.
EExceptionChiffrement EExceptionChiffrement::Fournisseur(uint32_t code, const QString& texte) {
  return EExceptionChiffrement(Format(ChargerChaine(Chiffrement_RS_EchecChiffrement_DS), {code, texte}));
}
