#pragma once
// IServiceProfilServeur: the server profiles, changed by the administrator
// and, over the network, by the data servers that load, unload, put in
// service or re-associate a timetable. Those calls are checked against the
// machine that holds the timetable (its host address; a loopback peer is
// the controller's machine through its local addresses). The connection
// identifier IdentConnexionControleur stands for the controller itself:
// it is accepted only from a call made in process. A call served for a
// peer stands for the connection the order came on (TInvocationEnCours),
// whatever identifier the peer gave. Each change is announced on the profiles'
// notifier list with its identity, once committed.

#include <QString>

#include "userbase/services/ServeurProfilsUTI.h"
#include "userbase/services/ServicesBaseUtilisateurs.h"

struct IServiceProfilServeur : IInterface {
  static constexpr TGUID IID = "{3EFE287E-A0DB-49B0-AC54-F5AD6AF3D4C0}"_guid;
  using Parent = IInterface;
  virtual void Creer(const QString& aNom, const QString& aPortTcp, uint32_t& aNumeroCree) = 0;
  virtual void ModifierNom(uint32_t aNumeroProfilServeur, const QString& aNom) = 0;
  virtual void ModifierPortTcp(uint32_t aNumeroProfilServeur, const QString& aPortTcp) = 0;
  virtual void SupprimerAssociationPosteHote(uint32_t aNumeroProfilServeur) = 0;
  virtual void ModifierBaseAssociee(uint32_t aNumeroProfilServeur, int32_t aIdentConnexion, const QString& aNomBase,
                                    bool aPourCopiePlanning) = 0;
  virtual void ModifierPlanningCharge(uint32_t aNumeroProfilServeur, int32_t aIdentConnexion, bool aCharge,
                                      const QString& aNomPosteHote) = 0;
  virtual void ModifierPlanningEnService(uint32_t aNumeroProfilServeur, int32_t aIdentConnexion, bool aEnService) = 0;
  virtual void Supprimer(uint32_t aNumeroProfilServeur) = 0;
  static const TTypeInfo* InfoType();

 protected:
  ~IServiceProfilServeur() = default;
};

class TServiceProfilServeur : public TImplemente<TServiceBaseUtilisateurs, IServiceProfilServeur> {
 public:
  static constexpr const char* NomClasse = "TServiceProfilServeur";
  using TImplemente::TImplemente;
  void DeclarerProxy() override;
  // Not counted; null: no server component.
  void SetServeur(IServeurProfilsUTI* serveur) { FServeur = serveur; }

  void Creer(const QString& aNom, const QString& aPortTcp, uint32_t& aNumeroCree) override;
  void ModifierNom(uint32_t aNumeroProfilServeur, const QString& aNom) override;
  void ModifierPortTcp(uint32_t aNumeroProfilServeur, const QString& aPortTcp) override;
  void SupprimerAssociationPosteHote(uint32_t aNumeroProfilServeur) override;
  void ModifierBaseAssociee(uint32_t aNumeroProfilServeur, int32_t aIdentConnexion, const QString& aNomBase,
                            bool aPourCopiePlanning) override;
  void ModifierPlanningCharge(uint32_t aNumeroProfilServeur, int32_t aIdentConnexion, bool aCharge,
                              const QString& aNomPosteHote) override;
  void ModifierPlanningEnService(uint32_t aNumeroProfilServeur, int32_t aIdentConnexion, bool aEnService) override;
  void Supprimer(uint32_t aNumeroProfilServeur) override;

 private:
  static int32_t ConnexionAppelante(int32_t aIdentConnexion);
  bool LireAdresseClient(int32_t identConnexion, sockaddr_in& adresse);
  bool AssocierPosteHote(TypeProfilServeur& profil, const sockaddr_in& adresse, const QString& poste);
  bool EstPosteHote(const TypeProfilServeur& profil, const sockaddr_in& adresse);
  void Enregistrer(uint32_t numero, const TypeProfilServeur& profil);
  void Annoncer(TypeGenreModif genre, uint32_t ident);
  IServeurProfilsUTI* FServeur = nullptr;
};

void EnregistrerAppelantServiceProfilServeur();
