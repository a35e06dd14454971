/*
 * Asks a SOAP service whether a newer version exists, shows the answer in a dialog, and on request
 * downloads, authenticates and starts the installer. The entry points go through
 * TMajLogicielSW::MAJAuto, which filters the cases where no check is wanted and creates one
 * TMAJAuto per check. MettreAJour first runs DemanderUrlMaj, whose FSW fields feed
 * VerifierVersion, the dialog and the download. The download runs inside the dialog's modal loop
 * and leaves FNomExecutable and FTelechargementOK for LancerLInstallation. Failures travel as
 * exceptions with ready-made texts, and system queries pass through a replaceable environment.
 */
#include "messaging/miseajour/MiseAJourAutomatique.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <QUuid>
#include <netdb.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "controls/cases/BRCheckBox.h"
#include "desktop/OptionsCommunProduits.h"
#include "foundation/application/InformationApplication.h"
#include "foundation/application/MessageSimple.h"
#include "foundation/dates/Format.h"
#include "foundation/fichiers/RepertoireProgramme.h"
#include "foundation/noyau/ChainesRessource.h"
#include "foundation/registre/Registre.h"
#include "messaging/miseajour/FicheSkinMAJAuto.h"
#include "messaging/reglages/ReglagesServicesWeb.h"
#include "platform/crypto/SignatureDetachee.h"
#include "platform/http/ClientHttp.h"
#include "platform/xml/DocumentXML.h"
#include "serialisation/options/OptionsProduitKV.h"

RESOURCESTRING(MAJAutomatique_RS_ErreurGenerique, "Une erreur est survenue pendant la mise à jour du logiciel.");
RESOURCESTRING(MAJAutomatique_RS_ErreurCreationXMLDemande, "La demande xml au service web n' pas été créée. ");
RESOURCESTRING(MAJAutomatique_RS_MessageDuServeur, "Message du serveur : ");
RESOURCESTRING(MAJAutomatique_RS_ErreurReponseXML, "La réponse xml n'est pas valide. ");
RESOURCESTRING(MAJAutomatique_RS_FichierGUID, "Impossible de créer le fichier GUID d'installation");
RESOURCESTRING(MAJAutomatique_RS_ErreurTelech,
               "Une erreur est survenue lors du téléchargement de la nouvelle version du logiciel.");
RESOURCESTRING(MAJAutomatique_RS_ErreurInstall,
               "Une erreur est survenue lors de l'installation de la nouvelle version du logiciel.");
RESOURCESTRING(MAJAutomatique_RS_ControlVersion, "Probleme de contrôle de version avant Mise à Jour du logiciel");
RESOURCESTRING(MAJAutomatique_RS_VersionSupNonAutorisee, "Vous executez une version qui n'a pas été produite !");
RESOURCESTRING(MAJAutomatique_RS_PasDeConnexionInternet, "Vous n'êtes pas connecté à Internet.");
RESOURCESTRING(MAJAutomatique_RS_ErreurDns_S,
               "Votre serveur DNS ne connaît pas l'adresse %s.\r\nVeuillez contacter votre administrateur réseau.");
RESOURCESTRING(MAJAutomatique_RS_SiteBrenmoorInaccessible,
               "Ce service est momentanément indisponible.\r\nRéessayez ultérieurement ou contactez notre service "
               "après-vente par e-mail (vous recevrez une réponse sous 24h00).\r\nMerci de votre compréhension.");
RESOURCESTRING(MAJAutomatique_RS_Details, "Détails : ");
RESOURCESTRING(MAJAutomatique_RS_InstalleurNonSigne,
               "L'installateur téléchargé n'a pas pu être authentifié (adresse non sécurisée, signature absente ou "
               "invalide) : il n'a pas été lancé.");
RESOURCESTRING(MAJAutomatique_RS_ConfigTest, "CONFIG TEST DE LA MISE A JOUR AUTO : Voir Options Dynamiques");
RESOURCESTRING(FicheSkinneeMAJAuto_RS_NouvelleVersion, "Nouvelle mise à jour disponible : ");
RESOURCESTRING(FicheSkinneeMAJAuto_RS_DepuisLe, "Une nouvelle mise à jour est disponible depuis le ");
RESOURCESTRING(FicheSkinneeMAJAuto_RS_SurLeSite, " sur le site %s.");
RESOURCESTRING(FicheSkinneeMAJAuto_RS_MemeVersion,
               "Cette application est bien dans la même version que les autres applications : ");
RESOURCESTRING(FicheSkinneeMAJAuto_RS_PeutEtre, "Une mise à jour plus récente est peut-être disponible sur le site BRENMOOR.");

