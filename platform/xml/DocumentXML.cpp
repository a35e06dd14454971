/*
 * Wraps libxml2 trees in handles for parsing, navigating, editing, querying, writing and schema
 * validation. A node handle pairs a raw libxml2 pointer with shared ownership of the document
 * state, so the tree lives as long as a handle to it does. Nodes that are created or taken out are
 * recorded in the state's Detaches set rather than freed, and insertion removes them from it.
 * Parsing turns the XML declaration into an ordinary processing-instruction node, and writing to
 * bytes later reads the output encoding from that node.
 */
#include "platform/xml/DocumentXML.h"

#include <cstring>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <QFile>
#include <QRegularExpression>
#include <mutex>
#include <unordered_set>

#include "foundation/dates/Format.h"
#include "foundation/fichiers/FichierAtomique.h"
#include "foundation/noyau/ChainesRessource.h"

// Placeholders are filled in order by the Format calls below: line, column, message here. Changing
// their order or number means changing those calls as well.
RESOURCESTRING(DocumentXML_RS_Analyse, "Erreur XML ligne %d, colonne %d : %s");
RESOURCESTRING(DocumentXML_RS_AnalyseSansPosition, "Erreur XML : %s");
RESOURCESTRING(DocumentXML_RS_Entites, "Les déclarations d'entités ne sont pas acceptées dans un document XML");
RESOURCESTRING(DocumentXML_RS_FichierIntrouvable, "Le fichier XML \"%s\" est introuvable ou illisible");
RESOURCESTRING(DocumentXML_RS_Schema, "Le schéma \"%s\" n'a pas pu être lu : %s");
RESOURCESTRING(DocumentXML_RS_XPath, "Expression XPath incorrecte : \"%s\"");
RESOURCESTRING(DocumentXML_RS_AutreDocument, "Le noeud XML appartient à un autre document");
RESOURCESTRING(DocumentXML_RS_Insertion, "Insertion XML impossible à cet endroit");
RESOURCESTRING(DocumentXML_RS_Encodage, "Encodage XML inconnu : \"%s\"");

namespace detail {

// Shared by the document handle and its node handles; the last one to go frees the tree. Node
// handles hold raw pointers, so code that takes a node out must record it in Detaches instead of
// freeing it.
struct TEtatDocumentXML {
  xmlDocPtr Doc = nullptr;
  // Nodes created or taken out of the tree; freed with the document when still detached.
  std::unordered_set<xmlNodePtr> Detaches;

  ~TEtatDocumentXML() {
    // Detached nodes go before the document, because libxml2 looks in the document's dictionary to
    // tell which of a node's strings it must free. A node that has a parent is left to that
    // parent.
    for (xmlNodePtr n : Detaches)
      if (!n->parent) xmlFreeNode(n);
    xmlFreeDoc(Doc);
  }
};

}  // namespace detail

using detail::TEtatDocumentXML;

