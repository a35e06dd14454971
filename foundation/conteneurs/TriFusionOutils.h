#pragma once
// Support routines of the stable merge sort (a run-based merge sort with
// galloping): the minimum run length, the stack of runs, the temporary
// merge buffer and the checks that raise. The buffer holds trivially
// copyable elements only; it belongs to one sort at a time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

// Raises Exception "Comparison method violates its general contract!".
[[noreturn]] void LeverErreurContratComparaison();

// The minimum run length for `n` elements (n halved while at least 32, plus
// one when a bit shifted out was set).
int32_t LongueurMinimaleSequence(int32_t n);

// The runs waiting to be merged, the oldest first.
struct TPileSequences {
  static constexpr int32_t CapaciteMax = 85;  // enough for any 32-bit length
  std::array<int32_t, CapaciteMax> Debuts{};
  std::array<int32_t, CapaciteMax> Longueurs{};
  int32_t Nombre = 0;
};

// Pushes a run; raises Exception when the stack is full.
void EmpilerSequence(TPileSequences& pile, int32_t debut, int32_t longueur);

// The temporary area of the merges: first a zone given by the sort (on its
// stack, not owned), then heap blocks owned here.
class TTamponFusion {
 public:
  TTamponFusion(void* zoneInitiale, int32_t capaciteInitiale) : FPointeur(zoneInitiale), FCapacite(capaciteInitiale) {}
  void* Pointeur() const { return FPointeur; }
  int32_t Capacite() const { return FCapacite; }

 private:
  friend void AssurerCapaciteTamponFusion(TTamponFusion& tampon, int32_t minimum, int32_t tailleElement);
  void* FPointeur;
  int32_t FCapacite;
  std::unique_ptr<std::byte[]> FBloc;
};

// Nothing when the buffer holds `minimum` elements already; else a new block
// of the smallest power of two above `minimum` (or `minimum` itself when that
// would pass the 32-bit range). The old contents are not kept.
void AssurerCapaciteTamponFusion(TTamponFusion& tampon, int32_t minimum, int32_t tailleElement);

// Raises Exception "fromIndex > toIndex", "fromIndex < 0" or "toIndex > arrayLen".
void VerifierBornesTri(int32_t longueurTableau, int32_t depuis, int32_t jusqua);
