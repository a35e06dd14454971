/*
 * Computes where each part of a menu item goes, without painting or keeping any state besides the
 * parameters. Hauteur and Largeur serve the measuring of an item; Disposer then splits the
 * rectangle it was given into background, bar, text, shortcut and picture. The two must agree,
 * because the widths Largeur adds up are the gaps Disposer leaves.
 */
#include "controls/menus/MiseEnPageMenu.h"

int TMiseEnPageMenu::Hauteur(const TDescriptionElementMenu& element, int index) const {
  const int hauteur = element.Separateur ? FParametres.SeparatorHeight : FParametres.MenuItemHeight;
  return index == 0 ? hauteur + 4 : hauteur;
}

int TMiseEnPageMenu::Largeur(const TDescriptionElementMenu& element, const TMesureTexte& mesure) const {
  // The 20 is the 4 pixels before the text plus the 16 after the shortcut. With text 60, shortcut
  // 30 and bar 20 the width is 130: text from 24 to 84, shortcut from 84 to 114.
  return mesure(element.Texte) + mesure(element.Raccourci) + FParametres.BarWidth + 20;
}

int TMiseEnPageMenu::LargeurBarre(const TDescriptionElementMenu& element) const {
  return FParametres.BarWidth < element.LargeurImageListe ? element.LargeurImageListe + 2 : FParametres.BarWidth;
}

TDessinElementMenu TMiseEnPageMenu::Disposer(const TDescriptionElementMenu& element, int index, int dernier,
                                             const QRect& rect, int largeurRaccourci, bool selectionne) const {
  TDessinElementMenu d;
  const bool l2r = !FParametres.DroiteAGauche;
  const int bw = LargeurBarre(element);
  int gauche = rect.left();
  int haut = rect.top();
  const int droite = Droite(rect);
  const int bas = Bas(rect);
  d.Fond = rect;
  // Fond was set above and keeps these 4 rows; Zone and the parts derived from haut start below
  // them.
  if (index == 0) haut += 4;
  if (index == dernier) {
    d.LignesEnPlus = 7;
    d.Fond.setHeight(d.Fond.height() + 7);
  }
  d.Zone = Rectangle(gauche, haut, droite, bas);
  d.Selection = selectionne && element.Actif && !element.Titre && !element.Separateur;
  if (bw > 0) d.Barre = l2r ? Rectangle(gauche, haut, gauche + bw, bas) : Rectangle(droite - bw, haut, droite, bas);
  d.ZoneTexteFond = l2r ? Rectangle(gauche + bw, haut, droite, bas) : Rectangle(gauche, haut, droite - bw, bas);
  if (element.Separateur) {
    // A separator stops here, so its text, shortcut and picture parts stay empty.
    d.LigneSeparateur = d.Zone;
    return d;
  }
  if (element.Titre) {
    d.Texte = d.ZoneTexteFond;
    d.Alignement = Qt::AlignHCenter | Qt::AlignVCenter;
  } else if (l2r) {
    d.Texte = Rectangle(gauche + bw + 4, haut, droite, bas);
    d.Alignement = Qt::AlignLeft | Qt::AlignVCenter;
  } else {
    d.Texte = Rectangle(gauche, haut + 4, droite - bw, bas);
    d.Alignement = Qt::AlignRight | Qt::AlignVCenter;
  }
  if (!element.Raccourci.isEmpty() && !element.Titre) {
    const int x = l2r ? droite - largeurRaccourci - 16 : gauche + 16;
    d.Raccourci = Rectangle(x, haut, x + largeurRaccourci, bas);
  }
  // Right-to-left, the column starts 20 from the edge, so a picture 16 wide keeps the same 4-pixel
  // gap.
  d.X0 = l2r ? gauche + 4 : droite - 20;
  const int x0 = d.X0;
  if (element.Coche) {
    if (!element.TailleBitmap.isEmpty()) {
      d.RemplissageCoche = Rectangle(x0 - 2, haut + 1, x0 + element.TailleBitmap.width() + 2, bas - 1);
    } else if (element.AImageListe()) {
      // The frame is 19 × 19 and the box inside it 17 × 17, which leaves the frame's one-pixel
      // line uncovered.
      d.CadreCoche = Rectangle(x0 - 2, haut + 1, x0 + 17, haut + 20);
      d.RemplissageCoche = Rectangle(x0 - 1, haut + 2, x0 + 16, haut + 19);
    } else {
      d.AMarqueCoche = true;
      d.MarqueCoche = QPoint(x0, haut + 3);
    }
  }
  if (element.AImageListe()) d.Image = QPoint(x0, haut + 3);
  else if (!element.TailleBitmap.isEmpty()) d.Image = QPoint(x0, (haut + bas) / 2 - element.TailleBitmap.height() / 2);
  return d;
}
