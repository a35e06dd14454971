// One step of the indeterminate gauge on a 400 × 16 gauge: the group moved
// by a pixel and the drawing area (396 × 12) drawn off screen, with the red
// squares and with the picture strip; the widget's own step (the same, and
// its repaint asked). Reference in the same run: a plain fill of the same
// image. The timer runs a step every 10 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <memory>

#include "controls/patience/EtapesJauge.h"
#include "controls/patience/GaugeInfinie.h"

namespace {

constexpr int LargeurJaugeBanc = 400;
constexpr int HauteurJaugeBanc = 16;

TEtapesJauge EtapesBanc() {
  TEtapesJauge etapes;
  etapes.Configurer(LargeurJaugeBanc, HauteurJaugeBanc - 4, HauteurJaugeBanc - 4, 3);
  etapes.Recommencer();
  return etapes;
}

void BM_PasJaugeCarres(benchmark::State& state) {
  TEtapesJauge etapes = EtapesBanc();
  QImage image;
  for (auto _ : state) {
    etapes.Avancer();
    etapes.Dessiner(image, 0xFFFFFF, 0x0000FF, nullptr, 0xFF00FF);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_PasJaugeCarres);

void BM_PasJaugeBande(benchmark::State& state) {
  TEtapesJauge etapes = EtapesBanc();
  QImage element(12, 12, QImage::Format_RGB32);
  element.fill(0xFF0000FFu);
  const QImage bande = TEtapesJauge::Bande(element, 3, 0xFF00FF);
  QImage image;
  for (auto _ : state) {
    etapes.Avancer();
    etapes.Dessiner(image, 0xFFFFFF, 0x0000FF, &bande, 0xFF00FF);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_PasJaugeBande);

// The widget's step, offscreen, with the program's picture.
void BM_PasWidgetJauge(benchmark::State& state) {
  static int argc = 1;
  static char nom[] = "jauge_infinie";
  static char* argv[] = {nom, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static std::unique_ptr<QApplication> application = std::make_unique<QApplication>(argc, argv);
  TBRGaugeInfinie jauge;
  jauge.resize(LargeurJaugeBanc, HauteurJaugeBanc);
  jauge.SetStartAuto(false);
  jauge.Demarrer();
  for (auto _ : state) jauge.Pas();
  jauge.Arreter();
}
BENCHMARK(BM_PasWidgetJauge);

void BM_ReferenceRemplissage(benchmark::State& state) {
  QImage image(LargeurJaugeBanc - 4, HauteurJaugeBanc - 4, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(0xFFFFFFFFu);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_ReferenceRemplissage);

}  // namespace
