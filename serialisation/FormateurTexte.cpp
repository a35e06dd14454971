/*
 * Writes values as text and parses them back. The value methods of TCustomFormateurTexte rely on
 * EcrireTexte and LireTexte, to which TFormateurTexte gives the form of one indented line per
 * text. A reader that parses its text leaves the value alone when LireTexte returns zero or less,
 * and raises when the text has the wrong form. FIndentationCourante serves both writing and
 * reading: it grows at the start of an element and shrinks at its end, so starts and ends must be
 * paired.
 */
#include "serialisation/FormateurTexte.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/dates/DateTime.h"
#include "foundation/dates/Format.h"
#include "serialisation/TextesSerialisation.h"

namespace {

// Gives texts such as 2024-03-05T14:07:09. Fractions of a second are not written, and
// LireTDateTime sets them to zero.
const QString FormatDateHeure = QStringLiteral("yyyy'-'mm'-'dd'T'hh':'nn':'ss");

[[noreturn]] void Convertir(const TChaineRessource& message, const QString& texte) {
  throw EConvertError(Format(ChargerChaine(message), {texte}));
}

// A decimal text in the "C" form, whatever the process locale.
bool LireDecimal(const QString& texte, long double& valeur, bool& debordement) {
  QByteArray latin = texte.trimmed().toLatin1();
  // std::from_chars accepts a leading minus but not a leading plus, so the plus is removed here.
  if (latin.startsWith('+')) latin.remove(0, 1);
  if (latin.isEmpty()) return false;
  const char* fin = latin.constData() + latin.size();
  const auto [p, ec] = std::from_chars(latin.constData(), fin, valeur);
  // The whole text must be consumed: "12abc" stops at the "a" and is refused.
  if (p != fin) return false;
  if (ec == std::errc::result_out_of_range) {
    // Beyond the range: too large is an overflow, too small rounds to zero.
    const bool negatif = latin.startsWith('-');
    // std::from_chars reports both extremes with the same code, so the text decides. With an
    // exponent its sign tells: "1e-5000" becomes zero and "1e5000" an overflow. Without one, a
    // number starting with "0." or "." is taken as too small.
    const QByteArray chiffres = negatif ? latin.mid(1) : latin;
    const qsizetype e = chiffres.indexOf('e') >= 0 ? chiffres.indexOf('e') : chiffres.indexOf('E');
    const bool petit = e >= 0 ? chiffres.mid(e + 1).startsWith('-') : (chiffres.startsWith("0.") || chiffres.startsWith('.'));
    if (!petit) debordement = true;
    valeur = negatif ? -0.0L : 0.0L;
    return true;
  }
  return ec == std::errc();
}

}  // namespace

// Pieces that double from a small first one: readLine(borne) would set up a
// buffer of `borne` bytes for every line.
QByteArray LireLigneBornee(QIODevice* flux, int64_t borne) {
  constexpr int64_t PremierMorceau = 256;
  constexpr int64_t PlusGrandMorceau = 1 << 20;
  QByteArray ligne;
  int64_t taille = 0;
  // The requests are 256, 512, 1024 and so on up to 1 MiB, cut to what the bound still allows. A
  // line of 600 bytes takes two: 256 bytes, then the remaining 344.
  for (int64_t morceau = PremierMorceau; taille < borne; morceau = std::min(morceau * 2, PlusGrandMorceau)) {
    const int64_t demande = std::min(morceau, borne - taille);
    ligne.resize(taille + demande + 1);  // readLine stores a terminating zero
    const int64_t lu = flux->readLine(ligne.data() + taille, demande + 1);
    // End of data or a read error ends the loop; the caller recognises an incomplete line by its
    // missing newline.
    if (lu <= 0) break;
    taille += lu;
    if (ligne.at(taille - 1) == '\n') break;
  }
  // Drops the part of the last piece that was not filled.
  ligne.resize(taille);
  return ligne;
}

// --- TCustomFormateurTexte ---------------------------------------------------------

TCustomFormateurTexte::TCustomFormateurTexte(const TEncodage* encodage, bool leverExceptions, QIODevice* flux,
                                             bool possedeFlux, QString entete, IInterface* controleur)
    : TCustomFormatter(encodage, leverExceptions, flux, possedeFlux, controleur), FEntete(std::move(entete)) {}

