/*
 * Sends SMS and reads back their state by exchanging XML documents with a web service over HTTP.
 * Each operation builds its request in FXMLDoc with EcrireEntete and one of the Ajouter methods,
 * then TraiterRequete posts it and puts the answer in the same FXMLDoc, where LaReponseEstOK and
 * LireSMSReponse look for it. That shared member makes the order of the calls binding. The base
 * class runs the operations; the V20 and V30 classes supply the header, the elements and the
 * version check. The common options choose the server, and whether requests are sent and traced.
 */
#include "messaging/sms/GestionnaireSMS.h"

#include <QRegularExpression>
#include <algorithm>
#include <atomic>

#include "desktop/OptionsCommunProduits.h"
#include "foundation/dates/Format.h"
#include "foundation/fichiers/RepertoireProgramme.h"
#include "foundation/noyau/ChainesRessource.h"
#include "messaging/reglages/ReglagesServicesWeb.h"
#include "messaging/web/OuvertureAdresse.h"
#include "platform/crypto/Cryptage.h"
#include "platform/http/ClientHttp.h"
#include "serialisation/options/OptionsProduitKV.h"

RESOURCESTRING(CryptageSMS_RS_MauvaisFormatFlux, "Format de flux incorrect.");
RESOURCESTRING(GestionnaireSMS_RS_VersionInexistante, "Version %d du serveur de SMS inexistante");
RESOURCESTRING(GestionnaireSMS_RS_ErreurCommunication, "Erreur de communication (%s %d)");
RESOURCESTRING(GestionnaireSMS_RS_AucunSMSEnvoye, "Aucun SMS envoyé");
RESOURCESTRING(GestionnaireSMS_RS_EnvoiImpossible, "Envoi impossible");
RESOURCESTRING(GestionnaireSMS_RS_EnvoiEchoue, "L'envoi des SMS a échoué.");
RESOURCESTRING(GestionnaireSMS_RS_ErreurVerifiez,
               "Vérifiez :\r\n- l'état de votre connexion,\r\n- la configuration de votre proxy si vous en utilisez "
               "un (dans PARAMÈTRES INTERNET).");
RESOURCESTRING(GestionnaireSMS_RS_DetailErreur, "Détail de l'erreur renvoyée :");
RESOURCESTRING(GestionnaireSMS_RS_TitreErreurCommunication, "Erreur de communication avec le serveur de SMS");
RESOURCESTRING(GestionnaireSMS_RS_AucunSMSAMettreAJour, "Aucun SMS à mettre à jour");
RESOURCESTRING(GestionnaireSMS_RS_Indisponible,
               "Cette commande est momentanément indisponible, veuillez réessayer ultérieurement");
RESOURCESTRING(GestionnaireSMS_RS_MiseAJourImpossible, "Mise à jour impossible");
RESOURCESTRING(GestionnaireSMS_RS_MiseAJourEchouee, "La mise à jour des SMS a échoué.");
RESOURCESTRING(GestionnaireSMS_RS_MiseAJourGlobaleEchouee, "La remise à jour globale des SMS a échoué.");
RESOURCESTRING(GestionnaireSMS_RS_IDManquant, "ID manquant");
RESOURCESTRING(GestionnaireSMS_RS_TelephoneManquant, "Numéro de téléphone manquant");
RESOURCESTRING(GestionnaireSMS_RS_MessageVide, "Message vide");
RESOURCESTRING(GestionnaireSMS_RS_NeRepondPas, "Le serveur de SMS ne répond pas.");
RESOURCESTRING(GestionnaireSMS_RS_ContactezBrenmoor,
               "Veuillez contacter le service d'assistance de Brenmoor par téléphone.");
RESOURCESTRING(GestionnaireSMS_RS_IncidentServeur,
               "Le serveur de SMS rencontre un incident. Veuillez contacter le service d'assistance de Brenmoor "
               "par e-mail.");
RESOURCESTRING(GestionnaireSMS_RS_NonReference,
               "Vérifier que votre numéro d'établissement est correctement renseigné dans Paramètres > "
               "ÉTABLISSEMENT > Identité.");
RESOURCESTRING(GestionnaireSMS_RS_ErreurInconnue, "Erreur inconnue (%s). Le Serveur de SMS a répondu \"%s\".");

