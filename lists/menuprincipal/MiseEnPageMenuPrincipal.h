#pragma once
// The measures of the main menu's items, without widgets: heights, widths
// on the bar and in a drop-down, the side bar's width, and where an item's
// parts go (the pop-up menus' layout, with the main menu's measures).
// Rectangles read as (left, top, right, bottom), right and bottom outside.

#include <QRect>

#include "controls/menus/MiseEnPageMenu.h"

struct TParametresMenuPrincipal {
  int MenuItemHeight = 21;
  int SeparatorHeight = 10;
  int BarWidth = 26;
  bool DroiteAGauche = false;
};

class TMiseEnPageMenuPrincipal {
 public:
  explicit TMiseEnPageMenuPrincipal(TParametresMenuPrincipal parametres) : FParametres(parametres) {}

  // MenuItemHeight (+ 4 at position 0 of its parent), SeparatorHeight for a separator.
  int Hauteur(bool separateur, int position) const;
  // On the bar the caption's width; in a drop-down caption + shortcut + BarWidth + 40.
  int Largeur(bool surBarre, int largeurTexte, int largeurRaccourci) const;
  // 0 on the bar; else BarWidth, or the picture list's width + 2 when wider.
  int LargeurBarre(bool surBarre, int largeurImageListe) const;
  // Where a drop-down item's parts go in `r`, its row `premier` (the first
  // visible one starts 4 pixels lower); the side bar as LargeurBarre says.
  TDessinElementMenu Disposer(const TDescriptionElementMenu& element, bool premier, const QRect& r,
                              int largeurRaccourci, bool selectionne) const;

 private:
  TParametresMenuPrincipal FParametres;
};
