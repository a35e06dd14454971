/*
 * Turns state changes and measured text into plain numbers, without touching a widget. Taille
 * gives the size a caption asks for, and Plan places box, mark, caption and focus rectangle in the
 * size the control really has. Both add the same MargeCBRB to the text width, so a change there
 * moves the size and the focus rectangle together.
 */
#include "controls/cases/DispositionCaseACocher.h"

#include <algorithm>

bool TEtatCBRB::SetChecked(bool valeur) {
  // A grayed state keeps FChecked false, so SetChecked(false) must still get through to leave gray
  // for cbUnchecked.
  if (valeur == FChecked && FState != TCheckBoxState::cbGrayed) return false;
  FChecked = valeur;
  FState = valeur ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked;
  return true;
}

void TEtatCBRB::SetState(TCheckBoxState valeur) {
  FState = valeur;
  FChecked = valeur == TCheckBoxState::cbChecked;
}

TCheckBoxState TEtatCBRB::SuivantCaseACocher(TCheckBoxState etat, bool allowGrayed) {
  // With gray allowed the cycle is unchecked, gray, checked, unchecked; a state already gray goes
  // to checked even when gray is not allowed.
  switch (etat) {
    case TCheckBoxState::cbUnchecked:
      return allowGrayed ? TCheckBoxState::cbGrayed : TCheckBoxState::cbChecked;
    case TCheckBoxState::cbChecked:
      return TCheckBoxState::cbUnchecked;
    case TCheckBoxState::cbGrayed:
      return TCheckBoxState::cbChecked;
  }
  return TCheckBoxState::cbUnchecked;
}

namespace {

// The width beside the text: the box and its margins, less 12 for a check box without caption.
int MargeCBRB(const TMesuresCBRB& m, bool captionVide) {
  if (m.Radio) return m.LargeurBoite + 12;
  return m.LargeurBoite + 14 - (captionVide ? 12 : 0);
}

// Columns [x, x + w) mirrored in a control `largeur` wide.
QRect Miroir(const QRect& r, int largeur) { return {largeur - r.left() - r.width(), r.top(), r.width(), r.height()}; }

}  // namespace

int TDispositionCBRB::LargeurTexteRetaille(const TMesuresCBRB& m, int largeur, bool captionVide) {
  return largeur - MargeCBRB(m, captionVide);
}

QSize TDispositionCBRB::Taille(const TMesuresCBRB& m, int largeurTexte, int hauteurTexte, bool captionVide) {
  // A check box with a 40 by 13 text and the default 11 pixel box gives 40 + 25 = 65 wide and
  // max(11, 15) + 4 = 19 high.
  return {largeurTexte + MargeCBRB(m, captionVide), std::max(m.HauteurBoite, hauteurTexte + 2) + 4};
}

TPlanCBRB TDispositionCBRB::Plan(const TMesuresCBRB& m, QSize controle, int hauteurW, int largeurTexte,
                                 int hauteurTexte, bool captionVide, bool droiteAGauche) {
  const int W = controle.width();
  const int H = controle.height();
  const int A = HautBoite(m, hauteurW);
  const int B = m.HauteurBoite;
  const int Wb = m.LargeurBoite;
  TPlanCBRB plan;
  if (m.Radio) {
    plan.Contour = QRect(1, A, Wb, Wb);
    plan.Interieur = plan.Contour;
    // An 11 pixel circle with a 5 pixel dot gives L = 3; the extra 1 follows the outline, which
    // starts at column 1.
    const int L = (Wb - m.LargeurMarque) / 2;
    plan.Marque = QRect(L + 1, A + L, m.LargeurMarque, m.LargeurMarque);
  } else {
    plan.Contour = QRect(1, A, Wb, B);
    plan.Interieur = QRect(2, A + 1, Wb - 2, B - 2);
    plan.Marque = QRect((Wb - m.LargeurMarque) / 2 + 1, A + (B - m.HauteurMarque) / 2, m.LargeurMarque, m.HauteurMarque);
  }
  const int haut = hauteurTexte < H ? (H - hauteurTexte) / 2 : 1;
  if (droiteAGauche) {
    // Only the columns are mirrored: in a width of 65, a box at left 1 and 11 wide moves to left
    // 53.
    plan.Contour = Miroir(plan.Contour, W);
    plan.Interieur = Miroir(plan.Interieur, W);
    plan.Marque = Miroir(plan.Marque, W);
    plan.Texte = QRect(QPoint(6, haut), QPoint(W - Wb - 6 - 1, H - 2));
  } else {
    // QRect built from two points includes both corners, hence the extra 1: a width of 65 gives
    // columns 17 to 58, the 42 that LargeurTextePeinture measures in.
    plan.Texte = QRect(QPoint(Wb + 6, haut), QPoint(W - 6 - 1, H - 2));
  }
  const int HF = std::max(B, hauteurTexte + 2) + 4;
  const int WF = largeurTexte + MargeCBRB(m, captionVide);
  if (H < HF) {
    plan.FocusHaut = 1;
    plan.FocusBas = H - 1;
  } else {
    plan.FocusHaut = (H - HF) / 2 + 2;
    plan.FocusBas = (H + HF) / 2 - 2;
  }
  const int largeurFocus = std::min(WF, W);
  if (droiteAGauche) {
    plan.FocusGauche = W - largeurFocus + 5;
    plan.FocusDroite = W;
  } else {
    plan.FocusGauche = 0;
    plan.FocusDroite = largeurFocus - ((!m.Radio && captionVide) ? -1 : 5);
  }
  return plan;
}