namespace {

const xmlChar* X(const QByteArray& b) { return reinterpret_cast<const xmlChar*>(b.constData()); }
// A leading U+FEFF is a character of the text here, which QString::fromUtf8 would drop as a byte-order mark.
QString Q(const xmlChar* s) {
  if (!s) return QString();
  const char* octets = reinterpret_cast<const char*>(s);
  QString texte = QString::fromUtf8(octets);
  if (std::strncmp(octets, "\xEF\xBB\xBF", 3) == 0) texte.prepend(QChar(0xFEFF));
  return texte;
}

// For an element this is the text of all its descendants joined together. libxml2 returns an
// allocated copy, which must be released with xmlFree once converted.
QString Contenu(xmlNodePtr n) {
  xmlChar* c = xmlNodeGetContent(n);
  QString s = Q(c);
  xmlFree(c);
  return s;
}

// --- libxml2 set-up: silent, no network, no external entities

void SansMessage(void*, const char*, ...) {}

xmlExternalEntityLoader g_chargeurParDefaut = nullptr;

// Schemas may include local files; nothing is fetched from the network.
xmlParserInputPtr ChargeurLocal(const char* url, const char* id, xmlParserCtxtPtr ctxt) {
  // The HTTP matcher does not cover "https:", so that prefix is compared by hand. A null answer
  // means the resource is not loaded.
  if (url && (xmlIOHTTPMatch(url) || xmlIOFTPMatch(url) || qstrncmp(url, "https:", 6) == 0)) return nullptr;
  return g_chargeurParDefaut ? g_chargeurParDefaut(url, id, ctxt) : nullptr;
}

void InitialiserLibXml() {
  static std::once_flag fait;
  // The default loader must be saved exactly once, before the replacement. A second pass would
  // save ChargeurLocal as its own default, and it would then call itself without end.
  std::call_once(fait, [] {
    xmlInitParser();
    g_chargeurParDefaut = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(ChargeurLocal);
  });
  // Error handlers are per thread in libxml2.
  xmlSetGenericErrorFunc(nullptr, SansMessage);
}

// Refuses the first entity declaration: nothing can expand.
struct TGardeEntites {
  bool Refuse = false;
};

void DeclarationEntite(void* ctx, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
  // Analyser stores the guard in _private, the context's field for application data. The flag is
  // needed because stopping the parser alone would look like an ordinary syntax error.
  static_cast<TGardeEntites*>(ctxt->_private)->Refuse = true;
  xmlStopParser(ctxt);
}

// libxml2 keeps the declaration as fields of the document, not as a node. This rebuilds its text
// from them, for example version="1.0" encoding="UTF-8" standalone="yes", so that callers can see
// and replace it among the document's children.
void AjouterDeclarationCommeNoeud(xmlDocPtr doc) {
  QString donnees = QStringLiteral("version=\"%1\"").arg(Q(doc->version ? doc->version : X("1.0")));
  if (doc->encoding) donnees += QStringLiteral(" encoding=\"%1\"").arg(Q(doc->encoding));
  // Only 1 and 0 stand for a written "yes" or "no"; with other values the attribute is left out.
  if (doc->standalone == 1) donnees += QStringLiteral(" standalone=\"yes\"");
  else if (doc->standalone == 0) donnees += QStringLiteral(" standalone=\"no\"");
  xmlNodePtr pi = xmlNewDocPI(doc, X("xml"), X(donnees.toUtf8()));
  // Linked by hand as the first child, since a declaration must precede everything else. When the
  // document has no children, the new node is also the last one.
  pi->parent = reinterpret_cast<xmlNodePtr>(doc);
  pi->next = doc->children;
  if (doc->children) doc->children->prev = pi;
  else doc->last = pi;
  doc->children = pi;
}

// Tells whether the source really began with a declaration, because libxml2 fills in a version
// even when there was none. Without this test, writing a document back would add a declaration it
// never had.
bool ADeclaration(const QByteArray& octets) {
  QByteArray debut = octets.left(64);
  if (debut.startsWith("\xEF\xBB\xBF")) debut = debut.mid(3);
  if (debut.startsWith("\xFF\xFE") || debut.startsWith("\xFE\xFF")) {
    // UTF-16: keep every other byte of the ASCII head.
    QByteArray ascii;
    // The byte order mark takes two bytes. After FF FE the ASCII byte comes first in each pair, so
    // reading starts at 2; after FE FF it comes second, so reading starts at 3. The bytes FF FE 3C
    // 00 3F 00 thus give "<?".
    for (int i = 2 + (debut[0] == '\xFE' ? 1 : 0); i < debut.size(); i += 2) ascii += debut[i];
    debut = ascii;
  }
  // A blank must follow the five characters, otherwise an instruction such as <?xml-stylesheet
  // ...?> would pass for a declaration.
  return debut.startsWith("<?xml") && debut.size() > 5 && QByteArray(" \t\r\n").contains(debut[5]);
}

// Shared by all the ways of reading a document. `encodageForce` overrides whatever the source
// declares, and null lets libxml2 detect the encoding. `nom` becomes the document's address,
// against which relative references are resolved. Throws EExceptionXML unless the source is well
// formed and declares no entity.
std::shared_ptr<TEtatDocumentXML> Analyser(const QByteArray& octets, const char* encodageForce, const QString& nom) {
  InitialiserLibXml();
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) throw EExceptionXML(Format(ChargerChaine(DocumentXML_RS_AnalyseSansPosition), {"mémoire"}));
  TGardeEntites garde;
  ctxt->_private = &garde;
  ctxt->sax->entityDecl = DeclarationEntite;
  const QByteArray url = QFile::encodeName(nom);
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt, octets.constData(), int(octets.size()),
                                    url.isEmpty() ? nullptr : url.constData(), encodageForce, options);
  if (garde.Refuse || !doc || !ctxt->wellFormed) {
    // The error belongs to the parser context, so its message and position are copied before the
    // context is freed. For parser errors, int2 is the column.
    const xmlError* derniere = xmlCtxtGetLastError(ctxt);
    QString message;
    if (derniere && derniere->message) message = QString::fromUtf8(derniere->message).trimmed();
    const int ligne = derniere ? derniere->line : 0;
    const int colonne = derniere ? derniere->int2 : 0;
    const int code = derniere ? derniere->code : 0;
    if (doc) xmlFreeDoc(doc);
    xmlFreeParserCtxt(ctxt);
    // Tested before the general errors, so that the user is told about the entity rather than
    // about an interrupted parse.
    if (garde.Refuse) throw EExceptionXML(ChargerChaine(DocumentXML_RS_Entites));
    const TErreurXML detail{ligne, colonne, code, message};
    if (ligne > 0)
      throw EExceptionXML(Format(ChargerChaine(DocumentXML_RS_Analyse), {ligne, colonne, message}), detail);
    throw EExceptionXML(Format(ChargerChaine(DocumentXML_RS_AnalyseSansPosition), {message}), detail);
  }
  xmlFreeParserCtxt(ctxt);
  auto etat = std::make_shared<TEtatDocumentXML>();
  etat->Doc = doc;
  if (encodageForce && doc->encoding) {
    // The text was Unicode: the declared encoding no longer describes it.
    xmlFree(const_cast<xmlChar*>(doc->encoding));
    // Must precede the rebuilding of the declaration, which would otherwise copy the old name.
    // Text declared as ISO-8859-1 therefore ends up without an encoding and is written as UTF-8.
    doc->encoding = nullptr;
  }
  if (ADeclaration(octets)) AjouterDeclarationCommeNoeud(doc);
  return etat;
}

