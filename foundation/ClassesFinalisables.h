#pragma once
// Static classes and finalisable singletons.
//
// TClasseNonInstanciable: a class of static routines; it cannot be created.
// TClasseFinalisable<T>: a singleton holder. T::Enregistrer() appends T's
// Finaliser to the process-wide finaliser list (duplicates allowed); at exit
// ExecuterFinaliseurs() calls them, the last registered first. A finaliser
// that raises does not stop the run; one that registers again is called
// again later in the same run, and the run stops after more than 100 such
// growing passes. Main thread only.

#include <cstddef>

class TClasseNonInstanciable {
 public:
  TClasseNonInstanciable() = delete;
};

using TFinaliseur = void (*)();

namespace ListeFinaliseurs {
void Ajouter(TFinaliseur finaliseur);
std::size_t Nombre();
// Runs the finalisers now (the program calls it at exit; tests call it directly).
// Returns the number of growing passes counted.
int ExecuterFinaliseurs();
inline constexpr int PassesCroissantesMax = 100;
}  // namespace ListeFinaliseurs

template <class T>
class TClasseFinalisable : public TClasseNonInstanciable {
 public:
  static void Enregistrer() { ListeFinaliseurs::Ajouter(&T::Finaliser); }
};
