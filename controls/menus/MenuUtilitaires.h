#pragma once
// Drawing and navigation helpers of the owner-drawn menus.
// Rectangles read as (left, top, right, bottom), right and bottom outside.

#include <QAction>
#include <QColor>
#include <QFont>
#include <QList>
#include <QMenu>
#include <QPainter>
#include <QRect>

#include "controls/couleurs/UtilitairesCouleur.h"

class TMenuUtilitaires {
 public:
  TMenuUtilitaires() = delete;

  static void Menu_DrawBackGround(QPainter& peintre, const QRect& rectangle, TColor couleur);
  // A line at y = (top + bottom) div 2 from left + barre + 4 to right - 2
  // (right-to-left: from left + 2 to right - barre - 4), the end excluded.
  static void Menu_DrawLineItem(QPainter& peintre, const QRect& rectangle, TColor couleur, int largeurBarre, bool l2r);
  // A one-pixel frame just inside the rectangle.
  static void Menu_DrawBorder(QPainter& peintre, const QRect& rectangle, TColor couleur);
  // The border of a window `fenetre` (its rectangle in the painter's coordinates).
  static void Menu_DrawWindowBorder(QPainter& peintre, const QRect& fenetre, TColor bordure, TColor fond);
  // The menu font of the platform.
  static void Menu_GetSystemFont(QFont& police);

  // A title item: not a separator, no sub-menu, no click handler.
  static bool EstTitre(const QAction* action);

  // The index of the first (last) visible action; 0 when none or no menu.
  static int GetFirstVisibleMenuIndex(const QList<QAction*>& actions);
  static int GetLastVisibleMenuIndex(const QList<QAction*>& actions);
  static int GetFirstVisibleMenuIndex(const QMenu* menu) {
    return menu ? GetFirstVisibleMenuIndex(menu->actions()) : 0;
  }
  static int GetLastVisibleMenuIndex(const QMenu* menu) { return menu ? GetLastVisibleMenuIndex(menu->actions()) : 0; }
  // Whether the visible action at `index` ends its column: it is the last
  // visible one, or the next visible one starts a new column.
  static bool IsLastMenuVisible(const QList<QAction*>& actions, int index);
};
