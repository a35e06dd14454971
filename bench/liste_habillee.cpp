// The skinned list (TBRSkinListe, offscreen, 800 × 600) over 10,000 and
// 100,000 rows of five text columns held by the bench, each measure beside
// a plain QTableView over a QAbstractTableModel of the same rows in the
// same run:
//
//   Remplissage  MettreAJourNombreLignes and the first paint;
//                reference: a model reset and render()
//   Tri          a sort cursor dropped on a column, its handler sorting the
//                row index with the user-locale comparer, the repaint;
//                reference: the model's sort() with the same comparer, render()
//   Defilement   one page down on the vertical bar, the repaint (back to the
//                top, outside the measure, at the bottom);
//                reference: one page of the view's bar, render()
//   Peinture     one page painted into a QImage at the middle of the rows;
//                reference: render() of the view there
//
// `octets_par_ligne` (on Remplissage) is the heap the list takes per row
// once filled and painted, beyond the bench's own rows.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <array>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "foundation/reflexion/Comparaisons.h"
#include "lists/liste/DessinTexte.h"
#include "lists/skinliste/SkinListe.h"

namespace {

constexpr int NombreColonnesBanc = 5;
constexpr QSize TailleBanc(800, 600);

void ApplicationBanc() {
  static int argc = 1;
  static char nom[] = "liste_habillee";
  static char* argv[] = {nom, nullptr};
  static std::unique_ptr<QApplication> application = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    return std::make_unique<QApplication>(argc, argv);
  }();
}

using TLigneBanc = std::array<QString, NombreColonnesBanc>;

// Rows such as "Dupont-Martin", "Claire", "Groupe 12", "u1234@ecole.fr", "1234".
const std::vector<TLigneBanc>& LignesBanc(int n) {
  static std::vector<TLigneBanc> lignes;
  if (int(lignes.size()) != n) {
    static const char* const familles[] = {"Dupont", "Martin", "Bernard", "Petit", "Durand", "Leroy", "Moreau",
                                           "Simon",  "Laurent", "Lefebvre", "Michel", "Garcia", "David", "Bertrand"};
    static const char* const prenoms[] = {"Claire", "Paul", "Léa", "Hugo", "Emma", "Louis", "Chloé", "Jules"};
    std::mt19937 alea(42);
    lignes.clear();
    lignes.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
      QString famille = QString::fromLatin1(familles[alea() % std::size(familles)]);
      if (alea() % 4 == 0) famille += u'-' + QString::fromLatin1(familles[alea() % std::size(familles)]);
      const auto numero = uint32_t(alea() % 10000);
      lignes.push_back({famille, QString::fromUtf8(prenoms[alea() % std::size(prenoms)]),
                        QStringLiteral("Groupe %1").arg(alea() % 50), QStringLiteral("u%1@ecole.fr").arg(numero),
                        QString::number(numero)});
    }
  }
  return lignes;
}

// The row order by a column, with the user-locale comparer.
void TrierIndex(std::vector<int32_t>& index, const std::vector<TLigneBanc>& lignes, int colonne) {
  std::stable_sort(index.begin(), index.end(), [&](int32_t a, int32_t b) {
    return ComparerTexteUtilisateur(lignes[size_t(a)][size_t(colonne)], lignes[size_t(b)][size_t(colonne)], true) < 0;
  });
}

