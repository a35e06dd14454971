#pragma once
// The typing rules of the integer edit, apart from the widget.
//
// Bounds: none while Min = Max. With Min ≥ 0 (and bounds) no sign can be
// typed. A typed character is a digit, or "-" when the sign is allowed and
// none remains outside the selection; the text it would give has at most
// one "-", only in front, and (with bounds) no more characters than the
// decimal text of the reference bound: Max when Min ≥ 0, else Max for a
// text without "-" when Max > 0, else Min.

#include <QString>
#include <cstdint>

class TReglesEntier {
 public:
  enum class TChangement { Valeur, Garder, Retablir };

  void SetBornes(bool avecSigne, int32_t min, int32_t max);
  bool AvecSigne() const { return FAvecSigne; }
  int32_t Min() const { return FMin; }
  int32_t Max() const { return FMax; }
  bool AvecBornes() const { return FMin != FMax; }
  bool DansBornes(int32_t valeur) const { return !AvecBornes() || (FMin <= valeur && valeur <= FMax); }

  // The bound whose decimal text limits the length of a text of that sign.
  int32_t BorneReference(bool negatif) const;
  // Whether `caractere` typed over the selection of `texte` is accepted.
  bool AccepterFrappe(const QString& texte, int debutSelection, int longueurSelection, QChar caractere) const;
  // What a changed text does: gives its value (in `valeur`), stays as it is
  // (a sign alone, an empty text), or is put back to the value (letters pasted).
  TChangement AnalyserTexte(const QString& texte, int32_t& valeur) const;

 private:
  bool SigneBienPlace(const QString& texte) const;
  bool LongueurAcceptable(const QString& texte) const;
  bool FAvecSigne = false;
  int32_t FMin = 0;
  int32_t FMax = 0;
};
