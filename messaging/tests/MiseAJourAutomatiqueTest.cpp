// The automatic update: the gauge, the dialog's link, and whole checks
// against a loopback HTTPS server playing the SOAP service and serving a
// signed installer stub (suite MiseAJourServeur, with openssl).

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "controls/boutons/BRbsSkinButton.h"
#include "controls/enveloppes/GaugeSkin.h"
#include "foundation/application/InformationApplication.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/registre/Registre.h"
#include "foundation/tests/ProcessusEssai.h"
#include "messaging/miseajour/FicheSkinMAJAuto.h"
#include "messaging/miseajour/MiseAJourAutomatique.h"
#include "messaging/reglages/ReglagesServicesWeb.h"
#include "messaging/tests/MessagesEssai.h"
#include "messaging/tests/ServeurWebEssai.h"
#include "messaging/web/OuvertureAdresse.h"
#include "platform/http/ClientHttp.h"
#include "platform/reglages/MagasinRegistreFichier.h"
#include "platform/tests/ServeurHttpTest.h"
#include "platform/xml/DocumentXML.h"

namespace {

// The percentage is zero whenever the total is zero or negative, so a download of unknown size
// leaves the gauge empty instead of dividing by zero. With 2^60 bytes out of 2^61 the answer must
// still be 50: multiplying the bytes by 100 first would overflow a qint64.
TEST(MiseAJourAutomatique, LaJaugeSuitLesOctetsEtResteAZeroSansTotal) {
  EXPECT_EQ(PourcentageTelechargement(0, 0), 0);
  EXPECT_EQ(PourcentageTelechargement(10, 0), 0);
  EXPECT_EQ(PourcentageTelechargement(10, -1), 0);
  EXPECT_EQ(PourcentageTelechargement(50, 100), 50);
  EXPECT_EQ(PourcentageTelechargement(qint64(1) << 60, qint64(1) << 61), 50);
  TFicheSkinMAJAuto fiche;
  fiche.Progression(40, 80);
  EXPECT_EQ(fiche.BRbsSkinGauge->Value(), 50);
  // The byte count is still 40 but the total is gone, so the gauge must fall from 50 back to 0
  // rather than keep its last value.
  fiche.Progression(40, 0);
  EXPECT_EQ(fiche.BRbsSkinGauge->Value(), 0);
}

TEST(MiseAJourAutomatique, LeLienNOuvreQueLesAdressesHttp) {
  QStringList ouvertes;
  DefinirOuvreurAdresses([&](const QString& a) {
    ouvertes.append(a);
    return true;
  });
  TFicheSkinMAJAuto fiche;
  fiche.SetUrlDetail(QStringLiteral("https://www.brenmoor.test/nouveautes"));
  // The https address is refused and never reaches the opener, since only one address is recorded
  // at the end. The capital letters in the next one show that the scheme is compared without
  // regard to case.
  EXPECT_FALSE(fiche.OuvrirLien());
  fiche.SetUrlDetail(QStringLiteral("HTTP://www.brenmoor.test/nouveautes"));
  EXPECT_TRUE(fiche.OuvrirLien());
  // The opener outlives this test and holds a reference to ouvertes, so it is replaced by an empty
  // function before that list goes out of scope.
  DefinirOuvreurAdresses({});
  EXPECT_EQ(ouvertes, QStringList{QStringLiteral("HTTP://www.brenmoor.test/nouveautes")});
}

// The system as the tests want it; the installer really starts.
class TEnvironnementEssai : public TEnvironnementMiseAJour {
 public:
  // One flag answers both the connection test and the name lookup, so clearing it puts the whole
  // environment offline.
  bool Connecte = true;
  bool DisqueFixe = true;
  QString Temporaire;
  QStringList Lancements;
  bool ConnexionInternet() override { return Connecte; }
  bool NomResolu(const QString&) override { return Connecte; }
  bool EstInstalleSurDisqueFixe() override { return DisqueFixe; }
  QString DossierProgramme() override { return QStringLiteral("/opt/kv/"); }
  qint64 IdentifiantProcessus() override { return 1234; }
  QString DossierTemporaire() override { return Temporaire; }
  // The program is noted before the real launch, so Lancements counts attempts, even one the base
  // class fails to start.
  bool Lancer(const QString& programme, const QStringList& arguments) override {
    Lancements.append(programme);
    return TEnvironnementMiseAJour::Lancer(programme, arguments);
  }
};

// Wraps a reply in the SOAP envelope as escaped text, not as child elements, so the client has to
// parse the content of Reponse as a document of its own.
QByteArray ReponseSoap(const QString& reponse) {
  QString texte = reponse;
  // The ampersand goes first: "<URL>" becomes "&lt;URL>". In the other order the new "&lt;" would
  // be escaped again into "&amp;lt;". A ">" may stay as it is in XML text.
  texte.replace(QLatin1Char('&'), QStringLiteral("&amp;")).replace(QLatin1Char('<'), QStringLiteral("&lt;"));
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
         "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
         "<ns1:DemanderURLMiseAJourResponse xmlns:ns1=\"urn:InfosDynamiques\"><return><Reponse>" +
         texte.toUtf8() + "</Reponse></return></ns1:DemanderURLMiseAJourResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

QString MiseAJour(const QString& version, const QString& url = QString()) {
  const QStringList n = version.split(QLatin1Char('.'));
  return QStringLiteral("<MiseAJour><URLDetailMAJ>http://www.brenmoor.test/nouveautes</URLDetailMAJ><URL>") + url +
         QStringLiteral("</URL><VersionCommerciale>2013</VersionCommerciale><DateMAJ>01/07/2013</DateMAJ><Version>") +
         n.value(0) + QStringLiteral("</Version><SousVersion>") + n.value(1) + QStringLiteral("</SousVersion><Release>") +
         n.value(2) + QStringLiteral("</Release><SousRelease>") + n.value(3) + QStringLiteral("</SousRelease></MiseAJour>");
}

// Runs openssl to its end, with its error output merged in so that a failure message shows it. The
// ASSERT macros need a void function and return from this helper alone: the test is marked as
// failed, but the caller carries on.
void Openssl(const QStringList& arguments) {
  QProcess openssl;
  openssl.setProcessChannelMode(QProcess::MergedChannels);
  openssl.start(QStringLiteral("openssl"), arguments);
  ASSERT_TRUE(openssl.waitForFinished(60000));
  ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAll().toStdString();
}

// The members build a TLS server, a temporary folder, a file-backed registry store and a message
// recorder for each test. SetUp then plugs them into global hooks, and TearDown must unplug each
// one, because those hooks would otherwise point into a destroyed fixture. The certificates alone
// are shared by a whole suite.
class MiseAJourServeur : public testing::Test {
 protected:
  static void SetUpTestSuite() { Certificats = new test_http::TCertificats; }
  static void TearDownTestSuite() {
    delete Certificats;
    Certificats = nullptr;
  }
  void SetUp() override {
    test_http::SansProxy();
    TSingletonSessionWinHttp::DefinirFichierAutorites(Certificats->Chemin("ca.pem"));
    // The store is set before the registry is initialised, so that the registry works on files in
    // the test folder. TearDown goes the other way: it frees the registry first, then removes the
    // store.
    DefinirMagasinRegistre(&FMagasin);
    InitialiserRegistreApplication(TypeVersion({10, 0, 5, 3}, QStringLiteral("KORVANE")), 10);
    AjouterService<IInformationApplication>(Creer<TInformationApplication>(
        TypeVersion({10, 0, 5, 3}, QStringLiteral("KORVANE")), QStringLiteral("KORVANE"), QStringLiteral("Contrôleur"),
        QStringLiteral("Controleur")));
    // The final slash matters, because the tests append "Setup_{" straight to this path.
    FEnvironnement.Temporaire = FDossier.path() + QLatin1Char('/');
    DefinirEnvironnementMiseAJour(&FEnvironnement);
    // The settings are kept untouched for TearDown, while the copy r receives the loopback address
    // and the test key.
    FReglages = ReglagesServicesWeb();
    TypeReglagesServicesWeb r = FReglages;
    r.AdresseServiceMiseAJour = Base() + QStringLiteral("/soapInfos.php");
    // Each test makes its own P-256 key pair. The private half stays in cle.pem, where
    // ServirInstalleur signs with it; the public half goes into the settings as the key for
    // checking installers.
    Openssl({"genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-out", Chemin("cle.pem")});
    Openssl({"pkey", "-in", Chemin("cle.pem"), "-pubout", "-out", Chemin("publique.pem")});
    QFile publique(Chemin("publique.pem"));
    ASSERT_TRUE(publique.open(QIODevice::ReadOnly));
    r.ClePubliqueInstalleurs = QString::fromLatin1(publique.readAll());
    DefinirReglagesServicesWeb(r);
  }
  void TearDown() override {
    // The hook is usually a lambda that refers to local variables of the finished test, so it must
    // not survive it.
    TMAJAuto::CrochetAffichage() = nullptr;
    DefinirReglagesServicesWeb(FReglages);
    DefinirEnvironnementMiseAJour(nullptr);
    TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
    LibererRegistreApplication();
    DefinirMagasinRegistre(nullptr);
    TSingletonSessionWinHttp::DefinirFichierAutorites(QString());
  }
  QString Base() const { return QStringLiteral("https://127.0.0.1:") + QString::number(FServeur.Port()); }
  QString Chemin(const char* nom) const { return FDossier.filePath(QString::fromLatin1(nom)); }
  // The stub writes its parameter line into a file of the test folder.
  void ServirInstalleur(bool signer) {
    // The script writes its first argument without a line end, so the file can be compared byte
    // for byte. The single quotes keep a path with blanks in one piece.
    const QByteArray script = "#!/bin/sh\nprintf '%s' \"$1\" > '" + Chemin("lance.txt").toUtf8() + "'\n";
    QFile stub(Chemin("stub.sh"));
    ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
    stub.write(script);
    // Closing flushes the script to disk; openssl reads the file by name below and would otherwise
    // sign incomplete content.
    stub.close();
    FServeur.Repondre(script, QStringLiteral("_setup"));
    // Without a signature the server has the installer to offer but no answer set for
    // "_setup.sig".
    if (!signer) return;
    Openssl({"dgst", "-sha256", "-sign", Chemin("cle.pem"), "-out", Chemin("stub.sig"), Chemin("stub.sh")});
    QFile sig(Chemin("stub.sig"));
    ASSERT_TRUE(sig.open(QIODevice::ReadOnly));
    FServeur.Repondre(sig.readAll(), QStringLiteral("_setup.sig"));
  }
  // Runs the check as the menu does. In these tests it returns true only when an installer was
  // launched; a cancelled dialog, a refusal or an error gives false.
  static bool DepuisLeMenu() { return TMajLogicielSW::MAJAuto(true, false, VersionAnnonceeMiseAJour(), MajOR_VersionSuperieure); }

  static test_http::TCertificats* Certificats;
  // This initialiser reads Certificats, so SetUpTestSuite must have run before a fixture is built.
  test_web::TServeurWebEssai FServeur{{QStringLiteral("--tls"), Certificats->Chemin("serveur.pem"),
                                       Certificats->Chemin("serveur.key")}};
  // The folder is declared before FMagasin, whose paths are taken from it. Members are destroyed
  // in reverse order, so the store goes before its folder.
  QTemporaryDir FDossier;
  TMagasinRegistreFichier FMagasin{FDossier.filePath(QStringLiteral("utilisateur")),
                                   FDossier.filePath(QStringLiteral("machine"))};
  TEnvironnementEssai FEnvironnement;
  TypeReglagesServicesWeb FReglages;
  test_messages::TMessagesVus FMessages;
};

test_http::TCertificats* MiseAJourServeur::Certificats = nullptr;

TEST_F(MiseAJourServeur, UneVersionPlusRecenteSOffreEtLaDemandeNommeLeControleur) {
  FServeur.Repondre(ReponseSoap(MiseAJour(QStringLiteral("11.0.0.1"))), QStringLiteral("_soapInfos.php"));
  QString libelle;
  // The hook is called when the dialog is to be shown and plays the user: it reads the label, then
  // cancels, which makes the check return false.
  TMAJAuto::CrochetAffichage() = [&](TMAJAuto* maj) {
    libelle = maj->Fiche()->LabelVersionDisponible->text();
    maj->Fiche()->Fermer(ResultatModal::Annuler);
  };
  EXPECT_FALSE(DepuisLeMenu());
  EXPECT_EQ(libelle, QStringLiteral("Nouvelle mise à jour disponible : 2013  0.0.1"));
  const test_web::TRequeteVue r = FServeur.Requete(1);
  EXPECT_EQ(r.Ligne, QStringLiteral("POST /soapInfos.php HTTP/1.1"));
  EXPECT_TRUE(r.Entetes.contains("SOAPAction: \"urn:InfosDynamiques-InfosDynamiquesPort#DemanderURLMiseAJour\""));
  const QString corps = QString::fromUtf8(r.Corps);
  EXPECT_TRUE(corps.contains(QStringLiteral("DemanderURLMiseAJour"))) << corps.toStdString();
  const TDocumentXML enveloppe = TDocumentXML::DepuisOctets(r.Corps);
  // The search ignores the namespace prefix. The text found is itself an XML document, hence the
  // second parse.
  const QString demande =
      enveloppe.Noeud().SelectionnerNoeud(QStringLiteral("//*[local-name()='Demande']")).Texte();
  const TDocumentXML doc = TDocumentXML::DepuisTexte(demande);
  const TNoeudXML racine = doc.ElementDocument();
  EXPECT_EQ(racine.Nom(), QStringLiteral("DemandeUrlMaj"));
  QStringList noms, valeurs;
  for (const TNoeudXML& f : racine.Fils()) {
    noms.append(f.Nom());
    valeurs.append(f.Texte());
  }
  // Comparing whole lists fixes the order of the elements as well as their names.
  EXPECT_EQ(noms, (QStringList{"Produit", "Composant", "Langue", "Version", "SousVersion", "Release", "SousRelease",
                               "MagicKey"}));
  EXPECT_EQ(valeurs.mid(0, 2), (QStringList{"KORVANE", "CONTROLEUR"}));
  // The slice starts at 3 to step over Langue, whose value is not checked here.
  EXPECT_EQ(valeurs.mid(3, 4), (QStringList{"10", "0", "5", "3"}));
  EXPECT_EQ(valeurs[7], ReglagesServicesWeb().CleMagiqueMiseAJour);
  EXPECT_TRUE(FMessages.Vus.isEmpty());
}

struct TCasSansOffre {
  // This becomes the suffix of the test's name, so it must be unique in the table and hold only
  // characters that googletest accepts there.
  const char* Nom;
  QString Reponse;
};

class MiseAJourSansOffre : public MiseAJourServeur, public testing::WithParamInterface<TCasSansOffre> {};

TEST_P(MiseAJourSansOffre, LeMenuMontreLaMemeVersionEtLeDemarrageRien) {
  FServeur.Repondre(ReponseSoap(GetParam().Reponse), QStringLiteral("_soapInfos.php"));
  int affichages = 0;
  QString libelle;
  int mode = 0;
  TMAJAuto::CrochetAffichage() = [&](TMAJAuto* maj) {
    ++affichages;
    libelle = maj->Fiche()->LabelVersionDisponible->text();
    mode = maj->Fiche()->Mode();
    maj->Fiche()->Fermer(ResultatModal::Annuler);
  };
  EXPECT_FALSE(DepuisLeMenu());
  EXPECT_EQ(affichages, 1);
  EXPECT_EQ(mode, TFicheSkinMAJAuto::ModeSansNouvelleVersion);
  EXPECT_TRUE(libelle.startsWith(QStringLiteral("Cette application est bien dans la même version que les autres "
                                                "applications :  KORVANE KORVANE 2012  0.5.3\r\n")))
      << libelle.toStdString();
  EXPECT_FALSE(VerifierMiseAJourAuDemarrage());
  // The display count stays at 1 while the request count reaches 2: the start-up check did ask the
  // server, but showed nothing.
  EXPECT_EQ(affichages, 1);
  EXPECT_EQ(FServeur.NombreRequetes(), 2);
  EXPECT_TRUE(FMessages.Vus.isEmpty());
}

// The three replies must end alike. The foreign root carries a Version of 11, higher than the
// installed 10, and still must not count as an offer.
INSTANTIATE_TEST_SUITE_P(Table, MiseAJourSansOffre,
                         testing::Values(TCasSansOffre{"ReponseVide", QString()},
                                         TCasSansOffre{"AutreRacine", QStringLiteral("<Autre><Version>11</Version></Autre>")},
                                         TCasSansOffre{"MemeVersion", MiseAJour(QStringLiteral("10.0.5.3"))}),
                         [](const testing::TestParamInfo<TCasSansOffre>& cas) { return std::string(cas.param.Nom); });

TEST_F(MiseAJourServeur, UneVersionPlusAncienneEchoueSansRienMontrer) {
  FServeur.Repondre(ReponseSoap(MiseAJour(QStringLiteral("9.0.0.0"))), QStringLiteral("_soapInfos.php"));
  bool affiche = false;
  TMAJAuto::CrochetAffichage() = [&](TMAJAuto* maj) {
    affiche = true;
    maj->Fiche()->Fermer(ResultatModal::Annuler);
  };
  EXPECT_FALSE(DepuisLeMenu());
  EXPECT_FALSE(affiche);
  EXPECT_TRUE(FMessages.Vus.isEmpty());
  // The menu's check returns false without a word, so the same steps are run by hand to see the
  // exception behind it. DemanderUrlMaj comes first, as it fetches the reply that VerifierVersion
  // judges.
  TMAJAuto maj(false, VersionAnnonceeMiseAJour(), MajOR_VersionSuperieure);
  maj.DemanderUrlMaj();
  try {
    (void)maj.VerifierVersion();
    // Reached only if nothing was thrown.
    ADD_FAILURE();
  } catch (const EExceptionControleVersionNonProduite& e) {
    EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("pas été produite ! ( 10.0.5.3 ) ")));
  }
}

