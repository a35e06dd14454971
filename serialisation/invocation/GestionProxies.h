#pragma once
// The proxy-management service, through which a peer obtains the proxies it
// may invoke, and the server proxy list that offers it.
//
// RecupererProxies (stdcall; in-bytes: ATypeDeClient, 4 bytes; out-bytes:
// AGestion as an interface value, then ATableauProxies as a dynamic array of
// interface values, each proxy with its class and complete form). Served for
// a peer, the kind used is the one asked for restricted to the kind of the
// authenticated interlocutor: a peer cannot widen what it is given. Called
// here, the kind asked for is used as it stands. Its mask is 0x80000000.
// Main thread only.

#include "serialisation/invocation/AppelService.h"
#include "serialisation/invocation/ServiceInvocable.h"

struct IServiceGestionProxies : IInterface {
  static constexpr TGUID IID = "{0EC02013-FAA4-4916-BCD2-556B43D6F34E}"_guid;
  using Parent = IInterface;
  virtual void RecupererProxies(uint32_t ATypeDeClient, TypeTableauProxies& ATableauProxies,
                                IPtr<IGestionDonneesAnnexes>& AGestion) = 0;
  static const TTypeInfo* InfoType();

 protected:
  ~IServiceGestionProxies() = default;
};

class TServiceGestionProxies : public TImplemente<TServiceInvocable, IServiceGestionProxies> {
 public:
  static constexpr const char* NomClasse = "TServiceGestionProxies";
  using TImplemente::TImplemente;
  void DeclarerProxy() override;
  void RecupererProxies(uint32_t ATypeDeClient, TypeTableauProxies& ATableauProxies,
                        IPtr<IGestionDonneesAnnexes>& AGestion) override;
};

// The calling side of the proxy management.
class TAppelantServiceGestionProxies : public TAppelantService<IServiceGestionProxies> {
 public:
  using TAppelantService::TAppelantService;
  void RecupererProxies(uint32_t ATypeDeClient, TypeTableauProxies& ATableauProxies,
                        IPtr<IGestionDonneesAnnexes>& AGestion) override {
    AppelDistant<&IServiceGestionProxies::RecupererProxies>(ATypeDeClient, ATableauProxies, AGestion);
  }
};

// A proxy list with a new GUID that offers the proxy management from the start.
class TListeProxiesServicesApplicatifServeur : public TListeProxiesServicesInvocables {
 public:
  TListeProxiesServicesApplicatifServeur();
  explicit TListeProxiesServicesApplicatifServeur(const TGUID& identifiantReseau);
};

// Declares the calling side of the proxy management.
void DeclarerClassesGestionProxies();
