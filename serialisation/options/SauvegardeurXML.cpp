/*
 * Writes a property tree as XML elements and rebuilds it from them. Ecrire turns each direct
 * property into one element under FNode and goes through EcrireXML for nested trees; Lire empties
 * the target, then LireNiveau walks the same structure and picks the kind from the element name.
 * Both directions share the NomsElements table and the pair TexteReelXML and LireReelXML, so a
 * change on one side must be matched on the other. Names and String texts are checked before their
 * element is created.
 */
#include "serialisation/options/SauvegardeurXML.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/texte/ConversionsTexte.h"
#include "platform/crypto/Cryptage.h"

// The %s receives the local name, without its namespace prefix.
RESOURCESTRING(SauvegardeurXML_RS_TagInconnu, "Tag de type inconnu : %s");
// The %d receives the limit ProfondeurMaxXML, not the level that was reached.
RESOURCESTRING(SauvegardeurXML_RS_TropProfond, "Arborescence de propriétés trop profonde (plus de %d niveaux)");
RESOURCESTRING(SauvegardeurXML_RS_CaractereImpossible,
               "Caractère U+%.4x impossible à enregistrer en XML dans la propriété \"%s\"");

namespace {

// The position is the numeric value of TypeTypeProp: NomElement indexes by it and LireNiveau casts
// the position found back to the enum. Reordering one without the other changes the kind that
// stored elements are read as.
const std::array<const char*, 10> NomsElements = {"Integer", "Cardinal",   "Int64", "Extended", "String",
                                                  "Boolean", "Proprietes", "Set",   "Blob",     "TDateTime"};

const QString AttributNom = QStringLiteral("nom");
const QString AttributVal = QStringLiteral("val");

// Line breaks of any kind become CR LF.
QString SautsCRLF(QString texte) {
  // The pairs are reduced first; otherwise the CR and the LF of one pair would count as two
  // breaks. "a\r\nb\rc" becomes "a\nb\nc" here and on the next line, then "a\r\nb\r\nc".
  texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  texte.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  texte.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return texte;
}

// The text a String value gives the tree. The tree's CR LF becomes LF, so a
// lone CR written just before a CR LF would join it and one line break would
// be lost: every CR of a run that ends in CR LF, but the last, is written as
// LF (the same line break once read). Other texts are written as they stand.
QString TexteStringPourArbre(QString texte) {
  // Walks backwards, looking for a CR LF pair and then for the CRs before it. With "\r\r\n", i = 2
  // finds the pair, j = 0 turns the first CR into LF, and the result "\n\r\n" still holds two
  // breaks.
  for (qsizetype i = texte.size() - 1; i > 0; --i) {
    if (texte[i] != u'\n' || texte[i - 1] != u'\r') continue;
    qsizetype j = i - 2;
    for (; j >= 0 && texte[j] == u'\r'; --j) texte[j] = u'\n';
    // The loop's own decrement then resumes at j, the first character before the run, which may
    // itself be the LF of another pair.
    i = j + 1;
  }
  return texte;
}

// Drops the namespace prefix, so "p:Integer" matches the table as "Integer".
QString NomLocal(const TNoeudXML& noeud) {
  const QString nom = noeud.Nom();
  const qsizetype deuxPoints = nom.indexOf(QLatin1Char(':'));
  return deuxPoints < 0 ? nom : nom.mid(deuxPoints + 1);
}

// The first character that XML 1.0 cannot carry (a control character other
// than tab and line breaks, U+FFFE, U+FFFF, a lone surrogate), or -1.
qsizetype CaractereNonXML(const QString& texte) {
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const char16_t c = texte[i].unicode();
    if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') return i;
    if (c == 0xFFFE || c == 0xFFFF) return i;
    // A high surrogate is valid just when a low one follows; the pair is then skipped as a whole,
    // or its second half would be reported as lone by the test below.
    if (QChar::isHighSurrogate(c)) {
      if (i + 1 < texte.size() && QChar::isLowSurrogate(texte[i + 1].unicode())) {
        ++i;
        continue;
      }
      return i;
    }
    if (QChar::isLowSurrogate(c)) return i;
  }
  return -1;
}

// A name or a text that cannot be written is refused, never changed.
void VerifierTexteXML(const QString& texte, const QString& nom) {
  const qsizetype i = CaractereNonXML(texte);
  if (i >= 0)
    throw EExceptionSauvegardeurXML(
        Format(ChargerChaine(SauvegardeurXML_RS_CaractereImpossible), {int(texte[i].unicode()), nom}));
}

// Shared by the writer and the reader, and compared with exact case; reading also accepts "+INF".
const QString TexteInfini = QStringLiteral("INF");
const QString TexteMoinsInfini = QStringLiteral("-INF");
const QString TexteNonNombre = QStringLiteral("NAN");

}  // namespace

