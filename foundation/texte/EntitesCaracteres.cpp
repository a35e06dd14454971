/*
 * Translates between characters and markup entities, and escapes text for HTML. A TEntitesSgml
 * table keeps two hashes, character to entity and entity to character, filled through SetVal.
 * Decoding runs in two stages: named entities are first rewritten as numeric ones, then the
 * numeric ones become characters, so the second stage has a single form to handle. LireEntite does
 * the parsing for these conversions and raises the errors on malformed entities.
 */
#include "foundation/texte/EntitesCaracteres.h"

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"

// The arguments are the whole string, then the position of the "&" counted from 1, in the order
// LireEntite passes them.
RESOURCESTRING(EntitesCaracteres_RS_EntiteNonTerminee,
               "Une entité n'est pas terminée dans la chaîne '%0:s' à la position %1:d");
RESOURCESTRING(EntitesCaracteres_RS_EntiteInvalide, "L'entité '&#%0:s;' est invalide, chaîne '%1:s', position %2:d");
RESOURCESTRING(EntitesCaracteres_RS_EntiteInconnue, "L'entité '%s' est inconnue");

namespace {

// The code of a numeric entity's digits, or -1 when they are not a decimal number from 0 to 65535.
int CodeNumerique(QStringView chiffres) {
  // At most five digits keeps the value at or below 99999, so `code` cannot overflow. Leading
  // zeros count: "00065" gives 65 but "000065" is refused.
  if (chiffres.isEmpty() || chiffres.size() > 5) return -1;
  int code = 0;
  for (QChar c : chiffres) {
    if (c < u'0' || c > u'9') return -1;
    code = code * 10 + (c.unicode() - u'0');
  }
  return code <= 0xFFFF ? code : -1;
}

// An entity found at `debut` (its "&"): its end (the ";") and, for "&#N;", its code.
struct TEntiteLue {
  qsizetype Fin = -1;
  bool Numerique = false;
  int Code = -1;
};

// Reads the entity that starts at `debut`, raising the messages of the conversions.
TEntiteLue LireEntite(const QString& chaine, qsizetype debut) {
  TEntiteLue e;
  // The entity runs to the next ";" wherever it is, so a bare "&" takes in the text that follows
  // it, up to that ";" or to the error when there is none.
  e.Fin = chaine.indexOf(u';', debut + 1);
  if (e.Fin < 0)
    throw EConvertError(Format(ChargerChaine(EntitesCaracteres_RS_EntiteNonTerminee), {chaine, int(debut + 1)}));
  // The bound matters for "&;", where Fin is debut + 1: it counts as a named entity with an empty
  // name.
  e.Numerique = debut + 1 < e.Fin && chaine[debut + 1] == u'#';
  if (e.Numerique) {
    // For "&#233;" at position 0, Fin is 5 and the slice starts at 2 with length 3, giving "233".
    // "&#;" gives an empty slice, refused by CodeNumerique.
    const QStringView chiffres = QStringView(chaine).mid(debut + 2, e.Fin - debut - 2);
    e.Code = CodeNumerique(chiffres);
    if (e.Code < 0)
      throw EConvertError(
          Format(ChargerChaine(EntitesCaracteres_RS_EntiteInvalide), {chiffres.toString(), chaine, int(debut + 1)}));
  }
  return e;
}

QString EntiteNumerique(uint32_t code) { return QStringLiteral("&#") + QString::number(code) + u';'; }

}  // namespace

TEntitesSgml::TEntitesSgml() {
  SetVal(34, QStringLiteral("&quot;"));
  SetVal(38, QStringLiteral("&amp;"));
  SetVal(60, QStringLiteral("&lt;"));
  SetVal(62, QStringLiteral("&gt;"));
}

// The base constructor has already run, so this adds to its four entities.
TEntitesXml::TEntitesXml() { SetVal(39, QStringLiteral("&apos;")); }

// Keys of FRevDict are whole entities with "&" and ";", so `valeur` must include them for
// CodeDeLEntite to find it.
void TEntitesSgml::SetVal(uint32_t caractere, const QString& valeur) {
  FDict.insert(caractere, valeur);
  FRevDict.insert(valeur, caractere);
}

QString TEntitesSgml::EntiteDuCaractere(uint32_t caractere) const {
  const auto it = FDict.constFind(caractere);
  return it != FDict.cend() ? *it : EntiteNumerique(caractere);
}

// `code` is left untouched when the entity is unknown; test the result before using it.
bool TEntitesSgml::CodeDeLEntite(const QString& entite, uint32_t& code) const {
  const auto it = FRevDict.constFind(entite);
  if (it == FRevDict.cend()) return false;
  code = *it;
  return true;
}