namespace {

const QByteArray PrefixeFluxSMS = QByteArrayLiteral("xml=");
// An operation on many SMS is cut into requests of at most this size: sending 250 SMS makes
// requests of 100, 100 and 50, and updating 120 makes 50, 50 and 20.
constexpr int TailleLotEnvoiSMS = 100;
constexpr int TailleLotMajSMS = 50;
// Counted in QString units, since the text is cut with left().
constexpr int LongueurMaxSMS = 160;
// An answer larger than this is refused before it is read.
constexpr qint64 TailleMaxReponseSMS = 16 * 1024 * 1024;
const QString CRLFSMS = QStringLiteral("\r\n");

std::atomic<bool>& ModuleSMSPresentDrapeau() {
  // A local static is ready at the first call, whatever the order in which other static objects
  // start; the atomic lets several threads read and set the flag.
  static std::atomic<bool> present{false};
  return present;
}

// The text of a failed exchange: the operation's first line, what to check, the detail.
QString TexteEchecSMS(const TChaineRessource& debut, const QString& message) {
  return ChargerChaine(debut) + CRLFSMS + ChargerChaine(GestionnaireSMS_RS_ErreurVerifiez) + CRLFSMS + CRLFSMS +
         ChargerChaine(GestionnaireSMS_RS_DetailErreur) + CRLFSMS + message;
}

// Looks at direct children only and takes the first of that name. A missing element and an empty
// one both give an empty text, so a caller that must tell them apart uses AEnfant.
QString TexteEnfant(const TNoeudXML& parent, const QString& nom) {
  for (const TNoeudXML& fils : parent.Fils())
    if (fils.Type() == TypeNoeudXML::Element && fils.Nom() == nom) return fils.Texte();
  return QString();
}

bool AEnfant(const TNoeudXML& parent, const QString& nom) {
  for (const TNoeudXML& fils : parent.Fils())
    if (fils.Type() == TypeNoeudXML::Element && fils.Nom() == nom) return true;
  return false;
}

// The first "yyyy-mm-dd" of a text.
bool LireDateIso(const QString& texte, TDateTime& date, bool entier) {
  static const QRegularExpression motif(QStringLiteral("(\\d{4})-(\\d{2})-(\\d{2})"));
  // With `entier` the whole text must be the date, and short fields are accepted: " 2031-4-5 "
  // passes. Without it the date is searched inside a sentence but needs all its digits: "fin le
  // 2031-04-05." passes and "fin le 2031-4-5" does not.
  const QRegularExpressionMatch m =
      entier ? QRegularExpression(QStringLiteral("^\\s*(\\d{1,4})-(\\d{1,2})-(\\d{1,2})\\s*$")).match(texte)
             : motif.match(texte);
  if (!m.hasMatch()) return false;
  // The pattern checks digits only; whether the day exists, such as a month 13, is left to
  // TryEncodeDate.
  return TryEncodeDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), date);
}

// A number in the French form ("1,5") or with a dot.
double LireCout(const QString& texte) {
  QString t = texte.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? v : 0.0;
}

struct TAdresseSMS {
  bool Https = false;
  QString Hote;
  uint16_t Port = 80;
};

// "http://host:port", "https://host" or a bare host.
TAdresseSMS DecomposerAdresseSMS(const QString& texte, uint16_t portParDefaut) {
  TAdresseSMS a;
  QString reste = texte.trimmed();
  if (reste.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)) {
    a.Https = true;
    a.Port = 443;
    reste = reste.mid(8);
  } else {
    a.Port = portParDefaut;
    if (reste.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)) reste = reste.mid(7);
  }
  // Any path is dropped, since each request brings its own. This comes before the search for the
  // port, so that a colon in the path is not taken for one.
  const qsizetype barre = reste.indexOf(QLatin1Char('/'));
  if (barre >= 0) reste.truncate(barre);
  const qsizetype deuxPoints = reste.lastIndexOf(QLatin1Char(':'));
  // A closing bracket marks an IPv6 literal, whose colons are part of the address, so such a text
  // is kept whole. A colon in first place is not a separator either, as it would leave an empty
  // host.
  if (deuxPoints > 0 && !reste.contains(QLatin1Char(']'), Qt::CaseInsensitive)) {
    bool ok = false;
    const uint port = reste.mid(deuxPoints + 1).toUInt(&ok);
    if (ok && port > 0 && port <= 65535) a.Port = uint16_t(port);
    // The text after the colon goes even when it is no valid port: "hote:abc" and "hote:99999"
    // both give "hote" with the default port.
    reste.truncate(deuxPoints);
  }
  a.Hote = reste;
  return a;
}

TAdresseSMS AdresseServeurSMS(bool modeTest) {
  // The address is worked out again at each use, so a change of the settings takes effect at the
  // next request, while the choice between test and real server is fixed when the object is built.
  // A test port outside 1..65535 falls back to 80.
  if (modeTest) {
    const auto& sms = OptionsCommunProduits().SMS;
    const int port = sms.PortServeurTest;
    return DecomposerAdresseSMS(sms.NomServeurTest, port > 0 && port <= 65535 ? uint16_t(port) : uint16_t(80));
  }
  return DecomposerAdresseSMS(ReglagesServicesWeb().AdresseServeurSMS, 80);
}

}  // namespace

void CrypterFluxSMS(QByteArray& flux) {
  // An empty body travels as the prefix alone, and DecrypterFluxSMS turns that back into an empty
  // body.
  if (flux.isEmpty()) {
    flux = PrefixeFluxSMS;
    return;
  }
  // CrypterTampon writes 4 bytes more than it reads, for the seed. A body of 10 bytes gives 14,
  // and 18 with the prefix.
  QByteArray crypte(flux.size() + 4, '\0');
  CrypterTampon(reinterpret_cast<const uint8_t*>(flux.constData()), int(flux.size()),
                reinterpret_cast<uint8_t*>(crypte.data()), true, int(crypte.size()));
  flux = PrefixeFluxSMS + crypte;
}

