/*
 * Fills and empties one vector whose length follows the page count: slots below FNombre hold
 * values, the last pages' remaining slots are spare.
 */
#include "foundation/conteneurs/StockageEntiers.h"

#include <algorithm>
#include <memory>

void TStockage::Redimensionner(uint32_t pages) {
  FNbPages = pages;
  FTableStockage.resize(std::size_t(pages) * ValeursParPage);
  if (pages == 0) FTableStockage.shrink_to_fit();
}

void TStockage::Add(int32_t valeur) {
  ++FNombre;
  if (FNombre > FNbPages * ValeursParPage) Redimensionner(FNbPages + 1);
  // One extra page is always enough, since the count rises by one.
  FTableStockage[FNombre - 1] = valeur;
}

void TStockage::Add(const TStockage* autre) {
  if (!autre) return;
  const uint32_t nombre = autre->FNombre;  // taken first: `autre` may be this store
  for (uint32_t i = 0; i < nombre; ++i) Add(autre->FTableStockage[i]);
}

int32_t TStockage::Extraire() {
  if (FNombre == 0) return 0;
  int32_t valeur = 0;
  if (FStockageFILO) {
    valeur = FTableStockage[FNombre - 1];
  } else {
    valeur = FTableStockage[0];
    // A queue keeps its oldest value in slot 0, so each extraction shifts the rest.
    std::copy(FTableStockage.begin() + 1, FTableStockage.begin() + FNombre, FTableStockage.begin());
  }
  --FNombre;
  // With 11 values in 2 pages, extraction leaves 10 and 20 - 10 >= 10 drops a page.
  if (FNbPages * ValeursParPage - ValeursParPage >= FNombre) Redimensionner(FNbPages - 1);
  return valeur;
}

void TStockage::Vider() {
  FNombre = 0;
  Redimensionner(0);
}
