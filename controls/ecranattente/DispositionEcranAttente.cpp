/*
 * Computes the wait screen's geometry without widgets or stored state: TailleClient turns the
 * content into a client size, and Plan cuts an area into bands, text first, then button and gauge
 * from the bottom up, the trace last.
 */
#include "controls/ecranattente/DispositionEcranAttente.h"

#include <algorithm>

QSize TDispositionEcranAttente::TailleClient(const TContenuEcranAttente& c) {
  const int hauteur = 51 + (c.BoutonActif ? HauteurBouton : 0) + (c.AvecGauge ? HauteurGauge : 0) + (c.AvecTrace ? 300 : 0);
  // A trace without an enabled button, for a text 200 wide, gives max(230, 590) = 590 by 51 + 300
  // = 351.
  const int largeur = std::max(c.LargeurTexte + 2 * BordPere + 10, c.AvecTrace ? 590 : 250);
  return {largeur, hauteur};
}

TPlanEcranAttente TDispositionEcranAttente::Plan(QSize taille, bool avecBouton, bool avecGauge, bool avecTrace) {
  const QRect interieur = QRect(QPoint(0, 0), taille).adjusted(BordPere, BordPere, -BordPere, -BordPere);
  TPlanEcranAttente plan;
  int haut = interieur.top();
  // QRect::bottom() is the last row inside, so 1 makes bas exclusive: for 590 x 351, haut is 10
  // and bas 341; with the button, the trace runs from 51 to 296.
  int bas = interieur.bottom() + 1;
  plan.Texte = QRect(interieur.left(), haut, interieur.width(), std::min(HauteurTexte, std::max(0, bas - haut)));
  haut += plan.Texte.height();
  if (avecBouton) {
    const int h = std::min(HauteurBouton, std::max(0, bas - haut));
    plan.Bouton = QRect(interieur.left(), bas - h, interieur.width(), h);
    bas -= h;
  }
  if (avecGauge) {
    const int h = std::min(HauteurGauge, std::max(0, bas - haut));
    plan.Gauge = QRect(interieur.left(), bas - h, interieur.width(), h);
    bas -= h;
  }
  if (avecTrace) plan.Trace = QRect(interieur.left(), haut, interieur.width(), std::max(0, bas - haut));
  return plan;
}

QString TDispositionEcranAttente::AjouterTrace(const QString& trace, const QString& texte, bool enTete) {
  return enTete ? texte + trace : trace + texte;
}
