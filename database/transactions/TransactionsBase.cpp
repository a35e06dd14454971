/*
 * Runs nested transactions as a stack held by the controller: opening one makes it current, ending
 * it makes its parent current again. Commit and Rollback share one path: VerifierFin checks the
 * position in the stack, CommitInterne or RollbackInterne does the work, and Terminer leaves the
 * stack even when that work throws. TNetTransaction adds the commands, which climb from parent to
 * parent until the outermost commit writes them in one go.
 */
#include "database/transactions/TransactionsBase.h"

#include "serialisation/ordres/CommandeModification.h"

namespace {

[[noreturn]] void LeverOubliFinTransaction() { throw Exception(QStringLiteral("GestionOubliFinTransaction")); }

}  // namespace

// --- In memory -------------------------------------------------------------------

TTransactionBaseMemoire::TTransactionBaseMemoire(INetBaseTrans* controleur, bool simulation, TBaseXi* base)
    : TImplemente(true), FControleur(controleur), FBase(base), FSimulation(simulation) {}

void TTransactionBaseMemoire::Ouvrir() {
  if (FControleur) FParente = FControleur->GetTransactionCourante();
  if (FParente) {
    FNiveau = FParente->Niveau() + 1;
    // A transaction inside a simulation becomes one itself, whatever was asked, so nothing nested
    // there can reach the file.
    if (!FSimulation) FSimulation = FParente->EstSimulation();
  }
  if (FControleur) FControleur->SetTransactionCourante(this);
  if (FBase) TSetupBaseXi::InitTransaction(*FBase, FTransaction);
  Declencher(TypeEvenementTransaction::evtTransactionDebut);
}

TTransactionBaseMemoire::~TTransactionBaseMemoire() { AbandonnerSiOuverte(); }

void TTransactionBaseMemoire::AbandonnerSiOuverte() {
  if (FTerminee) return;
  // Dropped while open: its level goes back, and the parent is current again.
  try {
    // The rollback and the end are tried separately, so that a failed rollback still restores the
    // parent; nothing may escape, as destructors call this.
    RollbackInterne();
  } catch (...) {}
  try {
    Terminer();
  } catch (...) {}
}

void TTransactionBaseMemoire::Declencher(TypeEvenementTransaction evenement) {
  if (!FControleur) return;
  if (TMulticastEventsManager* evenements = FControleur->GetGestionnaireEvenements())
    evenements->Event<TEvenementTransaction>().Invoke(this, evenement);
}

// Returns only when this transaction may end now. With A, B and C nested in that order, A.Commit()
// rolls back C, then B, then A itself, and throws: ending out of order loses the changes of all
// three. One already ended, or absent from the stack, just throws.
void TTransactionBaseMemoire::VerifierFin() {
  if (FTerminee) LeverOubliFinTransaction();
  IPtr<ITransactionBase> courante = FControleur ? FControleur->GetTransactionCourante() : nullptr;
  if (!FControleur || courante.get() == static_cast<ITransactionBase*>(this)) return;
  // Is this one in the stack at all?
  bool dansPile = false;
  for (IPtr<ITransactionBase> t = courante; t; t = t->GetTransactionParente())
    if (t.get() == static_cast<ITransactionBase*>(this)) dansPile = true;
  if (dansPile) {
    while (courante && courante.get() != static_cast<ITransactionBase*>(this)) {
      courante->Rollback();
      courante = FControleur->GetTransactionCourante();
    }
    IPtr<ITransactionBase> garde(this);
    try {
      RollbackInterne();
    } catch (...) {}
    Terminer();
  }
  LeverOubliFinTransaction();
}

void TTransactionBaseMemoire::Commit() {
  VerifierFin();
  // Holds a reference so that the object outlives its own removal from the stack and the handlers
  // called on the way.
  IPtr<ITransactionBase> garde(this);
  try {
    CommitInterne();
  } catch (...) {
    Terminer();
    throw;
  }
  Terminer();
}

void TTransactionBaseMemoire::Rollback() {
  VerifierFin();
  IPtr<ITransactionBase> garde(this);
  try {
    RollbackInterne();
  } catch (...) {
    Terminer();
    throw;
  }
  Terminer();
}

void TTransactionBaseMemoire::CommitInterne() {
  FTransaction.Commit();
  Declencher(TypeEvenementTransaction::evtTransactionCommit);
  for (auto& infos : FInfos) infos->Commit();
}

