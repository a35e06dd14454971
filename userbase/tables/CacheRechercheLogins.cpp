/*
 * Keeps a fixed table of answers in which each login's encrypted bytes lead to one slot: Retenir
 * overwrites whatever that slot held, and Trouver gives an answer back only after checking it
 * against the table's current record.
 */
#include "userbase/tables/CacheRechercheLogins.h"

#include <cstring>

#include "database/xi/Xi.h"
#include "userbase/articles/ArticlesBaseUtilisateurs.h"

// The encrypted bytes start with their random seed: any eight of them spread well.
std::size_t TCacheRechercheLogins::Place(const TypeLoginCrypte& login) {
  uint64_t debut;
  std::memcpy(&debut, login.FValeurCryptee.data(), sizeof debut);
  static_assert(NombreEntrees == std::size_t(1) << 10);
  // The multiplication mixes the eight bytes upwards and the shift keeps the top 10 bits, 0 to
  // 1023, so the shift must change with NombreEntrees.
  return std::size_t((debut * 0x9E3779B97F4A7C15ull) >> 54);
}

uint32_t TCacheRechercheLogins::Trouver(const TXi& table, const TypeLoginCrypte& login) const {
  if (FEntrees.empty()) return 0;
  const TEntree& e = FEntrees[Place(login)];
  if (!e.Numero || e.Demande != login.FValeurCryptee) return 0;
  const auto* u = static_cast<const TypeUtilisateur*>(table.EnregistrementDe(e.Numero));
  return u && u->LoginUtilisateur.FValeurCryptee == e.Enregistre ? e.Numero : 0;
}

void TCacheRechercheLogins::Retenir(const TXi& table, const TypeLoginCrypte& login, uint32_t numero) {
  const auto* u = static_cast<const TypeUtilisateur*>(table.EnregistrementDe(numero));
  if (!u) return;
  if (FEntrees.empty()) FEntrees.resize(NombreEntrees);
  TEntree& e = FEntrees[Place(login)];
  e.Demande = login.FValeurCryptee;
  e.Enregistre = u->LoginUtilisateur.FValeurCryptee;
  e.Numero = numero;
}
