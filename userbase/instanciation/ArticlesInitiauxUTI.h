#pragma once
// The initial articles of every user base, made through the base's services
// (the base's proxies list must hold them):
// - users, preparation: the supervisor (login "SPR", kind
//   GU_SuperUtilisateur) and the guest ("INV", GU_Invite), found by their
//   kind, created in mode 0, remembered and protected;
// - groups, preparation: the administration group (GA_Admin, rights 1 to
//   255), found by its kind then by its name, remembered and protected;
//   creation (mode 0): "Modification" and "Consultation" with the default
//   rights of their kind, found again by name (recreated when renamed).
// A failed creation is ignored: the article is then absent.

#include <vector>

#include "database/publication/GestionnaireArticlesInitiaux.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

class TGestionnaireArticlesInitiauxUTI : public TGestionnaireArticlesInitiaux {
 public:
  explicit TGestionnaireArticlesInitiauxUTI(TBaseXiUtilisateurs* base) : FBase(base) {}
  TBaseXiUtilisateurs& Base() const { return *FBase; }

 private:
  TBaseXiUtilisateurs* FBase;
};

class TGestionnaireUtilisateursInitiaux : public TGestionnaireArticlesInitiauxUTI {
 public:
  using TGestionnaireArticlesInitiauxUTI::TGestionnaireArticlesInitiauxUTI;
  void PreparerAvant(int32_t mode) override;

 private:
  uint32_t CreerUtilisateurInitial(int32_t mode, TypeGenreUtilisateur genre, const QString& login, const QString& nom);
};

class TGestionnaireGroupesUtilisateursInitiaux : public TGestionnaireArticlesInitiauxUTI {
 public:
  using TGestionnaireArticlesInitiauxUTI::TGestionnaireArticlesInitiauxUTI;
  void PreparerAvant(int32_t mode) override;
  virtual void GetDroitsParDefaut(TypeGenreAutorisation genre, std::vector<uint8_t>& droits) = 0;
  virtual void GetDroitsTesselParDefaut(TypeGenreAutorisation genre, std::vector<uint8_t>& droits) = 0;

 protected:
  uint32_t CreerGroupeInitial(int32_t mode, TypeGenreAutorisation genre, const QString& nom);
  int32_t FMode = 0;
};

class TGestionnaireGroupesUtilisateursInitiauxKV : public TGestionnaireGroupesUtilisateursInitiaux {
 public:
  using TGestionnaireGroupesUtilisateursInitiaux::TGestionnaireGroupesUtilisateursInitiaux;
  void CreerArticlesInitiaux(uint32_t nombreArticles) override;
  void GetDroitsParDefaut(TypeGenreAutorisation genre, std::vector<uint8_t>& droits) override;
  void GetDroitsTesselParDefaut(TypeGenreAutorisation genre, std::vector<uint8_t>& droits) override;
};

// Declares the two managers on the base (users, then groups).
void DeclarerArticlesInitiauxBaseUtilisateurs(TBaseXiUtilisateurs& base);
