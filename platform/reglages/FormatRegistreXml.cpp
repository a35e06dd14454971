// Grammar of a hive file (UTF-8, indented by two blanks):
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <registre format="1" ruche="utilisateur"|"machine">   the hive's root key
//     contenu
//   </registre>
//   contenu := valeur* cle*                       in creation order
//   cle     := <cle NOM> contenu </cle>
//   valeur  := <valeur NOM type="REG_SZ" [CODAGE]>texte</valeur>
//            | <valeur NOM type="REG_DWORD">decimal 0..4294967295</valeur>
//            | <valeur NOM type="REG_BINARY">hexadecimal, two digits a byte</valeur>
//            | <valeur NOM type="REG_MULTI_SZ"> (<s [CODAGE]>texte</s>)* </valeur>
//   NOM     := nom="name" | nom64="base64 of the name in UTF-16LE"
//   CODAGE  := codage="base64": the text is the base64 of its UTF-16LE units
//
// Names and texts that XML 1.0 cannot carry (control characters, lone
// surrogates, U+FFFE, U+FFFF) are written in base64; a CR in a text is
// written "&#13;" so that it survives the parser's line-end normalisation.
// No DTD, no entity other than the predefined ones.

#include "platform/reglages/FormatRegistreXml.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "foundation/texte/Encodages.h"

namespace {

// The writer emits these names and the reader compares against them, so a changed one makes
// existing files unreadable.
const QString TypeSz = QStringLiteral("REG_SZ");
const QString TypeDword = QStringLiteral("REG_DWORD");
const QString TypeBinaire = QStringLiteral("REG_BINARY");
const QString TypeMulti = QStringLiteral("REG_MULTI_SZ");

bool EstTexteXml(const QString& s) {
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t c = s[i].unicode();
    if (c == 0x9 || c == 0xA || c == 0xD) continue;
    if (c < 0x20 || c == 0xFFFE || c == 0xFFFF || QChar::isLowSurrogate(c)) return false;
    // A pair is accepted as a whole and its second half skipped: D83D DE00 passes, while DE00 met
    // on its own was refused above as a lone low surrogate.
    if (QChar::isHighSurrogate(c)) {
      if (i + 1 >= s.size() || !QChar::isLowSurrogate(s[i + 1].unicode())) return false;
      ++i;
    }
  }
  return true;
}

// "A" becomes the bytes 41 00 and then "QQA=".
QString EnBase64(const QString& s) { return QString::fromLatin1(TEncodage::Unicode()->GetBytes(s).toBase64()); }

