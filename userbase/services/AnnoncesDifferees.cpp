/*
 * Holds announcements on the base's outermost transaction, in a list attached to it under a fixed
 * name, and runs them in the order received when that transaction commits. With no transaction
 * under way an announcement runs at once, before AnnoncerApresCommit returns.
 */
#include "userbase/services/AnnoncesDifferees.h"

#include <vector>

#include "database/base/TransactionBase.h"

namespace {

const QString NomAnnoncesDifferees = QStringLiteral("AnnoncesBaseUtilisateurs");

class TAnnoncesDifferees : public TInfosTransactionSupplementaire {
 public:
  TAnnoncesDifferees() : TInfosTransactionSupplementaire(NomAnnoncesDifferees) {}
  std::vector<std::function<void()>> Annonces;
  void Rollback() override { Annonces.clear(); }
  void Commit() override {
    std::vector<std::function<void()>> annonces;
    // Emptied before the calls, so an announcement that queues another cannot disturb the loop.
    annonces.swap(Annonces);
    for (auto& a : annonces) a();
  }
};

}  // namespace

void AnnoncerApresCommit(TBaseXi& base, std::function<void()> annonce) {
  IBaseTrans* controleur = base.Controleur();
  IPtr<ITransactionBase> transaction = controleur ? controleur->GetTransactionCourante() : IPtr<ITransactionBase>();
  if (!transaction) {
    annonce();
    return;
  }
  while (IPtr<ITransactionBase> parente = transaction->GetTransactionParente()) transaction = parente;
  // The cast holds only while this name is used for TAnnoncesDifferees alone.
  auto* annonces = static_cast<TAnnoncesDifferees*>(transaction->GetInfos(NomAnnoncesDifferees));
  if (!annonces) {
    annonces = new TAnnoncesDifferees;
    transaction->AjouterInfos(annonces);
  }
  annonces->Annonces.push_back(std::move(annonce));
}
