/*
 * Turns margin changes into QLabel contents margins. Each setter goes through Changer, which
 * ignores an equal value and otherwise has the owning label apply all four.
 */
#include "lists/panneaux/BRLabel.h"

#include <algorithm>

void TBRMarges::Changer(int& membre, int valeur) {
  if (membre == valeur) return;
  membre = valeur;
  // An owner of another widget type is only repainted, and a null owner is accepted.
  if (auto* label = qobject_cast<TBRCustomLabel*>(FProprietaire)) label->AppliquerMarges();
  else if (FProprietaire) FProprietaire->update();
}

void TBRMarges::Assign(int top, int left, int bottom, int right) {
  SetTop(top);
  SetLeft(left);
  SetBottom(bottom);
  SetRight(right);
}

// The -1 is there because QRect's bottom and right are inclusive. A 185 × 41 client with margins
// 4, 20, 4, 20 gives top 4, bottom 36, left 20, right 164.
QRect TBRMarges::Couper(const QRect& r, const QSize& client) const {
  QRect c = r;
  c.setTop(std::max(r.top(), FTop));
  c.setBottom(std::min(r.top() + r.height(), client.height() - FBottom) - 1);
  c.setLeft(std::max(r.left(), FLeft));
  c.setRight(std::min(r.left() + r.width(), client.width() - FRight) - 1);
  return c;
}

TBRCustomLabel::TBRCustomLabel(QWidget* parent) : QLabel(parent), FMarges(this) {}

void TBRCustomLabel::SetCaption(const QString& caption) {
  setText(caption);
  if (FAutoSize) adjustSize();
}

void TBRCustomLabel::SetAutoSize(bool valeur) {
  FAutoSize = valeur;
  if (valeur) adjustSize();
}

void TBRCustomLabel::AppliquerMarges() {
  // QLabel draws in its contents rectangle: the client cut to the margins (Couper over the client).
  setContentsMargins(std::max(FMarges.Left(), 0), std::max(FMarges.Top(), 0), std::max(FMarges.Right(), 0),
                     std::max(FMarges.Bottom(), 0));
  if (FAutoSize) adjustSize();
  update();
}
