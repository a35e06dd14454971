#pragma once
// Invocable services and the client kind of the peer being served.
//
// A TServiceInvocable registers its proxy in a proxy list when it is made
// (CreerService<T>): DeclarerProxy builds the proxy (typically a
// TProxyAutoServiceInvocable from the service interface's type information)
// and calls RecenserService with the interface's GUID and a client-kind
// mask. The proxy holds the service: the service lives while its proxy stays
// in the list. Masks in use: 16 for the user-base services, -1 (0xFFFFFFFF)
// for the services open to every kind, 0x80000000 for the proxy management.
//
// The client kind of a peer is answered by its authenticated interlocutor
// through ITypeDeClient (the network layer implements it); without it the
// kind is 0 and no service with a mask is invoked. While an invocation
// order is being served, TInvocationEnCours gives that kind to the service.
// Main thread only.

#include "serialisation/ordres/Interlocuteur.h"
#include "serialisation/ordres/ProxiesServices.h"

struct ITypeDeClient : IInterface {
  static constexpr TGUID IID = "{5E0C8B9A-2F41-4C77-9D3E-6A1B0C2D4E58}"_guid;
  using Parent = IInterface;
  virtual uint32_t GetTypeDeClient() = 0;

 protected:
  ~ITypeDeClient() = default;
};

inline constexpr uint32_t MasqueServicesBaseUtilisateurs = 0x10;
inline constexpr uint32_t MasqueTousClients = 0xFFFFFFFFu;
inline constexpr uint32_t MasqueGestionProxies = 0x80000000u;

// The kind the interlocutor gives through ITypeDeClient; 0 without it.
uint32_t TypeDeClientDe(IInterface* interlocuteur);

// The client kind and the calling connection (the one the order came on)
// of the invocation being served, for its time.
class TInvocationEnCours {
 public:
  explicit TInvocationEnCours(uint32_t typeDeClient, uint32_t connexion = 0);
  ~TInvocationEnCours();
  TInvocationEnCours(const TInvocationEnCours&) = delete;
  TInvocationEnCours& operator=(const TInvocationEnCours&) = delete;

  static bool EnCours();
  static uint32_t TypeDeClient();
  // 0 when none is being served.
  static uint32_t Connexion();

 private:
  uint32_t FTypeDeClient;
  uint32_t FConnexion;
  TInvocationEnCours* FPrecedente;
};

class TServiceInvocable : public TImplemente<TObjetInterfacable> {
 public:
  static constexpr const char* NomClasse = "TServiceInvocable";
  // Auto-free; `liste` must outlive the service's registration.
  explicit TServiceInvocable(TListeProxiesServicesInvocables* liste);

  TListeProxiesServicesInvocables* Liste() const { return FListe; }
  // Builds the proxy and registers it with RecenserService.
  virtual void DeclarerProxy() = 0;

 protected:
  // Sets the proxy's GUID, implementation (this service) and mask, then puts it in the list.
  void RecenserService(const TGUID& service, IProxyServiceInvocable* proxy, uint32_t masque);

 private:
  TListeProxiesServicesInvocables* FListe;
};

// Makes a service and registers its proxy; the list then holds it.
template <class T, class... Args>
T* CreerService(Args&&... args) {
  T* service = Creer<T>(std::forward<Args>(args)...);
  IPtr<IInterface> garde(service->AsInterface());
  service->DeclarerProxy();
  return service;
}
