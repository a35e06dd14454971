/*
 * Writes the build's list of resource strings and reads such a list back into a translation table.
 * The list holds "#define name id" lines followed by a STRINGTABLE of names and quoted texts.
 * EcrireListeDRC emits both parts in the same order, and LireListeDRC relies on this order, as its
 * search in the table only moves forward. EchapperTexte and DecoderTexteDRC are the two halves of
 * the text escaping and must be changed together.
 */
#include "foundation/texte/ListeDRC.h"

#include <algorithm>

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"
#include "foundation/texte/ConversionsTexte.h"
#include "foundation/texte/RetoursLigne.h"

RESOURCESTRING(ListeDRC_RS_ChaineDupliquee, "Chaîne de ressource dupliquée %s");
RESOURCESTRING(ListeDRC_RS_TropDeChaines, "Trop de chaînes de ressource pour la liste DRC : %d");

namespace {

QByteArray EchapperTexte(const QString& texte) {
  QByteArray out;
  out.reserve(texte.size() + 2);
  for (QChar c : texte) {
    const char16_t u = c.unicode();
    if (u == '\r') out += "\\r";
    else if (u == '\n') out += "\\n";
    else if (u == '\\') out += "\\\\";
    else if (u == '"') out += "\\\"";
    else if (u >= 0x20 && u < 0x7F) out += char(u);
    else out += "\\x" + QByteArray::number(u, 16).rightJustified(4, '0').toUpper();
  }
  return out;
}

// The five digits of an identifier, or -1.
int LireIdentifiant(QStringView chiffres) {
  if (chiffres.size() != 5) return -1;
  int id = 0;
  for (QChar c : chiffres) {
    if (c < u'0' || c > u'9') return -1;
    id = id * 10 + (c.unicode() - u'0');
  }
  return id;
}

// The built-in text of `nom` in the string table, searched from `position`, which moves past it.
QString ValeurDansTable(const QString& liste, const QString& nom, qsizetype& position) {
  // The leading tab keeps a name from matching the end of a longer one. Texts written by
  // EchapperTexte contain no raw tab, so the key cannot match inside them.
  const QString cle = u'\t' + nom + QStringLiteral(",\t");
  const qsizetype trouve = liste.indexOf(cle, position);
  // `position` is unchanged when the name is missing, so the following names can still be found.
  if (trouve < 0) return QString();
  qsizetype debut = trouve + cle.size();
  // Accepts a wide literal, L"...", as well as a plain one.
  if (debut < liste.size() && liste[debut] == u'L') ++debut;
  if (debut >= liste.size() || liste[debut] != u'"') {
    position = debut;
    return QString();
  }
  qsizetype fin = 0;
  const QString valeur = DecoderTexteDRC(liste, debut + 1, &fin);
  position = fin;
  return NormaliserRetoursLigne(valeur);
}

}  // namespace

QByteArray EcrireListeDRC(const QList<TDeclarationChaineRessource>& declarations) {
  // Bounds the count so that the descending identifiers never fall below IdentifiantDRCMin.
  if (declarations.size() > IdentifiantDRCMax - IdentifiantDRCMin + 1)
    throw EArgumentException(Format(ChargerChaine(ListeDRC_RS_TropDeChaines), {int(declarations.size())}));
  QList<TDeclarationChaineRessource> triees = declarations;
  std::stable_sort(triees.begin(), triees.end(), [](const auto& a, const auto& b) {
    // Non-empty texts come first and so take the highest identifiers; within each group the order
    // is by name. The stable sort keeps equal names in their input order.
    if (a.Texte.isEmpty() != b.Texte.isEmpty()) return !a.Texte.isEmpty();
    return a.Nom < b.Nom;
  });
  QByteArray defines, table;
  int id = IdentifiantDRCMax;
  for (const TDeclarationChaineRessource& d : std::as_const(triees)) {
    const QByteArray nom = d.Nom.toLatin1();
    // Numbering goes down from IdentifiantDRCMax: the first entry takes the maximum, the second
    // the maximum less one.
    defines += "#define " + nom + ' ' + QByteArray::number(id--) + "\r\n";
    table += '\t' + nom + ",\t\"" + EchapperTexte(d.Texte) + "\"\r\n";
  }
  return "/* Resource strings of the program, written by the build. */\r\n" + defines + "\r\nSTRINGTABLE\r\nBEGIN\r\n" +
         table + "END\r\n";
}

