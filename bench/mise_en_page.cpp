// 500 A4 pages of 60 lines at 600 dpi laid out by the report engine: a
// printable prints one line per block, its text drawn in the row's height
// at the left of the row; the pages are recorded drawings (QPicture). The
// reference in the same run draws the same lines with a plain QPainter loop
// on the same page pictures. Counters: pages_par_s, and for the engine the
// bytes of recorded drawing per page.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <QPicture>
#include <memory>

#include "printing/etats/CibleMemoire.h"

namespace {

constexpr int PagesBanc = 500;
constexpr int LignesParPage = 60;
constexpr int PppBanc = 600;

QString TexteLigne(int i) { return QString("Ligne %1 : lundi 8h, mathématiques, salle %2").arg(i).arg(100 + i % 60); }

void ApplicationBanc() {
  static int argc = 1;
  static char nom[] = "mise_en_page";
  static char* argv[] = {nom, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static std::unique_ptr<QGuiApplication> application = std::make_unique<QGuiApplication>(argc, argv);
  // The font database is loaded once, outside both measures: the first
  // benchmark would otherwise pay it alone.
  static const bool prete = [] {
    QPicture page;
    QPainter painter(&page);
    painter.setFont(QFont(QStringLiteral("Arial")));
    painter.drawText(0, 0, TexteLigne(0));
    return true;
  }();
  (void)prete;
}


// One line per element, 60 rows to the page.
class TImprimableLignes : public TImprimable {
 public:
  TImprimableLignes(TRapport* rapport, int nombre) : TImprimable(rapport), FRapport(rapport), FNombre(nombre) {
    SetOptions(std::make_unique<TOptionsImprimable>());
    Options().FGouttieresBlocs = TGouttieres(0, 0);
  }
  void Initialiser() override {
    TImprimable::Initialiser();
    FLigne = 0;
  }
  void DefinirBloc(bool nouvellePage, bool renvois, TypeOptionsBloc& options, QSize& taille) override {
    TImprimable::DefinirBloc(nouvellePage, renvois, options, taille);
    const QSize zone = FRapport->TaillePage();
    FHauteurLigne = zone.height() / LignesParPage;
    taille = QSize(zone.width(), FHauteurLigne);
  }
  bool Imprimer(TBlocImpression& bloc, bool) override {
    TCanvas& c = *bloc.Canvas();
    c.Font.Height = -(FHauteurLigne * 3 / 4);
    TDessinImp::EcrireTexte(c, bloc.Rect(), TexteLigne(FLigne), 0, 2, false, QString());
    bloc.AvancerLigneRef(1, true);
    return true;
  }
  void Avancer() override { ++FLigne; }
  bool EstEpuise() override { return FLigne >= FNombre; }

 private:
  TRapport* FRapport;
  int FNombre;
  int FLigne = 0;
  int FHauteurLigne = 1;
};

void BM_MoteurMiseEnPage(benchmark::State& state) {
  ApplicationBanc();
  int64_t octets = 0;
  int pages = 0;
  for (auto _ : state) {
    TRapport rapport;
    TCibleMemoire cible(&rapport, TCibleMemoire::FeuilleA4(PppBanc), PppBanc);
    rapport.SetCibleRapport(&cible, TypeCibleRapport::impCibleAucune);
    rapport.Options().FOrientation = TPrinterOrientation::poPortrait;
    new TImprimableLignes(&rapport, PagesBanc * LignesParPage);
    rapport.GenererPages();
    rapport.ValiderGenerationPage();
    pages = rapport.NumeroDernierePage();
    octets = 0;
    for (int i = 1; i <= pages; ++i) octets += rapport.GetPageApercu(i)->size();
    rapport.LibererPages();
  }
  if (pages != PagesBanc) state.SkipWithError("unexpected page count");
  state.counters["pages_par_s"] = benchmark::Counter(PagesBanc, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["octets_par_page"] = double(octets) / std::max(1, pages);
}
BENCHMARK(BM_MoteurMiseEnPage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same lines, in the same page area, straight through QPainter.
void BM_ReferenceBouclePainter(benchmark::State& state) {
  ApplicationBanc();
  const QSize feuille = TCibleMemoire::FeuilleA4(PppBanc);
  const int marge = 236;
  const QRect zone(marge, marge + 67, feuille.width() - 2 * marge, feuille.height() - 2 * marge - 67 - 71);
  const int hauteurLigne = zone.height() / LignesParPage;
  QFont police("Arial");
  police.setPixelSize(hauteurLigne * 3 / 4);
  for (auto _ : state) {
    std::vector<std::unique_ptr<TMetafile>> pages;
    int ligne = 0;
    for (int p = 0; p < PagesBanc; ++p) {
      pages.push_back(std::make_unique<TMetafile>(feuille, QSize(PppBanc, PppBanc)));
      QPainter painter(pages.back().get());
      painter.setFont(police);
      const QFontMetrics mesures(police, pages.back().get());
      for (int i = 0; i < LignesParPage; ++i, ++ligne) {
        const int haut = zone.top() + i * hauteurLigne;
        painter.drawText(zone.left(), haut + (hauteurLigne - mesures.height()) / 2 + mesures.ascent(),
                         TexteLigne(ligne));
      }
    }
    benchmark::DoNotOptimize(pages.data());
  }
  state.counters["pages_par_s"] = benchmark::Counter(PagesBanc, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReferenceBouclePainter)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
