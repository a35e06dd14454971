#pragma once
// Where a point of a rounded form lies, as the window manager is told: the
// title band (its buttons, or the band to drag), the size grip, the edges
// to resize, else the platform's answer. A plain function of the form's
// sizes; points in window coordinates (the band is drawn at (4, 4)).

#include <QPoint>
#include <QRect>
#include <QSize>

enum TCodeAtteinte : int {
  HTCLIENT = 1,
  HTLEFT = 10,
  HTRIGHT = 11,
  HTTOP = 12,
  HTBOTTOM = 15,
  HTBOTTOMRIGHT = 17,
  HTBORDER = 18,  // a button of the band
  HTOBJECT = 19,  // the band elsewhere: it drags the window
};

struct TGeometrieFiche {
  QSize Fenetre;
  int BorderWidth = 4;
  int HauteurTitre = 0;
  bool TitreVisible = true;  // a band, and AvecTitre
  bool Resizeable = false;
  QSize Poignee{17, 17};  // the grip's size (the scroll bars' width and height)

  static constexpr int DecalageTitre = 4;
  static constexpr int Marge = 8;

  // The band in window coordinates: (4, 4), the window's width less 8.
  QRect RectTitre() const;
  // The grip in window coordinates, from the client area widened by twice the border.
  QRect RectPoignee() const;
  // The client area's top: the border, and the band with its 4 pixels below it.
  int HautClient() const { return BorderWidth + (TitreVisible ? HauteurTitre + DecalageTitre : 0); }
};

// The window's rectangle after the pointer moved by `delta` from where a
// move (no edges) or a resize by `bords` began, never under `minimum`.
QRect RectangleGlisse(const QRect& depart, Qt::Edges bords, QPoint delta, QSize minimum);

// `surBoutonTitre`: the band's control at that point is a visible flat
// button (read only when the point is on the band).
int TesterAtteinte(const TGeometrieFiche& fiche, QPoint point, bool surBoutonTitre, int codePlateforme = HTCLIENT);
