/*
 * Gives the standard buttons their labels and modal results, picks the answer for Escape, and
 * computes the row's size and button positions. One table indexed by TBRBDBouton feeds the
 * lookups, and Dimensionner adds up the widths before Placer sets the buttons from the right edge.
 */
#include "controls/dialogues/RangeeBoutons.h"

namespace {

struct TDescriptionBoutonDialogue {
  const TChaineRessource* Libelle;
  int Resultat;
};

// mrOk 1, mrCancel 2, mrRetry 4, mrYes 6, mrNo 7, mrNoToAll 13, mrYesToAll 14.
const std::array<TDescriptionBoutonDialogue, NombreBoutonsDialogue>& DescriptionsBoutonsDialogue() {
  // The rows must follow the enum's order, since the value is the index. Valider, Fermer and
  // Exporter share result 1, so the result alone cannot tell them apart; Creer and Interrompre
  // give 0, the same as no answer.
  static const std::array<TDescriptionBoutonDialogue, NombreBoutonsDialogue> descriptions{{
      {nullptr, 0},
      {&ChainesStd_RS_Oui, 6},
      {&ChainesStd_RS_OuiTous, 14},
      {&ChainesStd_RS_Non, 7},
      {&ChainesStd_RS_NonTous, 13},
      {&ChainesStd_RS_Annuler, 2},
      {&ChainesStd_RS_Valider, 1},
      {&ChainesStd_RS_Reessayer, 4},
      {&ChainesStd_RS_Fermer, 1},
      {&ChainesStd_RS_Creer, 0},
      {&ChainesStd_RS_Interrompre, 0},
      {&ChainesStd_RS_Exporter, 1},
  }};
  return descriptions;
}

bool BoutonValide(TBRBDBouton bouton) { return bouton >= BRBAucun && bouton <= BRBExporter; }

}  // namespace

int ResultatModalBouton(TBRBDBouton bouton) {
  return BoutonValide(bouton) ? DescriptionsBoutonsDialogue()[size_t(bouton)].Resultat : 0;
}

const TChaineRessource* ChaineLibelleBouton(TBRBDBouton bouton) {
  return BoutonValide(bouton) ? DescriptionsBoutonsDialogue()[size_t(bouton)].Libelle : nullptr;
}

std::array<QString, NombreBoutonsDialogue> ChargerLibellesBoutons() {
  std::array<QString, NombreBoutonsDialogue> libelles;
  // Starts at BRBYes because the row for BRBAucun has a null label, which must not be
  // dereferenced.
  for (int b = BRBYes; b <= BRBExporter; ++b) libelles[size_t(b)] = ChargerChaine(*ChaineLibelleBouton(TBRBDBouton(b)));
  return libelles;
}

TBRBDBouton ReponseEchappement(TBRBDBoutons boutons) {
  // The order sets the priority: with Yes, No and NoToAll the answer is NoToAll. BRBFermer is the
  // fallback even when the set does not contain it.
  if (boutons.Contient(BRBCancel)) return BRBCancel;
  if (boutons.Contient(BRBNoToAll)) return BRBNoToAll;
  if (boutons.Contient(BRBNo)) return BRBNo;
  return BRBFermer;
}

TRangeeBoutons TMiseEnPageRangee::Dimensionner(TBRBDBoutons boutons,
                                               const std::array<int, NombreBoutonsDialogue>& largeurs, bool avecSkin) {
  TRangeeBoutons rangee;
  if (!boutons.EstVide()) {
    rangee.HauteurPanneau = HauteurRangee;
    rangee.LargeurPanneau = 1;
    for (int b = BRBYes; b <= BRBExporter; ++b) {
      if (!boutons.Contient(TBRBDBouton(b))) continue;
      // With a skin, widths 80 and 70 give a panel of 1 + 80 + 70 = 151 and a minimum box width of
      // 167; without one, each button adds EcartSansSkin.
      rangee.LargeurPanneau += largeurs[size_t(b)] + (avecSkin ? 0 : EcartSansSkin);
    }
  }
  rangee.LargeurMinimaleBoite = rangee.LargeurPanneau + 16;
  Placer(rangee, boutons, largeurs, avecSkin, rangee.LargeurPanneau);
  return rangee;
}

void TMiseEnPageRangee::Placer(TRangeeBoutons& rangee, TBRBDBoutons boutons,
                               const std::array<int, NombreBoutonsDialogue>& largeurs, bool avecSkin, int droite) {
  rangee.Gauche.fill(0);
  int position = droite;
  // Runs backwards so that the last button ends at droite. In the same example the lefts are 151 -
  // 70 = 81, then 81 - 80 = 1. Absent buttons keep 0.
  for (int b = BRBExporter; b >= BRBYes; --b) {
    if (!boutons.Contient(TBRBDBouton(b))) continue;
    rangee.Gauche[size_t(b)] = position - largeurs[size_t(b)];
    position = rangee.Gauche[size_t(b)] - (avecSkin ? 0 : EcartSansSkin);
  }
}
