#pragma once
// A test peer's calls to the controller's messaging-profiles service through
// its connection (interlocutor 8's default list), over blocking sockets: it
// may run on a thread of its own while the controller's loop answers.

#include <gtest/gtest.h>

#include "messaging/profils/ServiceProfilsMessagerie.h"
#include "network/tests/ClientServeurEssai.h"
#include "serialisation/invocation/GestionProxies.h"
#include "serialisation/invocation/OrdresInvocation.h"
#include "serialisation/ordres/InterlocuteurReseau.h"
#include "userbase/tables/BaseXiUtilisateurs.h"

// The peer's calls to the service through its connection (interlocutor 8's default list).
class TAppelantProfilsEssai {
 public:
  explicit TAppelantProfilsEssai(TClientServeurEssai& client) {
    FCommuniquant = IPtr<TCommuniquantClientEssai>(Creer<TCommuniquantClientEssai>(client));
    FServeur = IPtr<TInterlocuteurReseau>(Creer<TInterlocuteurReseau>(2, uint8_t(3), TComportementSynchrone::Classe()));
    FServeur->SetCommuniquant(FCommuniquant.get());
    FCommuniquant->SetRecepteur(FServeur.get());
    FInvocateur = IPtr<TInvocateurOrdres>(Creer<TInvocateurOrdres>(FServeur.get()));
    IPtr<TProxyAutoServiceInvocable> amorce =
        TProxyAutoServiceInvocable::CreerDepuisInterface(IServiceGestionProxies::InfoType());
    amorce->SetInvocateur(FInvocateur.get());
    InterfaceDuProxy<IServiceGestionProxies>(amorce.get())->RecupererProxies(MasqueTousClients, FProxies, FAnnexes);
    for (const auto& p : FProxies) {
      p->SetInvocateur(FInvocateur.get());
      if (p->GetGUIDService() == IServiceProfilsMessagerie::IID)
        Service = InterfaceDuProxy<IServiceProfilsMessagerie>(p.get());
    }
  }
  ~TAppelantProfilsEssai() {
    Service = nullptr;
    FProxies.clear();
    FInvocateur = nullptr;
    FCommuniquant->SetRecepteur(nullptr);
    FServeur->SetCommuniquant(nullptr);
  }
  TAppelantProfilsEssai(const TAppelantProfilsEssai&) = delete;
  TAppelantProfilsEssai& operator=(const TAppelantProfilsEssai&) = delete;

  IPtr<IServiceProfilsMessagerie> Service;

 private:
  IPtr<TCommuniquantClientEssai> FCommuniquant;
  IPtr<TInterlocuteurReseau> FServeur;
  IPtr<TInvocateurOrdres> FInvocateur;
  IPtr<IGestionDonneesAnnexes> FAnnexes;
  TypeTableauProxies FProxies;
};


// A data server speaks for the administrator of a server profile: the user
// gets an administrators' group on a new profile "Planning" (TCP 4000).
inline void AdministrerUnProfilEssai(TBaseXiUtilisateurs& base, uint32_t numero) {
  TypeGroupeUtilisateurs modele;
  modele.Autorisations = TypeGenreAutorisation::GA_Admin;
  const uint32_t groupe = base.Groupes().IndexAutorisations()->ChercherNumero(&modele);
  ASSERT_NE(groupe, 0u);
  TypeProfilServeur profil = base.Profils().NouvelEnregistrement();
  profil.Nom = QStringLiteral("Planning");
  profil.PortTcpEcoute = QStringLiteral("4000");
  TypeAffectationUtilisateur a = base.Affectations().NouvelEnregistrement();
  a.NumeroUtilisateur = numero;
  a.NumeroGroupeUtilisateurs = groupe;
  a.NumeroProfilServeur = base.Profils().Creer(profil);
  ASSERT_NE(a.NumeroProfilServeur, 0u);
  ASSERT_NE(base.Affectations().Creer(a), 0u);
}