namespace {

const QString SautLigneMaj = QStringLiteral("\r\n");
// Size limits handed to the HTTP request: 4 MiB for the service's answer and 512 MiB for the
// installer, which is held in memory until its signature has been verified.
constexpr qint64 TailleMaxReponseMaj = 4 * 1024 * 1024;
constexpr qint64 TailleMaxInstalleur = 512LL * 1024 * 1024;
const QString ValeurMajAutomatique = QStringLiteral("MAJ Automatique");

// The replaceable environment, returned by reference so that the setter can assign it. Null means
// the system's own. The pointer is not owned, so the object must outlive its use here.
TEnvironnementMiseAJour*& EnvironnementMiseAJourCourant() {
  static TEnvironnementMiseAJour* environnement = nullptr;
  return environnement;
}

QString ErreurGenerique() { return ChargerChaine(MAJAutomatique_RS_ErreurGenerique); }

// Host name alone, without scheme, port or path. An address without a host gives an empty text,
// which NomResolu answers with false.
QString HoteServiceMaj() { return QUrl(ReglagesServicesWeb().AdresseServiceMiseAJour).host(); }

QString EchapperXmlMaj(const QString& texte) {
  QString r = texte;
  // The ampersand must go first: replaced last, it would turn the "&lt;" made from "<" into
  // "&amp;lt;".
  r.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
  r.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
  r.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
  return r;
}

// An element's text among the document's elements of that local name (the last, the deepest).
QString TexteLocal(const TDocumentXML& doc, const QString& nom, bool* trouve = nullptr) {
  // local-name() ignores the prefix, so "SOAP-ENV:Fault" and "soap:Fault" both match whatever
  // prefix the server picks. The name is pasted between apostrophes and must not contain one.
  const QList<TNoeudXML> noeuds =
      doc.Noeud().SelectionnerNoeuds(QStringLiteral("//*[local-name()='") + nom + QStringLiteral("']"));
  // The flag separates an element that is present but empty from one that is absent; the text is
  // empty in both cases.
  if (trouve) *trouve = !noeuds.isEmpty();
  return noeuds.isEmpty() ? QString() : noeuds.last().Texte();
}

// Looks at direct children only and returns the first match. A missing child and an empty one both
// give an empty text.
QString TexteFils(const TNoeudXML& parent, const QString& nom) {
  for (const TNoeudXML& fils : parent.Fils())
    if (fils.Type() == TypeNoeudXML::Element && fils.Nom() == nom) return fils.Texte();
  return QString();
}

// A version number of the answer as one byte. A missing or non-numeric text gives 0, and only the
// low eight bits are kept: "10" gives 10, while "300" gives 44.
uint8_t NombreFils(const TNoeudXML& parent, const QString& nom) {
  bool ok = false;
  const int v = TexteFils(parent, nom).trimmed().toInt(&ok);
  return ok ? uint8_t(v & 0xFF) : 0;
}

// The status stays a text, compared with "200" by the download. Nothing in Requete turns another
// status into an error, so callers that care must test it.
struct TReponseHttpMaj {
  QByteArray Corps;
  QString Statut;
};

// One request to an address; it blocks the calling thread, as the check does.
TReponseHttpMaj Requete(const QString& adresse, const QString& methode, const QByteArray& corps,
                        const QString& entetes, qint64 tailleMax) {
  const QUrl url(adresse);
  const bool https = url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0;
  // The address's own port wins; without one the scheme decides, 443 for https and 80 otherwise.
  const int port = url.port(https ? 443 : 80);
  TClientHttp client(nullptr, uint16_t(port), url.host());
  // Path and query stay percent-encoded, since decoded blanks or accents would break the request
  // line.
  QString chemin = url.path(QUrl::FullyEncoded);
  if (url.hasQuery()) chemin += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
  TRequeteHttp requete(client, methode, chemin, https);
  requete.DefinirTailleMaximaleReponse(tailleMax);
  requete.Executer(corps, entetes);
  return {requete.Reponse(), requete.StatutReponse()};
}

// Language of the request: the distribution country in lower case.
QString LangueMaj() { return CodePaysDistribution().toLower(); }

// The running program's version, with the announced one as a fallback when no application
// information is registered. VerifierVersion compares this value, while the request carries
// FVersion.
TypeVersion VersionApplicationMaj() {
  if (IPtr<IInformationApplication> info = GetInformationApplication()) return info->GetVersion();
  return VersionAnnonceeMiseAJour();
}

QString ProduitMaj() {
  if (IPtr<IInformationApplication> info = GetInformationApplication()) return info->GetNomApplication();
  return QStringLiteral("KORVANE");
}

QString ComposantMaj() { return QStringLiteral("CONTROLEUR"); }

}  // namespace