bool EstDeclaration(xmlNodePtr n) { return n && n->type == XML_PI_NODE && xmlStrcmp(n->name, X("xml")) == 0; }

// Reads the node's text rather than doc->encoding, so a declaration inserted or edited by the
// caller decides the encoding. Either kind of quote is accepted. Without a declaration, or when it
// names no encoding, the answer is UTF-8.
QString EncodageDeDeclaration(xmlDocPtr doc) {
  for (xmlNodePtr n = doc->children; n; n = n->next)
    if (EstDeclaration(n)) {
      static const QRegularExpression re(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
      const QRegularExpressionMatch m = re.match(Contenu(n));
      if (m.hasMatch()) return m.captured(1);
    }
  return QStringLiteral("UTF-8");
}

// Links `n` under `parent`, before `avant` or at the end, without merging text nodes.
void Lier(xmlNodePtr parent, xmlNodePtr n, xmlNodePtr avant) {
  n->parent = parent;
  if (avant) {
    n->next = avant;
    n->prev = avant->prev;
    if (avant->prev) avant->prev->next = n;
    else parent->children = n;
    avant->prev = n;
  } else {
    n->next = nullptr;
    n->prev = parent->last;
    if (parent->last) parent->last->next = n;
    else parent->children = n;
    parent->last = n;
  }
}

// Guards against cycles: a node may not be placed under itself or under one of its own
// descendants.
bool EstAncetreOuSoi(xmlNodePtr ancetre, xmlNodePtr n) {
  for (xmlNodePtr p = n; p; p = p->parent)
    if (p == ancetre) return true;
  return false;
}

// Judged by name alone, so "utf-16le" is caught through its prefix. Names outside the three
// families count as compatible.
bool CompatibleAscii(const QString& encodage) {
  const QString e = encodage.toUpper();
  return !e.startsWith(QLatin1String("UTF-16")) && !e.startsWith(QLatin1String("UTF-32")) &&
         !e.startsWith(QLatin1String("UCS"));
}

// Line breaks are LF in memory (as after parsing) and CR LF in what is written.
QByteArray Serialiser(xmlDocPtr doc, xmlNodePtr noeud, const QString& encodage) {
  // An encoding name unknown to libxml2 throws here, before anything is allocated or changed.
  const QByteArray enc = encodage.toLatin1();
  xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(enc.constData());
  if (!handler) throw EExceptionXML(Format(ChargerChaine(DocumentXML_RS_Encodage), {encodage}));
  // With an encoding set, attribute values are written as characters rather than references.
  const xmlChar* encodageDocument = doc->encoding;
  // Borrows the bytes of the local `enc`. The former pointer must be put back before returning,
  // otherwise the document would keep, and later try to free, memory it does not own.
  doc->encoding = X(enc);
  xmlBufferPtr buffer = xmlBufferCreate();
  xmlOutputBufferPtr sortie = xmlOutputBufferCreateBuffer(buffer, handler);
  if (noeud->type == XML_DOCUMENT_NODE) {
    bool premier = true;
    for (xmlNodePtr n = noeud->children; n; n = n->next) {
      // The document type is not written. The other top-level nodes are put one per line, with no
      // line break after the last.
      if (n->type == XML_DTD_NODE) continue;
      if (!premier) xmlOutputBufferWrite(sortie, 1, "\n");
      premier = false;
      if (EstDeclaration(n)) {
        // Written from the node's text as it stands, so the encoding it names may differ from the
        // one used here when the caller asks for UTF-8.
        const QByteArray texte = "<?xml " + Contenu(n).toUtf8() + "?>";
        xmlOutputBufferWriteString(sortie, texte.constData());
      } else {
        xmlNodeDumpOutput(sortie, doc, n, 0, 0, enc.constData());
      }
    }
  } else {
    xmlNodeDumpOutput(sortie, doc, noeud, 0, 0, enc.constData());
  }
  // Closing flushes the encoder into the buffer, so the content can only be read afterwards. The
  // buffer itself survives and is freed separately.
  xmlOutputBufferClose(sortie);
  doc->encoding = encodageDocument;
  QByteArray r(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
  xmlBufferFree(buffer);
  // The replacement works on single bytes. In UTF-16 a line feed takes two bytes, and inserting
  // one byte would shift everything after it.
  if (CompatibleAscii(encodage)) r.replace("\n", "\r\n");
  return r;
}

// Text given to the tree: CR LF becomes LF, as the parser does.
QByteArray PourArbre(const QString& texte) {
  QByteArray t = texte.toUtf8();
  t.replace("\r\n", "\n");
  return t;
}

}  // namespace

// ---------------------------------------------------------------- TNoeudXML

TNoeudXML::TNoeudXML(std::shared_ptr<TEtatDocumentXML> doc, _xmlNode* noeud) : FDoc(std::move(doc)), FNoeud(noeud) {}

// The new handle shares ownership of the document; a null pointer gives an empty handle, which
// tests false and ends the navigation loops.
TNoeudXML TNoeudXML::Envelopper(_xmlNode* noeud) const { return noeud ? TNoeudXML(FDoc, noeud) : TNoeudXML(); }

TypeNoeudXML TNoeudXML::Type() const {
  if (!FNoeud) return TypeNoeudXML::Autre;
  switch (FNoeud->type) {
    case XML_ELEMENT_NODE: return TypeNoeudXML::Element;
    case XML_ATTRIBUTE_NODE: return TypeNoeudXML::Attribut;
    case XML_TEXT_NODE: return TypeNoeudXML::Texte;
    case XML_CDATA_SECTION_NODE: return TypeNoeudXML::CDATA;
    case XML_PI_NODE: return TypeNoeudXML::InstructionTraitement;
    case XML_COMMENT_NODE: return TypeNoeudXML::Commentaire;
    case XML_DOCUMENT_NODE: return TypeNoeudXML::Document;
    default: return TypeNoeudXML::Autre;
  }
}

// Nodes without a name of their own get the DOM's fixed names. Elements and attributes bound to a
// prefixed namespace answer "prefix:name", and a processing instruction answers its target.
QString TNoeudXML::Nom() const {
  if (!FNoeud) return QString();
  switch (FNoeud->type) {
    case XML_TEXT_NODE: return QStringLiteral("#text");
    case XML_CDATA_SECTION_NODE: return QStringLiteral("#cdata-section");
    case XML_COMMENT_NODE: return QStringLiteral("#comment");
    case XML_DOCUMENT_NODE: return QStringLiteral("#document");
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
      if (FNoeud->ns && FNoeud->ns->prefix) return Q(FNoeud->ns->prefix) + QLatin1Char(':') + Q(FNoeud->name);
      return Q(FNoeud->name);
    default: return Q(FNoeud->name);
  }
}

QString TNoeudXML::Valeur() const {
  if (!FNoeud || FNoeud->type == XML_ELEMENT_NODE || FNoeud->type == XML_DOCUMENT_NODE) return QString();
  return Contenu(FNoeud);
}

// Elements and documents have no value of their own and are left unchanged; DefinirTexte is the
// way to fill an element.
void TNoeudXML::DefinirValeur(const QString& valeur) {
  if (!FNoeud || FNoeud->type == XML_ELEMENT_NODE || FNoeud->type == XML_DOCUMENT_NODE) return;
  if (FNoeud->type == XML_ATTRIBUTE_NODE) {
    xmlAttrPtr a = reinterpret_cast<xmlAttrPtr>(FNoeud);
    // Setting an existing attribute through its element replaces the value in place, so this
    // handle still points to the same attribute.
    xmlSetNsProp(a->parent, a->ns, a->name, X(valeur.toUtf8()));
    return;
  }
  // Cleared first, because the next call appends. The text is added literally, so an ampersand in
  // it stays a plain character.
  xmlNodeSetContent(FNoeud, nullptr);
  const QByteArray v = PourArbre(valeur);
  xmlNodeAddContentLen(FNoeud, X(v), int(v.size()));
}

QString TNoeudXML::Texte() const { return FNoeud ? Contenu(FNoeud) : QString(); }

// On an element, this replaces all children by a single text node, or by none when the text is
// empty. The old children are taken out one at a time through RetirerFils, so handles to them stay
// usable until the document is freed.
void TNoeudXML::DefinirTexte(const QString& texte) {
  if (!FNoeud) return;
  if (FNoeud->type != XML_ELEMENT_NODE) {
    DefinirValeur(texte);
    return;
  }
  while (FNoeud->children) RetirerFils(Envelopper(FNoeud->children));
  if (!texte.isEmpty()) AjouterFils(Document().CreerTexte(texte));
}

TNoeudXML TNoeudXML::Parent() const {
  if (!FNoeud) return {};
  return Envelopper(FNoeud->parent);
}

// libxml2 stores an attribute's value as child text nodes; they are hidden here, so an attribute
// appears to have no children.
TNoeudXML TNoeudXML::PremierFils() const {
  if (!FNoeud || FNoeud->type == XML_ATTRIBUTE_NODE) return {};
  return Envelopper(FNoeud->children);
}

TNoeudXML TNoeudXML::DernierFils() const {
  if (!FNoeud || FNoeud->type == XML_ATTRIBUTE_NODE) return {};
  return Envelopper(FNoeud->last);
}

// The siblings of an attribute in libxml2 are the element's other attributes. They are not exposed
// as siblings; Attributs() lists them.
TNoeudXML TNoeudXML::FrerePrecedent() const {
  if (!FNoeud || FNoeud->type == XML_ATTRIBUTE_NODE) return {};
  return Envelopper(FNoeud->prev);
}

TNoeudXML TNoeudXML::FrereSuivant() const {
  if (!FNoeud || FNoeud->type == XML_ATTRIBUTE_NODE) return {};
  return Envelopper(FNoeud->next);
}

QList<TNoeudXML> TNoeudXML::Fils() const {
  QList<TNoeudXML> r;
  for (TNoeudXML n = PremierFils(); n; n = n.FrereSuivant()) r.append(n);
  return r;
}

int TNoeudXML::NombreFils() const {
  int n = 0;
  for (TNoeudXML f = PremierFils(); f; f = f.FrereSuivant()) ++n;
  return n;
}

// Walks from the first child: Fils(2) takes two steps. An index that is negative or past the end
// gives an empty node. For a full pass, the list version avoids walking again from the start each
// time.
TNoeudXML TNoeudXML::Fils(int index) const {
  if (index < 0) return {};
  TNoeudXML f = PremierFils();
  for (int i = 0; f && i < index; ++i) f = f.FrereSuivant();
  return f;
}

TDocumentXML TNoeudXML::Document() const { return TDocumentXML(FDoc); }

TNoeudXML TNoeudXML::AjouterFils(const TNoeudXML& noeud) { return InsererAvant(noeud, TNoeudXML()); }

// Moves `noeud` under this node, before `reference` or at the end when that is empty. A node
// already in the tree is taken from its old place, not copied. An empty handle on either side
// gives an empty answer, whereas a forbidden placement throws before the tree is touched.
TNoeudXML TNoeudXML::InsererAvant(const TNoeudXML& noeud, const TNoeudXML& reference) {
  if (!FNoeud || !noeud.FNoeud) return {};
  if (noeud.FDoc != FDoc) throw EExceptionXML(ChargerChaine(DocumentXML_RS_AutreDocument));
  xmlNodePtr n = noeud.FNoeud;
  const bool parentValide = FNoeud->type == XML_ELEMENT_NODE || FNoeud->type == XML_DOCUMENT_NODE;
  const bool enfantValide = n->type == XML_ELEMENT_NODE || n->type == XML_TEXT_NODE ||
                            n->type == XML_CDATA_SECTION_NODE || n->type == XML_COMMENT_NODE || n->type == XML_PI_NODE;
  if (!parentValide || !enfantValide || EstAncetreOuSoi(n, FNoeud) ||
      (reference.FNoeud && reference.FNoeud->parent != FNoeud))
    throw EExceptionXML(ChargerChaine(DocumentXML_RS_Insertion));
  if (FNoeud->type == XML_DOCUMENT_NODE) {
    const bool texte = n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE;
    // A document has one root element. Comparing with `n` still lets the present root be moved
    // among the comments and instructions around it.
    const bool secondElement =
        n->type == XML_ELEMENT_NODE && xmlDocGetRootElement(FDoc->Doc) && xmlDocGetRootElement(FDoc->Doc) != n;
    if (texte || secondElement) throw EExceptionXML(ChargerChaine(DocumentXML_RS_Insertion));
  }
  // Being placed before itself changes nothing. Going on would unlink the node and then link it to
  // itself.
  if (n == reference.FNoeud) return noeud;
  if (n->parent) {
    xmlUnlinkNode(n);
  }
  // Once linked, the node is freed with the tree, so it must leave the set of detached nodes.
  FDoc->Detaches.erase(n);
  Lier(FNoeud, n, reference.FNoeud);
  // The moved element may use namespaces declared on its former ancestors. This finds or adds
  // matching declarations at its new place.
  if (n->type == XML_ELEMENT_NODE) xmlReconciliateNs(FDoc->Doc, n);
  return noeud;
}

// Answers an empty node unless `noeud` is a direct child of this one. Attributes also have the
// element as parent but are refused; SupprimerAttribut handles them.
TNoeudXML TNoeudXML::RetirerFils(const TNoeudXML& noeud) {
  if (!FNoeud || !noeud.FNoeud || noeud.FNoeud->parent != FNoeud || noeud.FNoeud->type == XML_ATTRIBUTE_NODE) return {};
  xmlUnlinkNode(noeud.FNoeud);
  FDoc->Detaches.insert(noeud.FNoeud);
  return noeud;
}

// The copy belongs to the same document and stays detached until inserted. A document node cannot
// be cloned this way and gives an empty answer.
TNoeudXML TNoeudXML::Cloner(bool profond) const {
  if (!FNoeud || FNoeud->type == XML_DOCUMENT_NODE) return {};
  xmlNodePtr copie = FNoeud->type == XML_ATTRIBUTE_NODE
                         ? reinterpret_cast<xmlNodePtr>(xmlCopyProp(nullptr, reinterpret_cast<xmlAttrPtr>(FNoeud)))
                         : xmlDocCopyNode(FNoeud, FDoc->Doc, profond ? 1 : 2);
  if (!copie) return {};
  FDoc->Detaches.insert(copie);
  return Envelopper(copie);
}

bool TNoeudXML::AAttribut(const QString& nom) const { return Attribut(nom).has_value(); }

// Keeps a missing attribute (no value) apart from one present with an empty text.
std::optional<QString> TNoeudXML::Attribut(const QString& nom) const {
  if (!FNoeud || FNoeud->type != XML_ELEMENT_NODE) return std::nullopt;
  xmlAttrPtr a = xmlHasProp(FNoeud, X(nom.toUtf8()));
  if (!a) return std::nullopt;
  return Contenu(reinterpret_cast<xmlNodePtr>(a));
}

void TNoeudXML::DefinirAttribut(const QString& nom, const QString& valeur) {
  if (!FNoeud || FNoeud->type != XML_ELEMENT_NODE) return;
  xmlSetProp(FNoeud, X(nom.toUtf8()), X(valeur.toUtf8()));
}

void TNoeudXML::SupprimerAttribut(const QString& nom) {
  if (!FNoeud || FNoeud->type != XML_ELEMENT_NODE) return;
  if (xmlAttrPtr a = xmlHasProp(FNoeud, X(nom.toUtf8()))) {
    xmlNodePtr n = reinterpret_cast<xmlNodePtr>(a);
    xmlUnlinkNode(n);
    // Kept rather than freed, as a handle to this attribute may still exist.
    FDoc->Detaches.insert(n);
  }
}

QList<TNoeudXML> TNoeudXML::Attributs() const {
  QList<TNoeudXML> r;
  if (!FNoeud || FNoeud->type != XML_ELEMENT_NODE) return r;
  // Namespace declarations do not appear, because libxml2 keeps them in a separate list.
  for (xmlAttrPtr a = FNoeud->properties; a; a = a->next) r.append(Envelopper(reinterpret_cast<xmlNodePtr>(a)));
  return r;
}

QList<TNoeudXML> TNoeudXML::SelectionnerNoeuds(const QString& chemin) const { return SelectionnerNoeuds(chemin, {}); }

QList<TNoeudXML> TNoeudXML::SelectionnerNoeuds(const QString& chemin,
                                               const QList<QPair<QString, QString>>& espaces) const {
  QList<TNoeudXML> r;
  if (!FNoeud) return r;
  InitialiserLibXml();
  xmlXPathContextPtr ctxt = xmlXPathNewContext(FDoc->Doc);
  ctxt->node = FNoeud;
  for (const auto& [prefixe, uri] : espaces) xmlXPathRegisterNs(ctxt, X(prefixe.toUtf8()), X(uri.toUtf8()));
  xmlXPathObjectPtr resultat = xmlXPathEvalExpression(X(chemin.toUtf8()), ctxt);
  xmlXPathFreeContext(ctxt);
  if (!resultat) throw EExceptionXML(Format(ChargerChaine(DocumentXML_RS_XPath), {chemin}));
  if (resultat->type == XPATH_NODESET && resultat->nodesetval) {
    for (int i = 0; i < resultat->nodesetval->nodeNr; ++i) {
      xmlNodePtr n = resultat->nodesetval->nodeTab[i];
      // Namespace nodes in a result are copies owned by that result and freed with it below, so a
      // handle to one would dangle.
      if (n->type != XML_NAMESPACE_DECL) r.append(Envelopper(n));
    }
  }
  xmlXPathFreeObject(resultat);
  return r;
}

TNoeudXML TNoeudXML::SelectionnerNoeud(const QString& chemin) const {
  const QList<TNoeudXML> r = SelectionnerNoeuds(chemin);
  return r.isEmpty() ? TNoeudXML() : r.first();
}

TNoeudXML TNoeudXML::SelectionnerNoeud(const QString& chemin, const QList<QPair<QString, QString>>& espaces) const {
  const QList<TNoeudXML> r = SelectionnerNoeuds(chemin, espaces);
  return r.isEmpty() ? TNoeudXML() : r.first();
}

QString TNoeudXML::XML() const {
  if (!FNoeud) return QString();
  return QString::fromUtf8(Serialiser(FDoc->Doc, FNoeud, QStringLiteral("UTF-8")));
}

// ---------------------------------------------------------------- TDocumentXML

TDocumentXML TDocumentXML::Nouveau() {
  InitialiserLibXml();
  auto etat = std::make_shared<TEtatDocumentXML>();
  etat->Doc = xmlNewDoc(X("1.0"));
  return TDocumentXML(etat);
}

TDocumentXML TDocumentXML::DepuisTexte(const QString& texte) {
  // The string is already Unicode and is passed as UTF-8, so an encoding declared inside it must
  // not be applied.
  return TDocumentXML(Analyser(texte.toUtf8(), "UTF-8", QString()));
}

TDocumentXML TDocumentXML::DepuisOctets(const QByteArray& octets, const QString& nomSource) {
  return TDocumentXML(Analyser(octets, nullptr, nomSource));
}

TDocumentXML TDocumentXML::DepuisFichier(const QString& chemin) {
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly))
    throw EExceptionXML(Format(ChargerChaine(DocumentXML_RS_FichierIntrouvable), {chemin}));
  return DepuisOctets(f.readAll(), chemin);
}

