#pragma once
// Conversions between values and the texts of settings files, and a small
// tokenizer that takes fields off the front of a text.

#include <QList>
#include <QString>
#include <cstdint>

#include "foundation/dates/DateTime.h"
#include "foundation/noyau/ClassesFinalisables.h"
#include "serialisation/valeurs/Domaine.h"

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// Font styles, a set: bit 0 bold, 1 italic, 2 underline, 3 strike-out.
struct TFontStyles {
  enum Style : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
  uint8_t Bits = 0;
  bool Contient(Style s) const { return Bits & s; }
  friend bool operator==(const TFontStyles&, const TFontStyles&) = default;
};

// A colour of 24 bits, red in the low byte.
using TColor = int32_t;

class TMethodesConversionChaine : public TClasseNonInstanciable {
 public:
  static QString StrBoolean(bool v) { return BooleanToString(v); }
  static QString BooleanToString(bool v);  // "vrai", "faux"
  static bool StringToBoolean(const QString& texte);
  static QString StrCardinal(uint32_t v, int longueur) { return CardinalToString(v, longueur); }
  static QString CardinalToString(uint32_t v, int longueur);
  static uint32_t StringToCardinal(const QString& texte);
  static QString TDateTimeToString(TDateTime v, bool avecHeure);
  // Raises EConvertError for an impossible date.
  static TDateTime StringToTDateTime(const QString& texte, bool avecHeure);
  static QString TypeDomaineToString(const TypeDomaine& domaine);
  static TypeDomaine StringToTypeDomaine(const QString& texte);
  static QString TypeChampsDeBitsToString(const QList<bool>& champs);
  static QString TAlignmentToString(TAlignment a);
  static TAlignment StringToTAlignment(const QString& texte);
  static QString TFontStylesToString(TFontStyles styles);
  static TFontStyles StringToTFontStyles(const QString& texte);
  static QString TColorToString(TColor couleur);
  // "#RRGGBB" (the "#" optional); anything else raises EConvertError.
  static TColor StringToTColor(const QString& texte);

  static QString DecodeTexte(QString& texte, const QString& separateur);
  static bool DecodeString(QString& texte, const QString& separateur, QString& valeur);
  static bool DecodeInteger(QString& texte, const QString& separateur, int& valeur);
  static bool DecodeCardinal(QString& texte, const QString& separateur, uint32_t& valeur);
  static bool DecodeBoolean(QString& texte, const QString& separateur, bool& valeur);
};
