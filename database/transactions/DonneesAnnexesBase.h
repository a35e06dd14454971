#pragma once
// TGestionDonneesAnnexesBase: the annex data of the invocations served over
// a client/server base. The calling side sends "SIMULATION" while its base
// is in modification, nothing otherwise; the serving side runs each call in
// a transaction of its base: a simulation for exactly "SIMULATION" (always
// rolled back), a normal one for no bytes (committed when the call
// succeeded, rolled back otherwise). Other bytes are refused.
// Main thread only.

#include "database/transactions/TransactionsBase.h"
#include "serialisation/ordres/ProxiesServices.h"

class TGestionDonneesAnnexesBase : public TImplemente<TObjetInterfacable, IGestionDonneesAnnexes> {
 public:
  static constexpr const char* NomClasse = "TGestionDonneesAnnexesBase";
  static const QByteArray& Simulation();
  // `base` is not counted; it outlives the manager.
  explicit TGestionDonneesAnnexesBase(INetBaseTrans* base) : TImplemente(true), FBase(base) {}

  QByteArray LireDonneesAnnexes() override;
  IPtr<IInterface> DebuterInvocation(const QByteArray& donneesAnnexes) override;
  void TerminerInvocation(IInterface* contexteAnnexe, bool succes) override;

 private:
  INetBaseTrans* FBase;
};
