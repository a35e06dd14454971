#pragma once
// TStockage: 32-bit integers kept as a stack (last in, first out) or as a
// queue (first in, first out), in storage that grows and shrinks by pages
// of 10 values (none at all when empty). TPile is the stack form;
// TSingletonPile holds the process-wide stack, created on first use and
// freed by the finaliser list. One thread at a time.

#include <cstdint>
#include <vector>

#include "foundation/noyau/ClassesFinalisables.h"

class TStockage {
 public:
  static constexpr uint32_t ValeursParPage = 10;

  explicit TStockage(bool filo) : FStockageFILO(filo) {}
  virtual ~TStockage() = default;

  void Add(int32_t valeur);
  // Appends every value of `autre`, first to last (nothing for none).
  void Add(const TStockage* autre);
  // The last value added (stack) or the first (queue); 0 when empty.
  int32_t Extraire();
  bool Encore() const { return FNombre > 0; }
  uint32_t Len() const { return FNombre; }
  uint32_t NbPages() const { return FNbPages; }
  bool EstPile() const { return FStockageFILO; }
  // Releases the storage; the store can be used again.
  void Vider();

 private:
  void Redimensionner(uint32_t pages);

  uint32_t FNombre = 0;
  uint32_t FNbPages = 0;
  std::vector<int32_t> FTableStockage;
  bool FStockageFILO;
};

class TPile : public TStockage {
 public:
  TPile() : TStockage(true) {}
};

class TSingletonPile : public TSingletonDe<TSingletonPile, TPile> {};
