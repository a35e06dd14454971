/*
 * Sorts a range of an array in place. The entry points of TMergeSort check the bounds and pass to
 * TrierPlage, which cuts the range into ascending runs from left to right and pushes them on the
 * stack of a TTimSort. Only neighbouring runs are merged, and ties go to the left run, which is
 * what keeps the sort stable. FusionnerA first trims the parts already in place, then merges from
 * the side whose run is shorter, so the temporary buffer stays small. The buffer, the run stack
 * and FMinGallop last for one sort.
 */
#pragma once
// TMergeSort: the stable run-based merge sort with galloping (TimSort), over
// an array of trivially copyable elements and a comparison (data, a, b) that
// answers a negative, zero or positive integer.
//
// Runs shorter than the minimum run length (from the count, threshold 32)
// are extended by binary insertion; runs wait on a stack and are merged while
// the stack's invariants fail; a merge gallops after 7 consecutive wins of one
// side (minGallop, adapted as it goes). A comparison that breaks its contract
// raises "Comparison method violates its general contract!" or leaves the
// elements in some order; it never makes the sort read or write outside the
// range. Bad bounds raise "fromIndex > toIndex", "fromIndex < 0" or
// "toIndex > arrayLen". Include only where a sort is done.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "foundation/conteneurs/TriFusionOutils.h"

namespace detail_tri_fusion {

inline constexpr int32_t SeuilFusion = 32;
inline constexpr int32_t MinGallopInitial = 7;
// This space lies inside the TTimSort object, a local of TrierPlage: with 16-byte elements it
// takes 4096 bytes of stack.
inline constexpr int32_t ElementsSurLaPile = 256;

// The next exponential-search offset (1, 3, 7...), capped at `maximum` before it overflows.
inline int32_t OffsetSuivant(int32_t ofs, int32_t maximum) { return ofs > (INT32_MAX - 1) / 2 ? maximum : ofs * 2 + 1; }

template <class T, class Comparer>
class TTimSort {
 public:
  TTimSort(T* tableau, Comparer& comparer) : a(tableau), c(comparer), FTampon(FZone, ElementsSurLaPile) {}

  // Needs lo < hi. Returns the length of the run that starts at lo, leaving it ascending: 5 3 1 4
  // becomes 1 3 5 4 and gives 3.
  static int32_t LongueurSequenceMontante(T* tab, int32_t lo, int32_t hi, Comparer& cmp) {
    int32_t runHi = lo + 1;
    if (runHi == hi) return 1;
    // A descending run must be strict. If equal elements were let in, the reversal below would
    // swap their order and the sort would no longer be stable.
    if (cmp(tab[runHi++], tab[lo]) < 0) {
      while (runHi < hi && cmp(tab[runHi], tab[runHi - 1]) < 0) ++runHi;
      for (int32_t i = lo, j = runHi - 1; i < j; ++i, --j) {
        const T t = tab[i];
        tab[i] = tab[j];
        tab[j] = t;
      }
    } else {
      while (runHi < hi && cmp(tab[runHi], tab[runHi - 1]) >= 0) ++runHi;
    }
    return runHi - lo;
  }

  // Expects tab[lo..debut) to be sorted and inserts the elements from debut on, one by one.
  static void TriInsertionBinaire(T* tab, int32_t lo, int32_t hi, int32_t debut, Comparer& cmp) {
    if (debut == lo) ++debut;
    for (; debut < hi; ++debut) {
      const T pivot = tab[debut];
      int32_t gauche = lo, droite = debut;
      while (gauche < droite) {
        const int32_t milieu = int32_t(uint32_t(gauche + droite) >> 1);
        // An equal element sends the search to the right, so the pivot lands after its equals:
        // inserting 3 into 1 3 5 gives index 2.
        if (cmp(pivot, tab[milieu]) < 0) droite = milieu;
        else gauche = milieu + 1;
      }
      std::memmove(static_cast<void*>(tab + gauche + 1), tab + gauche, std::size_t(debut - gauche) * sizeof(T));
      tab[gauche] = pivot;
    }
  }