bool DepuisBase64(QStringView texte, QString& s) {
  // Without the abort flag the decoder would skip foreign characters and return altered data.
  const auto resultat = QByteArray::fromBase64Encoding(
      texte.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
  // UTF-16 takes two bytes a unit, so an odd count cannot be a text. On failure `s` is left as it
  // was.
  if (!resultat || resultat.decoded.size() % 2) return false;
  s = TEncodage::Unicode()->GetString(resultat.decoded);
  return true;
}

// ---- writing

void EcrireNom(QXmlStreamWriter& w, const QString& nom) {
  if (EstTexteXml(nom)) w.writeAttribute(QStringLiteral("nom"), nom);
  else w.writeAttribute(QStringLiteral("nom64"), EnBase64(nom));
}

// The text of the current element (its attributes still open).
void EcrireTexte(QXmlStreamWriter& w, const QString& texte) {
  if (!EstTexteXml(texte)) {
    w.writeAttribute(QStringLiteral("codage"), QStringLiteral("base64"));
    w.writeCharacters(EnBase64(texte));
    return;
  }
  // Writes the runs between carriage returns as they are: "a\rb" goes out as "a", the reference,
  // then "b".
  qsizetype debut = 0;
  for (qsizetype i = 0; i < texte.size(); ++i) {
    if (texte[i] != u'\r') continue;
    if (i > debut) w.writeCharacters(texte.mid(debut, i - debut));
    w.writeEntityReference(QStringLiteral("#13"));
    debut = i + 1;
  }
  if (debut < texte.size()) w.writeCharacters(texte.mid(debut));
}

void EcrireValeur(QXmlStreamWriter& w, const TValeurNommee& v) {
  w.writeStartElement(QStringLiteral("valeur"));
  EcrireNom(w, v.Nom);
  // In each case the type attribute comes before the content: the first characters or child
  // element close the start tag, and EcrireTexte may still have to add its own attribute.
  switch (v.Valeur.Type) {
    case TypeValeurRegistre::Chaine:
      w.writeAttribute(QStringLiteral("type"), TypeSz);
      EcrireTexte(w, v.Valeur.Chaine);
      break;
    case TypeValeurRegistre::Entier32:
      w.writeAttribute(QStringLiteral("type"), TypeDword);
      w.writeCharacters(QString::number(v.Valeur.Entier));
      break;
    case TypeValeurRegistre::Binaire:
      w.writeAttribute(QStringLiteral("type"), TypeBinaire);
      w.writeCharacters(QString::fromLatin1(v.Valeur.Binaire.toHex()));
      break;
    case TypeValeurRegistre::MultiChaine:
      w.writeAttribute(QStringLiteral("type"), TypeMulti);
      // One element a string keeps empty strings and their places; an empty list writes no <s>.
      for (const QString& s : v.Valeur.Chaines) {
        w.writeStartElement(QStringLiteral("s"));
        EcrireTexte(w, s);
        w.writeEndElement();
      }
      break;
  }
  w.writeEndElement();
}

// Recurses once for each level of keys. The name of the key passed in is left to the caller, so
// the root's name is not written.
void EcrireContenu(QXmlStreamWriter& w, const TCleRegistre& cle) {
  for (const TValeurNommee& v : cle.Valeurs) EcrireValeur(w, v);
  for (const TCleRegistre& sous : cle.SousCles) {
    w.writeStartElement(QStringLiteral("cle"));
    EcrireNom(w, sous.Nom);
    EcrireContenu(w, sous);
    w.writeEndElement();
  }
}

// ---- reading

class TLecteurRuche {
 public:
  // The parser only moves forward, so one reader serves for one call of Lire.
  explicit TLecteurRuche(const QByteArray& octets) : r(octets) {}

  bool Lire(TCleRegistre& racine) {
    if (!ProchainElement() || r.name() != u"registre") return Echec(QStringLiteral("élément <registre> attendu"));
    // A missing attribute reads as empty and is refused as well.
    if (r.attributes().value(QStringLiteral("format")) != QString::number(VersionFormatRegistre))
      return Echec(QStringLiteral("format de ruche inconnu"));
    if (!LireContenu(racine, 0)) return false;
    // LireContenu stops at the root's end tag. Reading on to the end lets the parser report stray
    // markup after it.
    while (!r.atEnd()) {
      r.readNext();
      if (r.tokenType() == QXmlStreamReader::DTD) return Echec(QStringLiteral("DTD refusée"));
    }
    if (r.hasError()) return Echec(r.errorString());
    return true;
  }

  QString Raison() const { return FRaison; }

 private:
  bool Echec(const QString& raison) {
    // The first reason is kept, because the outer calls may add a vaguer one: a refused DTD stays
    // the reason even though Lire then reports that <registre> was expected.
    if (FRaison.isEmpty())
      FRaison = QStringLiteral("ligne %1, colonne %2 : %3").arg(r.lineNumber()).arg(r.columnNumber()).arg(raison);
    return false;
  }

  // Skips to the next start element of the document's prologue.
  bool ProchainElement() {
    // atEnd() also becomes true on a parser error, which ends the loop on malformed input.
    while (!r.atEnd()) {
      r.readNext();
      if (r.tokenType() == QXmlStreamReader::DTD) return Echec(QStringLiteral("DTD refusée"));
      if (r.isStartElement()) return true;
    }
    return false;
  }

  bool LireNom(int longueurMax, QString& nom) {
    const QXmlStreamAttributes a = r.attributes();
    // "nom" wins when both attributes are present.
    if (a.hasAttribute(QStringLiteral("nom"))) nom = a.value(QStringLiteral("nom")).toString();
    else if (!a.hasAttribute(QStringLiteral("nom64")) || !DepuisBase64(a.value(QStringLiteral("nom64")), nom))
      return Echec(QStringLiteral("nom absent ou illisible"));
    // Measured after decoding, in UTF-16 units, so both spellings of a name have the same limit.
    if (nom.size() > longueurMax) return Echec(QStringLiteral("nom trop long"));
    return true;
  }

  // The text of the current element, which holds nothing else.
  bool LireTexte(QString& texte) {
    // The attributes must be read before readElementText(), which moves the parser on to the end
    // tag.
    const bool base64 = r.attributes().value(QStringLiteral("codage")) == u"base64";
    if (!base64 && r.attributes().hasAttribute(QStringLiteral("codage")))
      return Echec(QStringLiteral("codage inconnu"));
    const QString brut = r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (r.hasError()) return Echec(r.errorString());
    if (!base64) {
      texte = brut;
      return true;
    }
    // Echec returns false, so the expression records the reason and fails in one step.
    return DepuisBase64(brut, texte) || Echec(QStringLiteral("base64 illisible"));
  }

  bool LireValeur(TValeurRegistre& v) {
    const QString type = r.attributes().value(QStringLiteral("type")).toString();
    if (type == TypeSz) {
      v.Type = TypeValeurRegistre::Chaine;
      return LireTexte(v.Chaine);
    }
    if (type == TypeDword || type == TypeBinaire) {
      const QString texte = r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
      if (r.hasError()) return Echec(r.errorString());
      return type == TypeDword ? LireEntier(texte, v) : LireBinaire(texte, v);
    }
    if (type == TypeMulti) {
      v.Type = TypeValeurRegistre::MultiChaine;
      int64_t taille = 0;
      while (!r.atEnd()) {
        r.readNext();
        // LireTexte has consumed the end tag of each <s>, so an end tag seen here is that of
        // <valeur>.
        if (r.isEndElement()) return true;
        if (r.isWhitespace() || r.isComment()) continue;
        if (!r.isStartElement() || r.name() != u"s") return Echec(QStringLiteral("<s> attendu"));
        QString s;
        if (!LireTexte(s)) return false;
        // Counts two bytes a unit plus a terminator for each string: "ab" and "" make 6 + 2 = 8.
        // Testing inside the loop stops an oversized list before the rest of it is stored.
        if ((taille += 2 * (s.size() + 1)) > TailleMaxDonneesValeur) return Echec(QStringLiteral("valeur trop grande"));
        v.Chaines.append(s);
      }
      return Echec(QStringLiteral("fin de fichier inattendue"));
    }
    return Echec(QStringLiteral("type de valeur inconnu"));
  }

  bool LireEntier(const QString& texte, TValeurRegistre& v) {
    bool ok = !texte.isEmpty();
    // Checked by hand because toULongLong() would also accept a sign or surrounding blanks, as in
    // "+5".
    for (QChar c : texte) ok = ok && c >= u'0' && c <= u'9';
    const qulonglong n = ok ? texte.toULongLong(&ok) : 0;
    // `ok` is also false when the number exceeds 64 bits. 4294967295 passes, 4294967296 does not.
    if (!ok || n > 0xFFFFFFFFull) return Echec(QStringLiteral("entier 32 bits attendu"));
    v.Type = TypeValeurRegistre::Entier32;
    v.Entier = uint32_t(n);
    return true;
  }

  bool LireBinaire(const QString& texte, TValeurRegistre& v) {
    // fromHex() skips characters that are not digits, so the text is checked first. "0aFF" gives
    // two bytes, "abc" is refused and an empty text gives an empty value.
    bool ok = texte.size() % 2 == 0;
    for (QChar c : texte) ok = ok && QStringLiteral("0123456789abcdefABCDEF").contains(c);
    if (!ok) return Echec(QStringLiteral("hexadécimal attendu"));
    v.Type = TypeValeurRegistre::Binaire;
    v.Binaire = QByteArray::fromHex(texte.toLatin1());
    return true;
  }

  // The values and sub-keys of the current element, up to its end.
  bool LireContenu(TCleRegistre& cle, int profondeur) {
    while (!r.atEnd()) {
      r.readNext();
      // Sub-keys and values consume their own end tags, so this one closes the element being read.
      if (r.isEndElement()) return true;
      if (r.isWhitespace() || r.isComment() || r.isProcessingInstruction()) continue;
      // Reached by text that is not blank, or by a parser error, whose own message is then
      // preferred.
      if (!r.isStartElement()) return Echec(r.hasError() ? r.errorString() : QStringLiteral("contenu inattendu"));
      QString nom;
      if (r.name() == u"cle") {
        // The root is at depth 0 and its direct sub-keys at 1. The limit also bounds the recursion
        // of this method.
        if (profondeur + 1 > ProfondeurMaxCles) return Echec(QStringLiteral("clés trop imbriquées"));
        if (!LireNom(LongueurMaxNomCle, nom)) return false;
        // The backslash separates the keys of a registry path, so a name holding one could not be
        // reached. Value names have no such test and may be empty.
        if (nom.isEmpty() || nom.contains(u'\\')) return Echec(QStringLiteral("nom de clé invalide"));
        // The lookup disregards case, so "Abc" after "ABC" is a duplicate. Accepting it would
        // leave a second key that no lookup by name returns.
        if (cle.SousCle(nom)) return Echec(QStringLiteral("clé en double : ") + nom);
        TCleRegistre sous{nom, {}, {}};
        if (!LireContenu(sous, profondeur + 1)) return false;
        // Attached once its content has been read in full.
        cle.SousCles.push_back(std::move(sous));
      } else if (r.name() == u"valeur") {
        if (!LireNom(LongueurMaxNomValeur, nom)) return false;
        if (cle.Valeur(nom)) return Echec(QStringLiteral("valeur en double : ") + nom);
        TValeurRegistre v;
        if (!LireValeur(v)) return false;
        // Covers the other types, whose size is known only after reading.
        if (v.TailleDonnees() > TailleMaxDonneesValeur) return Echec(QStringLiteral("valeur trop grande"));
        cle.Valeurs.push_back(TValeurNommee{nom, std::move(v)});
      } else {
        return Echec(QStringLiteral("élément inconnu <%1>").arg(r.name()));
      }
    }
    return Echec(r.hasError() ? r.errorString() : QStringLiteral("fin de fichier inattendue"));
  }

  QXmlStreamReader r;
  QString FRaison;
};

}  // namespace

