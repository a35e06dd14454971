/*
 * Keeps one colour for each enabled state; SetCouleur routes to one of the two setters, which
 * store before asking for the repaint.
 */
#include "controls/couleurs/CouleurActive.h"

#include "controls/couleurs/JeuxCouleurs.h"

TBRCouleurActive::TBRCouleurActive(QWidget* parent)
    : FParent(parent), FCouleurActive(clBlack), FCouleurInactive(JeuCouleursSouris().CouleurMoyen1) {}

void TBRCouleurActive::SetCouleur(bool active, TColor couleur) {
  if (active) SetCouleurActive(couleur);
  else SetCouleurInactive(couleur);
}

void TBRCouleurActive::SetCouleurActive(TColor couleur) {
  FCouleurActive = couleur;
  Repeindre();
}

void TBRCouleurActive::SetCouleurInactive(TColor couleur) {
  FCouleurInactive = couleur;
  Repeindre();
}

void TBRCouleurActive::Repeindre() {
  // update() only queues a paint, so setting both colours in a row normally costs one repaint.
  if (FParent) FParent->update();
}
