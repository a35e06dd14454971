#pragma once
// The pair of colours a control paints with when enabled and when disabled.
// Every change repaints the parent control (when there is one and it still
// exists); no setter compares with the old value. The parent is not owned.

#include <QPointer>
#include <QWidget>

#include "controls/couleurs/UtilitairesCouleur.h"

class TBRCouleurActive {
 public:
  explicit TBRCouleurActive(QWidget* parent);

  TColor GetCouleur(bool active) const { return active ? FCouleurActive : FCouleurInactive; }
  void SetCouleur(bool active, TColor couleur);

  TColor CouleurActive() const { return FCouleurActive; }
  void SetCouleurActive(TColor couleur);
  TColor CouleurInactive() const { return FCouleurInactive; }
  void SetCouleurInactive(TColor couleur);

 private:
  void Repeindre();

  QPointer<QWidget> FParent;
  TColor FCouleurActive;
  TColor FCouleurInactive;
};
