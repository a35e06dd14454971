#pragma once
// The layout of a title band as a plain function of its sizes: buttons
// packed from the right edge 26 pixels apart, the 18 × 18 picture at 8,
// the caption between them (hidden when 20 pixels or narrower), the height
// following the wrapped caption, and the vertical placing of both.
// Divisions truncate toward zero.

#include <QList>
#include <functional>

enum TVerticalAlignment : int { taAlignTop, taAlignBottom, taVerticalCenter };

struct TEntreeMiseEnPageTitre {
  int Largeur = 0;
  int Hauteur = 0;
  // Buttons placed from the right edge, in order.
  int NombreBoutons = 0;
  bool AvecImage = false;
  // The lefts of the other visible children (neither the picture nor the label nor the buttons).
  QList<int> AutresGauches;
  bool VertAutoSize = true;
  TVerticalAlignment Alignement = taAlignTop;
  // The caption's height at that width, wrapped or on one line.
  std::function<int(int largeur, bool retour)> HauteurLibelle;
};

struct TMiseEnPageTitre {
  static constexpr int TailleBouton = 18;
  static constexpr int PasBoutons = 26;
  static constexpr int GaucheImage = 8;
  static constexpr int HauteurMinimale = 22;

  QList<int> GauchesBoutons;
  int HautBoutons = 0;  // the picture's too
  int GaucheLibelle = 0;
  int LargeurLibelle = 0;
  int HauteurLibelle = 0;
  int HautLibelle = 0;
  bool LibelleVisible = false;  // visible and wrapped
  int Hauteur = 0;              // the band's height afterwards

  static TMiseEnPageTitre Calculer(const TEntreeMiseEnPageTitre& entree);
};
