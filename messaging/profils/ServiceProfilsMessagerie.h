#pragma once
// The messaging profiles as an invocable service: each method passes its
// call to the profile manager (IGestionProfilsMessagerie), whose failures
// (a duplicate name...) go back to a remote caller as the failure of its
// call.
//
// Mask 16: reached by the logged-in peers of the server's interlocutor 8.
// While a peer's call is served (TInvocationEnCours), the rights decide:
// RecupererListe gives the passwords only to a peer for which
// `RecoitMotsDePasse` holds (the logged-in data servers, which send mail
// with them), blank to any other; additions, changes and deletions run only
// when `VerifierModification` does not raise. Calls made in process (the
// screens) are not checked. Without rights set, a peer gets no password and
// changes nothing. Main thread only.

#include <functional>

#include "foundation/reflexion/InfosInterfaces.h"
#include "messaging/profils/GestionProfilsMessagerie.h"
#include "serialisation/invocation/AppelService.h"
#include "serialisation/invocation/ServiceInvocable.h"

class TBRServeur;

struct IServiceProfilsMessagerie : IInterface {
  static constexpr TGUID IID = "{1330864F-3299-43DA-BD1D-46D3CA183B87}"_guid;
  using Parent = IInterface;
  virtual TArrayProfilMessagerie RecupererListe() = 0;
  virtual void AjouterProfil(const TypeProfilMessagerie& AProfil) = 0;
  virtual void ModifierProfil(const QString& AIdentifiant, const TypeProfilMessagerie& AProfil) = 0;
  virtual void SupprimerProfil(const QString& AIdentifiant) = 0;
  static const TTypeInfo* InfoType();

 protected:
  ~IServiceProfilsMessagerie() = default;
};

// What the service asks about the peer being served.
struct TDroitsProfilsMessagerie {
  // Whether the peer of that connection may receive the passwords.
  std::function<bool(uint32_t connexion)> RecoitMotsDePasse;
  // Raises when the peer being served may not change the profiles.
  std::function<void()> VerifierModification;
};

class TServiceProfilsMessagerie : public TImplemente<TServiceInvocable, IServiceProfilsMessagerie> {
 public:
  static constexpr const char* NomClasse = "TServiceProfilsMessagerie";
  // `gestion` is kept (a counted reference) for the service's life.
  TServiceProfilsMessagerie(TListeProxiesServicesInvocables* liste, IGestionProfilsMessagerie* gestion,
                            TDroitsProfilsMessagerie droits = {});

  void DeclarerProxy() override;
  TArrayProfilMessagerie RecupererListe() override;
  void AjouterProfil(const TypeProfilMessagerie& AProfil) override;
  void ModifierProfil(const QString& AIdentifiant, const TypeProfilMessagerie& AProfil) override;
  void SupprimerProfil(const QString& AIdentifiant) override;

 private:
  void VerifierModification();
  IPtr<IGestionProfilsMessagerie> FGestion;
  TDroitsProfilsMessagerie FDroits;
};

// The rights of the peers of a server: passwords to its logged-in data
// servers, HTTP servers and relays; changes by a peer whose connected user
// is the supervisor or a profile administrator with a status that allows
// changes (the user base's rule, "Modification refusée pour cette connexion").
TDroitsProfilsMessagerie DroitsProfilsMessagerieServeur(TBRServeur& serveur);

// Creates the service in `liste` (interlocutor 8's default list) over the manager.
void PublierServiceProfilsMessagerie(TListeProxiesServicesInvocables& liste, IGestionProfilsMessagerie* gestion,
                                     TBRServeur& serveur);

// The calling side, registered at start-up (EnregistrerMessaging).
class TAppelantServiceProfilsMessagerie : public TAppelantService<IServiceProfilsMessagerie> {
 public:
  using TAppelantService::TAppelantService;
  TArrayProfilMessagerie RecupererListe() override {
    return AppelDistant<&IServiceProfilsMessagerie::RecupererListe>();
  }
  void AjouterProfil(const TypeProfilMessagerie& AProfil) override {
    AppelDistant<&IServiceProfilsMessagerie::AjouterProfil>(AProfil);
  }
  void ModifierProfil(const QString& AIdentifiant, const TypeProfilMessagerie& AProfil) override {
    AppelDistant<&IServiceProfilsMessagerie::ModifierProfil>(AIdentifiant, AProfil);
  }
  void SupprimerProfil(const QString& AIdentifiant) override {
    AppelDistant<&IServiceProfilsMessagerie::SupprimerProfil>(AIdentifiant);
  }
};
