#pragma once
// The state of a flat picture button, apart from its widget: the frame of
// its strip it shows, the size its strip gives it, and how presses, clicks
// and the other buttons of its group move it.
//
// Strip frames: 0 normal, 1 disabled, 2 pressed, 3 down, 4 hovered, 5 down
// and hovered. Only a button with a group (GroupIndex ≠ 0) stays down.

#include <QSize>

class TEtatFlatBouton {
 public:
  enum TImage : int { imNormal, imDesactive, imPresse, imBas, imSurvol, imBasSurvol };
  static constexpr int NombreImages = 6;

  // Frames of equal width side by side: the button is one frame.
  static QSize TailleBouton(QSize bandeau) { return {bandeau.width() / NombreImages, bandeau.height()}; }
  static int ChoisirImage(bool desactive, bool bas, bool survol, bool presse);
  int Image() const { return ChoisirImage(FDesactive, FBas, FSurvol, FPresse); }

  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int groupe) { FGroupIndex = groupe; }
  bool AllowAllUp() const { return FAllowAllUp; }
  // True when the group must be told.
  bool SetAllowAllUp(bool valeur);
  bool Desactive() const { return FDesactive; }
  void SetDesactive(bool valeur) { FDesactive = valeur; }
  bool Bas() const { return FBas; }
  bool Presse() const { return FPresse; }
  bool Survol() const { return FSurvol; }

  void Entrer() { FSurvol = true; }
  void Sortir() { FSurvol = false; }
  // A press of the left button (or another): true when it shows.
  bool Enfoncer(bool boutonGauche);
  // True when a press shown by Enfoncer ends.
  bool Relacher();
  // Answers whether the state changed; `notifierGroupe` whether the group must be told.
  bool SetDown(bool bas, bool& notifierGroupe);
  // Up or down as a click leaves it; the group is told afterwards.
  void Click();
  // Another button of the group `groupe` told it is down (or not) with that
  // AllowAllUp: answers whether this one changed.
  bool BoutonGroupe(int groupe, bool autreBas, bool autreAllowAllUp);

 private:
  bool FDesactive = false;
  bool FPresse = false;
  bool FBas = false;
  bool FSurvol = false;
  bool FSourisEnfoncee = false;
  int FGroupIndex = 0;
  bool FAllowAllUp = false;
};
