/*
 * Builds the user base's tables in dependency order: each pointer is stored before a later
 * constructor receives it, since an earlier use would pass null.
 */
#include "userbase/tables/BaseXiUtilisateurs.h"

void TBaseXiUtilisateurs::CreerTables() {
  const int32_t genre = Genre();
  FPalvex = AjouterTable(std::make_unique<TXiPalvex>());
  FUtilisateurs = AjouterTable(std::make_unique<TXiUtilisateur>(FPalvex, genre));
  FGroupes = AjouterTable(std::make_unique<TXiGroupeUtilisateurs>(FPalvex, genre));
  FProfils = AjouterTable(std::make_unique<TXiProfilServeur>(genre));
  FAffectations = AjouterTable(std::make_unique<TXiAffectationUtilisateur>(FGroupes, FUtilisateurs, FProfils, genre));
}