TEST_F(MiseAJourServeur, UneFauteSoapMontreLeMessageDuServeur) {
  FServeur.Repondre("<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                    "<SOAP-ENV:Body><SOAP-ENV:Fault><faultcode>SOAP-ENV:Server</faultcode><faultstring>Base en "
                    "maintenance</faultstring></SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>",
                    QStringLiteral("_soapInfos.php"));
  EXPECT_FALSE(DepuisLeMenu());
  ASSERT_EQ(FMessages.Vus.size(), 1);
  EXPECT_EQ(FMessages.Vus[0].Texte, QStringLiteral("Une erreur est survenue pendant la mise à jour du logiciel.\r\n\r\n"
                                                   "Message du serveur : Base en maintenance"));
}

TEST_F(MiseAJourServeur, LeDemarrageNeCherchePasSansConnexionNiAvecZeroNiHorsDisqueFixe) {
  // The reply offers a newer version, so the silence below comes from the obstacles and not from a
  // lack of update.
  FServeur.Repondre(ReponseSoap(MiseAJour(QStringLiteral("11.0.0.1"))), QStringLiteral("_soapInfos.php"));
  TMAJAuto::CrochetAffichage() = [](TMAJAuto* maj) { maj->Fiche()->Fermer(ResultatModal::Annuler); };
  FEnvironnement.Connecte = false;
  EXPECT_FALSE(VerifierMiseAJourAuDemarrage());
  FEnvironnement.Connecte = true;
  SetMAJAutomatiqueActive(false);
  EXPECT_EQ(LireValeurSession(QStringLiteral("MAJ Automatique")), QStringLiteral("0"));
  EXPECT_FALSE(VerifierMiseAJourAuDemarrage());
  // Each obstacle is lifted before the next is set, so that each refusal has a single cause.
  SetMAJAutomatiqueActive(true);
  FEnvironnement.DisqueFixe = false;
  EXPECT_FALSE(VerifierMiseAJourAuDemarrage());
  EXPECT_FALSE(DepuisLeMenu());
  // No request at all shows that these checks stop before the network is used.
  EXPECT_EQ(FServeur.NombreRequetes(), 0);
  EXPECT_TRUE(FMessages.Vus.isEmpty());
  // Without a connection the menu's check says why.
  FEnvironnement.DisqueFixe = true;
  FEnvironnement.Connecte = false;
  TypeReglagesServicesWeb r = ReglagesServicesWeb();
  // Connecte only simulates being offline, so the address also points to a port where no server is
  // expected, to make the real request fail.
  r.AdresseServiceMiseAJour = QStringLiteral("https://127.0.0.1:1/soapInfos.php");
  DefinirReglagesServicesWeb(r);
  EXPECT_FALSE(DepuisLeMenu());
  ASSERT_EQ(FMessages.Vus.size(), 1);
  EXPECT_TRUE(FMessages.Vus[0].Texte.startsWith(QStringLiteral("Vous n'êtes pas connecté à Internet.\r\n\r\nDétails : \r\n")));
}