int32_t TCustomFormateurTexte::EcrireTexte(const QString& texte) {
  if (texte.isEmpty()) return 0;
  QIODevice* flux = GetFlux();
  // The header is joined to the first text written at position 0, so it is encoded with it and
  // counted in the result. An empty text returns earlier and writes no header.
  const QByteArray octets = EncodageExige()->GetBytes(flux->pos() == 0 ? FEntete + texte : texte);
  if (flux->write(octets) != octets.size()) return EchecEcriture();
  return int32_t(octets.size());
}

// This base version supplies no text, and its 0 makes the parsing readers return without touching
// their value.
int32_t TCustomFormateurTexte::LireTexte(QString& texte) {
  texte.clear();
  return 0;
}

QString TCustomFormateurTexte::TexteReel(long double valeur) {
  // The value is narrowed to double, even for an extended. A decimal comma becomes a point because
  // LireDecimal accepts only the point.
  return FloatToStr(double(valeur)).replace(QLatin1Char(','), QLatin1Char('.'));
}

int32_t TCustomFormateurTexte::EcrireBool(bool v) { return EcrireTexte(v ? QStringLiteral("true") : QStringLiteral("false")); }
int32_t TCustomFormateurTexte::EcrireChar(char16_t v) { return EcrireTexte(QString(QChar(v))); }
int32_t TCustomFormateurTexte::EcrireShortInt(int8_t v) { return EcrireTexte(QString::number(v)); }
int32_t TCustomFormateurTexte::EcrireSmallInt(int16_t v) { return EcrireTexte(QString::number(v)); }
int32_t TCustomFormateurTexte::EcrireLongInt(int32_t v) { return EcrireTexte(QString::number(v)); }
int32_t TCustomFormateurTexte::EcrireInt64(int64_t v) { return EcrireTexte(QString::number(v)); }
int32_t TCustomFormateurTexte::EcrireByte(uint8_t v) { return EcrireTexte(QString::number(v)); }
int32_t TCustomFormateurTexte::EcrireWord(uint16_t v) { return EcrireTexte(QString::number(v)); }
int32_t TCustomFormateurTexte::EcrireLongWord(uint32_t v) { return EcrireTexte(QString::number(v)); }
int32_t TCustomFormateurTexte::EcrireSingle(float v) { return EcrireTexte(TexteReel(v)); }
int32_t TCustomFormateurTexte::EcrireDouble(double v) { return EcrireTexte(TexteReel(v)); }
int32_t TCustomFormateurTexte::EcrireExtended(long double v) { return EcrireTexte(TexteReel(v)); }
int32_t TCustomFormateurTexte::EcrireTDateTime(TDateTime v) { return EcrireTexte(FormatDateTime(FormatDateHeure, v)); }
int32_t TCustomFormateurTexte::EcrireString(const QString& v) { return EcrireTexte(v); }
int32_t TCustomFormateurTexte::EcrireGUID(const TGUID& v) { return EcrireTexte(v.ToString()); }

int32_t TCustomFormateurTexte::LireBool(bool& v) {
  QString texte;
  const int32_t lu = LireTexte(texte);
  if (lu <= 0) return lu;
  // The comparison is exact: "True" or a text with spaces around it raises.
  if (texte == QLatin1String("true")) v = true;
  else if (texte == QLatin1String("false")) v = false;
  else Convertir(FormateurTexte_RS_PasUnBooleen_S, texte);
  return lu;
}

int32_t TCustomFormateurTexte::LireChar(char16_t& v) {
  QString texte;
  const int32_t lu = LireTexte(texte);
  if (lu <= 0) return lu;
  // Exactly one UTF-16 unit is required, so a character stored as a surrogate pair is refused like
  // a longer text.
  if (texte.size() != 1) Convertir(CustomFormateurTexte_RS_PasLeBonNombreDeCaracteres_S, texte);
  v = texte.at(0).unicode();
  return lu;
}

template <class T>
int32_t TCustomFormateurTexte::LireEntier(T& valeur) {
  QString texte;
  const int32_t lu = LireTexte(texte);
  if (lu <= 0) return lu;
  bool ok = false;
  // Parsing goes through 64 bits and narrower types are then checked against their own limits: 200
  // read as an int8_t raises the overflow error. A number too large even for 64 bits fails the
  // parse itself and is reported as not being an integer.
  const qlonglong v = texte.trimmed().toLongLong(&ok);
  if (!ok) Convertir(FormateurTexte_RS_PasUnEntier_S, texte);
  if constexpr (sizeof(T) < 8) {
    if (v < qlonglong(std::numeric_limits<T>::min()) || v > qlonglong(std::numeric_limits<T>::max()))
      throw EConvertError(ChargerChaine(FormateurTexte_RS_DebordementEntier));
  }
  valeur = static_cast<T>(v);
  return lu;
}

