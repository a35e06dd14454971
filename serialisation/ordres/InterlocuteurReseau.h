#pragma once
// Network interlocutors: peers reached through a communicating object of the
// network layer. An order sent through one goes to that object when it
// reports itself connected, with the interlocutor's kind byte and the
// recipients chosen from the channel; otherwise the result is the error
// "Tentative d'envoi sur connexion close".
//
// TCommuniquantOrdres is the order side of a connection: it writes orders
// into frames handed to EnvoyerTrame, waits for the answer of a synchronous
// order in a nested loop (one at a time in the process: a second one raises
// "EnvoyerOrdreReseauSynchrone : réentrance"), and runs the requests that the
// transport hands to RecevoirTrame for the receiving interlocutor, answering
// them when asked. The wait ends on the answer, on the connection's loss
// (SignalerPerteConnexion), on quit, or past DelaiMaxReponseMs (a setting, 30 s
// by default): all but the answer raise
// "Erreur réseau : probablement dûe à une perte de connexion".
// Main thread only.

#include <functional>

#include "foundation/application/AttenteImbriquee.h"
#include "serialisation/ordres/EchangeOrdres.h"

struct ICommuniquantReseau : IInterface {
  static constexpr TGUID IID = "{E4B71F26-0A9C-4D38-8B5E-37C2D6A91F08}"_guid;
  using Parent = IInterface;
  virtual bool EstConnecte() = 0;
  virtual void EnvoyerOrdreSynchrone(uint8_t genre, int32_t destinataires, IPtr<IResultat>& resultat, uint32_t canal,
                                     TOrdreReseau* ordre) = 0;
  virtual void EnvoyerOrdreAsynchrone(uint8_t genre, int32_t destinataires, IPtr<IResultat>& resultat, uint32_t canal,
                                      TOrdreReseau* ordre) = 0;

 protected:
  ~ICommuniquantReseau() = default;
};

class TInterlocuteurReseau : public TImplemente<TInterlocuteur, IComportementSynchrone, IComportementAsynchrone> {
 public:
  static constexpr const char* NomClasse = "TInterlocuteurReseau";
  TInterlocuteurReseau(int32_t identifiant, uint8_t genre, TypeClasseComportement donnees);

  uint8_t Genre() const { return FGenre; }
  IPtr<ICommuniquantReseau> Communiquant() const { return FCommuniquant; }
  void SetCommuniquant(ICommuniquantReseau* communiquant) { FCommuniquant = communiquant; }

  void EnvoyerOrdreSynchrone(TOrdreReseau* ordre, uint32_t canal, IPtr<IResultat>& resultat) override;
  void EnvoyerOrdreAsynchrone(TOrdreReseau* ordre, uint32_t canal, IPtr<IResultat>& resultat) override;

 protected:
  // The recipients of an order sent on `canal`.
  virtual int32_t Destinataires(uint32_t) { return 0; }

 private:
  bool Connecte();
  uint8_t FGenre;
  IPtr<ICommuniquantReseau> FCommuniquant;
};

class TInterlocuteurClient : public TInterlocuteurReseau {
 public:
  static constexpr const char* NomClasse = "TInterlocuteurClient";
  // Default behaviour: asynchronous.
  TInterlocuteurClient(int32_t identifiant, uint8_t genre, ICommuniquantReseau* communiquant);
};

class TInterlocuteurDiffusionTCP : public TInterlocuteurClient {
 public:
  static constexpr const char* NomClasse = "TInterlocuteurDiffusionTCP";
  // `listeServeur` becomes the default proxy list.
  TInterlocuteurDiffusionTCP(int32_t identifiant, uint8_t genre, ICommuniquantReseau* communiquant,
                             std::unique_ptr<TListeProxiesServicesInvocables> listeServeur);

  // 0x20 gives 0; otherwise 0x40 gives 1 and 0x80 gives 6; no bit gives 0.
  int32_t Destinataires(uint32_t canal) override;
};

class TCommuniquantOrdres : public TImplemente<TObjetInterfacable, ICommuniquantReseau> {
 public:
  static constexpr int64_t DelaiMaxReponseParDefautMs = 30000;

  TCommuniquantOrdres();
  ~TCommuniquantOrdres() override;

  void EnvoyerOrdreSynchrone(uint8_t genre, int32_t destinataires, IPtr<IResultat>& resultat, uint32_t canal,
                             TOrdreReseau* ordre) override;
  void EnvoyerOrdreAsynchrone(uint8_t genre, int32_t destinataires, IPtr<IResultat>& resultat, uint32_t canal,
                              TOrdreReseau* ordre) override;

  // From the transport: one whole frame, and the connection's loss. Lets no
  // exception out.
  void RecevoirTrame(uint32_t code, uint32_t connexion, const QByteArray& contenu);
  void SignalerPerteConnexion();

  // The interlocutor that requests are run for (not counted: it holds us).
  void SetRecepteur(IInterlocuteur* recepteur) { FRecepteur = recepteur; }
  TOrdresAutorises& OrdresAutorises() { return FOrdresAutorises; }
  // The peer's kind and login state, which choose its allowed orders.
  void SetEtatPair(uint8_t genre, bool connecte) {
    FGenrePair = genre;
    FPairConnecte = connecte;
  }
  int64_t DelaiMaxReponseMs() const { return FDelaiMaxReponseMs; }
  void SetDelaiMaxReponseMs(int64_t delai) { FDelaiMaxReponseMs = delai; }
  // Run when a request ended with an exception that requires the server to stop.
  void SetSurArretServeur(std::function<void()> action) { FSurArretServeur = std::move(action); }
  // Run once when a synchronous wait lasts 1500 ms (the wait indicator).
  void SetSurAttenteLongue(std::function<void()> action) { FSurAttenteLongue = std::move(action); }
  // The last refusal or failure of a peer's request (for the journal).
  const QString& DerniereErreur() const { return FDerniereErreur; }

 protected:
  // Sends one frame to the connection `connexion` (0: the peer).
  virtual void EnvoyerTrame(uint32_t code, uint32_t connexion, const QByteArray& contenu) = 0;

 private:
  IInterlocuteur* FRecepteur = nullptr;
  TOrdresAutorises FOrdresAutorises;
  uint8_t FGenrePair = 0;
  bool FPairConnecte = false;
  int64_t FDelaiMaxReponseMs = DelaiMaxReponseParDefautMs;
  std::function<void()> FSurArretServeur;
  std::function<void()> FSurAttenteLongue;
  TAttenteImbriquee* FAttente = nullptr;
  QByteArray FReponse;
  QString FDerniereErreur;
};
