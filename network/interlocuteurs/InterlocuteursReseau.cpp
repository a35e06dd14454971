/*
 * Builds the two kinds of interlocutor and chooses the channel of a broadcast. Both factories
 * return the new object behind the common IInterlocuteur interface, so callers do not depend on
 * the concrete class.
 */
#include "network/interlocuteurs/InterlocuteursReseau.h"

#include "serialisation/ordres/ProxiesServices.h"

TypeInfosEchange GetCanalDiffusionTcp(uint32_t drapeaux) {
  // The tests run from the widest audience down and the first match wins: 0x60 reaches every
  // connection, 0xC0 the logged-in ones.
  if (drapeaux & 0x20) return {0, TypeGenreEchange::GE_TousConnectes};
  if (drapeaux & 0x40) return {0, TypeGenreEchange::GE_TousLogues};
  if (drapeaux & 0x80) return {0, TypeGenreEchange::GE_TousLoguesAvecBasePublieeDemandee};
  return {0, TypeGenreEchange::GE_TousConnectes};
}

// The protocol is handed to the base class as a plain byte and also kept typed for Protocole().
TInterlocuteurClientUnique::TInterlocuteurClientUnique(int32_t identifiant, ICommuniquantReseau* communiquant,
                                                       TypeDefinitionProtocole protocole, int32_t identConnexion)
    : TInterlocuteurClient(identifiant, uint8_t(protocole), communiquant),
      FProtocole(protocole),
      FIdentConnexion(identConnexion) {}

IPtr<IInterlocuteur> CreerInterlocuteurDiffusionTcp(int32_t identifiant, ICommuniquantReseau* communiquant,
                                                    std::unique_ptr<TListeProxiesServicesInvocables> proxies) {
  // The proxies list is moved in, so the caller's pointer is empty afterwards.
  return IPtr<IInterlocuteur>(Creer<TInterlocuteurDiffusionTCP>(identifiant, uint8_t(TypeDefinitionProtocole::TCP),
                                                                communiquant, std::move(proxies)));
}

IPtr<IInterlocuteur> CreerInterlocuteurClientUnique(int32_t identifiant, ICommuniquantReseau* communiquant,
                                                    TypeDefinitionProtocole protocole, int32_t identConnexion) {
  return IPtr<IInterlocuteur>(Creer<TInterlocuteurClientUnique>(identifiant, communiquant, protocole, identConnexion));
}