  void Empiler(int32_t debut, int32_t longueur) { EmpilerSequence(FPile, debut, longueur); }

  void FusionnerTantQueNecessaire() {
    auto& L = FPile.Longueurs;
    while (FPile.Nombre > 1) {
      int32_t n = FPile.Nombre - 2;
      if (n > 0 && L[n - 1] <= L[n] + L[n + 1]) {
        // The middle run joins the shorter of its two neighbours. With lengths 10, 20, 30 the 10
        // and 20 merge first, leaving 30, 30, which the next turn merges into 60.
        if (L[n - 1] < L[n + 1]) --n;
        FusionnerA(n);
      } else if (L[n] <= L[n + 1]) {
        FusionnerA(n);
      } else {
        break;
      }
    }
  }

  // Called once all runs are pushed: merges whatever the lengths are, until a single run covers
  // the range.
  void FusionnerTout() {
    auto& L = FPile.Longueurs;
    while (FPile.Nombre > 1) {
      int32_t n = FPile.Nombre - 2;
      if (n > 0 && L[n - 1] < L[n + 1]) --n;
      FusionnerA(n);
    }
  }

 private:
  void FusionnerA(int32_t i) {
    auto& B = FPile.Debuts;
    auto& L = FPile.Longueurs;
    int32_t base1 = B[i], len1 = L[i];
    const int32_t base2 = B[i + 1];
    int32_t len2 = L[i + 1];
    L[i] = len1 + len2;
    // When the merged pair lies under the top run, that run slides down into the freed entry.
    if (i == FPile.Nombre - 3) {
      B[i + 1] = B[i + 2];
      L[i + 1] = L[i + 2];
    }
    --FPile.Nombre;
    // Elements of the first run not above the second run's first one are already in place. For 1 2
    // 6 8 and 3 5 9, k is 2; the next search then drops the 9, and only 6 8 and 3 5 get merged.
    const int32_t k = GallopDroite(a[base2], a, base1, len1, 0);
    base1 += k;
    len1 -= k;
    if (len1 == 0) return;
    len2 = GallopGauche(a[base1 + len1 - 1], a, base2, len2, len2 - 1);
    if (len2 == 0) return;
    // After the trimming, the smallest element left is the first of run 2 and the greatest is the
    // last of run 1. Both merges rely on this for their first move and their ending.
    if (len1 <= len2) FusionnerBas(base1, len1, base2, len2);
    else FusionnerHaut(base1, len1, base2, len2);
  }

  // The leftmost place of `cle` among t[base..base+len), searched from `hint`.
  int32_t GallopGauche(const T cle, const T* t, int32_t base, int32_t len, int32_t hint) {
    // Steps away from hint in growing offsets, then searches the last gap by halves. In 1 3 5 7 9
    // 11 with key 8 and hint 0 it tries offsets 1 and 3, caps 7 to 6, and finds 4 between them.
    int32_t lastOfs = 0, ofs = 1;
    if (c(cle, t[base + hint]) > 0) {
      const int32_t maxOfs = len - hint;
      while (ofs < maxOfs && c(cle, t[base + hint + ofs]) > 0) {
        lastOfs = ofs;
        ofs = OffsetSuivant(ofs, maxOfs);
      }
      if (ofs > maxOfs) ofs = maxOfs;
      lastOfs += hint;
      ofs += hint;
    } else {
      const int32_t maxOfs = hint + 1;
      while (ofs < maxOfs && c(cle, t[base + hint - ofs]) <= 0) {
        lastOfs = ofs;
        ofs = OffsetSuivant(ofs, maxOfs);
      }
      if (ofs > maxOfs) ofs = maxOfs;
      // Walking left, the offsets count back from hint, so they swap ends when turned into
      // indexes. Reaching the start gives lastOfs -1, which the increment below makes 0.
      const int32_t tmp = lastOfs;
      lastOfs = hint - ofs;
      ofs = hint - tmp;
    }
    // From here on, everything before lastOfs is below the key and everything from ofs on is not.
    ++lastOfs;
    while (lastOfs < ofs) {
      const int32_t m = lastOfs + int32_t(uint32_t(ofs - lastOfs) >> 1);
      if (c(cle, t[base + m]) > 0) lastOfs = m + 1;
      else ofs = m;
    }
    return ofs;
  }