std::vector<int32_t> IndexInitial(int n) {
  std::vector<int32_t> index(size_t(n), 0);
  std::iota(index.begin(), index.end(), 0);
  return index;
}

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// The heap in use (the sanitizer's allocator under the asan build).
size_t TasUtilise() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// The skinned list over the bench's rows; a cursor on a column sorts them.
struct TListeBanc {
  const std::vector<TLigneBanc>& Lignes;
  std::vector<int32_t> Index;
  TBRSkinListe Liste;
  QImage Image;
  explicit TListeBanc(int n) : Lignes(LignesBanc(n)), Index(IndexInitial(n)), Image(TailleBanc, QImage::Format_RGB32) {
    Liste.resize(TailleBanc);
    for (int c = 0; c < NombreColonnesBanc; ++c) {
      auto titre = [c](TTesselStringList* l, int32_t, int32_t, TListTesselDrawState, QRect r) {
        DessinerTitreColonne(*l->Canvas(), r, QStringLiteral("Colonne %1").arg(c + 1), true);
      };
      auto cellule = [this, c](TTesselStringList* l, int32_t, int32_t row, TListTesselDrawState, QRect r) {
        const size_t ligne = size_t(Index[size_t(row - l->Modele().FixedRows())]);
        DessinerTexteCellule(*l->Canvas(), r, 3, Qt::AlignLeft, Lignes[ligne][size_t(c)], 3);
      };
      Liste.Colonnes().AjouterColonneObjet(QStringLiteral("C%1").arg(c + 1), 150, titre, {}, cellule, {});
    }
    Liste.Modele().SetFixedCols(0);
    Liste.SetNombreTris(1);
    Liste.SurTrierColonnes = [this](QObject*, const TypeTrisChanges&) {
      TrierIndex(Index, Lignes, Liste.Colonnes().GetNumColParNom(Liste.GetNomColParNumTri(1)) - 1);
    };
    Liste.show();
  }
  void Peindre() {
    QPainter p(&Image);
    Liste.render(&p);
  }
  // The cursor dropped on a column, as the user does it.
  void Trier(int colonne) {
    Liste.Tris().ChoixUtilisateur = true;
    Liste.Tris().SetColonneParNom(1, QStringLiteral("C%1").arg(colonne + 1));
    Liste.Tris().ChoixUtilisateur = false;
  }
};

// The plain view's model over the same rows, sorted with the same comparer.
class TModeleBanc : public QAbstractTableModel {
 public:
  explicit TModeleBanc(const std::vector<TLigneBanc>& lignes) : FLignes(lignes) {}
  void Remplir(int n) {
    beginResetModel();
    FNombre = n;
    FIndex = IndexInitial(n);
    endResetModel();
  }
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : FNombre; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : NombreColonnesBanc; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return FLignes[size_t(FIndex[size_t(index.row())])][size_t(index.column())];
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    return QStringLiteral("Colonne %1").arg(section + 1);
  }
  void sort(int colonne, Qt::SortOrder) override {
    emit layoutAboutToBeChanged();
    TrierIndex(FIndex, FLignes, colonne);
    emit layoutChanged();
  }

 private:
  const std::vector<TLigneBanc>& FLignes;
  std::vector<int32_t> FIndex;
  int FNombre = 0;
};

struct TVueBanc {
  TModeleBanc Modele;
  QTableView Vue;
  QImage Image;
  explicit TVueBanc(int n) : Modele(LignesBanc(n)), Image(TailleBanc, QImage::Format_RGB32) {
    Vue.setModel(&Modele);
    Vue.resize(TailleBanc);
    Vue.verticalHeader()->setDefaultSectionSize(20);
    Vue.verticalHeader()->hide();
    Vue.horizontalHeader()->setDefaultSectionSize(150);
    Vue.show();
  }
  void Peindre() {
    QPainter p(&Image);
    Vue.render(&p);
  }
};

void BM_RemplissageListe(benchmark::State& state) {
  ApplicationBanc();
  const int n = int(state.range(0));
  TListeBanc l(n);
  const size_t avant = TasUtilise();
  l.Liste.Liste()->MettreAJourNombreLignes(n, 1);
  l.Peindre();
  state.counters["octets_par_ligne"] = (double(TasUtilise()) - double(avant)) / n;
  for (auto _ : state) {
    state.PauseTiming();
    l.Liste.Liste()->MettreAJourNombreLignes(0, 1);
    state.ResumeTiming();
    l.Liste.Liste()->MettreAJourNombreLignes(n, 1);
    l.Peindre();
  }
}

