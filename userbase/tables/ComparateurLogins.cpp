/*
 * Orders users by a digest of their case-folded login, falling back on the decrypted texts when
 * two digests are equal. Record comparisons and index keys take the digest cached in the record,
 * while ComparerLogins, which has bare logins, goes through the two recent slots, then the hashed
 * store, and computes a digest as the last resort. Rechercher walks the index with the same order,
 * so the digest, its direction and the folding must stay identical on all these paths.
 */
#include "userbase/tables/ComparateurLogins.h"

#include <QHash>
#include <cstring>
#include <string_view>

#include "database/xi/IndexComparaison.h"
#include "userbase/articles/ArticlesBaseUtilisateurs.h"

namespace {

// With 100 articles the store may reach 2 * 100 + 1024 = 1224 entries and one more before the next
// new login empties it.
constexpr std::size_t MargeEmpreintesLogins = 1024;

int SigneComparaisonLogins(int r) { return r < 0 ? -1 : (r > 0 ? 1 : 0); }

// The first eight bytes (mostly the seed) tell most different logins apart.
bool MemesOctetsLogins(const std::array<uint8_t, TypeLoginCrypte::Taille>& a,
                       const std::array<uint8_t, TypeLoginCrypte::Taille>& b) {
  uint64_t ta, tb;
  std::memcpy(&ta, a.data(), 8);
  std::memcpy(&tb, b.data(), 8);
  return ta == tb && a == b;
}

uint64_t EmpreinteTexteLogin(QStringView texteReplie) {
  // Two hashes with different seeds are combined; different texts can still share a digest, so
  // equality is settled on the texts.
  return (uint64_t(qHash(texteReplie, 0x4B56)) << 32) ^ uint64_t(qHash(texteReplie, 0x2A1D7C3E));
}

uint64_t CalculerEmpreinteLogin(const uint8_t* octets, int taille) {
  // An ASCII login is folded in place (its capitals only), without a string.
  std::array<char16_t, TypeLoginCrypte::Taille / 2> texte;
  if (taille >= 4 && taille <= TypeLoginCrypte::Taille) {
    const qsizetype n = DecrypterChaineDans(octets, taille, texte.data());
    char16_t hors = 0;
    for (qsizetype i = 0; i < n; ++i) {
      const char16_t c = texte[std::size_t(i)];
      hors |= c;
      if (c >= u'A' && c <= u'Z') texte[std::size_t(i)] = char16_t(c + (u'a' - u'A'));
    }
    // OR-ing the characters leaves hors below 0x80 only when each one is ASCII; otherwise the
    // half-folded buffer is dropped and Qt folds the whole text. Both ways must give one digest
    // for one login, as Rechercher uses Qt's folding.
    if (hors < 0x80) return EmpreinteTexteLogin(QStringView(texte.data(), n));
  }
  return EmpreinteTexteLogin(DecrypterChaine(octets, taille).toCaseFolded());
}

// Kept in the record (a table's article or a search model) for its bytes.
uint64_t EmpreinteUtilisateur(const TypeUtilisateur& u) {
  // The digest is written even through a const record, and it is worked out again once the login
  // bytes differ from those it was made for.
  TypeUtilisateur::TEmpreinteLogin& e = u.EmpreinteLogin;
  if (!e.Valide || !MemesOctetsLogins(e.Octets, u.LoginUtilisateur.FValeurCryptee)) {
    e.Octets = u.LoginUtilisateur.FValeurCryptee;
    e.Valeur = CalculerEmpreinteLogin(e.Octets.data(), int(e.Octets.size()));
    e.Valide = true;
  }
  return e.Valeur;
}

std::size_t HachageOctetsLogins(const uint8_t* octets, std::size_t taille) {
  return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(octets), taille));
}

}  // namespace

int TComparateurLogins::Comparer(void* data, const void* a, const void* b, int) {
  return static_cast<TComparateurLogins*>(data)->ComparerUtilisateurs(*static_cast<const TypeUtilisateur*>(a),
                                                                      *static_cast<const TypeUtilisateur*>(b));
}

void PreparerEmpreinteLogin(const TypeUtilisateur& utilisateur) { EmpreinteUtilisateur(utilisateur); }

uint64_t TComparateurLogins::Cle(void*, const void* enregistrement) {
  return EmpreinteUtilisateur(*static_cast<const TypeUtilisateur*>(enregistrement));
}

int TComparateurLogins::ComparerUtilisateurs(const TypeUtilisateur& a, const TypeUtilisateur& b) {
  const TypeLoginCrypte& la = a.LoginUtilisateur;
  const TypeLoginCrypte& lb = b.LoginUtilisateur;
  if (&la == &lb || MemesOctetsLogins(la.FValeurCryptee, lb.FValeurCryptee)) return 0;
  const uint64_t ea = EmpreinteUtilisateur(a), eb = EmpreinteUtilisateur(b);
  if (ea != eb) return ea < eb ? -1 : 1;
  return SigneComparaisonLogins(QString::compare(la.GetValeur().toCaseFolded(), lb.GetValeur().toCaseFolded()));
}