// The inverse of CrypterFluxSMS, working in place: 18 bytes lose the 4 of the prefix, then the 4
// of the seed, and give 10. When it raises, `flux` is left as it was.
void DecrypterFluxSMS(QByteArray& flux) {
  if (!flux.startsWith(PrefixeFluxSMS)) throw EMauvaisFormat(ChargerChaine(CryptageSMS_RS_MauvaisFormatFlux));
  const QByteArray crypte = flux.mid(PrefixeFluxSMS.size());
  if (crypte.isEmpty()) {
    flux.clear();
    return;
  }
  // The seed is missing: not one of our bodies.
  if (crypte.size() < 4) throw EMauvaisFormat(ChargerChaine(CryptageSMS_RS_MauvaisFormatFlux));
  QByteArray clair(crypte.size() - 4, '\0');
  DecrypterTampon(reinterpret_cast<const uint8_t*>(crypte.constData()), int(crypte.size()),
                  reinterpret_cast<uint8_t*>(clair.data()), true, int(clair.size()));
  flux = clair;
}

bool ModuleSMSPresent() { return ModuleSMSPresentDrapeau().load(); }
void DefinirModuleSMSPresent(bool present) { ModuleSMSPresentDrapeau().store(present); }

// --- TGestionnaireSMS ---

TGestionnaireSMS::TGestionnaireSMS() : TGestionnaireSMS(OptionsCommunProduits().SMS.ModeTest) {}

TGestionnaireSMS::TGestionnaireSMS(bool modeTest) : FModeTest(modeTest) {}

TGestionnaireSMS::~TGestionnaireSMS() = default;

// Sets the paths shared by the versions. A derived Initialiser calls its parent's first and then
// replaces what differs, so the order of those calls matters.
void TGestionnaireSMS::Initialiser() {
  FRequeteEnvoiSMS = QStringLiteral("/requetes_entrantes/req_sms.php");
  FRequeteMajSMS = QStringLiteral("/requetes_entrantes/req_maj.php");
  FRequeteMajGlobaleSMS = QStringLiteral("/4DACTION/BSMS_REQUETE_MAJGLOBALE");
  FRequeteDateEcheanceSMS = QStringLiteral("/requetes_entrantes/req_echeance_contrat.php");
  FRequeteFacturesSMS = QStringLiteral("/requetes_entrantes/req_factures.php?rne=%s");
  // Empty at this level; the V30 class gives it its pattern, which URLPourEtats needs.
  FRequeteEtatsSMS.clear();
}

QString TGestionnaireSMS::AdresseBase() const {
  const TAdresseSMS a = AdresseServeurSMS(FModeTest);
  // The port is written even when it is the usual one of the scheme, so both protocols share one
  // form: scheme, host, colon, port.
  return (a.Https ? QStringLiteral("https://") : QStringLiteral("http://")) + a.Hote + QLatin1Char(':') +
         QString::number(a.Port);
}

QString TGestionnaireSMS::URLPourFacture(const QString& rne) const {
  return AdresseBase() + Format(FRequeteFacturesSMS, {rne});
}

QString TGestionnaireSMS::URLPourEtats(const QString& produit, const QString& noref, TDateTime debut, TDateTime fin,
                                       int genre, int hauteur, const uint32_t (&couleurs)[7]) const {
  // Colours as RGB words in network order: the red byte first.
  auto reseau = [](uint32_t c) {
    // Reverses the four bytes of the word. Traced on 0x00112233: 0x33 goes to the top, 0x22 next,
    // then 0x11, then 0x00, giving 0x33221100.
    return uint32_t(((c & 0xFF) << 24) | ((c & 0xFF00) << 8) | ((c >> 8) & 0xFF00) | ((c >> 24) & 0xFF));
  };
  // The 13 values follow the placeholders of the pattern set in TGestionnaireSMSV30::Initialiser:
  // four texts, two integers, seven colours. Pattern and list must change together.
  return AdresseBase() +
         Format(FRequeteEtatsSMS,
                {produit, noref, FormatDateTime(QStringLiteral("yyyy-mm-dd"), debut),
                 FormatDateTime(QStringLiteral("yyyy-mm-dd"), fin), genre, hauteur, reseau(couleurs[0]),
                 reseau(couleurs[1]), reseau(couleurs[2]), reseau(couleurs[3]), reseau(couleurs[4]),
                 reseau(couleurs[5]), reseau(couleurs[6])});
}

void TGestionnaireSMS::TraiterRequete(const QString& chemin, const QString& traceRequete,
                                      const QString& traceReponse) {
  const auto& options = OptionsCommunProduits().SMS;
  const QString dossier = AvecSeparateurFinal(RepertoireExecutable());
  // The request has to be traced before the posting, which replaces FXMLDoc by the answer. The
  // trace goes to the folder of the executable and is written even when sending is turned off.
  if (options.TracerEnvoi && !FXMLDoc.EstNul()) FXMLDoc.Enregistrer(dossier + traceRequete);
  // With sending turned off, FXMLDoc still holds the request on return. EnvoyerSMS and
  // GetDateEcheance therefore test the same option before they look for an answer.
  if (!options.Envoyer) return;
  PosterRequete(chemin);
  if (options.TracerReponse && !FXMLDoc.EstNul()) FXMLDoc.Enregistrer(dossier + traceReponse);
}

