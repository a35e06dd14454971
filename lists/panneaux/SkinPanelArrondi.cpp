/*
 * Joins the rounded panel to the skin support: a handler registered at construction copies the
 * skin's colours into the panel, and painting first makes sure that has happened.
 */
#include "lists/panneaux/SkinPanelArrondi.h"

TBRSkinPanelArrondi::TBRSkinPanelArrondi(QWidget* parent)
    : TBRCustomPanelArrondi(parent), TImplementeSkinnable(this) {
  SetOnInitialiseSkinData([this](TBRbsSkinData* skinData) { InitialiserSkin(skinData); });
}

HRESULT TBRSkinPanelArrondi::QueryInterface(const TGUID& iid, void** obj) {
  // Skin interfaces are tried first, and the rounding ones answer for the rest.
  if (TImplementeSkinnable::QueryInterface(iid, obj) == S_OK) return S_OK;
  return TImplementeArrondissable::QueryInterface(iid, obj);
}

void TBRSkinPanelArrondi::InitialiserSkin(TBRbsSkinData* skinData) {
  const TJeuxCouleurs& jeu = skinData->SkinJeuxCouleurs();
  SetColor(jeu.CouleurLight);
  // Without an outline object only the panel colour is set.
  if (TBRCouleurActive* contour = GetCouleurBordure()) {
    contour->SetCouleurActive(jeu.CouleurFoncee);
    contour->SetCouleurInactive(jeu.CouleurFoncee);
  }
}

void TBRSkinPanelArrondi::paintEvent(QPaintEvent* evenement) {
  if (Skinnable()) Skinnable()->InitSiNecessaire();
  TBRCustomPanelArrondi::paintEvent(evenement);
}
