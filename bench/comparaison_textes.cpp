// The user-locale text comparison on names of about 20 characters, as the
// binary search of a sorted index makes it. Reference in the same run: the
// same comparisons through a French QCollator of the same settings.

#include <benchmark/benchmark.h>

#include <QCollator>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

#include "foundation/reflexion/Comparaisons.h"

namespace {

constexpr int NombreNoms = 100000;

QCollator CollateurBanc(bool sansCasse) {
  QCollator c(QLocale(QLocale::French, QLocale::France));
  c.setCaseSensitivity(sansCasse ? Qt::CaseInsensitive : Qt::CaseSensitive);
  return c;
}

// "Dupont-Martin Claire 1234"-like names, sorted without case.
const std::vector<QString>& Noms() {
  static const std::vector<QString> noms = [] {
    const char* familles[] = {"Dupont", "Martin", "Bernard", "Durand",   "Lefebvre", "Moreau",  "Laurent",  "Simon",
                              "Michel", "Garcia", "David",   "Bertrand", "Roux",     "Vincent", "Fournier", "Morel"};
    const char* prenoms[] = {"Claire", "Louis", "Emma", "Hugo", "Jade", "Nathan", "Lina", "Paul", "Zoe", "Adam"};
    std::mt19937 alea(2012);
    std::vector<QString> v;
    v.reserve(NombreNoms);
    for (int i = 0; i < NombreNoms; ++i) {
      QString nom = QString::fromLatin1(familles[alea() % std::size(familles)]);
      if (alea() % 4 == 0) nom += u'-' + QString::fromLatin1(familles[alea() % std::size(familles)]);
      nom += u' ' + QString::fromLatin1(prenoms[alea() % std::size(prenoms)]) + u' ' + QString::number(alea() % 10000);
      v.push_back(nom);
    }
    std::sort(v.begin(), v.end(),
              [](const QString& a, const QString& b) { return ComparerTexteUtilisateur(a, b, true) < 0; });
    return v;
  }();
  return noms;
}

// Pairs of names: half drawn apart (they differ early), half neighbours in
// the sorted list (they share a prefix), as the last steps of a search.
std::vector<std::pair<QString, QString>> Paires(int nombre) {
  const auto& noms = Noms();
  std::mt19937 alea(1998);
  std::vector<std::pair<QString, QString>> v;
  for (int i = 0; i < nombre; ++i) {
    const std::size_t a = alea() % (noms.size() - 8);
    const std::size_t b = i % 2 ? a + 1 + alea() % 7 : alea() % noms.size();
    v.emplace_back(noms[a], noms[b]);
  }
  return v;
}

// range(1) pairs compared in turn: 64 stay in the cache, 4096 do not.
template <class FComparer>
void ComparerPaires(benchmark::State& etat, FComparer comparer) {
  const auto paires = Paires(static_cast<int>(etat.range(1)));
  int64_t comparaisons = 0;
  for (auto _ : etat) {
    int somme = 0;
    for (const auto& [a, b] : paires) somme += comparer(a, b);
    benchmark::DoNotOptimize(somme);
    comparaisons += static_cast<int64_t>(paires.size());
  }
  etat.counters["par_comparaison"] =
      benchmark::Counter(static_cast<double>(comparaisons), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// par_rangs: 1 when this thread compares printable ASCII by its table.
void BM_ComparerTexteUtilisateur(benchmark::State& etat) {
  const bool sansCasse = etat.range(0) != 0;
  const QCollator reference = CollateurBanc(sansCasse);
  for (const auto& [a, b] : Paires(static_cast<int>(etat.range(1)))) {
    const int r = reference.compare(a, b);
    if (ComparerTexteUtilisateur(a, b, sansCasse) != (r < 0 ? -1 : (r > 0 ? 1 : 0))) {
      etat.SkipWithError("the collator orders a pair otherwise");
      return;
    }
  }
  etat.counters["par_rangs"] = ComparaisonAsciiParRangs(sansCasse) ? 1 : 0;
  ComparerPaires(etat, [&](const QString& a, const QString& b) { return ComparerTexteUtilisateur(a, b, sansCasse); });
}
BENCHMARK(BM_ComparerTexteUtilisateur)->ArgNames({"sansCasse", "paires"})->ArgsProduct({{0, 1}, {64, 4096}});

void BM_ReferenceCollateur(benchmark::State& etat) {
  const QCollator collateur = CollateurBanc(etat.range(0) != 0);
  ComparerPaires(etat, [&](const QString& a, const QString& b) { return collateur.compare(a, b); });
}
BENCHMARK(BM_ReferenceCollateur)->ArgNames({"sansCasse", "paires"})->ArgsProduct({{0, 1}, {64, 4096}});

// One lower_bound among the 100,000 sorted names (17 comparisons).
template <class FComparer>
void Rechercher(benchmark::State& etat, FComparer comparer) {
  const auto& noms = Noms();
  const auto paires = Paires(4096);
  std::size_t k = 0;
  int64_t comparaisons = 0;
  for (auto _ : etat) {
    const QString& cherche = paires[k++ % paires.size()].first;
    const auto place = std::lower_bound(noms.begin(), noms.end(), cherche, [&](const QString& a, const QString& b) {
      ++comparaisons;
      return comparer(a, b) < 0;
    });
    benchmark::DoNotOptimize(place);
  }
  etat.counters["par_comparaison"] =
      benchmark::Counter(static_cast<double>(comparaisons), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RechercheDichotomique(benchmark::State& etat) {
  Rechercher(etat, [](const QString& a, const QString& b) { return ComparerTexteUtilisateur(a, b, true); });
}
BENCHMARK(BM_RechercheDichotomique);

void BM_ReferenceRechercheCollateur(benchmark::State& etat) {
  const QCollator collateur = CollateurBanc(true);
  Rechercher(etat, [&](const QString& a, const QString& b) { return collateur.compare(a, b); });
}
BENCHMARK(BM_ReferenceRechercheCollateur);

// What a thread pays once per mode: the table built and checked.
void BM_ConstruireTableRangs(benchmark::State& etat) {
  const QCollator collateur = CollateurBanc(etat.range(0) != 0);
  for (auto _ : etat) benchmark::DoNotOptimize(VerifierRangsAscii(collateur));
}
BENCHMARK(BM_ConstruireTableRangs)->ArgName("sansCasse")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
