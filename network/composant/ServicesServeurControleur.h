#pragma once
// What a server component serves its logged-in peers.
//
// TInterlocuteurServicesServeur is interlocutor 8: its default list is the
// server's proxies list (TListeProxiesServicesApplicatifServeur: the proxy
// management and the published-base service); the user base, once
// published, adds its own list under its network identifier and gives its
// serialisation context. It answers ITypeDeClient with the server's kind,
// 16 | 0x80000000: the user-base services and the proxy management. The
// published-base service answers the network identifier of the list under
// which the published base's services are registered here.
//
// TServicesServeurControleur puts it in service on a server: interlocutor 8
// in the interlocutor registry (a registry made and registered when there is
// none); a received order goes to the interlocutor that the registry holds
// under the frame's identifier (none: "Impossible de retransmettre…");
// logged-in peers of every kind may send TOrdreInvocationService, nothing
// else is allowed here. Made before the base is opened, so that the base is
// published to it; freed after the base is freed and the server stopped.
// Once the base is open, DonnerServeurAuxServices gives the base's
// server-profile service the server as IServeurProfilsUTI (the address of
// a connection, the profile it serves, the local IPv4 addresses).
// Main thread only.

#include <memory>

#include "serialisation/invocation/ServiceInvocable.h"

struct IGestionNetBaseUtilisateurs;
struct IGestionnaireInterlocuteurs;
class TBRServeur;

class TInterlocuteurServicesServeur : public TImplemente<TInterlocuteur, ITypeDeClient> {
 public:
  static constexpr const char* NomClasse = "TInterlocuteurServicesServeur";
  static constexpr int32_t Identifiant = 8;
  static constexpr uint32_t TypeDeClientServeur = MasqueServicesBaseUtilisateurs | MasqueGestionProxies;

  // `gestion`: the user base whose published services are served (not owned, may be null).
  explicit TInterlocuteurServicesServeur(IGestionNetBaseUtilisateurs* gestion);
  ~TInterlocuteurServicesServeur() override;
  uint32_t GetTypeDeClient() override { return TypeDeClientServeur; }

 private:
  class TBasePublieeServie;
  std::unique_ptr<TBasePublieeServie> FBasePubliee;
};

class TServicesServeurControleur {
 public:
  TServicesServeurControleur(TBRServeur& serveur, IGestionNetBaseUtilisateurs* gestion);
  ~TServicesServeurControleur();
  TServicesServeurControleur(const TServicesServeurControleur&) = delete;
  TServicesServeurControleur& operator=(const TServicesServeurControleur&) = delete;

  IInterlocuteur* Interlocuteur() const { return FInterlocuteur.get(); }
  void DonnerServeurAuxServices();

 private:
  TBRServeur& FServeur;
  IGestionNetBaseUtilisateurs* FGestion;
  IPtr<IInterface> FServeurProfils;
  IPtr<IGestionnaireInterlocuteurs> FGestionnaire;
  bool FGestionnairePropre = false;
  IPtr<IInterlocuteur> FInterlocuteur;
};