// --- the system ---

bool TEnvironnementMiseAJour::ConnexionInternet() {
  // Looks for a default route in the kernel's tables and sends nothing. In the IPv4 table the
  // second column is the destination, so "eth0 00000000 ..." matches, while the heading line does
  // not.
  QFile routes(QStringLiteral("/proc/net/route"));
  if (routes.open(QIODevice::ReadOnly)) {
    for (const QByteArray& ligne : routes.readAll().split('\n')) {
      const QList<QByteArray> champs = ligne.simplified().split(' ');
      if (champs.size() > 1 && champs[1] == "00000000") return true;
    }
  }
  QFile routes6(QStringLiteral("/proc/net/ipv6_route"));
  if (routes6.open(QIODevice::ReadOnly)) {
    // The IPv6 default route is an all-zero destination with prefix length 00. Entries on the
    // loopback interface are skipped, because the kernel can list such a route there without any
    // network.
    for (const QByteArray& ligne : routes6.readAll().split('\n'))
      if (ligne.startsWith("00000000000000000000000000000000 00 ") && !ligne.simplified().endsWith(" lo")) return true;
  }
  return false;
}

bool TEnvironnementMiseAJour::NomResolu(const QString& hote) {
  if (hote.isEmpty()) return false;
  addrinfo* resultat = nullptr;
  // Only the return code matters, but the address list still has to be freed. The lookup blocks
  // until the resolver answers or gives up.
  const int code = getaddrinfo(hote.toUtf8().constData(), nullptr, nullptr, &resultat);
  if (resultat) freeaddrinfo(resultat);
  return code == 0;
}

// False for a program folder on a network file system or a removable disk, and also when the
// folder cannot be examined. MAJAuto then makes no check at all.
bool TEnvironnementMiseAJour::EstInstalleSurDisqueFixe() {
  const QByteArray dossier = QFile::encodeName(DossierProgramme());
  struct statfs fs {};
  if (statfs(dossier.constData(), &fs) != 0) return false;
  // Network file systems: NFS, SMB, CIFS, SMB2, FUSE, 9P.
  for (const unsigned long type : {0x6969UL, 0x517BUL, 0xFF534D42UL, 0xFE534D42UL, 0x65735546UL, 0x01021997UL})
    if ((unsigned long)(fs.f_type) == type) return false;
  struct stat etat {};
  if (stat(dossier.constData(), &etat) != 0) return false;
  // The sysfs entry of the device holding the folder, for example /sys/dev/block/8:1. A partition
  // has no "removable" file of its own, so the second path climbs to its parent disk.
  const QString bloc = QStringLiteral("/sys/dev/block/%1:%2").arg(major(etat.st_dev)).arg(minor(etat.st_dev));
  for (const QString& chemin : {bloc + QStringLiteral("/removable"), bloc + QStringLiteral("/../removable")}) {
    QFile amovible(chemin);
    if (amovible.open(QIODevice::ReadOnly)) return amovible.readAll().trimmed() != "1";
  }
  // Reached when neither file can be opened, as for a file system without a block device of its
  // own; the folder then counts as fixed.
  return true;
}

QString TEnvironnementMiseAJour::DossierProgramme() { return AvecSeparateurFinal(RepertoireExecutable()); }
qint64 TEnvironnementMiseAJour::IdentifiantProcessus() { return QCoreApplication::applicationPid(); }
QString TEnvironnementMiseAJour::DossierTemporaire() { return AvecSeparateurFinal(QDir::tempPath()); }
bool TEnvironnementMiseAJour::Lancer(const QString& programme, const QStringList& arguments) {
  // Detached, so the installer keeps running after this program ends.
  return QProcess::startDetached(programme, arguments);
}

// Uses the replacement when one is set and the system object otherwise. Callers should ask again
// for each operation instead of keeping the reference.
TEnvironnementMiseAJour& EnvironnementMiseAJour() {
  static TEnvironnementMiseAJour systeme;
  return EnvironnementMiseAJourCourant() ? *EnvironnementMiseAJourCourant() : systeme;
}

// Null restores the system environment.
void DefinirEnvironnementMiseAJour(TEnvironnementMiseAJour* environnement) {
  EnvironnementMiseAJourCourant() = environnement;
}

