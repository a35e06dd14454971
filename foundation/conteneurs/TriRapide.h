#pragma once
// The quicksort of the value-type lists (not stable): middle pivot, followed
// through the exchanges; the smaller side is sorted by recursion and the
// larger one by the loop, so the depth stays logarithmic. The scans never
// leave the range, even under an inconsistent comparison.

#include <cstdint>
#include <utility>

template <class E, class Comparer>
void TriRapide(E* a, int32_t gauche, int32_t droite, const Comparer& comparer) {
  while (gauche < droite) {
    int32_t i = gauche;
    int32_t j = droite;
    int32_t p = int32_t((uint32_t(gauche) + uint32_t(droite)) >> 1);
    do {
      while (i < droite && comparer(a[i], a[p]) < 0) ++i;
      while (j > gauche && comparer(a[j], a[p]) > 0) --j;
      if (i <= j) {
        if (i != j) std::swap(a[i], a[j]);
        if (p == i) p = j;
        else if (p == j) p = i;
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - gauche < droite - i) {
      if (gauche < j) TriRapide(a, gauche, j, comparer);
      gauche = i;
    } else {
      if (i < droite) TriRapide(a, i, droite, comparer);
      droite = j;
    }
  }
}
