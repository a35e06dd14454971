#pragma once
// The layout of an owner-drawn pop-up menu's items, without painting:
// their heights and widths, and where each part of an item goes.
// Rectangles read as (left, top, right, bottom), right and bottom outside.

#include <QRect>
#include <QSize>
#include <QString>

#include "controls/affichage/UtilitairesAffichage.h"

struct TParametresMenu {
  int MenuItemHeight = 21;
  int SeparatorHeight = 21;
  int BarWidth = 20;
  bool Degrade = true;
  bool DroiteAGauche = false;
};

// What the layout needs of an item.
struct TDescriptionElementMenu {
  QString Texte;      // caption, or the custom text
  QString Raccourci;  // shortcut text, maybe empty
  bool Separateur = false;
  bool Titre = false;  // no click handler, not "-", no sub-items
  bool Actif = true;
  bool Coche = false;
  bool ParDefaut = false;
  int LargeurImageListe = 0;  // the picture list's width when the item's index is valid
  QSize TailleBitmap;         // its own picture, empty when none
  bool AImageListe() const { return LargeurImageListe > 0; }
  bool AImage() const { return AImageListe() || !TailleBitmap.isEmpty(); }
};

// Where an item's parts go, for one rectangle R.
struct TDessinElementMenu {
  QRect Fond;              // background B: R before index 0 loses its 4 top rows, + 7 rows for the last
  int LignesEnPlus = 0;    // rows below R carrying the background (last item)
  QRect Barre;             // side bar, empty when its width is 0
  bool Selection = false;  // selected, enabled, not a title: filled and framed
  QRect Zone;              // R, 4 rows shorter at index 0
  QRect ZoneTexteFond;     // the text area without the bar (plain background)
  QRect Texte;             // text rectangle
  int Alignement = 0;      // Qt flags of the text
  QRect Raccourci;         // shortcut rectangle, empty without shortcut
  int X0 = 0;              // picture column
  QRect RemplissageCoche;  // CheckedColor box behind a checked item's picture
  QRect CadreCoche;        // black frame around it (image-list picture)
  QPoint MarqueCoche;      // check mark of a checked item without picture
  bool AMarqueCoche = false;
  QPoint Image;           // where its picture goes
  QRect LigneSeparateur;  // separator rectangle (Menu_DrawLineItem)
};

class TMiseEnPageMenu {
 public:
  explicit TMiseEnPageMenu(TParametresMenu parametres) : FParametres(parametres) {}
  const TParametresMenu& Parametres() const { return FParametres; }

  int Hauteur(const TDescriptionElementMenu& element, int index) const;
  int Largeur(const TDescriptionElementMenu& element, const TMesureTexte& mesure) const;
  // The bar's width: BarWidth, or the picture's width + 2 when wider.
  int LargeurBarre(const TDescriptionElementMenu& element) const;
  TDessinElementMenu Disposer(const TDescriptionElementMenu& element, int index, int dernier, const QRect& r,
                              int largeurRaccourci, bool selectionne) const;

 private:
  TParametresMenu FParametres;
};
