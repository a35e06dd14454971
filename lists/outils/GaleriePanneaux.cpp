/*
 * Sets out panels in two rows of three columns under a title, one variant per cell, everything
 * parented to the window passed in. The columns start 195 pixels apart, which leaves 10 between
 * cells 185 wide.
 */
#include "lists/outils/GaleriePanneaux.h"

#include <QLabel>

#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/skin/BRbsSkinData.h"
#include "lists/panneaux/BRLabel.h"
#include "lists/panneaux/SkinPanelArrondi.h"
#include "lists/panneaux/TesselPanel.h"

void AjouterGaleriePanneaux(QWidget* fenetre, int gauche, int haut) {
  auto* titre = new QLabel(
      QStringLiteral("<b>Panneaux</b> : biseaux, bordure, inactif ; libellé à marges ; arrondi habillé"),
      fenetre);
  titre->move(gauche, haut);
  auto* releve = new TTesselPanel(fenetre);
  releve->move(gauche, haut + 22);
  releve->SetCaption(QStringLiteral("En relief"));
  auto* creux = new TTesselPanel(fenetre);
  creux->move(gauche + 195, haut + 22);
  creux->SetBevelOuter(TBevelCut::bvLowered);
  creux->SetAlignment(TAlignment::taLeftJustify);
  creux->SetCaption(QStringLiteral("Creux, à gauche"));
  auto* double_ = new TTesselPanel(fenetre);
  double_->move(gauche + 390, haut + 22);
  double_->SetBevelInner(TBevelCut::bvLowered);
  double_->SetBevelWidth(2);
  double_->SetBorderWidth(3);
  double_->SetBevelOuterLightColor(0x80FFFF);
  double_->SetBevelOuterShadowColor(0x004080);
  double_->SetColor(0xE0F0F0);
  auto* dedans = new QLabel(QStringLiteral("enfant à 7 px"), double_);
  // The border of 3 and two bevels of 2 give the 7 pixels named in the text. The rectangle is read
  // once, so bevels and border must be set before this line.
  dedans->setGeometry(double_->ClientRect());
  dedans->setAutoFillBackground(true);
  auto* inactif = new TTesselPanel(fenetre);
  inactif->move(gauche, haut + 73);
  inactif->SetDisabledColor(0xC0C0C0);
  inactif->SetCaption(QStringLiteral("Inactif"));
  inactif->SetEnabled(false);
  auto* label = new TBRLabel(fenetre);
  label->setGeometry(gauche + 195, haut + 73, 185, 41);
  label->setAutoFillBackground(true);
  label->setStyleSheet(QStringLiteral("background: white; color: black"));
  // The order is top, left, bottom, right: the text gets 185 - 20 - 20 = 145 pixels in width and
  // 41 - 4 - 4 = 33 in height.
  label->Marges().Assign(4, 20, 4, 20);
  label->setWordWrap(true);
  label->SetCaption(QStringLiteral("Libellé tenu à 20 px des bords gauche et droit"));
  // Static, because the rounded panel is given its address and outlives this call.
  static TBRbsSkinData skin;
  skin.SetSkinJeuxCouleurs(JeuCouleursOlive());
  auto* arrondi = new TBRSkinPanelArrondi(fenetre);
  arrondi->setGeometry(gauche + 390, haut + 73, 185, 41);
  arrondi->SetBordure(true);
  arrondi->SetCaption(QStringLiteral("Arrondi habillé"));
  arrondi->SetBRSkinData(&skin);
}
