#pragma once
// The network interlocutors of the client/server component, over the
// interlocutors of the order layer (serialisation/ordres/InterlocuteurReseau.h).
//
// A broadcast interlocutor's channel comes from the sending flags: 0x20
// every connection, else 0x40 the logged-in ones, else 0x80 the logged-in
// ones that asked for the published base, else every connection. A unique
// interlocutor always sends to its one connection.

#include <memory>

#include "network/adresses/Protocole.h"
#include "network/ordres/InfosEchange.h"
#include "serialisation/ordres/InterlocuteurReseau.h"

TypeInfosEchange GetCanalDiffusionTcp(uint32_t drapeaux);

class TInterlocuteurClientUnique : public TInterlocuteurClient {
 public:
  static constexpr const char* NomClasse = "TInterlocuteurClientUnique";
  TInterlocuteurClientUnique(int32_t identifiant, ICommuniquantReseau* communiquant, TypeDefinitionProtocole protocole,
                             int32_t identConnexion);
  TypeDefinitionProtocole Protocole() const { return FProtocole; }
  int32_t IdentConnexion() const { return FIdentConnexion; }
  TypeInfosEchange GetCanal(uint32_t) const { return {FIdentConnexion, TypeGenreEchange::GE_Unique}; }

 protected:
  // The connection identifier (the communicating object sends to that connection).
  int32_t Destinataires(uint32_t) override { return FIdentConnexion; }

 private:
  TypeDefinitionProtocole FProtocole;
  int32_t FIdentConnexion;
};

IPtr<IInterlocuteur> CreerInterlocuteurDiffusionTcp(int32_t identifiant, ICommuniquantReseau* communiquant,
                                                    std::unique_ptr<TListeProxiesServicesInvocables> proxies);
IPtr<IInterlocuteur> CreerInterlocuteurClientUnique(int32_t identifiant, ICommuniquantReseau* communiquant,
                                                    TypeDefinitionProtocole protocole, int32_t identConnexion);
