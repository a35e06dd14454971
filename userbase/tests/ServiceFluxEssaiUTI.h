/*
 * Gives both ends of one remote call that carries a stream in each direction. The interface
 * describes its method to the invocation layer, the service class runs it on the serving side, and
 * the caller class turns the same signature into a distant call. The service declares its proxy
 * through DeclarerProxy, and the calling side is set up by EnregistrerServiceFluxEssaiUTI.
 */
#pragma once
// A test service that takes a serialisable stream and answers a copy of it
// (content and position as it received them), with its calling side, for
// the two-process tests of the user-base services.

#include "serialisation/invocation/AppelService.h"
#include "serialisation/invocation/ServiceInvocable.h"
#include "userbase/services/FluxSerialisable.h"

struct IServiceFluxEssaiUTI : IInterface {
  static constexpr TGUID IID = "{2EA605C9-F28C-4D3B-B0DD-A1AE9DF80733}"_guid;
  using Parent = IInterface;
  virtual void Copier(TFluxSerialisable* AFlux, TFluxSerialisable*& ACopie) = 0;
  // The description is built on the first call and kept in a static, so the returned pointer stays
  // valid. pfOut marks ACopie as a result rather than an input.
  static const TTypeInfo* InfoType() {
    static const TTypeInfo info = TDeclarationInterface<IServiceFluxEssaiUTI>(QStringLiteral("IServiceFluxEssaiUTI"))
                                      .Methode<&IServiceFluxEssaiUTI::Copier>("Copier", TConventionAppel::ccStdCall,
                                                                              {{"AFlux", 0}, {"ACopie", pfOut}})
                                      .Terminer();
    return &info;
  }

 protected:
  // Protected and not virtual: code outside cannot delete an object through this interface.
  ~IServiceFluxEssaiUTI() = default;
};

class TServiceFluxEssaiUTI : public TImplemente<TServiceInvocable, IServiceFluxEssaiUTI> {
 public:
  static constexpr const char* NomClasse = "TServiceFluxEssaiUTI";
  using TImplemente::TImplemente;
  void DeclarerProxy() override {
    RecenserService(IServiceFluxEssaiUTI::IID,
                    TProxyAutoServiceInvocable::CreerDepuisInterface(IServiceFluxEssaiUTI::InfoType()).get(),
                    MasqueServicesBaseUtilisateurs);
  }
  void Copier(TFluxSerialisable* AFlux, TFluxSerialisable*& ACopie) override {
    // Cleared first, so a null AFlux answers a null copy; Recu and PositionRecue then keep their
    // earlier values.
    ACopie = nullptr;
    if (!AFlux) return;
    Recu = AFlux->Flux().data();
    PositionRecue = AFlux->Flux().pos();
    ACopie = Creer<TFluxSerialisable>();
    ACopie->Flux().write(Recu);
    // Writing leaves the position after the last byte, so it is put back. Ten bytes received at
    // position 4 come back as ten bytes at position 4.
    ACopie->Flux().seek(PositionRecue);
  }
  QByteArray Recu;
  // Stays at -1 until a stream that is not null has been received, which tells "no call yet" from
  // position 0.
  int64_t PositionRecue = -1;
};

class TAppelantServiceFluxEssaiUTI : public TAppelantService<IServiceFluxEssaiUTI> {
 public:
  using TAppelantService::TAppelantService;
  void Copier(TFluxSerialisable* AFlux, TFluxSerialisable*& ACopie) override {
    AppelDistant<&IServiceFluxEssaiUTI::Copier>(AFlux, ACopie);
  }
};

inline void EnregistrerServiceFluxEssaiUTI() {
  EnregistrerAppelant<IServiceFluxEssaiUTI, TAppelantServiceFluxEssaiUTI>();
}
