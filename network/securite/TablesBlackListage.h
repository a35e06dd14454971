#pragma once
// The penalty records of the blacklist, numbered from 1 (the lowest free
// number first), with their two orders: unique on (address, machine
// identifier compared with regard to case), and by last change, oldest
// first (equal times by article number). Main thread only.

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "network/securite/TypesBlackListage.h"

class TTableBlackListageCSIP {
 public:
  // The number of the record of that key, or 0.
  uint32_t Chercher(const TypeAdresseIP& ip, const QString& identifiant) const;
  bool Lire(uint32_t numero, TypeBlackListageCSIP& article) const;
  uint32_t Inserer(const TypeBlackListageCSIP& article);
  // The key fields must not change.
  void Modifier(uint32_t numero, const TypeBlackListageCSIP& article);
  void Supprimer(uint32_t numero);
  void Vider();
  uint32_t Nombre() const { return uint32_t(FArticles.size()); }

  // The numbers in date order, oldest first.
  std::vector<uint32_t> NumerosParDate() const;
  // The oldest record that `accepte` takes, or 0.
  template <class F>
  uint32_t PremierParDate(F accepte) const {
    for (const auto& [cle, numero] : FParDate)
      if (accepte(FArticles.at(numero))) return numero;
    return 0;
  }
  // The machine records of an address.
  int NombreMachines(const TypeAdresseIP& ip) const;

 private:
  using TCle = std::pair<TypeAdresseIP, QString>;
  std::map<uint32_t, TypeBlackListageCSIP> FArticles;
  std::map<TCle, uint32_t> FParCle;
  std::set<std::pair<int64_t, uint32_t>> FParDate;
  std::set<uint32_t> FLibres;
};