void TGestionnaireSMS::PosterRequete(const QString& chemin) {
  const TAdresseSMS adresse = AdresseServeurSMS(FModeTest);
  QByteArray corps = FXMLDoc.VersOctets();
  CrypterFluxSMS(corps);
  QByteArray reponse;
  // Names the step under way and is moved on just before each one, so that the error text tells
  // which step failed, followed by the error code.
  const char* etape = "InternetConnect";
  try {
    TClientHttp client(nullptr, adresse.Port, adresse.Hote);
    etape = "HttpOpenRequest";
    TRequeteHttp requete(client, QStringLiteral("POST"), chemin, adresse.Https);
    requete.DefinirHttp10();
    // Has to be set before Executer for the limit to apply to the answer being received.
    requete.DefinirTailleMaximaleReponse(TailleMaxReponseSMS);
    etape = "HttpSendRequest";
    requete.Executer(corps, QStringLiteral("Pragma: no-cache\r\nCache-Control: no-cache"));
    reponse = requete.Reponse();
  } catch (const EExceptionWinhttp& e) {
    throw Exception(Format(ChargerChaine(GestionnaireSMS_RS_ErreurCommunication),
                           {QString::fromLatin1(etape), int(e.Code())}) +
                    (e.Detail().isEmpty() ? QString() : QStringLiteral(" ") + e.Detail()));
  }
  // The request is dropped before the answer is decoded. If decoding raises, or the answer is
  // empty, FXMLDoc stays null and cannot be mistaken for a reply; LaReponseEstOKCommun reports a
  // null document as a server that does not answer.
  FXMLDoc = TDocumentXML();
  // Stands outside the try block above, so a malformed body reaches the caller as EMauvaisFormat
  // and not as a communication error.
  DecrypterFluxSMS(reponse);
  if (!reponse.isEmpty()) FXMLDoc = TDocumentXML::DepuisOctets(reponse);
}

void TGestionnaireSMS::EcrireEnteteCommun(const TypeEnteteSMS& entete, bool version30) {
  // A new document for each request: neither the elements of the previous batch nor the last
  // answer remain in it.
  FXMLDoc = TDocumentXML::Nouveau();
  // The XML declaration must precede the root element, so it is added before the root is set.
  FXMLDoc.Noeud().AjouterFils(FXMLDoc.CreerInstructionTraitement(
      QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"ISO-8859-1\"")));
  TNoeudXML racine = FXMLDoc.CreerElement(QStringLiteral("BSMS"));
  FXMLDoc.DefinirElementDocument(racine);
  // FVersionBSMS comes from Initialiser; the V20 class expects to find the same value in the
  // answer.
  racine.DefinirAttribut(QStringLiteral("VERSION"), FVersionBSMS);
  racine.DefinirAttribut(QStringLiteral("CLIENT"), entete.NoClient);
  racine.DefinirAttribut(QStringLiteral("ETABLISSEMENT"), entete.NoEtablissement);
  racine.DefinirAttribut(QStringLiteral("PRODUIT"), entete.Produit);
  racine.DefinirAttribut(QStringLiteral("VERSIONPRODUIT"), QString::number(entete.Version));
  racine.DefinirAttribut(QStringLiteral("SOUSVERSION"), QString::number(entete.SousVersion));
  racine.DefinirAttribut(QStringLiteral("RELEASE"), QString::number(entete.Release));
  racine.DefinirAttribut(QStringLiteral("SOUSRELEASE"), QString::number(entete.SousRelease));
  // What follows belongs to version 3.0 only: the connected user, the local address, and the model
  // and category against which AjouterSMSAEnvoyer compares each SMS.
  if (!version30) return;
  racine.DefinirAttribut(QStringLiteral("IDENTUTILISATEUR"), QString::number(entete.IdentUtilConnecte));
  racine.DefinirAttribut(QStringLiteral("NOMUTILISATEUR"), entete.NomUtilConnecte);
  racine.DefinirAttribut(QStringLiteral("CATEGORIESMSTYPE"), entete.NomCategorieSMSType);
  racine.DefinirAttribut(QStringLiteral("IPLOCALE"), entete.IpLocale);
  racine.DefinirAttribut(QStringLiteral("NOMSMSTYPE"), entete.LibelleSMSType);
}

