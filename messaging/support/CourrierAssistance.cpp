/*
 * Turns a support question into one HTML mail, and tests the SMTP connection that will carry it.
 * Init comes first: the base class empties the fields, and the controller's version then takes the
 * client number and support address from the settings and the version from the application. Once
 * the caller has filled the rest, VerificationConformiteInfos returns the first thing missing, and
 * EnvoyerMailAssistance builds subject and body from the same fields. Sending does not run that
 * check itself, so it belongs before. VerificationConnectionInternet uses none of the fields and
 * can run at any point.
 */
#include "messaging/support/CourrierAssistance.h"

#include <QFileInfo>

#include "foundation/application/AttenteRetourAsynchrone.h"
#include "foundation/application/InformationApplication.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/dates/Format.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/texte/EntitesCaracteres.h"
#include "foundation/texte/RetoursLigne.h"
#include "messaging/ecrans/DemandeParametresInternet.h"
#include "messaging/lots/EnvoiCourriersHtml.h"
#include "messaging/reglages/ReglagesServicesWeb.h"
#include "messaging/smtp/ClientSmtp.h"

RESOURCESTRING(CourrierAssistance_RS_Client, "Client");
RESOURCESTRING(CourrierAssistance_RS_SAV, "SAV");
RESOURCESTRING(CourrierAssistance_RS_Contact, "Contact :");
RESOURCESTRING(CourrierAssistance_RS_RefClient, "Référence client :");
RESOURCESTRING(CourrierAssistance_RS_Etablissement, "Établissement :");
RESOURCESTRING(CourrierAssistance_RS_Expediteur, "Expéditeur :");
RESOURCESTRING(CourrierAssistance_RS_Ligne, "Ligne");
RESOURCESTRING(CourrierAssistance_RS_Directe, "directe");
RESOURCESTRING(CourrierAssistance_RS_CourrierAssistanceStandard, "standard");
RESOURCESTRING(CourrierAssistance_RS_CourrierAssistanceVersionBase, "Version de la base :");
RESOURCESTRING(CourrierAssistance_RS_CourrierAssistanceVersionLogiciel, "Version du logiciel :");
RESOURCESTRING(CourrierAssistance_RS_Description, "Description du problème :");
RESOURCESTRING(CourrierAssistance_RS_TitreControleur, "Contrôleur");
// Format puts the exception's text in place of %s, so a new wording must keep it.
RESOURCESTRING(ChainesFicheParametresInternet_RS_EchecConnexion_S, "La connexion avec le serveur SMTP a échoué (%s).");
RESOURCESTRING(ChainesFicheParametresInternet_RS_VeuillezCompleterParametre,
               "Veuillez compléter vos paramètres de connexion.");

namespace {

const QString CRLFAssistance = QStringLiteral("\r\n");
// A mail line may hold 998 characters, its CR LF not counted; CorpsHtml cuts the description to
// this.
constexpr int LongueurMaxLigneCourrier = 998;

// Only valeur is escaped. libelle goes in as HTML, so pass it fixed texts and never something the
// user typed.
QString LigneTableau(const QString& libelle, const QString& valeur) {
  return QStringLiteral("   <TR>\r\n      <TD>") + libelle + QStringLiteral("</TD>\r\n      <TD><B>") +
         EchapperCaracteresHtml(valeur, false) + QStringLiteral("</B></TD>\r\n   </TR>\r\n");
}

// Without a registered application information object the fixed version and name below are used.
// With one, an empty name in the version is filled from GetNomApplication, since Sujet and the
// mail batch both use that name.
TypeVersion VersionApplication() {
  if (IPtr<IInformationApplication> info = GetInformationApplication()) {
    TypeVersion v = info->GetVersion();
    if (v.NomApplication.isEmpty()) v.NomApplication = info->GetNomApplication();
    return v;
  }
  return TypeVersion({10, 0, 5, 3}, QStringLiteral("KORVANE"));
}

QString NomProduit() {
  if (IPtr<IInformationApplication> info = GetInformationApplication()) return info->GetNomProduit();
  return QStringLiteral("KORVANE");
}

}  // namespace

// --- the question ---

TCourrierAssistance::TCourrierAssistance() = default;
TCourrierAssistance::~TCourrierAssistance() = default;

QString TCourrierAssistance::GetTexteVersionLogiciel() const { return TypeVersion(VersionLogiciel, 4).EnChaine(); }
QString TCourrierAssistance::GetTexteVersionBase() const { return TypeVersion(VersionBase, 4).EnChaine(); }
QString TCourrierAssistance::GetTitreLogiciel() const { return VersionLogiciel.NomApplication; }

