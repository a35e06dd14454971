// Constructing serialisable orders: each level of the class completes the
// parameter list from its class's entry, found under the meta-information
// lock. Reference in the same run: the same parameters made straight from
// the class's instanciator, found once.

#include <benchmark/benchmark.h>

#include "foundation/noyau/ObjetPossede.h"
#include "serialisation/EnregistrementSerialisation.h"
#include "serialisation/invocation/OrdresInvocation.h"
#include "serialisation/ordres/EnregistrementOrdres.h"

namespace {

// A command with four parameters of its own beside ResultatTraiter.
class TCommandeBanc : public TSerializableDerive<TCommandeBanc, TCommandeReseau> {
 public:
  static constexpr const char* NomClasse = "TCommandeBanc";
  using TSerializableDerive::TSerializableDerive;
  static QList<TInfoProprietePubliee> ProprietesPubliees() {
    return {{QStringLiteral("Numero"), TypesBase::Cardinal(), 1},
            {QStringLiteral("Nom"), TypesBase::String(), 2},
            {QStringLiteral("Rang"), TypesBase::Integer(), 3},
            {QStringLiteral("Actif"), TypesBase::Boolean(), 4}};
  }

 protected:
  void Traiter(IPtr<IResultat>&) override {}
};

void Enregistrer() {
  static const bool fait = [] {
    EnregistrerClassesSerialisation();
    EnregistrerClassesOrdres();
    TVerrouMetaInfo verrou;
    TCommandeBanc::DeclarerMetaInfoClasse();
    TOrdreInvocationService::DeclarerMetaInfoClasse();
    return true;
  }();
  (void)fait;
}

template <class T>
void Construire(benchmark::State& etat) {
  Enregistrer();
  for (auto _ : etat) {
    TObjetPossede<T> ordre = CreerPossede<T>();
    benchmark::DoNotOptimize(ordre->Parametres().size());
  }
}

// The parameters alone: the class's instanciator, found before the loop.
template <class T>
void ParametresSeuls(benchmark::State& etat) {
  Enregistrer();
  IPtr<IInstanciateurParametres> instanciateur;
  {
    TVerrouMetaInfo verrou;
    instanciateur = QueryInterfacePtr<IInstanciateurParametres>(T::DeclarerMetaInfoClasse());
  }
  for (auto _ : etat) {
    ICustomParametres parametres;
    instanciateur->Instancier(parametres);
    benchmark::DoNotOptimize(parametres.size());
  }
}

void BM_ConstruireCommandeCinqParametres(benchmark::State& etat) { Construire<TCommandeBanc>(etat); }
void BM_ConstruireOrdreInvocationService(benchmark::State& etat) { Construire<TOrdreInvocationService>(etat); }
void BM_ReferenceCinqParametresSeuls(benchmark::State& etat) { ParametresSeuls<TCommandeBanc>(etat); }
void BM_ReferenceParametreInvocationSeul(benchmark::State& etat) { ParametresSeuls<TOrdreInvocationService>(etat); }

// The entry of a class, as the formatters ask it when they write a class name.
void BM_DeclarerMetaInfoClasse(benchmark::State& etat) {
  Enregistrer();
  for (auto _ : etat) benchmark::DoNotOptimize(::DeclarerMetaInfoClasse(TCommandeBanc::ClasseStatique()).get());
}

// The lock alone, taken and left.
void BM_ReferenceVerrouMetaInfo(benchmark::State& etat) {
  Enregistrer();
  for (auto _ : etat) TVerrouMetaInfo verrou;
}

}  // namespace

BENCHMARK(BM_ConstruireCommandeCinqParametres);
BENCHMARK(BM_ReferenceCinqParametresSeuls);
BENCHMARK(BM_ConstruireOrdreInvocationService);
BENCHMARK(BM_ReferenceParametreInvocationSeul);
BENCHMARK(BM_DeclarerMetaInfoClasse);
BENCHMARK(BM_ReferenceVerrouMetaInfo);
