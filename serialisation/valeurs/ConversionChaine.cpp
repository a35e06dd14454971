/*
 * Writes simple values as the texts of settings files and reads them back, then offers a
 * field-by-field reader for delimited texts. LireEntier parses the integers for both halves, and
 * its callers add their own range. Most whole-text readers answer unreadable input with a default
 * such as 0 or false, while a bad colour raises. The Decode functions share the caller's text:
 * DecodeTexte cuts the front field off it, so calls must follow the order in which the fields were
 * written.
 */
#include "serialisation/valeurs/ConversionChaine.h"

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"

RESOURCESTRING(ConversionChaine_RS_Couleur, "'%s' n'est pas une couleur valide");

namespace {

// A decimal integer, optionally signed, with nothing around it.
bool LireEntier(const QString& texte, int64_t& valeur) {
  // Blanks at both ends are dropped, so " 12 " reads as 12.
  const QString t = texte.trimmed();
  // Twenty characters hold the longest 64-bit value, -9223372036854775808.
  if (t.isEmpty() || t.size() > 20) return false;
  bool ok = false;
  valeur = t.toLongLong(&ok, 10);
  return ok;
}

// A missing, malformed or out-of-range field counts as 0, which lets StringToTDateTime pass absent
// pieces straight in.
int ChampEntier(const QString& texte) {
  int64_t v = 0;
  return LireEntier(texte, v) && v >= INT32_MIN && v <= INT32_MAX ? int(v) : 0;
}

// Position i names bit i of TFontStyles::Bits; writer and reader both shift by it, so the order
// must stay.
const char* const NomsStyles[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};

}  // namespace

QString TMethodesConversionChaine::BooleanToString(bool v) {
  return v ? QStringLiteral("vrai") : QStringLiteral("faux");
}

bool TMethodesConversionChaine::StringToBoolean(const QString& texte) {
  const QString t = texte.toUpper();
  return texte == QLatin1String("1") || t == QLatin1String("TRUE") || t == QLatin1String("VRAI");
}

// longueur is a minimum: with 2, 7 gives "07" and 2025 stays "2025".
QString TMethodesConversionChaine::CardinalToString(uint32_t v, int longueur) {
  return QString::number(v).rightJustified(longueur, QLatin1Char('0'));
}

// Negative numbers down to INT32_MIN are accepted and wrap, so "-1" gives 4294967295.
uint32_t TMethodesConversionChaine::StringToCardinal(const QString& texte) {
  int64_t v = 0;
  return LireEntier(texte, v) && v >= INT32_MIN && v <= UINT32_MAX ? uint32_t(v) : 0;
}

QString TMethodesConversionChaine::TDateTimeToString(TDateTime v, bool avecHeure) {
  const TDateDecomposee d = DecodeDateTime(v);
  QString r = CardinalToString(uint32_t(d.Jour), 2) + QLatin1Char('/') + CardinalToString(uint32_t(d.Mois), 2) +
              QLatin1Char('/') + CardinalToString(uint32_t(d.Annee), 2);
  // Midnight is written as the date alone, even with avecHeure; StringToTDateTime then reads the
  // absent time as 0:0:0.
  if (avecHeure && (d.Heure || d.Minute || d.Seconde))
    r += QLatin1Char(' ') + CardinalToString(uint32_t(d.Heure), 2) + QLatin1Char(':') +
         CardinalToString(uint32_t(d.Minute), 2) + QLatin1Char(':') + CardinalToString(uint32_t(d.Seconde), 2);
  return r;
}

TDateTime TMethodesConversionChaine::StringToTDateTime(const QString& texte, bool avecHeure) {
  const qsizetype blanc = texte.indexOf(QLatin1Char(' '));
  QString date = blanc < 0 ? texte : texte.left(blanc);
  const QString heure = blanc < 0 ? QString() : texte.mid(blanc + 1);
  // Dots are accepted as well: "12.03.2024" splits into 12, 3 and 2024.
  date.replace(QLatin1Char('.'), QLatin1Char('/'));
  const QStringList d = date.split(QLatin1Char('/'));
  const int jour = ChampEntier(d.value(0)), mois = ChampEntier(d.value(1)), annee = ChampEntier(d.value(2));
  int h = 0, m = 0, s = 0;
  if (avecHeure && !heure.isEmpty()) {
    const QStringList t = heure.split(QLatin1Char(':'));
    h = ChampEntier(t.value(0));
    m = ChampEntier(t.value(1));
    s = ChampEntier(t.value(2));
  }
  return EncodeDateTime(annee, mois, jour, h, m, s, 0);
}

QString TMethodesConversionChaine::TypeDomaineToString(const TypeDomaine& domaine) {
  return TMethodesDomaine::ToStringWithoutBracket(domaine);
}

// Unlike CreerDepuisString, a text shorter than 52 characters is read as far as it goes: "101"
// gives weeks 1 and 3.
TypeDomaine TMethodesConversionChaine::StringToTypeDomaine(const QString& texte) {
  TypeDomaine d;
  for (int i = 1; i <= TypeDomaine::SemaineMax && i <= texte.size(); ++i)
    if (texte[i - 1] != QLatin1Char('0')) d.AjouterSemaine(uint32_t(i));
  return d;
}