// Sets the same defaults as the member initialisers, so one object can serve for several
// questions. RepertoireTemp is left as it is.
void TCourrierAssistance::Init() {
  InformationClient = {};
  AvecVersionBase = false;
  VersionBase = {};
  VersionLogiciel = {};
  NomBase.clear();
  NomFichierZip.clear();
  Description.clear();
  NomEtablissement.clear();
  NomExpediteur.clear();
  FTelephone.clear();
  NomContact.clear();
  EMailContact.clear();
  AvecBase = true;
  TelephoneDirect = true;
  InclureCaptureEcran = false;
}

// "01 23 45 67 89" is kept as "0123456789". The pairing in FormatageTelephonePourCourrier and the
// empty test in VerificationConformiteInfos both count on a number without blanks.
void TCourrierAssistance::SetTelephone(const QString& telephone) {
  QString t;
  for (const QChar c : telephone)
    if (!c.isSpace()) t += c;
  FTelephone = t;
}

// Pads to the 12 digit places of the form's input mask: 10 digits get 2 blanks, and a longer
// number is not cut. An empty number would become 12 blanks, so it is returned as an empty string
// instead.
QString TCourrierAssistance::FormatageTelephonePourAffichage(const QString& telephone) {
  const QString t = telephone.leftJustified(12, QLatin1Char(' '));
  return t.trimmed().isEmpty() ? QString() : t;
}

QString TCourrierAssistance::FormatageTelephonePourCourrier(const QString& telephone) {
  const QString t = telephone.trimmed();
  QString resultat;
  // Odd indexes end a pair, so an odd count leaves the last digit alone: "012" gives "01 2".
  for (qsizetype i = 0; i < t.size(); ++i) {
    resultat += t[i];
    if (i % 2 == 1) resultat += QLatin1Char(' ');
  }
  return resultat;
}

bool TCourrierAssistance::VerificationExistenceBase(const QString& nomBase) {
  return !nomBase.isEmpty() && QFileInfo(nomBase).isFile();
}

// The first failure wins, and the order decides which field the form sends the user to. A database
// is optional: an empty NomBase passes, but a name that is given must be an existing file. Blanks
// alone count as missing, hence the trims.
TCourrierAssistance::TypeErreurConformiteInfos TCourrierAssistance::VerificationConformiteInfos() const {
  if (!NomBase.isEmpty() && !VerificationExistenceBase(NomBase)) return TypeErreurConformiteInfos::TECIBase;
  if (Description.join(QString()).trimmed().isEmpty()) return TypeErreurConformiteInfos::TECIDescription;
  if (NomExpediteur.trimmed().isEmpty()) return TypeErreurConformiteInfos::TECINomExpediteur;
  if (FTelephone.isEmpty()) return TypeErreurConformiteInfos::TECITelephone;
  if (EMailContact.trimmed().isEmpty()) return TypeErreurConformiteInfos::TECIEmail;
  return TypeErreurConformiteInfos::TECIAucun;
}

// With the name "App" and client 1234: "App - Client : 1234 - SAV".
QString TCourrierAssistance::Sujet() const {
  return VersionLogiciel.NomApplication + QStringLiteral(" - ") + ChargerChaine(CourrierAssistance_RS_Client) +
         QStringLiteral(" : ") + InformationClient.NumeroClient + QStringLiteral(" - ") +
         ChargerChaine(CourrierAssistance_RS_SAV);
}

QString TCourrierAssistance::CorpsHtml() const {
  QString corps = TCourrierHtml::DebutHTML(Sujet());
  if (!NomContact.isEmpty()) {
    corps += QStringLiteral("<Table>\r\n") + LigneTableau(ChargerChaine(CourrierAssistance_RS_Contact), NomContact) +
             QStringLiteral("</Table>\r\n<br>\r\n");
  }
  corps += QStringLiteral("<Table>\r\n");
  corps += LigneTableau(ChargerChaine(CourrierAssistance_RS_RefClient), InformationClient.NumeroClient);
  if (!NomEtablissement.trimmed().isEmpty())
    corps += LigneTableau(ChargerChaine(CourrierAssistance_RS_Etablissement), NomEtablissement.trimmed());
  corps += LigneTableau(ChargerChaine(CourrierAssistance_RS_Expediteur), NomExpediteur);
  // The label is put together from two texts: "Ligne directe :" or "Ligne standard :".
  corps += LigneTableau(ChargerChaine(CourrierAssistance_RS_Ligne) + QLatin1Char(' ') +
                            ChargerChaine(TelephoneDirect ? CourrierAssistance_RS_Directe
                                                          : CourrierAssistance_RS_CourrierAssistanceStandard) +
                            QStringLiteral(" :"),
                        FormatageTelephonePourCourrier(FTelephone));
  corps += QStringLiteral("</Table>\r\n<br><br>\r\n");
  corps += QStringLiteral("<B>\r\n") + EchapperCaracteresHtml(GetTitreLogiciel(), false) + CRLFAssistance +
           QStringLiteral("</B>\r\n");
  corps += QStringLiteral("<Table>\r\n");
  // The row needs a joined archive as well as the flag; the controller's Init sets the flag to
  // false and so leaves it out.
  if (AvecVersionBase && !NomFichierZip.isEmpty())
    corps += LigneTableau(ChargerChaine(CourrierAssistance_RS_CourrierAssistanceVersionBase), GetTexteVersionBase());
  corps +=
      LigneTableau(ChargerChaine(CourrierAssistance_RS_CourrierAssistanceVersionLogiciel), GetTexteVersionLogiciel());
  corps += QStringLiteral("</Table>\r\n<br><br>\r\n");
  corps += ChargerChaine(CourrierAssistance_RS_Description) + QStringLiteral("\r\n<br>\r\n");
  // Escaping must come before the line returns are turned into HTML, otherwise the tags put in for
  // them would be escaped too and show as text.
  const QString description =
      QStringLiteral("<B>") + RetoursLigneEnHtml(EchapperCaracteresHtml(Description.join(CRLFAssistance), false)) +
      QStringLiteral("</B>\r\n");
  // A paragraph typed without a return can have any length, so the finished HTML is cut here,
  // after escaping has made it longer.
  corps += QStringLiteral("<B>") + CouperLignesLongues(description, CRLFAssistance, LongueurMaxLigneCourrier) +
           QStringLiteral("</B>\r\n");
  corps += TCourrierHtml::FinHTML();
  return corps;
}

