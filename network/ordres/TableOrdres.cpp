/*
 * Keeps the orders a transport accepts and runs their handlers. DeclarerOrdre inserts an entry,
 * the index made in the constructor keeps the entries findable by code, and lookups go through
 * Chercher, which turns a code into an article number, 0 meaning none. Callers get a copy of the
 * entry from ChercherOrdre and hand it to AppelerTraitement.
 */
#include "network/ordres/TableOrdres.h"

#include <algorithm>

#include "network/ordres/CodesOrdres.h"

namespace {
// Compares rather than subtracts: the difference of two unsigned codes more than 2^31 apart would
// give the wrong sign as an int.
int ComparerCode(void*, const void* a, const void* b, int) {
  const uint32_t x = static_cast<const TypeOrdreReseau*>(a)->OrdreID;
  const uint32_t y = static_cast<const TypeOrdreReseau*>(b)->OrdreID;
  return x < y ? -1 : (x > y ? 1 : 0);
}
}  // namespace

const TTypeInfo* TypeOrdreReseau::InfoType() {
  using R = TypeOrdreReseau;
  static const TTypeInfo info = TDeclarationEnregistrement<R>(QStringLiteral("TypeOrdreReseau"))
                                    .Champ(QStringLiteral("OrdreID"), &R::OrdreID)
                                    .Champ(QStringLiteral("Nom"), &R::Nom)
                                    .Champ(QStringLiteral("TailleMin"), &R::TailleMin)
                                    .Champ(QStringLiteral("TailleMax"), &R::TailleMax)
                                    .ChampSansInfo(QStringLiteral("TraitementOrdre"), &R::TraitementOrdre,
                                                   QStringLiteral("TypeTraitementOrdre"), 8, 4)
                                    .Terminer();
  return &info;
}

TXiOrdreReseau::TXiOrdreReseau() {
  FParCode =
      CreerHook<TIndexComparaison_>(nullptr, DeclIndexParDefaut(true), &ComparerCode, nullptr, QList<TInfoChamp*>());
}

bool TXiOrdreReseau::DeclarerOrdre(uint32_t code, const QString& nom, uint32_t tailleMin, uint32_t tailleMax,
                                   TypeTraitementOrdre traitement) {
  TypeOrdreReseau ordre;
  ordre.OrdreID = code;
  ordre.Nom = nom;
  ordre.TailleMin = std::min(tailleMin, CodesOrdres::TailleMaxOrdre);
  ordre.TailleMax = std::min(tailleMax, CodesOrdres::TailleMaxOrdre);
  ordre.TraitementOrdre = std::move(traitement);
  // Inserer answers 0 for a refused entry, such as a code already declared. The largest size is
  // raised only after this, so a refused declaration leaves it as it was.
  if (Inserer(ordre) == 0) return false;
  FTailleMaxDeclaree = std::max(FTailleMaxDeclaree, ordre.TailleMax);
  return true;
}

uint32_t TXiOrdreReseau::Chercher(uint32_t code) const {
  // Only OrdreID is filled in the model, because ComparerCode reads no other field.
  TypeOrdreReseau modele;
  modele.OrdreID = code;
  return FParCode->ChercherNumero(&modele);
}

bool TXiOrdreReseau::ChercherOrdre(uint32_t code, TypeOrdreReseau& ordre) const {
  const uint32_t numero = Chercher(code);
  if (numero == 0) return false;
  // Copies the entry, handler included; on failure the caller's `ordre` is left untouched.
  ordre = Ref(numero);
  return true;
}

QString TXiOrdreReseau::GetNomOrdre(uint32_t code) const {
  if (const uint32_t numero = Chercher(code)) return Ref(numero).Nom;
  return QString::number(code, 16);
}

bool TXiOrdreReseau::AppelerTraitement(const TypeOrdreReseau& ordre, const sockaddr_in& adresse,
                                       const TypeInfosEchange& infosEchange, const void* parametre, uint32_t taille) {
  if (!ordre.TraitementOrdre) return false;
  try {
    return ordre.TraitementOrdre(adresse, infosEchange, ordre.OrdreID, parametre, taille);
  } catch (const Exception&) {
    return false;
  }
}
