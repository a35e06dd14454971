#pragma once
// TUtilitaireXML: XML routines over our document layer (libxml2): loading a
// file with a readable error, validating against an XML schema, the head of
// a file to write, node and attribute helpers, counting nodes, and the
// "file:///" URL of a path. Every operation that can fail answers an
// IErreurStatut: null on success, else a message with the status hex 84 (a
// file missing, that does not load, or that its schema refuses) or hex 44
// (any other failure); nothing is raised. The optional tracer receives the
// steps and the faults.
//
// Loading never resolves externals nor expands entities; validation uses the
// schema file given, never a location the document names.

#include <QList>
#include <QString>

#include "foundation/noyau/ClassesFinalisables.h"
#include "foundation/noyau/Guid.h"
#include "foundation/noyau/Interface.h"
#include "import/champsstd/ErreurStatut.h"
#include "platform/xml/DocumentXML.h"

class TCustomTraceur;

using PErreurStatut = IPtr<IErreurStatut>;

inline constexpr uint8_t StatutXMLFichier = 0x84;
inline constexpr uint8_t StatutXMLAutre = 0x44;

class TUtilitaireXML : public TClasseNonInstanciable {
 public:
  static PErreurStatut VerifierExistanceFichier(const QString& nomFichier);
  // The document is replaced by the file's on success, left as it was otherwise.
  static PErreurStatut ChargerXML(const QString& nomFichier, TDocumentXML& document, TCustomTraceur* traceur);
  // Validates a copy of the document, bound to the schema file, as its text reads back.
  static PErreurStatut ValiderXML(const TDocumentXML& document, const QString& fichierSchema,
                                  TCustomTraceur* traceur);
  // A new, empty document. The document model is the one of this program:
  // creation cannot fail; the vendor is not used. With `limiterAMSXML3Et4`
  // the list of document classes of the original platform is noted.
  static PErreurStatut GetXMLDocument(TDocumentXML& document, const QString& fournisseurDom, bool limiterAMSXML3Et4);
  // The classes of documents noted by GetXMLDocument, in the order they would be tried.
  static QList<TGUID> ClassesDocumentXML();

  // A new document whose declaration is version `version` and, when
  // `standalone`, standalone="yes".
  static TDocumentXML NouveauDocument(const QString& version, bool standalone);
  // Sets the document's version and encoding (keeping a standalone
  // declaration), creates the root element named `nomRacine` and answers it.
  static TNoeudXML InitialiserEnteteFichierExport(TDocumentXML& document, const QString& nomRacine,
                                                  const QString& versionXML, const QString& encodage);

  static PErreurStatut AjouterXMLNode(TNoeudXML noeud, const QString& nom, TNoeudXML& resultat);
  static PErreurStatut AjouterXMLNodeAttribut(TNoeudXML noeud, const QString& nom, const QString& valeur);
  static PErreurStatut AjouterXMLNodeElement(TNoeudXML noeud, const QString& nom, const QString& valeur);
  // Empty when the node has no such attribute.
  static QString GetXMLAttributValue(const TNoeudXML& noeud, const QString& nomAttribut);
  static PErreurStatut SupprimerNode(TNoeudXML noeud);
  // Adds to `nombre` the attributes and nodes beneath; a node whose only
  // child is text counts its attributes only. Always null.
  static PErreurStatut GetNombreTotalNoeudFils(const TNoeudXML& noeud, int32_t& nombre);

  // "file:///" and the path's segments, each in UTF-8 with every character
  // but RFC 3986's unreserved ones (and "/" between segments) as %XX; the
  // extension stays at the end unescaped.
  static QString Fichier2Url(const QString& chemin);

  // The error result of a status.
  static PErreurStatut Statut(const QString& message, uint8_t statut);
};
