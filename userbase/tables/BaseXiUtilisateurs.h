#pragma once
// The user base in memory: a base of tables with five client/server tables,
// created in this order (which is also their order in the base): Palvex
// accounts, users (given the Palvex table), groups (given the Palvex
// table), server profiles, assignments (given the group, user and profile
// tables). Once every table exists, each declares its references, in the
// same order (TBaseXi's creation steps).
//
// The kind of user base (the base's value) is handed to the user, group,
// profile and assignment tables: 1 the controller's own base (the only kind
// this program makes), 2 a data server's copy, 0 a third kind.
// Made by CreerBase (or TBaseXi::Creer<TBaseXiUtilisateurs>).

#include <cstdint>
#include <memory>

#include "database/base/BaseXi.h"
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

class TBaseXiUtilisateurs : public TBaseXi {
 public:
  static constexpr const char* NomClasse = "TBaseXiUtilisateurs";
  static std::unique_ptr<TBaseXiUtilisateurs> CreerBase(int32_t genre = GenresBaseUtilisateurs::Controleur) {
    return TBaseXi::Creer<TBaseXiUtilisateurs>(genre);
  }
  const char* ClassName() const override { return NomClasse; }

  int32_t Genre() const { return Valeur(); }

  TXiPalvex& Palvex() const { return *FPalvex; }
  TXiUtilisateur& Utilisateurs() const { return *FUtilisateurs; }
  TXiGroupeUtilisateurs& Groupes() const { return *FGroupes; }
  TXiProfilServeur& Profils() const { return *FProfils; }
  TXiAffectationUtilisateur& Affectations() const { return *FAffectations; }

 protected:
  friend class TBaseXi;
  explicit TBaseXiUtilisateurs(int32_t genre) : TBaseXi(genre) {}
  void CreerTables() override;

 private:
  TXiPalvex* FPalvex = nullptr;
  TXiUtilisateur* FUtilisateurs = nullptr;
  TXiGroupeUtilisateurs* FGroupes = nullptr;
  TXiProfilServeur* FProfils = nullptr;
  TXiAffectationUtilisateur* FAffectations = nullptr;
};