// Any stored text other than "0", an empty one included, counts as active.
bool GetMAJAutomatiqueActive() { return LireValeurSession(ValeurMajAutomatique) != QStringLiteral("0"); }

void SetMAJAutomatiqueActive(bool active) {
  (void)EcrireValeurSession(ValeurMajAutomatique, active ? QStringLiteral("1") : QStringLiteral("0"));
}

void BasculerMAJAutomatique() { SetMAJAutomatiqueActive(!GetMAJAutomatiqueActive()); }

// Version sent by both entry points at the end, and the fallback of VersionApplicationMaj.
TypeVersion VersionAnnonceeMiseAJour() { return TypeVersion({10, 0, 5, 3}); }

// --- one check ---

std::function<void(TMAJAuto*)>& TMAJAuto::CrochetAffichage() {
  // Empty by default. When set, it is called with the current check once the modal dialog's event
  // loop runs, which gives outside code access to an otherwise blocking dialog.
  static std::function<void(TMAJAuto*)> crochet;
  return crochet;
}

TMAJAuto::TMAJAuto(bool lancement, const TypeVersion& version, TypeMajOptionsRecherche options)
    : FVersion(version, 4), FOptionsRecherche(options), FLancement(lancement) {
  const auto& options_ = OptionsCommunProduits().majautoserviceweb;
  if (TMajLogicielSW::EnTest())
    AfficherMessageSimple(true, ChargerChaine(MAJAutomatique_RS_ConfigTest), QString(), GenreMessage::Information,
                          BoutonsMessage::Fermer);
  // The test address replaces the configured service only while the option is active; the
  // constructor has already announced that with a message.
  FUrlServiceWeb = options_.urltestactive ? options_.urltest : ReglagesServicesWeb().AdresseServiceMiseAJour;
  FFicheMAJAuto = std::make_unique<TFicheSkinMAJAuto>();
  // The callbacks capture this. They belong to the dialog, which this object owns, so they go away
  // with it.
  FFicheMAJAuto->OnTelecharger = [this] { OnClickLancerTelech(); };
  // The stored choice is loaded before the click handler is attached, so loading does not write it
  // back. After that, a click saves the setting at once, without waiting for the dialog to close.
  FFicheMAJAuto->CBAlerteMaj->SetCheckedSansEvenement(GetMAJAutomatiqueActive());
  FFicheMAJAuto->CBAlerteMaj->SetOnClick(
      [this](QObject*) { SetMAJAutomatiqueActive(FFicheMAJAuto->CBAlerteMaj->Checked()); });
}

// Defined here, where TFicheSkinMAJAuto is a complete type, as the unique_ptr needs in order to
// delete it.
TMAJAuto::~TMAJAuto() = default;

// Builds the inner request document: a DemandeUrlMaj root with one child per value. DemanderUrlMaj
// later sends it as escaped text inside the SOAP envelope.
QString TMAJAuto::XmlDemande() const {
  TDocumentXML doc = TDocumentXML::Nouveau();
  TNoeudXML racine = doc.CreerElement(QStringLiteral("DemandeUrlMaj"));
  doc.DefinirElementDocument(racine);
  auto ajouter = [&](const QString& nom, const QString& valeur) {
    racine.AjouterFils(doc.CreerElement(nom)).DefinirTexte(valeur);
  };
  ajouter(QStringLiteral("Produit"), ProduitMaj());
  ajouter(QStringLiteral("Composant"), ComposantMaj());
  ajouter(QStringLiteral("Langue"), LangueMaj());
  const QStringList noms{QStringLiteral("Version"), QStringLiteral("SousVersion"), QStringLiteral("Release"),
                         QStringLiteral("SousRelease")};
  for (int i = 0; i < 4; ++i) ajouter(noms[i], QString::number(FVersion.Numeros.value(i)));
  ajouter(QStringLiteral("MagicKey"), ReglagesServicesWeb().CleMagiqueMiseAJour);
  if (OptionsCommunProduits().majautoserviceweb.testserveurmaj) ajouter(QStringLiteral("Test"), QStringLiteral("true"));
  return doc.VersTexte();
}