// Sends a batch of one mail and waits for its result. An EAbort gives false without a message;
// other exceptions go on to the caller.
bool TCourrierAssistance::EnvoyerMailAssistance() {
  TEnvoiCourriersHtml lot(VersionLogiciel.NomApplication,
                          VersionLogiciel.NomApplication + QLatin1Char(' ') + GetTexteVersionLogiciel());
  TCourrierHtml* courrier = lot.AjouterCourrierHtml();
  courrier->AjouterDestinataire(QLatin1Char('<') + EMailContact + QLatin1Char('>'),
                                TCourrierHtml::TypeDestinataire::Direct);
  courrier->Titre = Sujet();
  courrier->SetContenuHtml(CorpsHtml());
  IPtr<IResultat> resultat;
  try {
    lot.EnvoyerTout(resultat);
  } catch (const EAbort&) {
    return false;
  }
  // No result object counts as an error, shown with an empty text.
  const bool erreur = !resultat || resultat->EstErreur();
  AfficherMessageSimple(true, resultat ? resultat->GetMessage() : QString(), QString(),
                        erreur ? GenreMessage::Erreur : GenreMessage::Information, BoutonsMessage::Fermer);
  return !erreur;
}

// --- the controller's ---

QString TCourrierAssistanceKV::GetTexteVersionLogiciel() const { return TypeVersion(VersionLogiciel, 4).EnChaine(); }

// The trim removes the blank left at the end when the product name is empty.
QString TCourrierAssistanceKV::GetTitreLogiciel() const {
  return (ChargerChaine(CourrierAssistance_RS_TitreControleur) + QLatin1Char(' ') + NomProduit()).trimmed();
}

void TCourrierAssistanceKV::Init() {
  // Must stay first: it clears the client number, version and address that are set below.
  TCourrierAssistance::Init();
  InformationClient.NumeroClient = ReglagesServicesWeb().NumeroClient;
  AvecVersionBase = false;
  NomBase.clear();
  NomEtablissement.clear();
  VersionLogiciel = VersionApplication();
  EMailContact = ReglagesServicesWeb().AdresseAssistance;
}

bool TCourrierAssistanceKV::TestConnectionInternet() {
  TypeParametresSmtp parametres;
  ObtenirParametresSmtp(parametres);  // EAbort when refused: the caller ends silently
  try {
    // The client lives inside the try block, so it is destroyed before the handler shows its
    // message. The wait object keeps events running while the server is slow to answer.
    TClientSmtp client(parametres, nullptr, CreerAttenteRetourAsynchrone());
    client.Tester();
    return true;
  } catch (const EAbort&) {
    // An interruption is passed on, not reported as a failed connection; returning false would
    // make VerificationConnectionInternet open the settings dialog.
    throw;
  } catch (const Exception& e) {
    AfficherMessageSimple(
        true,
        Format(ChargerChaine(ChainesFicheParametresInternet_RS_EchecConnexion_S), {QString::fromUtf8(e.what())}) +
            QStringLiteral(" \r\n") + ChargerChaine(ChainesFicheParametresInternet_RS_VeuillezCompleterParametre),
        QString(), GenreMessage::Information, BoutonsMessage::Fermer);
    return false;
  }
}

// There is no limit on attempts: the loop ends on a successful test, a cancelled dialog or an
// EAbort, which passes through to the caller. One failure followed by corrected settings means two
// tests and one dialog, then true.
bool TCourrierAssistanceKV::VerificationConnectionInternet() {
  while (!TestConnectionInternet())
    if (!EditerParametresMessagerie()) return false;
  return true;
}