QString TexteReelXML(long double valeur) {
  // The store keeps double precision: digits that a long double holds beyond it are dropped here,
  // before the choice of text.
  const double v = double(valeur);
  // Has to precede the read-back test below, because a NaN never equals itself.
  if (std::isnan(v)) return TexteNonNombre;
  if (std::isinf(v)) return v > 0 ? TexteInfini : TexteMoinsInfini;
  const QString quinze = FloatToStrPoint(v);
  try {
    // 0.1 comes back from "0.1" and keeps that text. The sum 0.1 + 0.2 gives "0.3" with fifteen
    // digits, which reads as another double, so it goes on to the exact form
    // "0.30000000000000004".
    if (double(LireReelXML(quinze)) == v) return quinze;
  } catch (const Exception&) {
    // beyond the largest double: the exact text below
  }
  // Fifteen digits do not give this double back: its shortest exact text.
  char tampon[64];
  // Without a precision, to_chars gives the shortest text that reads back as v. That takes at most
  // 24 characters, as in "-2.2250738585072014e-308", so the buffer is large enough.
  const auto r = std::to_chars(tampon, tampon + sizeof tampon, v);
  QString texte = QString::fromLatin1(tampon, r.ptr - tampon);
  // "1e+20" becomes "1E20" here; the next line handles what has no plus sign, such as "1e-07". In
  // the other order the "e+" would no longer be found.
  texte.replace(QStringLiteral("e+"), QStringLiteral("E"));
  texte.replace(QLatin1Char('e'), QLatin1Char('E'));
  return texte;
}

long double LireReelXML(const QString& texte) {
  const QString t = texte.trimmed();
  if (t == TexteNonNombre) return std::numeric_limits<long double>::quiet_NaN();
  if (t == TexteInfini || t == QLatin1String("+INF")) return std::numeric_limits<long double>::infinity();
  if (t == TexteMoinsInfini) return -std::numeric_limits<long double>::infinity();
  const long double lu = StrToFloatPoint(t);  // the syntax, and its error
  // The double nearest to the text, read directly (through the long double
  // it could round twice and miss the double that was written).
  const QByteArray octets = (t.startsWith(u'+') ? t.mid(1) : t).toLatin1();
  double v = 0;
  const auto r = std::from_chars(octets.constData(), octets.constData() + octets.size(), v);
  // Both conditions are needed: from_chars succeeds on a valid prefix alone, and on a range error
  // it leaves v at 0. In either case the value of StrToFloatPoint, narrowed to double, is used
  // instead.
  if (r.ec == std::errc() && r.ptr == octets.constData() + octets.size()) return v;
  return double(lu);
}

QString TSauvegardeurXML::NomElement(TypeTypeProp type) { return QString::fromLatin1(NomsElements[size_t(type)]); }

// Appends one element per direct property, in the order of GetPropNumero. An exception part way
// leaves the elements already appended under the node.
void TSauvegardeurXML::Ecrire(const TProprietes& props) {
  const TDocumentXML doc = FNode.Document();
  for (int i = 0; i < props.NbProprietes(); ++i) {
    QString nom;
    TypeValeurProp valeur;
    props.GetPropNumero(i, nom, valeur);
    // Checked before the element is created, so a refused property adds no element of its own.
    VerifierTexteXML(nom, nom);
    if (valeur.TypeProp() == TypeTypeProp::tvString) VerifierTexteXML(valeur.AsString(), nom);
    TNoeudXML element = FNode.AjouterFils(doc.CreerElement(NomElement(valeur.TypeProp())));
    QString val;
    switch (valeur.TypeProp()) {
      case TypeTypeProp::tvInteger: val = QString::number(valeur.AsInteger()); break;
      case TypeTypeProp::tvCardinal: val = QString::number(valeur.AsCardinal()); break;
      case TypeTypeProp::tvInt64: val = QString::number(valeur.AsInt64()); break;
      case TypeTypeProp::tvExtended: val = TexteReelXML(valeur.AsExtended()); break;
      case TypeTypeProp::tvTDateTime: val = TexteReelXML(valeur.AsDateTime()); break;
      case TypeTypeProp::tvBoolean: val = valeur.AsBoolean() ? QStringLiteral("-1") : QStringLiteral("0"); break;
      case TypeTypeProp::tvString: element.DefinirTexte(TexteStringPourArbre(valeur.AsString())); break;
      // Recurses with a new TSauvegardeurXML placed on the element just added, so the nested
      // properties become its children.
      case TypeTypeProp::tvProprietes: EcrireXML(*valeur.AsProprietes(), element); break;
      case TypeTypeProp::tvSet: {
        const TypeByteSet s = valeur.AsSet();
        element.DefinirTexte(OctetsEnHexa(s.Octets.data(), int(s.Octets.size())));
        break;
      }
      case TypeTypeProp::tvBlob: {
        const QByteArray b = valeur.AsBlob();
        element.DefinirTexte(OctetsEnHexa(reinterpret_cast<const uint8_t*>(b.constData()), int(b.size())));
        break;
      }
    }
    element.DefinirAttribut(AttributNom, nom);
    // val stays empty for String, Set, Blob and Proprietes, whose content is in the element's text
    // or children; they get no val attribute.
    if (!val.isEmpty()) element.DefinirAttribut(AttributVal, val);
  }
}

