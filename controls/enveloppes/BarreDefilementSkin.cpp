/*
 * Draws a QScrollBar from a skin's images while Qt keeps the range, the dragging and the geometry.
 * Each paint reads the face again and hands over to Qt's own drawing when a needed state cannot be
 * used.
 */
#include "controls/enveloppes/BarreDefilementSkin.h"

#include <QPainter>
#include <QStyleOptionSlider>

TBRbsSkinScrollBar::TBRbsSkinScrollBar(Qt::Orientation orientation, QWidget* parent)
    : TEnveloppeSkin(parent,
                     orientation == Qt::Horizontal ? QStringLiteral("hscrollbar") : QStringLiteral("vscrollbar"),
                     FormeSkinArrondie, 0) {
  setOrientation(orientation);
  // OnChange is looked up at each signal, so it may be set or replaced after construction; an
  // empty one is skipped.
  connect(this, &QScrollBar::valueChanged, this, [this] {
    if (OnChange) OnChange(this);
  });
}

QRect TBRbsSkinScrollBar::RectangleInactif(const TElementSkin& element) {
  return element.Inactif.isEmpty() ? element.Normal : element.Inactif;
}

void TBRbsSkinScrollBar::paintEvent(QPaintEvent* evenement) {
  const TFaceSkin face = LireFace();
  if (!face) return QScrollBar::paintEvent(evenement);
  const TElementSkin& e = *face.Element;
  QPainter p(this);
  if (!isEnabled()) {
    if (!TDessinSkin::DessinerEtat(p, face, RectangleInactif(e), rect())) {
      // The painter must end first: QScrollBar opens its own on this widget, and two cannot be
      // active at once.
      p.end();
      QScrollBar::paintEvent(evenement);
    }
    return;
  }
  const QRect pouce = isSliderDown() ? (e.Enfonce.isEmpty() ? e.Survol : e.Enfonce) : e.Survol;
  // Both states are checked before anything is drawn, so the bar does not end up half skin, half
  // Qt.
  if (!TDessinSkin::RectangleValide(face.Image, e.Normal) || !TDessinSkin::RectangleValide(face.Image, pouce)) {
    p.end();
    return QScrollBar::paintEvent(evenement);
  }
  QStyleOptionSlider option;
  initStyleOption(&option);
  // Asking the style for the parts keeps the images where Qt reacts to the mouse.
  auto partie = [&](QStyle::SubControl sc) { return style()->subControlRect(QStyle::CC_ScrollBar, &option, sc, this); };
  TDessinSkin::DessinerEtat(p, face, e.Normal, rect());
  const int bordures[4] = {3, 3, 3, 3};
  if (const QRect moins = TDessinSkin::PartieNommee(e, QStringLiteral("moins")); TDessinSkin::RectangleValide(face.Image, moins))
    TDessinSkin::DessinerEtat(p, *face.Image, moins, partie(QStyle::SC_ScrollBarSubLine), bordures, false, false);
  if (const QRect plus = TDessinSkin::PartieNommee(e, QStringLiteral("plus")); TDessinSkin::RectangleValide(face.Image, plus))
    TDessinSkin::DessinerEtat(p, *face.Image, plus, partie(QStyle::SC_ScrollBarAddLine), bordures, false, false);
  // With an empty range there is nothing to scroll, so no thumb is drawn.
  if (maximum() > minimum())
    TDessinSkin::DessinerEtat(p, *face.Image, pouce, partie(QStyle::SC_ScrollBarSlider), bordures, false, false);
}