// Turns the answer in FXMLDoc into a result. The checks go from the outside in: a document, its
// version if asked for, a REPONSE element, then the code it holds. Each failure sets its own code
// and text and returns false. `dateFinContrat` is written only for an expired contract, so the
// caller's value survives otherwise.
bool TGestionnaireSMS::LaReponseEstOKCommun(bool verifierVersion, uint8_t& codeErreur, QString& texteErreur,
                                           TDateTime& dateFinContrat) {
  if (FXMLDoc.EstNul() || FXMLDoc.ElementDocument().EstNul()) {
    texteErreur = ChargerChaine(GestionnaireSMS_RS_NeRepondPas) + CRLFSMS +
                  ChargerChaine(GestionnaireSMS_RS_ContactezBrenmoor);
    codeErreur = CRSS_Erreur;
    return false;
  }
  const TNoeudXML racine = FXMLDoc.ElementDocument();
  // A missing VERSION attribute counts as an empty text and is refused like a different version.
  if (verifierVersion && racine.Attribut(QStringLiteral("VERSION")).value_or(QString()) != FVersionBSMS) {
    texteErreur = ChargerChaine(GestionnaireSMS_RS_IncidentServeur);
    codeErreur = CRSS_Erreur;
    return false;
  }
  if (!AEnfant(racine, QStringLiteral("REPONSE"))) {
    texteErreur = ChargerChaine(GestionnaireSMS_RS_ContactezBrenmoor);
    codeErreur = CRSS_Erreur;
    return false;
  }
  const QString texteReponse = TexteEnfant(racine, QStringLiteral("REPONSE"));
  const QString message = TexteEnfant(racine, QStringLiteral("MESSAGE"));
  bool ok = false;
  int reponse = texteReponse.trimmed().toInt(&ok);
  // A REPONSE that is not a number must not pass for 0, which is what toInt returns on failure and
  // also the code for success; -1 leads it to the unknown error.
  if (!ok) reponse = -1;
  switch (reponse) {
    case 0:
      codeErreur = CRSS_OK;
      texteErreur.clear();
      return true;
    case 2:
      codeErreur = CRSS_ClientNonReference;
      texteErreur = ChargerChaine(GestionnaireSMS_RS_NonReference);
      return false;
    // Code 4 is an expired contract only if MESSAGE contains a date: "fin le 2031-04-05" gives
    // CRSS_ContratExpire, that date and an empty text. Without a date it leaves the switch and
    // ends as an unknown error.
    case 4: {
      TDateTime date = 0;
      if (LireDateIso(message, date, false)) {
        codeErreur = CRSS_ContratExpire;
        texteErreur.clear();
        dateFinContrat = date;
        return false;
      }
      break;
    }
    default:
      break;
  }
  codeErreur = CRSS_Erreur;
  // Quotes the code and message as received, so that an unforeseen answer can still be reported.
  texteErreur = Format(ChargerChaine(GestionnaireSMS_RS_ErreurInconnue), {texteReponse, message});
  return false;
}

bool TGestionnaireSMS::EnvoyerSMS(const TypeEnteteSMS& entete, int nombreSMS, TypeTabSMS& tabSMS,
                                  uint8_t& codeErreur, QString& texteErreur, QString& titreErreur,
                                  TDateTime& dateFinContrat) {
  // Bounds the caller's count by the array, so the loops below never index past its end; a
  // negative count becomes 0.
  nombreSMS = std::clamp(nombreSMS, 0, int(tabSMS.size()));
  if (nombreSMS == 0) {
    texteErreur = ChargerChaine(GestionnaireSMS_RS_AucunSMSEnvoye);
    titreErreur.clear();
    codeErreur = CRSS_Erreur;
    return false;
  }
  // Set in advance for a refusal by the server, which brings a code and a text but no title. It is
  // also there after a success, so the caller must go by the result; the handler below replaces it
  // when the exchange itself fails.
  titreErreur = ChargerChaine(GestionnaireSMS_RS_EnvoiImpossible);
  codeErreur = CRSS_OK;
  texteErreur.clear();
  bool resultat = true;
  try {
    // The loop stops at the first refused batch, but the batches before it have already been sent.
    // With 250 SMS and a refusal of the second request, the first 100 are gone and the last 50 are
    // not tried.
    for (int debut = 0; debut < nombreSMS && resultat; debut += TailleLotEnvoiSMS) {
      const int fin = std::min(debut + TailleLotEnvoiSMS, nombreSMS);
      EcrireEntete(entete);
      // A batch without a single valid SMS is not posted; its entries already carry their error,
      // and the next batch follows.
      if (!AjouterSMSAEnvoyer(tabSMS, debut, fin)) continue;
      TraiterRequete(FRequeteEnvoiSMS, QStringLiteral("RequeteSms.xml"), QStringLiteral("ReponseSms.xml"));
      if (OptionsCommunProduits().SMS.Envoyer) resultat = LaReponseEstOK(codeErreur, texteErreur, dateFinContrat);
    }
  } catch (const std::exception& e) {
    codeErreur = CRSS_Erreur;
    texteErreur = TexteEchecSMS(GestionnaireSMS_RS_EnvoiEchoue, QString::fromUtf8(e.what()));
    titreErreur = ChargerChaine(GestionnaireSMS_RS_TitreErreurCommunication);
    return false;
  }
  return resultat;
}

bool TGestionnaireSMS::RecupererListeDeSMS(const TypeEnteteSMS& entete, int& nombreSMS, TypeTabSMS& tabSMS,
                                           uint8_t& codeErreur, QString& texteErreur, QString& titreErreur,
                                           TDateTime& dateFinContrat) {
  codeErreur = CRSS_OK;
  texteErreur.clear();
  titreErreur.clear();
  // Counts across all batches: LireSMSReponse writes from this position and moves it on, so the
  // second answer continues where the first ended.
  int lus = 0;
  const int nombre = std::clamp(nombreSMS, 0, int(tabSMS.size()));
  if (nombre == 0) {
    texteErreur = ChargerChaine(GestionnaireSMS_RS_AucunSMSAMettreAJour);
    nombreSMS = 0;
    return false;
  }
  // The requests are read from a copy: the answers overwrite the array from its start.
  const TypeTabSMS demandes = tabSMS.mid(0, nombre);
  bool resultat = true;
  try {
    for (int debut = 0; debut < nombre && resultat; debut += TailleLotMajSMS) {
      const int fin = std::min(debut + TailleLotMajSMS, nombre);
      EcrireEntete(entete);
      AjouterSMSAMettreAJour(demandes, debut, fin);
      TraiterRequete(FRequeteMajSMS, QStringLiteral("RequeteMajSms.xml"), QStringLiteral("ReponseMajSms.xml"));
      resultat = LaReponseEstOK(codeErreur, texteErreur, dateFinContrat);
      if (resultat) LireSMSReponse(lus, tabSMS);
    }
  } catch (const EMauvaisFormat&) {
    codeErreur = CRSS_Erreur;
    texteErreur = ChargerChaine(GestionnaireSMS_RS_Indisponible);
    titreErreur = ChargerChaine(GestionnaireSMS_RS_MiseAJourImpossible);
    resultat = false;
  } catch (const std::exception& e) {
    codeErreur = CRSS_Erreur;
    texteErreur = TexteEchecSMS(GestionnaireSMS_RS_MiseAJourEchouee, QString::fromUtf8(e.what()));
    titreErreur = ChargerChaine(GestionnaireSMS_RS_TitreErreurCommunication);
    resultat = false;
  }
  // Set on failure as well: the SMS of the batches read before the failure are in the array and
  // are counted.
  nombreSMS = lus;
  return resultat;
}