int TSauvegardeurXML::Lire(TProprietes& props) {
  props.Vider();
  LireNiveau(props, FNode, 0);
  return 0;
}

// Reads the child elements of one node into props and calls itself for each Proprietes element.
// profondeur is the level already reached by props, 0 at the root.
void TSauvegardeurXML::LireNiveau(TProprietes& props, const TNoeudXML& noeud, int profondeur) {
  for (const TNoeudXML& fils : noeud.Fils()) {
    if (fils.Type() != TypeNoeudXML::Element) continue;
    const QString balise = NomLocal(fils);
    int genre = -1;
    for (size_t i = 0; i < NomsElements.size(); ++i)
      if (balise == QLatin1String(NomsElements[i])) genre = int(i);
    if (genre < 0) throw EExceptionSauvegardeurXML(Format(ChargerChaine(SauvegardeurXML_RS_TagInconnu), {balise}));

    // A missing attribute is read as an empty text, here and for val below.
    const QString nom = fils.Attribut(AttributNom).value_or(QString());
    // Each dot in a name counts as one more level: "a.b.c" directly under the root gives 0 + 1 + 2
    // = 3, and its children start from 3. The test comes before the property is added, which also
    // bounds the recursion.
    const int niveau = profondeur + 1 + int(nom.count(QLatin1Char('.')));
    if (niveau > ProfondeurMaxXML)
      throw EExceptionSauvegardeurXML(Format(ChargerChaine(SauvegardeurXML_RS_TropProfond), {ProfondeurMaxXML}));
    const QString val = fils.Attribut(AttributVal).value_or(QString());

    switch (TypeTypeProp(genre)) {
      case TypeTypeProp::tvInteger: props.Ajouter(nom, StrToInt(val)); break;
      // Read through 64 bits, since values from 2147483648 to 4294967295 do not fit a signed
      // 32-bit integer.
      case TypeTypeProp::tvCardinal: props.Ajouter(nom, uint32_t(StrToInt64(val))); break;
      case TypeTypeProp::tvInt64: props.Ajouter(nom, StrToInt64(val)); break;
      case TypeTypeProp::tvExtended: props.Ajouter(nom, LireReelXML(val)); break;
      case TypeTypeProp::tvTDateTime: props.Ajouter(nom, TypeValeurProp::DateTime(double(LireReelXML(val)))); break;
      case TypeTypeProp::tvBoolean: props.Ajouter(nom, StrToBool(val)); break;
      case TypeTypeProp::tvString: props.Ajouter(nom, SautsCRLF(fils.Texte())); break;
      case TypeTypeProp::tvProprietes: {
        auto sousArbre = std::make_shared<TProprietes>();
        // Added before it is filled: the property and sousArbre share one tree, so what LireNiveau
        // reads next appears under props, even if it stops on an exception.
        props.Ajouter(nom, TypeValeurProp(sousArbre));
        LireNiveau(*sousArbre, fils, niveau);
        break;
      }
      case TypeTypeProp::tvSet: {
        TypeByteSet s;
        HexaVersOctets(fils.Texte().trimmed(), s.Octets.data(), qsizetype(s.Octets.size()));
        props.Ajouter(nom, s);
        break;
      }
      case TypeTypeProp::tvBlob: {
        const QString texte = fils.Texte().trimmed();
        // Two digits make one byte: "0AFF" gives a block of 2 bytes, and an empty text gives an
        // empty block.
        QByteArray octets(texte.size() / 2, '\0');
        HexaVersOctets(texte, reinterpret_cast<uint8_t*>(octets.data()), octets.size());
        props.Ajouter(nom, TypeValeurProp::Blob(octets));
        break;
      }
    }
  }
}

void TSauvegardeurXML::EcrireXML(const TProprietes& props, const TNoeudXML& noeud) {
  TSauvegardeurXML(noeud).Ecrire(props);
}

int TSauvegardeurXML::LireXML(TProprietes& props, const TNoeudXML& noeud) {
  return TSauvegardeurXML(noeud).Lire(props);
}

// MettreAJour is inherited from TSauvegardeur; this form only supplies the node.
int TSauvegardeurXML::MettreAJourXML(TProprietes& reference, const TNoeudXML& noeud, TProprietes* inconnues) {
  return TSauvegardeurXML(noeud).MettreAJour(reference, inconnues);
}
