#include "controls/fiches/AtteinteFiche.h"

#include <cstdlib>

QRect TGeometrieFiche::RectTitre() const {
  return QRect(DecalageTitre, DecalageTitre, Fenetre.width() - 2 * DecalageTitre, HauteurTitre);
}

QRect TGeometrieFiche::RectPoignee() const {
  // The client rectangle (in window coordinates) grown by twice the border on right and bottom.
  const int droite = Fenetre.width() + BorderWidth;
  const int bas = Fenetre.height() + BorderWidth;
  return QRect(droite - Poignee.width(), bas - Poignee.height(), Poignee.width(), Poignee.height());
}

int TesterAtteinte(const TGeometrieFiche& f, QPoint point, bool surBoutonTitre, int codePlateforme) {
  int code = codePlateforme;
  if (f.TitreVisible && f.RectTitre().contains(point)) code = surBoutonTitre ? HTBORDER : HTOBJECT;
  if (!f.Resizeable) return code;
  if (f.RectPoignee().contains(point)) return HTBOTTOMRIGHT;
  // Client coordinates, as the tests of the edges read them.
  const int x = point.x() - f.BorderWidth;
  const int y = point.y() - f.HautClient();
  const int t = f.TitreVisible ? f.HauteurTitre + 4 : 0;
  const int t2 = f.TitreVisible ? f.HauteurTitre + 8 : 0;
  if (std::abs(y + t - f.Fenetre.height()) < TGeometrieFiche::Marge) return HTBOTTOM;
  if (std::abs(x - f.Fenetre.width()) < TGeometrieFiche::Marge) return HTRIGHT;
  if (std::abs(y + t2) < TGeometrieFiche::Marge) return HTTOP;
  if (std::abs(x) < TGeometrieFiche::Marge) return HTLEFT;
  return code;
}
