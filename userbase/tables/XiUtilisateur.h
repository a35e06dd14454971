#pragma once
// The table of the users (TypeUtilisateur).
//
// Unique indexes: the login (equal when the decrypted texts are, case
// ignored: ComparateurLogins.h) and the pair (Nom, Prenom); non-unique: the
// kind, the Palvex account, the CAS identifier. NumeroPalvex references the
// Palvex table (0 allowed).
//
// The supervisor and the guest are set by the initial articles and
// protected (XiTableProtegee.h).

#include <QString>
#include <cstdint>
#include <memory>

#include "foundation/conteneurs/EnsemblesTries.h"
#include "userbase/articles/ArticlesBaseUtilisateurs.h"
#include "userbase/tables/CacheRechercheLogins.h"
#include "userbase/tables/XiTableProtegee.h"

class TXiPalvex;
class TComparateurLogins;

struct TypeEtatUtilisateurs {
  uint32_t NumeroSuperviseur = 0;
  uint32_t NumeroInvite = 0;
  TypeEnsembleCardinal ArticlesProteges;
  void RestaurerDepuis(const TypeEtatUtilisateurs& etat) { *this = etat; }
};

class TXiUtilisateur : public TXiTableProtegee<TypeUtilisateur, &AppliquerDefautsUtilisateur, TypeEtatUtilisateurs> {
 public:
  static constexpr const char* NomClasse = "TXiUtilisateur";
  TXiUtilisateur(TXiPalvex* palvex, int32_t genreBase);
  ~TXiUtilisateur() override;
  const char* ClassName() const override { return NomClasse; }

  TXiPalvex* Palvex() const { return FPalvex; }
  int32_t GenreBase() const { return FGenreBase; }

  uint32_t NumeroSuperviseur() const { return FEtat.NumeroSuperviseur; }
  void SetNumeroSuperviseur(uint32_t numero) { FEtat.NumeroSuperviseur = numero; }
  uint32_t NumeroInvite() const { return FEtat.NumeroInvite; }
  void SetNumeroInvite(uint32_t numero) { FEtat.NumeroInvite = numero; }

  void DeclarerReferences() override;

  static bool EstSuperUtilisateur(const TypeUtilisateur& utilisateur) {
    return utilisateur.GenreUtilisateur == TypeGenreUtilisateur::GU_SuperUtilisateur;
  }
  // User N exists and may be given the administration group.
  bool EstAdminPotentiel(uint32_t numero) const;
  // The user whose login equals that one, 0 when none.
  uint32_t RechercherParLogin(const TypeLoginCrypte& login);
  // The login of the user of that identity; the encrypted empty login when none.
  TypeLoginCrypte GetLoginParIdent(uint32_t ident);
  // "Civilite Nom Prenom" when Nom is not empty, else the decrypted login;
  // empty when there is no user N.
  QString GetLibelleUtilisateur(uint32_t numero) const;

  TIndexComparaison_* IndexLogin() const { return FIndexLogin; }
  // The digests of logins the login index keeps.
  std::size_t TailleMemoireLogins() const;
  TIndexComparaison_* IndexNomPrenom() const { return FIndexNomPrenom; }
  TIndexComparaison_* IndexGenre() const { return FIndexGenre; }
  TIndexComparaison_* IndexPalvex() const { return FIndexPalvex; }
  TIndexComparaison_* IndexIdentifiantCAS() const { return FIndexCAS; }

 private:
  TXiPalvex* FPalvex;
  int32_t FGenreBase;
  std::unique_ptr<TComparateurLogins> FComparateurLogins;
  TCacheRechercheLogins FRecherchesLogins;
  TIndexComparaison_* FIndexLogin;
  TIndexComparaison_* FIndexNomPrenom;
  TIndexComparaison_* FIndexGenre;
  TIndexComparaison_* FIndexPalvex;
  TIndexComparaison_* FIndexCAS;
};