// Turns a failed exchange into a message by testing from the nearest cause to the farthest: no
// default route, then an unknown host name, then a silent server. The technical details, if there
// are any, follow after a blank line.
QString TMAJAuto::DiagnostiquerConnexion(const QString& details) const {
  TEnvironnementMiseAJour& env = EnvironnementMiseAJour();
  const QString hote = HoteServiceMaj();
  QString texte;
  if (!env.ConnexionInternet()) {
    texte = ChargerChaine(MAJAutomatique_RS_PasDeConnexionInternet);
  } else if (!env.NomResolu(hote)) {
    texte = Format(ChargerChaine(MAJAutomatique_RS_ErreurDns_S), {hote});
  } else {
    // Any answer that Requete returns without throwing counts as reachable, whatever its status.
    // The probe's own exception is swallowed, because the caller is already reporting the first
    // failure.
    bool joignable = false;
    try {
      (void)Requete(QStringLiteral("https://") + hote + QLatin1Char('/'), QStringLiteral("HEAD"), {}, {}, 1);
      joignable = true;
    } catch (const std::exception&) {
      joignable = false;
    }
    // A server that answers rules out the connection as the cause, so the generic text is used.
    texte = joignable ? ErreurGenerique() : ChargerChaine(MAJAutomatique_RS_SiteBrenmoorInaccessible);
  }
  if (!details.isEmpty())
    texte += SautLigneMaj + SautLigneMaj + ChargerChaine(MAJAutomatique_RS_Details) + SautLigneMaj + details;
  return texte;
}

// Fills the FSW fields from the service. It returns quietly, leaving them untouched, when the
// answer is empty or has another root element; real failures throw an exception whose type tells
// MAJAuto whether to stay silent at start-up.
void TMAJAuto::DemanderUrlMaj() {
  QString demande;
  try {
    demande = XmlDemande();
  } catch (const std::exception& e) {
    throw EExceptionCreationXmlDemande(ErreurGenerique() + SautLigneMaj + SautLigneMaj +
                                       ChargerChaine(MAJAutomatique_RS_ErreurCreationXMLDemande) + SautLigneMaj +
                                       QString::fromUtf8(e.what()));
  }
  const QString espace = ReglagesServicesWeb().EspaceNomsServiceMiseAJour;
  // The request document travels as a string, so its markup is escaped: "<Produit>" goes out as
  // "&lt;Produit&gt;". Without that, it would be parsed as part of the envelope.
  const QByteArray enveloppe =
      (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                      "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                      "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">"
                      "<SOAP-ENV:Body SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
                      "<NS1:DemanderURLMiseAJour xmlns:NS1=\"") +
       EchapperXmlMaj(espace) +
       QStringLiteral("\"><Demande xsi:type=\"xsd:string\">") + EchapperXmlMaj(demande) +
       QStringLiteral("</Demande></NS1:DemanderURLMiseAJour></SOAP-ENV:Body></SOAP-ENV:Envelope>"))
          .toUtf8();
  const QString entetes = QStringLiteral("Content-Type: text/xml; charset=utf-8\r\nSOAPAction: \"") + espace +
                          QStringLiteral("-InfosDynamiquesPort#DemanderURLMiseAJour\"");
  TReponseHttpMaj reponseHttp;
  try {
    reponseHttp = Requete(FUrlServiceWeb, QStringLiteral("POST"), enveloppe, entetes, TailleMaxReponseMaj);
  } catch (const Exception& e) {
    throw EExceptionMauvaiseConnection(DiagnostiquerConnexion(QString::fromUtf8(e.what())));
  }
  TDocumentXML soap;
  // A body that is not XML, such as the HTML login page of a public network, is treated as a
  // connection failure and diagnosed the same way.
  try {
    soap = TDocumentXML::DepuisOctets(reponseHttp.Corps);
  } catch (const std::exception& e) {
    throw EExceptionMauvaiseConnection(DiagnostiquerConnexion(QString::fromUtf8(e.what())));
  }
  // Tested through the flag and not the text, since a Fault with only child elements could have no
  // useful text of its own. It comes before Reponse so that a server error is not mistaken for an
  // empty answer.
  bool faute = false;
  (void)TexteLocal(soap, QStringLiteral("Fault"), &faute);
  if (faute) {
    const QString message = TexteLocal(soap, QStringLiteral("faultstring"));
    throw EExceptionFauteSoap(ErreurGenerique() + SautLigneMaj + SautLigneMaj +
                              ChargerChaine(MAJAutomatique_RS_MessageDuServeur) + message);
  }
  const QString reponse = TexteLocal(soap, QStringLiteral("Reponse"));
  // An empty answer is not an error: the service has nothing to offer.
  if (reponse.trimmed().isEmpty()) return;
  TDocumentXML doc;
  try {
    // Parsing the envelope has already undone the escaping, so this text is a document of its own
    // and needs a second parse.
    doc = TDocumentXML::DepuisTexte(reponse);
  } catch (const std::exception&) {
    throw EExceptionReceptionXml(ErreurGenerique() + SautLigneMaj + ChargerChaine(MAJAutomatique_RS_ErreurReponseXML));
  }
  const TNoeudXML racine = doc.ElementDocument();
  if (racine.EstNul() || racine.Nom() != QStringLiteral("MiseAJour")) return;
  FSWUrlDetailMAJ = TexteFils(racine, QStringLiteral("URLDetailMAJ"));
  FSWUrlMAJ = TexteFils(racine, QStringLiteral("URL"));
  FSWVersionCommerciale = TexteFils(racine, QStringLiteral("VersionCommerciale"));
  FSWDateMAJ = TexteFils(racine, QStringLiteral("DateMAJ"));
  // The four numbers in order of weight; children reading 10, 0, 6 and 0 give 10.0.6.0. A missing
  // one counts as 0.
  FSWVersion = TypeVersion({NombreFils(racine, QStringLiteral("Version")), NombreFils(racine, QStringLiteral("SousVersion")),
                            NombreFils(racine, QStringLiteral("Release")), NombreFils(racine, QStringLiteral("SousRelease"))});
}