void BM_ReferenceRemplissageVue(benchmark::State& state) {
  ApplicationBanc();
  const int n = int(state.range(0));
  TVueBanc v(n);
  for (auto _ : state) {
    state.PauseTiming();
    v.Modele.Remplir(0);
    state.ResumeTiming();
    v.Modele.Remplir(n);
    v.Peindre();
  }
}

void BM_TriListe(benchmark::State& state) {
  ApplicationBanc();
  const int n = int(state.range(0));
  TListeBanc l(n);
  l.Liste.Liste()->MettreAJourNombreLignes(n, 1);
  l.Trier(1);
  int colonne = 0;
  for (auto _ : state) {
    l.Trier(colonne);
    l.Peindre();
    colonne = 1 - colonne;
  }
}

void BM_ReferenceTriVue(benchmark::State& state) {
  ApplicationBanc();
  const int n = int(state.range(0));
  TVueBanc v(n);
  v.Modele.Remplir(n);
  v.Modele.sort(1, Qt::AscendingOrder);
  int colonne = 0;
  for (auto _ : state) {
    v.Modele.sort(colonne, Qt::AscendingOrder);
    v.Peindre();
    colonne = 1 - colonne;
  }
}

void BM_DefilementListe(benchmark::State& state) {
  ApplicationBanc();
  const int n = int(state.range(0));
  TListeBanc l(n);
  l.Liste.Liste()->MettreAJourNombreLignes(n, 1);
  QScrollBar* barre = l.Liste.AscenseurV()->Barre();
  TModeleGrille& m = l.Liste.Modele();
  for (auto _ : state) {
    if (barre->value() >= barre->maximum()) {
      state.PauseTiming();
      l.Liste.Liste()->MoveTopLeft(m.LeftCol(), m.FixedRows());
      state.ResumeTiming();
    }
    barre->triggerAction(QAbstractSlider::SliderPageStepAdd);
    l.Peindre();
  }
}

void BM_ReferenceDefilementVue(benchmark::State& state) {
  ApplicationBanc();
  const int n = int(state.range(0));
  TVueBanc v(n);
  v.Modele.Remplir(n);
  QScrollBar* barre = v.Vue.verticalScrollBar();
  for (auto _ : state) {
    if (barre->value() >= barre->maximum()) {
      state.PauseTiming();
      barre->setValue(0);
      state.ResumeTiming();
    }
    barre->triggerAction(QAbstractSlider::SliderPageStepAdd);
    v.Peindre();
  }
}

void BM_PeintureListe(benchmark::State& state) {
  ApplicationBanc();
  const int n = int(state.range(0));
  TListeBanc l(n);
  l.Liste.Liste()->MettreAJourNombreLignes(n, 1);
  l.Liste.Liste()->MoveTopLeft(0, n / 2);
  for (auto _ : state) l.Peindre();
}

void BM_ReferencePeintureVue(benchmark::State& state) {
  ApplicationBanc();
  const int n = int(state.range(0));
  TVueBanc v(n);
  v.Modele.Remplir(n);
  v.Vue.scrollTo(v.Modele.index(n / 2, 0), QAbstractItemView::PositionAtTop);
  for (auto _ : state) v.Peindre();
}

// Each measure beside its reference, 10,000 rows before 100,000.
#define KV_BANC_LISTE(mesure, reference) \
  BENCHMARK(mesure)->Arg(10000)->Unit(benchmark::kMicrosecond); \
  BENCHMARK(reference)->Arg(10000)->Unit(benchmark::kMicrosecond); \
  BENCHMARK(mesure)->Arg(100000)->Unit(benchmark::kMicrosecond); \
  BENCHMARK(reference)->Arg(100000)->Unit(benchmark::kMicrosecond)

KV_BANC_LISTE(BM_RemplissageListe, BM_ReferenceRemplissageVue);
KV_BANC_LISTE(BM_TriListe, BM_ReferenceTriVue);
KV_BANC_LISTE(BM_DefilementListe, BM_ReferenceDefilementVue);
KV_BANC_LISTE(BM_PeintureListe, BM_ReferencePeintureVue);

}  // namespace