QString TMethodesConversionChaine::TypeChampsDeBitsToString(const QList<bool>& champs) {
  QString r;
  for (bool b : champs) r += b ? QLatin1Char('1') : QLatin1Char('0');
  return r;
}

QString TMethodesConversionChaine::TAlignmentToString(TAlignment a) {
  switch (a) {
    case TAlignment::taRightJustify: return QStringLiteral("taRightJustify");
    case TAlignment::taCenter: return QStringLiteral("taCenter");
    default: return QStringLiteral("taLeftJustify");
  }
}

TAlignment TMethodesConversionChaine::StringToTAlignment(const QString& texte) {
  if (texte == QLatin1String("taRightJustify")) return TAlignment::taRightJustify;
  if (texte == QLatin1String("taCenter")) return TAlignment::taCenter;
  return TAlignment::taLeftJustify;
}

// Names follow one another without separator, as in "fsBoldfsItalic"; StringToTFontStyles finds
// them by search, which works because no name contains another.
QString TMethodesConversionChaine::TFontStylesToString(TFontStyles styles) {
  QString r;
  for (int i = 0; i < 4; ++i)
    if (styles.Bits & (1 << i)) r += QLatin1String(NomsStyles[i]);
  return r;
}

TFontStyles TMethodesConversionChaine::StringToTFontStyles(const QString& texte) {
  TFontStyles r;
  for (int i = 0; i < 4; ++i)
    if (texte.contains(QLatin1String(NomsStyles[i]))) r.Bits |= uint8_t(1 << i);
  return r;
}

QString TMethodesConversionChaine::TColorToString(TColor couleur) {
  const uint32_t c = uint32_t(couleur);
  // Red comes from the low byte, so 0x0000FF gives "#FF0000"; bits above the low 24 are dropped.
  return QStringLiteral("#%1%2%3")
      .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
      .toUpper();
}

TColor TMethodesConversionChaine::StringToTColor(const QString& texte) {
  QString t = texte;
  const qsizetype diese = t.indexOf(QLatin1Char('#'));
  if (diese >= 0) t.remove(diese, 1);
  bool ok = t.size() == 6;
  for (QChar c : t) ok = ok && isxdigit(c.toLatin1()) && c.unicode() < 128;
  if (!ok) throw EConvertError(Format(ChargerChaine(ConversionChaine_RS_Couleur), {texte.left(64)}));
  const uint32_t rouge = t.mid(0, 2).toUInt(nullptr, 16), vert = t.mid(2, 2).toUInt(nullptr, 16),
                 bleu = t.mid(4, 2).toUInt(nullptr, 16);
  return TColor(rouge | vert << 8 | bleu << 16);
}

// Returns the text before the first separator and removes both from texte: "a;b" gives "a" and
// leaves "b". When the separator is not found, the whole text is taken and texte becomes empty. An
// empty separateur returns everything but leaves texte untouched, so a loop waiting for an empty
// texte would not end.
QString TMethodesConversionChaine::DecodeTexte(QString& texte, const QString& separateur) {
  if (separateur.isEmpty()) return texte;
  const qsizetype i = texte.indexOf(separateur);
  if (i < 0) {
    const QString tout = texte;
    texte.clear();
    return tout;
  }
  const QString champ = texte.left(i);
  texte.remove(0, i + separateur.size());
  return champ;
}

bool TMethodesConversionChaine::DecodeString(QString& texte, const QString& separateur, QString& valeur) {
  valeur = DecodeTexte(texte, separateur);
  return true;
}

// The field is taken off before it is checked, so a failure still moves on to the next one; valeur
// then keeps its old value.
bool TMethodesConversionChaine::DecodeInteger(QString& texte, const QString& separateur, int& valeur) {
  int64_t v = 0;
  if (!LireEntier(DecodeTexte(texte, separateur), v) || v < INT32_MIN || v > INT32_MAX) return false;
  valeur = int(v);
  return true;
}

// Negative numbers fail here, whereas StringToCardinal wraps them.
bool TMethodesConversionChaine::DecodeCardinal(QString& texte, const QString& separateur, uint32_t& valeur) {
  int64_t v = 0;
  if (!LireEntier(DecodeTexte(texte, separateur), v) || v < 0 || v > UINT32_MAX) return false;
  valeur = uint32_t(v);
  return true;
}

// Letter case is ignored, but blanks are not trimmed; an unknown word returns false and leaves
// valeur alone.
bool TMethodesConversionChaine::DecodeBoolean(QString& texte, const QString& separateur, bool& valeur) {
  const QString champ = DecodeTexte(texte, separateur).toLower();
  if (champ == QLatin1String("1") || champ == QLatin1String("true")) valeur = true;
  else if (champ == QLatin1String("0") || champ == QLatin1String("false")) valeur = false;
  else return false;
  return true;
}
