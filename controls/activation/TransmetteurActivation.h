#pragma once
// Enabling and disabling a container passes the state down to every control
// inside it. A container owns a TBRTransmetteurActivation and implements
// ITransmetteurActivable; its own setter (SetActivation) changes its state
// and, when it relays, asks its transmitter to pass the state down. A
// descendant container is set through its own setter, so that it applies
// its own rule to its subtree, and is not descended into.
//
// Qt already shows the children of a disabled widget disabled; the relay
// sets each descendant's own state, so that an explicitly disabled control
// comes back when its container is enabled again, except under a container
// that does not relay. Main thread only.

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "foundation/noyau/Interface.h"

using TNotifyEvent = std::function<void(QObject*)>;

struct ITransmetteurActivable : IInterface {
  static constexpr TGUID IID = "{FA3FC292-502A-49F1-B424-7FA518C6347D}"_guid;
  using Parent = IInterface;
  virtual TNotifyEvent GetSurActivation() = 0;
  virtual void SetSurActivation(TNotifyEvent evenement) = 0;
  virtual void MAJActivationDesDescandants(bool activation) = 0;
  // The container's Enabled setter.
  virtual void SetActivation(bool activation) = 0;

 protected:
  ~ITransmetteurActivable() = default;
};

class TBRTransmetteurActivation {
 public:
  explicit TBRTransmetteurActivation(QWidget* parent) : FParent(parent) {}

  const TNotifyEvent& GetSurActivationB() const { return FSurActivation; }
  void SetSurActivationB(TNotifyEvent evenement) { FSurActivation = std::move(evenement); }
  // The descendants take the state; the event follows an enabling; the parent is repainted.
  void MAJActivationDesDescandants(bool activation);

  // Depth first over the children of `controle`, in child order: each one
  // not excepted takes the state; a container through its own setter,
  // without descending into it.
  static void TransmettreActivation(QWidget* controle, bool activation, const QList<QWidget*>& exceptions = {});

 private:
  TNotifyEvent FSurActivation;
  QPointer<QWidget> FParent;
};

// ITransmetteurActivable for a container widget: it relays while
// RelaieActivation() answers true (always, unless a derived class says otherwise).
class TImplementeTransmetteurActivable : public TSansComptageReferences<ITransmetteurActivable> {
 public:
  explicit TImplementeTransmetteurActivable(QWidget* conteneur) : FConteneur(conteneur), FTransmetteur(conteneur) {}

  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  TNotifyEvent GetSurActivation() override { return FTransmetteur.GetSurActivationB(); }
  void SetSurActivation(TNotifyEvent evenement) override { FTransmetteur.SetSurActivationB(std::move(evenement)); }
  void MAJActivationDesDescandants(bool activation) override { FTransmetteur.MAJActivationDesDescandants(activation); }
  void SetActivation(bool activation) override;

 protected:
  ~TImplementeTransmetteurActivable() = default;
  virtual bool RelaieActivation() const { return true; }

 private:
  QWidget* FConteneur;
  TBRTransmetteurActivation FTransmetteur;
};