  // The rightmost place of `cle` among t[base..base+len), searched from `hint`.
  int32_t GallopDroite(const T cle, const T* t, int32_t base, int32_t len, int32_t hint) {
    // Mirror of GallopGauche, but equals stay on the left of the result: for key 3 in 1 3 3 5 this
    // returns 3 where GallopGauche returns 1.
    int32_t ofs = 1, lastOfs = 0;
    if (c(cle, t[base + hint]) < 0) {
      const int32_t maxOfs = hint + 1;
      while (ofs < maxOfs && c(cle, t[base + hint - ofs]) < 0) {
        lastOfs = ofs;
        ofs = OffsetSuivant(ofs, maxOfs);
      }
      if (ofs > maxOfs) ofs = maxOfs;
      const int32_t tmp = lastOfs;
      lastOfs = hint - ofs;
      ofs = hint - tmp;
    } else {
      const int32_t maxOfs = len - hint;
      while (ofs < maxOfs && c(cle, t[base + hint + ofs]) >= 0) {
        lastOfs = ofs;
        ofs = OffsetSuivant(ofs, maxOfs);
      }
      if (ofs > maxOfs) ofs = maxOfs;
      lastOfs += hint;
      ofs += hint;
    }
    ++lastOfs;
    while (lastOfs < ofs) {
      const int32_t m = lastOfs + int32_t(uint32_t(ofs - lastOfs) >> 1);
      if (c(cle, t[base + m]) < 0) ofs = m;
      else lastOfs = m + 1;
    }
    return ofs;
  }

  // The pointer is taken after the capacity is assured, so each merge must ask for it again
  // instead of keeping an earlier one.
  T* Temporaire(int32_t minimum) {
    AssurerCapaciteTamponFusion(FTampon, minimum, int32_t(sizeof(T)));
    return static_cast<T*>(FTampon.Pointeur());
  }
  static void Copier(T* vers, const T* depuis, int32_t n) {
    if (n > 0) std::memmove(static_cast<void*>(vers), depuis, std::size_t(n) * sizeof(T));
  }