TNoeudXML TDocumentXML::Noeud() const {
  if (!FEtat) return {};
  return TNoeudXML(FEtat, reinterpret_cast<xmlNodePtr>(FEtat->Doc));
}

TNoeudXML TDocumentXML::ElementDocument() const {
  if (!FEtat) return {};
  xmlNodePtr racine = xmlDocGetRootElement(FEtat->Doc);
  return racine ? TNoeudXML(FEtat, racine) : TNoeudXML();
}

void TDocumentXML::DefinirElementDocument(const TNoeudXML& element) {
  if (!FEtat || !element || element.Type() != TypeNoeudXML::Element) return;
  const TNoeudXML ancien = ElementDocument();
  if (ancien == element) return;
  TNoeudXML doc = Noeud();
  if (ancien) {
    // Noted before the removal, so that the new root takes the same place: between two comments it
    // stays between them. The old root has to go first, because InsererAvant refuses a second
    // element; an empty `apres` means at the end.
    const TNoeudXML apres = ancien.FrereSuivant();
    doc.RetirerFils(ancien);
    doc.InsererAvant(element, apres);
  } else {
    doc.AjouterFils(element);
  }
}

TNoeudXML TDocumentXML::CreerElement(const QString& nom) const {
  if (!FEtat) return {};
  // Created without a namespace; a prefix in `nom` stays part of the name. The node is recorded as
  // detached, so it is freed with the document if never inserted.
  xmlNodePtr n = xmlNewDocNode(FEtat->Doc, nullptr, X(nom.toUtf8()), nullptr);
  FEtat->Detaches.insert(n);
  return TNoeudXML(FEtat, n);
}

