// The Xi table engine on user-sized records: insertion, search by a unique
// index and modification of 100,000 articles, with the heap bytes each
// article costs (table, article objects, strings, four indexes).
// Reference in the same run: the same records pushed into a std::vector and
// found in a std::map (the plain containers' cost).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QByteArray>
#include <QString>
#include <map>
#include <vector>

#include "database/xi/IndexComparaison.h"
#include "database/xi/Xi.h"
#include "foundation/reflexion/InfosTypes.h"

namespace {

constexpr int NombreUtilisateurs = 100000;

// The shape of a user of the user base: ten strings and byte strings, numbers, flags.
struct TypeUtilisateurBanc {
  uint32_t Ident = 0;
  uint8_t GenreUtilisateur = 4;
  QString Civilite, Nom, Prenom;
  QByteArray LoginUtilisateur, MotDePasse;  // encrypted credentials
  bool MDPModifiable = false;
  bool AdminPotentiel = true;
  QString Email, NumTelephoneFixe, NumTelephonePortable, IdentifiantLDAP, IdentifiantCAS;
  uint32_t NumeroPalvex = 0;
  bool Synchronise = true;

  // Built on the first call, then shared. Each name is tied to its member here, and the CreerIndex
  // calls below give their keys by the same strings, so a field renamed here must be renamed there
  // too.
  static const TTypeInfo* InfoType() {
    using U = TypeUtilisateurBanc;
    static const TTypeInfo info = TDeclarationEnregistrement<U>("TypeUtilisateur")
                                      .Champ("Ident", &U::Ident)
                                      .Champ("GenreUtilisateur", &U::GenreUtilisateur)
                                      .Champ("Civilite", &U::Civilite)
                                      .Champ("Nom", &U::Nom)
                                      .Champ("Prenom", &U::Prenom)
                                      .ChampSansInfo("LoginUtilisateur", &U::LoginUtilisateur, "TypeLoginCrypte", 4, 4)
                                      .ChampSansInfo("MotDePasse", &U::MotDePasse, "TypeMotDePasseCrypte", 4, 4)
                                      .Champ("MDPModifiable", &U::MDPModifiable)
                                      .Champ("AdminPotentiel", &U::AdminPotentiel)
                                      .Champ("Email", &U::Email)
                                      .Champ("NumTelephoneFixe", &U::NumTelephoneFixe)
                                      .Champ("NumTelephonePortable", &U::NumTelephonePortable)
                                      .Champ("IdentifiantLDAP", &U::IdentifiantLDAP)
                                      .Champ("IdentifiantCAS", &U::IdentifiantCAS)
                                      .Champ("NumeroPalvex", &U::NumeroPalvex)
                                      .Champ("Synchronise", &U::Synchronise)
                                      .Terminer();
    return &info;
  }
};

TypeUtilisateurBanc Utilisateur(int i) {
  TypeUtilisateurBanc u;
  u.Ident = uint32_t(i + 1);
  u.Civilite = QStringLiteral("Mme");
  // Keeps insertions from arriving in sorted order: i = 1 gives NOM007919, i = 13 gives NOM002947.
  // 7919 and 100,000 share no factor, so no two records get the same name. The product stays below
  // 792 million, within int.
  u.Nom = QStringLiteral("NOM%1").arg(i * 7919 % NombreUtilisateurs, 6, 10, QLatin1Char('0'));
  u.Prenom = QStringLiteral("Prénom%1").arg(i % 977);
  u.LoginUtilisateur = QByteArray(32, char('a' + i % 26)) + QByteArray::number(i);
  u.MotDePasse = QByteArray(32, char('A' + i % 26));
  // i makes each address distinct, as the unique e-mail index requires.
  u.Email = QStringLiteral("prenom.nom%1@etablissement.example").arg(i);
  u.NumTelephoneFixe = QStringLiteral("01%1").arg(i, 8, 10, QLatin1Char('0'));
  u.NumTelephonePortable = QStringLiteral("06%1").arg(i, 8, 10, QLatin1Char('0'));
  u.IdentifiantLDAP = QStringLiteral("CN=Utilisateur %1,OU=Eleves,DC=etablissement,DC=local").arg(i);
  u.IdentifiantCAS = QStringLiteral("cas-%1").arg(i);
  return u;
}

// glibc counts blocks taken from its arenas in uordblks and directly mapped ones in hblkhd. Large
// arrays are usually mapped, so the first figure alone would miss them.
std::size_t OctetsTas() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

class TXiUtilisateursBanc : public TXiTypee<TypeUtilisateurBanc> {
 public:
  // The indexes exist before the first insertion, so the insertion figures include their cost. The
  // last argument makes an index unique, here Ident and Email. IndexNom orders by Nom, then by
  // Prenom among equal names.
  TXiUtilisateursBanc() {
    IndexIdent = CreerIndex(*this, {QStringLiteral("Ident")}, true);
    IndexNom = CreerIndex(*this, {QStringLiteral("Nom"), QStringLiteral("Prenom")}, false);
    IndexCAS = CreerIndex(*this, {QStringLiteral("IdentifiantCAS")}, false);
    IndexEmail = CreerIndex(*this, {QStringLiteral("Email")}, true);
  }
  TIndexComparaison_* IndexIdent;
  TIndexComparaison_* IndexNom;
  TIndexComparaison_* IndexCAS;
  TIndexComparaison_* IndexEmail;
};

void BM_XiInsertion(benchmark::State& state) {
  double octets = 0;
  for (auto _ : state) {
    const std::size_t avant = OctetsTas();
    auto table = std::make_unique<TXiUtilisateursBanc>();
    for (int i = 0; i < NombreUtilisateurs; ++i) table->Inserer(Utilisateur(i));
    benchmark::DoNotOptimize(table->IndexNom->GetNbArticles());  // places the pending entries
    // Read after the pending entries are placed, so that their memory counts. Each pass overwrites
    // the value and the last one is reported: 80,000,000 bytes would give 800 per article and 80
    // Mo.
    octets = double(OctetsTas() - avant) / NombreUtilisateurs;
    state.PauseTiming();
    // Freed with the clock stopped, and before the next pass takes its starting heap figure.
    table.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * NombreUtilisateurs);
  state.counters["octets_par_article"] = octets;
  state.counters["Mo_pour_100000"] = octets * NombreUtilisateurs / 1e6;
}
BENCHMARK(BM_XiInsertion)->Unit(benchmark::kMillisecond);

void BM_ReferenceVecteur(benchmark::State& state) {
  double octets = 0;
  for (auto _ : state) {
    const std::size_t avant = OctetsTas();
    std::vector<TypeUtilisateurBanc> v;
    // Without a reserve, regrowth is part of the time and spare capacity part of the bytes: with
    // doubling, 100,000 records sit in 131,072 slots.
    for (int i = 0; i < NombreUtilisateurs; ++i) v.push_back(Utilisateur(i));
    benchmark::DoNotOptimize(v.data());
    octets = double(OctetsTas() - avant) / NombreUtilisateurs;
  }
  state.SetItemsProcessed(state.iterations() * NombreUtilisateurs);
  state.counters["octets_par_article"] = octets;
}
BENCHMARK(BM_ReferenceVecteur)->Unit(benchmark::kMillisecond);

TXiUtilisateursBanc& TablePleine() {
  // Filled on the first call and never freed, so its users share one table and the changes made by
  // one benchmark remain for the next. Callers fetch it before their timed loop, which keeps the
  // filling out of the figures.
  static TXiUtilisateursBanc* table = [] {
    auto* t = new TXiUtilisateursBanc();
    for (int i = 0; i < NombreUtilisateurs; ++i) t->Inserer(Utilisateur(i));
    return t;
  }();
  return *table;
}

void BM_XiRechercheIndexUnique(benchmark::State& state) {
  TXiUtilisateursBanc& table = TablePleine();
  TypeUtilisateurBanc modele;
  uint32_t i = 0;
  for (auto _ : state) {
    // Gives 1, 7920, 15839 and so on, within the inserted Ident values 1 to 100,000. The modulo
    // keeps that range even once the 32-bit product wraps, after some 542,000 passes.
    modele.Ident = 1 + (i++ * 7919u) % NombreUtilisateurs;
    benchmark::DoNotOptimize(table.IndexIdent->ChercherNumero(&modele));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_XiRechercheIndexUnique);

void BM_ReferenceMap(benchmark::State& state) {
  // Holds bare integers, without the records, and is searched in the same key order as the Xi
  // index.
  static const std::map<uint32_t, uint32_t> carte = [] {
    std::map<uint32_t, uint32_t> m;
    for (uint32_t i = 1; i <= NombreUtilisateurs; ++i) m.emplace(i, i);
    return m;
  }();
  uint32_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(carte.find(1 + (i++ * 7919u) % NombreUtilisateurs));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReferenceMap);

// A modification that changes a non-unique key (the name) and a unique one (the e-mail).
void BM_XiModification(benchmark::State& state) {
  TXiUtilisateursBanc& table = TablePleine();
  uint32_t i = 0, serie = 0;
  for (auto _ : state) {
    const uint32_t numero = 1 + (i++ * 7919u) % NombreUtilisateurs;
    TypeUtilisateurBanc u = table.Lire(numero);
    u.Nom = QStringLiteral("CHANGE%1").arg(numero);
    // The record number in the address keeps two records from sharing an e-mail, even when serie
    // restarts at a new call.
    u.Email = QStringLiteral("n%1.%2@etablissement.example").arg(numero).arg(++serie);
    if (!table.Modifier(numero, u)) state.SkipWithError("modification refusée");
  }
  // Settles the pending name entries of the shared table once the timed loop is over.
  benchmark::DoNotOptimize(table.IndexNom->GetNbArticles());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_XiModification);

// The same modification inside a transaction level committed every 100 changes.
void BM_XiModificationEnTransaction(benchmark::State& state) {
  TXiUtilisateursBanc& table = TablePleine();
  uint32_t i = 0, serie = 1000000;
  table.InitTrans();
  for (auto _ : state) {
    const uint32_t numero = 1 + (i * 7919u) % NombreUtilisateurs;
    TypeUtilisateurBanc u = table.Lire(numero);
    // The t prefix keeps these addresses apart from the n ones that BM_XiModification leaves in
    // the table.
    u.Email = QStringLiteral("t%1.%2@etablissement.example").arg(numero).arg(++serie);
    table.Modifier(numero, u);
    // i counts finished changes. With 250 passes, levels close after 100 and 200, and the Commit
    // after the loop closes the one holding the last 50.
    if (++i % 100 == 0) {
      table.Commit();
      table.InitTrans();
    }
  }
  table.Commit();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_XiModificationEnTransaction);

}  // namespace
