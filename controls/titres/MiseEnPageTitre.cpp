/*
 * Computes a band's positions from its input alone, horizontally first, because the caption's
 * width decides its height and that height the band's.
 */
#include "controls/titres/MiseEnPageTitre.h"

#include <algorithm>

TMiseEnPageTitre TMiseEnPageTitre::Calculer(const TEntreeMiseEnPageTitre& e) {
  TMiseEnPageTitre m;
  int a = e.Largeur;
  for (int i = 0; i < e.NombreBoutons; ++i) {
    a -= PasBoutons;
    m.GauchesBoutons << a;
  }
  const int b = e.AvecImage ? GaucheImage + TailleBouton : 0;
  for (int gauche : e.AutresGauches) a = std::min(a, gauche);
  // Width 185, two buttons and a picture: lefts 159 and 133, b = 26, so the caption gets 133 - 26
  // - 8 = 99 pixels from x = 34.
  m.LargeurLibelle = std::max(a - b - 8, 0);
  m.GaucheLibelle = b + 8;
  m.LibelleVisible = m.LargeurLibelle > 20;
  m.HauteurLibelle = e.HauteurLibelle ? e.HauteurLibelle(m.LargeurLibelle, m.LibelleVisible) : 0;
  m.Hauteur = e.Hauteur;
  // A 14-pixel caption gives 22.
  if (e.VertAutoSize) m.Hauteur = std::max(m.HauteurLibelle + 8, HauteurMinimale);
  const int h = m.Hauteur;
  const int l = m.HauteurLibelle;
  switch (e.Alignement) {
    case taVerticalCenter:
      m.HautLibelle = (h - l) / 2;
      m.HautBoutons = (h - TailleBouton) / 2;
      break;
    case taAlignBottom:
      m.HautLibelle = std::max(h - l - 4, 0);
      m.HautBoutons = std::max(h - 20, 0);
      break;
    case taAlignTop:
      m.HautLibelle = std::min(h, 4);
      m.HautBoutons = std::min(h, 2);
      break;
  }
  return m;
}