TNoeudXML TDocumentXML::CreerTexte(const QString& texte) const {
  if (!FEtat) return {};
  const QByteArray t = PourArbre(texte);
  xmlNodePtr n = xmlNewDocTextLen(FEtat->Doc, X(t), int(t.size()));
  FEtat->Detaches.insert(n);
  return TNoeudXML(FEtat, n);
}

TNoeudXML TDocumentXML::CreerCDATA(const QString& texte) const {
  if (!FEtat) return {};
  const QByteArray t = PourArbre(texte);
  xmlNodePtr n = xmlNewCDataBlock(FEtat->Doc, X(t), int(t.size()));
  FEtat->Detaches.insert(n);
  return TNoeudXML(FEtat, n);
}

TNoeudXML TDocumentXML::CreerCommentaire(const QString& texte) const {
  if (!FEtat) return {};
  xmlNodePtr n = xmlNewDocComment(FEtat->Doc, X(PourArbre(texte)));
  FEtat->Detaches.insert(n);
  return TNoeudXML(FEtat, n);
}

TNoeudXML TDocumentXML::CreerInstructionTraitement(const QString& cible, const QString& donnees) const {
  if (!FEtat) return {};
  // With "xml" as target, the node counts as the document's declaration once inserted at top
  // level, and its encoding then governs VersOctets.
  xmlNodePtr n = xmlNewDocPI(FEtat->Doc, X(cible.toUtf8()), X(donnees.toUtf8()));
  FEtat->Detaches.insert(n);
  return TNoeudXML(FEtat, n);
}

