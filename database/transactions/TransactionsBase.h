#pragma once
// Base-wide transactions. Opening one opens a level on every table of the
// base of tables and on its transactional singletons and makes it the
// controller's current transaction; committing or rolling it back ends the
// level, fires the base's transaction event and lets the attached
// supplementary objects follow.
//
// TNetTransaction also collects the modification commands of its level:
// an inner commit hands them to its parent; the outermost commit writes
// them to the base file first (synced), and only then commits the tables;
// a failed write rolls the tables back and passes the exception on.
//
// Ending a transaction that is not the current one rolls back every
// transaction opened inside it, then this one, and raises
// "GestionOubliFinTransaction". The check is by identity. A transaction
// dropped without being ended is rolled back when its last reference goes.
// Both classes answer ITransactionNetBase (the memory one frees the
// commands it is given). Transactions are counted by reference; the controller keeps only a plain
// pointer to the current one, each transaction a counted one to its parent.
// Main thread only.

#include <QList>
#include <QString>
#include <memory>
#include <vector>

#include "database/base/BaseXi.h"
#include "foundation/noyau/MulticastEvent.h"

class TCommandeModification;

enum class TypeEvenementTransaction : uint8_t { evtTransactionDebut, evtTransactionCommit, evtTransactionRollback };
struct TEvenementTransaction : TTypeEvenement<ITransactionBase*, TypeEvenementTransaction> {};

struct ITransactionNetBase : ITransactionBase {
  static constexpr TGUID IID = "{4EFC033F-B288-4A2A-9452-AB8150493605}"_guid;
  using Parent = ITransactionBase;
  // Takes the commands.
  virtual void AjouterCommandes(QList<TCommandeModification*>& commandes) = 0;

 protected:
  ~ITransactionNetBase() = default;
};

struct INetBaseTrans : IBaseTrans {
  static constexpr TGUID IID = "{4BED4A90-2294-434F-B03A-3D1026A57E8B}"_guid;
  using Parent = IBaseTrans;
  virtual void DebutSimulation() = 0;
  virtual void FinSimulation() = 0;
  // Takes the commands (empties the list).
  virtual void CommitCommandes(QList<TCommandeModification*>& commandes, bool reessayer, bool immediat) = 0;

 protected:
  ~INetBaseTrans() = default;
};

class TTransactionBaseMemoire : public TImplemente<TObjetInterfacable, ITransactionNetBase> {
 public:
  static constexpr const char* NomClasse = "TTransactionBaseMemoire";
  TTransactionBaseMemoire(INetBaseTrans* controleur, bool simulation, TBaseXi* base);
  ~TTransactionBaseMemoire() override;

  int32_t Niveau() override { return FNiveau; }
  void Rollback() override;
  void Commit() override;
  IPtr<ITransactionBase> DebuterSousTransaction() override;
  void AjouterInfos(TInfosTransactionSupplementaire* infos) override;
  TInfosTransactionSupplementaire* GetInfos(const QString& nom) override;
  IPtr<ITransactionBase> GetTransactionParente() override { return FParente; }
  bool EstSimulation() override { return FSimulation; }
  bool EstTerminee() const { return FTerminee; }
  // A base held only in memory writes no command: they are freed.
  void AjouterCommandes(QList<TCommandeModification*>& commandes) override;

 protected:
  // Run by the most derived constructor, once the object is complete.
  void Ouvrir();
  virtual void RollbackInterne();
  virtual void CommitInterne();
  virtual void Terminer();
  // The rollback of a transaction dropped while open; never raises.
  void AbandonnerSiOuverte();
  INetBaseTrans* Controleur() const { return FControleur; }

 private:
  void VerifierFin();
  void Declencher(TypeEvenementTransaction evenement);

  INetBaseTrans* FControleur;
  IPtr<ITransactionBase> FParente;
  TBaseXi* FBase;
  TypeTransactionBaseXi FTransaction;
  std::vector<std::unique_ptr<TInfosTransactionSupplementaire>> FInfos;
  int32_t FNiveau = 0;
  bool FSimulation;
  bool FTerminee = false;
};

class TNetTransaction : public TTransactionBaseMemoire {
 public:
  static constexpr const char* NomClasse = "TNetTransaction";
  TNetTransaction(INetBaseTrans* controleur, bool simulation, TBaseXi* base);
  ~TNetTransaction() override;

  void AjouterCommandes(QList<TCommandeModification*>& commandes) override;
  int32_t NombreCommandes() const { return int32_t(FCommandes.size()); }

 protected:
  void RollbackInterne() override;
  void CommitInterne() override;
  void Terminer() override;

 private:
  void LibererCommandes();
  QList<TCommandeModification*> FCommandes;  // owned
};
