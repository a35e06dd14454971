#pragma once
// The base instantiators' publication of the process's main base: the
// registry of service proxies (an interlocutor) receives the base's local
// service proxies (when the instantiator registers services) and, as its
// serialisation context, the base's context, so that the base's services are
// invoked and its commands resolved from the network. One base at most is
// published; a base numbered 0 is published once it has been read and
// withdrawn before it is closed.
// Main thread only.

#include "serialisation/ordres/Interlocuteur.h"

class TListeProxiesServicesInvocables;
struct IContexteSerialisation;

// What the publication needs of a base.
struct IBasePubliable : IInterface {
  static constexpr TGUID IID = "{3E81D0C4-6A2F-4B95-A7D3-C50E19F8B62A}"_guid;
  using Parent = IInterface;
  virtual int32_t GetNumero() = 0;
  virtual TListeProxiesServicesInvocables* GetListeProxiesLocaux() = 0;
  // A new serialisation context over the base (its net data by name).
  virtual IPtr<IInterface> CreerContexteSerialisation() = 0;

 protected:
  ~IBasePubliable() = default;
};

struct IInstanciateurBase : IInterface {
  static constexpr TGUID IID = "{306B57BD-4EEB-472F-A0ED-86CC50A73444}"_guid;
  using Parent = IInterface;
  virtual IPtr<IBasePubliable> Instancier() = 0;
  // Raises "Aucune base n'est publiée" when none is.
  virtual IPtr<IBasePubliable> GetBasePubliee() = 0;
  // Null withdraws the publication; a second base raises
  // "Impossible de publier deux bases".
  virtual void PublierBase(IBasePubliable* base) = 0;

 protected:
  ~IInstanciateurBase() = default;
};

class TCustomInstanciateurBase : public TImplemente<TObjetInterfacable, IInstanciateurBase> {
 public:
  explicit TCustomInstanciateurBase(bool enregistreServices)
      : TImplemente(true), FEnregistreServices(enregistreServices) {}

  IPtr<IBasePubliable> GetBasePubliee() override;
  void PublierBase(IBasePubliable* base) override;

  virtual void ApresInstanciation(IBasePubliable*) {}
  // Publishes the base when its number is 0.
  virtual void ApresChargement(IBasePubliable* base);
  // Withdraws the publication when `base` is the published one.
  virtual void AvantFermeture(IBasePubliable* base);
  virtual void AvantDetachement(IBasePubliable*) {}
  virtual bool EstActif() { return true; }
  // The registry where the base's services are registered (null: none).
  virtual IPtr<IInterlocuteur> GetGestionProxies() = 0;

 private:
  bool FEnregistreServices;
  IPtr<IBasePubliable> FBasePubliee;
};