// Copies a node, usually from another document, since InsererAvant refuses foreign nodes. The
// source is left as it is, and the copy is detached until inserted.
TNoeudXML TDocumentXML::ImporterNoeud(const TNoeudXML& noeud, bool profond) const {
  if (!FEtat || !noeud.FNoeud || noeud.FNoeud->type == XML_DOCUMENT_NODE) return {};
  xmlNodePtr copie = xmlDocCopyNode(noeud.FNoeud, FEtat->Doc, profond ? 1 : 2);
  if (!copie) return {};
  FEtat->Detaches.insert(copie);
  return TNoeudXML(FEtat, copie);
}

QString TDocumentXML::Encodage() const { return FEtat ? EncodageDeDeclaration(FEtat->Doc) : QString(); }

QByteArray TDocumentXML::VersOctets() const {
  if (!FEtat) return {};
  return Serialiser(FEtat->Doc, reinterpret_cast<xmlNodePtr>(FEtat->Doc), Encodage());
}

QString TDocumentXML::VersTexte() const {
  if (!FEtat) return {};
  return QString::fromUtf8(Serialiser(FEtat->Doc, reinterpret_cast<xmlNodePtr>(FEtat->Doc), QStringLiteral("UTF-8")));
}

// The bytes are produced before the write begins, so an unknown encoding throws without the file
// being touched.
void TDocumentXML::Enregistrer(const QString& chemin) const { EcrireFichierAtomique(chemin, VersOctets()); }