  // Run 1 moves to the buffer and the result is written from the left. The gap between dest and
  // cursor2 equals len1, so no unread element of run 2 is overwritten.
  void FusionnerBas(int32_t base1, int32_t len1, int32_t base2, int32_t len2) {
    T* tmp = Temporaire(len1);
    int32_t cursor1 = 0, cursor2 = base2, dest = base1;
    Copier(tmp, a + base1, len1);
    a[dest++] = a[cursor2++];
    if (--len2 == 0) {
      Copier(a + dest, tmp + cursor1, len1);
      return;
    }
    // The one element left of run 1 is the greatest of all, so the rest of run 2 slides down and
    // it goes last.
    if (len1 == 1) {
      Copier(a + dest, a + cursor2, len2);
      a[dest + len2] = tmp[cursor1];
      return;
    }
    int32_t minGallop = FMinGallop;
    while (true) {
      int32_t count1 = 0, count2 = 0;
      bool fin = false;
      do {
        // Run 2 wins only when strictly smaller; a tie takes the run 1 element first.
        if (c(a[cursor2], tmp[cursor1]) < 0) {
          a[dest++] = a[cursor2++];
          ++count2;
          count1 = 0;
          if (--len2 == 0) fin = true;
        } else {
          a[dest++] = tmp[cursor1++];
          ++count1;
          count2 = 0;
          if (--len1 == 1) fin = true;
        }
      } while (!fin && (count1 | count2) < minGallop);
      if (fin) break;
      do {
        // Gallop mode moves whole blocks: first the run 1 elements not above the next of run 2,
        // then the run 2 elements below the next of run 1.
        count1 = GallopDroite(a[cursor2], tmp, cursor1, len1, 0);
        if (count1 != 0) {
          Copier(a + dest, tmp + cursor1, count1);
          dest += count1;
          cursor1 += count1;
          len1 -= count1;
          if (len1 <= 1) {
            fin = true;
            break;
          }
        }
        a[dest++] = a[cursor2++];
        if (--len2 == 0) {
          fin = true;
          break;
        }
        count2 = GallopGauche(tmp[cursor1], a, cursor2, len2, 0);
        if (count2 != 0) {
          Copier(a + dest, a + cursor2, count2);
          dest += count2;
          cursor2 += count2;
          len2 -= count2;
          if (len2 == 0) {
            fin = true;
            break;
          }
        }
        a[dest++] = tmp[cursor1++];
        if (--len1 == 1) {
          fin = true;
          break;
        }
        // Each full round makes galloping easier to enter again, and leaving it costs 2: from 7,
        // three rounds give 4, then 6.
        --minGallop;
      } while (count1 >= MinGallopInitial || count2 >= MinGallopInitial);
      if (fin) break;
      if (minGallop < 0) minGallop = 0;
      minGallop += 2;
    }
    FMinGallop = minGallop < 1 ? 1 : minGallop;
    if (len1 == 1) {
      Copier(a + dest, a + cursor2, len2);
      a[dest + len2] = tmp[cursor1];
    } else if (len1 == 0) {
      LeverErreurContratComparaison();
    } else {
      Copier(a + dest, tmp + cursor1, len1);
    }
  }

  // Run 2 moves to the buffer and the result is written from the right, with dest ahead of cursor1
  // by len2.
  void FusionnerHaut(int32_t base1, int32_t len1, int32_t base2, int32_t len2) {
    T* tmp = Temporaire(len2);
    Copier(tmp, a + base2, len2);
    int32_t cursor1 = base1 + len1 - 1, cursor2 = len2 - 1, dest = base2 + len2 - 1;
    a[dest--] = a[cursor1--];
    if (--len1 == 0) {
      Copier(a + dest - (len2 - 1), tmp, len2);
      return;
    }
    if (len2 == 1) {
      dest -= len1;
      cursor1 -= len1;
      Copier(a + dest + 1, a + cursor1 + 1, len1);
      a[dest] = tmp[cursor2];
      return;
    }
    int32_t minGallop = FMinGallop;
    while (true) {
      int32_t count1 = 0, count2 = 0;
      bool fin = false;
      do {
        // On a tie the run 2 element is written first, which puts it to the right of its equal.
        if (c(tmp[cursor2], a[cursor1]) < 0) {
          a[dest--] = a[cursor1--];
          ++count1;
          count2 = 0;
          if (--len1 == 0) fin = true;
        } else {
          a[dest--] = tmp[cursor2--];
          ++count2;
          count1 = 0;
          if (--len2 == 1) fin = true;
        }
      } while (!fin && (count1 | count2) < minGallop);
      if (fin) break;
      do {
        // GallopDroite gives the count of run 1 elements that stay, so the difference is the block
        // that moves right.
        count1 = len1 - GallopDroite(tmp[cursor2], a, base1, len1, len1 - 1);
        if (count1 != 0) {
          dest -= count1;
          cursor1 -= count1;
          len1 -= count1;
          Copier(a + dest + 1, a + cursor1 + 1, count1);
          if (len1 == 0) {
            fin = true;
            break;
          }
        }
        a[dest--] = tmp[cursor2--];
        if (--len2 == 1) {
          fin = true;
          break;
        }
        count2 = len2 - GallopGauche(a[cursor1], tmp, 0, len2, len2 - 1);
        if (count2 != 0) {
          dest -= count2;
          cursor2 -= count2;
          len2 -= count2;
          Copier(a + dest + 1, tmp + cursor2 + 1, count2);
          if (len2 <= 1) {
            fin = true;
            break;
          }
        }
        a[dest--] = a[cursor1--];
        if (--len1 == 0) {
          fin = true;
          break;
        }
        --minGallop;
      } while (count1 >= MinGallopInitial || count2 >= MinGallopInitial);
      if (fin) break;
      if (minGallop < 0) minGallop = 0;
      minGallop += 2;
    }
    FMinGallop = minGallop < 1 ? 1 : minGallop;
    if (len2 == 1) {
      dest -= len1;
      cursor1 -= len1;
      Copier(a + dest + 1, a + cursor1 + 1, len1);
      a[dest] = tmp[cursor2];
    } else if (len2 == 0) {
      LeverErreurContratComparaison();
    } else {
      Copier(a + dest - (len2 - 1), tmp, len2);
    }
  }

