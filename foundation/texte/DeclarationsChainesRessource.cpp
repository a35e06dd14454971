/*
 * Scans C++ source bytes for RESOURCESTRING(name, "text") and returns each name with its decoded
 * text. TLecteurSource is a cursor on the source, and ExtraireDeclarationsChaines drives it past
 * blanks, comments and other literals, so that a declaration quoted inside one of these is not
 * taken. A pattern that breaks off is dropped, and scanning goes on from where the cursor stands.
 * FusionnerDeclarationsChaines reduces such a list to one entry per name.
 */
#include "foundation/texte/DeclarationsChainesRessource.h"

#include <QHash>
#include <optional>

#include "foundation/noyau/Exceptions.h"
#include "foundation/texte/ConversionsTexte.h"

namespace {

bool DebutIdentifiant(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool SuiteIdentifiant(char c) { return DebutIdentifiant(c) || (c >= '0' && c <= '9'); }
int Hexa(char c) { return ValeurChiffreHexa(QLatin1Char(c)); }

void AjouterCodePoint(QByteArray& utf8, char32_t code) { utf8 += QString::fromUcs4(&code, 1).toUtf8(); }

// Holds a reference, so the source must outlive the reader. The caller reads and moves P directly,
// and Litteral moves it only on success, which lets the caller try something else from the same
// place.
class TLecteurSource {
 public:
  explicit TLecteurSource(const QByteArray& s) : S(s) {}

  // Skips blanks and comments; false at the end.
  bool SauterBlancs() {
    while (P < S.size()) {
      const char c = S[P];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') ++P;
      else if (c == '/' && P + 1 < S.size() && S[P + 1] == '/') {
        while (P < S.size() && S[P] != '\n') ++P;
      } else if (c == '/' && P + 1 < S.size() && S[P + 1] == '*') {
        const qsizetype fin = S.indexOf("*/", P + 2);
        P = fin < 0 ? S.size() : fin + 2;
      } else {
        return true;
      }
    }
    return false;
  }

  // A narrow string literal at P (plain or u8, raw or not): its UTF-8 bytes.
  std::optional<QByteArray> Litteral() {
    qsizetype q = P;
    if (S.mid(q, 2) == "u8") q += 2;
    bool brut = false;
    if (q < S.size() && S[q] == 'R') {
      brut = true;
      ++q;
    }
    if (q >= S.size() || S[q] != '"') return std::nullopt;
    if (brut) {
      const qsizetype parenthese = S.indexOf('(', q + 1);
      if (parenthese < 0) return std::nullopt;
      // A raw literal ends at its own delimiter: R"x(a"b)x" is searched for )x" and gives a"b. Its
      // content is taken as it stands, without escapes.
      const QByteArray fin = ')' + S.mid(q + 1, parenthese - q - 1) + '"';
      const qsizetype f = S.indexOf(fin, parenthese + 1);
      if (f < 0) return std::nullopt;
      P = f + fin.size();
      return S.mid(parenthese + 1, f - parenthese - 1);
    }
    QByteArray out;
    for (qsizetype i = q + 1; i < S.size(); ++i) {
      const char c = S[i];
      if (c == '"') {
        P = i + 1;
        return out;
      }
      // An ordinary literal cannot cross a line end, so an unmatched quote fails here instead of
      // running into later lines.
      if (c == '\n') return std::nullopt;
      if (c != '\\' || i + 1 >= S.size()) {
        out += c;
        continue;
      }
      const char e = S[++i];
      switch (e) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'v': out += '\v'; break;
        case 'x': {
          // \x takes as many hexadecimal digits as follow, with no fixed count.
          int v = 0;
          while (i + 1 < S.size() && Hexa(S[i + 1]) >= 0) v = v * 16 + Hexa(S[++i]);
          // Added as one raw byte, not as a code point: "\xC3\xA9" makes the two UTF-8 bytes of
          // "é".
          out += char(v);
          break;
        }
        case 'u':
        case 'U': {
          const int n = e == 'u' ? 4 : 8;
          char32_t v = 0;
          for (int k = 0; k < n && i + 1 < S.size() && Hexa(S[i + 1]) >= 0; ++k) v = v * 16 + Hexa(S[++i]);
          AjouterCodePoint(out, v);
          break;
        }
        default:
          if (e >= '0' && e <= '7') {
            // Octal escapes take at most three digits, this one included: "\101" is 65, or "A".
            int v = e - '0';
            for (int k = 0; k < 2 && i + 1 < S.size() && S[i + 1] >= '0' && S[i + 1] <= '7'; ++k)
              v = v * 8 + (S[++i] - '0');
            out += char(v);
          } else {
            out += e;  // \\ \" \' \?
          }
      }
    }
    return std::nullopt;
  }

  // Skips the literal or character at P (not a declaration's).
  void SauterLitteralOuCaractere() {
    const char c = S[P];
    if (c == '"' || c == '\'') {
      for (qsizetype i = P + 1; i < S.size(); ++i) {
        // The character after a backslash is skipped, so an escaped quote does not end the
        // literal. A line end does, which keeps a stray quote from swallowing the lines below.
        if (S[i] == '\\') ++i;
        else if (S[i] == c || S[i] == '\n') {
          P = i + 1;
          return;
        }
      }
      P = S.size();
      return;
    }
    ++P;
  }

  QByteArray Identifiant() {
    const qsizetype debut = P;
    while (P < S.size() && SuiteIdentifiant(S[P])) ++P;
    return S.mid(debut, P - debut);
  }

  const QByteArray& S;
  qsizetype P = 0;
};

}  // namespace