namespace {

// Called by libxml2 for each error. The text is copied into the list, without the line break that
// ends libxml2's messages.
void CollecterErreur(void* donnees, xmlError* e) {
  if (!e || !e->message) return;
  static_cast<QList<TErreurXML>*>(donnees)->append(
      TErreurXML{e->line, e->int2, e->code, QString::fromUtf8(e->message).trimmed()});
}

QStringList TextesErreurs(const QList<TErreurXML>& erreurs) {
  QStringList textes;
  for (const TErreurXML& e : erreurs)
    textes.append(e.Ligne > 0 ? QStringLiteral("ligne %1 : %2").arg(e.Ligne).arg(e.Raison) : e.Raison);
  return textes;
}

// Takes over `parseur` and frees it. An empty list means the document is valid; a schema that
// cannot be read throws with its own errors joined.
QList<TErreurXML> Valider(xmlDocPtr doc, xmlSchemaParserCtxtPtr parseur, const QString& nomSchema) {
  QList<TErreurXML> erreursSchema;
  xmlSchemaSetParserStructuredErrors(parseur, CollecterErreur, &erreursSchema);
  xmlSchemaPtr schema = xmlSchemaParse(parseur);
  xmlSchemaFreeParserCtxt(parseur);
  if (!schema)
    throw EExceptionXML(Format(ChargerChaine(DocumentXML_RS_Schema),
                               {nomSchema, TextesErreurs(erreursSchema).join(QStringLiteral("; "))}));
  QList<TErreurXML> erreurs;
  xmlSchemaValidCtxtPtr valideur = xmlSchemaNewValidCtxt(schema);
  xmlSchemaSetValidStructuredErrors(valideur, CollecterErreur, &erreurs);
  const int r = xmlSchemaValidateDoc(valideur, doc);
  xmlSchemaFreeValidCtxt(valideur);
  xmlSchemaFree(schema);
  // Makes sure that a refusal, or an internal failure of the validator, never looks like the empty
  // list of a valid document.
  if (r != 0 && erreurs.isEmpty()) erreurs.append(TErreurXML{0, 0, r, QStringLiteral("document refusé par le schéma")});
  return erreurs;
}

}  // namespace

