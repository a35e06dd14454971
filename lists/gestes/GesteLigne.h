#pragma once
// The gestures that start from a pressed data row, as a state machine apart
// from the widget: armed by the click (a timer of 400 ms for the deletion,
// 10 ms for the move), the ghost shown when the timer fires or the mouse
// goes more than 5 pixels away, the action decided at the release. Also the
// ghost's colours and the title balloon's place. Main thread only.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>

#include "controls/couleurs/UtilitairesCouleur.h"
#include "lists/grille/GeometrieListe.h"

class TGesteLigne {
 public:
  enum class TGenre : uint8_t { Suppression, Deplacement };
  enum class TAction : uint8_t { Rien, Suppression, Deplacement };
  static constexpr int DelaiSuppression = 400;
  static constexpr int DelaiDeplacement = 10;
  static constexpr int Seuil = 5;

  // A new press: the timer's interval in milliseconds.
  int Armer(TGenre genre, QPoint pointEcran, TListCoord cellule);
  // The timer is pending (armed, no ghost yet).
  bool Arme() const { return FArme; }
  bool FantomeAffiche() const { return FFantome; }
  bool EnCours() const { return FArme || FFantome; }
  TGenre Genre() const { return FGenre; }
  QPoint PointAppui() const { return FPoint; }
  TListCoord Cellule() const { return FCellule; }

  // A move while armed: the ghost is due at once.
  bool SeuilDepasse(QPoint pointEcran) const;
  // The timer fired (or the threshold passed): the timer stops, the ghost is
  // shown when `permis`; answers whether it is.
  bool Declencher(bool permis);
  // The release (`dehors`: outside the control's rectangle); everything ends.
  TAction Relacher(bool dehors);
  void Annuler();

 private:
  TGenre FGenre = TGenre::Suppression;
  QPoint FPoint;
  TListCoord FCellule;
  bool FArme = false;
  bool FFantome = false;
};

struct TCouleursFantome {
  TColor Fond = 0;
  TColor Texte = clWhite;
  friend bool operator==(const TCouleursFantome&, const TCouleursFantome&) = default;
};

namespace GestesListe {

inline constexpr TColor CouleurDedans = 0x800000;  // navy
inline constexpr TColor CouleurSuppression = 0x0000FF;
inline constexpr TColor CouleurDeplacement = 0x008000;
inline constexpr TColor CouleurBulle = 0xE1FFFF;
// The ghost's text when there is none.
inline constexpr int EspacesFantome = 12;

// White text; `dedans` (the mouse over the client area) gives `fondDedans`,
// else red while deleting and green while moving.
TCouleursFantome CouleursParDefaut(TGesteLigne::TGenre genre, bool dedans, TColor fondDedans = CouleurDedans);
// The row-following ghost: yellow with black text inside, red with white text outside.
TCouleursFantome CouleursSuiviLigne(bool dedans);

// A title cell: row 0, or a fixed row above the creation row (`creation` -1: none).
bool EstCelluleTitre(const TModeleGrille& m, int32_t creation, TListCoord c);
// The title balloon's size.
QSize TailleBulle(const TModeleGrille& m, bool skinne);
// Its top-left corner in the list: skinned, centred above the title cell;
// else at the cell below it, or on the title itself when the list is not
// taller than FixedRows + 1 default rows.
QPoint PositionBulle(const TModeleGrille& m, const QRect& cellule, QSize bulle, int hauteurListe, bool skinne);

}  // namespace GestesListe
