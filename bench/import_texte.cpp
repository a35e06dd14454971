// Text imports of users: a file of N lines ("login;Nom;Prénom;CAS;;M.;pwd;mail",
// a BOM, CRLF) imported by TImportUtilisateurs, simulated (every line run,
// nothing written) and real into a fresh user base, each beside a plain
// QFile::readLine() loop over the same file in the same run.
//
// Figures: "ratio" (import time over the loop's; the simulation of 100,000
// lines at most 5), "flushes" (the fdatasync/fsync calls of the real run,
// counted through the file layer: a bounded number, never one per line) and,
// on the 100,000-line runs, "sur_10000" (their time over the 10,000-line
// run's of the same kind, measured earlier in the same run: 12 at most).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>

#include "foundation/fichiers/AppelsFichier.h"
#include "import/simulation/ImportSimulation.h"
#include "import/sources/SourcesTexte.h"
#include "import/utilisateurs/ImportUtilisateurs.h"
#include "userbase/tests/BaseInitialeEssai.h"

namespace {

const QStringList ColonnesUtilisateurs = {"Login", "Nom", "Prenom", "CAS", "NewCAS", "Civ", "Pwd", "Mail"};

void PreparerBanc() {
  static bool fait = false;
  if (fait) return;
  fait = true;
  static int argc = 1;
  static char nom[] = "import_texte";
  static char* argv[] = {nom, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static std::unique_ptr<QApplication> application = std::make_unique<QApplication>(argc, argv);
  TServicesUTIEssai::Enregistrer();
}

// The file of `lignes` users, written once per size in a temporary folder.
QString FichierLignes(int lignes) {
  static QTemporaryDir dossier;
  static std::map<int, QString> fichiers;
  auto& chemin = fichiers[lignes];
  if (!chemin.isEmpty()) return chemin;
  chemin = dossier.filePath(QStringLiteral("utilisateurs-%1.csv").arg(lignes));
  QFile f(chemin);
  f.open(QIODevice::WriteOnly);
  QByteArray octets("\xEF\xBB\xBF");
  for (int i = 0; i < lignes; ++i)
    octets += QStringLiteral("login%1;Nom%1;Prénom;CAS%1;;M.;pwd;u%1@ecole.fr\r\n").arg(i).toUtf8();
  f.write(octets);
  return chemin;
}

// The reference: a plain readLine() loop over the file.
double SecondesBouclePlaine(const QString& chemin) {
  const auto debut = std::chrono::steady_clock::now();
  QFile f(chemin);
  f.open(QIODevice::ReadOnly);
  int64_t total = 0;
  while (!f.atEnd()) total += f.readLine().size();
  benchmark::DoNotOptimize(total);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

// The system's calls, the syncs counted.
class TAppelsComptes : public TAppelsFichier {
 public:
  std::atomic<int64_t> Syncs{0};
  int SynchroniserDonnees(int descripteur) override {
    ++Syncs;
    return TAppelsFichier::SynchroniserDonnees(descripteur);
  }
  int Synchroniser(int descripteur) override {
    ++Syncs;
    return TAppelsFichier::Synchroniser(descripteur);
  }
};

struct TResultatImport {
  double Secondes = 0;
  int32_t Acceptes = 0;
  int32_t Crees = 0;
  int64_t Syncs = 0;
};

// One import of the file into a fresh base (the base's making not timed).
TResultatImport Importer(const QString& chemin, bool simulation) {
  TBaseInitialeEssai base(true);
  auto vue = TViewImportExportBase::Creer<TViewImportBaseUtilisateurs>();
  vue->SetTableActive(0);
  auto& import = *static_cast<TImportUtilisateurs*>(vue->Table());
  const int32_t avant = base.Base->Utilisateurs().IndexLogin()->GetNbArticles();
  TAppelsComptes appels;
  TResultatImport r;
  {
    QFile flux(chemin);
    flux.open(QIODevice::ReadOnly);
    InstallerAppelsFichier(&appels);
    const auto debut = std::chrono::steady_clock::now();
    TSourceImportTxt source(flux, u';', 0, nullptr);
    std::unique_ptr<TCorrespondanceImport> colonnes;
    source.InitialiserCorrespondance(colonnes);
    TCorrespondanceImport correspondance(true);
    for (qsizetype i = 0; i < ColonnesUtilisateurs.size(); ++i)
      correspondance.Associer(QString::number(i + 1), static_cast<TImport&>(import).GetChampParPath(
                                                          import.GetPathChampParNomRef(ColonnesUtilisateurs[i])));
    import.SetEnSimulation(simulation);
    const auto handler = import.HandlerComptage(
        [](TypeCodeValidationImportExport, TObjetImportExport*, EExceptionImportExport*, int32_t,
           const TStringDynArray&) {});
    r.Acceptes = import.LancerImport(source, correspondance, handler);
    r.Secondes = std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    InstallerAppelsFichier(nullptr);
    import.SetEnSimulation(false);
  }
  r.Syncs = appels.Syncs.load();
  r.Crees = base.Base->Utilisateurs().IndexLogin()->GetNbArticles() - avant;
  return r;
}

// The time per run of each kind and size, for the 100,000-line runs' "sur_10000".
std::map<std::pair<bool, int>, double>& TempsParRun() {
  static std::map<std::pair<bool, int>, double> temps;
  return temps;
}

void ImportTexte(benchmark::State& etat, bool simulation) {
  PreparerBanc();
  const int lignes = static_cast<int>(etat.range(0));
  const QString chemin = FichierLignes(lignes);
  double import = 0, plaine = 0;
  TResultatImport dernier;
  for (auto _ : etat) {
    dernier = Importer(chemin, simulation);
    if (dernier.Acceptes != lignes || dernier.Crees != (simulation ? 0 : lignes)) {
      etat.SkipWithError("lines refused or base not as expected");
      return;
    }
    etat.SetIterationTime(dernier.Secondes);
    import += dernier.Secondes;
    plaine += SecondesBouclePlaine(chemin);  // the reference, in the same run
  }
  const double parRun = import / static_cast<double>(etat.iterations());
  etat.SetItemsProcessed(etat.iterations() * lignes);
  etat.counters["ratio"] = plaine > 0 ? import / plaine : 0;
  etat.counters["us_boucle"] = plaine * 1e6 / static_cast<double>(etat.iterations());
  etat.counters["flushes"] = static_cast<double>(dernier.Syncs);
  TempsParRun()[{simulation, lignes}] = parRun;
  if (lignes == 100000) {
    const auto dix = TempsParRun().find({simulation, 10000});
    if (dix != TempsParRun().end() && dix->second > 0) etat.counters["sur_10000"] = parRun / dix->second;
  }
}

void BouclePlaineReadLine(benchmark::State& etat) {
  const QString chemin = FichierLignes(static_cast<int>(etat.range(0)));
  for (auto _ : etat) etat.SetIterationTime(SecondesBouclePlaine(chemin));
  etat.SetItemsProcessed(etat.iterations() * etat.range(0));
}
BENCHMARK(BouclePlaineReadLine)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

void SimulationImportTexte(benchmark::State& etat) { ImportTexte(etat, true); }
BENCHMARK(SimulationImportTexte)->Arg(10000)->Arg(100000)->Iterations(3)->UseManualTime()->Unit(
    benchmark::kMillisecond);

void ReelImportTexte(benchmark::State& etat) { ImportTexte(etat, false); }
BENCHMARK(ReelImportTexte)->Arg(10000)->Arg(100000)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
