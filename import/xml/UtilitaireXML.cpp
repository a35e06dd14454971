/*
 * Wraps the XML document layer so that loading, validation and node edits answer a status object,
 * with null meaning success, because the exceptions raised below are caught and turned into a
 * message and a code here. Loading checks that the file exists, parses it, and hands over the
 * document only after the parse succeeds. Validation works on a serialised copy tied to the
 * schema, so the caller's document is not modified. Export goes from the declaration to the root
 * element and then to the Ajouter helpers, which attach children to the node they are given. The
 * only state kept between calls is the mutex-guarded list of document classes.
 */
#include "import/xml/UtilitaireXML.h"

#include <QFileInfo>
#include <QUrl>
#include <mutex>

#include "foundation/dates/Format.h"
#include "foundation/journal/Traceur.h"
#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(UtilitaireXML_RS_FichierIntrouvable,
               "Le fichier %s n'existe pas ou ne se trouve pas dans ce répertoire.");
RESOURCESTRING(UtilitaireXML_RS_ErreurChargement, "Erreur lors du chargement du fichier : %s à la ligne %d");
RESOURCESTRING(UtilitaireXML_RS_ErreurValidation, "Le fichier n'est pas valide : %s à la ligne %d");

namespace {

const QString EspaceInstanceSchema = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString TexteInitialisationEchouee = QStringLiteral("L'initialisation du document a échoué");

void Tracer(TCustomTraceur* traceur, const QString& texte) {
  if (traceur) traceur->TracerChaine(texte);
}

void TracerErreurXML(TCustomTraceur* traceur, const QString& formatLigne, const TErreurXML& e) {
  if (!traceur) return;
  traceur->TracerChaine(Format(formatLigne, {e.Ligne}));
  traceur->TracerChaine(Format(QStringLiteral("Raison %s"), {e.Raison}));
  traceur->TracerChaine(Format(QStringLiteral("Code %d "), {e.Code}));
}

std::mutex& VerrouClassesDocument() {
  static std::mutex verrou;
  return verrou;
}

// A static inside a function is built on first use, so callers do not depend on the initialisation
// order of globals. The reference gives access to the shared list itself, so VerrouClassesDocument
// must be held while using it.
QList<TGUID>& ClassesDocument() {
  static QList<TGUID> classes;
  return classes;
}

// The schema named by the element's xsi attribute; empty when none.
QString ReferenceSchema(const TNoeudXML& element) {
  for (const TNoeudXML& attribut : element.Attributs()) {
    const QString nom = attribut.Nom();
    // Testing the end of the name accepts whatever prefix is bound to the schema instance
    // namespace. Both tests are needed: the comparison is case-sensitive, and
    // "noNamespaceSchemaLocation" ends in "SchemaLocation" with a capital S, which the second test
    // does not match.
    if (nom.endsWith(QLatin1String("noNamespaceSchemaLocation")) || nom.endsWith(QLatin1String("schemaLocation")))
      return attribut.Valeur();
  }
  return QString();
}

TNoeudXML Declaration(const TDocumentXML& document) {
  for (const TNoeudXML& noeud : document.Noeud().Fils())
    if (noeud.Type() == TypeNoeudXML::InstructionTraitement && noeud.Nom() == QLatin1String("xml")) return noeud;
  return {};
}

// Rebuilds the whole declaration text, so an encoding or standalone mark that is not passed in
// disappears. XML fixes the order: version, then encoding, then standalone. "1.0", "UTF-8" and
// true give version="1.0" encoding="UTF-8" standalone="yes".
void DefinirDeclaration(TDocumentXML& document, const QString& version, const QString& encodage, bool standalone) {
  QString donnees = QStringLiteral("version=\"%1\"").arg(version);
  if (!encodage.isEmpty()) donnees += QStringLiteral(" encoding=\"%1\"").arg(encodage);
  if (standalone) donnees += QStringLiteral(" standalone=\"yes\"");
  if (TNoeudXML declaration = Declaration(document)) {
    declaration.DefinirValeur(donnees);
    return;
  }
  // XML allows nothing before its declaration, hence the insertion ahead of the first child rather
  // than an append.
  TNoeudXML racine = document.Noeud();
  racine.InsererAvant(document.CreerInstructionTraitement(QStringLiteral("xml"), donnees), racine.PremierFils());
}

// Binds the document to the schema file, as its own xsi attributes would.
void AttacherSchema(TDocumentXML& document, const QString& fichierSchema) {
  const TDocumentXML schema = TDocumentXML::DepuisFichier(fichierSchema);
  const QString espaceCible = schema.ElementDocument().Attribut(QStringLiteral("targetNamespace")).value_or(QString());
  TNoeudXML element = document.ElementDocument();
  if (!element) throw EExceptionXML(QStringLiteral("document sans élément"));
  const QString reference = ReferenceSchema(element);
  if (reference == fichierSchema) return;
  // A root that already names a schema is taken to have its namespaces declared, so only its
  // location attribute is rewritten below.
  if (reference.isEmpty()) {
    if (!espaceCible.isEmpty()) element.DefinirAttribut(QStringLiteral("xmlns"), espaceCible);
    element.DefinirAttribut(QStringLiteral("xmlns:xsi"), EspaceInstanceSchema);
  }
  if (!espaceCible.isEmpty())
    element.DefinirAttribut(QStringLiteral("xsi:schemaLocation"),
                            espaceCible + u' ' + TUtilitaireXML::Fichier2Url(fichierSchema));
  else
    element.DefinirAttribut(QStringLiteral("xsi:noNamespaceSchemaLocation"), fichierSchema);
}

}  // namespace

