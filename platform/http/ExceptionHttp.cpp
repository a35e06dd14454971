/*
 * Turns a WinHTTP error code into the French message that EExceptionWinhttp carries. The public
 * constructor asks TexteDuCode() for a text, which tries MessageSysteme() and then TexteDeRepli();
 * MessageEchec() wraps that text with the code, and the result goes to the base class. AvecTexte()
 * skips both lookups and has the caller's own text wrapped instead.
 */
#include "platform/http/ExceptionHttp.h"

#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"

RESOURCESTRING(ClientHttp_RS_EchecRequete, "Échec de la requête http");
// The indexes tie %0 to the code and %1 to the text, in the order MessageEchec() passes them. A
// reworded string may swap their places but must keep both indexes and their types.
RESOURCESTRING(ClientHttp_RS_EchecRequeteCode, "Échec de la requête http (0x%0:.8x) : %1:s");
RESOURCESTRING(ClientHttp_RS_ErreurNonPrecisee, "Erreur non précisée.");
// Fallback texts of a few codes.
RESOURCESTRING(ClientHttp_RS_EnteteInvalide, "Entête HTTP invalide.");
RESOURCESTRING(ClientHttp_RS_ProxyIntrouvable, "Auncun proxy n'a pu être localisé pour l'URL spécifiée.");
RESOURCESTRING(ClientHttp_RS_CertificatSansCle,
               "Le contexte pour le certificat SSL client ne dispose pas d'une clé privée associée.");
RESOURCESTRING(
    ClientHttp_RS_CleCertificatInaccessible,
    "L'application n'a pas les privilèges requis pour accéder à la clé privée associée au certificat client.");
// Our table of WinHTTP messages.
RESOURCESTRING(ClientHttp_RS_DelaiDepasse, "Le délai d'attente de l'opération a expiré.");
RESOURCESTRING(ClientHttp_RS_ErreurInterne, "Une erreur interne s'est produite.");
RESOURCESTRING(ClientHttp_RS_UrlInvalide, "L'URL n'est pas valide.");
RESOURCESTRING(ClientHttp_RS_SchemaNonReconnu,
               "Le schéma de l'URL n'a pas pu être reconnu ou n'est pas pris en charge.");
RESOURCESTRING(ClientHttp_RS_NomNonResolu, "Le nom ou l'adresse du serveur n'a pas pu être résolu.");
RESOURCESTRING(ClientHttp_RS_OperationAnnulee, "L'opération a été annulée.");
RESOURCESTRING(ClientHttp_RS_ConnexionImpossible, "Impossible d'établir une connexion avec le serveur.");
RESOURCESTRING(ClientHttp_RS_ConnexionInterrompue, "La connexion avec le serveur a été réinitialisée ou interrompue.");
RESOURCESTRING(ClientHttp_RS_CertificatClientRequis, "Le serveur demande un certificat client.");
RESOURCESTRING(ClientHttp_RS_ReponseInvalide, "La réponse du serveur n'est pas valide.");
RESOURCESTRING(ClientHttp_RS_RedirectionEchouee, "La redirection a échoué.");
RESOURCESTRING(ClientHttp_RS_EchecSecurite,
               "Une erreur de sécurité s'est produite : le certificat du serveur n'a pas pu être vérifié.");
RESOURCESTRING(ClientHttp_RS_ReponseTropGrande, "La réponse dépasse la taille maximale acceptée.");

namespace {

// Null means this table has no text for the code, which sends TexteDuCode() on to TexteDeRepli().
// A new code without a case in either function ends up as "Erreur non précisée.".
const TChaineRessource* MessageSysteme(uint32_t code) {
  using namespace CodesWinHttp;
  switch (code) {
    case DelaiDepasse: return &ClientHttp_RS_DelaiDepasse;
    case ErreurInterne: return &ClientHttp_RS_ErreurInterne;
    case UrlInvalide: return &ClientHttp_RS_UrlInvalide;
    case SchemaNonReconnu: return &ClientHttp_RS_SchemaNonReconnu;
    case NomNonResolu: return &ClientHttp_RS_NomNonResolu;
    case OperationAnnulee: return &ClientHttp_RS_OperationAnnulee;
    case ConnexionImpossible: return &ClientHttp_RS_ConnexionImpossible;
    case ConnexionInterrompue: return &ClientHttp_RS_ConnexionInterrompue;
    case CertificatClientRequis: return &ClientHttp_RS_CertificatClientRequis;
    case ReponseInvalide: return &ClientHttp_RS_ReponseInvalide;
    case RedirectionEchouee: return &ClientHttp_RS_RedirectionEchouee;
    case EchecSecurite: return &ClientHttp_RS_EchecSecurite;
    case ReponseTropGrande: return &ClientHttp_RS_ReponseTropGrande;
    default: return nullptr;
  }
}

// The default case keeps the result from ever being null, which is what lets TexteDuCode()
// dereference it unchecked.
const TChaineRessource* TexteDeRepli(uint32_t code) {
  using namespace CodesWinHttp;
  switch (code) {
    case EnteteInvalide: return &ClientHttp_RS_EnteteInvalide;
    case ProxyIntrouvable: return &ClientHttp_RS_ProxyIntrouvable;
    case CertificatSansCle: return &ClientHttp_RS_CertificatSansCle;
    case CleCertificatInaccessible: return &ClientHttp_RS_CleCertificatInaccessible;
    default: return &ClientHttp_RS_ErreurNonPrecisee;
  }
}

// Code 0 drops `texte` entirely, even one given to AvecTexte(). Another code is padded to eight
// hexadecimal digits: 12002 is 2EE2, so four zeros come before it.
QString MessageEchec(uint32_t code, const QString& texte) {
  if (code == 0) return ChargerChaine(ClientHttp_RS_EchecRequete);
  return Format(ChargerChaine(ClientHttp_RS_EchecRequeteCode), {code, texte});
}

}  // namespace

// For example, 12002 is found in the first table, 12153 only in the second, and 0 in neither.
QString EExceptionWinhttp::TexteDuCode(uint32_t code) {
  if (const TChaineRessource* systeme = MessageSysteme(code)) return ChargerChaine(*systeme);
  return ChargerChaine(*TexteDeRepli(code));
}

// The message depends on the code alone; `detail` is kept beside it in FDetail and does not alter
// it.
EExceptionWinhttp::EExceptionWinhttp(uint32_t code, QString detail)
    : TExceptionDerivee(MessageEchec(code, TexteDuCode(code))), FCode(code), FDetail(std::move(detail)) {}

// The unnamed bool only sets this overload apart from the public constructor, whose second
// argument is a QString too but means the detail. Here FDetail stays empty.
EExceptionWinhttp::EExceptionWinhttp(uint32_t code, const QString& texte, bool)
    : TExceptionDerivee(MessageEchec(code, texte)), FCode(code) {}

EExceptionWinhttp EExceptionWinhttp::AvecTexte(uint32_t code, const QString& texte) {
  return EExceptionWinhttp(code, texte, true);
}
