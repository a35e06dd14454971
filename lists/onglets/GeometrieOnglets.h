#pragma once
// The shapes and positions of the tab controls, without widgets: a tab's
// region and caption position, the wider tab of the main window's bar with
// its display buttons, the markers of a tab's displays, and the bar's band
// and pointer. Rectangles read as (left, top, right, bottom), right and
// bottom outside; coordinates are the tab's (or the control's for the band).

#include <QPolygon>
#include <QRect>
#include <QRegion>
#include <vector>

class TGeometrieOnglets {
 public:
  TGeometrieOnglets() = delete;

  // The rectangle (0, 0, w − r, h) and the ellipse (w − 2r, 0, w, 2h): the right edge rounded.
  static QRegion RegionOnglet(int largeur, int hauteur, int rayon);
  // (margin, (h − text height) div 2).
  static QPoint PositionTexte(int margeTexte, int hauteur, int hauteurTexte);

  // The main window's tabs: only the top right corner rounded, (0, 0, w − r, h)
  // ∪ ellipse (w − 2r, 0, w, 2r) ∪ (w − r, r, w, h) when r < h.
  static QRegion RegionOngletAffichages(int largeur, int hauteur, int rayon);
  // The current tab grows by 18 n (+ 10 n + 10 with displays); the others are
  // at least radius + 2 margins + 7 n − 2 wide (room for their markers).
  static int LargeurOngletAffichages(int largeurBase, int nombreAffichages, bool courant, int rayon, int marge);
  // The caption moves up by 7 div 2 rows when the tab has displays, then down by 2 (current) or 1.
  static QPoint PositionTexteAffichages(int margeTexte, int hauteur, int hauteurTexte, int nombreAffichages,
                                        bool courant);
  // The display buttons' top: tab top + (tab height + 5) div 2 − button height div 2 + 1.
  static int HautBouton(int hautOnglet, int hauteurOnglet, int hauteurBouton);
  // The buttons' left edges: from tab left + the caption's width + 10, 10 pixels apart.
  static std::vector<int> GauchesBoutons(int gaucheOnglet, int largeurTexte, const std::vector<int>& largeurs);
  // The 5 × 5 markers of a tab that is not current: the first at (margin + 2, h − 7), 7 pixels apart.
  static std::vector<QRect> Marqueurs(int margeTexte, int hauteur, int nombre);
  // Under the tab's down button, in the tab's coordinates: from its left − 4
  // to its right + 4, from its top − 2 to the tab's bottom.
  static QRect FondBoutonDansOnglet(const QRect& bouton, int hauteurOnglet);

  // The bar's band: x from 8 to width − 8, from `haut` to the bottom, its
  // right end rounded (rectangle up to right − 10 ∪ ellipse right − 20..right,
  // top..bottom + 10).
  static QRegion Bande(int largeur, int hauteur, int haut);
  // Under a button of the bar: (left − 4, h − 15, right + 4, h − 5).
  static QRect FondBoutonBande(const QRect& bouton, int hauteur);
  // The pointer: (left + 1, h − 10), (left + 18, h − 10), (left + width div 2, h − 1).
  static QPolygon Triangle(const QRect& bouton, int hauteur);
};
