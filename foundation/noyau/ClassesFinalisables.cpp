#include "foundation/noyau/ClassesFinalisables.h"

#include <vector>

namespace ListeFinaliseurs {

namespace {
std::vector<TFinaliseur>& Liste() {
  static std::vector<TFinaliseur> liste;
  return liste;
}

// Runs the list at exit when the program did not do it itself.
struct TFinalisationModule {
  TFinalisationModule() { Liste(); }  // the list outlives this object
  ~TFinalisationModule() { ExecuterFinaliseurs(); }
} g_finalisationModule;
}  // namespace

void Ajouter(TFinaliseur finaliseur) { Liste().push_back(finaliseur); }

std::size_t Nombre() { return Liste().size(); }

int ExecuterFinaliseurs() {
  std::vector<TFinaliseur>& liste = Liste();
  int passesCroissantes = 0;
  while (!liste.empty()) {
    const TFinaliseur finaliseur = liste.back();
    liste.pop_back();
    const std::size_t apresRetrait = liste.size();
    try {
      finaliseur();
    } catch (...) {}
    if (liste.size() > apresRetrait && ++passesCroissantes > PassesCroissantesMax) break;
  }
  liste.clear();
  return passesCroissantes;
}

}  // namespace ListeFinaliseurs