PErreurStatut TUtilitaireXML::Statut(const QString& message, uint8_t statut) {
  return PErreurStatut(Creer<TErreurStatut>(message, statut));
}

PErreurStatut TUtilitaireXML::VerifierExistanceFichier(const QString& nomFichier) {
  // A directory of that name fails this test too, and gets the same message as a missing file.
  if (QFileInfo(nomFichier).isFile()) return nullptr;
  return Statut(Format(ChargerChaine(UtilitaireXML_RS_FichierIntrouvable), {nomFichier}), StatutXMLFichier);
}

PErreurStatut TUtilitaireXML::ChargerXML(const QString& nomFichier, TDocumentXML& document, TCustomTraceur* traceur) {
  if (PErreurStatut erreur = VerifierExistanceFichier(nomFichier)) {
    Tracer(traceur, erreur->GetMessage());
    Tracer(traceur, TexteInitialisationEchouee);
    return erreur;
  }
  try {
    // The assignment takes place only once DepuisFichier has returned, so a parse that raises
    // leaves the caller's document untouched.
    document = TDocumentXML::DepuisFichier(nomFichier);
    return nullptr;
  } catch (const EExceptionXML& e) {
    const TErreurXML& detail = e.Detail();
    // With a parser reason, the status carries the real line and the trace also gets the code.
    // Without one, only the exception's message is known and the line is reported as 0.
    if (!detail.Raison.isEmpty()) {
      TracerErreurXML(traceur, QStringLiteral("ErreurStatut ligne %d"), detail);
      return Statut(Format(ChargerChaine(UtilitaireXML_RS_ErreurChargement), {detail.Raison, detail.Ligne}),
                    StatutXMLFichier);
    }
    const QString message = Format(ChargerChaine(UtilitaireXML_RS_ErreurChargement), {e.Message(), 0});
    Tracer(traceur, message);
    return Statut(message, StatutXMLFichier);
  } catch (const Exception& e) {
    const QString message = Format(ChargerChaine(UtilitaireXML_RS_ErreurChargement), {e.Message(), 0});
    Tracer(traceur, message);
    return Statut(message, StatutXMLFichier);
  }
}