// The indentation asked for here adds blank text between elements, which the reader skips.
QByteArray EcrireRucheXml(const TCleRegistre& racine, TypeRuche ruche) {
  QByteArray octets;
  QXmlStreamWriter w(&octets);
  w.setAutoFormatting(true);
  w.setAutoFormattingIndent(2);
  w.writeStartDocument();
  w.writeStartElement(QStringLiteral("registre"));
  w.writeAttribute(QStringLiteral("format"), QString::number(VersionFormatRegistre));
  w.writeAttribute(QStringLiteral("ruche"),
                   ruche == TypeRuche::Machine ? QStringLiteral("machine") : QStringLiteral("utilisateur"));
  EcrireContenu(w, racine);
  w.writeEndElement();
  w.writeEndDocument();
  return octets;
}

bool LireRucheXml(const QByteArray& octets, TCleRegistre& racine, QString& raison) {
  // Tested before parsing, so an oversized file costs no parsing work.
  if (octets.size() > TailleMaxFichierRuche) {
    raison = QStringLiteral("fichier trop grand");
    return false;
  }
  TLecteurRuche lecteur(octets);
  // Read into a separate tree that replaces `racine` only on full success; a failure leaves the
  // caller's tree untouched. The new root has an empty name, since the file carries none.
  TCleRegistre lue;
  if (!lecteur.Lire(lue)) {
    raison = lecteur.Raison();
    return false;
  }
  racine = std::move(lue);
  return true;
}