QString TEntitesSgml::RemplacerNomsEntitesParCodes(const QString& chaine) const {
  QString out;
  qsizetype i = 0;
  for (qsizetype amp; (amp = chaine.indexOf(u'&', i)) >= 0;) {
    out += QStringView(chaine).mid(i, amp - i);
    const TEntiteLue e = LireEntite(chaine, amp);
    if (e.Numerique) {
      // Copied as written, leading zeros included; LireEntite has already checked the number.
      out += QStringView(chaine).mid(amp, e.Fin - amp + 1);
    } else {
      const QString nom = chaine.mid(amp, e.Fin - amp + 1);
      uint32_t code = 0;
      if (!CodeDeLEntite(nom, code))
        throw EConvertError(Format(ChargerChaine(EntitesCaracteres_RS_EntiteInconnue), {nom}));
      out += EntiteNumerique(code);
    }
    // Resumes after the ";", so text just produced is never read again as an entity.
    i = e.Fin + 1;
  }
  out += QStringView(chaine).mid(i);
  return out;
}

QString TEntitesSgml::RemplacerCodesEntitesParNoms(const QString& chaine) const {
  QString out;
  qsizetype i = 0;
  // Searches for "&#" and not "&", so named entities and bare "&" are copied through unchecked,
  // unlike in RemplacerNomsEntitesParCodes.
  for (qsizetype amp; (amp = chaine.indexOf(QLatin1String("&#"), i)) >= 0;) {
    out += QStringView(chaine).mid(i, amp - i);
    const TEntiteLue e = LireEntite(chaine, amp);
    // The cast cannot receive -1: this "&" is followed by "#", and LireEntite raises on an invalid
    // number.
    const auto nom = FDict.constFind(uint32_t(e.Code));
    if (nom != FDict.cend()) out += *nom;
    else out += QStringView(chaine).mid(amp, e.Fin - amp + 1);
    i = e.Fin + 1;
  }
  out += QStringView(chaine).mid(i);
  return out;
}

QString RemplacerEntitesParCaracteres(const QString& chaine, const TEntitesSgml& entites, bool garderAscii) {
  // From here on each "&" starts a valid numeric entity, so e.Code is set in the loop below.
  // "&amp;lt;" becomes "&#38;lt;", which decodes to "&lt;" and goes no further.
  const QString numerique = entites.RemplacerNomsEntitesParCodes(chaine);
  QString out;
  bool resteEncode = false;
  qsizetype i = 0;
  for (qsizetype amp; (amp = numerique.indexOf(u'&', i)) >= 0;) {
    out += QStringView(numerique).mid(i, amp - i);
    const TEntiteLue e = LireEntite(numerique, amp);
    // With `garderAscii`, "&#38;" stays encoded, so decoding never puts a bare "&" in `out` and
    // the final renaming pass meets only well-formed entities.
    if (garderAscii && e.Code < 128) {
      out += QStringView(numerique).mid(amp, e.Fin - amp + 1);
      resteEncode = true;
    } else {
      out += QChar(char16_t(e.Code));
    }
    i = e.Fin + 1;
  }
  out += QStringView(numerique).mid(i);
  return resteEncode ? entites.RemplacerCodesEntitesParNoms(out) : out;
}

QString RemplacerCaracteresNonEncodables(const QString& chaine, const PEncodage& encodage,
                                         const TEntitesSgml& entites) {
  QString texte = chaine;
  for (;;) {
    // A character is representable when it survives encoding and decoding. With ASCII, U+00E9
    // comes back as "?", so the first difference marks the character to replace. `encodage` must
    // not be null.
    const QString relu = encodage->GetString(encodage->GetBytes(texte));
    qsizetype i = 0;
    while (i < texte.size() && i < relu.size() && texte[i] == relu[i]) ++i;
    if (i == texte.size()) return texte;
    const QChar c = texte[i];
    // Replaces all occurrences of the character at once, so the next round looks for a different
    // one.
    const QString remplace = QString(texte).replace(c, entites.EntiteDuCaractere(c.unicode()));
    // An encoding that cannot carry the entity itself would loop for ever.
    if (remplace == texte) return texte;
    texte = remplace;
  }
}

QString EchapperCaracteresHtml(const QString& chaine, bool avecGuillemets) {
  QString out = chaine;
  // "&" must be replaced first: done after "<", it would turn the new "&lt;" into "&amp;lt;".
  out.replace(u'&', QLatin1String("&amp;"));
  out.replace(u'<', QLatin1String("&lt;"));
  out.replace(u'>', QLatin1String("&gt;"));
  if (avecGuillemets) out.replace(u'"', QLatin1String("&quot;"));
  return out;
}

QString RetoursLigneEnHtml(const QString& chaine) {
  // A CR or LF on its own is left as it is.
  return QString(chaine).replace(QLatin1String("\r\n"), QLatin1String("<br>\r\n"));
}
