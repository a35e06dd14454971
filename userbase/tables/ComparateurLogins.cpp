#include "userbase/tables/ComparateurLogins.h"

#include <QHash>
#include <cstring>
#include <string_view>

#include "database/xi/Xi.h"
#include "userbase/articles/ArticlesBaseUtilisateurs.h"

namespace {

constexpr std::size_t MargeEmpreintesLogins = 1024;

int SigneComparaisonLogins(int r) { return r < 0 ? -1 : (r > 0 ? 1 : 0); }

}  // namespace

std::size_t TComparateurLogins::THachageOctets::operator()(const TypeOctetsLogin& octets) const {
  return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()));
}

int TComparateurLogins::Comparer(void* data, const void* a, const void* b, int) {
  return static_cast<TComparateurLogins*>(data)->ComparerLogins(
      static_cast<const TypeUtilisateur*>(a)->LoginUtilisateur,
      static_cast<const TypeUtilisateur*>(b)->LoginUtilisateur);
}

uint64_t TComparateurLogins::Empreinte(const TypeLoginCrypte& login) {
  const auto trouve = FEmpreintes.find(login.FValeurCryptee);
  if (trouve != FEmpreintes.end()) return trouve->second;
  if (FEmpreintes.size() > 2 * std::size_t(FTable.NombreArticles()) + MargeEmpreintesLogins) FEmpreintes.clear();
  const QString texte = login.GetValeur().toCaseFolded();
  const uint64_t empreinte = (uint64_t(qHash(texte, 0x4B56)) << 32) ^ uint64_t(qHash(texte, 0x2A1D7C3E));
  FEmpreintes.emplace(login.FValeurCryptee, empreinte);
  return empreinte;
}

int TComparateurLogins::ComparerLogins(const TypeLoginCrypte& a, const TypeLoginCrypte& b) {
  if (&a == &b || a.FValeurCryptee == b.FValeurCryptee) return 0;
  const uint64_t ea = Empreinte(a), eb = Empreinte(b);
  if (ea != eb) return ea < eb ? -1 : 1;
  return SigneComparaisonLogins(QString::compare(a.GetValeur().toCaseFolded(), b.GetValeur().toCaseFolded()));
}