  T* a;
  Comparer& c;
  // Kept from one merge to the next, so data that gallops well enters the mode sooner later on.
  int32_t FMinGallop = MinGallopInitial;
  alignas(T) std::byte FZone[ElementsSurLaPile * sizeof(T)];
  TTamponFusion FTampon;
  TPileSequences FPile;
};

// Sorts a[debut..fin) with `c(x, y)`.
template <class T, class Comparer>
void TrierPlage(T* a, int32_t debut, int32_t fin, Comparer& c) {
  using Tri = TTimSort<T, Comparer>;
  int32_t restants = fin - debut;
  if (restants < 2) return;
  if (restants < SeuilFusion) {
    const int32_t run = Tri::LongueurSequenceMontante(a, debut, fin, c);
    Tri::TriInsertionBinaire(a, debut, fin, debut + run, c);
    return;
  }
  Tri tri(a, c);
  const int32_t minRun = LongueurMinimaleSequence(restants);
  int32_t lo = debut;
  do {
    int32_t run = Tri::LongueurSequenceMontante(a, lo, fin, c);
    if (run < minRun) {
      // The last run may have less than minRun left: with minRun 20 and 7 elements remaining,
      // force is 7.
      const int32_t force = restants <= minRun ? restants : minRun;
      Tri::TriInsertionBinaire(a, lo, lo + force, lo + run, c);
      run = force;
    }
    tri.Empiler(lo, run);
    tri.FusionnerTantQueNecessaire();
    lo += run;
    restants -= run;
  } while (restants != 0);
  tri.FusionnerTout();
}

}  // namespace detail_tri_fusion

template <class T>
class TMergeSort {
  static_assert(std::is_trivially_copyable_v<T>, "the merge sort moves elements as bytes");

 public:
  using TComparaison = int (*)(void* data, const T& a, const T& b);

  // Sorts the whole array a[0..dernierIndice].
  static void Sort(T* tableau, int32_t dernierIndice, TComparaison comparaison, void* data) {
    // SortRange takes fin before debut. A dernierIndice of -1 gives the empty range 0 to 0.
    SortRange(tableau, dernierIndice, comparaison, data, dernierIndice + 1, 0);
  }
  // Sorts a[debut..fin) of the array a[0..dernierIndice].
  static void SortRange(T* tableau, int32_t dernierIndice, TComparaison comparaison, void* data, int32_t fin,
                        int32_t debut) {
    VerifierBornesTri(dernierIndice + 1, debut, fin);
    auto c = [comparaison, data](const T& x, const T& y) { return comparaison(data, x, y); };
    detail_tri_fusion::TrierPlage(tableau, debut, fin, c);
  }
  // The same with any callable `c(x, y)`.
  template <class Comparer>
  static void SortRangeAvec(T* tableau, int32_t longueur, int32_t debut, int32_t fin, Comparer c) {
    VerifierBornesTri(longueur, debut, fin);
    detail_tri_fusion::TrierPlage(tableau, debut, fin, c);
  }
};
