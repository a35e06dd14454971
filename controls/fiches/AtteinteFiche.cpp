/*
 * Turns a point into a hit code, and a pointer movement into a new window rectangle, from plain
 * sizes and without touching a widget.
 */
#include "controls/fiches/AtteinteFiche.h"

#include <algorithm>
#include <cstdlib>

QRect TGeometrieFiche::RectTitre() const {
  return QRect(DecalageTitre, DecalageTitre, Fenetre.width() - 2 * DecalageTitre, HauteurTitre);
}

QRect TGeometrieFiche::RectPoignee() const {
  // The client rectangle (in window coordinates) grown by twice the border on right and bottom.
  const int droite = Fenetre.width() + BorderWidth;
  const int bas = Fenetre.height() + BorderWidth;
  // For a window 400 wide, a border of 4 and a grip of 17, x runs from 387 to 403, so 13 columns
  // lie inside the window.
  return QRect(droite - Poignee.width(), bas - Poignee.height(), Poignee.width(), Poignee.height());
}

int TesterAtteinte(const TGeometrieFiche& f, QPoint point, bool surBoutonTitre, int codePlateforme) {
  int code = codePlateforme;
  // Provisional: on a resizable form the grip and the edges below override the band.
  if (f.TitreVisible && f.RectTitre().contains(point)) code = surBoutonTitre ? HTBORDER : HTOBJECT;
  if (!f.Resizeable) return code;
  if (f.RectPoignee().contains(point)) return HTBOTTOMRIGHT;
  // Client coordinates, as the tests of the edges read them.
  const int x = point.x() - f.BorderWidth;
  const int y = point.y() - f.HautClient();
  // With a border of 4 and a band of 30, the top zone is rows 0 to 7 and the bottom one the last 3
  // rows; the left zone is columns 0 to 11 and the right one the last 3.
  const int t = f.TitreVisible ? f.HauteurTitre + 4 : 0;
  const int t2 = f.TitreVisible ? f.HauteurTitre + 8 : 0;
  if (std::abs(y + t - f.Fenetre.height()) < TGeometrieFiche::Marge) return HTBOTTOM;
  if (std::abs(x - f.Fenetre.width()) < TGeometrieFiche::Marge) return HTRIGHT;
  if (std::abs(y + t2) < TGeometrieFiche::Marge) return HTTOP;
  if (std::abs(x) < TGeometrieFiche::Marge) return HTLEFT;
  return code;
}

QRect RectangleGlisse(const QRect& depart, Qt::Edges bords, QPoint delta, QSize minimum) {
  if (!bords) return depart.translated(delta);
  QRect r = depart;
  // The opposite side stays put: from 100 to 399 with a minimum width of 100, the left stops at
  // 300.
  if (bords & Qt::LeftEdge) r.setLeft(std::min(depart.left() + delta.x(), depart.right() + 1 - minimum.width()));
  if (bords & Qt::RightEdge) r.setRight(std::max(depart.right() + delta.x(), depart.left() + minimum.width() - 1));
  if (bords & Qt::TopEdge) r.setTop(std::min(depart.top() + delta.y(), depart.bottom() + 1 - minimum.height()));
  if (bords & Qt::BottomEdge) r.setBottom(std::max(depart.bottom() + delta.y(), depart.top() + minimum.height() - 1));
  return r;
}
