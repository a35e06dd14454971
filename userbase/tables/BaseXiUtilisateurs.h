#pragma once
// The user base in memory: five client/server tables, created in this order
// (which is also their order in the base): Palvex accounts, users (given the
// Palvex table), groups (given the Palvex table), server profiles,
// assignments (given the group, user and profile tables). Once every table
// exists, each declares its references, in the same order.
//
// The kind of user base is handed to the user, group, profile and
// assignment tables: 1 the controller's own base (the only kind this
// program makes), 2 a data server's copy, 0 a third kind.

#include <cstdint>
#include <memory>
#include <vector>

#include "userbase/tables/XiAffectationUtilisateur.h"
#include "userbase/tables/XiGroupeUtilisateurs.h"
#include "userbase/tables/XiPalvex.h"
#include "userbase/tables/XiProfilServeur.h"
#include "userbase/tables/XiUtilisateur.h"

namespace GenresBaseUtilisateurs {
inline constexpr int32_t Autre = 0;
inline constexpr int32_t Controleur = 1;
inline constexpr int32_t CopieServeurDonnees = 2;
}  // namespace GenresBaseUtilisateurs

class TBaseXiUtilisateurs {
 public:
  static constexpr const char* NomClasse = "TBaseXiUtilisateurs";
  explicit TBaseXiUtilisateurs(int32_t genre = GenresBaseUtilisateurs::Controleur);
  virtual ~TBaseXiUtilisateurs();
  TBaseXiUtilisateurs(const TBaseXiUtilisateurs&) = delete;
  TBaseXiUtilisateurs& operator=(const TBaseXiUtilisateurs&) = delete;
  virtual const char* ClassName() const { return NomClasse; }

  int32_t Genre() const { return FGenre; }

  TXiPalvex& Palvex() const { return *FPalvex; }
  TXiUtilisateur& Utilisateurs() const { return *FUtilisateurs; }
  TXiGroupeUtilisateurs& Groupes() const { return *FGroupes; }
  TXiProfilServeur& Profils() const { return *FProfils; }
  TXiAffectationUtilisateur& Affectations() const { return *FAffectations; }

  // The tables in creation order.
  int32_t NombreTables() const { return int32_t(FTables.size()); }
  TXiClientServeur_* GetTableFromIndex(int32_t indice) const { return FTables.at(std::size_t(indice)).get(); }

  // Vider on every table.
  void Vider();

 private:
  template <class X, class... A>
  X* AjouterTable(A&&... arguments);

  int32_t FGenre;
  std::vector<std::unique_ptr<TXiClientServeur_>> FTables;
  TXiPalvex* FPalvex = nullptr;
  TXiUtilisateur* FUtilisateurs = nullptr;
  TXiGroupeUtilisateurs* FGroupes = nullptr;
  TXiProfilServeur* FProfils = nullptr;
  TXiAffectationUtilisateur* FAffectations = nullptr;
};
