/*
 * Works out shapes and positions for the tab bar by integer arithmetic on sizes alone, with no
 * state kept between calls. The tabs use it for their width, caption, region and markers, the bar
 * for its buttons, band and pointer. Divisions drop the remainder, so halves of odd sizes lose a
 * pixel.
 */
#include "lists/onglets/GeometrieOnglets.h"

#include <algorithm>

#include "controls/affichage/UtilitairesAffichage.h"

QRegion TGeometrieOnglets::RegionOnglet(int largeur, int hauteur, int rayon) {
  // The ellipse is twice the tab's height, so only its upper half falls in the tab.
  return QRegion(Rectangle(0, 0, largeur - rayon, hauteur)) |
         QRegion(Rectangle(largeur - 2 * rayon, 0, largeur, 2 * hauteur), QRegion::Ellipse);
}

QPoint TGeometrieOnglets::PositionTexte(int margeTexte, int hauteur, int hauteurTexte) {
  return QPoint(margeTexte, (hauteur - hauteurTexte) / 2);
}

QRegion TGeometrieOnglets::RegionOngletAffichages(int largeur, int hauteur, int rayon) {
  QRegion region = QRegion(Rectangle(0, 0, largeur - rayon, hauteur)) |
                   QRegion(Rectangle(largeur - 2 * rayon, 0, largeur, 2 * rayon), QRegion::Ellipse);
  // With a radius of at least the height there is nothing left to fill below the corner.
  if (rayon < hauteur) region |= QRegion(Rectangle(largeur - rayon, rayon, largeur, hauteur));
  return region;
}

int TGeometrieOnglets::LargeurOngletAffichages(int largeurBase, int n, bool courant, int rayon, int marge) {
  if (courant) return largeurBase + 18 * n + (n > 0 ? 10 * n + 10 : 0);
  // With radius 5, margin 6 and four markers the minimum is 5 + 12 + 28 - 2 = 43.
  return std::max(largeurBase, rayon + 2 * marge + 7 * n - 2);
}

QPoint TGeometrieOnglets::PositionTexteAffichages(int margeTexte, int hauteur, int hauteurTexte, int n,
                                                  bool courant) {
  const int m = n > 0 ? 1 : 0;
  // Height 21, text height 15, current tab with displays: 7 + 2 - 7 gives y 2.
  return QPoint(margeTexte, (hauteur - 7 * m) / 2 + (courant ? 2 * m : m) - hauteurTexte / 2);
}

int TGeometrieOnglets::HautBouton(int hautOnglet, int hauteurOnglet, int hauteurBouton) {
  return hautOnglet + (hauteurOnglet + 5) / 2 - hauteurBouton / 2 + 1;
}

std::vector<int> TGeometrieOnglets::GauchesBoutons(int gaucheOnglet, int largeurTexte,
                                                   const std::vector<int>& largeurs) {
  std::vector<int> gauches;
  // A tab at 20 with a caption 50 wide and two buttons of 18 gives 80 and 108.
  int x = largeurTexte + gaucheOnglet + 10;
  for (const int largeur : largeurs) {
    gauches.push_back(x);
    x += largeur + 10;
  }
  return gauches;
}

std::vector<QRect> TGeometrieOnglets::Marqueurs(int margeTexte, int hauteur, int nombre) {
  std::vector<QRect> marqueurs;
  // Margin 6 and height 21 put three markers at x 8, 15 and 22, y 14.
  for (int i = 0; i < nombre; ++i) marqueurs.emplace_back(margeTexte + 2 + 7 * i, hauteur - 7, 5, 5);
  return marqueurs;
}

QRect TGeometrieOnglets::FondBoutonDansOnglet(const QRect& bouton, int hauteurOnglet) {
  return Rectangle(bouton.left() - 4, bouton.top() - 2, Droite(bouton) + 4, hauteurOnglet);
}

QRegion TGeometrieOnglets::Bande(int largeur, int hauteur, int haut) {
  const int gauche = 8;
  const int droite = largeur - 8;
  return QRegion(Rectangle(gauche, haut, droite - 10, hauteur)) |
         QRegion(Rectangle(droite - 20, haut, droite, hauteur + 10), QRegion::Ellipse);
}

QRect TGeometrieOnglets::FondBoutonBande(const QRect& bouton, int hauteur) {
  return Rectangle(bouton.left() - 4, hauteur - 15, Droite(bouton) + 4, hauteur - 5);
}

QPolygon TGeometrieOnglets::Triangle(const QRect& bouton, int hauteur) {
  const int gauche = bouton.left();
  return QPolygon({QPoint(gauche + 1, hauteur - 10), QPoint(gauche + 18, hauteur - 10),
                   QPoint(gauche + bouton.width() / 2, hauteur - 1)});
}
