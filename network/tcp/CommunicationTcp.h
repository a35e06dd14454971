#pragma once
// TCommunicationTcp: what every TCP transport shares over TCommunicationIp:
// the serialised network orders and their answers (0x00070003, 0x00070004),
// the authorisation of a received order, the long-processing state and the
// sending of the message order. The sockets are the descendant's.
//
// A received network order whose first byte is not 1 is ignored. A refused
// one that awaits an answer gets a forced exception answer, so that the
// caller's synchronous wait ends; one that does not await gets nothing.
// Answers carry no request identifier: a caller whose synchronous wait gave
// up must close the connection, or the late answer would be taken for the
// next request's. Main thread only.

#include <functional>

#include "network/trames/CommunicationIp.h"

class TCommunicationTcp : public TCommunicationIp {
 public:
  static constexpr int TailleMessage = 424;

  TCommunicationTcp();

  // A received order that the transport allowed (its serialised bytes).
  std::function<void(TCommunicationTcp* emetteur, const sockaddr_in& adresse, const TypeInfosEchange& canal,
                     const QString& nomClasse, uint32_t drapeauxEnvoi, uint32_t identInterlocuteur,
                     const QByteArray& ordre)>
      SurReceptionOrdreReseau;
  std::function<void(TCommunicationTcp* emetteur, const TypeInfosEchange& canal, const QString& nomClasse,
                     const QByteArray& reponse)>
      SurReceptionReponseOrdreReseau;
  // state, kind (2 global, 3 one connection), connection.
  std::function<void(TCommunicationTcp* emetteur, bool etat, int genre, int32_t identConnexion)>
      SurChangementTraitementLong;

  bool TraitementLongGlobal() const { return FTraitementLongGlobal; }
  // Kind 2 (global) or 3 (one connection); true when the state changed.
  bool ChangerTraitementLong(bool etat, int genre, int32_t identConnexion);

  bool EnvoyerMessage(const TypeInfosEchange& canal, const QByteArray& message424);

 protected:
  std::optional<TypeDefinitionProtocole> Protocole() const override { return TypeDefinitionProtocole::TCP; }
  bool DesactiverCommunication(TypeModeDeconnexionApplicatif cause) override;

  virtual bool AutoriserOrdreReseau(int32_t identConnexion, const QString& nomClasse, uint32_t drapeauxEnvoi,
                                    uint32_t identInterlocuteur);
  // Per connection: true when the connection exists and its state changed.
  virtual bool SetTraitementLongConnexion(bool etat, int32_t identConnexion) = 0;
  virtual void SignalerChangementTraitementLong(bool etat, int genre, int32_t identConnexion);
  virtual void DiffuserTraitementLong(bool, const TypeInfosEchange&) {}
  virtual TypeInfosEchange GetCanalTousLogues() const { return {0, TypeGenreEchange::GE_TousLogues}; }

  bool FTraitementLongGlobal = false;

 private:
  bool TraiterOrdreReseauRecu(const sockaddr_in& adresse, const TypeInfosEchange& canal, const void* p, uint32_t n);
  bool TraiterReponseOrdreReseau(const sockaddr_in& adresse, const TypeInfosEchange& canal, const void* p, uint32_t n);
};

// Whether a serialised order waits for its answer (its first Boolean);
// true when the bytes cannot be read.
bool OrdreAttendReponse(const QByteArray& ordre);
