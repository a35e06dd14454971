/*
 * Keeps one product name and release pair in a function-local static, built on first use with its
 * defaults and replaced as a whole by the setter.
 */
#include "userbase/fichier/ProduitBaseUtilisateurs.h"

namespace {
struct TProduitBaseUtilisateurs {
  QString Nom = QStringLiteral("Korvane");
  uint8_t Release = 0;
};
TProduitBaseUtilisateurs& ProduitUTI() {
  static TProduitBaseUtilisateurs produit;
  return produit;
}
}  // namespace

QString NomProduitBaseUtilisateurs() { return ProduitUTI().Nom; }
uint8_t ReleaseProduitBaseUtilisateurs() { return ProduitUTI().Release; }
void DefinirProduitBaseUtilisateurs(const QString& nom, uint8_t release) { ProduitUTI() = {nom, release}; }
