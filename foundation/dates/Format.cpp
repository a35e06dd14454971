/*
 * Builds text from a format string and typed arguments, and converts numbers with the same
 * helpers. Format scans the string once from left to right, reads an optional index, width and
 * precision, then picks a helper by the type letter; the argument's kind is checked before its
 * value is used. Floating values are rounded by the C library's printf, and the digits are then
 * rearranged with the French separators. ArgumentsDuFormat walks the same grammar without
 * arguments, so a change of syntax in Format has to be made there too.
 */
#include "foundation/dates/Format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/dates/ParametresRegionaux.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"

RESOURCESTRING(Format_RS_FormatInvalide, "Format '%s' incorrect ou incompatible avec l'argument");
RESOURCESTRING(Format_RS_ArgumentManquant, "Aucun argument pour le format '%s'");

namespace {

[[noreturn]] void FormatInvalide(const QString& format) {
  // Replaced by hand: a faulty translation of this text must not recurse into Format.
  throw EConvertError(ChargerChaine(Format_RS_FormatInvalide).replace(QStringLiteral("%s"), format));
}

[[noreturn]] void ArgumentManquant(const QString& format) {
  throw EConvertError(ChargerChaine(Format_RS_ArgumentManquant).replace(QStringLiteral("%s"), format));
}

// `entier` must hold digits alone, without a sign, since each character counts towards the groups
// of three. For "1234567" separators go in where 6 and 3 digits remain, giving 1 234 567.
QString AvecMilliers(const QString& entier) {
  QString out;
  const int n = int(entier.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += QChar(ParametresRegionaux::SeparateurMilliers);
    out += entier[i];
  }
  return out;
}

// Fixed text of |v| with `dec` decimals, French separator, optional thousands.
QString Fixe(double v, int dec, bool milliers) {
  // The cap keeps the text within the buffer: the largest double has 309 integer digits, so with
  // the point, 18 decimals and the terminator it takes 329 bytes.
  if (dec > 18) dec = 18;
  char buf[400];
  // The sign is left to the callers, which add it once they know whether the rounded text is zero.
  std::snprintf(buf, sizeof buf, "%.*f", dec, std::fabs(v));
  QString s = QString::fromLatin1(buf);
  const qsizetype point = s.indexOf(QLatin1Char('.'));
  QString entier = point < 0 ? s : s.left(point);
  QString fraction = point < 0 ? QString() : s.mid(point + 1);
  if (milliers) entier = AvecMilliers(entier);
  return fraction.isEmpty() ? entier : entier + QChar(ParametresRegionaux::SeparateurDecimal) + fraction;
}

// Lets -0.004 with two decimals come out as "0,00" and not "-0,00": the digits left after rounding
// decide the sign, not the value.
bool EstZeroTexte(const QString& s) {
  for (QChar c : s)
    if (c.isDigit() && c != QLatin1Char('0')) return false;
  return true;
}

// Zeros go in before the sign, so `chiffresMin` counts digits alone: 5 with a plus sign and three
// digits gives "E+005".
QString Exposant(int exp, bool signePlus, int chiffresMin) {
  QString s = QString::number(std::abs(exp));
  while (s.size() < chiffresMin) s.prepend(QLatin1Char('0'));
  if (exp < 0) s.prepend(QLatin1Char('-'));
  else if (signePlus) s.prepend(QLatin1Char('+'));
  return QStringLiteral("E") + s;
}

// Mantissa digits and decimal exponent of |v| rounded to `chiffres` significant digits.
void Decomposer(double v, int chiffres, QString& mantisse, int& exp) {
  char buf[64];
  // %e prints one digit before the point, hence one decimal fewer than `chiffres`. It also settles
  // carries: 9.996 at three digits prints as 1.00e+01, so the mantissa is "100" and the exponent
  // 1.
  std::snprintf(buf, sizeof buf, "%.*e", chiffres - 1, std::fabs(v));
  const std::string s(buf);
  const auto e = s.find('e');
  mantisse.clear();
  for (std::size_t i = 0; i < e; ++i)
    if (s[i] != '.') mantisse += QLatin1Char(s[i]);
  exp = std::atoi(s.c_str() + e + 1);
}

// Has to be tested before Decomposer is called, which counts on finding an 'e' in the printed
// text; infinity and NaN print without one.
QString NonFini(double v) {
  if (std::isnan(v)) return QStringLiteral("NAN");
  return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString Scientifique(double v, int precision) {
  if (!std::isfinite(v)) return NonFini(v);
  // The precision counts significant digits, including the one before the separator: 1234.5 at 3
  // gives "1,23E+003".
  if (precision < 1) precision = 1;
  if (precision > 18) precision = 18;
  QString m;
  int exp = 0;
  Decomposer(v, precision, m, exp);
  QString s = m.left(1);
  if (m.size() > 1) s += QChar(ParametresRegionaux::SeparateurDecimal) + m.mid(1);
  s += Exposant(v == 0 ? 0 : exp, true, 3);
  return (std::signbit(v) && v != 0 ? QStringLiteral("-") : QString()) + s;
}

// `chiffresExposant`: the exponent's least number of digits (3 for %g, none for FloatToStr).
QString General(double v, int precision, int chiffresExposant) {
  if (!std::isfinite(v)) return NonFini(v);
  // Out of range means the default of 15 here, whereas Scientifique clamps to the nearest bound.
  if (precision < 1 || precision > 18) precision = 15;
  // Without this exit zero would pass the small-value test below and come out with an exponent.
  if (v == 0) return QStringLiteral("0");
  QString m;
  int exp = 0;
  Decomposer(v, precision, m, exp);
  while (m.size() > 1 && m.endsWith(QLatin1Char('0'))) m.chop(1);
  QString s;
  const QChar sep(ParametresRegionaux::SeparateurDecimal);
  // The exponent form takes over when the integer part needs more digits than the precision gives:
  // at 15 digits 1e14 is written out in full and 1e15 is not.
  if (exp >= precision || std::fabs(v) < 0.00001) {
    s = m.left(1);
    if (m.size() > 1) s += sep + m.mid(1);
    s += Exposant(exp, false, chiffresExposant);
  } else if (exp >= 0) {
    const int entiers = exp + 1;
    // Puts back zeros stripped above that belong to the integer part: 1500 was reduced to "15"
    // with exponent 3, so four digits are needed.
    QString digits = m;
    while (digits.size() < entiers) digits += QLatin1Char('0');
    s = digits.left(entiers);
    if (digits.size() > entiers) s += sep + digits.mid(entiers);
  } else {
    // 0.00123 has mantissa "123" and exponent -3, so two zeros follow the separator: "0,00123".
    s = QStringLiteral("0") + sep + QString(-exp - 1, QLatin1Char('0')) + m;
  }
  return (v < 0 ? QStringLiteral("-") : QString()) + s;
}

// `precision` is a least number of digits, not counting the sign: -5 at 3 gives "-005", and the
// default of -1 pads nothing.
QString Entier(const TArgFormat& a, QChar type, int precision, const QString& format) {
  using G = TArgFormat::Genre;
  if (a.GetGenre() != G::Entier32 && a.GetGenre() != G::Entier64 && a.GetGenre() != G::NonSigne64)
    FormatInvalide(format);
  const int64_t v = a.Entier();
  QString digits;
  bool negatif = false;
  const bool sur32 = a.GetGenre() == G::Entier32;
  if (type == QLatin1Char('d')) {
    if (a.GetGenre() == G::NonSigne64) digits = QString::number(uint64_t(v));
    else {
      negatif = v < 0;
      // The magnitude is taken in unsigned arithmetic because the lowest int64_t has no positive
      // counterpart; negating it as a signed value would overflow.
      digits = QString::number(negatif ? 0 - uint64_t(v) : uint64_t(v));
    }
  } else {
    // A 32-bit argument is cut back to its width, or sign extension would show: in hexadecimal an
    // int of -1 gives FFFFFFFF, an int64_t of -1 sixteen Fs.
    const uint64_t u = sur32 ? uint64_t(uint32_t(v)) : uint64_t(v);
    digits = type == QLatin1Char('u') ? QString::number(u) : QString::number(u, 16).toUpper();
  }
  while (digits.size() < precision) digits.prepend(QLatin1Char('0'));
  return negatif ? QStringLiteral("-") + digits : digits;
}

// Integers are refused, not converted: an int 3 given for %f raises EConvertError, 3.0 does not.
double Reel(const TArgFormat& a, const QString& format) {
  if (a.GetGenre() != TArgFormat::Genre::Reel) FormatInvalide(format);
  return a.Reel();
}

QString Monetaire(double v, int precision) {
  if (!std::isfinite(v)) return NonFini(v);
  QString n = Fixe(v, precision, true);
  const bool negatif = v < 0 && !EstZeroTexte(n);
  return (negatif ? QStringLiteral("-") : QString()) + n + QLatin1Char(' ') + ParametresRegionaux::SymboleMonetaire();
}

QString Nombre(double v, int precision, bool milliers) {
  if (!std::isfinite(v)) return NonFini(v);
  QString n = Fixe(v, precision, milliers);
  const bool negatif = v < 0 && !EstZeroTexte(n);
  return negatif ? QStringLiteral("-") + n : n;
}

}  // namespace

QString Format(const QString& format, std::initializer_list<TArgFormat> argsList) {
  const TArgFormat* args = argsList.begin();
  const int nbArgs = int(argsList.size());
  QString out;
  // An index moves this position and later specifiers go on from there: "%1:s %s" takes arguments
  // 1 and 2.
  int prochain = 0;
  const int n = int(format.size());
  int i = 0;

  // Returns false with nothing consumed when there is no number, so callers keep their defaults. A
  // "*" uses up an argument, so in "%*d" the width comes before the number it applies to.
  auto lireNombre = [&](int& valeur) -> bool {
    if (i < n && format[i] == QLatin1Char('*')) {
      if (prochain >= nbArgs) ArgumentManquant(format);
      const TArgFormat& a = args[prochain++];
      if (a.GetGenre() != TArgFormat::Genre::Entier32 && a.GetGenre() != TArgFormat::Genre::Entier64)
        FormatInvalide(format);
      valeur = int(a.Entier());
      ++i;
      return true;
    }
    if (i >= n || !format[i].isDigit()) return false;
    int64_t v = 0;
    while (i < n && format[i].isDigit()) {
      v = v * 10 + format[i].digitValue();
      // Tested at each digit, so `v` cannot overflow however long the run of digits.
      if (v > 100000) FormatInvalide(format);
      ++i;
    }
    valeur = int(v);
    return true;
  };

  while (i < n) {
    const QChar c = format[i++];
    if (c != QLatin1Char('%')) {
      out += c;
      continue;
    }
    if (i >= n) FormatInvalide(format);
    if (format[i] == QLatin1Char('%')) {
      out += QLatin1Char('%');
      ++i;
      continue;
    }
    int largeur = -1;
    int precision = -1;
    bool gauche = false;
    int valeur = 0;
    // index ":" or width
    if (lireNombre(valeur)) {
      if (i < n && format[i] == QLatin1Char(':')) {
        ++i;
        prochain = valeur;
        if (lireNombre(valeur)) largeur = valeur;
      } else {
        largeur = valeur;
      }
    }
    if (largeur < 0 && i < n && format[i] == QLatin1Char('-')) {
      gauche = true;
      ++i;
      if (lireNombre(valeur)) largeur = valeur;
    }
    if (i < n && format[i] == QLatin1Char('.')) {
      ++i;
      // A point without a number means 0, not the default: "%.f" rounds to a whole number where
      // "%f" shows two decimals.
      if (!lireNombre(precision)) precision = 0;
    }
    if (i >= n) FormatInvalide(format);
    const QChar type = format[i++].toLower();
    // Checked this late because a "*" in the width or precision may have moved the position since
    // the index was read.
    if (prochain < 0 || prochain >= nbArgs) ArgumentManquant(format);
    const TArgFormat& a = args[prochain++];
    QString texte;
    switch (type.unicode()) {
      case 'd':
      case 'u':
      case 'x': texte = Entier(a, type, precision, format); break;
      case 'e': texte = Scientifique(Reel(a, format), precision < 0 ? 15 : precision); break;
      case 'f': texte = Nombre(Reel(a, format), precision < 0 ? 2 : precision, false); break;
      case 'g': texte = General(Reel(a, format), precision < 0 ? 15 : precision, 3); break;
      case 'n': texte = Nombre(Reel(a, format), precision < 0 ? 2 : precision, true); break;
      case 'm':
        texte = Monetaire(Reel(a, format), precision < 0 ? ParametresRegionaux::DecimalesMonetaires : precision);
        break;
      case 's':
        if (a.GetGenre() != TArgFormat::Genre::Chaine && a.GetGenre() != TArgFormat::Genre::Caractere)
          FormatInvalide(format);
        // For text the precision is a maximum length: "%.3s" turns "bonjour" into "bon".
        texte = precision >= 0 ? a.Chaine().left(precision) : a.Chaine();
        break;
      case 'p':
        if (a.GetGenre() != TArgFormat::Genre::Pointeur) FormatInvalide(format);
        texte = QString::number(uint64_t(a.Entier()), 16)
                    .toUpper()
                    .rightJustified(int(2 * sizeof(void*)), QLatin1Char('0'));
        break;
      default: FormatInvalide(format);
    }
    // The width only pads; a longer text goes out whole.
    if (largeur > texte.size()) texte = gauche ? texte.leftJustified(largeur) : texte.rightJustified(largeur);
    out += texte;
  }
  return out;
}

bool ArgumentsDuFormat(const QString& format, QMap<int, QChar>& arguments) {
  arguments.clear();
  int prochain = 0;
  const int n = int(format.size());
  int i = 0;
  // A position may be used again for the same kind: "%0:d %0:x" passes, "%0:d %0:s" does not.
  auto noter = [&](int position, QChar genre) {
    const auto it = arguments.constFind(position);
    if (it != arguments.cend() && *it != genre) return false;
    arguments.insert(position, genre);
    return true;
  };
  // A number, or "*" (an argument); false when there is neither.
  auto lireNombre = [&](int& valeur, bool& ok) -> bool {
    if (i < n && format[i] == QLatin1Char('*')) {
      ok = ok && noter(prochain++, QLatin1Char('*'));
      ++i;
      valeur = 0;
      return true;
    }
    if (i >= n || !format[i].isDigit()) return false;
    int64_t v = 0;
    while (i < n && format[i].isDigit()) {
      v = v * 10 + format[i].digitValue();
      if (v > 100000) ok = false;
      ++i;
    }
    valeur = int(v);
    return true;
  };
  bool ok = true;
  while (ok && i < n) {
    if (format[i++] != QLatin1Char('%')) continue;
    if (i >= n) return false;
    if (format[i] == QLatin1Char('%')) {
      ++i;
      continue;
    }
    int valeur = 0;
    // Only records that a width was read, which decides whether a "-" may still follow.
    bool largeur = false;
    if (lireNombre(valeur, ok)) {
      if (i < n && format[i] == QLatin1Char(':')) {
        ++i;
        prochain = valeur;
        largeur = lireNombre(valeur, ok);
      } else {
        largeur = true;
      }
    }
    if (!largeur && i < n && format[i] == QLatin1Char('-')) {
      ++i;
      lireNombre(valeur, ok);
    }
    if (i < n && format[i] == QLatin1Char('.')) {
      ++i;
      lireNombre(valeur, ok);
    }
    if (i >= n) return false;
    QChar genre;
    switch (format[i++].toLower().unicode()) {
      // Letters that take the same kind of argument share one mark, so a translation may put %x
      // for %d.
      case 'd':
      case 'u':
      case 'x': genre = QLatin1Char('d'); break;
      case 'e':
      case 'f':
      case 'g':
      case 'n':
      case 'm': genre = QLatin1Char('f'); break;
      case 's': genre = QLatin1Char('s'); break;
      case 'p': genre = QLatin1Char('p'); break;
      default: return false;
    }
    ok = ok && noter(prochain++, genre);
  }
  return ok;
}

bool FormatCompatible(const QString& original, const QString& traduction) {
  QMap<int, QChar> attendus;
  if (!ArgumentsDuFormat(original, attendus) || attendus.isEmpty()) return true;
  QMap<int, QChar> pris;
  if (!ArgumentsDuFormat(traduction, pris)) return false;
  // `value` gives a null QChar for a position the original lacks, which equals no kind, so an
  // extra argument is refused. Against "%s : %d", "%1:d" passes but "%d" fails, because position 0
  // is a text.
  for (auto it = pris.cbegin(); it != pris.cend(); ++it)
    if (attendus.value(it.key()) != it.value()) return false;
  return true;
}

QString FloatToStrF_Fixe(double valeur, int decimales) { return Nombre(valeur, decimales, false); }

// With no least number of exponent digits, 1e15 gives "1E15" where %g gives "1E015".
QString FloatToStr(double valeur) { return General(valeur, 15, 0); }

QString IntToStr(int64_t valeur) { return QString::number(valeur); }

// `chiffres` is a minimum: 255 at 4 gives "00FF", and a longer value keeps all its digits.
QString IntToHex(uint64_t valeur, int chiffres) {
  return QString::number(valeur, 16).toUpper().rightJustified(chiffres, QLatin1Char('0'));
}
