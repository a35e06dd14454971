#pragma once
// Window placements: the stored text of a placement and the rules that put a
// window back where it was, or where its position mode says.
//
// The window is seen through IFenetrePlacable, so that these rules run on
// plain values; platform/graphique/FenetrePlacableQt.h adapts a QWidget. Rectangles
// follow the original's convention: right and bottom are exclusive
// (Droite = Gauche + width).
//
// Stored text: five decimal fields joined by ";": 1 when maximised else 0,
// then the top, left, bottom and right of the normal position.

#include <QString>

struct TypeRectangle {
  int Gauche = 0, Haut = 0, Droite = 0, Bas = 0;
  int Largeur() const { return Droite - Gauche; }
  int Hauteur() const { return Bas - Haut; }
  bool Contient(const TypeRectangle& r) const {
    return r.Gauche >= Gauche && r.Haut >= Haut && r.Droite <= Droite && r.Bas <= Bas;
  }
  friend bool operator==(const TypeRectangle&, const TypeRectangle&) = default;
};

struct TypePlacementFenetre {
  bool Maximisee = false;
  TypeRectangle PositionNormale;
  friend bool operator==(const TypePlacementFenetre&, const TypePlacementFenetre&) = default;
};

// The position modes of a form, numbered as the original's.
enum TypePositionFiche : int {
  poDesigned = 0,
  poDefault = 1,
  poDefaultPosOnly = 2,
  poDefaultSizeOnly = 3,
  poScreenCenter = 4,
  poDesktopCenter = 5,
  poMainFormCenter = 6,
  poOwnerFormCenter = 7,
};

class IFenetrePlacable {
 public:
  virtual ~IFenetrePlacable() = default;
  // The name under which the placement is stored (the form's class name).
  virtual QString NomClasseFenetre() const = 0;
  virtual bool LirePlacement(TypePlacementFenetre& placement) const = 0;
  // Puts the window maximised or normal, with that normal position; false when refused.
  virtual bool AppliquerPlacement(const TypePlacementFenetre& placement) = 0;
  virtual int Largeur() const = 0;
  virtual int Hauteur() const = 0;
  // Moves the window, keeping its size.
  virtual void Deplacer(int gauche, int haut) = 0;
  // The rectangle around every monitor, and the primary screen's size.
  virtual TypeRectangle Bureau() const = 0;
  virtual int LargeurEcran() const = 0;
  virtual int HauteurEcran() const = 0;
  // The application's main window, and the window's owner when it is a form; false when none.
  virtual bool RectangleFenetrePrincipale(TypeRectangle& rectangle) const = 0;
  virtual bool RectangleProprietaire(TypeRectangle& rectangle) const = 0;
};

QString PlacementEnTexte(const TypePlacementFenetre& placement);
// False when the text has not exactly five integer fields.
bool PlacementDepuisTexte(const QString& texte, TypePlacementFenetre& placement);

// Applies a stored placement when it is maximised or lies entirely on the
// desktop; answers whether the window accepted it.
bool AppliquerPlacementMemorise(IFenetrePlacable& fenetre, const TypePlacementFenetre& placement);
// Moves the window as its position mode says (nothing for poDesigned).
void PositionnerSelonMode(IFenetrePlacable& fenetre, TypePositionFiche position);
