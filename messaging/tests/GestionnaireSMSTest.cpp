// The SMS client: its scrambled bodies, and its exchanges with a loopback
// web server that saves every request and gives canned answers.

#include <gtest/gtest.h>

#include "desktop/OptionsCommunProduits.h"
#include "foundation/dates/Horloge.h"
#include "messaging/reglages/ReglagesServicesWeb.h"
#include "messaging/sms/GestionnaireSMS.h"
#include "messaging/tests/ServeurWebEssai.h"
#include "messaging/web/OuvertureAdresse.h"
#include "platform/http/ClientHttp.h"
#include "platform/tests/ServeurHttpTest.h"

namespace {

// CrypterFluxSMS works in place, so it is given a copy and the tests can compare the clear bytes
// with the scrambled ones.
QByteArray Crypte(const QByteArray& clair) {
  QByteArray flux = clair;
  CrypterFluxSMS(flux);
  return flux;
}

// Decoding is in place too, and throws EMauvaisFormat when the body is not a scrambled one.
QByteArray Clair(const QByteArray& flux) {
  QByteArray copie = flux;
  DecrypterFluxSMS(copie);
  return copie;
}

// Builds a clear answer of the server, to be passed through Crypte before it is served. The
// version is a parameter because the 2.0 client refuses an answer that carries another one.
QByteArray ReponseSMS(const QByteArray& reponse, const QByteArray& message = QByteArray(),
                      const QByteArray& sms = QByteArray(), const QByteArray& version = "3.0") {
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><BSMS VERSION=\"" + version + "\"><REPONSE>" + reponse +
         "</REPONSE><MESSAGE>" + message + "</MESSAGE>" + sms + "</BSMS>";
}

// The identifier is the number given, which lets a test tell from a request which entry of the
// table a batch starts with. The default text has accents, for the checks on the encoding.
TypeSMS UnSMS(int i, const QString& message = QStringLiteral("Réunion à 18h")) {
  TypeSMS sms;
  sms.ID = QString::number(i);
  sms.Telephone = QStringLiteral("0600000000");
  sms.MessageSMS = message;
  return sms;
}

TypeEnteteSMS UneEntete() {
  TypeEnteteSMS e;
  e.NoClient = QStringLiteral("12345");
  e.NoEtablissement = QStringLiteral("1234567A");
  e.Produit = QStringLiteral("KV");
  e.Version = 10;
  e.NomUtilConnecte = QStringLiteral("Hélène");
  return e;
}

// Goes the other way from the client: the body received by the server is decoded, then parsed.
TDocumentXML DocumentRequete(const test_web::TRequeteVue& r) { return TDocumentXML::DepuisOctets(Clair(r.Corps)); }

int NombreElements(const TDocumentXML& doc, const QString& chemin) {
  return int(doc.ElementDocument().SelectionnerNoeuds(chemin).size());
}

}  // namespace

TEST(GestionnaireSMS, LesCorpsCommencentParXmlEtSeRelisent) {
  // No text still gives the prefix, so an empty body is four bytes long and not zero.
  EXPECT_EQ(Crypte(QByteArray()), QByteArray("xml="));
  // The accents are written as Latin-1 bytes: the scrambling must return bytes above 127
  // unchanged.
  const QByteArray clair = "<BSMS VERSION=\"3.0\">\xE9t\xE9</BSMS>";
  const QByteArray flux = Crypte(clair);
  ASSERT_TRUE(flux.startsWith("xml="));
  EXPECT_FALSE(flux.contains("BSMS"));
  EXPECT_EQ(Clair(flux), clair);
  // An odd length is scrambled too.
  EXPECT_EQ(Clair(Crypte("abc")), QByteArray("abc"));
}

TEST(GestionnaireSMS, UnCorpsSansXmlEstRefuse) {
  // A body without the prefix, one shorter than the prefix, and one with the prefix but a content
  // that cannot be decoded: the prefix alone does not make a body valid.
  for (const QByteArray& corps : {QByteArray("<BSMS/>"), QByteArray("xm"), QByteArray("xml=ab")}) {
    QByteArray copie = corps;
    try {
      DecrypterFluxSMS(copie);
      ADD_FAILURE() << corps.constData();
    } catch (const EMauvaisFormat& e) {
      EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Format de flux incorrect."));
    }
  }
}

