/*
 * Two start-up checks, one for the operating system version and one for the XML layer, each
 * reporting failure by throwing an Exception with a resource text. The version check splits
 * reading, judging and raising: an optional record goes in, MessageExigenceSysteme turns it into a
 * message, and an empty message means accepted. The XML check runs a round trip through memory and
 * replaces whatever went wrong with one general message.
 */
#include "desktop/VerificationsSysteme.h"

#include <QDesktopServices>
#include <QUrl>

#include "foundation/noyau/ChainesRessource.h"
#include "foundation/noyau/Exceptions.h"
#include "platform/xml/DocumentXML.h"

RESOURCESTRING(Verifications_RS_XPSP3, "Ce programme nécessite au minimum Windows XP Service Pack 3");
RESOURCESTRING(Verifications_RS_XP64SP2, "Ce programme nécessite au minimum Windows XP 64 bits Service Pack 2");
RESOURCESTRING(Verifications_RS_2003SP2, "Ce programme nécessite au minimum Windows 2003 serveur Service Pack 2");
RESOURCESTRING(Verifications_RS_PageAide, "https://www.brenmoor.example/aide/configuration-requise");
RESOURCESTRING(Verifications_RS_XMLIntrouvable,
               "Microsoft XML Core Services (MSXML) est introuvable ou trop ancien.\r\n"
               "Veuillez exécuter les mises à jour Windows (y compris les mises à jour facultatives) ou "
               "télécharger une version plus récente de MSXML sur le site de Microsoft.");
RESOURCESTRING(Verifications_RS_IDOMNodeSelect, "Erreur IDOMNodeSelect");

namespace {
const QString EspaceEssai = QStringLiteral("urn:brenmoor:verification");
const QString ValeurEssai = QStringLiteral("valeur");
}  // namespace

QString MessageExigenceSysteme(const TypeVersionSysteme& version) {
  // Folds the version into one number for the thresholds below: 5.1 gives 51, 6.0 gives 60 and
  // 10.0 gives 100, so versions from 6.0 up match no case.
  const int v = version.Majeure * 10 + version.Mineure;
  // Ordinal comparison: an empty text orders before any other.
  if (v <= 50) return ChargerChaine(Verifications_RS_XPSP3);
  // With 5.1, "" and "Service Pack 2" both order before "Service Pack 3" and are refused; an equal
  // text compares as 0 and passes.
  if (v == 51 && QString::compare(version.ServicePack, QStringLiteral("Service Pack 3"), Qt::CaseSensitive) < 0)
    return ChargerChaine(Verifications_RS_XPSP3);
  if (v == 52 && QString::compare(version.ServicePack, QStringLiteral("Service Pack 2"), Qt::CaseSensitive) < 0)
    return ChargerChaine(version.TypeProduit == 1 ? Verifications_RS_XP64SP2 : Verifications_RS_2003SP2);
  return QString();
}

std::optional<TypeVersionSysteme> LireVersionSysteme() { return std::nullopt; }

void VerifierVersionSysteme(const std::optional<TypeVersionSysteme>& version) {
  // An unreadable version is accepted, so LireVersionSysteme returning nullopt lets the program
  // start.
  if (!version) return;
  const QString message = MessageExigenceSysteme(*version);
  if (message.isEmpty()) return;
  // The page must be opened before the throw, which leaves the function.
  QDesktopServices::openUrl(QUrl(ChargerChaine(Verifications_RS_PageAide)));
  throw Exception(message);
}

void ControlerBibliothequeXML() {
  TDocumentXML doc = TDocumentXML::Nouveau();
  doc.Noeud().AjouterFils(
      doc.CreerInstructionTraitement(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
  TNoeudXML racine = doc.CreerElement(QStringLiteral("racine"));
  doc.DefinirElementDocument(racine);
  TNoeudXML element = doc.CreerElement(QStringLiteral("element"));
  element.DefinirAttribut(QStringLiteral("xmlns"), EspaceEssai);
  element.DefinirTexte(ValeurEssai);
  racine.AjouterFils(element);
  // Through memory and back: the namespace is the parser's own from here on.
  const TDocumentXML relu = TDocumentXML::DepuisOctets(doc.VersOctets());
  // The prefix belongs to the query alone: the document declares its namespace without one, and
  // the two meet through the same URI.
  const TNoeudXML noeud =
      relu.Noeud().SelectionnerNoeud(QStringLiteral("//truc:element/text()"), {{QStringLiteral("truc"), EspaceEssai}});
  if (noeud && noeud.Valeur() == ValeurEssai) return;
  // The search by local name is tried only when a node was found with another text; no node at all
  // goes straight to the error.
  if (noeud) {
    const TNoeudXML parNom = relu.Noeud().SelectionnerNoeud(QStringLiteral("//*[local-name()='element']/text()"));
    if (parNom && parNom.Valeur() == ValeurEssai) return;
  }
  throw Exception(ChargerChaine(Verifications_RS_IDOMNodeSelect));
}

void VerifierBibliothequeXML() {
  // The selection error is replaced too, so callers wanting the precise cause must call
  // ControlerBibliothequeXML directly.
  try {
    ControlerBibliothequeXML();
  } catch (const std::exception&) {
    throw Exception(ChargerChaine(Verifications_RS_XMLIntrouvable));
  }
}
