#pragma once
// The penalty records of the blacklist: a Xi table (numbers from 1, the
// lowest free number first) with its two sort keys: unique on (IP_1..IP_4,
// machine identifier compared with regard to case), and by last change,
// oldest first (equal times by article number). Main thread only.

#include <memory>
#include <vector>

#include "database/xi/IndexComparaison.h"
#include "database/xi/Xi.h"
#include "network/securite/TypesBlackListage.h"

class TXiBlackListageCSIP : public TXiTypee<TypeBlackListageCSIP> {
 public:
  static constexpr const char* NomClasse = "TXiBlackListageCSIP";
  const char* ClassName() const override { return NomClasse; }
};

class TTableBlackListageCSIP {
 public:
  TTableBlackListageCSIP();
  ~TTableBlackListageCSIP();
  TTableBlackListageCSIP(const TTableBlackListageCSIP&) = delete;
  TTableBlackListageCSIP& operator=(const TTableBlackListageCSIP&) = delete;

  // The number of the record of that key, or 0.
  uint32_t Chercher(const TypeAdresseIP& ip, const QString& identifiant) const;
  bool Lire(uint32_t numero, TypeBlackListageCSIP& article) const;
  // 0 when a record of that key exists.
  uint32_t Inserer(const TypeBlackListageCSIP& article);
  // The key fields must not change.
  void Modifier(uint32_t numero, const TypeBlackListageCSIP& article);
  void Supprimer(uint32_t numero);
  void Vider();
  uint32_t Nombre() const { return FTable->NombreArticles(); }

  // The numbers in date order, oldest first.
  std::vector<uint32_t> NumerosParDate() const;
  // The oldest record that `accepte` takes, or 0.
  template <class F>
  uint32_t PremierParDate(F accepte) const {
    TParcoursIndex parcours;
    parcours.Debuter(*FParDate);
    uint32_t numero = 0;
    while (parcours.Suivant(numero))
      if (accepte(FTable->Ref(numero))) return numero;
    return 0;
  }
  // The machine records of an address.
  int NombreMachines(const TypeAdresseIP& ip) const;

 private:
  std::unique_ptr<TXiBlackListageCSIP> FTable;
  TIndexComparaison_* FParCle = nullptr;   // owned by the table
  TIndexComparaison_* FParDate = nullptr;  // owned by the table
};
