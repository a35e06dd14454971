#include "controls/arrondis/PanelArrondi.h"

#include <QPainter>

#include "controls/couleurs/JeuxCouleurs.h"

TBRCustomPanelArrondi::TBRCustomPanelArrondi(QWidget* parent) : QWidget(parent), TImplementeArrondissable(this) {
  QFont police(QStringLiteral("Arial"));
  police.setPointSize(8);
  setFont(police);
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, CouleurQt(clBlack));
  setPalette(palette);
  SetRayonCourbure(8);
  SetCoinsArrondis(CoinsArrondisParDefaut);
  SetParentRayonCourbure(true);
  SetParentCoinsArrondis(true);
  SetBordure(false);
  SetLargeurBordure(1);
  const TColor gris = JeuCouleursSouris().CouleurMoyen1;
  GetCouleurBordure()->SetCouleurActive(gris);
  GetCouleurBordure()->SetCouleurInactive(gris);
  SetMAJRegion(true);
}

void TBRCustomPanelArrondi::SetCaption(const QString& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  update();
}

void TBRCustomPanelArrondi::SetColor(std::optional<TColor> couleur) {
  FCouleur = couleur;
  update();
}

void TBRCustomPanelArrondi::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  if (FCouleur) peintre.fillRect(rect(), CouleurQt(*FCouleur));
  if (!FCaption.isEmpty()) {
    peintre.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    peintre.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, FCaption);
  }
  AppliquerArrondis(true, &peintre, FRegion, rect(), true);
}

void TBRCustomPanelArrondi::resizeEvent(QResizeEvent* evenement) {
  SetMAJRegion(true);
  QWidget::resizeEvent(evenement);
}
