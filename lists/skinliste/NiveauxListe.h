#pragma once
// The levels of a skinned list's vertical panel apart from its buttons:
// how many (0..5), the current one, and the without-cumulation button that
// selects level 0. Level button number i (0-based, from the bottom)
// selects level Nombre - i; the without-cumulation button is number 5.

class TNiveauxListe {
 public:
  static constexpr int NombreMax = 5;
  static constexpr int BoutonSansCumul = 5;

  int Nombre() const { return FNombre; }
  int Courant() const { return FCourant; }
  bool SansCumul() const { return FSansCumul; }
  // Ignored outside 0..5 or unchanged; answers whether it changed. The
  // current level becomes the number below 2, else 1; with no level it is 0.
  bool SetNombre(int nombre);
  // Accepted within 0..Nombre when it differs, and 0 only with the
  // without-cumulation button.
  bool SetCourant(int niveau);
  // On needs levels.
  bool SetSansCumul(bool avec);
  int NiveauDuBouton(int numero) const { return numero == BoutonSansCumul ? 0 : FNombre - numero; }
  // The button of a level (-1 above Nombre).
  int BoutonDuNiveau(int niveau) const;

 private:
  int FNombre = 0;
  int FCourant = 0;
  bool FSansCumul = false;
};
