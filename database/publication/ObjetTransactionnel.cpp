/*
 * Opens, closes and undoes nested levels on an object and on a collection of such objects. Commit
 * and Rollback first use up the object's own pending count, then turn to the newest backup: Commit
 * drops it once its count is zero, while Rollback restores it at once. The collection passes each
 * call to its objects in insertion order.
 */
#include "database/publication/ObjetTransactionnel.h"

TObjetTransactionnel::~TObjetTransactionnel() {
  // Releases the chain of backups (the object itself is going).
  while (FBackup) {
    // Unlinking one backup at a time keeps a long chain from being destroyed recursively and lets
    // LibererBackup run on each.
    std::unique_ptr<TObjetTransactionnel> backup = std::move(FBackup);
    FBackup = std::move(backup->FBackup);
    backup->LibererBackup();
  }
}

HRESULT TObjetTransactionnel::QueryInterface(const TGUID& iid, void** obj) {
  if (iid == IInterface::IID) {
    *obj = static_cast<IInterface*>(this);
    return S_OK;
  }
  *obj = nullptr;
  return E_NOINTERFACE;
}

void TObjetTransactionnel::AvantModification() {
  if (FNbDemandesTransactions == 0) return;
  std::unique_ptr<TObjetTransactionnel> backup = CreerBackup();
  if (!backup) return;
  // The backup stands for one level itself and carries the others: with 3 pending levels it gets
  // 2, and NiveauTransaction still gives 0 + (2 + 1) = 3.
  backup->FNbDemandesTransactions = FNbDemandesTransactions - 1;
  backup->FBackup = std::move(FBackup);
  FBackup = std::move(backup);
  FNbDemandesTransactions = 0;
}

void TObjetTransactionnel::Commit() {
  if (FNbDemandesTransactions > 0) {
    --FNbDemandesTransactions;
    return;
  }
  if (!FBackup) return;
  if (FBackup->FNbDemandesTransactions > 0) {
    // The backup now serves the level below, which had no change of its own before it.
    --FBackup->FNbDemandesTransactions;
    return;
  }
  std::unique_ptr<TObjetTransactionnel> backup = std::move(FBackup);
  FBackup = std::move(backup->FBackup);
  backup->LibererBackup();
}

void TObjetTransactionnel::Rollback() {
  if (FNbDemandesTransactions > 0) {
    --FNbDemandesTransactions;
    return;
  }
  if (!FBackup) {
    AnnulerSansBackup();
    return;
  }
  std::unique_ptr<TObjetTransactionnel> backup = std::move(FBackup);
  Restaurer(*backup);
  // The levels below become pending again, so the next change in them makes a new backup.
  FNbDemandesTransactions = backup->FNbDemandesTransactions;
  FBackup = std::move(backup->FBackup);
  backup->LibererBackup();
}

int32_t TObjetTransactionnel::NiveauTransaction() const {
  int32_t niveau = FNbDemandesTransactions;
  for (const TObjetTransactionnel* b = FBackup.get(); b; b = b->FBackup.get()) niveau += b->FNbDemandesTransactions + 1;
  return niveau;
}

void TCollectionSingletonsTransactionnels::Ajouter(std::type_index classe,
                                                   std::unique_ptr<TObjetTransactionnel> objet) {
  for (auto& [type, o] : FObjets)
    if (type == classe) {
      // The previous object is destroyed here, so pointers obtained from Get for this class become
      // invalid.
      o = std::move(objet);
      return;
    }
  FObjets.emplace_back(classe, std::move(objet));
}

void TCollectionSingletonsTransactionnels::Initialiser() {
  for (auto& [type, o] : FObjets) o->Initialiser();
}

void TCollectionSingletonsTransactionnels::InitTransaction() {
  for (auto& [type, o] : FObjets) o->InitTransaction();
}

void TCollectionSingletonsTransactionnels::Commit() {
  for (auto& [type, o] : FObjets) o->Commit();
}

void TCollectionSingletonsTransactionnels::Rollback() {
  for (auto& [type, o] : FObjets) o->Rollback();
}
