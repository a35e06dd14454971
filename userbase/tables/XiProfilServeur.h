#pragma once
// The table of the server profiles (TypeProfilServeur), one per data server.
//
// Unique indexes: the name and the TCP port; non-unique: (EnService, Charge).
// In single-profile mode (never set in this program) NumeroProfilUnique
// names the one profile; it follows the transactions only in that mode and
// is reset by Vider.

#include <cstdint>

#include "userbase/articles/ArticlesBaseUtilisateurs.h"
#include "userbase/tables/XiTableBaseUtilisateurs.h"

class TXiProfilServeur : public TXiTableBaseUtilisateurs<TypeProfilServeur, &AppliquerDefautsProfilServeur> {
 public:
  static constexpr const char* NomClasse = "TXiProfilServeur";
  explicit TXiProfilServeur(int32_t genreBase);
  const char* ClassName() const override { return NomClasse; }

  int32_t GenreBase() const { return FGenreBase; }
  bool ModeProfilUnique() const { return FEtat.ModeProfilUnique; }
  void SetModeProfilUnique(bool oui) { FEtat.ModeProfilUnique = oui; }
  uint32_t NumeroProfilUnique() const { return FEtat.NumeroProfilUnique; }
  void SetNumeroProfilUnique(uint32_t numero) { FEtat.NumeroProfilUnique = numero; }

  void Vider() override;

  TIndexComparaison_* IndexNom() const { return FIndexNom; }
  TIndexComparaison_* IndexPort() const { return FIndexPort; }
  TIndexComparaison_* IndexEnServiceCharge() const { return FIndexEnServiceCharge; }

 private:
  struct TypeEtatProfils {
    bool ModeProfilUnique = false;
    uint32_t NumeroProfilUnique = 0;
    void RestaurerDepuis(const TypeEtatProfils& etat) {
      if (ModeProfilUnique) NumeroProfilUnique = etat.NumeroProfilUnique;
    }
  };

  int32_t FGenreBase;
  TypeEtatProfils FEtat;
  TIndexComparaison_* FIndexNom;
  TIndexComparaison_* FIndexPort;
  TIndexComparaison_* FIndexEnServiceCharge;
};
