/*
 * Passes a container's enabled state down its widget tree: SetActivation changes the container
 * itself, then the transmitter walks the children, hands nested containers to their own setter,
 * and finally fires the event and repaints.
 */
#include "controls/activation/TransmetteurActivation.h"

void TBRTransmetteurActivation::MAJActivationDesDescandants(bool activation) {
  TransmettreActivation(FParent, activation);
  if (activation && FSurActivation) FSurActivation(FParent);
  if (FParent) FParent->update();
}

void TBRTransmetteurActivation::TransmettreActivation(QWidget* controle, bool activation,
                                                      const QList<QWidget*>& exceptions) {
  if (!controle) return;
  const QList<QWidget*> enfants = controle->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (const QPointer<QWidget> enfant : enfants) {
    // An excepted child is skipped with its whole subtree; the list does not reach inside a nested
    // container, whose setter does not take it.
    if (!enfant || exceptions.contains(enfant.data())) continue;
    if (auto* conteneur = dynamic_cast<ITransmetteurActivable*>(enfant.data())) {
      conteneur->SetActivation(activation);
    } else {
      enfant->setEnabled(activation);
      TransmettreActivation(enfant, activation, exceptions);
    }
  }
}

HRESULT TImplementeTransmetteurActivable::QueryInterface(const TGUID& iid, void** obj) {
  if (iid == ITransmetteurActivable::IID || iid == IInterface::IID) {
    *obj = static_cast<ITransmetteurActivable*>(this);
    return S_OK;
  }
  *obj = nullptr;
  return E_NOINTERFACE;
}

void TImplementeTransmetteurActivable::SetActivation(bool activation) {
  // The container goes first: Qt does not enable a child while its parent is disabled.
  FConteneur->setEnabled(activation);
  if (RelaieActivation()) MAJActivationDesDescandants(activation);
}
