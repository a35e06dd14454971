#pragma once
// The interfaces of base-wide transactions and of their controller, as the
// base of tables sees them (the controller is the network base).

#include <QString>

#include "foundation/noyau/Interface.h"

class TMulticastEventsManager;

// Extra information that a transaction carries and lets commit or roll back with it.
class TInfosTransactionSupplementaire {
 public:
  explicit TInfosTransactionSupplementaire(QString nom) : FNom(std::move(nom)) {}
  virtual ~TInfosTransactionSupplementaire() = default;
  TInfosTransactionSupplementaire(const TInfosTransactionSupplementaire&) = delete;
  TInfosTransactionSupplementaire& operator=(const TInfosTransactionSupplementaire&) = delete;
  const QString& Nom() const { return FNom; }
  virtual void Rollback() = 0;
  virtual void Commit() {}

 private:
  QString FNom;
};

struct ITransactionBase : IInterface {
  static constexpr TGUID IID = "{74971933-46B2-426F-8A67-2ADF27A9B759}"_guid;
  using Parent = IInterface;
  virtual int32_t Niveau() = 0;
  virtual void Rollback() = 0;
  virtual void Commit() = 0;
  virtual IPtr<ITransactionBase> DebuterSousTransaction() = 0;
  // Owned by the transaction.
  virtual void AjouterInfos(TInfosTransactionSupplementaire* infos) = 0;
  virtual TInfosTransactionSupplementaire* GetInfos(const QString& nom) = 0;
  virtual IPtr<ITransactionBase> GetTransactionParente() = 0;
  virtual bool EstSimulation() = 0;

 protected:
  ~ITransactionBase() = default;
};

struct IBaseTrans : IInterface {
  static constexpr TGUID IID = "{12C7EE41-6AF1-4B83-9EF8-69E560D0F7FF}"_guid;
  using Parent = IInterface;
  virtual IPtr<ITransactionBase> DebuterTransaction(bool simulation) = 0;
  virtual IPtr<ITransactionBase> GetTransactionCourante() = 0;
  virtual void SetTransactionCourante(ITransactionBase* transaction) = 0;
  // While true, the base publishes no table event (a simulation, for one).
  virtual bool EnModification() = 0;
  virtual TMulticastEventsManager* GetGestionnaireEvenements() = 0;

 protected:
  ~IBaseTrans() = default;
};