TEST(GestionnaireSMS, LaFabriqueChoisitLaVersion) {
  // The options belong to the whole process, so they are copied first and put back at the end.
  // ADD_FAILURE does not leave the test, so the restoration runs also when no exception comes.
  const TypeOptionsCommunProduits avant = OptionsCommunProduits();
  // The option holds ten times the version: 20 gives the 2.0 client and 30 the 3.0 one. 25 has no
  // client and is refused with its number, not rounded to a neighbour.
  OptionsCommunProduits().SMS.VersionGestionnaireSMS = 20;
  EXPECT_EQ(CreerGestionnaireSMS()->VersionBSMS(), QStringLiteral("2.0"));
  OptionsCommunProduits().SMS.VersionGestionnaireSMS = 30;
  EXPECT_EQ(CreerGestionnaireSMS()->VersionBSMS(), QStringLiteral("3.0"));
  OptionsCommunProduits().SMS.VersionGestionnaireSMS = 25;
  try {
    (void)CreerGestionnaireSMS();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Version 25 du serveur de SMS inexistante"));
  }
  OptionsCommunProduits() = avant;
}

TEST(GestionnaireSMS, LaPageDInscriptionPasseParLeBureau) {
  QStringList ouvertes;
  DefinirOuvreurAdresses([&](const QString& a) {
    ouvertes.append(a);
    return true;
  });
  OuvrirPageInscriptionSMS();
  // The opener refers to the local list and must go before it does.
  DefinirOuvreurAdresses({});
  ASSERT_EQ(ouvertes.size(), 1);
  // The start and the end of the address are checked apart, which leaves the value of lg free.
  EXPECT_TRUE(ouvertes[0].startsWith(ReglagesServicesWeb().AdresseRedirection + QStringLiteral("?produit=KV&lg=")));
  EXPECT_TRUE(ouvertes[0].endsWith(QStringLiteral("&page=sms")));
}

TEST(GestionnaireSMS, SansEnvoiLEcheanceEstDansTrenteJoursSansTrafic) {
  const TypeOptionsCommunProduits avant = OptionsCommunProduits();
  // Noon on 1 March 2013. Thirty days later is 31 March, and the half day must not show in the
  // result, which is a plain date.
  THorlogeManuelle horloge(EncodeDate(2013, 3, 1) + 0.5);
  DefinirHorloge(&horloge);
  OptionsCommunProduits().SMS.Envoyer = false;
  // A server nobody listens on: any traffic would fail.
  OptionsCommunProduits().SMS.NomServeurTest = QStringLiteral("127.0.0.1");
  OptionsCommunProduits().SMS.PortServeurTest = 1;
  TGestionnaireSMSV30 sms(true);
  TDateTime fin = 0;
  // A start value that is not the expected code, so the check below proves that the call wrote it.
  uint8_t code = 9;
  QString texte, titre;
  EXPECT_TRUE(sms.GetDateEcheance(UneEntete(), fin, code, texte, titre));
  EXPECT_EQ(code, CRSS_OK);
  EXPECT_EQ(fin, EncodeDate(2013, 3, 31));
  // The clock is a local object held by pointer, so it is removed before the test returns.
  DefinirHorloge(nullptr);
  OptionsCommunProduits() = avant;
}

class GestionnaireSMSServeur : public testing::Test {
 protected:
  void SetUp() override {
    // Keeps a proxy set on the machine from taking the requests meant for the loopback server.
    test_http::SansProxy();
    // Copied before the address is changed, for TearDown to put back: the options are shared with
    // the other tests.
    FAvant = OptionsCommunProduits();
    OptionsCommunProduits().SMS.NomServeurTest = QStringLiteral("127.0.0.1");
    OptionsCommunProduits().SMS.PortServeurTest = FServeur.Port();
  }
  void TearDown() override { OptionsCommunProduits() = FAvant; }

  test_web::TServeurWebEssai FServeur;
  TypeOptionsCommunProduits FAvant;
  // Starts at a value the tests do not expect, so a call that left it alone would be seen.
  uint8_t FCode = 99;
  QString FTexte, FTitre;
  TDateTime FFin = 0;
};

