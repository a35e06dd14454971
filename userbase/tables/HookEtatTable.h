#pragma once
// Keeps a table's own state (protected articles, numbers of the default
// articles...) in step with its transactions: the state as it was when a
// level started changing the table comes back when the level is rolled
// back. S is a copyable state with `void RestaurerDepuis(const S&)`.

#include <memory>

#include "database/xi/Xi.h"

template <class S>
class THookEtatTable : public THookXi {
 public:
  static constexpr const char* NomClasse = "THookEtatTable";
  THookEtatTable(TXi& table, S& etat) : THookXi(table), FEtat(etat) {}
  const char* ClassName() const override { return NomClasse; }

  std::unique_ptr<TSauvegardeHook> InitTrans() override { return std::make_unique<TSauvegarde>(FEtat); }
  void Rollback(TSauvegardeHook* sauvegarde) override {
    if (sauvegarde) FEtat.RestaurerDepuis(static_cast<TSauvegarde*>(sauvegarde)->Etat);
  }
  void Commit(TSauvegardeHook*) override {}

 private:
  class TSauvegarde : public TSauvegardeHook {
   public:
    explicit TSauvegarde(const S& etat) : Etat(etat) {}
    S Etat;
  };
  S& FEtat;
};
