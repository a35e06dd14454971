#include "userbase/tables/XiGroupeUtilisateurs.h"

#include "userbase/tables/HookEtatTable.h"
#include "userbase/tables/XiPalvex.h"

TXiGroupeUtilisateurs::TXiGroupeUtilisateurs(TXiPalvex* palvex, int32_t genreBase)
    : FPalvex(palvex),
      FGenreBase(genreBase),
      FIndexNom(CreerIndex(*this, {QStringLiteral("Nom")}, true)),
      FIndexAutorisations(CreerIndex(*this, {QStringLiteral("Autorisations")}, false)),
      FIndexPalvex(CreerIndex(*this, {QStringLiteral("NumeroPalvex")}, false)) {
  CreerHook<THookEtatTable<TypeEtatGroupes>>(FEtat);
}

bool TXiGroupeUtilisateurs::ModificationAutorisee(uint32_t numero) {
  return !FEtat.ArticlesProteges.Contains(numero) && TXiTableBaseUtilisateurs::ModificationAutorisee(numero);
}

bool TXiGroupeUtilisateurs::SuppressionAutorisee(uint32_t numero) {
  return !FEtat.ArticlesProteges.Contains(numero) && TXiTableBaseUtilisateurs::SuppressionAutorisee(numero);
}

void TXiGroupeUtilisateurs::Vider() {
  TXiTableBaseUtilisateurs::Vider();
  FEtat = TypeEtatGroupes();
}

void TXiGroupeUtilisateurs::DeclarerReferences() { DeclarerReference(QStringLiteral("NumeroPalvex"), FPalvex, true); }

bool TXiGroupeUtilisateurs::EstGroupeAdministration(uint32_t numero) const {
  return Ref(numero).Autorisations == TypeGenreAutorisation::GA_Admin;
}

uint32_t TXiGroupeUtilisateurs::RechercherParNom(const QString& nom) {
  TypeGroupeUtilisateurs modele;
  modele.Nom = nom;
  return FIndexNom->ChercherNumero(&modele);
}
