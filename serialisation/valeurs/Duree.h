#pragma once
// TypeDuree: a duration in days held in one 64-bit float, so that it adds
// directly to a date and time (1.0 is 24 hours). NaN marks a duration
// without a value; the infinities are allowed. Comparisons use the floating
// tolerance max(min(|a|, |b|) x 1E-12, 1E-12); a NaN compares as greater.

#include <QString>
#include <cstdint>

#include "foundation/dates/DateTime.h"
#include "foundation/reflexion/InfosTypes.h"
#include "foundation/reflexion/ServicesTypes.h"
#include "serialisation/objets/Resultat.h"

struct TypeDuree {
  double FValeur = 0;

  constexpr TypeDuree() = default;
  constexpr TypeDuree(double jours) : FValeur(jours) {}
  constexpr explicit operator double() const { return FValeur; }
  double Valeur() const { return FValeur; }

  static TypeDuree NaN();
  bool EstInfinie() const;
  bool EstNAN() const;

  int ComparerAvec(const TypeDuree& d) const;
  int ComparerAvec(double x) const;

  // Units: value x unitesParJour, rounded to the nearest (halves upward) for EnEntier.
  int32_t EnEntier(int unitesParJour) const;
  double EnReel(int unitesParJour) const { return FValeur * unitesParJour; }
  static TypeDuree DepuisEntier(int unitesParJour, int nombre) { return double(nombre) / unitesParJour; }
  static TypeDuree DepuisReel(int unitesParJour, double nombre) { return nombre / unitesParJour; }

  TypeDuree& operator+=(const TypeDuree& d) {
    FValeur += d.FValeur;
    return *this;
  }
  TypeDuree& operator-=(const TypeDuree& d) {
    FValeur -= d.FValeur;
    return *this;
  }
  void Inc(const TypeDuree& d) { *this += d; }
  void Dec(const TypeDuree& d) { *this -= d; }

  friend TypeDuree operator+(TypeDuree a, TypeDuree b) { return a.FValeur + b.FValeur; }
  friend TypeDuree operator-(TypeDuree a, TypeDuree b) { return a.FValeur - b.FValeur; }
  friend TypeDuree operator-(TypeDuree a) { return -a.FValeur; }
  friend TypeDuree operator*(TypeDuree a, double x) { return a.FValeur * x; }
  friend TypeDuree operator*(double x, TypeDuree a) { return a.FValeur * x; }
  friend double operator/(TypeDuree a, TypeDuree b) { return a.FValeur / b.FValeur; }
  friend TypeDuree operator/(TypeDuree a, double x) { return a.FValeur / x; }
  friend TypeDuree operator/(double x, TypeDuree a) { return x / a.FValeur; }
  // The integer part of a / b, within the integer range; 2147483647 when b is 0 or a NaN.
  friend int32_t Div(TypeDuree a, TypeDuree b);

  friend bool operator==(TypeDuree a, TypeDuree b) { return a.ComparerAvec(b) == 0; }
  friend bool operator!=(TypeDuree a, TypeDuree b) { return a.ComparerAvec(b) != 0; }
  friend bool operator<(TypeDuree a, TypeDuree b) { return a.ComparerAvec(b) < 0; }
  friend bool operator<=(TypeDuree a, TypeDuree b) { return a.ComparerAvec(b) <= 0; }
  friend bool operator>(TypeDuree a, TypeDuree b) { return a.ComparerAvec(b) > 0; }
  friend bool operator>=(TypeDuree a, TypeDuree b) { return a.ComparerAvec(b) >= 0; }

  // Record "TypeDuree" (FValeur: Double), compared by ComparerDurees.
  static const TTypeInfo* InfoType();
};
static_assert(sizeof(TypeDuree) == 8, "a duration travels as 8 bytes");

inline TDateTime operator+(TDateTime t, TypeDuree d) { return t + d.FValeur; }

// 0 when the two values have the same 8 bytes (two identical NaNs are equal), else the tolerant order.
int ComparerDurees(const TypeDuree& a, const TypeDuree& b);

struct TComparerDuree : TComparerDecl {
  static TComparateur_ GetComparateur();
};

// The error of a text that is not a duration.
class TErreurChaineEnDuree : public TSerialisableDerive<TErreurChaineEnDuree, TErreur> {
 public:
  static constexpr const char* NomClasse = "TErreurChaineEnDuree";
  using TSerialisableDerive::TSerialisableDerive;
  // "Impossible de convertir en durée la chaîne "<chaine>"." and, when given, a blank and the complement.
  TErreurChaineEnDuree(const QString& chaine, const QString& complement);
};

// The text formatters of durations.
class TCustomFormateurDuree {
 public:
  virtual ~TCustomFormateurDuree() = default;
  virtual QString DureeEnChaine(TypeDuree duree) const = 0;
  // Null on success, else the error (and the duration is NaN).
  [[nodiscard]] virtual IPtr<TErreurChaineEnDuree> TryChaineEnDuree(const QString& chaine, TypeDuree& duree) const = 0;
  TypeDuree ChaineEnDureeDef(const QString& chaine, TypeDuree defaut) const;
  // Raises Exception with the error's message.
  TypeDuree ChaineEnDuree(const QString& chaine) const;
};

// The debugging text of a duration: "NAN", "+ infini", "- infini", "0", or the
// value in days ("." as separator) followed by " soit" and its breakdown into
// days, hours, minutes, seconds and milliseconds: 1.5 gives
// "1.5 soit 1 jour 12 heures". Reading takes the text up to its first blank
// as days, so every text written reads back to its value.
class TFormateurDureePourDebogage : public TCustomFormateurDuree {
 public:
  QString DureeEnChaine(TypeDuree duree) const override;
  IPtr<TErreurChaineEnDuree> TryChaineEnDuree(const QString& chaine, TypeDuree& duree) const override;
};
