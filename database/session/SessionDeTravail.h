#pragma once
// The work session of a network base: an on/off state that its listeners
// follow through the base's events (TSessionDeTravailChangeEvent). The base
// class never activates (PeutActiver answers False).

#include "foundation/noyau/MulticastEvent.h"
#include "foundation/noyau/ObjetInterfacable.h"

struct ISessionDeTravail : IInterface {
  static constexpr TGUID IID = "{ABDCEADC-0EEF-4706-AD17-CE837023DE36}"_guid;
  using Parent = IInterface;
  virtual void Desactiver() = 0;
  virtual void Activer() = 0;
  virtual bool EstActive() = 0;

 protected:
  ~ISessionDeTravail() = default;
};

struct TSessionDeTravailChangeEvent : TTypeEvenement<ISessionDeTravail*> {};

class TNetSessionDeTravail : public TImplemente<TObjetInterfacable, ISessionDeTravail> {
 public:
  static constexpr const char* NomClasse = "TNetSessionDeTravail";
  // `controle`: the base's control interface (not counted).
  TNetSessionDeTravail(TMulticastEventsManager* evenements, IInterface* controle);

  void Desactiver() override;
  void Activer() override;
  bool EstActive() override { return FActive; }
  IInterface* Controle() const { return FControle; }

 protected:
  virtual bool PeutActiver() { return false; }

 private:
  void Prevenir();
  TMulticastEventsManager* FEvenements;
  IInterface* FControle;
  bool FActive = false;
};