TEST_F(MiseAJourServeur, UnInstalleurSigneSeTelechargeEtDemarreAvecSesParametres) {
  ServirInstalleur(true);
  FServeur.Repondre(ReponseSoap(MiseAJour(QStringLiteral("11.0.0.1"), Base() + QStringLiteral("/setup"))),
                    QStringLiteral("_soapInfos.php"));
  // The first click downloads and checks the installer before it returns, so the gauge and the
  // button can be read at once. The second click, on the same button with its new caption, starts
  // the installation.
  TMAJAuto::CrochetAffichage() = [](TMAJAuto* maj) {
    maj->Fiche()->BtnFermer->OnClick(maj->Fiche()->BtnFermer);
    EXPECT_EQ(maj->Fiche()->BRbsSkinGauge->Value(), 100);
    EXPECT_TRUE(maj->Fiche()->BtnFermer->isEnabled());
    EXPECT_EQ(maj->Fiche()->BtnFermer->Caption(), QStringLiteral("Installer la mise à jour"));
    const QFileDevice::Permissions droits = QFile(maj->NomExecutable()).permissions();
    EXPECT_TRUE(droits & QFileDevice::ExeOwner);
    // Group and others must have no rights at all: a mode of 0700 passes, 0755 does not.
    EXPECT_FALSE(droits & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                           QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther));
    maj->Fiche()->BtnFermer->OnClick(maj->Fiche()->BtnFermer);
  };
  EXPECT_TRUE(DepuisLeMenu());
  ASSERT_EQ(FEnvironnement.Lancements.size(), 1);
  EXPECT_TRUE(FEnvironnement.Lancements[0].startsWith(FEnvironnement.Temporaire + QStringLiteral("Setup_{")));
  // The installer runs as a separate process, so its file is waited for. The size is tested
  // because the shell creates the file empty before printf fills it.
  ASSERT_TRUE(AttendreQue([&] { return QFile(Chemin("lance.txt")).size() > 0; }));
  QFile lance(Chemin("lance.txt"));
  ASSERT_TRUE(lance.open(QIODevice::ReadOnly));
  // The folder and the process number come from TEnvironnementEssai, and the whole line arrives as
  // one argument.
  EXPECT_EQ(lance.readAll(), QByteArray("silencieux;/opt/kv/;1234;"));
}

