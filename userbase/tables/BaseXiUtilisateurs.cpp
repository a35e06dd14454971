#include "userbase/tables/BaseXiUtilisateurs.h"

template <class X, class... A>
X* TBaseXiUtilisateurs::AjouterTable(A&&... arguments) {
  auto table = std::make_unique<X>(std::forward<A>(arguments)...);
  X* t = table.get();
  FTables.push_back(std::move(table));
  return t;
}

TBaseXiUtilisateurs::TBaseXiUtilisateurs(int32_t genre) : FGenre(genre) {
  FPalvex = AjouterTable<TXiPalvex>();
  FUtilisateurs = AjouterTable<TXiUtilisateur>(FPalvex, genre);
  FGroupes = AjouterTable<TXiGroupeUtilisateurs>(FPalvex, genre);
  FProfils = AjouterTable<TXiProfilServeur>(genre);
  FAffectations = AjouterTable<TXiAffectationUtilisateur>(FGroupes, FUtilisateurs, FProfils, genre);
  for (const auto& table : FTables) table->DeclarerReferences();
}

// The referencing tables go first: each one's references name tables still alive.
TBaseXiUtilisateurs::~TBaseXiUtilisateurs() {
  while (!FTables.empty()) FTables.pop_back();
}

void TBaseXiUtilisateurs::Vider() {
  for (const auto& table : FTables) table->Vider();
}
