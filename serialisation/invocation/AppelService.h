#pragma once
// The calling side of a service interface: a class per interface whose
// methods hand their arguments to the generic proxy, which sends them
// through its invocator and puts the answers back.
//
//   class TAppelantServiceEssai : public TAppelantService<IServiceEssai> {
//    public:
//     using TAppelantService::TAppelantService;
//     int32_t Ajouter(int32_t a, int32_t b) override { return AppelDistant<&IServiceEssai::Ajouter>(a, b); }
//   };
//   EnregistrerAppelant<IServiceEssai, TAppelantServiceEssai>();   // at start-up
//
// A proxy whose GUIDService is the interface's then answers the interface
// with an instance of the class, aggregated under the proxy (its counting
// is the proxy's). Arguments are laid out with the local declaration of the
// interface, completed by `declaration` when one is given (a service whose
// proxy carries serialisers of its own registers the same ones here).
// Main thread only.

#include <memory>
#include <type_traits>

#include "serialisation/invocation/ProxyGenerique.h"

template <class I>
class TAppelantService : public TImplemente<TObjetInterfacable, I> {
 public:
  TAppelantService(TProxyGeneriqueServiceInvocable* proxy, TProxyGeneriqueServiceInvocable* local)
      : TImplemente<TObjetInterfacable, I>(proxy->AsInterface(), false), FProxy(proxy), FLocal(local) {}

 protected:
  template <auto M, class... A>
  typename TAppelMembre<M>::Resultat AppelDistant(A&&... arguments) {
    using R = typename TAppelMembre<M>::Resultat;
    void* adresses[sizeof...(A) + 1] = {const_cast<void*>(static_cast<const void*>(std::addressof(arguments)))...,
                                        nullptr};
    const int32_t indice = FLocal->IndiceMethode(&TAppelMembre<M>::Appeler);
    if constexpr (std::is_void_v<R>) {
      FLocal->InvoquerDepuisArguments(indice, adresses, nullptr, *FProxy);
    } else {
      R resultat{};
      FLocal->InvoquerDepuisArguments(indice, adresses, &resultat, *FProxy);
      return resultat;
    }
  }

 private:
  TProxyGeneriqueServiceInvocable* FProxy;  // the container
  TProxyGeneriqueServiceInvocable* FLocal;  // the local declaration
};

template <class I, class C>
void EnregistrerAppelant(TDeclarationAppelant declaration = nullptr) {
  EnregistrerFabriqueAppelant(
      I::InfoType(),
      [](TProxyGeneriqueServiceInvocable* proxy, TProxyGeneriqueServiceInvocable* local) {
        TObjetInterfacable* appelant = Creer<C>(proxy, local);
        return appelant;
      },
      declaration);
}

// The interface I of a proxy; raises when the proxy's table does not match I's declaration.
template <class I>
IPtr<I> InterfaceDuProxy(IProxyServiceInvocable* proxy) {
  IPtr<I> i = QueryInterfacePtr<I>(proxy);
  if (!i) ProxyNonConforme(I::IID);
  return i;
}
