/*
 * Follows one press on a row from the click to the release, and computes the colours and places of
 * what is shown for it. Two flags hold the state: Armer sets FArme, Declencher trades it for
 * FFantome when permitted, and Relacher or Annuler clears both. The GestesListe functions keep no
 * state.
 */
#include "lists/gestes/GesteLigne.h"

#include <cstdlib>

int TGesteLigne::Armer(TGenre genre, QPoint pointEcran, TListCoord cellule) {
  FGenre = genre;
  FPoint = pointEcran;
  FCellule = cellule;
  FArme = true;
  FFantome = false;
  return genre == TGenre::Suppression ? DelaiSuppression : DelaiDeplacement;
}

// Each axis is tested alone and strictly: from (100, 100), the point (105, 105) is still within
// the threshold and (106, 100) is past it.
bool TGesteLigne::SeuilDepasse(QPoint pointEcran) const {
  return FArme && (std::abs(pointEcran.x() - FPoint.x()) > Seuil || std::abs(pointEcran.y() - FPoint.y()) > Seuil);
}

bool TGesteLigne::Declencher(bool permis) {
  // A second call for the same press finds FArme cleared and leaves FFantome as it is.
  if (!FArme) return false;
  FArme = false;
  FFantome = permis;
  return permis;
}

TGesteLigne::TAction TGesteLigne::Relacher(bool dehors) {
  // Read before the reset below, since a release without a ghost must give Rien.
  const bool fantome = FFantome;
  FArme = FFantome = false;
  if (!fantome) return TAction::Rien;
  if (FGenre == TGenre::Deplacement) return TAction::Deplacement;
  return dehors ? TAction::Suppression : TAction::Rien;
}

void TGesteLigne::Annuler() { FArme = FFantome = false; }

namespace GestesListe {

TCouleursFantome CouleursParDefaut(TGesteLigne::TGenre genre, bool dedans, TColor fondDedans) {
  if (dedans) return {fondDedans, clWhite};
  return {genre == TGesteLigne::TGenre::Suppression ? CouleurSuppression : CouleurDeplacement, clWhite};
}

TCouleursFantome CouleursSuiviLigne(bool dedans) {
  return dedans ? TCouleursFantome{0x00FFFF, clBlack} : TCouleursFantome{CouleurSuppression, clWhite};
}

bool EstCelluleTitre(const TModeleGrille& m, int32_t creation, TListCoord c) {
  if (c.X < 0 || c.Y < 0) return false;
  if (c.Y == 0) return true;
  return c.Y < m.FixedRows() && (creation < 0 || c.Y < creation);
}

QSize TailleBulle(const TModeleGrille& m, bool skinne) {
  return skinne ? QSize(m.DefaultColWidth() + 21, m.DefaultRowHeight() + 5)
                : QSize(m.DefaultColWidth(), m.DefaultRowHeight());
}

QPoint PositionBulle(const TModeleGrille& m, const QRect& cellule, QSize bulle, int hauteurListe, bool skinne) {
  // With a cell of the default width the skinned balloon is 21 wider, so it starts 10 pixels left
  // of the cell (-21 / 2 truncated).
  if (skinne) return QPoint(cellule.left() + (cellule.width() - bulle.width()) / 2, cellule.top() - bulle.height());
  if (hauteurListe <= (m.FixedRows() + 1) * m.DefaultRowHeight()) return cellule.topLeft();
  return QPoint(cellule.left(), cellule.bottom() + 1 + m.ListLineWidth());
}

}  // namespace GestesListe