uint64_t TComparateurLogins::Empreinte(const TypeLoginCrypte& login) {
  // A hit makes its slot the most recent, so a miss replaces the other one and the login compared
  // just before stays at hand.
  for (int i : {FPlusRecent, 1 - FPlusRecent}) {
    if (FRecentsValides[i] && MemesOctetsLogins(FRecents[i].Octets, login.FValeurCryptee)) {
      FPlusRecent = i;
      return FRecents[i].Empreinte;
    }
  }
  const uint64_t empreinte = EmpreinteStockee(login.FValeurCryptee);
  FPlusRecent = 1 - FPlusRecent;
  FRecents[FPlusRecent] = {login.FValeurCryptee, empreinte};
  FRecentsValides[FPlusRecent] = true;
  return empreinte;
}

uint64_t TComparateurLogins::EmpreinteStockee(const TypeOctetsLogin& octets) {
  const std::size_t hachage = HachageOctetsLogins(octets.data(), octets.size());
  if (!FPlaces.empty()) {
    const std::size_t masque = FPlaces.size() - 1;
    // The walk ends at a free slot, which exists because at least half the slots are free.
    for (std::size_t i = hachage & masque; FPlaces[i]; i = (i + 1) & masque) {
      const TEntree& e = FEntrees[FPlaces[i] - 1];
      if (MemesOctetsLogins(e.Octets, octets)) return e.Empreinte;
    }
  }
  // Emptying comes before the insertion, so the new entry is not lost with the others; FPlaces
  // then has size 0 and Agrandir rebuilds it.
  if (FEntrees.size() > 2 * std::size_t(FTable.NombreArticles()) + MargeEmpreintesLogins) {
    FEntrees.clear();
    FPlaces.clear();
  }
  const uint64_t empreinte = CalculerEmpreinteLogin(octets.data(), int(octets.size()));
  FEntrees.push_back({octets, empreinte});
  // With 64 slots, the 33rd entry gives 66 > 64 and doubles them to 128; Agrandir also places the
  // entry just pushed.
  if (2 * FEntrees.size() > FPlaces.size()) {
    Agrandir();
  } else {
    const std::size_t masque = FPlaces.size() - 1;
    std::size_t i = hachage & masque;
    while (FPlaces[i]) i = (i + 1) & masque;
    FPlaces[i] = uint32_t(FEntrees.size());
  }
  return empreinte;
}

void TComparateurLogins::Agrandir() {
  FPlaces.assign(std::max<std::size_t>(64, FPlaces.size() * 2), 0);
  const std::size_t masque = FPlaces.size() - 1;
  for (std::size_t n = 0; n < FEntrees.size(); ++n) {
    std::size_t i = HachageOctetsLogins(FEntrees[n].Octets.data(), FEntrees[n].Octets.size()) & masque;
    while (FPlaces[i]) i = (i + 1) & masque;
    FPlaces[i] = uint32_t(n + 1);
  }
}

uint32_t TComparateurLogins::Rechercher(TIndexComparaison_& index, const TypeLoginCrypte& login) {
  // Nothing kept for these bytes: a login request brings a new encryption each time.
  const QString texte = login.GetValeur().toCaseFolded();
  const uint64_t empreinte = EmpreinteTexteLogin(texte);
  // The sign says where the entry stands relative to the login sought, negative when it comes
  // before, as in ComparerUtilisateurs.
  return index.ChercherNumeroPar([&](const void* e) {
    const TypeUtilisateur& u = *static_cast<const TypeUtilisateur*>(e);
    if (MemesOctetsLogins(u.LoginUtilisateur.FValeurCryptee, login.FValeurCryptee)) return 0;
    const uint64_t eu = EmpreinteUtilisateur(u);
    if (eu != empreinte) return eu < empreinte ? -1 : 1;
    return SigneComparaisonLogins(QString::compare(u.LoginUtilisateur.GetValeur().toCaseFolded(), texte));
  });
}

int TComparateurLogins::ComparerLogins(const TypeLoginCrypte& a, const TypeLoginCrypte& b) {
  if (&a == &b || MemesOctetsLogins(a.FValeurCryptee, b.FValeurCryptee)) return 0;
  const uint64_t ea = Empreinte(a), eb = Empreinte(b);
  if (ea != eb) return ea < eb ? -1 : 1;
  return SigneComparaisonLogins(QString::compare(a.GetValeur().toCaseFolded(), b.GetValeur().toCaseFolded()));
}