// `debut` is the index just after the opening quote. Decoding stops at the first unescaped quote,
// or at the end of `texte` when there is none.
QString DecoderTexteDRC(const QString& texte, qsizetype debut, qsizetype* fin) {
  QString out;
  qsizetype i = debut;
  for (; i < texte.size() && texte[i] != u'"'; ++i) {
    // A backslash that is the last character has nothing to escape and is kept.
    if (texte[i] != u'\\' || i + 1 >= texte.size()) {
      out += texte[i];
      continue;
    }
    const QChar suivant = texte[++i];
    if (suivant == u'r') out += u'\r';
    else if (suivant == u'n') out += u'\n';
    else if (suivant == u'x' && i + 4 < texte.size() && ValeurChiffreHexa(texte[i + 1]) >= 0 &&
             ValeurChiffreHexa(texte[i + 2]) >= 0 && ValeurChiffreHexa(texte[i + 3]) >= 0 &&
             ValeurChiffreHexa(texte[i + 4]) >= 0) {
      int code = 0;
      for (int k = 1; k <= 4; ++k) code = code * 16 + ValeurChiffreHexa(texte[i + k]);
      out += QChar(char16_t(code));
      // `i` is on the "x"; this moves it to the fourth digit and the loop's own step goes past it.
      i += 4;
    } else {
      // Covers \" and \\, which give the character itself; "\x" without four hexadecimal digits
      // gives a plain "x".
      out += suivant;
    }
  }
  if (fin) *fin = i < texte.size() ? i + 1 : i;
  return out;
}

void AppliquerListeDRC(const QString& liste, TTableTraductions& table, TypeModule module, QStringList* nomsTraduits) {
  for (const TEntreeDRC& entree : LireListeDRC(liste)) {
    if (TTraduction* existante = table.ChercherTraduction(entree.Nom)) {
      // A non-zero identifier means the name has already been numbered. Entries handled before the
      // exception stay applied.
      if (existante->IdRessource() != 0)
        throw Exception(ChargerChaine(ListeDRC_RS_ChaineDupliquee).replace(QStringLiteral("%s"), entree.Nom));
      // Only the identifier and module are passed, not the list's text, and the name is then
      // reported to the caller if a list was supplied.
      table.ModifierTraduction(existante, entree.Identifiant, module);
      if (nomsTraduits) nomsTraduits->append(entree.Nom);
    } else if (!entree.Texte.isEmpty()) {
      table.CreerTraduction(entree.Nom, entree.Identifiant, entree.Texte, module);
    }
  }
}

QList<TEntreeDRC> LireListeDRC(const QString& liste) {
  QList<TEntreeDRC> entrees;
  static const QString define = QStringLiteral("#define ");
  qsizetype positionValeurs = 0;
  for (qsizetype i = liste.indexOf(define); i >= 0; i = liste.indexOf(define, i)) {
    const qsizetype debutNom = i + define.size();
    const qsizetype blanc = liste.indexOf(u' ', debutNom);
    if (blanc < 0) break;
    const QString nom = liste.mid(debutNom, blanc - debutNom);
    const int id = LireIdentifiant(QStringView(liste).mid(blanc + 1, 5));
    // The first define without a five-digit identifier ends the reading; entries gathered so far
    // are still returned.
    if (id < 0) break;
    // Skips the space and the five digits: with the space at 20, the digits are 21 to 25 and the
    // search resumes at 26.
    i = blanc + 6;
    entrees.append({nom, id, ValeurDansTable(liste, nom, positionValeurs)});
  }
  return entrees;
}
