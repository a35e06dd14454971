#pragma once
// A Qt top-level widget seen by the window-placement rules
// (foundation/registre/PlacementFenetre.h). Positions are those of the widget's
// geometry (its client area) in desktop coordinates; the desktop is the
// rectangle around every screen. The widgets are watched (QPointer): once one
// is gone the adapter reads nothing and applies nothing. Main thread only.

#include <QPointer>
#include <QString>
#include <QWidget>

#include "foundation/registre/PlacementFenetre.h"

class TFenetrePlacableQt final : public IFenetrePlacable {
 public:
  // `nomClasse`: the name the placement is stored under (the widget's class name when empty).
  explicit TFenetrePlacableQt(QWidget* fenetre, QWidget* fenetrePrincipale = nullptr, QString nomClasse = QString());

  QString NomClasseFenetre() const override;
  bool LirePlacement(TypePlacementFenetre& placement) const override;
  bool AppliquerPlacement(const TypePlacementFenetre& placement) override;
  int Largeur() const override;
  int Hauteur() const override;
  void Deplacer(int gauche, int haut) override;
  TypeRectangle Bureau() const override;
  int LargeurEcran() const override;
  int HauteurEcran() const override;
  bool RectangleFenetrePrincipale(TypeRectangle& rectangle) const override;
  bool RectangleProprietaire(TypeRectangle& rectangle) const override;

 private:
  QPointer<QWidget> FFenetre;
  QPointer<QWidget> FPrincipale;
  QString FNomClasse;
};
