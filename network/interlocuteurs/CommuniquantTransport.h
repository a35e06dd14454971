#pragma once
// TCommuniquantTransport: the order side of a transport. It writes the
// orders sent through an interlocutor into CM_ENVOYER_OrdreReseau and
// CM_REPONDRE_OrdreReseau frames of a TCommunicationIp, and hands the ones
// received (TraiterOrdreRecu, the handler of both codes) to the order
// exchange. It is connected while the transport is active.
//
// What the recipients number means depends on the interlocutor it serves:
// for a broadcast interlocutor a kind of destination (TypeGenreEchange, the
// channel {0, kind}); for a unique one the connection identifier (the
// channel {identifier, GE_Unique}). The transport must outlive it. Main thread only.

#include "network/trames/CommunicationIp.h"
#include "serialisation/ordres/InterlocuteurReseau.h"

enum class TypeDestinataires : uint8_t { Genre, Connexion };

class TCommuniquantTransport : public TCommuniquantOrdres {
 public:
  TCommuniquantTransport(TCommunicationIp& transport, TypeDestinataires destinataires, uint32_t identInterlocuteur);

  bool EstConnecte() override { return FTransport.Actif(); }
  // A wait for a connection's answer that ran out abandons the connection
  // (TCommunicationIp::AbandonnerConnexion), then raises as before.
  void EnvoyerOrdreSynchrone(uint8_t genre, int32_t destinataires, IPtr<IResultat>& resultat, uint32_t canal,
                             TOrdreReseau* ordre) override;
  TypeInfosEchange Canal(uint32_t destinataires) const;

  // The handler of codes 0x70003 and 0x70004.
  bool TraiterOrdreRecu(const sockaddr_in& adresse, const TypeInfosEchange& canal, uint32_t code, const void* parametre,
                        uint32_t taille);

 protected:
  void EnvoyerTrame(uint32_t code, uint32_t connexion, const QByteArray& contenu) override;

 private:
  TCommunicationIp& FTransport;
  TypeDestinataires FDestinataires;
  uint32_t FIdentInterlocuteur;
};

// The class name at the front of a serialised order (a 32-bit length, then UTF-8); empty when unreadable.
QString NomClasseOrdreSerialise(const QByteArray& contenu);