PErreurStatut TUtilitaireXML::ValiderXML(const TDocumentXML& document, const QString& fichierSchema,
                                         TCustomTraceur* traceur) {
  try {
    // The result is held back until the document has been copied, so a document that cannot be
    // written and read again is reported first, with StatutXMLAutre, even when the schema file is
    // missing too.
    const PErreurStatut absent = VerifierExistanceFichier(fichierSchema);
    TDocumentXML copie = TDocumentXML::DepuisTexte(document.VersTexte());
    if (absent) {
      Tracer(traceur, absent->GetMessage());
      return absent;
    }
    try {
      AttacherSchema(copie, fichierSchema);
    } catch (const Exception& e) {
      Tracer(traceur, QStringLiteral("Le schéma n'a pas pu étre ajouté"));
      // The status names only the class of the exception; its message is neither returned nor
      // traced.
      return Statut(QStringLiteral("Statut dans l'ajout du schema : ") + QString::fromUtf8(e.ClassName()),
                    StatutXMLAutre);
    }
    // Written and read again, as a file of it would be.
    const TDocumentXML relu = TDocumentXML::DepuisTexte(copie.VersTexte());
    const QList<TErreurXML> erreurs = relu.ValiderDetail(fichierSchema);
    if (!erreurs.isEmpty()) {
      // Only the first error is traced and returned, however many the schema finds.
      const TErreurXML& premiere = erreurs.front();
      TracerErreurXML(traceur, QStringLiteral("Erreur ligne %d"), premiere);
      return Statut(Format(ChargerChaine(UtilitaireXML_RS_ErreurValidation), {premiere.Raison, premiere.Ligne}),
                    StatutXMLFichier);
    }
    Tracer(traceur, QStringLiteral("Validé par le schéma : ") + ReferenceSchema(relu.ElementDocument()));
    return nullptr;
  } catch (const Exception& e) {
    const QString message = Format(ChargerChaine(UtilitaireXML_RS_ErreurChargement), {e.Message(), 0});
    Tracer(traceur, message);
    return Statut(message, StatutXMLAutre);
  }
}

PErreurStatut TUtilitaireXML::GetXMLDocument(TDocumentXML& document, const QString&, bool limiterAMSXML3Et4) {
  if (limiterAMSXML3Et4) {
    // The list is replaced, not extended, so repeated calls do not make it grow, and a call with
    // false leaves an earlier list in place.
    const std::lock_guard<std::mutex> garde(VerrouClassesDocument());
    ClassesDocument() = {"{88D96A05-F192-11D4-A65F-0040963251E5}"_guid, "{88D969C0-F192-11D4-A65F-0040963251E5}"_guid,
                         "{F5078F32-C551-11D3-89B9-0000F81FE221}"_guid};
  }
  document = TDocumentXML::Nouveau();
  return nullptr;
}

QList<TGUID> TUtilitaireXML::ClassesDocumentXML() {
  const std::lock_guard<std::mutex> garde(VerrouClassesDocument());
  // The returned copy is made before the lock is released, so a caller can go through it while
  // another thread replaces the list.
  return ClassesDocument();
}

TDocumentXML TUtilitaireXML::NouveauDocument(const QString& version, bool standalone) {
  TDocumentXML document = TDocumentXML::Nouveau();
  DefinirDeclaration(document, version, QString(), standalone);
  return document;
}

TNoeudXML TUtilitaireXML::InitialiserEnteteFichierExport(TDocumentXML& document, const QString& nomRacine,
                                                         const QString& versionXML, const QString& encodage) {
  if (document.EstNul()) document = TDocumentXML::Nouveau();
  // The standalone mark has to be read before DefinirDeclaration runs, because that call rewrites
  // the declaration from its arguments alone.
  const TNoeudXML declaration = Declaration(document);
  const bool standalone = declaration && declaration.Valeur().contains(QLatin1String("standalone=\"yes\""));
  DefinirDeclaration(document, versionXML, encodage, standalone);
  TNoeudXML racine = document.CreerElement(nomRacine);
  document.DefinirElementDocument(racine);
  return racine;
}

// The parent is taken by value, so a caller may pass the same variable as parent and as result:
// clearing resultat first does not lose the parent. On failure resultat is a null node.
PErreurStatut TUtilitaireXML::AjouterXMLNode(TNoeudXML noeud, const QString& nom, TNoeudXML& resultat) {
  resultat = TNoeudXML();
  try {
    if (noeud.EstNul() || nom.isEmpty()) throw EExceptionXML(nom);
    resultat = noeud.AjouterFils(noeud.Document().CreerElement(nom));
    return nullptr;
  } catch (const Exception&) {
    resultat = TNoeudXML();
    return Statut(Format(QStringLiteral("L'ajout du noeud %s à échoué"), {nom}), StatutXMLAutre);
  }
}

