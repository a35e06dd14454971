/*
 * Stands in for the socket layer under TCommunicationIp, so that reception, emission and the
 * choice of recipients run inside the test process. A test creates a record with Ajouter, then
 * feeds raw bytes to Recevoir, which passes them to the inherited TraiterReception. Frames going
 * out reach EmettreTrame, which selects records by channel and keeps the prepared bytes in
 * Envoyes. Both directions share the record, each with its own entry in Flux.
 */
#pragma once
// A transport without sockets for the tests: connections are records in a
// map, what EmettreTrame delivers is kept per connection, and what a test
// delivers goes through the connection's reception buffer.

#include <map>
#include <vector>

#include "foundation/conteneurs/BufferDynamique.h"
#include "network/trames/CommunicationIp.h"

class TTransportMemoire : public TCommunicationIp {
 public:
  struct TConnexion {
    TypeInfosFluxDonnees Flux;
    bool Logue = false;
    bool BasePublieeDemandee = false;
    std::vector<QByteArray> Envoyes;
    // The record has no destructor: the transport's destructor gives this reference back. A copied
    // record would share the pointer without holding a reference.
    TBufferDynamique* Reception = new TBufferDynamique;
    sockaddr_in Adresse{};
  };

  ~TTransportMemoire() override {
    for (auto& [id, c] : FConnexions) c.Reception->ReleaseRef();
  }

  TConnexion& Ajouter(int32_t id, bool logue = false, bool basePubliee = false) {
    // Adding a known id again resets the flags but keeps its buffer, flux and sent frames.
    TConnexion& c = FConnexions[id];
    c.Logue = logue;
    c.BasePublieeDemandee = basePubliee;
    c.Adresse.sin_family = AF_INET;
    c.Adresse.sin_addr.s_addr = htonl(0x7F000000u | uint32_t(id));
    return c;
  }
  TConnexion& Connexion(int32_t id) { return FConnexions.at(id); }
  std::map<int32_t, TConnexion>& Connexions() { return FConnexions; }

  // Appends the bytes to the connection's buffer and reads it.
  void Recevoir(int32_t id, const QByteArray& octets) {
    TConnexion& c = FConnexions.at(id);
    if (!octets.isEmpty()) c.Reception->Put(octets.constData(), int32_t(octets.size()));
    TraiterReception(*c.Reception, c.Adresse, c.Flux[FluxReception], QString());
  }

  using TCommunicationIp::TraiterOrdreReseau;
  // The record stays in the map, so EmettreTrame can still choose it.
  void AbandonnerConnexion(int32_t identConnexion) override { Abandonnees.push_back(identConnexion); }
  std::vector<int32_t> Abandonnees;

 protected:
  QString GetPortService() override { return Port; }
  std::optional<TypeDefinitionProtocole> Protocole() const override { return TypeDefinitionProtocole::TCP; }
  void EmettreTrame(const TypeInfosEchange& canal, const QByteArray& trame) override {
    // With 1 and 2 logged in and 3 not, GE_TousLoguesSauf with ident 1 reaches only 2. GE_Unique
    // with an unknown ident reaches nobody and reports nothing.
    for (auto& [id, c] : FConnexions) {
      bool choisie = false;
      switch (canal.Genre) {
        case TypeGenreEchange::GE_TousConnectes: choisie = true; break;
        case TypeGenreEchange::GE_TousLogues: choisie = c.Logue; break;
        case TypeGenreEchange::GE_Unique: choisie = id == canal.IdentConnexion; break;
        case TypeGenreEchange::GE_TousConnectesSauf: choisie = id != canal.IdentConnexion; break;
        case TypeGenreEchange::GE_TousLoguesSauf: choisie = c.Logue && id != canal.IdentConnexion; break;
        case TypeGenreEchange::GE_Diffusion: choisie = true; break;
        case TypeGenreEchange::GE_TousLoguesAvecBasePublieeDemandee: choisie = c.Logue && c.BasePublieeDemandee; break;
      }
      // Prepared once per recipient with that connection's emission flux, so Envoyes holds the
      // connection's own form of the frame.
      if (choisie) c.Envoyes.push_back(PreparerEmission(trame, c.Flux[FluxEmission]));
    }
  }

 private:
  std::map<int32_t, TConnexion> FConnexions;
};
