#pragma once
// The table of the assignments of users to server profiles, each with the
// group that gives the user's rights there (TypeAffectationUtilisateur).
//
// Unique index: (profile, user), so a user has at most one assignment per
// profile; non-unique: the group, the user. The three numbers reference the
// profile, user and group tables; none may be 0.
//
// The queries (U a user, P a profile, G a group, by number): the supervisor
// (a user of kind GU_SuperUtilisateur) has the administration group on
// every profile, assigned or not; the guest administers nothing.

#include <cstdint>
#include <vector>

#include "userbase/articles/ArticlesBaseUtilisateurs.h"
#include "userbase/tables/XiTableBaseUtilisateurs.h"

class TXiGroupeUtilisateurs;
class TXiUtilisateur;
class TXiProfilServeur;

class TXiAffectationUtilisateur
    : public TXiTableBaseUtilisateurs<TypeAffectationUtilisateur, &AppliquerDefautsAffectationUtilisateur> {
 public:
  static constexpr const char* NomClasse = "TXiAffectationUtilisateur";
  TXiAffectationUtilisateur(TXiGroupeUtilisateurs* groupes, TXiUtilisateur* utilisateurs, TXiProfilServeur* profils,
                            int32_t genreBase);
  const char* ClassName() const override { return NomClasse; }

  TXiGroupeUtilisateurs* Groupes() const { return FGroupes; }
  TXiUtilisateur* Utilisateurs() const { return FUtilisateurs; }
  TXiProfilServeur* Profils() const { return FProfils; }
  int32_t GenreBase() const { return FGenreBase; }

  void DeclarerReferences() override;

  std::vector<uint32_t> ListerAffectationsDeLUtilisateur(uint32_t utilisateur);
  std::vector<uint32_t> ListerAffectationsDuGroupe(uint32_t groupe);
  std::vector<uint32_t> ListerAffectationsDuProfil(uint32_t profil);
  // The assignment of U on P into `affectation`; whether there is one.
  bool RechercherAffectation(uint32_t utilisateur, uint32_t profil, TypeAffectationUtilisateur& affectation);
  // The administration group for the supervisor; else the group of U's
  // assignment on P, 0 when none.
  uint32_t NumeroGroupeSurProfil(uint32_t utilisateur, uint32_t profil);
  // NumeroGroupeSurProfil, and the group's record when not 0.
  uint32_t LireGroupeUtilisateurs(uint32_t utilisateur, uint32_t profil, TypeGroupeUtilisateurs& groupe);
  bool EstGroupeInutilise(uint32_t groupe);
  // GA_Consult for no user, or a user without a readable group on P.
  TypeGenreAutorisation GetAutorisationsSurProfil(uint32_t utilisateur, uint32_t profil);
  // The supervisor, or a user whose group on some profile gives GA_Admin.
  bool EstAdministrateurDUnProfil(uint32_t utilisateur);
  bool EstAdministrateurDuProfil(uint32_t utilisateur, uint32_t profil);
  // The supervisor, or a user referenced by some assignment; false for no user.
  bool EstUtilisateurAffecte(uint32_t utilisateur);

  TIndexComparaison_* IndexProfilUtilisateur() const { return FIndexProfilUtilisateur; }
  TIndexComparaison_* IndexGroupe() const { return FIndexGroupe; }
  TIndexComparaison_* IndexUtilisateur() const { return FIndexUtilisateur; }

 private:
  bool EstSuperviseur(uint32_t utilisateur) const;
  bool GroupeEstAdministration(uint32_t groupe) const;

  TXiGroupeUtilisateurs* FGroupes;
  TXiUtilisateur* FUtilisateurs;
  TXiProfilServeur* FProfils;
  int32_t FGenreBase;
  TIndexComparaison_* FIndexProfilUtilisateur;
  TIndexComparaison_* FIndexGroupe;
  TIndexComparaison_* FIndexUtilisateur;
};