QStringList TDocumentXML::Valider(const QString& cheminSchema) const { return TextesErreurs(ValiderDetail(cheminSchema)); }

QList<TErreurXML> TDocumentXML::ValiderDetail(const QString& cheminSchema) const {
  if (!FEtat) return {};
  QFile f(cheminSchema);
  if (!f.open(QIODevice::ReadOnly))
    throw EExceptionXML(Format(ChargerChaine(DocumentXML_RS_FichierIntrouvable), {cheminSchema}));
  const QByteArray schema = f.readAll();
  InitialiserLibXml();
  TDocumentXML docSchema = DepuisOctets(schema, cheminSchema);
  // The schema's tree must outlive its use by the validator, which the local docSchema ensures.
  // The leading :: reaches the free function, hidden here by the member of the same name.
  return ::Valider(FEtat->Doc, xmlSchemaNewDocParserCtxt(docSchema.FEtat->Doc), cheminSchema);
}

// Same check with the schema already in memory; `nomSchema` serves as its address and appears in
// the error messages.
QStringList TDocumentXML::ValiderAvecSchema(const QByteArray& schema, const QString& nomSchema) const {
  if (!FEtat) return {};
  InitialiserLibXml();
  // The schema is read through our own parser: no entities, no network.
  TDocumentXML docSchema = DepuisOctets(schema, nomSchema);
  xmlSchemaParserCtxtPtr parseur = xmlSchemaNewDocParserCtxt(docSchema.FEtat->Doc);
  return TextesErreurs(::Valider(FEtat->Doc, parseur, nomSchema));
}
