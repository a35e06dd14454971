#pragma once
// The layout of a bullet title as plain arithmetic: the bullet, the caption
// on the bottom line, an optional second picture after it, and the line
// that runs from there to the far edge, 3 pixels above the bottom; mirrored
// right to left.

#include <QRect>
#include <QSize>

struct TPlanPuceTitre {
  QRect Puce;  // the bullet's box (the picture at its top left)
  QRect Texte;
  QRect SecondeImage;  // empty without one
  QRect Trait;
};

class TDispositionPuceTitre {
 public:
  // The height that follows the bullet, the text ("W") and the second picture.
  static int Hauteur(int hauteurPuce, int hauteurTexte, int hauteurSeconde);
  // `seconde` empty: no second picture.
  static TPlanPuceTitre Plan(QSize taille, int hauteurTexte, int largeurTexte, QSize puce, QSize seconde,
                             int largeurTrait, bool droiteAGauche);
};