// Signer publishes a signature, Http changes the scheme of the installer's address alone, and
// Falsifier swaps the script once it has been signed.
struct TCasInstalleurRefuse {
  const char* Nom;
  bool Signer;
  bool Http;
  bool Falsifier;
};

class MiseAJourInstalleurRefuse : public MiseAJourServeur, public testing::WithParamInterface<TCasInstalleurRefuse> {};

TEST_P(MiseAJourInstalleurRefuse, RienNeDemarreEtLesBoutonsRestentVivants) {
  const TCasInstalleurRefuse& cas = GetParam();
  ServirInstalleur(cas.Signer);
  // The signature still belongs to the first script, so it no longer matches the bytes served.
  if (cas.Falsifier) FServeur.Repondre("#!/bin/sh\necho autre\n", QStringLiteral("_setup"));
  QString url = Base() + QStringLiteral("/setup");
  if (cas.Http) url.replace(QStringLiteral("https://"), QStringLiteral("http://"));
  FServeur.Repondre(ReponseSoap(MiseAJour(QStringLiteral("11.0.0.1"), url)), QStringLiteral("_soapInfos.php"));
  QString progression;
  bool actif = false;
  TMAJAuto::CrochetAffichage() = [&](TMAJAuto* maj) {
    maj->Fiche()->BtnFermer->OnClick(maj->Fiche()->BtnFermer);
    // The state is read before the cancel click, which the hook must make itself since the refusal
    // leaves the dialog open.
    progression = maj->Fiche()->lbProgression->text();
    actif = maj->Fiche()->BtnFermer->isEnabled() && maj->Fiche()->btnAnnuler->isEnabled();
    maj->Fiche()->btnAnnuler->OnClick(maj->Fiche()->btnAnnuler);
  };
  EXPECT_FALSE(DepuisLeMenu());
  EXPECT_TRUE(actif);
  EXPECT_TRUE(progression.startsWith(QStringLiteral("L'installateur téléchargé n'a pas pu être authentifié")))
      << progression.toStdString();
  EXPECT_TRUE(FEnvironnement.Lancements.isEmpty());
  // A refused installer must not be left behind in the temporary folder either.
  EXPECT_TRUE(QDir(FEnvironnement.Temporaire).entryList({QStringLiteral("Setup_*")}).isEmpty());
}

// The flags are in the order Signer, Http, Falsifier. "EnClair" has a valid signature, so its
// refusal comes from the http address alone.
INSTANTIATE_TEST_SUITE_P(Table, MiseAJourInstalleurRefuse,
                         testing::Values(TCasInstalleurRefuse{"SansSignature", false, false, false},
                                         TCasInstalleurRefuse{"Falsifie", true, false, true},
                                         TCasInstalleurRefuse{"EnClair", true, true, false}),
                         [](const testing::TestParamInfo<TCasInstalleurRefuse>& cas) {
                           return std::string(cas.param.Nom);
                         });

}  // namespace
