#pragma once
// The tables of the blacklist, each a Xi table with the sort keys it is
// searched by. The events: unique on the name, compared without regard to
// case. The address rules: (Privilege, Interdiction, Debut, IP_1..IP_4) for
// the exact look-up and the range scan, (Debut, Fin, IP_1..IP_4) to walk the
// application rules. The penalty records: a Xi table (numbers from 1, the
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

class TXiBlackListageCSEvenement : public TXiTypee<TypeBlackListageCSEvenement> {
 public:
  static constexpr const char* NomClasse = "TXiBlackListageCSEvenement";
  const char* ClassName() const override { return NomClasse; }
};

class TXiBlackListageCSPrivilegeIP : public TXiTypee<TypeBlackListageCSPrivilegeIP> {
 public:
  static constexpr const char* NomClasse = "TXiBlackListageCSPrivilegeIP";
  const char* ClassName() const override { return NomClasse; }
};

class TTableBlackListageCSEvenement {
 public:
  TTableBlackListageCSEvenement();
  ~TTableBlackListageCSEvenement();
  TTableBlackListageCSEvenement(const TTableBlackListageCSEvenement&) = delete;
  TTableBlackListageCSEvenement& operator=(const TTableBlackListageCSEvenement&) = delete;

  // Adds the event, or replaces the one of that name (any case).
  void Declarer(const TypeBlackListageCSEvenement& evenement);
  bool Chercher(const QString& nom, TypeBlackListageCSEvenement& evenement) const;
  // In the order of declaration.
  std::vector<TypeBlackListageCSEvenement> Tous() const;

 private:
  std::unique_ptr<TXiBlackListageCSEvenement> FTable;
  TIndexComparaison_* FParNom = nullptr;
};

class TTableBlackListageCSPrivilegeIP {
 public:
  TTableBlackListageCSPrivilegeIP();
  ~TTableBlackListageCSPrivilegeIP();
  TTableBlackListageCSPrivilegeIP(const TTableBlackListageCSPrivilegeIP&) = delete;
  TTableBlackListageCSPrivilegeIP& operator=(const TTableBlackListageCSPrivilegeIP&) = delete;

  uint32_t Inserer(const TypeBlackListageCSPrivilegeIP& regle) { return FTable->Inserer(regle); }
  bool Lire(uint32_t numero, TypeBlackListageCSPrivilegeIP& regle) const { return FTable->LireSiExiste(numero, regle); }
  void Vider() { FTable->Vider(); }
  // A record (Privilege, Interdiction, Debut, address) exists.
  bool Existe(uint32_t privilege, uint32_t interdiction, bool debut, const TypeAdresseIP& ip) const;
  // `f` on every rule of kind `privilege`, in key order, until it answers true; whether one did.
  template <class F>
  bool ChercherDansGenre(uint32_t privilege, F f) const {
    TypeBlackListageCSPrivilegeIP modele;
    modele.Privilege = privilege;
    return Chercher(*FParPrivilege, modele, 1, f);
  }
  // The same over the application rules (Debut and Fin False, address 0.0.0.0).
  template <class F>
  bool ChercherDansApplications(F f) const {
    return Chercher(*FParBornes, TypeBlackListageCSPrivilegeIP(), 0, f);
  }
  // In the order of insertion.
  std::vector<TypeBlackListageCSPrivilegeIP> Toutes() const;

 private:
  template <class F>
  bool Chercher(TIndexComparaison_& index, const TypeBlackListageCSPrivilegeIP& modele, int niveau, F f) const {
    TParcoursIndex parcours;
    if (!parcours.DebuterSur(index, &modele, niveau)) return false;
    uint32_t numero = 0;
    while (parcours.Suivant(numero)) {
      const TypeBlackListageCSPrivilegeIP& r = FTable->Ref(numero);
      if (index.Comparer(&r, &modele, niveau) != 0) return false;
      if (f(r)) return true;
    }
    return false;
  }

  std::unique_ptr<TXiBlackListageCSPrivilegeIP> FTable;
  TIndexComparaison_* FParPrivilege = nullptr;  // (Privilege, Interdiction, Debut, IP)
  TIndexComparaison_* FParBornes = nullptr;     // (Debut, Fin, IP)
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
