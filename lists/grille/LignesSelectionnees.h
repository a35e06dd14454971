#pragma once
// The selection of a list: a sorted set of data row numbers (1-based: grid
// row - FixedRows + 1), apart from the grid's current cell. These operations
// neither repaint nor notify: the list does both for the user's changes.

#include <cstdint>

#include "foundation/conteneurs/EnsemblesTries.h"

class TLignesSelectionnees {
 public:
  // The n-th selected row in ascending order (n 1-based); 0 when n <= 0 or n > count.
  int32_t GetLigneSelectionnee(int32_t n) const;
  int32_t GetNombreLignesSelectionnees() const { return FLignes.Count(); }
  // True when the row was not selected.
  bool AjouterLigneSelectionnee(int32_t n);
  // True when the row was selected.
  bool RetirerLigneSelectionnee(int32_t n);
  bool EstLigneSelectionnee(int32_t n) const;
  void ViderLignesSelectionnees() { FLignes.Clear(); }
  bool Vide() const { return FLignes.Count() == 0; }

  const TypeEnsembleCardinal& Ensemble() const { return FLignes; }
  void SetEnsemble(const TypeEnsembleCardinal& lignes) { FLignes = lignes; }

 private:
  TypeEnsembleCardinal FLignes;
};