TEST_F(GestionnaireSMSServeur, DeuxCentCinquanteSMSPartentEnTroisLotsEnHttp10) {
  // The answer is set once and served for each of the three requests.
  FServeur.Repondre(Crypte(ReponseSMS("0")));
  TypeTabSMS tab;
  for (int i = 0; i < 250; ++i) tab.append(UnSMS(i + 1));
  TGestionnaireSMSV30 sms(true);
  // A batch holds at most 100 SMS: 250 leave as 100, 100 and 50, and the call gives one result for
  // the three.
  EXPECT_TRUE(sms.EnvoyerSMS(UneEntete(), 250, tab, FCode, FTexte, FTitre, FFin));
  EXPECT_EQ(FCode, CRSS_OK);
  EXPECT_TRUE(FTexte.isEmpty());
  // The title is filled even on success, so it says nothing about the outcome: the return value
  // and the code do.
  EXPECT_EQ(FTitre, QStringLiteral("Envoi impossible"));
  ASSERT_EQ(FServeur.NombreRequetes(), 3);
  const int attendus[] = {100, 100, 50};
  // The server numbers its requests from 1, hence n - 1 in the table of expected sizes.
  for (int n = 1; n <= 3; ++n) {
    const test_web::TRequeteVue r = FServeur.Requete(n);
    EXPECT_EQ(r.Ligne, QStringLiteral("POST /requetes_entrantes/req_sms.php HTTP/1.0"));
    EXPECT_TRUE(r.Corps.startsWith("xml="));
    const QByteArray clair = Clair(r.Corps);
    EXPECT_TRUE(clair.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")) << clair.left(60).constData();
    // Latin-1 bytes on the wire: "é" is one byte.
    EXPECT_TRUE(clair.contains("NOMUTILISATEUR=\"H\xE9l\xE8ne\""));
    EXPECT_TRUE(clair.contains("R\xE9union \xE0 18h"));
    // SMS without a path finds the children of the root, so the elements counted are directly
    // under BSMS.
    EXPECT_EQ(NombreElements(DocumentRequete(r), QStringLiteral("SMS")), attendus[n - 1]);
  }
  const TNoeudXML racine = DocumentRequete(FServeur.Requete(1)).ElementDocument();
  EXPECT_EQ(racine.Nom(), QStringLiteral("BSMS"));
  EXPECT_EQ(racine.Attribut(QStringLiteral("VERSION")).value_or(QString()), QStringLiteral("3.0"));
  EXPECT_EQ(racine.Attribut(QStringLiteral("ETABLISSEMENT")).value_or(QString()), QStringLiteral("1234567A"));
  const TNoeudXML premier = racine.SelectionnerNoeud(QStringLiteral("SMS"));
  EXPECT_EQ(premier.Attribut(QStringLiteral("PNSMID")).value_or(QString()), QStringLiteral("1"));
  EXPECT_EQ(premier.Attribut(QStringLiteral("TEL")).value_or(QString()), QStringLiteral("0600000000"));
  // A template name that was not given leaves the attribute out; it is not written empty.
  EXPECT_FALSE(premier.AAttribut(QStringLiteral("NOMMODELESMS")));
  // A successful sending leaves the status at -1; an SMS refused before the sending gets 100
  // instead.
  EXPECT_EQ(tab[0].CodeStatut, -1);
}

TEST_F(GestionnaireSMSServeur, UnMessageLongEstCoupeAuCentSoixantiemeCaractere) {
  FServeur.Repondre(Crypte(ReponseSMS("0")));
  TypeTabSMS tab{UnSMS(1, QString(200, QLatin1Char('a')))};
  TGestionnaireSMSV20 sms(true);
  // The 2.0 client checks the VERSION attribute, so it needs an answer marked 2.0, where the
  // default is 3.0.
  FServeur.Repondre(Crypte(ReponseSMS("0", {}, {}, "2.0")));
  EXPECT_TRUE(sms.EnvoyerSMS(UneEntete(), 1, tab, FCode, FTexte, FTitre, FFin));
  const TDocumentXML doc = DocumentRequete(FServeur.Requete(1));
  // Of 200 characters the first 160 are sent and the rest is dropped, not carried over to a second
  // SMS.
  EXPECT_EQ(doc.ElementDocument().SelectionnerNoeud(QStringLiteral("SMS")).Texte(), QString(160, QLatin1Char('a')));
  // Version 2.0 writes no user attributes.
  EXPECT_FALSE(doc.ElementDocument().AAttribut(QStringLiteral("NOMUTILISATEUR")));
}

TEST_F(GestionnaireSMSServeur, UnLotSansSMSValideNePosteRienEtLeSuivantPart) {
  FServeur.Repondre(Crypte(ReponseSMS("0")));
  TypeTabSMS tab;
  for (int i = 0; i < 101; ++i) tab.append(UnSMS(i + 1));
  // Entries 0 to 99 make up the whole first batch and lose their number, so just entry 100, alone
  // in the second batch, can be sent.
  for (int i = 0; i < 100; ++i) tab[i].Telephone.clear();
  // This entry lacks both its identifier and its number, and the error names the identifier: that
  // check comes first and the first one to fail gives the text.
  tab[0].ID.clear();
  tab[1].MessageSMS = QStringLiteral("x");
  tab[2].MessageSMS.clear();
  // With a number back in place, the empty message is the one fault left for this entry.
  tab[2].Telephone = QStringLiteral("06");
  TGestionnaireSMSV30 sms(true);
  EXPECT_TRUE(sms.EnvoyerSMS(UneEntete(), 101, tab, FCode, FTexte, FTitre, FFin));
  // One request for two batches: a batch left empty by the checks is not posted, and it does not
  // stop the following one.
  ASSERT_EQ(FServeur.NombreRequetes(), 1);
  EXPECT_EQ(NombreElements(DocumentRequete(FServeur.Requete(1)), QStringLiteral("SMS")), 1);
  EXPECT_EQ(tab[0].CodeStatut, 100);
  EXPECT_EQ(tab[0].Erreur, QStringLiteral("ID manquant"));
  EXPECT_EQ(tab[1].CodeStatut, 100);
  EXPECT_EQ(tab[1].Erreur, QStringLiteral("Numéro de téléphone manquant"));
  EXPECT_EQ(tab[2].Erreur, QStringLiteral("Message vide"));
  EXPECT_EQ(tab[100].CodeStatut, -1);
}

TEST_F(GestionnaireSMSServeur, CentVingtDemandesDEtatPartentEnTroisLotsEtLeTableauGrandit) {
  // Each answer brings back three SMS: 9 in all, for a table of 120... then of 1.
  const QByteArray trois = "<SMS PNSMID=\"7\" TEL=\"06\" STATUT=\"2\" ERREUR=\"\" COUT=\"0,5\">ok</SMS>"
                           "<SMS PNSMID=\"8\" TEL=\"06\" STATUT=\"3\" ERREUR=\"e\" COUT=\"1\">ko</SMS>"
                           "<SMS PNSMID=\"9\" TEL=\"06\" STATUT=\"4\" ERREUR=\"\" COUT=\"\">?</SMS>";
  FServeur.Repondre(Crypte(ReponseSMS("0", {}, trois)));
  TypeTabSMS tab;
  for (int i = 0; i < 120; ++i) tab.append(UnSMS(i + 1));
  // Goes in as the number of SMS to ask about and comes out as the number received.
  int nombre = 120;
  TGestionnaireSMSV30 sms(true);
  EXPECT_TRUE(sms.RecupererListeDeSMS(UneEntete(), nombre, tab, FCode, FTexte, FTitre, FFin));
  ASSERT_EQ(FServeur.NombreRequetes(), 3);
  // Status requests go by 50, not by 100 as for the sending: 120 makes 50, 50 and 20.
  const int attendus[] = {50, 50, 20};
  for (int n = 1; n <= 3; ++n) {
    const test_web::TRequeteVue r = FServeur.Requete(n);
    EXPECT_EQ(r.Ligne, QStringLiteral("POST /requetes_entrantes/req_maj.php HTTP/1.0"));
    EXPECT_EQ(NombreElements(DocumentRequete(r), QStringLiteral("MAJ/SMS")), attendus[n - 1]);
  }
  // The third batch asked for SMS 101 to 120, whatever the first answers overwrote.
  EXPECT_EQ(DocumentRequete(FServeur.Requete(3))
                .ElementDocument()
                .SelectionnerNoeud(QStringLiteral("MAJ/SMS"))
                .Attribut(QStringLiteral("PNSMID"))
                .value_or(QString()),
            QStringLiteral("101"));
  // Three answers of three SMS are put one after the other from the start of the table: 9,
  // although the identifiers repeat.
  EXPECT_EQ(nombre, 9);
  EXPECT_EQ(tab[0].ID, QStringLiteral("7"));
  EXPECT_EQ(tab[0].CodeStatut, 2);
  // "0,5" is read with a comma as its decimal mark, whatever form the machine's own settings use.
  EXPECT_DOUBLE_EQ(tab[0].Cout, 0.5);
  EXPECT_EQ(tab[1].Erreur, QStringLiteral("e"));
  EXPECT_EQ(tab[2].MessageSMS, QStringLiteral("?"));

  TypeTabSMS petit{UnSMS(1)};
  nombre = 1;
  EXPECT_TRUE(sms.RecupererListeDeSMS(UneEntete(), nombre, petit, FCode, FTexte, FTitre, FFin));
  EXPECT_EQ(nombre, 3);
  // Three SMS come back for a table of one, so the table has to grow before they are stored.
  ASSERT_EQ(petit.size(), 3);
  EXPECT_EQ(petit[2].ID, QStringLiteral("9"));
}

TEST_F(GestionnaireSMSServeur, UnContratExpireDonneLeCodeTroisEtSaDate) {
  // Reply 4 means an expired contract when its message holds a date. That date is given back
  // although the call returns false.
  FServeur.Repondre(Crypte(ReponseSMS("4", "Contrat expiré le 2013-06-30")));
  TGestionnaireSMSV30 sms(true);
  EXPECT_FALSE(sms.GetDateEcheance(UneEntete(), FFin, FCode, FTexte, FTitre));
  EXPECT_EQ(FCode, CRSS_ContratExpire);
  EXPECT_EQ(FFin, EncodeDate(2013, 6, 30));
  EXPECT_EQ(FServeur.Requete(1).Ligne, QStringLiteral("POST /requetes_entrantes/req_echeance_contrat.php HTTP/1.0"));
  // The root alone.
  EXPECT_EQ(DocumentRequete(FServeur.Requete(1)).ElementDocument().NombreFils(), 0);
}

TEST_F(GestionnaireSMSServeur, LEcheanceSeLitDansLeMessage) {
  // On reply 0 the message is the date itself, with no words around it.
  FServeur.Repondre(Crypte(ReponseSMS("0", "2014-08-31")));
  TGestionnaireSMSV30 sms(true);
  EXPECT_TRUE(sms.GetDateEcheance(UneEntete(), FFin, FCode, FTexte, FTitre));
  EXPECT_EQ(FFin, EncodeDate(2014, 8, 31));
  // Without a message there is no date to give, so the call fails although the reply is 0.
  FServeur.Repondre(Crypte("<BSMS VERSION=\"3.0\"><REPONSE>0</REPONSE></BSMS>"));
  EXPECT_FALSE(sms.GetDateEcheance(UneEntete(), FFin, FCode, FTexte, FTitre));
  EXPECT_EQ(FCode, CRSS_Erreur);
}

struct TCasReponseSMS {
  const char* Version;  // of the client
  QByteArray Corps;     // clear answer; empty: no answer at all
  // The code expected in return; the call returns true just when it is CRSS_OK.
  uint8_t Code;
  // Only the start is compared, as some texts go on with details. Empty means that the text must
  // be empty too.
  const char* Debut;  // of the text
};

class GestionnaireSMSReponses : public GestionnaireSMSServeur,
                                public testing::WithParamInterface<TCasReponseSMS> {};

TEST_P(GestionnaireSMSReponses, LeCodeEtLeTexteSuiventLaReponse) {
  const TCasReponseSMS& cas = GetParam();
  // An empty Corps leaves as the bare "xml=" prefix. It decodes to nothing, which the client
  // reports as a server that does not answer.
  FServeur.Repondre(Crypte(cas.Corps));
  TypeTabSMS tab{UnSMS(1)};
  std::unique_ptr<TGestionnaireSMS> sms;
  // Turned into a QByteArray to compare the characters; == between two char pointers would compare
  // addresses.
  if (QByteArray(cas.Version) == "2.0") sms = std::make_unique<TGestionnaireSMSV20>(true);
  else sms = std::make_unique<TGestionnaireSMSV30>(true);
  EXPECT_EQ(sms->EnvoyerSMS(UneEntete(), 1, tab, FCode, FTexte, FTitre, FFin), cas.Code == CRSS_OK);
  EXPECT_EQ(FCode, cas.Code);
  const QString debut = QString::fromUtf8(cas.Debut);
  if (debut.isEmpty()) EXPECT_TRUE(FTexte.isEmpty()) << FTexte.toStdString();
  else EXPECT_TRUE(FTexte.startsWith(debut)) << FTexte.toStdString();
}

// Reply 4 without a date falls back to the unknown error, and a reply that is no number is quoted
// as received. A root without REPONSE is an error too, not a success by default.
INSTANTIATE_TEST_SUITE_P(
    Table, GestionnaireSMSReponses,
    testing::Values(
        TCasReponseSMS{"3.0", ReponseSMS("0"), CRSS_OK, ""},
        TCasReponseSMS{"3.0", ReponseSMS("2"), CRSS_ClientNonReference, "Vérifier que votre numéro d'établissement"},
        TCasReponseSMS{"3.0", ReponseSMS("4", "sans date"), CRSS_Erreur,
                       "Erreur inconnue (4). Le Serveur de SMS a répondu \"sans date\"."},
        TCasReponseSMS{"3.0", ReponseSMS("x", "m"), CRSS_Erreur, "Erreur inconnue (x). Le Serveur de SMS a répondu \"m\"."},
        TCasReponseSMS{"3.0", "<BSMS VERSION=\"3.0\"/>", CRSS_Erreur, "Veuillez contacter"},
        TCasReponseSMS{"3.0", QByteArray(), CRSS_Erreur, "Le serveur de SMS ne répond pas.\r\n"},
        // Only version 2.0 reads the attribute.
        TCasReponseSMS{"2.0", ReponseSMS("0", {}, {}, "3.0"), CRSS_Erreur, "Le serveur de SMS rencontre un incident"},
        TCasReponseSMS{"3.0", ReponseSMS("0", {}, {}, "2.0"), CRSS_OK, ""}));

TEST_F(GestionnaireSMSServeur, UneReponseSansXmlEstUnFormatIncorrect) {
  // Served without Crypte: the XML is correct and the reply is 0, but the missing prefix makes the
  // decoding throw. The client must turn that exception into a code and a text, with the
  // exception's message at the end.
  FServeur.Repondre("<BSMS VERSION=\"3.0\"><REPONSE>0</REPONSE></BSMS>");
  TypeTabSMS tab{UnSMS(1)};
  TGestionnaireSMSV30 sms(true);
  EXPECT_FALSE(sms.EnvoyerSMS(UneEntete(), 1, tab, FCode, FTexte, FTitre, FFin));
  EXPECT_EQ(FCode, CRSS_Erreur);
  EXPECT_TRUE(FTexte.startsWith(QStringLiteral("L'envoi des SMS a échoué.\r\nVérifiez :\r\n")));
  EXPECT_TRUE(FTexte.endsWith(QStringLiteral("\r\n\r\nDétail de l'erreur renvoyée :\r\nFormat de flux incorrect.")));
  EXPECT_EQ(FTitre, QStringLiteral("Erreur de communication avec le serveur de SMS"));
  // Set to 1 to show that a failed refresh brings it back to 0, so the caller does not read
  // entries that were not received.
  int nombre = 1;
  EXPECT_FALSE(sms.RecupererListeDeSMS(UneEntete(), nombre, tab, FCode, FTexte, FTitre, FFin));
  // The same failure gives a short text here, without the detail that the sending adds.
  EXPECT_EQ(FTexte, QStringLiteral("Cette commande est momentanément indisponible, veuillez réessayer ultérieurement"));
  EXPECT_EQ(FTitre, QStringLiteral("Mise à jour impossible"));
  EXPECT_EQ(nombre, 0);
}

TEST_F(GestionnaireSMSServeur, SansServeurLEchecDitLaCommunication) {
  // Replaces the port set by SetUp with one where no server listens; TearDown restores the
  // options.
  OptionsCommunProduits().SMS.PortServeurTest = 1;
  TypeTabSMS tab{UnSMS(1)};
  TGestionnaireSMSV30 sms(true);
  EXPECT_FALSE(sms.EnvoyerSMS(UneEntete(), 1, tab, FCode, FTexte, FTitre, FFin));
  EXPECT_EQ(FCode, CRSS_Erreur);
  EXPECT_TRUE(FTexte.contains(QStringLiteral("Erreur de communication (HttpSendRequest "))) << FTexte.toStdString();
  TypeTabSMS vide;
  // The server is still out of reach, yet the text speaks of no SMS and not of the communication:
  // an empty table is settled before any request. The title left by the call above is cleared.
  EXPECT_FALSE(sms.EnvoyerSMS(UneEntete(), 0, vide, FCode, FTexte, FTitre, FFin));
  EXPECT_EQ(FTexte, QStringLiteral("Aucun SMS envoyé"));
  EXPECT_TRUE(FTitre.isEmpty());
}

TEST_F(GestionnaireSMSServeur, LaMiseAJourGlobaleEnvoieSesDeuxDates) {
  FServeur.Repondre(Crypte(ReponseSMS("0", {}, "<SMS PNSMID=\"1\" TEL=\"06\" STATUT=\"1\">a</SMS>")));
  TypeTabSMS tab;
  int nombre = 0;
  TGestionnaireSMSV30 sms(true);
  // Day and month differ and are both under 13, so a swap would show: 2 January must leave as
  // 02/01/2013.
  EXPECT_TRUE(sms.RecupererTousLesSMS(UneEntete(), nombre, tab, EncodeDate(2013, 1, 2), EncodeDate(2013, 2, 3),
                                      FCode, FTexte, FTitre, FFin));
  // The table was empty and nombre was 0: this request asks by dates and takes nothing from the
  // table.
  EXPECT_EQ(nombre, 1);
  const test_web::TRequeteVue r = FServeur.Requete(1);
  EXPECT_EQ(r.Ligne, QStringLiteral("POST /4DACTION/BSMS_REQUETE_MAJGLOBALE HTTP/1.0"));
  const TNoeudXML maj = DocumentRequete(r).ElementDocument().SelectionnerNoeud(QStringLiteral("MAJ_GLOBALE"));
  EXPECT_EQ(maj.Attribut(QStringLiteral("DATE_DEBUT")).value_or(QString()), QStringLiteral("02/01/2013"));
  EXPECT_EQ(maj.Attribut(QStringLiteral("DATE_FIN")).value_or(QString()), QStringLiteral("03/02/2013"));
}

TEST(GestionnaireSMSServeurTls, UneAdresseHttpsPasseParTls) {
  test_http::SansProxy();
  test_http::TCertificats certificats;
  test_web::TServeurWebEssai serveur(
      {QStringLiteral("--tls"), certificats.Chemin("serveur.pem"), certificats.Chemin("serveur.key")});
  // The client checks the server's certificate against this authority file, without which the test
  // certificate would be refused. The setting is shared by the process and is emptied at the end.
  TSingletonSessionWinHttp::DefinirFichierAutorites(certificats.Chemin("ca.pem"));
  const TypeOptionsCommunProduits avant = OptionsCommunProduits();
  // A full address in the server's name carries its own scheme and port, so the separate port
  // option is not set here.
  OptionsCommunProduits().SMS.NomServeurTest = QStringLiteral("https://127.0.0.1:") + QString::number(serveur.Port());
  serveur.Repondre(Crypte(ReponseSMS("0", "2020-01-01")));
  TGestionnaireSMSV30 sms(true);
  TDateTime fin = 0;
  uint8_t code = 9;
  QString texte, titre;
  EXPECT_TRUE(sms.GetDateEcheance(UneEntete(), fin, code, texte, titre)) << texte.toStdString();
  // Proves that the answer came from this server and over one request, with no second attempt in
  // clear.
  EXPECT_EQ(serveur.NombreRequetes(), 1);
  TSingletonSessionWinHttp::DefinirFichierAutorites(QString());
  OptionsCommunProduits() = avant;
}
