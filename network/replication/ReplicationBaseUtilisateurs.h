#pragma once
// TReplicationBaseUtilisateurs: the replication of the controller's user
// base over a server component, and what the base commands need of it.
//
// It listens on the four notifier lists. An announcement of the process's
// own base (kind 1, the controller's), while the TCP transport is active,
// becomes a replication order (OrdresModificationBaseUtilisateurs.h) with
// the article as it stands, sent through interlocutor 8 without answer:
// server profiles to every connection (GE_TousConnectes, flags 0x20), users,
// groups and assignments to the logged-in ones (GE_TousLogues, 0x40). A
// password goes only to data servers, HTTP servers and relays; the other
// peers get the encrypted empty password in its place. An announcement of
// another base replicates nothing.
//
// The announcements come at the outermost commit (none for a rollback or a
// simulation); the orders leave once the commit's appends are durable
// (SynchronisationGroupee::ApresDurable), in the order of the changes and
// before the answers of the same sync.
//
// Made over the server, it allows the base commands
// (CommandesBaseUtilisateurs.h) to logged-in data servers, HTTP servers and
// relays, and the notice of an unloaded base to every logged-in peer; its
// owner registers it as IServeurBaseUtilisateurs. It must go before the
// server. Main thread only.

#include <functional>
#include <memory>

#include "network/composant/BRServeur.h"
#include "network/replication/CommandesBaseUtilisateurs.h"
#include "userbase/articles/ArticlesBaseUtilisateurs.h"

class TXiUtilisateur;
class TXiGroupeUtilisateurs;
class TXiAffectationUtilisateur;
class TXiProfilServeur;
class TBaseXiUtilisateurs;

class TReplicationBaseUtilisateurs : public TImplemente<TObjetInterfacable, IServeurBaseUtilisateurs> {
 public:
  static constexpr const char* NomClasse = "TReplicationBaseUtilisateurs";
  static constexpr int32_t IdentInterlocuteurReplication = 8;
  static constexpr uint32_t DrapeauxTousConnectes = 0x20;
  static constexpr uint32_t DrapeauxTousLogues = 0x40;

  // Not freed by reference counting: its owner frees it (TObjetPossede).
  explicit TReplicationBaseUtilisateurs(TBRServeur& serveur);
  ~TReplicationBaseUtilisateurs() override;

  bool LireConnexionBase(int32_t identConnexion, TypeClientIP& client) override;
  // Stores the kind and the text in the connection; for GBD_Nul or
  // GBD_BasePubliee of a connection behind an intermediary, sends the
  // intermediary a TCommandeModificationChargementBase.
  void ChangerBaseDemandee(int32_t identConnexion, TypeGenreBaseDemandee genre, const QString& base) override;

 private:
  void SurUtilisateur(TypeGenreModif genre, uint32_t ident, TXiUtilisateur* table);
  void SurGroupe(TypeGenreModif genre, uint32_t ident, TXiGroupeUtilisateurs* table);
  void SurAffectation(TypeGenreModif genre, uint32_t ident, TXiAffectationUtilisateur* table);
  void SurProfil(TypeGenreModif genre, uint32_t ident, TXiProfilServeur* table);
  // The process's base when it is the controller's, holds `table` and the TCP transport is active.
  TBaseXiUtilisateurs* BaseSource(const void* table) const;
  // Sends, once durable, `complet` to the recipients of the flags that may
  // have it and `restreint` (when given) to the others.
  // The order's request bytes, written only when some peer gets it.
  using TEcritureOrdre = std::function<QByteArray()>;
  void Diffuser(TEcritureOrdre complet, TEcritureOrdre restreint, uint32_t drapeaux);

  struct TEtat;
  std::shared_ptr<TEtat> FEtat;
};

// The replication of a program in service (the controller, the test
// server): made over the server and registered as IServeurBaseUtilisateurs;
// unregistered, then freed, with the holder, which must go before the server.
class TReplicationEnService {
 public:
  explicit TReplicationEnService(TBRServeur& serveur);
  ~TReplicationEnService();
  TReplicationEnService(const TReplicationEnService&) = delete;
  TReplicationEnService& operator=(const TReplicationEnService&) = delete;
  TReplicationBaseUtilisateurs& Replication() { return *FReplication; }

 private:
  std::unique_ptr<TReplicationBaseUtilisateurs> FReplication;
};