void TTransactionBaseMemoire::RollbackInterne() {
  FTransaction.Rollback();
  // Handlers run once FTransaction is undone but before the additional infos are, so they may
  // still see the base parameters unrestored.
  Declencher(TypeEvenementTransaction::evtTransactionRollback);
  for (auto& infos : FInfos) infos->Rollback();
}

void TTransactionBaseMemoire::Terminer() {
  if (FTerminee) return;
  FTerminee = true;
  if (FControleur) {
    IPtr<ITransactionBase> courante = FControleur->GetTransactionCourante();
    // Only the current transaction hands over to its parent; one that ends from deeper in the
    // stack leaves the current one in place.
    if (courante.get() == static_cast<ITransactionBase*>(this)) FControleur->SetTransactionCourante(FParente.get());
  }
}

IPtr<ITransactionBase> TTransactionBaseMemoire::DebuterSousTransaction() {
  return FControleur ? FControleur->DebuterTransaction(false) : IPtr<ITransactionBase>();
}

void TTransactionBaseMemoire::AjouterInfos(TInfosTransactionSupplementaire* infos) {
  if (infos) FInfos.emplace_back(infos);
}

TInfosTransactionSupplementaire* TTransactionBaseMemoire::GetInfos(const QString& nom) {
  for (auto& infos : FInfos)
    if (infos->Nom() == nom) return infos.get();
  return nullptr;
}

void TTransactionBaseMemoire::AjouterCommandes(QList<TCommandeModification*>& commandes) {
  // No file stands behind a transaction in memory, so the commands are freed at once; the caller's
  // list ends empty, as in TNetTransaction.
  for (TCommandeModification* c : commandes) c->Liberer();
  commandes.clear();
}

// --- With commands -----------------------------------------------------------------

TNetTransaction::TNetTransaction(INetBaseTrans* controleur, bool simulation, TBaseXi* base)
    : TTransactionBaseMemoire(controleur, simulation, base) {
  Ouvrir();
  // Tested after Ouvrir, which may have inherited the simulation from the parent. Terminer makes
  // the matching FinSimulation call.
  if (EstSimulation() && Controleur()) Controleur()->DebutSimulation();
}

TNetTransaction::~TNetTransaction() {
  // Called here and not left to the base destructor, where virtual calls no longer reach this
  // class and its Terminer would be skipped.
  AbandonnerSiOuverte();
  LibererCommandes();
}

void TNetTransaction::LibererCommandes() {
  for (TCommandeModification* c : FCommandes) c->Liberer();
  FCommandes.clear();
}

void TNetTransaction::AjouterCommandes(QList<TCommandeModification*>& commandes) {
  FCommandes.append(commandes);
  commandes.clear();
}

void TNetTransaction::CommitInterne() {
  if (EstSimulation()) LibererCommandes();
  IPtr<ITransactionBase> parente = GetTransactionParente();
  if (!FCommandes.isEmpty() && !parente && Controleur()) {
    // The file first: memory keeps no change that the file lacks.
    QList<TCommandeModification*> commandes = FCommandes;
    // Emptied before the write, so that the rollback after a failure does not free the same
    // commands twice.
    FCommandes.clear();
    try {
      Controleur()->CommitCommandes(commandes, true, false);
    } catch (...) {
      // Frees only what CommitCommandes left in the list.
      for (TCommandeModification* c : commandes) c->Liberer();
      RollbackInterne();
      throw;
    }
  }
  TTransactionBaseMemoire::CommitInterne();
  if (!FCommandes.isEmpty()) {
    // If a parent holds 2 commands and this one 3, the parent ends with 5, its own first; should
    // the parent roll back, all 5 are dropped.
    if (IPtr<ITransactionNetBase> net = QueryInterfacePtr<ITransactionNetBase>(parente.get()))
      net->AjouterCommandes(FCommandes);
    LibererCommandes();
  }
}

void TNetTransaction::RollbackInterne() {
  LibererCommandes();
  TTransactionBaseMemoire::RollbackInterne();
}

void TNetTransaction::Terminer() {
  // Read before the base call sets the flag, so that FinSimulation runs once even if Terminer is
  // called again.
  const bool etaitOuverte = !EstTerminee();
  TTransactionBaseMemoire::Terminer();
  if (etaitOuverte && EstSimulation() && Controleur()) Controleur()->FinSimulation();
}
