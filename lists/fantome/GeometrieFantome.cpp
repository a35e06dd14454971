/*
 * Computes where the hint goes, how large it is and what shape it has, without touching a widget.
 * Positionner keeps a bubble near its monitor and a plain hint within the whole desktop area;
 * TailleMultiLigne and Redimensionner then fit wrapped text around a fixed edge. RegionBulle gives
 * the bubble's shape and Contour the line around it. Edges are handled as exclusive right and
 * bottom limits.
 */
#include "lists/fantome/GeometrieFantome.h"

#include <QFontMetrics>
#include <QPolygon>
#include <QRegularExpression>
#include <algorithm>
#include <climits>

#include "controls/regions/RegionsArrondies.h"

namespace {

// One past the last pixel, unlike QRect::right(): x 10 and width 5 give 15, not 14.
int Droite(const QRect& r) { return r.x() + r.width(); }
int Bas(const QRect& r) { return r.y() + r.height(); }

int64_t DistanceCarree(QPoint p, const QRect& r) {
  // The + 1 makes both sides equal: for pixels 0 to 99, x = -1 and x = 100 are both at distance 1,
  // and a point inside is at 0.
  const int64_t dx = p.x() < r.x() ? r.x() - p.x() : (p.x() >= Droite(r) ? p.x() - Droite(r) + 1 : 0);
  const int64_t dy = p.y() < r.y() ? r.y() - p.y() : (p.y() >= Bas(r) ? p.y() - Bas(r) + 1 : 0);
  return dx * dx + dy * dy;
}

// y of the window within the area `zone`, direct or 3/4 of its height above the point.
int OrdonneeFantome(const QRect& zone, int y, int hauteur, bool direct, int decalageDirect) {
  const int m = TGeometrieFantome::Marge;
  if (direct) {
    if (y < zone.y()) return zone.y() + m;
    if (y + decalageDirect > Bas(zone) - hauteur - m) return Bas(zone) - hauteur - m;
    return y + decalageDirect;
  }
  // Integer division rounds down: a height of 15 gives 11.
  const int h = hauteur * 3 / 4;
  if (y < zone.y()) return zone.y() + h;
  if (y > Bas(zone) - hauteur - h) return Bas(zone) - hauteur - h;
  return y - h;
}

// The rectangle (left, top, right, bottom) of a region call, right and bottom exclusive.
QRect Rect(int gauche, int haut, int droite, int bas) { return QRect(gauche, haut, droite - gauche, bas - haut); }

}  // namespace

QRect TGeometrieFantome::MoniteurDuPoint(QPoint point, const QList<QRect>& moniteurs, const QRect& bureau) {
  if (moniteurs.isEmpty()) return bureau;
  const QRect* plusProche = &moniteurs.first();
  int64_t meilleure = INT64_MAX;
  for (const QRect& m : moniteurs) {
    const int64_t d = DistanceCarree(point, m);
    // The strict comparison keeps the first monitor of the list on a tie.
    if (d < meilleure) {
      meilleure = d;
      plusProche = &m;
    }
  }
  return *plusProche;
}

TPlacementFantome TGeometrieFantome::Positionner(const TDrapeauxFantome& drapeaux, bool pointeADroite, QSize taille,
                                                 int largeurTexte, QPoint point, bool garderDansEcran,
                                                 const QList<QRect>& moniteurs, const QRect& bureau) {
  TPlacementFantome placement;
  placement.PointeADroite = pointeADroite;
  const int hauteur = taille.height();
  if (drapeaux.Bulle) {
    // The point is lowered before the monitor is chosen, so the shifted point decides which one is
    // used.
    if (drapeaux.AvecPointe) point.ry() += 5;
    const QRect m = MoniteurDuPoint(point, moniteurs, bureau);
    const int largeur = largeurTexte + 26;
    int x = point.x();
    if (point.x() < m.x()) x = m.x() + Marge;
    else if (point.x() > Droite(m) - largeur - Marge && !garderDansEcran) x = Droite(m) - largeur - Marge;
    int y = OrdonneeFantome(m, point.y(), hauteur, drapeaux.PlacementDirect, 0);
    if (garderDansEcran) {
      // A bubble that would pass the right margin flips to the left of the point. With a monitor
      // ending at 1000, a text of 100 and x = 950, the width is 126, the end would be 1076, and x
      // becomes 824.
      placement.PointeADroite = x + largeur > Droite(m) - Marge;
      if (placement.PointeADroite) x -= largeur;
      x = std::max(x, m.x() + Marge);
      y = std::min(y, Bas(m) - Marge - hauteur);
      // The upper limit is applied after the lower one, so a bubble too tall for the monitor keeps
      // its top visible.
      y = std::max(y, m.y() + Marge);
    }
    placement.Rectangle = QRect(x, y, largeur, hauteur);
    return placement;
  }
  const QRect& d = bureau;
  const int largeur = largeurTexte + 10;
  int x = point.x() + Marge;
  if (point.x() < d.x()) x = d.x() + Marge;
  else if (point.x() > Droite(d) - largeur - Marge) x = Droite(d) - largeur - Marge;
  int y = OrdonneeFantome(d, point.y(), hauteur, drapeaux.PlacementDirect, Marge);
  if (garderDansEcran) {
    // As for the bubble, the left and top limits win when the window is too large for the area.
    x = std::max(std::min(x, Droite(d) - Marge - largeur), d.x() + Marge);
    y = std::max(std::min(y, Bas(d) - Marge - hauteur), d.y() + Marge);
  }
  placement.Rectangle = QRect(x, y, largeur, hauteur);
  return placement;
}