bool TMAJAuto::VerifierVersion() const {
  // No numbers means that DemanderUrlMaj stored no answer, hence no update.
  if (FSWVersion.Numeros.isEmpty()) return false;
  const TypeVersion application = VersionApplicationMaj();
  const int comparaison = TypeVersion::Comparer(application, FSWVersion);
  if (comparaison == 0 && (FOptionsRecherche & MajOR_VersionSuperieure)) return false;
  const QString composant = ComposantMaj();
  const bool exact = composant == QStringLiteral("CLIENT") || composant == QStringLiteral("RELAIS") ||
                     composant == QStringLiteral("VIVIDERA") || composant == QStringLiteral("SERVICEWEB") ||
                     (composant == QStringLiteral("SERVEUR") && ProduitMaj() == QStringLiteral("KORVANE"));
  if (exact && comparaison == 0 && (FOptionsRecherche & MajOR_VersionExacte)) return false;
  if (comparaison < 0) return true;
  throw EExceptionControleVersionNonProduite(
      ErreurGenerique() + SautLigneMaj + SautLigneMaj + ChargerChaine(MAJAutomatique_RS_ControlVersion) + SautLigneMaj +
      ChargerChaine(MAJAutomatique_RS_VersionSupNonAutorisee) + QStringLiteral(" ( ") + application.EnChaine() +
      QStringLiteral(" ) "));
}

// Runs the whole check and returns true only if the installer was started. The request has to come
// first, because everything after it reads the FSW fields.
bool TMAJAuto::MettreAJour() {
  DemanderUrlMaj();
  TFicheSkinMAJAuto& fiche = *FFicheMAJAuto;
  if (VerifierVersion()) {
    fiche.LabelVersionDisponible->setText(ChargerChaine(FicheSkinneeMAJAuto_RS_NouvelleVersion) +
                                          FSWVersionCommerciale + QStringLiteral("  ") + FSWVersion.EnChaine(QStringLiteral("."), 1));
    fiche.LabelDateMaj->setText(ChargerChaine(FicheSkinneeMAJAuto_RS_DepuisLe) + FSWDateMAJ +
                                Format(ChargerChaine(FicheSkinneeMAJAuto_RS_SurLeSite), {ReglagesServicesWeb().SiteEditeur}));
    fiche.SetUrlDetail(FSWUrlDetailMAJ);
    fiche.Preparer();
    // Queued before ShowModal because that call blocks: the hook runs when the dialog's event loop
    // turns. The lambda holds its own copy, so replacing the hook meanwhile has no effect on this
    // call.
    if (const auto& crochet = CrochetAffichage(); crochet)
      QMetaObject::invokeMethod(&fiche, [this, crochet] { crochet(this); }, Qt::QueuedConnection);
    fiche.ShowModal();
    // The download took place inside ShowModal, through OnClickLancerTelech. Both conditions are
    // needed: the answer gives the consent, the flag says that a verified file exists under
    // FNomExecutable.
    if (fiche.Resultat() == ResultatModal::Oui && FTelechargementOK) {
      const bool lance = LancerLInstallation();
      SetMAJAutomatiqueActive(fiche.CBAlerteMaj->Checked());
      return lance;
    }
    return false;
  }
  // Must precede Preparer, which reads the mode for its layout.
  fiche.SetMode(TFicheSkinMAJAuto::ModeSansNouvelleVersion);
  QString nomVersion;
  if (IPtr<IInformationApplication> info = GetInformationApplication()) nomVersion = info->GetLibelleProduitAnnee();
  fiche.LabelVersionDisponible->setText(ChargerChaine(FicheSkinneeMAJAuto_RS_MemeVersion) + QStringLiteral(" ") +
                                        ProduitMaj() + QStringLiteral(" ") + nomVersion + QStringLiteral("  ") +
                                        FVersion.EnChaine(QStringLiteral("."), 1) + SautLigneMaj +
                                        ChargerChaine(FicheSkinneeMAJAuto_RS_PeutEtre));
  // At start-up the absence of a newer version is not announced; only a check asked for by the
  // user shows this dialog.
  if (!FLancement) {
    fiche.Preparer();
    if (const auto& crochet = CrochetAffichage(); crochet)
      QMetaObject::invokeMethod(&fiche, [this, crochet] { crochet(this); }, Qt::QueuedConnection);
    fiche.ShowModal();
    if (fiche.Resultat() == ResultatModal::Oui) SetMAJAutomatiqueActive(fiche.CBAlerteMaj->Checked());
  }
  return false;
}

