/*
 * Builds the three indexes of the server profile table and hooks its small state to the table's
 * transactions.
 */
#include "userbase/tables/XiProfilServeur.h"

#include "userbase/tables/HookEtatTable.h"

TXiProfilServeur::TXiProfilServeur(int32_t genreBase)
    : FGenreBase(genreBase),
      FIndexNom(CreerIndex(*this, {QStringLiteral("Nom")}, true)),
      FIndexPort(CreerIndex(*this, {QStringLiteral("PortTcpEcoute")}, true)),
      FIndexEnServiceCharge(CreerIndex(*this, {QStringLiteral("EnService"), QStringLiteral("Charge")}, false)) {
  CreerHook<THookEtatTable<TypeEtatProfils>>(FEtat);
}

void TXiProfilServeur::Vider() {
  TXiTableBaseUtilisateurs::Vider();
  // Only the number goes back to 0; ModeProfilUnique keeps its value.
  FEtat.NumeroProfilUnique = 0;
}