bool TGestionnaireSMS::RecupererTousLesSMS(const TypeEnteteSMS& entete, int& nombreSMS, TypeTabSMS& tabSMS,
                                           TDateTime dateDebutImport, TDateTime dateFinImport, uint8_t& codeErreur,
                                           QString& texteErreur, QString& titreErreur, TDateTime& dateFinContrat) {
  codeErreur = CRSS_OK;
  texteErreur.clear();
  titreErreur.clear();
  // This count is where the answer starts to be written, not a number of SMS to ask for. With 3 on
  // entry and 5 SMS in the answer, the entries 0 to 2 are kept, the array grows if needed and the
  // count ends at 8.
  nombreSMS = std::clamp(nombreSMS, 0, int(tabSMS.size()));
  try {
    EcrireEntete(entete);
    AjouterMajGlobale(dateDebutImport, dateFinImport);
    TraiterRequete(FRequeteMajGlobaleSMS, QStringLiteral("RequeteMajGlobaleSms.xml"),
                   QStringLiteral("ReponseMajGlobaleSms.xml"));
    if (!LaReponseEstOK(codeErreur, texteErreur, dateFinContrat)) return false;
    LireSMSReponse(nombreSMS, tabSMS);
    return true;
  } catch (const std::exception& e) {
    codeErreur = CRSS_Erreur;
    texteErreur = TexteEchecSMS(GestionnaireSMS_RS_MiseAJourGlobaleEchouee, QString::fromUtf8(e.what()));
    titreErreur = ChargerChaine(GestionnaireSMS_RS_TitreErreurCommunication);
    return false;
  }
}

bool TGestionnaireSMS::GetDateEcheance(const TypeEnteteSMS& entete, TDateTime& dateFinContrat,
                                       uint8_t& codeErreur, QString& texteErreur, QString& titreErreur) {
  codeErreur = CRSS_OK;
  texteErreur.clear();
  titreErreur.clear();
  try {
    EcrireEntete(entete);
    TraiterRequete(FRequeteDateEcheanceSMS, QStringLiteral("RequeteDateEcheance.xml"),
                   QStringLiteral("ReponseDateEcheance.xml"));
    if (!OptionsCommunProduits().SMS.Envoyer) {
      // With sending turned off there is no answer to read, so a date 30 days from today stands in
      // for it; a TDateTime counts in days.
      dateFinContrat = Date() + 30;
      return true;
    }
    // MESSAGE carries the date, so its presence is checked before the code of the answer. This
    // exit sets the code only and leaves text and title empty.
    if (FXMLDoc.EstNul() || FXMLDoc.ElementDocument().EstNul() ||
        !AEnfant(FXMLDoc.ElementDocument(), QStringLiteral("MESSAGE"))) {
      codeErreur = CRSS_Erreur;
      return false;
    }
    // A false result can still have set `dateFinContrat`, when the server reports an expired
    // contract.
    if (!LaReponseEstOK(codeErreur, texteErreur, dateFinContrat)) return false;
    TDateTime date = 0;
    // Here MESSAGE must be the date and nothing else, unlike the sentence searched for code 4.
    if (!LireDateIso(TexteEnfant(FXMLDoc.ElementDocument(), QStringLiteral("MESSAGE")), date, true)) return false;
    dateFinContrat = date;
    return true;
  } catch (const std::exception& e) {
    codeErreur = CRSS_Erreur;
    texteErreur = TexteEchecSMS(GestionnaireSMS_RS_EnvoiEchoue, QString::fromUtf8(e.what()));
    titreErreur = ChargerChaine(GestionnaireSMS_RS_TitreErreurCommunication);
    return false;
  }
}

// --- version 2.0 ---

TGestionnaireSMSV20::TGestionnaireSMSV20() { TGestionnaireSMSV20::Initialiser(); }
TGestionnaireSMSV20::TGestionnaireSMSV20(bool modeTest) : TGestionnaireSMS(modeTest) {
  // A virtual call in a constructor does not reach a derived class, so each class calls its own
  // Initialiser, named in full. Building a V30 object thus runs the V20 settings first and then
  // replaces them.
  TGestionnaireSMSV20::Initialiser();
}

