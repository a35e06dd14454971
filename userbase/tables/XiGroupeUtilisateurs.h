#pragma once
// The table of the user groups, the usage profiles (TypeGroupeUtilisateurs).
//
// Unique index: the name; non-unique: the kind of access, the Palvex
// account. NumeroPalvex references the Palvex table (0 allowed). The
// administration group is set by the initial articles and protected
// (XiTableProtegee.h).

#include <QString>
#include <cstdint>

#include "foundation/conteneurs/EnsemblesTries.h"
#include "userbase/articles/ArticlesBaseUtilisateurs.h"
#include "userbase/tables/XiTableProtegee.h"

class TXiPalvex;

struct TypeEtatGroupes {
  uint32_t NumeroGroupeAdministration = 0;
  TypeEnsembleCardinal ArticlesProteges;
  void RestaurerDepuis(const TypeEtatGroupes& etat) { *this = etat; }
};

class TXiGroupeUtilisateurs
    : public TXiTableProtegee<TypeGroupeUtilisateurs, &AppliquerDefautsGroupeUtilisateurs, TypeEtatGroupes> {
 public:
  static constexpr const char* NomClasse = "TXiGroupeUtilisateurs";
  TXiGroupeUtilisateurs(TXiPalvex* palvex, int32_t genreBase);
  const char* ClassName() const override { return NomClasse; }

  TXiPalvex* Palvex() const { return FPalvex; }
  int32_t GenreBase() const { return FGenreBase; }

  uint32_t NumeroGroupeAdministration() const { return FEtat.NumeroGroupeAdministration; }
  void SetNumeroGroupeAdministration(uint32_t numero) { FEtat.NumeroGroupeAdministration = numero; }

  void DeclarerReferences() override;

  // Group N gives GA_Admin; raises EExceptionArticleInexistant when there is no group N.
  bool EstGroupeAdministration(uint32_t numero) const;
  // The group of that name, 0 when none.
  uint32_t RechercherParNom(const QString& nom);

  TIndexComparaison_* IndexNom() const { return FIndexNom; }
  TIndexComparaison_* IndexAutorisations() const { return FIndexAutorisations; }
  TIndexComparaison_* IndexPalvex() const { return FIndexPalvex; }

 private:
  TXiPalvex* FPalvex;
  int32_t FGenreBase;
  TIndexComparaison_* FIndexNom;
  TIndexComparaison_* FIndexAutorisations;
  TIndexComparaison_* FIndexPalvex;
};