QList<TDeclarationChaineRessource> ExtraireDeclarationsChaines(const QByteArray& source) {
  QList<TDeclarationChaineRessource> declarations;
  TLecteurSource l(source);
  while (l.SauterBlancs()) {
    const char c = source[l.P];
    if (!DebutIdentifiant(c)) {
      if (c == '"' || c == '\'') {
        // Litteral accepts only well-formed narrow strings; character constants and broken strings
        // fall to the simpler skip.
        if (!l.Litteral()) l.SauterLitteralOuCaractere();
      } else {
        ++l.P;
      }
      continue;
    }
    // Kept so that a word that proves to be a literal's prefix can be read again together with its
    // quote.
    const qsizetype debut = l.P;
    const QByteArray mot = l.Identifiant();
    // A prefixed literal (u8"...", R"(...)") is not an identifier.
    if ((mot == "u8" || mot == "R" || mot == "u8R" || mot == "L" || mot == "u" || mot == "U") && l.P < source.size() &&
        source[l.P] == '"') {
      l.P = debut;
      if (!l.Litteral()) {
        // Litteral does not know the prefixes L, u and U, so these literals are skipped from their
        // quote on.
        l.P = debut + mot.size();
        l.SauterLitteralOuCaractere();
      }
      continue;
    }
    // The whole word is compared, so a longer identifier that contains this name does not match.
    if (mot != "RESOURCESTRING") continue;
    if (!l.SauterBlancs() || source[l.P] != '(') continue;
    ++l.P;
    if (!l.SauterBlancs() || !DebutIdentifiant(source[l.P])) continue;
    const QByteArray nom = l.Identifiant();
    if (!l.SauterBlancs() || source[l.P] != ',') continue;
    ++l.P;
    QByteArray texte;
    // Tells a declared empty text, which is kept, from a missing literal, which is not.
    bool unLitteral = false;
    // Adjacent literals are joined as the language does, even with blanks or comments between
    // them: "ab" "cd" gives "abcd".
    while (l.SauterBlancs()) {
      const qsizetype avant = l.P;
      std::optional<QByteArray> morceau = l.Litteral();
      if (!morceau) {
        l.P = avant;
        break;
      }
      texte += *morceau;
      unLitteral = true;
    }
    // A macro definition such as RESOURCESTRING(nom, texte) stops here, since its second argument
    // is not a literal.
    if (!unLitteral || !l.SauterBlancs() || source[l.P] != ')') continue;
    ++l.P;
    // Decoded only once the pieces are joined, so a character whose UTF-8 bytes are split over two
    // literals comes out whole.
    declarations.append({QString::fromLatin1(nom), QString::fromUtf8(texte)});
  }
  return declarations;
}

// Keeps the first occurrence of each name, in the order of the input. A repeat with the same text
// is dropped, while one with another text throws.
QList<TDeclarationChaineRessource> FusionnerDeclarationsChaines(
    const QList<TDeclarationChaineRessource>& declarations) {
  QList<TDeclarationChaineRessource> uniques;
  // Holds indexes into `uniques`, which stay valid when the list grows and moves its elements.
  QHash<QString, qsizetype> positions;
  for (const TDeclarationChaineRessource& d : declarations) {
    const auto it = positions.constFind(d.Nom);
    if (it == positions.cend()) {
      positions.insert(d.Nom, uniques.size());
      uniques.append(d);
    } else if (uniques[*it].Texte != d.Texte) {
      throw EArgumentException(QStringLiteral("Resource string %1 declared twice with two texts").arg(d.Nom));
    }
  }
  return uniques;
}
