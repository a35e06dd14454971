/*
 * Turns the caller's modification state into a byte marker, and on the serving side turns that
 * marker into the transaction around the call. The transaction opened by DebuterInvocation travels
 * as the call's context and comes back to TerminerInvocation, which ends it.
 */
#include "database/transactions/DonneesAnnexesBase.h"

#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(DonneesAnnexesBase_RS_FormatInconnu, "Le serveur a reçu des données dans un format inconnu");

const QByteArray& TGestionDonneesAnnexesBase::Simulation() {
  static const QByteArray simulation("SIMULATION");
  return simulation;
}

QByteArray TGestionDonneesAnnexesBase::LireDonneesAnnexes() {
  return FBase && FBase->EnModification() ? Simulation() : QByteArray();
}

IPtr<IInterface> TGestionDonneesAnnexesBase::DebuterInvocation(const QByteArray& donneesAnnexes) {
  bool simulation = false;
  if (donneesAnnexes == Simulation()) simulation = true;
  else if (!donneesAnnexes.isEmpty()) throw Exception(ChargerChaine(DonneesAnnexesBase_RS_FormatInconnu));
  // The bytes are checked first, so an unknown format is refused even without a base, where no
  // transaction is opened.
  if (!FBase) return {};
  IPtr<ITransactionBase> transaction = FBase->DebuterTransaction(simulation);
  return IPtr<IInterface>(transaction.get());
}

void TGestionDonneesAnnexesBase::TerminerInvocation(IInterface* contexteAnnexe, bool succes) {
  IPtr<ITransactionBase> transaction = QueryInterfacePtr<ITransactionBase>(contexteAnnexe);
  if (!transaction) return;
  if (succes && !transaction->EstSimulation()) transaction->Commit();
  else transaction->Rollback();
}
