/*
 * Keeps its whole state in one placement record that the code under test reads, moves or applies.
 * The sizes are computed from its normal rectangle, so a change shows in the next query. Tests set
 * the public fields first and inspect them afterwards.
 */
#pragma once
// A window double for the placement rules, on plain values.

#include "foundation/registre/PlacementFenetre.h"

// A window on an 800 x 600 screen beside a second one of 800 x 600 on its right.
class TFenetreEssai : public IFenetrePlacable {
 public:
  QString NomClasseFenetre() const override { return QStringLiteral("TFicheEssai"); }
  bool LirePlacement(TypePlacementFenetre& p) const override {
    p = Placement;
    return true;
  }
  bool AppliquerPlacement(const TypePlacementFenetre& p) override {
    Placement = p;
    ++Applications;
    return true;
  }
  int Largeur() const override { return Placement.PositionNormale.Largeur(); }
  int Hauteur() const override { return Placement.PositionNormale.Hauteur(); }
  // Keeps the size: moving {5, 5, 205, 105} to (10, 20) gives {10, 20, 210, 120}. Not counted in
  // Applications.
  void Deplacer(int gauche, int haut) override {
    TypeRectangle& r = Placement.PositionNormale;
    r = TypeRectangle{gauche, haut, gauche + r.Largeur(), haut + r.Hauteur()};
  }
  TypeRectangle Bureau() const override { return TypeRectangle{0, 0, 1600, 600}; }
  int LargeurEcran() const override { return 800; }
  int HauteurEcran() const override { return 600; }
  // The rectangle is filled in either case; only the result says whether it counts.
  bool RectangleFenetrePrincipale(TypeRectangle& r) const override {
    r = Principale;
    return AvecPrincipale;
  }
  bool RectangleProprietaire(TypeRectangle& r) const override {
    r = Proprietaire;
    return AvecProprietaire;
  }

  TypePlacementFenetre Placement{false, {5, 5, 205, 105}};  // 200 x 100
  int Applications = 0;
  bool AvecPrincipale = false, AvecProprietaire = false;
  // The main window lies on the second screen, the owner on the first, so a test can tell which
  // one was used.
  TypeRectangle Principale{1000, 100, 1400, 500}, Proprietaire{100, 100, 300, 300};
};