// Runs as a click handler, so exceptions stop here: Qt does not support letting them pass through
// its event loop.
void TMAJAuto::OnClickLancerTelech() {
  FFicheMAJAuto->PasserEnTelechargement();
  try {
    // False means that the dialog already shows the reason and stays open, so the user can try
    // again. An exception instead closes the dialog and is reported in a message box.
    if (TelechargeLaVersion()) FTelechargementOK = true;
  } catch (const Exception& e) {
    FFicheMAJAuto->EchecTelechargement(QString());
    FFicheMAJAuto->Fermer(ResultatModal::Annuler);
    AfficherMessageSimple(true, QString::fromUtf8(e.what()), QString(), GenreMessage::Erreur, BoutonsMessage::Fermer);
  }
}

// Fetches the installer and its signature, verifies them in memory and only then writes the file.
// A refusal or a bad answer returns false with its text in the dialog; a missing temporary folder
// or a failed transfer throws.
bool TMAJAuto::TelechargeLaVersion() {
  TEnvironnementMiseAJour& env = EnvironnementMiseAJour();
  const QString dossier = env.DossierTemporaire();
  if (!QFileInfo(dossier).isDir())
    throw EExceptionEchecTelech(ErreurGenerique() + SautLigneMaj + SautLigneMaj +
                                ChargerChaine(MAJAutomatique_RS_FichierGUID));
  // A new GUID for each attempt gives names such as Setup_{...}, so a retry never reuses an
  // earlier file.
  FNomExecutable = AvecSeparateurFinal(dossier) + QStringLiteral("Setup_") + QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
  TFicheSkinMAJAuto& fiche = *FFicheMAJAuto;
  // Disables both buttons. Each exit below this line goes through EchecTelechargement or
  // FinTelechargement, which enable them again; a new exit must do the same.
  fiche.DebutTelechargement();
  const QString refus = ChargerChaine(MAJAutomatique_RS_InstalleurNonSigne);
  // Only an authenticated server may name what runs here.
  if (!QUrl(FSWUrlMAJ).scheme().startsWith(QStringLiteral("https"), Qt::CaseInsensitive) ||
      QUrl(FSWUrlMAJ).scheme().size() != 5) {
    fiche.EchecTelechargement(refus);
    return false;
  }
  TReponseHttpMaj installeur, signature;
  try {
    installeur = Requete(FSWUrlMAJ, QStringLiteral("GET"), {}, {}, TailleMaxInstalleur);
    // Requete returns only the complete body, so the gauge goes from 0 to 100 in one step. An
    // empty body leaves it at 0.
    fiche.Progression(installeur.Corps.size(), installeur.Corps.size());
    // The detached signature is expected beside the installer, at the same address with ".sig"
    // added, and is limited to 64 KiB.
    signature = Requete(FSWUrlMAJ + QStringLiteral(".sig"), QStringLiteral("GET"), {}, {}, 64 * 1024);
  } catch (const Exception&) {
    fiche.EchecTelechargement(QString());
    throw EExceptionEchecTelech(ChargerChaine(MAJAutomatique_RS_ErreurTelech));
  }
  // The status is tested as well as the size, since an error page also has a body.
  if (installeur.Statut != QStringLiteral("200") || installeur.Corps.isEmpty()) {
    fiche.EchecTelechargement(ChargerChaine(MAJAutomatique_RS_ErreurTelech));
    return false;
  }
  // The signature covers the very bytes that are written below, so nothing reaches the disk before
  // it has been verified.
  if (signature.Statut != QStringLiteral("200") ||
      !SignatureDetacheeValide(installeur.Corps, signature.Corps, ReglagesServicesWeb().ClePubliqueInstalleurs.toLatin1())) {
    fiche.EchecTelechargement(refus);
    return false;
  }
  QFile fichier(FNomExecutable);
  // The order matters: the file is restricted to its owner before any content goes in, and the
  // execute right is needed to launch it. The byte count and flush() reveal a full disk, which a
  // buffered write alone could hide.
  if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      !fichier.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) ||
      fichier.write(installeur.Corps) != installeur.Corps.size() || !fichier.flush()) {
    // Closed and removed, so that no truncated installer stays behind.
    fichier.close();
    QFile::remove(FNomExecutable);
    fiche.EchecTelechargement(ChargerChaine(MAJAutomatique_RS_ErreurTelech));
    return false;
  }
  // Closed before the launch: Linux refuses to execute a file that is still open for writing.
  fichier.close();
  fiche.FinTelechargement();
  return true;
}