void TGestionnaireSMSV20::Initialiser() {
  // The parent must go first: it fills the paths, and only the version is added here.
  TGestionnaireSMS::Initialiser();
  FVersionBSMS = QStringLiteral("2.0");
}

void TGestionnaireSMSV20::EcrireEntete(const TypeEnteteSMS& entete) { EcrireEnteteCommun(entete, false); }

// Adds the SMS of [debut, fin) to the request and marks each entry of the caller's array: 100 with
// an error text for one left out, -1 for one put in. TGestionnaireSMSV30 relies on the -1 to find
// the entries that have an element. The result is false when none was added.
bool TGestionnaireSMSV20::AjouterSMSAEnvoyer(TypeTabSMS& tabSMS, int debut, int fin) {
  bool ajoute = false;
  TNoeudXML racine = FXMLDoc.ElementDocument();
  for (int i = debut; i < fin; ++i) {
    TypeSMS& sms = tabSMS[i];
    if (sms.ID.isEmpty() || sms.Telephone.isEmpty() || sms.MessageSMS.isEmpty()) {
      sms.CodeStatut = 100;
      // Only the first missing item is named, in the order identifier, telephone, message.
      sms.Erreur = ChargerChaine(sms.ID.isEmpty()          ? GestionnaireSMS_RS_IDManquant
                                 : sms.Telephone.isEmpty() ? GestionnaireSMS_RS_TelephoneManquant
                                                           : GestionnaireSMS_RS_MessageVide);
      continue;
    }
    TNoeudXML element = racine.AjouterFils(FXMLDoc.CreerElement(QStringLiteral("SMS")));
    element.DefinirAttribut(QStringLiteral("PNSMID"), sms.ID);
    element.DefinirAttribut(QStringLiteral("TEL"), sms.Telephone);
    // Only the text sent is cut; the caller's entry keeps its full message.
    element.DefinirTexte(sms.MessageSMS.left(LongueurMaxSMS));
    sms.CodeStatut = -1;
    sms.Erreur.clear();
    ajoute = true;
  }
  return ajoute;
}

void TGestionnaireSMSV20::AjouterSMSAMettreAJour(const TypeTabSMS& tabSMS, int debut, int fin) {
  TNoeudXML maj = FXMLDoc.ElementDocument().AjouterFils(FXMLDoc.CreerElement(QStringLiteral("MAJ")));
  for (int i = debut; i < fin; ++i) {
    // An SMS without an identifier is passed over, because PNSMID is what names it in the request;
    // the others of the batch still go.
    if (tabSMS[i].ID.isEmpty()) continue;
    TNoeudXML element = maj.AjouterFils(FXMLDoc.CreerElement(QStringLiteral("SMS")));
    element.DefinirAttribut(QStringLiteral("PNSMID"), tabSMS[i].ID);
    element.DefinirAttribut(QStringLiteral("TEL"), tabSMS[i].Telephone);
  }
}

void TGestionnaireSMSV20::AjouterMajGlobale(TDateTime debut, TDateTime fin) {
  TNoeudXML maj = FXMLDoc.ElementDocument().AjouterFils(FXMLDoc.CreerElement(QStringLiteral("MAJ_GLOBALE")));
  // Day first here, whereas the addresses built by URLPourEtats carry dates as yyyy-mm-dd.
  maj.DefinirAttribut(QStringLiteral("DATE_DEBUT"), FormatDateTime(QStringLiteral("dd/mm/yyyy"), debut));
  maj.DefinirAttribut(QStringLiteral("DATE_FIN"), FormatDateTime(QStringLiteral("dd/mm/yyyy"), fin));
}

// Appends the SMS of the answer from position `nombreSMS` and leaves that count just past the last
// one written. It must follow a successful LaReponseEstOK, which ensures that the document has a
// root.
void TGestionnaireSMSV20::LireSMSReponse(int& nombreSMS, TypeTabSMS& tabSMS) {
  for (const TNoeudXML& fils : FXMLDoc.ElementDocument().Fils()) {
    if (fils.Type() != TypeNoeudXML::Element || fils.Nom() != QStringLiteral("SMS")) continue;
    // The array grows one entry at a time and only when it is full. The reference below is taken
    // after this, since a resize can move the entries.
    if (nombreSMS >= tabSMS.size()) tabSMS.resize(nombreSMS + 1);
    TypeSMS& sms = tabSMS[nombreSMS];
    sms.ID = fils.Attribut(QStringLiteral("PNSMID")).value_or(QString());
    sms.Telephone = fils.Attribut(QStringLiteral("TEL")).value_or(QString());
    // A missing or unreadable status gives 0, the value toInt returns on failure.
    sms.CodeStatut = fils.Attribut(QStringLiteral("STATUT")).value_or(QString()).trimmed().toInt();
    sms.Erreur = fils.Attribut(QStringLiteral("ERREUR")).value_or(QString());
    sms.Cout = LireCout(fils.Attribut(QStringLiteral("COUT")).value_or(QString()));
    sms.MessageSMS = fils.Texte();
    ++nombreSMS;
  }
}

