#pragma once
// The standard buttons of the dialog boxes: their set, captions and modal
// results, the button Escape stands for, and the row's layout as plain
// arithmetic (TMiseEnPageRangee), which the box applies to its widgets.
//
// The row is right-aligned in its panel, in the order of the enumeration
// from left to right; the buttons touch once the box has skin data and are
// 2 pixels apart before.

#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>

#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(ChainesStd_RS_Oui, "&Oui");
RESOURCESTRING(ChainesStd_RS_OuiTous, "Oui pour tous");
RESOURCESTRING(ChainesStd_RS_Non, "&Non");
RESOURCESTRING(ChainesStd_RS_NonTous, "Non pour tous");
RESOURCESTRING(ChainesStd_RS_Annuler, "&Annuler");
RESOURCESTRING(ChainesStd_RS_Valider, "&Valider");
RESOURCESTRING(ChainesStd_RS_Reessayer, "&Réessayer");
RESOURCESTRING(ChainesStd_RS_Fermer, "&Fermer");
RESOURCESTRING(ChainesStd_RS_Creer, "&Créer");
RESOURCESTRING(ChainesStd_RS_Interrompre, "&Interrompre");
RESOURCESTRING(ChainesStd_RS_Exporter, "&Exporter");

enum TBRBDBouton : int {
  BRBAucun,
  BRBYes,
  BRBYesToAll,
  BRBNo,
  BRBNoToAll,
  BRBCancel,
  BRBOK,
  BRBRetry,
  BRBFermer,
  BRBCreer,
  BRBInterrompre,
  BRBExporter,
};
inline constexpr int NombreBoutonsDialogue = BRBExporter + 1;

// A set of standard buttons, one bit per value.
class TBRBDBoutons {
 public:
  constexpr TBRBDBoutons() = default;
  constexpr TBRBDBoutons(std::initializer_list<TBRBDBouton> boutons) {
    for (TBRBDBouton b : boutons) FBits = uint16_t(FBits | Bit(b));
  }
  constexpr bool Contient(TBRBDBouton b) const { return (FBits & Bit(b)) != 0; }
  constexpr void Ajouter(TBRBDBouton b) { FBits = uint16_t(FBits | Bit(b)); }
  constexpr void Enlever(TBRBDBouton b) { FBits = uint16_t(FBits & ~Bit(b)); }
  constexpr bool EstVide() const { return FBits == 0; }
  constexpr uint16_t Bits() const { return FBits; }
  friend constexpr bool operator==(TBRBDBoutons a, TBRBDBoutons b) { return a.FBits == b.FBits; }

 private:
  static constexpr uint16_t Bit(TBRBDBouton b) { return uint16_t(1u << unsigned(b)); }
  uint16_t FBits = 0;
};

// The modal result ShowModal answers for the button that closed the box.
int ResultatModalBouton(TBRBDBouton bouton);
// The caption's resource string (null for BRBAucun).
const TChaineRessource* ChaineLibelleBouton(TBRBDBouton bouton);
// The captions in force now, one per value (empty for BRBAucun).
std::array<QString, NombreBoutonsDialogue> ChargerLibellesBoutons();
// What Escape and the band's close button answer: cancel, else no to all,
// else no, else close.
TBRBDBouton ReponseEchappement(TBRBDBoutons boutons);

struct TRangeeBoutons {
  int HauteurPanneau = 0;
  int LargeurPanneau = 0;
  int LargeurMinimaleBoite = 0;
  // The left edge of each button of the set, in the panel.
  std::array<int, NombreBoutonsDialogue> Gauche{};
};

class TMiseEnPageRangee {
 public:
  static constexpr int HauteurRangee = 30;
  static constexpr int EcartSansSkin = 2;
  // The panel's size and the box's minimum width for these buttons of these widths.
  static TRangeeBoutons Dimensionner(TBRBDBoutons boutons, const std::array<int, NombreBoutonsDialogue>& largeurs,
                                     bool avecSkin);
  // The buttons right-aligned from `droite` (the panel's width).
  static void Placer(TRangeeBoutons& rangee, TBRBDBoutons boutons,
                     const std::array<int, NombreBoutonsDialogue>& largeurs, bool avecSkin, int droite);
};
