/*
 * Reads integers, floats and Booleans from text without using the locale. Both integer widths
 * share LireEntier, which delivers sign, base and magnitude separately; the caller then applies
 * its own limits. Floats are checked and copied to plain ASCII for std::from_chars, and Booleans
 * try the float reader first. The Try functions leave their target untouched on failure; the StrTo
 * functions wrap them and throw EConvertError instead.
 */
#include "foundation/texte/ConversionsTexte.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"

RESOURCESTRING(ConversionsTexte_RS_EntierInvalide, "'%s' n'est pas une valeur entière valide");
RESOURCESTRING(ConversionsTexte_RS_ReelInvalide, "'%s' n'est pas une valeur en virgule flottante correcte");
RESOURCESTRING(ConversionsTexte_RS_BooleenInvalide, "'%s' n'est pas une valeur booléenne");

namespace {

// The magnitude and sign of an integer text; false when it does not parse or
// exceeds `maxDecimal` (decimal) or `maxHexa` (hexadecimal, read as a bit pattern).
bool LireEntier(const QString& texte, uint64_t maxDecimal, uint64_t maxHexa, bool& negatif, bool& hexa,
                uint64_t& magnitude) {
  qsizetype i = 0;
  const qsizetype n = texte.size();
  while (i < n && texte[i] == QLatin1Char(' ')) ++i;
  negatif = false;
  // The index moves past either sign. A second sign is not a digit and fails in the loop below.
  if (i < n && (texte[i] == QLatin1Char('+') || texte[i] == QLatin1Char('-'))) negatif = texte[i++] == QLatin1Char('-');
  hexa = false;
  if (i < n && (texte[i] == QLatin1Char('$') || texte[i] == QLatin1Char('x') || texte[i] == QLatin1Char('X'))) {
    hexa = true;
    ++i;
  } else if (i + 1 < n && texte[i] == QLatin1Char('0') &&
             (texte[i + 1] == QLatin1Char('x') || texte[i + 1] == QLatin1Char('X'))) {
    hexa = true;
    i += 2;
  }
  // Nothing is left after the sign or prefix, as in "", "-" or "0x".
  if (i >= n) return false;
  const uint64_t base = hexa ? 16 : 10;
  const uint64_t max = hexa ? maxHexa : maxDecimal;
  magnitude = 0;
  for (; i < n; ++i) {
    const int chiffre =
        hexa ? ValeurChiffreHexa(texte[i])
             : (texte[i].unicode() >= u'0' && texte[i].unicode() <= u'9' ? texte[i].unicode() - u'0' : -1);
    if (chiffre < 0) return false;
    // Tested before multiplying, so the magnitude cannot wrap. With a maximum of 2147483648 and
    // 214748364 read so far, an 8 passes since (max - 8) / 10 is 214748364, but a 9 fails since
    // (max - 9) / 10 is 214748363.
    if (magnitude > (max - uint64_t(chiffre)) / base) return false;
    magnitude = magnitude * base + uint64_t(chiffre);
  }
  return true;
}

[[noreturn]] void Invalide(const TChaineRessource& message, const QString& texte) {
  throw EConvertError(Format(ChargerChaine(message), {texte}));
}

}  // namespace