bool TGestionnaireSMSV20::LaReponseEstOK(uint8_t& codeErreur, QString& texteErreur, TDateTime& dateFinContrat) {
  // Version 2.0 requires the answer to repeat the version of the request; version 3.0 passes false
  // and accepts any.
  return LaReponseEstOKCommun(true, codeErreur, texteErreur, dateFinContrat);
}

// --- version 3.0 ---

TGestionnaireSMSV30::TGestionnaireSMSV30() { TGestionnaireSMSV30::Initialiser(); }
TGestionnaireSMSV30::TGestionnaireSMSV30(bool modeTest) : TGestionnaireSMSV20(modeTest) {
  TGestionnaireSMSV30::Initialiser();
}

void TGestionnaireSMSV30::Initialiser() {
  TGestionnaireSMSV20::Initialiser();
  FVersionBSMS = QStringLiteral("3.0");
  // Each colour is written as 8 hexadecimal digits with leading zeros, so 0x1100 appears as
  // 0x00001100. The order of the names is that of the values in URLPourEtats.
  FRequeteEtatsSMS = QStringLiteral(
      "/index?produit=%s&noref=%s&datedebut=%s&datefin=%s&genre=%d&hauteur=%d&cLight=0x%.8x&cLegere=0x%.8x"
      "&cClaire=0x%.8x&cMoyen1=0x%.8x&cMoyen2=0x%.8x&cFoncee=0x%.8x&cSombre=0x%.8x");
}

void TGestionnaireSMSV30::EcrireEntete(const TypeEnteteSMS& entete) {
  // Kept for AjouterSMSAEnvoyer, which compares each SMS with the header; EcrireEntete must
  // therefore run first for every batch.
  FEntete = entete;
  EcrireEnteteCommun(entete, true);
}

bool TGestionnaireSMSV30::AjouterSMSAEnvoyer(TypeTabSMS& tabSMS, int debut, int fin) {
  // The parent does the sorting, the marking and the common attributes; the rest of this method
  // completes the elements it has created.
  const bool ajoute = TGestionnaireSMSV20::AjouterSMSAEnvoyer(tabSMS, debut, fin);
  // The elements added, in the order of the valid SMS.
  QList<TNoeudXML> elements;
  // The document was made new for this batch, so the SMS elements under the root are exactly those
  // just added.
  for (const TNoeudXML& fils : FXMLDoc.ElementDocument().Fils())
    if (fils.Type() == TypeNoeudXML::Element && fils.Nom() == QStringLiteral("SMS")) elements.append(fils);
  int k = 0;
  for (int i = debut; i < fin; ++i) {
    const TypeSMS& sms = tabSMS[i];
    // `k` moves on only for an SMS that has an element. In a batch of three whose second has no
    // telephone, the parent marks -1, 100, -1 and creates two elements: the first SMS gets element
    // 0, the second is skipped and the third gets element 1.
    if (sms.CodeStatut != -1 || k >= elements.size()) continue;
    TNoeudXML element = elements[k++];
    element.DefinirAttribut(QStringLiteral("CODEGENREDESTINATAIRE"), QString::number(sms.GenreRessourceInt));
    element.DefinirAttribut(QStringLiteral("GENREDESTINATAIRE"), sms.GenreRessourceStr);
    element.DefinirAttribut(QStringLiteral("NOMDESTINATAIRE"), sms.NomRessource);
    element.DefinirAttribut(QStringLiteral("CLASSECIBLE"), QString());
    element.DefinirAttribut(QStringLiteral("NOMCIBLE"), QString());
    // The model and the category are written on the SMS only when they differ from those of the
    // header, which otherwise stand for the whole request.
    if (sms.LibelleSMSType != FEntete.LibelleSMSType)
      element.DefinirAttribut(QStringLiteral("NOMMODELESMS"), sms.LibelleSMSType);
    if (sms.NomCategorieSMSType != FEntete.NomCategorieSMSType)
      element.DefinirAttribut(QStringLiteral("CATEGORIEMODELESMS"), sms.NomCategorieSMSType);
  }
  return ajoute;
}

bool TGestionnaireSMSV30::LaReponseEstOK(uint8_t& codeErreur, QString& texteErreur, TDateTime& dateFinContrat) {
  return LaReponseEstOKCommun(false, codeErreur, texteErreur, dateFinContrat);
}

// --- factory and pages ---

std::unique_ptr<TGestionnaireSMS> CreerGestionnaireSMS() {
  // The option holds the version times ten: 20 for 2.0 and 30 for 3.0. Any other value raises, so
  // the caller never receives a null pointer; the default constructors then take the test mode
  // from the same options.
  const int version = OptionsCommunProduits().SMS.VersionGestionnaireSMS;
  if (version == 20) return std::make_unique<TGestionnaireSMSV20>();
  if (version == 30) return std::make_unique<TGestionnaireSMSV30>();
  throw Exception(Format(ChargerChaine(GestionnaireSMS_RS_VersionInexistante), {version}));
}

QString GetURLInscriptionSMS() {
  // The query is appended with its own "?", so the configured redirection address must not already
  // contain one.
  return ReglagesServicesWeb().AdresseRedirection + Format(QStringLiteral("?produit=%s&lg=%s&page=sms"),
                                                           {ReglagesServicesWeb().CodeProduit, CodePaysDistribution()});
}

void OuvrirPageInscriptionSMS() { OuvrirAdresseWeb(GetURLInscriptionSMS()); }
