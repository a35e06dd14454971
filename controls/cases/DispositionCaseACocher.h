#pragma once
// The logic of the own-drawn check box and radio button, apart from their
// widgets: the state and what a click does to it (TEtatCBRB), and the
// arithmetic of their size, box, mark, caption and focus rectangle
// (TDispositionCBRB). Texts are measured by the caller and passed as numbers.
//
// Rectangles are Qt's (left, top, width, height); a rectangle "from x1 to x2"
// covers the columns x1 to x2 - 1.

#include <QRect>
#include <QSize>

enum class TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TEtatCBRB {
 public:
  bool Checked() const { return FChecked; }
  TCheckBoxState State() const { return FState; }
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool valeur) { FAllowGrayed = valeur; }
  // False (nothing changed, nothing to tell) when the value is the current
  // one and the state is not grayed.
  [[nodiscard]] bool SetChecked(bool valeur);
  // Always taken: the caller tells of it.
  void SetState(TCheckBoxState valeur);
  // The state a click gives a check box.
  static TCheckBoxState SuivantCaseACocher(TCheckBoxState etat, bool allowGrayed);

 private:
  bool FChecked = false;
  bool FAllowGrayed = false;
  TCheckBoxState FState = TCheckBoxState::cbUnchecked;
};

// The measures of one control: its kind, its box (or circle) and mark (or dot).
struct TMesuresCBRB {
  bool Radio = false;
  int HauteurBoite = 11;  // box height, or circle diameter
  int LargeurBoite = 11;  // box width, or circle diameter
  int LargeurMarque = 7;  // mark width, or dot diameter
  int HauteurMarque = 7;  // mark height, or dot diameter

  static TMesuresCBRB CaseACocher() { return {}; }
  static TMesuresCBRB BoutonRadio() { return {true, 11, 11, 5, 5}; }
};

// What painting needs, for a control of that size.
struct TPlanCBRB {
  QRect Contour;       // the box outline, or the circle's rectangle
  QRect Interieur;     // the box's fill (the circle fills its own rectangle)
  QRect Marque;        // the mark, or the dot
  QRect Texte;         // the caption
  int FocusHaut = 0;   // rows FocusHaut to FocusBas - 1
  int FocusBas = 0;
  int FocusGauche = 0; // columns FocusGauche to FocusDroite - 1
  int FocusDroite = 0;
};

class TDispositionCBRB {
 public:
  TDispositionCBRB() = delete;
  // The width a wrapped caption is measured in for the size.
  static int LargeurTexteRetaille(const TMesuresCBRB& m, int largeur, bool captionVide);
  // The width a wrapped caption is measured in for painting (both kinds).
  static int LargeurTextePeinture(const TMesuresCBRB& m, int largeur) { return largeur - m.LargeurBoite - 12; }
  // The size for a text `largeurTexte` wide and `hauteurTexte` high
  // (a wrapped caption's height is at least the height of "W").
  static QSize Taille(const TMesuresCBRB& m, int largeurTexte, int hauteurTexte, bool captionVide);
  // `hauteurW` is the height of "W"; `hauteurTexte` and `largeurTexte` as
  // measured for painting; `clientHaut` the control's client height.
  static TPlanCBRB Plan(const TMesuresCBRB& m, QSize controle, int hauteurW, int largeurTexte, int hauteurTexte,
                        bool captionVide, bool droiteAGauche);
  // The box's top: (H + 6 - B) div 2, truncating toward zero.
  static int HautBoite(const TMesuresCBRB& m, int hauteurW) { return (hauteurW + 6 - m.HauteurBoite) / 2; }
};
