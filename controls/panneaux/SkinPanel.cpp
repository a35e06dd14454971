/*
 * Paints a flat coloured panel with a centred one-line caption, and passes its resizes, paints,
 * shows and hides on to optional callbacks. Skin data arrives through InitialiserSkin, which sets
 * the colour before calling OnPostInitSkinData. The constructor and a change of parent both ask
 * for that data, unless a builder is running.
 */
#include "controls/panneaux/SkinPanel.h"

#include <QEvent>
#include <QPainter>

#include "controls/fiches/Constructeurs.h"

TBRCustomSkinPanel::TBRCustomSkinPanel(QWidget* parent)
    : QWidget(parent),
      TImplementeTransmetteurActivable(this),
      TImplementeSkinnable<TBRCustomSkinnable>(this),
      FConstruitEnChargement(ChargementEnCours()) {
  // Registered before the request below. During this constructor a virtual call stops at this
  // class, so a subclass's InitialiserSkin is not reached from here.
  SetOnInitialiseSkinData([this](TBRbsSkinData* skinData) { InitialiserSkin(skinData); });
  if (parent && !FConstruitEnChargement) Skinnable()->InitSiNecessaire();
}

void TBRCustomSkinPanel::SetCaption(const QString& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  update();
}

void TBRCustomSkinPanel::SetColor(TColor couleur) {
  // An unset colour equals no value, so the first call is stored even for colour 0.
  if (FCouleur == couleur) return;
  FCouleur = couleur;
  update();
}

void TBRCustomSkinPanel::InitialiserSkin(TBRbsSkinData* skinData) {
  SetColor(skinData->SkinJeuxCouleurs().CouleurLight);
  if (OnPostInitSkinData) OnPostInitSkinData(skinData);
}

void TBRCustomSkinPanel::AvantRedimensionnement() {
  if (OnPreResize) OnPreResize(this);
}

void TBRCustomSkinPanel::ApresRedimensionnement() {
  if (OnPostResize) OnPostResize(this);
}

void TBRCustomSkinPanel::resizeEvent(QResizeEvent* evenement) {
  // The pending resize of a panel built by a builder is one of its building.
  const bool chargement = ChargementEnCours() || (FConstruitEnChargement && !FRedimensionne);
  // Set only after the test above has read it, so a builder-made panel skips the hooks once and
  // its second resize can fire them.
  FRedimensionne = true;
  if (!chargement) AvantRedimensionnement();
  QWidget::resizeEvent(evenement);
  if (!chargement) ApresRedimensionnement();
}

void TBRCustomSkinPanel::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  if (FCouleur) peintre.fillRect(rect(), CouleurQt(*FCouleur));
  if (!FCaption.isEmpty()) peintre.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, FCaption);
  // Ended before the callback because Qt allows one active painter per widget, and the handler may
  // open its own.
  peintre.end();
  if (OnPaint) OnPaint(this);
}

void TBRCustomSkinPanel::showEvent(QShowEvent* evenement) {
  QWidget::showEvent(evenement);
  if (OnShowingChanged) OnShowingChanged(this);
}

void TBRCustomSkinPanel::hideEvent(QHideEvent* evenement) {
  QWidget::hideEvent(evenement);
  if (OnShowingChanged) OnShowingChanged(this);
}

bool TBRCustomSkinPanel::event(QEvent* evenement) {
  const bool resultat = QWidget::event(evenement);
  if (evenement->type() == QEvent::ParentChange && !ChargementEnCours() && Skinnable()) Skinnable()->InitSiNecessaire();
  return resultat;
}
