// The user table of the user base with its five indexes (the unique login
// index compares decrypted texts): 100,000 users inserted, then found by
// login, with the heap bytes each user costs.
// References in the same run: the same records pushed into a std::vector,
// and a std::map keyed on the clear logins.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "userbase/tables/BaseXiUtilisateurs.h"

namespace {

// Times the filling of the indexed user table and the search of a user by login, each beside a
// standard container doing comparable work. One set of model records, built on first use, feeds
// the insertion runs and the full base used by the lookups. Logins come from a single formula, so
// a lookup can rebuild the login of a user from its number. The heap cost is the difference
// between two readings taken around one filling.
constexpr int NombreUtilisateursBanc = 100000;

QString LoginBanc(int i) {
  // 7919 shares no factor with 100,000, so i from 0 to 99,999 gives each number once, in scattered
  // order: 0, 1, 2 and 13 give U000000, U007919, U015838 and U002947. The unique login index
  // depends on this. The largest product, 99,999 * 7919 = 791,892,081, still fits an int; another
  // user count must keep both properties.
  return QStringLiteral("U%1").arg(i * 7919 % NombreUtilisateursBanc, 6, 10, QLatin1Char('0'));
}

std::vector<TypeUtilisateur> UtilisateursBanc() {
  std::vector<TypeUtilisateur> v;
  v.reserve(NombreUtilisateursBanc);
  for (int i = 0; i < NombreUtilisateursBanc; ++i) {
    TypeUtilisateur u = NouvelUtilisateur();
    u.Ident = uint32_t(i + 1);
    u.Civilite = QStringLiteral("Mme");
    u.Nom = QStringLiteral("NOM%1").arg(i);
    u.Prenom = QStringLiteral("Prénom%1").arg(i % 977);
    u.LoginUtilisateur.SetValeur(LoginBanc(i));
    u.MotDePasse.SetValeur(QStringLiteral("secret%1").arg(i % 1000));
    u.Email = QStringLiteral("prenom.nom%1@etablissement.example").arg(i);
    u.IdentifiantLDAP = QStringLiteral("CN=Utilisateur %1,OU=Eleves,DC=etablissement,DC=local").arg(i);
    u.IdentifiantCAS = QStringLiteral("cas-%1").arg(i);
    v.push_back(std::move(u));
  }
  return v;
}

const std::vector<TypeUtilisateur>& ModelesBanc() {
  static const std::vector<TypeUtilisateur> v = UtilisateursBanc();
  return v;
}

std::size_t OctetsTasBanc() {
  const struct mallinfo2 m = mallinfo2();
  // glibc counts the blocks it maps directly in hblkhd, apart from uordblks; without that term the
  // large arrays would be missing from the figure.
  return m.uordblks + m.hblkhd;
}

void BM_InsertionUtilisateurs(benchmark::State& state) {
  const std::vector<TypeUtilisateur>& modeles = ModelesBanc();
  double octets = 0;
  for (auto _ : state) {
    // The models already exist here, so their memory is in both readings and cancels out.
    const std::size_t avant = OctetsTasBanc();
    auto base = TBaseXiUtilisateurs::CreerBase();
    for (const TypeUtilisateur& u : modeles)
      if (!base->Utilisateurs().InsererArticle(u)) state.SkipWithError("insertion refusée");
    benchmark::DoNotOptimize(base->Utilisateurs().IndexGenre()->GetNbArticles());  // places the pending entries
    octets = double(OctetsTasBanc() - avant) / NombreUtilisateursBanc;
    state.PauseTiming();
    // Left to the end of the scope, the destruction would run with the clock going.
    base.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * NombreUtilisateursBanc);
  // Holds the value of the last iteration, since each one overwrites it.
  state.counters["octets_par_utilisateur"] = octets;
  state.counters["Mo_pour_100000"] = octets * NombreUtilisateursBanc / 1e6;
}
BENCHMARK(BM_InsertionUtilisateurs)->Unit(benchmark::kMillisecond);

void BM_ReferenceVecteurUtilisateurs(benchmark::State& state) {
  const std::vector<TypeUtilisateur>& modeles = ModelesBanc();
  for (auto _ : state) {
    std::vector<TypeUtilisateur> v;
    // No reserve: the time includes the moves made as the vector grows.
    for (const TypeUtilisateur& u : modeles) v.push_back(u);
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(state.iterations() * NombreUtilisateursBanc);
}
BENCHMARK(BM_ReferenceVecteurUtilisateurs)->Unit(benchmark::kMillisecond);

TBaseXiUtilisateurs& BasePleineBanc() {
  static TBaseXiUtilisateurs* base = [] {
    // Released and kept until the process ends, so no destructor runs at exit.
    auto* b = TBaseXiUtilisateurs::CreerBase().release();
    for (const TypeUtilisateur& u : ModelesBanc()) b->Utilisateurs().InsererArticle(u);
    return b;
  }();
  return *base;
}

// A login encrypted anew (another seed), as a peer's login request brings it.
void BM_RechercherParLogin(benchmark::State& state) {
  TXiUtilisateur& table = BasePleineBanc().Utilisateurs();
  std::vector<TypeLoginCrypte> logins(1000);
  // Encrypted ahead of the loop, which then times the search alone. The highest number is 999 * 97
  // = 96,903, below the user count, so every login exists in the table.
  for (int i = 0; i < 1000; ++i) logins[std::size_t(i)].SetValeur(LoginBanc(i * 97));
  std::size_t i = 0;
  for (auto _ : state) {
    if (!table.RechercherParLogin(logins[i++ % logins.size()])) state.SkipWithError("login introuvable");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RechercherParLogin);

void BM_ReferenceMapLogins(benchmark::State& state) {
  static const std::map<QString, uint32_t> carte = [] {
    std::map<QString, uint32_t> m;
    for (int i = 0; i < NombreUtilisateursBanc; ++i) m.emplace(LoginBanc(i), uint32_t(i + 1));
    return m;
  }();
  std::size_t i = 0;
  // Looks up the same 1,000 users; here the key is formatted inside the timed loop.
  for (auto _ : state) benchmark::DoNotOptimize(carte.find(LoginBanc(int(i++ % 1000) * 97)));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReferenceMapLogins);

}  // namespace
