#pragma once
// Recolouring of a picture from a table of colour correspondences.
//
// A pixel whose colour is in the table takes its destination. Any other
// coloured pixel takes the hue `Teinte` with its value and saturation moved
// along two piecewise-linear curves fitted, at the first recolouring, through
// the correspondences (HSV, whole degrees and percents) and (0, 0), (100, 100).
// Magenta (the colour key, while Transparent), greys (while
// IgnoreNiveauxGris), white and black are left as they are. Each colour
// computed is kept in the table, so it is computed once per object.
//
// Works on RGB32 pictures (other formats are converted, ARGB32 keeps its
// alpha); a changed pixel keeps its fourth byte.

#include <QImage>

#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/images/DroitesParMorceaux.h"
#include "foundation/conteneurs/Associations.h"
#include "foundation/noyau/ObjetPossede.h"

class TBitmapChangeColor {
 public:
  TBitmapChangeColor();

  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool valeur) { FTransparent = valeur; }
  TColor TransparentColor() const { return TUtilitairesCouleur::SetRGB(FColorTransparent); }
  void SetTransparentColor(TColor couleur) { FColorTransparent = TUtilitairesCouleur::GetRGB(couleur); }
  bool IgnoreNiveauxGris() const { return FIgnoreGris; }
  void SetIgnoreNiveauxGris(bool valeur) { FIgnoreGris = valeur; }
  bool ChangeSeulementCouleursDuJeuDeCouleur() const { return FChangeSeulementCouleursDuJeuDeCouleur; }
  void SetChangeSeulementCouleursDuJeuDeCouleur(bool valeur) { FChangeSeulementCouleursDuJeuDeCouleur = valeur; }
  double Teinte() const { return FTeinte; }
  void SetTeinte(double teinte) { FTeinte = teinte; }

  // A destination of 0 removes the source instead: no correspondence towards black is kept.
  void AjouterCouleursEnCorrespondance(TColor source, TColor destination);
  // Empties the table and both curves; the hue stays.
  void Clear();
  // Recolours the picture in place; false for an empty picture (left untouched).
  bool ChangeImage(QImage& image);

  TDroitesParMorceaux& CourbeValeur() { return FCourbeValeur; }
  TDroitesParMorceaux& CourbeSaturation() { return FCourbeSaturation; }
  // The destination recorded for a colour, 0 when none.
  TColor Correspondance(TColor source) const { return TColor(FAssociationCouleurs->GetValeur(uint32_t(source))); }

  // Ready to recolour from one colour set to another: darkest shade first,
  // greys recoloured too when the destination's darkest shade is a grey.
  void PreparerChangementJeux(const TJeuxCouleurs& source, const TJeuxCouleurs& destination, bool changeSeulement);

 private:
  void ConstruireCourbes();
  bool ChangerPixel(QRgb& pixel);

  bool FTransparent = true;
  TypeCouleurRGB FColorTransparent;
  bool FIgnoreGris = true;
  bool FChangeSeulementCouleursDuJeuDeCouleur = false;
  double FTeinte = 0.0;
  TDroitesParMorceaux FCourbeValeur;
  TDroitesParMorceaux FCourbeSaturation;
  TObjetPossede<TAssociationCardinalCardinal> FAssociationCouleurs;
};
