/*
 * Turns the size of a wrapped text into a window size, a place beside a control, a window region
 * and a text rectangle. Nothing is stored here: the radius returned by the size functions must be
 * passed back to the region and text functions, or shape and text no longer match the window.
 */
#include "controls/hints/GeometrieHints.h"

#include <QPolygon>
#include <algorithm>

#include "controls/regions/RegionsArrondies.h"

// Half of each side is a limit so that opposite corners cannot overlap: 60 x 12 gives min(30, 6,
// 8) = 6.
int TGeometrieHints::Rayon(QSize hint) { return std::min({hint.width() / 2, hint.height() / 2, RayonMax}); }

QSize TGeometrieHints::TailleBulle(QSize hint, int& rayon) {
  rayon = Rayon(hint);
  // A hint of 126 x 28 has radius 8 and becomes 126 + 16 + 10 = 152 by 38.
  return {hint.width() + 2 * rayon + Pointe, hint.height() + Pointe};
}

QSize TGeometrieHints::TailleArrondi(QSize hint, int& rayon) {
  rayon = Rayon(hint);
  return {hint.width() + 2 * rayon, hint.height()};
}

TPlacementBulle TGeometrieHints::Placer(const QRect& propose, const QRect& controle, const QRect& moniteur) {
  // Delphi-style edges: right and bottom exclusive.
  int gauche = propose.x(), haut = propose.y();
  const int w = propose.width(), h = propose.height();
  const int p1x = controle.x(), p1y = controle.y();
  const int p2x = controle.x() + controle.width(), p2y = controle.y() + controle.height();
  const int mDroite = moniteur.x() + moniteur.width(), mBas = moniteur.y() + moniteur.height();

  // A hint entirely below the control is raised to touch its bottom edge, one entirely above is
  // lowered to touch its top; one that overlaps it vertically stays.
  if (p2y < haut) haut = p2y;
  else if (haut + h < p1y) haut = p1y - h;

  if (haut + h > mBas) haut = mBas - h;
  if (gauche + w > mDroite) gauche = mDroite - w;
  if (gauche < moniteur.x()) gauche = moniteur.x();
  if (haut < moniteur.y()) haut = moniteur.y();

  bool droite = false;
  // A hint starting left of the control points from its right side. If it also passes the
  // control's right edge, it is shifted to end at the control's middle: for a control from 300 to
  // 340, a hint at 250 and 152 wide moves to 320 - 152 = 168. The vertical case below works alike.
  if (gauche < p1x) {
    droite = true;
    if (gauche + w > p2x) gauche = (p1x + p2x) / 2 - w;
  }
  bool bas = false;
  if (haut < p1y) {
    bas = true;
    if (haut + h > p2y) haut = (p1y + p2y) / 2 - h;
  }
  TPlacementBulle placement;
  placement.Rectangle = QRect(gauche, haut, w, h);
  // The corner's value is two bits, 2 for bottom and 1 for right, so both together give 3,
  // cbBasDroit.
  placement.Coin = TCoinBulle((bas ? 2 : 0) + (droite ? 1 : 0));
  return placement;
}

QRegion TGeometrieHints::RegionBulle(TCoinBulle coin, QSize taille, int rayon) {
  const int w = taille.width(), h = taille.height(), r = rayon, p = Pointe;
  const bool droite = coin == cbHautDroit || coin == cbBasDroit;
  const bool bas = coin == cbBasGauche || coin == cbBasDroit;
  const QRect boite(droite ? 0 : p, bas ? 0 : p, w - p, h - p);
  QPolygon triangle;
  switch (coin) {
    case cbHautGauche: triangle << QPoint(p, r + p) << QPoint(0, 0) << QPoint(r + p, p); break;
    case cbHautDroit: triangle << QPoint(w - r - p, p) << QPoint(w, 0) << QPoint(w - p, r + p); break;
    case cbBasGauche: triangle << QPoint(p, h - r - p) << QPoint(0, h) << QPoint(r + p, h - p); break;
    case cbBasDroit: triangle << QPoint(w - p, h - r - p) << QPoint(w, h) << QPoint(w - r - p, h - p); break;
  }
  // The triangle's base joins the two points where the rounding of that corner begins and ends, so
  // the union leaves no gap between pointer and box.
  return TConstructeurRegions::RectangleArrondi(boite, 2 * r) | QRegion(triangle, Qt::OddEvenFill);
}

QRect TGeometrieHints::RectangleTexteBulle(TCoinBulle coin, const QRect& client, int rayon) {
  QRect texte = client;
  if (coin == cbHautGauche || coin == cbBasGauche) texte.setLeft(texte.left() + Pointe);
  else texte.setRight(texte.right() - Pointe);
  if (coin == cbHautGauche || coin == cbHautDroit) texte.setTop(texte.top() + Pointe);
  else texte.setBottom(texte.bottom() - Pointe);
  // Undoes the growth of TailleBulle: 152 x 38 loses the pointer's 10 each way, then 16 and 2,
  // leaving 126 x 26.
  return texte.adjusted(rayon, 1, -rayon, -1);
}

QRegion TGeometrieHints::RegionArrondi(QSize taille, int rayon) {
  return TConstructeurRegions::RectangleArrondi(QRect(QPoint(0, 0), taille), 2 * rayon);
}

QRect TGeometrieHints::RectangleTexteArrondi(const QRect& client, int rayon) {
  return client.adjusted(rayon, 2, -rayon, -1);
}
