/*
 * Sizes a wait window from its pieces, then places them. TailleClient and Disposer add up the same
 * heights and 4-pixel gaps, so a change to one must be made in the other. Disposer takes the
 * client size as given and does not check that the pieces fit.
 */
#include "controls/patience/DispositionPatience.h"

#include <algorithm>

QSize TDispositionPatience::TailleClient(const TMesuresPatience& m) {
  int h = m.Texte.height();
  if (m.InfoVisible) h += m.Info.height() + 4;
  if (m.JaugeVisible) h += m.HauteurJauge + 4;
  if (m.BarreVisible) h += m.HauteurBarre + 4;
  int l = m.Patienter.height();
  if (m.BoutonVisible) l = std::max(l, m.Bouton.height());
  const int hauteur = h + l + 4;
  int w = std::max(m.Texte.width(), m.InfoVisible ? m.Info.width() : 0);
  w = std::max(w, m.Patienter.width() + (m.BoutonVisible ? m.Bouton.width() + 4 : 0));
  // The square logo is as wide as the client is high, hence the height within the width. A 316 ×
  // 60 text, a 16-high bar and a 13-high bottom line give 60 + 20 + 13 + 4 = 97 high and 316 + 97
  // + 4 = 417 wide.
  return {std::max(w + hauteur + 4, ClientMinimalPatience.width()), std::max(hauteur, ClientMinimalPatience.height())};
}

TDispositionPatience TDispositionPatience::Disposer(const TMesuresPatience& m, QSize client) {
  TDispositionPatience d;
  d.Client = client;
  d.Logo = QRect(0, 0, client.height(), client.height());
  int x = d.Logo.width() + 4;
  d.Texte = QRect(QPoint(x, 0), m.Texte);
  // QRect::bottom() is the last row inside the rectangle, so 1 is added before the gap.
  int y = d.Texte.bottom() + 1 + 4;
  if (m.InfoVisible) {
    d.Info = QRect(QPoint(x, y), m.Info);
    y += m.Info.height() + 4;
  } else {
    // Hidden, it still gets a rectangle here, but y stays put and the next piece takes the same
    // place.
    d.Info = QRect(QPoint(x, y), m.Info);
  }
  const int largeur = client.width() - x;
  if (m.JaugeVisible) {
    d.Jauge = QRect(x, y, largeur, m.HauteurJauge);
    y += m.HauteurJauge + 4;
  } else {
    d.Jauge = QRect(x, HautMasquePatience, largeur, m.HauteurJauge);
  }
  if (m.BarreVisible) {
    d.Barre = QRect(x, y, largeur, m.HauteurBarre);
    y += m.HauteurBarre + 4;
  } else {
    d.Barre = QRect(x, HautMasquePatience, largeur, m.HauteurBarre);
  }
  d.Patienter = QRect(QPoint(x, y), m.Patienter);
  x += m.Patienter.width() + 4;
  d.Bouton = QRect(QPoint(x, y), m.Bouton);
  return d;
}
