/*
 * Converts window placements to and from text and moves windows through IFenetrePlacable, keeping
 * no state of its own. PlacementDepuisTexte undoes PlacementEnTexte, so both must keep the same
 * field order. A stored placement goes through AppliquerPlacementMemorise; when that answers
 * false, the caller can fall back on PositionnerSelonMode.
 */
#include "foundation/registre/PlacementFenetre.h"

#include <QStringList>
#include <algorithm>

QString PlacementEnTexte(const TypePlacementFenetre& p) {
  const TypeRectangle& r = p.PositionNormale;
  return QStringLiteral("%1;%2;%3;%4;%5").arg(p.Maximisee ? 1 : 0).arg(r.Haut).arg(r.Gauche).arg(r.Bas).arg(r.Droite);
}

bool PlacementDepuisTexte(const QString& texte, TypePlacementFenetre& placement) {
  const QStringList champs = texte.split(u';');
  if (champs.size() != 5) return false;
  int v[5];
  for (int i = 0; i < 5; ++i) {
    bool ok = false;
    v[i] = champs[i].trimmed().toInt(&ok);
    if (!ok) return false;
  }
  // The output is written only once all five fields have converted, so a rejected text leaves it
  // untouched.
  placement.Maximisee = v[0] == 1;
  // The text gives top before left, while the struct starts with Gauche: "0;10;20;110;220" becomes
  // {20, 10, 220, 110}, 200 wide and 100 high.
  placement.PositionNormale = TypeRectangle{v[2], v[1], v[4], v[3]};
  return true;
}

bool AppliquerPlacementMemorise(IFenetrePlacable& fenetre, const TypePlacementFenetre& placement) {
  if (!placement.Maximisee && !fenetre.Bureau().Contient(placement.PositionNormale)) return false;
  return fenetre.AppliquerPlacement(placement);
}

void PositionnerSelonMode(IFenetrePlacable& fenetre, TypePositionFiche position) {
  const TypeRectangle bureau = fenetre.Bureau();
  const int l = fenetre.Largeur(), h = fenetre.Hauteur();
  auto centrerSurEcran = [&] {
    // A window wider than the screen would start left of it: (1920 - 2000) / 2 = -40 becomes 0 on
    // a desktop that starts at 0.
    fenetre.Deplacer(std::max((fenetre.LargeurEcran() - l) / 2, bureau.Gauche),
                     std::max((fenetre.HauteurEcran() - h) / 2, bureau.Haut));
  };
  switch (position) {
    case poDesigned: return;
    case poDefault:
    case poDefaultPosOnly:
    case poDefaultSizeOnly: fenetre.Deplacer(0, 0); return;
    case poScreenCenter: centrerSurEcran(); return;
    case poDesktopCenter: fenetre.Deplacer((bureau.Largeur() - l) / 2, (bureau.Hauteur() - h) / 2); return;
    case poMainFormCenter:
    case poOwnerFormCenter: {
      TypeRectangle centre;
      // When there is no owner rectangle, poOwnerFormCenter falls back on the main window.
      const bool trouve = (position == poOwnerFormCenter && fenetre.RectangleProprietaire(centre)) ||
                          fenetre.RectangleFenetrePrincipale(centre);
      if (!trouve) {
        centrerSurEcran();
        return;
      }
      fenetre.Deplacer(std::max(centre.Gauche + (centre.Largeur() - l) / 2, bureau.Gauche),
                       std::max(centre.Haut + (centre.Hauteur() - h) / 2, bureau.Haut));
      return;
    }
  }
}
