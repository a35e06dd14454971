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
#include <memory>
#include <utility>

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

// The usual holder: one process-wide `Objet`, created on first use and
// registered then, freed by the finaliser run (and created anew if used again).
//   class TSingletonPile : public TSingletonDe<TSingletonPile, TPile> {};
template <class Holder, class Objet>
class TSingletonDe : public TClasseFinalisable<Holder> {
 public:
  static Objet& Instance() {
    Objet*& instance = Stockage();
    if (!instance) {
      instance = new Objet();
      TClasseFinalisable<Holder>::Enregistrer();
    }
    return *instance;
  }
  static bool Existe() { return Stockage() != nullptr; }
  static void Finaliser() {
    // Taken out first: the object's destructor may use the holder again.
    std::unique_ptr<Objet> ancien(std::exchange(Stockage(), nullptr));
  }

 private:
  // A plain pointer: no static destructor frees the object behind the
  // finaliser run's back (statics made after the run's own go first).
  static Objet*& Stockage() {
    static Objet* instance = nullptr;
    return instance;
  }
};
