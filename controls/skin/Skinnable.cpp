/*
 * Spreads one skin data through a tree of widgets and lets a control find the one that applies to
 * it. Setting it on a control stores it, may push it to the children, then announces it; skinnable
 * children receive it through their own setter, which can carry it further down. TAideSkinnable
 * works in the other direction, looking for it among the ancestors when its control is polished,
 * painted or reparented.
 */
#include "controls/skin/Skinnable.h"

#include <QEvent>

namespace {
ISkinnable* Skinnable(QWidget* w) { return dynamic_cast<ISkinnable*>(w); }
}  // namespace

bool TOutilSkinnable::ChercherSkinData(QWidget* controle, TBRbsSkinData*& skinData) {
  if (ISkinnable* s = Skinnable(controle); s && s->IsInitialized()) {
    skinData = s->GetBRSkinData();
    return true;
  }
  return ChercherSkinDataParents(controle, skinData);
}

// Nearest initialized ancestor wins, even if its skin data is null: true means that an ancestor
// answered, not that skinData is set.
bool TOutilSkinnable::ChercherSkinDataParents(QWidget* controle, TBRbsSkinData*& skinData) {
  for (QWidget* parent = controle ? controle->parentWidget() : nullptr; parent; parent = parent->parentWidget()) {
    if (ISkinnable* s = Skinnable(parent); s && s->IsInitialized()) {
      skinData = s->GetBRSkinData();
      return true;
    }
  }
  skinData = nullptr;
  return false;
}

void TOutilSkinnable::PropagerSkinData(QWidget* controle, TBRbsSkinData* skinData) {
  if (!controle) return;
  const QList<QWidget*> enfants = controle->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (const QPointer<QWidget> enfant : enfants) {
    if (!enfant || enfant->property(ProprieteEnDestruction).toBool()) continue;
    if (ISkinnable* s = Skinnable(enfant)) {
      // A child already initialized keeps its own skin data, but a null one is passed to it
      // regardless, so that clearing reaches it.
      if (!s->IsInitialized() || !skinData) s->SetBRSkinData(skinData);
    } else {
      // A plain container holds no skin data; it is crossed to reach skinnable widgets deeper
      // down.
      PropagerSkinData(enfant, skinData);
    }
  }
}

TAideSkinnable::TAideSkinnable(QWidget* controle) : FControle(controle) {
  if (controle) controle->installEventFilter(this);
}

bool TAideSkinnable::Init() {
  TBRbsSkinData* trouvee = nullptr;
  if (!TOutilSkinnable::ChercherSkinDataParents(FControle, trouvee)) return false;
  SetBRSkinData(trouvee);
  return true;
}

bool TAideSkinnable::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == FControle) {
    switch (evenement->type()) {
      case QEvent::ParentChange:
      case QEvent::Polish:
      case QEvent::Paint: InitSiNecessaire(); break;
      default: break;
    }
  }
  // The event is only observed; returning false lets the control handle it as usual.
  return false;
}

void TBRCustomSkinnable::SetBRSkinData(TBRbsSkinData* skinData) {
  if (skinData == FBRSkinData) return;
  FBRSkinData = skinData;
  TOutilSkinnable::PropagerSkinData(Controle(), skinData);
  Annoncer(skinData);
}

void TBRCustomSkinnable::ResetSkinData(bool traiteControleFils) {
  // Going through the setter also clears the children and announces the change; the other branch
  // touches this control alone, silently.
  if (traiteControleFils) SetBRSkinData(nullptr);
  else FBRSkinData = nullptr;
}

TBRbsSkinData* TBRBSCustomSkinnable::GetBRSkinData() {
  if (auto* c = dynamic_cast<TBaseControleSkinPack*>(Controle())) return c->SkinData();
  if (auto* e = dynamic_cast<TBaseEditSkinPack*>(Controle())) return e->SkinData();
  return nullptr;
}

void TBRBSCustomSkinnable::SetBRSkinData(TBRbsSkinData* skinData) {
  bool change = false;
  if (auto* c = dynamic_cast<TBaseControleSkinPack*>(Controle())) {
    change = c->SkinData() != skinData;
    if (change) {
      c->SetSkinData(skinData);
      if (!skinData) c->SetIndexElement(-1);
    }
  } else if (auto* e = dynamic_cast<TBaseEditSkinPack*>(Controle())) {
    change = e->SkinData() != skinData;
    if (change) e->SetSkinData(skinData);
  }
  // Only a new, non-null skin data goes down to the children, whereas the announcement below is
  // made even when nothing changed.
  if (change && skinData) TOutilSkinnable::PropagerSkinData(Controle(), skinData);
  Annoncer(skinData);
}

void TBRBSCustomSkinnable::ResetSkinData(bool) {
  if (auto* c = dynamic_cast<TBaseControleSkinPack*>(Controle())) {
    c->SetSkinData(nullptr);
    c->SetIndexElement(-1);
  } else if (auto* e = dynamic_cast<TBaseEditSkinPack*>(Controle())) {
    e->SetSkinData(nullptr);
  }
}
