#pragma once
// IServiceAffectationUtilisateur: assigns a user to a server profile with a
// group, moves an assignment to another group, deletes assignments. The
// administration group is given only to a user with AdminPotentiel, at
// creation and when the group changes. Each change is announced on the
// assignments' notifier list with its identity, once committed.

#include "userbase/services/ServicesBaseUtilisateurs.h"

struct IServiceAffectationUtilisateur : IInterface {
  static constexpr TGUID IID = "{C6BA8A4C-97B3-4F82-9057-4BC9C5B9449B}"_guid;
  using Parent = IInterface;
  virtual void Creer(uint32_t aNumeroProfilServeur, uint32_t aNumeroUtilisateur, uint32_t aNumeroGroupe,
                     uint32_t& aNumeroCree) = 0;
  virtual void ModifierGroupe(uint32_t aNumeroAffectation, uint32_t aNumeroGroupe) = 0;
  virtual void Supprimer(uint32_t aNumeroAffectation) = 0;
  static const TTypeInfo* InfoType();

 protected:
  ~IServiceAffectationUtilisateur() = default;
};

class TServiceAffectationUtilisateur : public TImplemente<TServiceBaseUtilisateurs, IServiceAffectationUtilisateur> {
 public:
  static constexpr const char* NomClasse = "TServiceAffectationUtilisateur";
  using TImplemente::TImplemente;
  void DeclarerProxy() override;
  void Creer(uint32_t aNumeroProfilServeur, uint32_t aNumeroUtilisateur, uint32_t aNumeroGroupe,
             uint32_t& aNumeroCree) override;
  void ModifierGroupe(uint32_t aNumeroAffectation, uint32_t aNumeroGroupe) override;
  void Supprimer(uint32_t aNumeroAffectation) override;

 private:
  void VerifierAdministrateur(uint32_t utilisateur, uint32_t groupe);
  void Annoncer(TypeGenreModif genre, uint32_t ident);
};

void EnregistrerAppelantServiceAffectationUtilisateur();
