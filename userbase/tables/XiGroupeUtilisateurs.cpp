/*
 * Builds the group table's indexes and answers its two look-ups, one by number through the record,
 * one by name through the unique index.
 */
#include "userbase/tables/XiGroupeUtilisateurs.h"

#include "userbase/tables/XiPalvex.h"

TXiGroupeUtilisateurs::TXiGroupeUtilisateurs(TXiPalvex* palvex, int32_t genreBase)
    : FPalvex(palvex),
      FGenreBase(genreBase),
      FIndexNom(CreerIndex(*this, {QStringLiteral("Nom")}, true)),
      FIndexAutorisations(CreerIndex(*this, {QStringLiteral("Autorisations")}, false)),
      FIndexPalvex(CreerIndex(*this, {QStringLiteral("NumeroPalvex")}, false)) {}

// The true allows 0, for a group without a Palvex account.
void TXiGroupeUtilisateurs::DeclarerReferences() { DeclarerReference(QStringLiteral("NumeroPalvex"), FPalvex, true); }

bool TXiGroupeUtilisateurs::EstGroupeAdministration(uint32_t numero) const {
  return Ref(numero).Autorisations == TypeGenreAutorisation::GA_Admin;
}

uint32_t TXiGroupeUtilisateurs::RechercherParNom(const QString& nom) {
  TypeGroupeUtilisateurs modele;
  // Only Nom is filled, the sole field of this index.
  modele.Nom = nom;
  return FIndexNom->ChercherNumero(&modele);
}