PErreurStatut TUtilitaireXML::AjouterXMLNodeAttribut(TNoeudXML noeud, const QString& nom, const QString& valeur) {
  try {
    // Raising here sends a wrong node type or an empty name down the same path as a failure of the
    // document layer, so both give one message.
    if (noeud.Type() != TypeNoeudXML::Element || nom.isEmpty()) throw EExceptionXML(nom);
    noeud.DefinirAttribut(nom, valeur);
    return nullptr;
  } catch (const Exception&) {
    return Statut(Format(QStringLiteral("L'ajout de l'attribut %s à échoué"), {nom}), StatutXMLAutre);
  }
}

PErreurStatut TUtilitaireXML::AjouterXMLNodeElement(TNoeudXML noeud, const QString& nom, const QString& valeur) {
  try {
    if (noeud.EstNul() || nom.isEmpty()) throw EExceptionXML(nom);
    TNoeudXML element = noeud.AjouterFils(noeud.Document().CreerElement(nom));
    element.DefinirTexte(valeur);
    return nullptr;
  } catch (const Exception&) {
    return Statut(Format(QStringLiteral("L'ajout de l'element %s à échoué"), {nom}), StatutXMLAutre);
  }
}

QString TUtilitaireXML::GetXMLAttributValue(const TNoeudXML& noeud, const QString& nomAttribut) {
  // An attribute that is absent and one that is present but empty give the same answer.
  return noeud.Attribut(nomAttribut).value_or(QString());
}

PErreurStatut TUtilitaireXML::SupprimerNode(TNoeudXML noeud) {
  try {
    TNoeudXML parent = noeud.Parent();
    // Removal goes through the parent, so a node that has none, such as a detached one, is
    // refused.
    if (parent.EstNul()) throw EExceptionXML(noeud.Nom());
    parent.RetirerFils(noeud);
    return nullptr;
  } catch (const Exception&) {
    return Statut(Format(QStringLiteral("La suppression de l'element %s à échoué"), {noeud.Nom()}), StatutXMLAutre);
  }
}

PErreurStatut TUtilitaireXML::GetNombreTotalNoeudFils(const TNoeudXML& noeud, int32_t& nombre) {
  nombre += int32_t(noeud.Attributs().size());
  const QList<TNoeudXML> fils = noeud.Fils();
  // Text that is the sole child counts as the node's value, but text beside other nodes is
  // counted. For <a x="1"><b>t</b><c/></a> the total is 3: the attribute x, then b and c; the text
  // in b adds nothing.
  if (fils.size() == 1 && fils.front().Type() == TypeNoeudXML::Texte) return nullptr;
  nombre += int32_t(fils.size());
  for (const TNoeudXML& f : fils) {
    // The count is added to whatever nombre already holds, so the outer caller must set it to 0
    // first; here each child starts from its own zero.
    int32_t dessous = 0;
    GetNombreTotalNoeudFils(f, dessous);
    nombre += dessous;
  }
  return nullptr;
}

QString TUtilitaireXML::Fichier2Url(const QString& chemin) {
  QString complet = chemin;
  complet.replace(u'\\', u'/');
  const bool lecteur = complet.size() >= 2 && complet[1] == u':' && complet[0].isLetter();
  // A path with a drive letter is kept as written; any other is made absolute from the current
  // directory.
  if (!lecteur) complet = QFileInfo(complet).absoluteFilePath();
  // The extension: from the last dot of the name.
  QString extension;
  const qsizetype point = complet.lastIndexOf(u'.');
  // The comparison with the last slash keeps a dot in a folder name from being taken for an
  // extension: "/a.b/c" has none. Without any dot, point is -1 and the test fails as well.
  if (point > complet.lastIndexOf(u'/')) {
    extension = complet.mid(point);
    complet.truncate(point);
  }
  QString resultat;
  if (lecteur) {
    resultat = complet.left(2);
    complet = complet.mid(2);
  }
  QStringList segments;
  if (!resultat.isEmpty()) segments << resultat;
  for (const QString& partie : complet.split(u'/', Qt::SkipEmptyParts))
    segments << QString::fromLatin1(QUrl::toPercentEncoding(partie));
  return QStringLiteral("file:///") + segments.join(u'/') + extension;
}
