/*
 * Guards a set of unsigned row numbers: zero and negative numbers are refused before the cast,
 * which would turn -1 into 4294967295, a seemingly valid row.
 */
#include "lists/grille/LignesSelectionnees.h"

int32_t TLignesSelectionnees::GetLigneSelectionnee(int32_t n) const {
  if (n <= 0 || n > FLignes.Count()) return 0;
  return int32_t(FLignes[n - 1]);
}

bool TLignesSelectionnees::AjouterLigneSelectionnee(int32_t n) { return n > 0 && FLignes.Add(uint32_t(n)); }

bool TLignesSelectionnees::RetirerLigneSelectionnee(int32_t n) { return n > 0 && FLignes.Remove(uint32_t(n)); }

bool TLignesSelectionnees::EstLigneSelectionnee(int32_t n) const { return n > 0 && FLignes.Contains(uint32_t(n)); }
