/*
 * Paints a panel in layers: its own colour if one is set, the centred caption, then the outline.
 * The same last step refreshes the mask when the region is marked stale, which a resize does.
 */
#include "controls/arrondis/PanelArrondi.h"

#include <QPainter>


TBRCustomPanelArrondi::TBRCustomPanelArrondi(QWidget* parent) : QWidget(parent), TImplementeArrondissable(this) {
  ReglerConteneur(*this, false);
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
  // Without this the mask of the old size would go on clipping an enlarged panel.
  SetMAJRegion(true);
  QWidget::resizeEvent(evenement);
}
