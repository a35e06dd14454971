#pragma once
// The table of the Palvex accounts (TypePalvex), indexed by state.

#include "userbase/articles/ArticlesBaseUtilisateurs.h"
#include "userbase/tables/XiTableBaseUtilisateurs.h"

class TXiPalvex : public TXiTableBaseUtilisateurs<TypePalvex, &AppliquerDefautsPalvex> {
 public:
  static constexpr const char* NomClasse = "TXiPalvex";
  TXiPalvex();
  const char* ClassName() const override { return NomClasse; }

  TIndexComparaison_* IndexEtat() const { return FIndexEtat; }

 private:
  TIndexComparaison_* FIndexEtat;
};