// Only ASCII digits and letters count; digits of other scripts give -1.
int ValeurChiffreHexa(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

qsizetype HexaVersOctets(const QString& texte, uint8_t* octets, qsizetype taille) {
  qsizetype i = 0;
  // Needs both digits of a pair, so a last single digit is ignored: "A1F" fills one byte. Bytes
  // written before a bad pair stay in place.
  for (; i < taille && 2 * i + 1 < texte.size(); ++i) {
    const int haut = ValeurChiffreHexa(texte[2 * i]);
    const int bas = ValeurChiffreHexa(texte[2 * i + 1]);
    if (haut < 0 || bas < 0) break;
    octets[i] = uint8_t(haut * 16 + bas);
  }
  return i;
}

bool TryStrToInt(const QString& texte, int32_t& valeur) {
  bool negatif = false, hexa = false;
  uint64_t m = 0;
  // The decimal limit is one above the largest int32_t so that "-2147483648" gets through; the
  // same magnitude without a minus is refused further down.
  if (!LireEntier(texte, uint64_t(std::numeric_limits<int32_t>::max()) + 1, 0xFFFFFFFFu, negatif, hexa, m))
    return false;
  if (hexa) {
    // Hexadecimal text gives the 32 bits themselves: "$FFFFFFFF" is -1, and so is "-$1". The
    // unsigned subtraction wraps without undefined behaviour.
    const uint32_t motif = negatif ? 0u - uint32_t(m) : uint32_t(m);
    valeur = int32_t(motif);
    return true;
  }
  if (!negatif && m > uint64_t(std::numeric_limits<int32_t>::max())) return false;
  // Negated in 64 bits, because 2147483648 does not fit an int32_t.
  valeur = negatif ? int32_t(-int64_t(m)) : int32_t(m);
  return true;
}

bool TryStrToInt64(const QString& texte, int64_t& valeur) {
  bool negatif = false, hexa = false;
  uint64_t m = 0;
  if (!LireEntier(texte, uint64_t(std::numeric_limits<int64_t>::max()) + 1, std::numeric_limits<uint64_t>::max(),
                  negatif, hexa, m))
    return false;
  if (hexa) {
    valeur = int64_t(negatif ? 0 - m : m);
    return true;
  }
  if (!negatif && m > uint64_t(std::numeric_limits<int64_t>::max())) return false;
  // No wider type is used here, so the negation is unsigned: 2^63 gives itself, which converts to
  // the smallest int64_t.
  valeur = negatif ? int64_t(0 - m) : int64_t(m);
  return true;
}

int32_t StrToInt(const QString& texte) {
  int32_t v = 0;
  if (!TryStrToInt(texte, v)) Invalide(ConversionsTexte_RS_EntierInvalide, texte);
  return v;
}

int64_t StrToInt64(const QString& texte) {
  int64_t v = 0;
  if (!TryStrToInt64(texte, v)) Invalide(ConversionsTexte_RS_EntierInvalide, texte);
  return v;
}

bool TryStrToFloatPoint(const QString& texte, long double& valeur) {
  // Blanks are dropped at both ends, whereas the integer reader accepts only leading spaces.
  const QString t = texte.trimmed();
  std::string s;
  s.reserve(size_t(t.size()));
  qsizetype i = 0;
  const qsizetype n = t.size();
  // Checks the bound itself, so the loops can call it at the end of the text.
  auto chiffre = [&](qsizetype k) { return k < n && t[k].unicode() >= u'0' && t[k].unicode() <= u'9'; };
  bool negatif = false;
  // The sign is kept out of `s` because std::from_chars rejects a leading "+"; it is applied to
  // the result at the end.
  if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) negatif = t[i++] == QLatin1Char('-');
  int chiffres = 0;
  for (; chiffre(i); ++i, ++chiffres) s += char(t[i].unicode());
  if (i < n && t[i] == QLatin1Char('.')) {
    s += '.';
    for (++i; chiffre(i); ++i, ++chiffres) s += char(t[i].unicode());
  }
  // Digits on either side of the point are enough: ".5" and "5." pass, "." does not.
  if (chiffres == 0) return false;
  if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
    s += 'e';
    ++i;
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) s += char(t[i++].unicode());
    if (!chiffre(i)) return false;
    for (; chiffre(i); ++i) s += char(t[i].unicode());
  }
  if (i != n) return false;
  long double v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // The same error code covers both directions, so the sign of the exponent tells them apart:
  // "1e-9999" gives 0, "1e9999" is refused.
  if (r.ec == std::errc::result_out_of_range) {
    // Underflow reads as zero; overflow is not a value.
    if (s.find("e-") == std::string::npos) return false;
    v = 0;
  } else if (r.ec != std::errc() || r.ptr != s.data() + s.size()) {
    return false;
  }
  valeur = negatif ? -v : v;
  return true;
}

long double StrToFloatPoint(const QString& texte) {
  long double v = 0;
  if (!TryStrToFloatPoint(texte, v)) Invalide(ConversionsTexte_RS_ReelInvalide, texte);
  return v;
}

bool TryStrToBool(const QString& texte, bool& valeur) {
  long double nombre = 0;
  // Numbers come first, so "0.0" is false and "-2" is true; the words are compared only when this
  // fails.
  if (TryStrToFloatPoint(texte, nombre)) {
    valeur = nombre != 0;
    return true;
  }
  if (texte.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
    valeur = true;
    return true;
  }
  if (texte.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
    valeur = false;
    return true;
  }
  return false;
}

bool StrToBool(const QString& texte) {
  bool v = false;
  if (!TryStrToBool(texte, v)) Invalide(ConversionsTexte_RS_BooleenInvalide, texte);
  return v;
}

// The value is narrowed to double first, so any extra precision of a long double is lost.
QString FloatToStrPoint(long double valeur) {
  // The general text of the fixed settings has no thousands separator: its
  // only comma is the decimal one.
  QString t = FloatToStr(double(valeur));
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  return t;
}
