/*
 * Building is a separate step from the constructor because the builders are found through the
 * virtual ClassName, which inside a base constructor would still give the base's name.
 * Re-parenting, whether asked for in code or done by Qt, ends in the virtual SetParent, where a
 * skin frame picks up its skin; FDansSetParent keeps the two routes from calling each other.
 */
#include "controls/cadres/Cadre.h"

#include <QEvent>

#include "controls/fiches/Constructeurs.h"

TBRCustomFrame::TBRCustomFrame(QWidget* parent) : QWidget(parent) {}

void TBRCustomFrame::Construire() {
  if (!ChargerRessource()) resize(LargeurParDefaut, HauteurParDefaut);
}

bool TBRCustomFrame::ChargerRessource() { return ExecuterConstructeurs(QLatin1String(ClassName()), this); }

void TBRCustomFrame::SetParent(QWidget* parent) {
  if (parent == parentWidget()) return;
  FDansSetParent = true;
  // Read before setParent, which hides the widget. Without a parent it is not shown again, as it
  // would become a window of its own.
  const bool visible = !isHidden();
  setParent(parent);
  if (visible && parent) show();
  FDansSetParent = false;
}

void TBRCustomFrame::SetColor(TColor couleur) {
  FCouleur = couleur;
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, CouleurQt(couleur));
  setPalette(palette);
  setAutoFillBackground(true);
}

bool TBRCustomFrame::event(QEvent* evenement) {
  const bool resultat = QWidget::event(evenement);
  // A re-parenting Qt does itself (a layout taking the frame) goes through SetParent too.
  if (evenement->type() == QEvent::ParentChange && !FDansSetParent) {
    FDansSetParent = true;
    // The parent has already changed, so the base SetParent returns at its first test; the call is
    // there for what the overrides do after it.
    SetParent(parentWidget());
    FDansSetParent = false;
  }
  return resultat;
}

bool TBRFrame::ChargerRessource() {
  // A plain TBRFrame skips the builders and so gets the default size; derived classes with their
  // own name go through them.
  if (ClassName() == QLatin1String(TBRFrame::NomClasse)) return false;
  return TBRCustomFrame::ChargerRessource();
}

TBRSkinFrame::TBRSkinFrame(QWidget* parent, TBRbsSkinData* skinData)
    : TBRFrame(parent), TImplementeSkinnable<TBRCustomSkinnable>(this), FSkinDataInitiale(skinData) {
  SetOnInitialiseSkinData([this](TBRbsSkinData* donnees) { InitialiserSkin(donnees); });
}

TBRSkinFrame::~TBRSkinFrame() {
  if (OnDestroy) OnDestroy();
}

void TBRSkinFrame::Construire() {
  const bool lu = ChargerRessource();
  if (!lu) resize(LargeurParDefaut, HauteurParDefaut);
  else if (OnLoaded) OnLoaded();
  setObjectName(QString());
  if (FSkinDataInitiale) SetBRSkinData(FSkinDataInitiale);
  // Until this is set, SetParent leaves the skin alone, so a parent received earlier is dealt with
  // by the next line.
  FConstruit = true;
  if (parentWidget()) Skinnable()->InitSiNecessaire();
  if (OnCreate) OnCreate();
}

void TBRSkinFrame::SetParent(QWidget* parent) {
  TBRFrame::SetParent(parent);
  if (FConstruit && !ChargementEnCours() && Skinnable()) Skinnable()->InitSiNecessaire();
}

void TBRSkinFrame::InitialiserSkin(TBRbsSkinData* skinData) {
  SetColor(skinData->SkinJeuxCouleurs().CouleurLight);
  if (OnPostInitSkinData) OnPostInitSkinData(skinData);
}

void TBRSkinFrame::showEvent(QShowEvent* evenement) {
  TBRFrame::showEvent(evenement);
  if (OnShowingChanged) OnShowingChanged();
}

void TBRSkinFrame::hideEvent(QHideEvent* evenement) {
  TBRFrame::hideEvent(evenement);
  if (OnShowingChanged) OnShowingChanged();
}
