/*
 * Draws a slider's groove and thumb from the skin while QSlider keeps the value and the input
 * handling. Painting falls back to QSlider when the element or the chosen thumb rectangle can't be
 * used. The hover flag and the background it reads are set beforehand by the enter and leave
 * events and by SkinDataRecue.
 */
#include "controls/enveloppes/SliderSkin.h"

#include <QPainter>
#include <QStyleOptionSlider>

TBRbsSkinSlider::TBRbsSkinSlider(QWidget* parent)
    : TEnveloppeSkin(parent, QStringLiteral("slider"), FormeSkinPlateforme, HauteurEnveloppeSkin) {
  setOrientation(Qt::Horizontal);
  connect(this, &QSlider::valueChanged, this, [this] {
    if (OnChange) OnChange(this);
  });
}

void TBRbsSkinSlider::SkinDataRecue(TBRbsSkinData* skinData) {
  LireFace();
  if (skinData) FCouleurFond = skinData->SkinJeuxCouleurs().CouleurLight;
  update();
}

void TBRbsSkinSlider::enterEvent(QEnterEvent* evenement) {
  QSlider::enterEvent(evenement);
  FSurvol = true;
  update();
}

void TBRbsSkinSlider::leaveEvent(QEvent* evenement) {
  QSlider::leaveEvent(evenement);
  FSurvol = false;
  update();
}

void TBRbsSkinSlider::paintEvent(QPaintEvent* evenement) {
  const TFaceSkin face = LireFace();
  if (!face) return QSlider::paintEvent(evenement);
  const TElementSkin& e = *face.Element;
  // Disabled comes before pressed, and pressed before hover; a state without a rectangle falls
  // through to the next, down to Normal.
  QRect pouce = e.Normal;
  if (!isEnabled() && !e.Inactif.isEmpty()) pouce = e.Inactif;
  else if (isSliderDown() && !e.Enfonce.isEmpty()) pouce = e.Enfonce;
  else if (FSurvol && !e.Survol.isEmpty()) pouce = e.Survol;
  if (!TDessinSkin::RectangleValide(face.Image, pouce)) return QSlider::paintEvent(evenement);
  QPainter p(this);
  p.fillRect(rect(), CouleurQt(FCouleurFond));
  QStyleOptionSlider option;
  initStyleOption(&option);
  // The style places the handle for the current value; only its centre is used, so a skin thumb 20
  // wide with the centre at 50 starts at 40.
  const QRect poignee = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
  const TColor sillon = SkinData() ? SkinData()->SkinJeuxCouleurs().CouleurFoncee : TColor(0x808080);
  // Two pixels thick: rows 7 and 8 at a height of 17.
  if (orientation() == Qt::Horizontal) p.fillRect(QRect(2, height() / 2 - 1, width() - 4, 2), CouleurQt(sillon));
  else p.fillRect(QRect(width() / 2 - 1, 2, 2, height() - 4), CouleurQt(sillon));
  // The thumb at the skin's width, centred on the handle, the bar's height.
  const QRect cible = orientation() == Qt::Horizontal
                          ? QRect(poignee.center().x() - pouce.width() / 2, 0, pouce.width(), height())
                          : QRect(0, poignee.center().y() - pouce.height() / 2, width(), pouce.height());
  TDessinSkin::DessinerEtat(p, face, pouce, cible);
}
