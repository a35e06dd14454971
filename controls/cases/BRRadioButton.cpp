/*
 * Makes radio buttons of one parent and group exclusive. Basculer only ever checks, and Notifier,
 * reached when the state is told, clears the siblings before passing the click on.
 */
#include "controls/cases/BRRadioButton.h"

#include <QMouseEvent>
#include <QPointer>

TBRCustomRadioButton::TBRCustomRadioButton(QWidget* parent) : TBRCustomCBRB(parent, TMesuresCBRB::BoutonRadio()) {
  FinConstruction();
}

void TBRCustomRadioButton::Notifier() {
  // A sibling cleared below stops here when told in turn, so clearing neither cascades nor fires
  // OnClick.
  if (!Checked()) return;
  SetTabStop(true);
  if (QWidget* parent = parentWidget()) {
    // Guarded pointers are gathered first: a handler run by SetChecked may destroy siblings or
    // alter the parent's child list.
    QList<QPointer<TBRCustomRadioButton>> autres;
    for (QObject* enfant : parent->children())
      if (auto* radio = qobject_cast<TBRCustomRadioButton*>(enfant); radio && radio != this && radio->FGroupeIndex == FGroupeIndex)
        autres << radio;
    for (const QPointer<TBRCustomRadioButton>& radio : autres) {
      if (!radio) continue;
      radio->SetChecked(false);
      radio->SetTabStop(false);
    }
  }
  CallOnClick();
}

void TBRCustomRadioButton::Basculer() {
  if (!Checked()) SetChecked(true);
  update();
}

void TBRCustomRadioButton::mouseDoubleClickEvent(QMouseEvent* evenement) {
  // Taken as a double click, not as a press.
  evenement->accept();
  if (OnDblClick()) OnDblClick()(this);
}

TBRSkinRadioButton::TBRSkinRadioButton(QWidget* parent) : TBRCustomRadioButton(parent), TImplementeSkinnable(this) {
  SetOnInitialiseSkinData([this](TBRbsSkinData* skinData) {
    AppliquerSkinCBRB(*this, skinData, GetUseSkinFont(), 0, false);
  });
}