int32_t TCustomFormateurTexte::LireShortInt(int8_t& v) { return LireEntier(v); }
int32_t TCustomFormateurTexte::LireSmallInt(int16_t& v) { return LireEntier(v); }
int32_t TCustomFormateurTexte::LireLongInt(int32_t& v) { return LireEntier(v); }
int32_t TCustomFormateurTexte::LireInt64(int64_t& v) { return LireEntier(v); }
int32_t TCustomFormateurTexte::LireByte(uint8_t& v) { return LireEntier(v); }
int32_t TCustomFormateurTexte::LireWord(uint16_t& v) { return LireEntier(v); }
int32_t TCustomFormateurTexte::LireLongWord(uint32_t& v) { return LireEntier(v); }

template <class T>
int32_t TCustomFormateurTexte::LireReel(T& valeur) {
  QString texte;
  const int32_t lu = LireTexte(texte);
  if (lu <= 0) return lu;
  long double v = 0;
  bool debordement = false;
  if (!LireDecimal(texte, v, debordement)) Convertir(FormateurTexte_RS_PasUnReel_S, texte);
  // Rounded to the nearest value of T; a finite value that would round to
  // infinity (half a unit past T's largest value) is an overflow.
  if constexpr (!std::is_same_v<T, long double>) {
    constexpr T max = std::numeric_limits<T>::max();
    const long double limite = static_cast<long double>(max) + (static_cast<long double>(max) - std::nextafter(max, T(0))) / 2;
    // Only finite values are tested, so the text "inf" is stored as an infinity and does not count
    // as an overflow.
    if (std::isfinite(v) && std::fabs(v) >= limite) debordement = true;
  }
  if (debordement) throw EConvertError(ChargerChaine(FormateurTexte_RS_DebordementReel));
  valeur = static_cast<T>(v);
  return lu;
}

int32_t TCustomFormateurTexte::LireSingle(float& v) { return LireReel(v); }
int32_t TCustomFormateurTexte::LireDouble(double& v) { return LireReel(v); }
int32_t TCustomFormateurTexte::LireExtended(long double& v) { return LireReel(v); }

int32_t TCustomFormateurTexte::LireTDateTime(TDateTime& v) {
  QString texte;
  const int32_t lu = LireTexte(texte);
  if (lu <= 0) return lu;
  static constexpr int largeurs[6] = {4, 2, 2, 2, 2, 2};
  int groupes[6] = {};
  qsizetype i = 0;
  // Each group skips any non-digits, then needs its full width. "2024-03-05T14:07:09" gives 2024,
  // 3, 5, 14, 7 and 9, and the same digits without separators give the same result. "2024-3-5"
  // raises, because the month has one digit. Text after the seconds is ignored.
  for (int g = 0; g < 6; ++g) {
    while (i < texte.size() && !texte.at(i).isDigit()) ++i;
    // Keeps the digit loop below from indexing past the end of the text.
    if (i + largeurs[g] > texte.size()) throw Exception(ChargerChaine(FormateurTexte_RS_MauvaisFormat));
    for (int k = 0; k < largeurs[g]; ++k, ++i) {
      if (!texte.at(i).isDigit()) throw Exception(ChargerChaine(FormateurTexte_RS_MauvaisFormat));
      groupes[g] = groupes[g] * 10 + texte.at(i).digitValue();
    }
  }
  v = EncodeDateTime(groupes[0], groupes[1], groupes[2], groupes[3], groupes[4], groupes[5], 0);
  return lu;
}

int32_t TCustomFormateurTexte::LireString(QString& v) { return LireTexte(v); }

int32_t TCustomFormateurTexte::LireGUID(TGUID& v) {
  QString texte;
  const int32_t lu = LireTexte(texte);
  if (lu <= 0) return lu;
  const std::optional<TGUID> g = TGUID::TryParse(texte);
  // Convertir does not return, so g holds a value when it is dereferenced below.
  if (!g) Convertir(FormateurTexte_RS_PasUnGuid_S, texte);
  v = *g;
  return lu;
}