QSize TGeometrieFantome::TailleMultiLigne(bool bulle, QSize texte) {
  // A text of 100 by 30 gives a bubble of 127 by 39 or a rectangle of 106 by 34.
  return bulle ? QSize(texte.width() + 6 + 21, texte.height() + 9) : QSize(texte.width() + 6, texte.height() + 4);
}

QRect TGeometrieFantome::Redimensionner(const QRect& actuel, QSize taille, bool pointeADroite, bool ancreEnBas) {
  QRect r(actuel.topLeft(), taille);
  // Keeps the right edge: from x 100 and width 200, a new width of 120 moves the left to 180.
  if (pointeADroite) r.moveLeft(Droite(actuel) - taille.width());
  if (ancreEnBas) r.moveTop(Bas(actuel) - taille.height());
  return r;
}

int TGeometrieFantome::DiametreCoins(QSize taille) {
  // On a small window the shorter side becomes the diameter, so the corners fit within it.
  if (taille.width() < Diametre || taille.height() < Diametre) return std::min(taille.width(), taille.height());
  return Diametre;
}

QRegion TGeometrieFantome::RegionBulle(QSize taille, bool avecPointe, bool pointeADroite) {
  const int w = taille.width();
  const int h = taille.height();
  const int r = DiametreCoins(taille);
  if (!avecPointe) return TConstructeurRegions::RectangleArrondi(Rect(0, 0, w + 1, h + 1), r).intersected(QRect(0, 0, w, h));
  QRegion corps;
  QPolygon pointe;
  if (pointeADroite) {
    corps = TConstructeurRegions::RectangleArrondi(Rect(0, 0, w - 4, h - 4), r);
    // The triangle overlaps the body so that the union is one piece, and its tip reaches the
    // window's corner. For 100 by 50 the body is 96 by 46 and the points are (95, 37), (100, 50)
    // and (87, 45).
    pointe << QPoint(w - 5, h - 13) << QPoint(w, h) << QPoint(w - 13, h - 5);
  } else {
    corps = TConstructeurRegions::RectangleArrondi(Rect(5, 0, w + 1, h - 4), r);
    pointe << QPoint(5, h - 13) << QPoint(0, h) << QPoint(13, h - 5);
  }
  return corps.united(QRegion(pointe, Qt::OddEvenFill)).intersected(QRect(0, 0, w, h));
}

QRegion TGeometrieFantome::Contour(const QRegion& region) {
  // A pixel is inside when its left, right, upper and lower neighbours all belong to the region;
  // the rest form the outline. A 3 by 3 square keeps its centre inside and yields 8 outline
  // pixels.
  const QRegion interieur = region.intersected(region.translated(1, 0))
                                .intersected(region.translated(-1, 0))
                                .intersected(region.translated(0, 1))
                                .intersected(region.translated(0, -1));
  return region.subtracted(interieur);
}

int TGeometrieFantome::LargeurMaxLignes(const QFontMetrics* metriques, const QString& texte) {
  if (!metriques) return 0;
  int largeur = 0;
  // The pair comes first in the pattern so that it counts as one break, not two.
  static const QRegularExpression sauts(QStringLiteral("\r\n|\r|\n"));
  for (const QString& ligne : texte.split(sauts)) largeur = std::max(largeur, metriques->horizontalAdvance(ligne));
  return largeur;
}
