/*
 * Maps printing failures to what the user sees, and restores a font when its guard goes out of
 * scope.
 */
#include "printing/utilitaires/ImpressionUtil.h"

#include "foundation/application/MessageSimple.h"
#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(ChainesImpression_RS_AucuneDonneeAImprimer, "Aucune donnée à imprimer !");

EExceptionImpressionAucuneDonnee::EExceptionImpressionAucuneDonnee()
    : TExceptionDerivee(ChargerChaine(ChainesImpression_RS_AucuneDonneeAImprimer)) {}

bool TExceptionImpression::Traiter(const std::exception& e) {
  if (dynamic_cast<const EExceptionImpressionInterruption*>(&e)) return true;
  // Tested before EExceptionImpressionAnnoncee, its base class: in the other order, a failure
  // already reported would be shown a second time.
  if (dynamic_cast<const EExceptionImpressionErreur*>(&e)) return true;
  if (const auto* annoncee = dynamic_cast<const EExceptionImpressionAnnoncee*>(&e)) {
    AfficherMessageSimple(true, annoncee->Message(), QString(), GenreMessage::Information, BoutonsMessage::Fermer,
                          nullptr, false, true);
    return true;
  }
  return false;
}

// A null font saves a default TFont, and the destructor then restores nothing.
TFontSauvegarde::TFontSauvegarde(TFont* font)
    : FFontSauvegarde(std::make_unique<TFont>(font ? *font : TFont())), FFontReference(font) {}

TFontSauvegarde::~TFontSauvegarde() {
  if (FFontReference) *FFontReference = *FFontSauvegarde;
}
