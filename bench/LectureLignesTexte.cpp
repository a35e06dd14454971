// Reading lines through the text formatter against a plain readLine() loop
// over the same bytes. The figure is the "ratio" counter of the formatter's
// run: its time per line over the plain loop's (target: 2 at most).

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <chrono>

#include "serialisation/formatters/FormateurTexte.h"

namespace {

constexpr int NombreLignes = 10000;

// Lines of the lengths the journals write: 20 to 120 bytes.
QByteArray Lignes() {
  QByteArray octets;
  for (int i = 0; i < NombreLignes; ++i)
    octets += QByteArray("  valeur ") + QByteArray::number(i) + QByteArray(10 + (i * 37) % 100, 'x') + "\r\n";
  return octets;
}

double SecondesBouclePlaine(const QByteArray& octets) {
  QBuffer flux;
  flux.setData(octets);
  flux.open(QIODevice::ReadOnly);
  const auto debut = std::chrono::steady_clock::now();
  int64_t total = 0;
  while (!flux.atEnd()) total += flux.readLine().size();
  benchmark::DoNotOptimize(total);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

void BouclePlaineReadLine(benchmark::State& etat) {
  const QByteArray octets = Lignes();
  for (auto _ : etat) etat.SetIterationTime(SecondesBouclePlaine(octets));
  etat.SetItemsProcessed(etat.iterations() * NombreLignes);
}
BENCHMARK(BouclePlaineReadLine)->UseManualTime()->Unit(benchmark::kMicrosecond);

void FormateurTexteLireString(benchmark::State& etat) {
  const QByteArray octets = Lignes();
  double formateur = 0, plaine = 0;
  for (auto _ : etat) {
    QBuffer flux;
    flux.setData(octets);
    flux.open(QIODevice::ReadOnly);
    auto lecteur = CreerPossede<TFormateurTexte>(TEncodage::UTF8().get(), true, &flux, false, QString());
    const auto debut = std::chrono::steady_clock::now();
    QString texte;
    for (int i = 0; i < NombreLignes; ++i) (void)lecteur->LireString(texte);
    const double secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    benchmark::DoNotOptimize(texte);
    etat.SetIterationTime(secondes);
    formateur += secondes;
    plaine += SecondesBouclePlaine(octets);  // the reference, in the same run
  }
  etat.SetItemsProcessed(etat.iterations() * NombreLignes);
  etat.counters["ratio"] = plaine > 0 ? formateur / plaine : 0;
}
BENCHMARK(FormateurTexteLireString)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
