/*
 * Turns simple values into text and back, on top of two virtual methods, EcrireTexte and
 * LireTexte, which do the actual stream work. A value is dispatched at compile time on its kind,
 * formatted or parsed, and passed through that pair; enumerations take a separate path by type
 * information and travel as names. The base class writes texts end to end and reads nothing, while
 * TFormateurTexte overrides the pair to work in lines. Its element calls lengthen and shorten one
 * shared indentation, so each begin needs its end, in writing as in reading.
 */
#include "serialisation/formatters/FormateurTexte.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/dates/DateTime.h"
#include "foundation/dates/Format.h"
#include "serialisation/formatters/TextesSerialisation.h"

namespace {

const QString FormatDateHeure = QStringLiteral("yyyy'-'mm'-'dd'T'hh':'nn':'ss");

[[noreturn]] void Convertir(const TChaineRessource& message, const QString& texte) {
  throw EConvertError(Format(ChargerChaine(message), {texte}));
}

// A decimal text in the "C" form, whatever the process locale.
bool LireDecimal(const QString& texte, long double& valeur, bool& debordement) {
  QByteArray latin = texte.trimmed().toLatin1();
  // std::from_chars takes a leading minus but no plus, so a plus is removed first.
  if (latin.startsWith('+')) latin.remove(0, 1);
  if (latin.isEmpty()) return false;
  const char* fin = latin.constData() + latin.size();
  const auto [p, ec] = std::from_chars(latin.constData(), fin, valeur);
  // The whole text must be used up: "1.5x" stops at the x and is refused.
  if (p != fin) return false;
  if (ec == std::errc::result_out_of_range) {
    // Beyond the range: too large is an overflow, too small rounds to zero.
    const bool negatif = latin.startsWith('-');
    const QByteArray chiffres = negatif ? latin.mid(1) : latin;
    const qsizetype e = chiffres.indexOf('e') >= 0 ? chiffres.indexOf('e') : chiffres.indexOf('E');
    // from_chars reports both extremes with the same error, so the text itself decides. "1e-5000"
    // has a minus after the e and becomes zero; "1e5000" has none and is flagged as an overflow.
    // Without an exponent, a leading "0." or "." means too small.
    const bool petit =
        e >= 0 ? chiffres.mid(e + 1).startsWith('-') : (chiffres.startsWith("0.") || chiffres.startsWith('.'));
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
  // The last piece is cut to what the bound leaves: with a bound of 1000 and a long line, the
  // pieces are 256, 512 and 232 bytes.
  for (int64_t morceau = PremierMorceau; taille < borne; morceau = std::min(morceau * 2, PlusGrandMorceau)) {
    const int64_t demande = std::min(morceau, borne - taille);
    ligne.resize(taille + demande + 1);  // readLine stores a terminating zero
    const int64_t lu = flux->readLine(ligne.data() + taille, demande + 1);
    // End of stream or a read error ends the loop; the bytes gathered so far are still returned,
    // without a line end, which is how the caller recognises a cut line.
    if (lu <= 0) break;
    taille += lu;
    if (ligne.at(taille - 1) == '\n') break;
  }
  // Drops the unused part of the last piece and the terminating zero.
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
  // The header is joined to the first text and encoded with it, so both leave in one write. An
  // empty text has already returned above and therefore does not bring the header out.
  const QByteArray octets = EncodageExige()->GetBytes(flux->pos() == 0 ? FEntete + texte : texte);
  if (flux->write(octets) != octets.size()) return EchecEcriture();
  return int32_t(octets.size());
}

int32_t TCustomFormateurTexte::LireTexte(QString& texte) {
  texte.clear();
  return 0;
}

// Narrowed to double before formatting, so extra long double precision is not written. FloatToStr
// may give a comma as separator; it is turned into a point, the form LireDecimal parses.
QString TCustomFormateurTexte::TexteReel(long double valeur) {
  return FloatToStr(double(valeur)).replace(QLatin1Char(','), QLatin1Char('.'));
}

// The text of each kind: integers in decimal, floating values by TexteReel.
template <TTypeSimple K>
int32_t TCustomFormateurTexte::EcrireSimple(TEntreeSimple<TValeurSimple<K>> v) {
  using T = TValeurSimple<K>;
  // Kinds with a text of their own come before the integral and floating tests, which look only at
  // the C++ type: a bool is integral too and would otherwise be written as a number. A kind that
  // matches no branch stops the compilation.
  if constexpr (K == TTypeSimple::tsBool) return EcrireTexte(v ? QStringLiteral("true") : QStringLiteral("false"));
  else if constexpr (K == TTypeSimple::tsChar) return EcrireTexte(QString(QChar(v)));
  else if constexpr (K == TTypeSimple::tsTDateTime) return EcrireTexte(FormatDateTime(FormatDateHeure, v));
  else if constexpr (K == TTypeSimple::tsString) return EcrireTexte(v);
  else if constexpr (K == TTypeSimple::tsGUID) return EcrireTexte(v.ToString());
  else if constexpr (std::is_integral_v<T>) return EcrireTexte(QString::number(v));
  else if constexpr (std::is_floating_point_v<T>) return EcrireTexte(TexteReel(v));
  else static_assert(!sizeof(T), "no text for this kind");
}

// The next text, converted to the kind: what does not convert raises.
template <TTypeSimple K>
int32_t TCustomFormateurTexte::LireSimple(TValeurSimple<K>& v) {
  using T = TValeurSimple<K>;
  if constexpr (K == TTypeSimple::tsString) {
    return LireTexte(v);  // the text itself
  } else {
    QString texte;
    const int32_t lu = LireTexte(texte);
    // Nothing was read, so `v` keeps its value and the result of LireTexte goes to the caller.
    if (lu <= 0) return lu;
    if constexpr (K == TTypeSimple::tsBool) {
      if (texte == QLatin1String("true")) v = true;
      else if (texte == QLatin1String("false")) v = false;
      else Convertir(FormateurTexte_RS_PasUnBooleen_S, texte);
    } else if constexpr (K == TTypeSimple::tsChar) {
      // The size counts UTF-16 units: an empty text is refused, and so is a character outside the
      // basic plane, which takes two.
      if (texte.size() != 1) Convertir(CustomFormateurTexte_RS_PasLeBonNombreDeCaracteres_S, texte);
      v = texte.at(0).unicode();
    } else if constexpr (K == TTypeSimple::tsTDateTime) {
      DepuisDateHeure(texte, v);
    } else if constexpr (K == TTypeSimple::tsGUID) {
      const std::optional<TGUID> g = TGUID::TryParse(texte);
      if (!g) Convertir(FormateurTexte_RS_PasUnGuid_S, texte);
      v = *g;
    } else if constexpr (std::is_integral_v<T>) {
      DepuisEntier(texte, v);
    } else if constexpr (std::is_floating_point_v<T>) {
      DepuisReel(texte, v);
    } else {
      static_assert(!sizeof(T), "no text for this kind");
    }
    return lu;
  }
}

template <class T>
void TCustomFormateurTexte::DepuisEntier(const QString& texte, T& valeur) {
  bool ok = false;
  const qlonglong v = texte.trimmed().toLongLong(&ok);
  if (!ok) Convertir(FormateurTexte_RS_PasUnEntier_S, texte);
  // Types narrower than 64 bits are checked before the cast, which would otherwise wrap silently.
  // "300" parses well but does not fit an 8-bit type and raises the overflow message, while "abc"
  // has already raised the other one.
  if constexpr (sizeof(T) < 8) {
    if (v < qlonglong(std::numeric_limits<T>::min()) || v > qlonglong(std::numeric_limits<T>::max()))
      throw EConvertError(ChargerChaine(FormateurTexte_RS_DebordementEntier));
  }
  valeur = static_cast<T>(v);
}

template <class T>
void TCustomFormateurTexte::DepuisReel(const QString& texte, T& valeur) {
  long double v = 0;
  bool debordement = false;
  if (!LireDecimal(texte, v, debordement)) Convertir(FormateurTexte_RS_PasUnReel_S, texte);
  // Rounded to the nearest value of T; a finite value that would round to
  // infinity (half a unit past T's largest value) is an overflow.
  if constexpr (!std::is_same_v<T, long double>) {
    constexpr T max = std::numeric_limits<T>::max();
    // For float, the largest value is 2^128 - 2^104 and its lower neighbour lies 2^104 below, so
    // the limit is 2^128 - 2^103. The limit itself counts as overflow, because a tie there rounds
    // to infinity.
    const long double limite =
        static_cast<long double>(max) + (static_cast<long double>(max) - std::nextafter(max, T(0))) / 2;
    // An infinity spelled out in the text is not finite here and passes through without being
    // taken for an overflow.
    if (std::isfinite(v) && std::fabs(v) >= limite) debordement = true;
  }
  if (debordement) throw EConvertError(ChargerChaine(FormateurTexte_RS_DebordementReel));
  valeur = static_cast<T>(v);
}

// Collects six digit groups of fixed width and skips whatever non-digits stand before each one.
// "2024-03-05T10:20:30" gives 2024, 3, 5, 10, 20 and 30. Separators are not checked, text after
// the seconds is ignored, and the milliseconds are set to 0.
void TCustomFormateurTexte::DepuisDateHeure(const QString& texte, TDateTime& v) {
  static constexpr int largeurs[6] = {4, 2, 2, 2, 2, 2};
  int groupes[6] = {};
  qsizetype i = 0;
  for (int g = 0; g < 6; ++g) {
    while (i < texte.size() && !texte.at(i).isDigit()) ++i;
    // Checked before the digits are read, so that the inner loop cannot index past the end of the
    // text.
    if (i + largeurs[g] > texte.size()) throw Exception(ChargerChaine(FormateurTexte_RS_MauvaisFormat));
    for (int k = 0; k < largeurs[g]; ++k, ++i) {
      if (!texte.at(i).isDigit()) throw Exception(ChargerChaine(FormateurTexte_RS_MauvaisFormat));
      groupes[g] = groupes[g] * 10 + texte.at(i).digitValue();
    }
  }
  v = EncodeDateTime(groupes[0], groupes[1], groupes[2], groupes[3], groupes[4], groupes[5], 0);
}

// Expands to one set of definitions per entry of KV_TYPES_SIMPLES; the Couche argument picks the
// macro that produces them.
#define KV_DEFINIR_TYPE_SIMPLE(Nom, T, Couche, ParInfo) KV_DEFINIR_TYPE_SIMPLE_##Couche(TCustomFormateurTexte, Nom, T)
KV_TYPES_SIMPLES(KV_DEFINIR_TYPE_SIMPLE)
#undef KV_DEFINIR_TYPE_SIMPLE

int32_t TCustomFormateurTexte::Write(const void* valeur, const TTypeInfo* type) {
  if (type && type->Kind == TTypeKind::tkEnumeration) {
    const QString nom = type->NomValeur(type->LireOrdinal(valeur));
    // A value without a name raises rather than writing an empty text, which could not be
    // converted back.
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
    // An unknown name raises before EcrireOrdinal, so `valeur` is left as it was.
    if (!type->ValeurDuNom(nom, v)) throw ERangeError(ChargerChaine(Formatter_RS_ErreurLecture));
    type->EcrireOrdinal(valeur, v);
    return lu;
  }
  return TCustomFormatter::Read(valeur, type);
}

// --- TFormateurTexte -----------------------------------------------------------------

TFormateurTexte::TFormateurTexte(const TEncodage* encodage, bool leverExceptions, QIODevice* flux, bool possedeFlux,
                                 QString entete, QString indentation)
    : TCustomFormateurTexte(encodage, leverExceptions, flux, possedeFlux, std::move(entete)),
      FUnite(std::move(indentation)) {}

// The line end makes the text passed down non-empty, so an empty value still gives a line and
// keeps its place when read back. At position 0 the header comes before the indentation.
int32_t TFormateurTexte::EcrireTexte(const QString& texte) {
  return TCustomFormateurTexte::EcrireTexte(FIndentationCourante + texte + QStringLiteral("\r\n"));
}

int32_t TFormateurTexte::LireTexte(QString& texte) {
  texte.clear();
  QIODevice* flux = GetFlux();
  int64_t consomme = 0;
  if (flux->pos() == 0 && !Entete().isEmpty()) {
    const QByteArray entete = EncodageExige()->GetBytes(Entete());
    // Peeking consumes nothing, so a stream that starts without the header is read from its first
    // byte.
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
  // The CR is optional: lines ended by a lone LF are read as well.
  if (ligne.endsWith('\r')) ligne.chop(1);
  texte = EncodageExige()->GetString(ligne);
  // Removed only when the whole current indentation is there, and only once: at four blanks, a
  // line starting with six keeps two as part of its text. A line with less indentation is kept
  // unchanged.
  if (texte.startsWith(FIndentationCourante)) texte.remove(0, FIndentationCourante.size());
  return int32_t(std::max<int64_t>(consomme, 1));
}

int32_t TFormateurTexte::DebutEcritureElement(const QString& nom) {
  // The name is written before the unit is added, so it stands at the level of its parent and its
  // values one unit deeper.
  const int32_t ecrit = EcrireTexte(nom);
  FIndentationCourante += FUnite;
  return ecrit;
}

int32_t TFormateurTexte::FinEcritureElement() {
  FIndentationCourante.chop(FUnite.size());
  return 0;
}

// The line found is not compared with the expected name.
int32_t TFormateurTexte::DebutLectureElement(const QString&) {
  QString nom;
  (void)LireTexte(nom);  // a short read raises, or fails the object being read
  FIndentationCourante += FUnite;
  return 0;
}

int32_t TFormateurTexte::FinLectureElement() {
  // Only the indentation changes; lines of the element not yet read stay next in the stream.
  FIndentationCourante.chop(FUnite.size());
  return 0;
}
