#pragma once
// Transactional objects: an object opens levels with InitTransaction; the
// first change inside a level (AvantModification) makes a backup of it
// (CreerBackup), kept until the level commits or rolls back. Levels opened
// with no change between them share one backup: FNbDemandesTransactions counts
// the levels asked and not yet backed up, and each backup carries the count
// and the backup of the levels below it. Owned and freed explicitly.

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "foundation/noyau/Interface.h"

class TObjetTransactionnel : public TSansComptageReferences<IInterface> {
 public:
  TObjetTransactionnel() = default;
  virtual ~TObjetTransactionnel();
  TObjetTransactionnel(const TObjetTransactionnel&) = delete;
  TObjetTransactionnel& operator=(const TObjetTransactionnel&) = delete;

  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  virtual void Initialiser() {}
  virtual void InitTransaction() { ++FNbDemandesTransactions; }
  virtual void Commit();
  virtual void Rollback();
  bool EnTransaction() const { return FNbDemandesTransactions > 0 || FBackup; }
  // The pending levels plus one per backup, over the chain.
  int32_t NiveauTransaction() const;

 protected:
  // To be called before each change: backs the object up at its first change in a level.
  void AvantModification();
  // A copy of the managed fields (null: the object keeps no backup).
  virtual std::unique_ptr<TObjetTransactionnel> CreerBackup() const { return nullptr; }
  // Copies the backup's managed fields back into the object.
  virtual void Restaurer(const TObjetTransactionnel& backup) {}
  // A rollback of a level that had no change.
  virtual void AnnulerSansBackup() {}
  // Run on a backup before it is released.
  virtual void LibererBackup() {}

 private:
  int32_t FNbDemandesTransactions = 0;
  std::unique_ptr<TObjetTransactionnel> FBackup;
};

// Transactional singletons by class, owned.
class TCollectionSingletonsTransactionnels {
 public:
  TCollectionSingletonsTransactionnels() = default;
  TCollectionSingletonsTransactionnels(const TCollectionSingletonsTransactionnels&) = delete;
  TCollectionSingletonsTransactionnels& operator=(const TCollectionSingletonsTransactionnels&) = delete;

  template <class T>
  T* Get() const {
    for (const auto& [type, objet] : FObjets)
      if (type == std::type_index(typeid(T))) return static_cast<T*>(objet.get());
    return nullptr;
  }
  // Replaces the object of that class.
  void Ajouter(std::type_index classe, std::unique_ptr<TObjetTransactionnel> objet);
  int Count() const { return int(FObjets.size()); }

  void Initialiser();
  void InitTransaction();
  void Commit();
  void Rollback();

 private:
  std::vector<std::pair<std::type_index, std::unique_ptr<TObjetTransactionnel>>> FObjets;
};