bool TMAJAuto::LancerLInstallation() {
  TEnvironnementMiseAJour& env = EnvironnementMiseAJour();
  // A single argument with fields ended by semicolons, for example "silencieux;/opt/app/;4242;":
  // the mode, the program folder with its final slash, and this process's identifier.
  const QString parametres = QStringLiteral("silencieux;") + env.DossierProgramme() + QLatin1Char(';') +
                             QString::number(env.IdentifiantProcessus()) + QLatin1Char(';');
  // Called after the dialog has closed, so the failure is thrown up to MAJAuto, which shows it in
  // a message box.
  if (!env.Lancer(FNomExecutable, {parametres}))
    throw EExceptionEchecTelech(ChargerChaine(MAJAutomatique_RS_ErreurInstall));
  // The developer option's pause, so that the installer starts before the program ends.
  if (const int pause = OptionsCommunProduits().majautoserviceweb.timersleep; pause > 0) QThread::msleep(ulong(pause));
  return true;
}

// --- the entry points ---

bool TMajLogicielSW::EnTest() { return OptionsCommunProduits().majautoserviceweb.urltestactive; }

bool TMajLogicielSW::InternetConnected() {
  TEnvironnementMiseAJour& env = EnvironnementMiseAJour();
  // The route is tested first, which avoids a slow name lookup when there is no network.
  return env.ConnexionInternet() && env.NomResolu(HoteServiceMaj());
}

// Common gate of the manual and start-up checks. True means that an installer was started; a
// refusal, a cancelled dialog, an up-to-date program and an error all give false.
bool TMajLogicielSW::MAJAuto(bool autorisation, bool lancement, const TypeVersion& version,
                             TypeMajOptionsRecherche options) {
  if (!autorisation || !EnvironnementMiseAJour().EstInstalleSurDisqueFixe()) return false;
  // Only the start-up check needs a connection and the user's setting. A manual check goes on
  // without them, so that a connection problem gets a diagnosis instead of silence.
  if (lancement && !(InternetConnected() && GetMAJAutomatiqueActive())) return false;
  try {
    // Lives on the stack: the dialog and the downloaded state end with this call.
    TMAJAuto maj(lancement, version, options);
    return maj.MettreAJour();
  } catch (const EExceptionMauvaiseConnection& e) {
    // Connection failures stay silent at start-up. The next handler drops the version-control
    // exception in both cases, and both must stand before the general handler, which would
    // otherwise display them.
    if (!lancement)
      AfficherMessageSimple(true, QString::fromUtf8(e.what()), QString(), GenreMessage::Erreur, BoutonsMessage::Fermer);
  } catch (const EExceptionControleVersionNonProduite&) {
  } catch (const std::exception& e) {
    // Other errors are shown even at start-up, including a server fault or an installer that did
    // not start.
    AfficherMessageSimple(true, QString::fromUtf8(e.what()), QString(), GenreMessage::Erreur, BoutonsMessage::Fermer);
  }
  return false;
}

// The check requested by the user: it ignores the automatic-update setting and reports its
// outcome, an up-to-date program included.
bool LancerMAJLogiciel(const TypeVersion&) {
  return TMajLogicielSW::MAJAuto(true, false, VersionAnnonceeMiseAJour(), MajOR_VersionSuperieure);
}

// The start-up check: it needs a connection and the active setting, and opens its dialog only for
// a newer version.
bool VerifierMiseAJourAuDemarrage() {
  return TMajLogicielSW::MAJAuto(true, true, VersionAnnonceeMiseAJour(), MajOR_VersionSuperieure);
}
