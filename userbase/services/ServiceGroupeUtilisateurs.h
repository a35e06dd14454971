#pragma once
// IServiceGroupeUtilisateurs: every creation, change and deletion of a user
// group, announced on the groups' notifier list with the group's identity
// once committed. One group at most is of kind GA_Admin (at creation and at
// any later change of kind); the administration group keeps its name and
// its kind. Deleting a group deletes its assignments first, in one
// transaction. Main thread only.

#include <QString>
#include <vector>

#include "userbase/services/ServicesBaseUtilisateurs.h"

struct IServiceGroupeUtilisateurs : IInterface {
  static constexpr TGUID IID = "{CB0D3342-BFD7-4E40-BF10-0431D89D0CD8}"_guid;
  using Parent = IInterface;
  virtual void Creer(TypeGenreAutorisation aAutorisation, const QString& aNom, const std::vector<uint8_t>& aDroits,
                     const std::vector<uint8_t>& aDroitsTessel, uint32_t& aNumeroCree) = 0;
  virtual void ModifierNom(uint32_t aNumeroGroupe, const QString& aNom) = 0;
  virtual void ModifierDroits(uint32_t aNumeroGroupe, const std::vector<uint8_t>& aDroits) = 0;
  virtual void ModifierDroitsTessel(uint32_t aNumeroGroupe, const std::vector<uint8_t>& aDroitsTessel) = 0;
  virtual void ModifierAutorisations(uint32_t aNumeroGroupe, TypeGenreAutorisation aAutorisations) = 0;
  virtual void ModifierOptionsDeconnexionAutomatique(uint32_t aNumeroGroupe, bool aActive, int32_t aDelai) = 0;
  virtual void Supprimer(uint32_t aNumeroGroupeUtilisateurs) = 0;
  static const TTypeInfo* InfoType();

 protected:
  ~IServiceGroupeUtilisateurs() = default;
};

class TServiceGroupeUtilisateurs : public TImplemente<TServiceBaseUtilisateurs, IServiceGroupeUtilisateurs> {
 public:
  static constexpr const char* NomClasse = "TServiceGroupeUtilisateurs";
  using TImplemente::TImplemente;
  void DeclarerProxy() override;

  void Creer(TypeGenreAutorisation aAutorisation, const QString& aNom, const std::vector<uint8_t>& aDroits,
             const std::vector<uint8_t>& aDroitsTessel, uint32_t& aNumeroCree) override;
  void ModifierNom(uint32_t aNumeroGroupe, const QString& aNom) override;
  void ModifierDroits(uint32_t aNumeroGroupe, const std::vector<uint8_t>& aDroits) override;
  void ModifierDroitsTessel(uint32_t aNumeroGroupe, const std::vector<uint8_t>& aDroitsTessel) override;
  void ModifierAutorisations(uint32_t aNumeroGroupe, TypeGenreAutorisation aAutorisations) override;
  void ModifierOptionsDeconnexionAutomatique(uint32_t aNumeroGroupe, bool aActive, int32_t aDelai) override;
  void Supprimer(uint32_t aNumeroGroupeUtilisateurs) override;

 private:
  template <class F>
  void ModifierChamp(uint32_t numero, F&& changer);
  void Annoncer(TypeGenreModif genre, uint32_t numero);
  // The group of kind GA_Admin, 0 when none.
  uint32_t GroupeAdmin();
};

void EnregistrerAppelantServiceGroupeUtilisateurs();
