/*
 * Puts the skinned message handler in place around the inherited start and stop of the
 * application. Both methods read the initialisation level before calling the inherited step, so
 * the stack is registered at level 0 and removed at level 1.
 */
#include "controls/application/ApplicationCommuneGraphique.h"

#include "controls/ecranattente/CompteRendu.h"
#include "controls/messages/GestionMessageSimpleSkin.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/noyau/DictionnaireExtensions.h"

void TApplicationCommuneGraphique::Initialiser() {
  if (NiveauInitialisation() == 0) {
    const IPtr<TPileGestionMessageSimple> pile(Creer<TPileGestionMessageSimple>(Creer<TGestionMessageSimpleSkin>(true)));
    AjouterService<IPileGestionMessageSimple>(pile.get());
  }
  TApplicationCommuneBrenmoor::Initialiser();
}

void TApplicationCommuneGraphique::Finaliser() {
  // Nested calls at a higher level leave the stack registered.
  if (NiveauInitialisation() == 1) TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  TApplicationCommuneBrenmoor::Finaliser();
}

void TApplicationCommuneGraphique::AfficherMessage(const QString& titre, const QString& texte) {
  AfficherCompteRenduPatience(titre, texte);
}
