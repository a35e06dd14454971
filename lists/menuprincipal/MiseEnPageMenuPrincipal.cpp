/*
 * Works out the main menu's item sizes by plain arithmetic and leaves the placing of an item's
 * parts to the pop-up menus' layout.
 */
#include "lists/menuprincipal/MiseEnPageMenuPrincipal.h"

int TMiseEnPageMenuPrincipal::Hauteur(bool separateur, int position) const {
  // Tested before the position, so a separator at position 0 gets no extra 4 pixels.
  if (separateur) return FParametres.SeparatorHeight;
  return position == 0 ? FParametres.MenuItemHeight + 4 : FParametres.MenuItemHeight;
}

int TMiseEnPageMenuPrincipal::Largeur(bool surBarre, int largeurTexte, int largeurRaccourci) const {
  if (surBarre) return largeurTexte;
  return largeurTexte + largeurRaccourci + FParametres.BarWidth + 40;
}

int TMiseEnPageMenuPrincipal::LargeurBarre(bool surBarre, int largeurImageListe) const {
  if (surBarre) return 0;
  // With a BarWidth of 26, pictures 32 wide give 34, while pictures 26 wide or less leave 26.
  return FParametres.BarWidth < largeurImageListe ? largeurImageListe + 2 : FParametres.BarWidth;
}

// Only being first matters here, so `premier` becomes position 0 and any other row position 1.
TDessinElementMenu TMiseEnPageMenuPrincipal::Disposer(const TDescriptionElementMenu& element, bool premier,
                                                      const QRect& r, int largeurRaccourci, bool selectionne) const {
  TParametresMenu parametres;
  parametres.MenuItemHeight = FParametres.MenuItemHeight;
  parametres.SeparatorHeight = FParametres.SeparatorHeight;
  parametres.BarWidth = FParametres.BarWidth;
  parametres.DroiteAGauche = FParametres.DroiteAGauche;
  // The pop-up layout's last-item rows are not ours: the caller stretches the last item itself.
  TDessinElementMenu d = TMiseEnPageMenu(parametres).Disposer(element, premier ? 0 : 1, -1, r, largeurRaccourci,
                                                               selectionne);
  return d;
}
