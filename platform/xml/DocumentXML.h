#pragma once
// Our XML document object model, over libxml2.
//
// TDocumentXML owns a document; TNoeudXML is a light handle on one of its
// nodes (element, attribute, text, CDATA, comment, processing instruction,
// the document itself) that keeps the document alive. Nodes taken out of the
// tree stay valid until the document goes. Adjacent text nodes are never
// merged: what is inserted stays a node of its own.
//
// Reading is safe for outside input: no network access, no external entity
// or DTD loading, and a document that declares entities is refused, so an
// entity bomb cannot expand. Failures raise EExceptionXML with the line and
// column.
//
// The XML declaration is the processing instruction "xml" at the head of the
// document, as in a DOM that keeps it as a node: a parsed document with a
// declaration has it, and its encoding is the one written on saving (UTF-8
// when there is none). Top-level nodes are written one a line. Line breaks
// are LF in the tree (as the parser leaves them, and as CR LF given to the
// tree becomes) and CR LF in what is written.
// Not thread-safe: one document is used by one thread at a time.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "foundation/noyau/Exceptions.h"

struct _xmlNode;

// What the parser or the validator said of one fault: its line (0 when
// unknown), column, libxml2 error code and reason.
struct TErreurXML {
  int Ligne = 0;
  int Colonne = 0;
  int Code = 0;
  QString Raison;
};

class EExceptionXML : public TExceptionDerivee<EExceptionXML, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EExceptionXML";
  // A fault of the parser: the message names the line and column.
  EExceptionXML(QString message, TErreurXML detail)
      : TExceptionDerivee(std::move(message)), FDetail(std::move(detail)) {}
  // Empty reason and line 0 when the failure is not the parser's.
  const TErreurXML& Detail() const { return FDetail; }

 private:
  TErreurXML FDetail;
};

// The DOM's node type numbers.
enum class TypeNoeudXML {
  Autre = 0,
  Element = 1,
  Attribut = 2,
  Texte = 3,
  CDATA = 4,
  InstructionTraitement = 7,
  Commentaire = 8,
  Document = 9,
};

class TDocumentXML;
namespace detail {
struct TEtatDocumentXML;
}

class TNoeudXML {
 public:
  TNoeudXML() = default;

  bool EstNul() const { return FNoeud == nullptr; }
  explicit operator bool() const { return FNoeud != nullptr; }
  friend bool operator==(const TNoeudXML& a, const TNoeudXML& b) { return a.FNoeud == b.FNoeud; }

  TypeNoeudXML Type() const;
  // nodeName: the tag or attribute name, "#text", "#cdata-section", "#comment", "#document", the PI target.
  QString Nom() const;
  // nodeValue: the content of a text, CDATA, comment, PI or attribute; empty for an element or document.
  QString Valeur() const;
  void DefinirValeur(const QString& valeur);
  // textContent: the concatenated text below the node.
  QString Texte() const;
  // Replaces the children of an element by one text node (none for an empty text).
  void DefinirTexte(const QString& texte);

  TNoeudXML Parent() const;
  TNoeudXML PremierFils() const;
  TNoeudXML DernierFils() const;
  TNoeudXML FrerePrecedent() const;
  TNoeudXML FrereSuivant() const;
  QList<TNoeudXML> Fils() const;
  int NombreFils() const;
  TNoeudXML Fils(int index) const;  // null when out of range
  TDocumentXML Document() const;

  // Tree changes. The node must come from the same document (see
  // TDocumentXML::ImporterNoeud); it is first taken from where it was.
  TNoeudXML AjouterFils(const TNoeudXML& noeud);
  // Before `reference` (a child of this node), or at the end when it is null.
  TNoeudXML InsererAvant(const TNoeudXML& noeud, const TNoeudXML& reference);
  TNoeudXML RetirerFils(const TNoeudXML& noeud);
  TNoeudXML Cloner(bool profond) const;

  // Attributes of an element.
  bool AAttribut(const QString& nom) const;
  std::optional<QString> Attribut(const QString& nom) const;
  void DefinirAttribut(const QString& nom, const QString& valeur);
  void SupprimerAttribut(const QString& nom);
  QList<TNoeudXML> Attributs() const;

  // XPath from this node. A malformed expression raises EExceptionXML.
  QList<TNoeudXML> SelectionnerNoeuds(const QString& chemin) const;
  // The same with namespace prefixes declared for the expression (prefix, URI).
  QList<TNoeudXML> SelectionnerNoeuds(const QString& chemin, const QList<QPair<QString, QString>>& espaces) const;
  TNoeudXML SelectionnerNoeud(const QString& chemin) const;
  TNoeudXML SelectionnerNoeud(const QString& chemin, const QList<QPair<QString, QString>>& espaces) const;

  // The node and what is below it, as XML text.
  QString XML() const;

 private:
  friend class TDocumentXML;
  TNoeudXML(std::shared_ptr<detail::TEtatDocumentXML> doc, _xmlNode* noeud);
  TNoeudXML Envelopper(_xmlNode* noeud) const;

  std::shared_ptr<detail::TEtatDocumentXML> FDoc;
  _xmlNode* FNoeud = nullptr;
};

class TDocumentXML {
 public:
  TDocumentXML() = default;  // null
  static TDocumentXML Nouveau();
  // Parses a text (its own encoding declaration is ignored: the text is Unicode already).
  static TDocumentXML DepuisTexte(const QString& texte);
  // Parses bytes in the encoding they declare.
  static TDocumentXML DepuisOctets(const QByteArray& octets, const QString& nomSource = QString());
  static TDocumentXML DepuisFichier(const QString& chemin);

  bool EstNul() const { return !FEtat; }
  TNoeudXML Noeud() const;  // the document node
  TNoeudXML ElementDocument() const;
  // Sets or replaces the document element.
  void DefinirElementDocument(const TNoeudXML& element);

  TNoeudXML CreerElement(const QString& nom) const;
  TNoeudXML CreerTexte(const QString& texte) const;
  TNoeudXML CreerCDATA(const QString& texte) const;
  TNoeudXML CreerCommentaire(const QString& texte) const;
  TNoeudXML CreerInstructionTraitement(const QString& cible, const QString& donnees) const;
  // A copy of a node of another document, ready to be inserted here.
  TNoeudXML ImporterNoeud(const TNoeudXML& noeud, bool profond) const;

  QString Encodage() const;  // from the declaration; "UTF-8" when there is none
  QByteArray VersOctets() const;
  QString VersTexte() const;
  // Written to a temporary file, flushed, then renamed over the old one.
  void Enregistrer(const QString& chemin) const;

  // XSD validation: the messages of the failures, empty when valid.
  // A schema that cannot be read raises EExceptionXML.
  QStringList Valider(const QString& cheminSchema) const;
  QStringList ValiderAvecSchema(const QByteArray& schema, const QString& nomSchema = QString()) const;
  // The same failures with their lines, codes and reasons. Only the schema
  // given is used: the document's xsi:schemaLocation is never followed.
  QList<TErreurXML> ValiderDetail(const QString& cheminSchema) const;

 private:
  friend class TNoeudXML;
  explicit TDocumentXML(std::shared_ptr<detail::TEtatDocumentXML> etat) : FEtat(std::move(etat)) {}
  std::shared_ptr<detail::TEtatDocumentXML> FEtat;
};
