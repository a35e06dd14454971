/*
 * Paints the solid fills, one-pixel frames and separator lines of the drawn menus, and answers
 * questions about a list of actions: whether one is a title, where the visible ones start and end,
 * and which one closes a column. The frames and lines take their far edges as x + width and y +
 * height, since QRect's own right() and bottom() are one less. Nothing is kept between calls.
 */
#include "controls/menus/MenuUtilitaires.h"

#include <QApplication>

#include "controls/menus/ElementMenu.h"

namespace {

TMenuBreak Rupture(const QAction* action) {
  const auto* element = dynamic_cast<const TBRMenuItem*>(action);
  return element ? element->Break() : TMenuBreak::mbNone;
}

// A frame of one pixel inside (left, top, right, bottom).
void Cadre(QPainter& peintre, int gauche, int haut, int droite, int bas, TColor couleur) {
  // The far edges lie outside, so a frame (0, 0, 10, 5) has its bottom on row 4 and its right side
  // on column 9.
  if (droite <= gauche || bas <= haut) return;
  const QColor c = CouleurQt(couleur);
  peintre.fillRect(QRect(gauche, haut, droite - gauche, 1), c);
  peintre.fillRect(QRect(gauche, bas - 1, droite - gauche, 1), c);
  peintre.fillRect(QRect(gauche, haut, 1, bas - haut), c);
  peintre.fillRect(QRect(droite - 1, haut, 1, bas - haut), c);
}
}  // namespace

void TMenuUtilitaires::Menu_DrawBackGround(QPainter& peintre, const QRect& rectangle, TColor couleur) {
  peintre.fillRect(rectangle, CouleurQt(couleur));
}

void TMenuUtilitaires::Menu_DrawLineItem(QPainter& peintre, const QRect& r, TColor couleur, int largeurBarre,
                                         bool l2r) {
  // For r at (0, 30), 100 wide and 21 high, with a bar of 20, the line is on row 40 from x 24 to
  // 98, or from 2 to 76 when right-to-left.
  const int y = (r.top() + r.top() + r.height()) / 2;
  const int droite = r.x() + r.width();
  const int debut = l2r ? r.left() + largeurBarre + 4 : r.left() + 2;
  const int fin = l2r ? droite - 2 : droite - largeurBarre - 4;
  if (fin > debut) peintre.fillRect(QRect(debut, y, fin - debut, 1), CouleurQt(couleur));
}

void TMenuUtilitaires::Menu_DrawBorder(QPainter& peintre, const QRect& r, TColor couleur) {
  Cadre(peintre, r.left(), r.top(), r.x() + r.width(), r.y() + r.height(), couleur);
}

// For a 100 × 50 window at (0, 0), the border covers columns 0 to 98 and rows 1 to 48, with a
// frame of fond just inside. Row 0, row 49 and column 99 then take fond.
void TMenuUtilitaires::Menu_DrawWindowBorder(QPainter& peintre, const QRect& w, TColor bordure, TColor fond) {
  const int droite = w.x() + w.width();
  const int bas = w.y() + w.height();
  Cadre(peintre, w.left(), w.top() + 1, droite - 1, bas - 1, bordure);
  Cadre(peintre, w.left() + 1, w.top() + 2, droite - 2, bas - 2, fond);
  const QColor c = CouleurQt(fond);
  peintre.fillRect(QRect(w.left(), bas - 1, droite - 1 - w.left(), 1), c);
  peintre.fillRect(QRect(droite - 1, w.top(), 1, bas - w.top()), c);
  peintre.fillRect(QRect(w.left(), w.top(), droite - w.left(), 1), c);
}

void TMenuUtilitaires::Menu_GetSystemFont(QFont& police) { police = QApplication::font("QMenu"); }

bool TMenuUtilitaires::EstTitre(const QAction* action) {
  if (action->isSeparator() || action->menu()) return false;
  const auto* element = dynamic_cast<const TBRMenuItem*>(action);
  return !element || !element->OnClick();
}

int TMenuUtilitaires::GetFirstVisibleMenuIndex(const QList<QAction*>& actions) {
  for (int i = 0; i < actions.size(); ++i)
    if (actions[i]->isVisible()) return i;
  return 0;
}

// 0 can also mean that nothing is visible; paintEvent copes because it tests each item's
// visibility before using the index.
int TMenuUtilitaires::GetLastVisibleMenuIndex(const QList<QAction*>& actions) {
  for (int i = int(actions.size()) - 1; i >= 0; --i)
    if (actions[i]->isVisible()) return i;
  return 0;
}

bool TMenuUtilitaires::IsLastMenuVisible(const QList<QAction*>& actions, int index) {
  if (index < 0 || index >= actions.size() || !actions[index]->isVisible()) return false;
  // Hidden actions are passed over with their breaks: if 2 is hidden and 3 starts a column, index
  // 1 ends its own.
  for (int i = index + 1; i < actions.size(); ++i)
    if (actions[i]->isVisible()) return Rupture(actions[i]) != TMenuBreak::mbNone;
  return true;
}
