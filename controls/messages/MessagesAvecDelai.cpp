/*
 * Gives the boxes with choices a countdown that dismisses them. The creation step of a box makes
 * its TBRCustomDelai, then runs the parent class's creation step; no timer exists until SetDelai
 * gets a positive value. Ticks lead to Expirer, which closes the box only while it is modal. A
 * delay set before the creation step is dropped, as nothing is there to take it.
 */
#include "controls/messages/MessagesAvecDelai.h"

TBRCustomDelai::~TBRCustomDelai() {
  // The timer is a child of the box, which outlives this object, and its lambda holds this, so it
  // must go now. If it is already gone, the QPointer is null and the delete does nothing.
  delete FTimer.data();
  FParent = nullptr;
}

void TBRCustomDelai::SetDelai(int valeur) {
  if (!FParent) return;
  if (valeur <= 0) {
    delete FTimer.data();
    FTimer = nullptr;
    return;
  }
  if (!FTimer) {
    // Made and connected once: later calls reuse the timer, so a tick never runs Expirer twice.
    FTimer = new QTimer(FParent);
    QObject::connect(FTimer, &QTimer::timeout, FParent, [this] { Expirer(); });
  }
  // The count starts over: 5000, then 2000 given three seconds later, ticks two seconds after the
  // second call.
  FTimer->stop();
  FTimer->setInterval(valeur);
  FTimer->start();
}

void TBRCustomDelai::Expirer() {
  // Closed as by the window's close: the box answers what was chosen before, none otherwise.
  if (FParent && FParent->EstAfficheModal()) FParent->close();
}

HRESULT TImplementeDelai::QueryInterface(const TGUID& iid, void** obj) {
  // Asked through IDelai, the box refuses INCheckBoxable although it has it; DelaiDe and
  // NCheckBoxableDe cross over by dynamic_cast.
  if (iid == IDelai::IID || iid == IInterface::IID) {
    *obj = static_cast<IDelai*>(this);
    return S_OK;
  }
  *obj = nullptr;
  return E_NOINTERFACE;
}

void TBRSkinBoiteDeDialogueNCheckBoxAvecDelai::CreerBoiteNCheckBox(TBRBDBoutons boutons, const QString& caption,
                                                                   const TGraphique* image, TBRbsSkinData* skinData) {
  CreerDelai(this);
  TBRSkinBoiteDeDialogueNCheckBox::CreerBoiteNCheckBox(boutons, caption, image, skinData);
}

TBRSkinBoiteDeDialogueNCheckBoxAvecDelai* TBRSkinBoiteDeDialogueNCheckBoxAvecDelai::Creer(QWidget* proprietaire,
                                                                                          TBRBDBoutons boutons,
                                                                                          const QString& caption,
                                                                                          TBRbsSkinData* skinData) {
  // The unique_ptr frees the box if the creation step throws; after release the caller holds a
  // bare pointer.
  auto boite = std::make_unique<TBRSkinBoiteDeDialogueNCheckBoxAvecDelai>(proprietaire);
  boite->CreerBoiteNCheckBox(boutons, caption, nullptr, skinData);
  return boite.release();
}

void TBRInformationNCheckBoxAvecDelai::CreerInformationNCheckBox(TBRbsSkinData* skinData) {
  CreerDelai(this);
  TBRInformationNCheckBox::CreerInformationNCheckBox(skinData);
}

TBRInformationNCheckBoxAvecDelai* TBRInformationNCheckBoxAvecDelai::Creer(QWidget* proprietaire,
                                                                          TBRbsSkinData* skinData) {
  auto boite = std::make_unique<TBRInformationNCheckBoxAvecDelai>(proprietaire);
  boite->CreerInformationNCheckBox(skinData);
  return boite.release();
}

void TBRConfirmationNCheckBoxAvecDelai::CreerConfirmationNCheckBox(TBRBDBoutons boutons, TBRbsSkinData* skinData) {
  CreerDelai(this);
  TBRConfirmationNCheckBox::CreerConfirmationNCheckBox(boutons, skinData);
}

TBRConfirmationNCheckBoxAvecDelai* TBRConfirmationNCheckBoxAvecDelai::Creer(QWidget* proprietaire, TBRBDBoutons boutons,
                                                                            TBRbsSkinData* skinData) {
  auto boite = std::make_unique<TBRConfirmationNCheckBoxAvecDelai>(proprietaire);
  boite->CreerConfirmationNCheckBox(boutons, skinData);
  return boite.release();
}

void TBRMrFicheNCheckBoxAvecDelai::CreerMrFicheNCheckBox(const QString& caption, TBRbsSkinData* skinData) {
  CreerDelai(this);
  TBRMrFicheNCheckBox::CreerMrFicheNCheckBox(caption, skinData);
}

TBRMrFicheNCheckBoxAvecDelai* TBRMrFicheNCheckBoxAvecDelai::Creer(QWidget* proprietaire, const QString& caption,
                                                                  TBRbsSkinData* skinData) {
  // The parent's Creer, hidden by this one, would build a box without IDelai.
  auto boite = std::make_unique<TBRMrFicheNCheckBoxAvecDelai>(proprietaire);
  boite->CreerMrFicheNCheckBox(caption, skinData);
  return boite.release();
}
