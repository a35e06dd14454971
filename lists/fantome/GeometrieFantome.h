#pragma once
// The geometry of the floating hint window (TFantome) as plain functions of
// its flags, sizes and the monitors' rectangles (right and bottom edges
// exclusive, as QRect::x() + width()).
//
// Bubble look: placed within the monitor of the point (the nearest one
// when the point is on none), 3 pixels from its edges; with the pointer the
// point moves down by 5; kept on screen, a window that would pass the
// monitor's right edge moves left by its width and takes its pointer on the
// right. Plain look: placed within the desktop.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>

class QFontMetrics;

struct TDrapeauxFantome {
  bool Cadre3D = false;
  bool AvecPointe = false;
  bool PlacementDirect = false;
  bool Bulle = false;
  bool AncreEnBas = false;
  // Several lines: the window sizes itself to its wrapped text.
  bool MultiLigne() const { return Cadre3D || AvecPointe; }
};

struct TPlacementFantome {
  QRect Rectangle;
  bool PointeADroite = false;
};

class TGeometrieFantome {
 public:
  TGeometrieFantome() = delete;
  static constexpr int Marge = 3;
  static constexpr int Diametre = 16;

  // `taille`: the window's size now (its height places it); `largeurTexte`:
  // the widest line (bubble) or the text's width (plain).
  static TPlacementFantome Positionner(const TDrapeauxFantome& drapeaux, bool pointeADroite, QSize taille,
                                       int largeurTexte, QPoint point, bool garderDansEcran,
                                       const QList<QRect>& moniteurs, const QRect& bureau);
  // The monitor holding the point, else the nearest; the desktop when there is none.
  static QRect MoniteurDuPoint(QPoint point, const QList<QRect>& moniteurs, const QRect& bureau);

  // The size of a multi-line window for its wrapped text.
  static QSize TailleMultiLigne(bool bulle, QSize texte);
  // The new rectangle of a window that takes `taille`: its right edge stays
  // with the pointer on the right, its bottom edge with `ancreEnBas`.
  static QRect Redimensionner(const QRect& actuel, QSize taille, bool pointeADroite, bool ancreEnBas);

  // The bubble's window region.
  static int DiametreCoins(QSize taille);
  static QRegion RegionBulle(QSize taille, bool avecPointe, bool pointeADroite);
  // Where the multi-line text of a bubble is drawn from.
  static QPoint OrigineTexteBulle(bool pointeADroite) { return QPoint(pointeADroite ? 11 : 16, 1); }
  // The pixels of a region's 1-pixel outline.
  static QRegion Contour(const QRegion& region);

  // The width of the widest line of a text cut at its line breaks; 0 without metrics.
  static int LargeurMaxLignes(const QFontMetrics* metriques, const QString& texte);
};