int32_t TCustomFormateurTexte::Write(const void* valeur, const TTypeInfo* type) {
  if (type && type->Kind == TTypeKind::tkEnumeration) {
    // Enumerations travel by name and not by number, so a value without a name cannot be written
    // and raises whatever the exception setting.
    const QString nom = type->NomValeur(type->LireOrdinal(valeur));
    if (nom.isEmpty()) throw ERangeError(ChargerChaine(Formatter_RS_ErreurEcriture));
    return EcrireTexte(nom);
  }
  return TCustomFormatter::Write(valeur, type);
}

int32_t TCustomFormateurTexte::Read(void* valeur, const TTypeInfo* type) {
  if (type && type->Kind == TTypeKind::tkEnumeration) {
    QString nom;
    const int32_t lu = LireTexte(nom);
    if (lu <= 0) return lu;
    int64_t v = 0;
    if (!type->ValeurDuNom(nom, v)) throw ERangeError(ChargerChaine(Formatter_RS_ErreurLecture));
    type->EcrireOrdinal(valeur, v);
    return lu;
  }
  return TCustomFormatter::Read(valeur, type);
}

// --- TFormateurTexte -----------------------------------------------------------------

TFormateurTexte::TFormateurTexte(const TEncodage* encodage, bool leverExceptions, QIODevice* flux, bool possedeFlux,
                                 QString entete, QString indentation)
    : TCustomFormateurTexte(encodage, leverExceptions, flux, possedeFlux, std::move(entete)), FUnite(std::move(indentation)) {}

int32_t TFormateurTexte::EcrireTexte(const QString& texte) {
  // The line ending makes the text non-empty, so an empty string still produces a line and the
  // reader stays in step. At position 0 the header comes before the indentation.
  return TCustomFormateurTexte::EcrireTexte(FIndentationCourante + texte + QStringLiteral("\r\n"));
}

int32_t TFormateurTexte::LireTexte(QString& texte) {
  texte.clear();
  QIODevice* flux = GetFlux();
  int64_t consomme = 0;
  if (flux->pos() == 0 && !Entete().isEmpty()) {
    const QByteArray entete = EncodageExige()->GetBytes(Entete());
    // The header is optional: peek leaves the bytes in place, and they are consumed only if they
    // match.
    if (flux->peek(entete.size()) == entete) {
      flux->read(entete.size());
      consomme += entete.size();
    }
  }
  if (flux->atEnd()) return EchecLecture();
  QByteArray ligne = LireLigneBornee(flux, LimitesFlux::LongueurMaxFlux);
  consomme += ligne.size();
  // A line cut by the end of the stream or by the bound is a short read.
  if (!ligne.endsWith('\n')) return EchecLecture();
  ligne.chop(1);
  // Lines ending in a lone line feed are accepted as well as those ending in "\r\n".
  if (ligne.endsWith('\r')) ligne.chop(1);
  texte = EncodageExige()->GetString(ligne);
  // Removes only the current indentation, so further leading spaces remain part of the text. A
  // line indented less is kept whole.
  if (texte.startsWith(FIndentationCourante)) texte.remove(0, FIndentationCourante.size());
  // The count covers the header, indentation and line ending, so an empty line still returns a
  // positive number and is not mistaken for a missing text.
  return int32_t(std::max<int64_t>(consomme, 1));
}

int32_t TFormateurTexte::DebutEcritureElement(const QString& nom) {
  // The name is written before the indentation grows, so it stands at the outer level and its
  // content one unit deeper.
  const int32_t ecrit = EcrireTexte(nom);
  FIndentationCourante += FUnite;
  return ecrit;
}

int32_t TFormateurTexte::FinEcritureElement() {
  // Removes one unit from the end, undoing exactly what the matching start added.
  FIndentationCourante.chop(FUnite.size());
  return 0;
}

// The name line is consumed but not compared with the expected name, so elements are matched by
// their order alone.
int32_t TFormateurTexte::DebutLectureElement(const QString&) {
  QString nom;
  (void)LireTexte(nom);  // a short read raises, or fails the object being read
  FIndentationCourante += FUnite;
  return 0;
}

int32_t TFormateurTexte::FinLectureElement() {
  FIndentationCourante.chop(FUnite.size());
  return 0;
}
