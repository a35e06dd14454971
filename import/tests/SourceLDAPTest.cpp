/*
 * Exercises the LDAP source against a slapd started once for the suite, then without a server for
 * conversions, addresses and saved options. A server test gets a new source from Source(), may
 * read the schema and choose fields, then calls InitialiserSource before looping on
 * ProchainTupleImport. The directory is shared, so the expected counts and values rest on what
 * AnnuaireEssai() puts in it. The options tests write settings from one view and read them back
 * through another.
 */
#include <gtest/gtest.h>

#include "foundation/noyau/ObjetInterfacable.h"
#include "foundation/noyau/Progression.h"
#include "import/champsstd/ChampsStd.h"
#include "import/correspondances/Correspondances.h"
#include "import/ldap/ImportLDAP.h"
#include "import/ldap/ImportSimulationLDAP.h"
#include "import/tests/EssaisImport.h"
#include "import/tests/SlapdEssai.h"
#include "serialisation/options/Proprietes.h"

namespace {

using test_ldap::Administrateur;
using test_ldap::MotDePasseAdministrateur;

// Counts all kvEleve entries, the two written by hand included: the loop below adds e2 to e2999.
constexpr int NombreEleves = 3000;

// Entries are added in the order of the text and slapd refuses one whose parent is missing, so the
// suffix comes first, then ou=eleves, then the pupils. Each pupil carries mail and kvActif,
// mandatory in kvEleve. The double colon after kvOctets marks a base64 value.
QByteArray AnnuaireEssai() {
  QByteArray ldif =
      "dn: dc=kv,dc=test\nobjectClass: top\nobjectClass: dcObject\nobjectClass: organization\ndc: kv\no: KV\n\n"
      "dn: ou=eleves,dc=kv,dc=test\nobjectClass: top\nobjectClass: organizationalUnit\nou: eleves\n\n"
      // The values read back by the conversions test.
      "dn: uid=e0,ou=eleves,dc=kv,dc=test\nobjectClass: top\nobjectClass: person\nobjectClass: "
      "organizationalPerson\nobjectClass: inetOrgPerson\nobjectClass: kvEleve\nobjectClass: kvCompte\n"
      "uid: e0\ncn: Eleve Zero\nsn: Zero\nmail: premier@kv.test\nmail: second@kv.test\nkvActif: TRUE\n"
      "kvNombre: -1\nkvOctets:: AAEC/w==\nkvDate: 20240115103000Z\n\n"
      "dn: uid=e1,ou=eleves,dc=kv,dc=test\nobjectClass: top\nobjectClass: person\nobjectClass: "
      "organizationalPerson\nobjectClass: inetOrgPerson\nobjectClass: kvEleve\n"
      "uid: e1\ncn: Eleve Un\nsn: Un\nmail: un@kv.test\nkvActif: FALSE\nkvNombre: 5000000000\n"
      "kvDate: 20240101003000+0100\n\n";
  // A single arg(i) replaces every %1, so entry 7 gets uid e7, sn Nom7 and kvNombre 7, the values
  // read back by the mapping test.
  for (int i = 2; i < NombreEleves; ++i)
    ldif += QStringLiteral(
                "dn: uid=e%1,ou=eleves,dc=kv,dc=test\nobjectClass: top\nobjectClass: person\nobjectClass: "
                "organizationalPerson\nobjectClass: inetOrgPerson\nobjectClass: kvEleve\n"
                "uid: e%1\ncn: Eleve %1\nsn: Nom%1\nmail: e%1@kv.test\nkvActif: TRUE\nkvNombre: %1\n\n")
                .arg(i)
                .toUtf8();
  return ldif;
}

// The server and its entries are made once for the suite. A test must therefore leave the
// directory as it found it, or the counts of the following ones change.
class SourceLDAPSlapd : public testing::Test {
 public:
  static void SetUpTestSuite() {
    Serveur = new test_ldap::TSlapd;
    // The error is kept as text here and turned into a failure by SetUp, before each test.
    if (Serveur->Disponible()) ErreurAjout = Serveur->Ajouter(AnnuaireEssai());
  }
  static void TearDownTestSuite() {
    delete Serveur;
    Serveur = nullptr;
  }

 protected:
  void SetUp() override {
    // A machine without slapd skips the tests, whereas entries refused by a running server fail
    // them.
    if (!Serveur->Disponible()) GTEST_SKIP() << Serveur->Absence();
    ASSERT_EQ(ErreurAjout, "");
  }
  // Builds a source bound as the administrator on the plain ldap address. The authority file has
  // to be set before the first connection: the server's certificate comes from the tests' own
  // authority, which a system would not know.
  static std::unique_ptr<TSourceImportLDAP> Source(const QString& filtre = QStringLiteral("(objectClass=kvEleve)"),
                                                   const QString& motDePasse = MotDePasseAdministrateur) {
    auto source = std::make_unique<TSourceImportLDAP>(Administrateur, motDePasse, Serveur->Url(),
                                                      QStringLiteral("ou=eleves,dc=kv,dc=test"), filtre);
    source->SetFichierAutorites(Serveur->Autorite());
    return source;
  }

  static inline test_ldap::TSlapd* Serveur = nullptr;
  static inline std::string ErreurAjout;
};

TEST_F(SourceLDAPSlapd, ClassesListeesUneFoisEtTriees) {
  auto source = Source();
  // Searches from the suffix instead of ou=eleves, so that the classes of the root entry, dcObject
  // and organization, are met too.
  source->SetObjet(Serveur->Url() + test_ldap::Suffixe);
  // The list already holds TOP, and the directory's top is not added beside it: duplicates are
  // recognised without regard to case and the spelling already present stays. The sort ignores
  // case as well, otherwise TOP would come first.
  QStringList classes{QStringLiteral("TOP")};
  source->ListerObjectClasses(classes);
  EXPECT_EQ(classes, QStringList({"dcObject", "inetOrgPerson", "kvCompte", "kvEleve", "organization",
                                  "organizationalPerson", "organizationalUnit", "person", "TOP"}));
}

TEST_F(SourceLDAPSlapd, ChampsDuSchemaSousLaPremiereClasseObligatoiresDAbord) {
  auto source = Source();
  // The order of the classes decides the owner of a shared attribute: mail and kvNombre belong to
  // both and go under kvEleve, named first.
  source->InitialiserListeChamps({"kvEleve", "kvCompte"});
  const QStringList champs = source->ChampsSource();
  // Only a minimum is required, because inetOrgPerson and its superiors bring optional attributes
  // from the installed schema files. The checks look at both ends of the list instead of its
  // length.
  ASSERT_GE(champs.size(), 10);
  // The class's own mandatory attributes, then those of its superior classes.
  EXPECT_EQ(champs.mid(0, 5), QStringList({"kvActif", "mail", "sn", "cn", "objectClass"}));
  // Then the optional attributes of kvEleve itself, in the order of its MAY clause.
  EXPECT_EQ(champs.mid(5, 3), QStringList({"kvNombre", "kvOctets", "kvDate"}));
  EXPECT_EQ(champs.count("mail"), 1);
  EXPECT_EQ(champs.count("kvNombre"), 1);
  EXPECT_EQ(champs.last(), "kvCode");  // the one attribute of kvCompte not met before
  const TTableChampSelection& tous = source->TousLesChampsSource();
  ASSERT_EQ(tous.size(), std::size_t(champs.size()));
  for (const TypeChampSelection& champ : tous)
    EXPECT_EQ(champ.Table, champ.Champs == "kvCode" ? "kvCompte" : "kvEleve") << champ.Champs.toStdString();

  // A class unknown to the schema raises an exception instead of giving an empty list.
  EXPECT_THROW(source->InitialiserListeChamps({"classeInconnue"}), EErreurRechercheLDAP);
}

TEST_F(SourceLDAPSlapd, LimiteDeTaillesEtComptageSousProgression) {
  struct Cas {
    int32_t Limite;
    int Attendus;
  };
  // A positive limit caps both the announced total and the entries read; 0 and -1 both mean no
  // limit.
  for (const Cas& cas : {Cas{10, 10}, Cas{0, NombreEleves}, Cas{-1, NombreEleves}}) {
    SCOPED_TRACE(cas.Limite);
    auto source = Source();
    source->SetNombreLignes(cas.Limite);
    // The raw pointer is kept to read the recorded values after the interface pointer has gone to
    // the source.
    auto* progression = Creer<TProgressionEssai>();
    source->SetProgression(IPtr<IProgression>(progression));
    source->InitialiserSource();
    ASSERT_FALSE(progression->Valeurs.isEmpty());
    EXPECT_EQ(progression->Valeurs.first(), 0u);
    EXPECT_EQ(progression->MaxAvantValeurs.first(), uint32_t(cas.Attendus));  // counted first
    int tuples = 0;
    while (source->ProchainTupleImport()) {
      ++tuples;
      // Entry numbers start at 1, so they equal the count of tuples read so far.
      EXPECT_EQ(source->GetNumeroEntreeCourante(), tuples);
    }
    EXPECT_EQ(tuples, cas.Attendus);
    // Asking again after the end still answers false.
    EXPECT_FALSE(source->ProchainTupleImport());
  }
}

TEST_F(SourceLDAPSlapd, ValeursConvertiesParSyntaxe) {
  auto source = Source(QStringLiteral("(|(uid=e0)(uid=e1))"));
  source->InitialiserListeChamps({"kvEleve"});
  // The row has one column for each name given here, in this order; uid comes first so that the
  // sort below can use column 0.
  source->SetListeChamps({"uid", "kvActif", "kvNombre", "kvOctets", "kvDate", "mail", "description"});
  source->InitialiserSource();
  QList<QStringList> lignes;
  while (source->ProchainTupleImport()) lignes << source->GetEntreeCourante();
  // An LDAP search promises no order of results, so the rows are sorted before they are compared.
  std::sort(lignes.begin(), lignes.end(), [](const QStringList& a, const QStringList& b) { return a[0] < b[0]; });
  ASSERT_EQ(lignes.size(), 2);
  // Integers are shown as unsigned 32-bit numbers, so -1 becomes 2^32 - 1 = 4294967295. Of the two
  // mail values one is kept, bytes give a fixed text, and description, absent from the entry,
  // gives an empty one.
  EXPECT_EQ(lignes[0], QStringList({"e0", "VRAI", "4294967295", "Chaine d'octets.", "15/01/2024", "premier@kv.test",
                                    ""}));
  // 5,000,000,000 keeps its low 32 bits; a time's date is taken in UTC.
  EXPECT_EQ(lignes[1], QStringList({"e1", "FAUX", "705032704", "", "31/12/2023", "un@kv.test", ""}));
}

TEST_F(SourceLDAPSlapd, ImportParLaCorrespondance) {
  auto source = Source(QStringLiteral("(uid=e7)"));
  source->InitialiserListeChamps({"kvEleve"});
  source->SetListeChamps({"sn", "kvNombre"});
  TCorrespondanceImport correspondance(true);
  TChampImportString nom(QStringLiteral("Nom"), true);
  TChampImportString nombre(QStringLiteral("Nombre"), false);
  correspondance.Associer("sn", &nom);
  correspondance.Associer("kvNombre", &nombre);
  source->InitialiserSource();
  ASSERT_TRUE(source->ProchainTupleImport());
  // Works on the tuple just read, so it comes after a ProchainTupleImport that returned true. The
  // values of sn and kvNombre land in nom and nombre, whose addresses the mapping holds.
  source->ImporterTuple(correspondance);
  EXPECT_EQ(nom.StrValeur(), "Nom7");
  EXPECT_EQ(nombre.StrValeur(), "7");
  EXPECT_FALSE(source->ProchainTupleImport());
}

TEST_F(SourceLDAPSlapd, MauvaisMotDePasse) {
  // Building the source does not connect, so a wrong password passes here. The refusal comes with
  // the first call that needs the server, be it ListerObjectClasses or InitialiserSource.
  auto source = Source(QStringLiteral("(objectClass=*)"), QStringLiteral("faux-mot-de-passe"));
  QStringList classes;
  try {
    source->ListerObjectClasses(classes);
    FAIL() << "no exception";
  } catch (const EErreurRechercheLDAP& e) {
    EXPECT_EQ(e.Message(), "Connexion impossible, vérifier les informations saisies.");
  }
  EXPECT_THROW(source->InitialiserSource(), EErreurRechercheLDAP);
}

// A password goes over TLS only, the server's certificate checked against
// the given authorities; clear only when allowed.
TEST_F(SourceLDAPSlapd, LiaisonAvecMotDePasseSousTLS) {
  // A second set of certificates with its own authority: the file can be read, but it did not sign
  // the server's certificate.
  test_http::TCertificats autreAutorite;
  struct Cas {
    const char* Nom;
    bool Ldaps;
    bool BonneAutorite;
    bool EnClairAutorise;
    bool Anonyme;
    bool Reussit;
  };
  // The last two cases keep the wrong authority and must still succeed: a connection allowed in
  // clear, or one that sends no password, does without a verified certificate.
  for (const Cas& cas : {Cas{"StartTLS", false, true, false, false, true},
                         Cas{"ldaps", true, true, false, false, true},
                         Cas{"StartTLS, unknown authority", false, false, false, false, false},
                         Cas{"ldaps, unknown authority", true, false, false, false, false},
                         Cas{"clear allowed", false, false, true, false, true},
                         Cas{"anonymous, no TLS", false, false, false, true, true}}) {
    SCOPED_TRACE(cas.Nom);
    auto source = Source(QStringLiteral("(uid=e3)"));
    // Replaces the address set by Source(), since ldaps listens on a port of its own.
    source->SetObjet((cas.Ldaps ? Serveur->UrlTls() : Serveur->Url()) + QStringLiteral("ou=eleves,dc=kv,dc=test"));
    source->SetFichierAutorites(cas.BonneAutorite ? Serveur->Autorite() : autreAutorite.Chemin("ca.pem"));
    source->SetConnexionEnClairAutorisee(cas.EnClairAutorise);
    source->SetConnexionAnonyme(cas.Anonyme);
    if (cas.Reussit) {
      ASSERT_NO_THROW(source->InitialiserSource());
      EXPECT_TRUE(source->ProchainTupleImport());
    } else {
      try {
        source->InitialiserSource();
        // ADD_FAILURE records the error and lets the remaining cases run, where FAIL would leave
        // the test.
        ADD_FAILURE() << "bound";
      } catch (const EErreurRechercheLDAP& e) {
        // The message may be shown to a user, so it must not carry the password. That it names TLS
        // is required for StartTLS only.
        EXPECT_FALSE(e.Message().contains(MotDePasseAdministrateur)) << e.Message().toStdString();
        if (!cas.Ldaps) {
          EXPECT_TRUE(e.Message().contains("TLS")) << e.Message().toStdString();
        }
      }
    }
  }
}

// --- Without a server

TEST(SourceLDAPTest, TexteDesValeurs) {
  struct Cas {
    const char* Syntaxe;
    QList<QByteArray> Valeurs;
    const char* Texte;
  };
  // The cases give just the end of the syntax identifier. "15{64}" carries a length bound, which
  // must not change the type found.
  const QString prefixe = QStringLiteral("1.3.6.1.4.1.1466.115.121.1.");
  // Integers keep their low 32 bits whatever their length: -4294967297 is -2^32 - 1, which leaves
  // 4294967295, and a number too long for 64 bits is reduced the same way. 23:00 at -0130 is 00:30
  // UTC the next day, hence 01/01/2000. Two-digit years fall in either century, 24 in 2024 and 99
  // in 1999. An unreadable date, a missing value or a syntax without a conversion gives an empty
  // text.
  for (const Cas& cas : std::vector<Cas>{
           {"15", {"Dupont", "Durand"}, "Dupont"},
           {"15{64}", {"Dupont"}, "Dupont"},
           {"12", {"cn=a,dc=b"}, "cn=a,dc=b"},
           {"26", {"a@b.fr"}, "a@b.fr"},
           {"7", {"TRUE"}, "VRAI"},
           {"7", {"FALSE"}, "FAUX"},
           {"27", {"-1"}, "4294967295"},
           {"27", {"-4294967297"}, "4294967295"},
           {"27", {"123456789012345678901234567890"}, "1312754386"},
           {"40", {QByteArray("\0\1", 2)}, "Chaine d'octets."},
           {"24", {"19991231230000-0130"}, "01/01/2000"},
           {"24", {"2024022910Z"}, "29/02/2024"},
           {"24", {"pas une date"}, ""},
           {"53", {"240229103000Z"}, "29/02/2024"},
           {"53", {"991231120000Z"}, "31/12/1999"},
           {"38", {"person"}, "person"},
           {"36", {"0123"}, "0123"},
           {"15", {}, ""},
           {"9", {"x"}, ""}}) {
    SCOPED_TRACE(std::string(cas.Syntaxe) + " " + (cas.Valeurs.isEmpty() ? "" : cas.Valeurs[0].toStdString()));
    EXPECT_EQ(TexteValeurLDAP(TypeAttributDeSyntaxe(prefixe + cas.Syntaxe), cas.Valeurs), cas.Texte);
  }
  EXPECT_EQ(TypeAttributDeSyntaxe("1.2.3.4"), TypeAttributLDAP::Autre);
}

TEST(SourceLDAPTest, UrlEtRacine) {
  QString uri;
  QString base;
  // The scheme comes out in lower case, the part after the host becomes the base and the slash
  // between them goes. An empty base is accepted; an empty host or another scheme is not.
  ASSERT_TRUE(DecomposerUrlLDAP("LDAP://serveur:3890/ou=eleves,dc=kv", uri, base));
  EXPECT_EQ(uri, "ldap://serveur:3890");
  EXPECT_EQ(base, "ou=eleves,dc=kv");
  ASSERT_TRUE(DecomposerUrlLDAP("LDAPS://serveur/", uri, base));
  EXPECT_EQ(uri, "ldaps://serveur");
  EXPECT_EQ(base, "");
  EXPECT_FALSE(DecomposerUrlLDAP("http://serveur/", uri, base));
  EXPECT_FALSE(DecomposerUrlLDAP("LDAP:///dc=kv", uri, base));

  // The constructor joins address and root as they are. SetObjet does not complain about a bad
  // address either; it is InitialiserSource that raises the error.
  TSourceImportLDAP source("", "", "LDAP://x/", "dc=kv", "(uid=*)");
  EXPECT_EQ(source.ObjetRequete(), "LDAP://x/dc=kv");
  source.SetObjet("pas une adresse");
  EXPECT_THROW(source.InitialiserSource(), EErreurRechercheLDAP);
}

TEST(SourceLDAPTest, CleesGeneralesEtMotDePasseMemorise) {
  struct Cas {
    bool Memo;
    const char* Pwd;
    int TailleBloc;  // 0: no "PWD"
  };
  // Passwords of 5 and 12 characters both give a block of 28 bytes, one of 32 characters gives 68.
  // No block is written when remembering is off, nor for an empty password even when it is on.
  for (const Cas& cas : {Cas{true, "court", 28}, Cas{true, "douze-caract", 28},
                         Cas{true, "un mot de passe de trente-deux c", 68}, Cas{false, "secret", 0},
                         Cas{true, "", 0}}) {
    SCOPED_TRACE(cas.Pwd);
    TViewImportSimulationLDAP ecrite;
    TViewSourceImportLDAP& vue = *ecrite.ViewSourceLDAP();
    vue.SetURLServeur("LDAP://serveur/");
    vue.SetRacine("dc=kv,dc=test");
    vue.SetLogin("cn=lecteur");
    vue.SetPwd(cas.Pwd);
    vue.SetMemoPwd(cas.Memo);
    vue.SetCnxAnonyme(false);
    TProprietes general;
    // A password remembered before, no longer remembered now, leaves.
    general.AffecterBlob("PWD", "ancien-bloc-de-28-octets....", 28);
    ecrite.EcrireOptions(general);
    EXPECT_EQ(general.Get("URL", ""), "LDAP://serveur/");
    EXPECT_EQ(general.Get("RACINE", ""), "dc=kv,dc=test");
    EXPECT_EQ(general.Get("LOGIN", ""), "cn=lecteur");
    // The default passed is the opposite of the expected value, so a missing key fails the check
    // instead of satisfying it.
    EXPECT_EQ(general.Get("MEMORISERMDP", !cas.Memo), cas.Memo);
    EXPECT_EQ(general.Get("ANONYME", true), false);
    EXPECT_EQ(general.GetBlob("PWD").size(), cas.TailleBloc);
    // The stored block must not contain the password as plain bytes. An empty text would be found
    // in any block, so the empty case looks for other bytes.
    EXPECT_FALSE(general.GetBlob("PWD").contains(QByteArray(cas.Pwd).isEmpty() ? "\1\2\3" : QByteArray(cas.Pwd)));

    TViewImportSimulationLDAP lue;
    // A password already present in the view shows that reading clears it when none was
    // remembered.
    lue.ViewSourceLDAP()->SetPwd("reste");
    lue.LireOptions(general);
    EXPECT_EQ(lue.ViewSourceLDAP()->URLServeur(), "LDAP://serveur/");
    EXPECT_EQ(lue.ViewSourceLDAP()->Login(), "cn=lecteur");
    EXPECT_EQ(lue.ViewSourceLDAP()->Pwd(), cas.Memo ? cas.Pwd : "");
    EXPECT_FALSE(lue.ViewSourceLDAP()->CnxAnonyme());
  }
  // Read defaults; a block kept while MemoPwd is off is not read.
  TProprietes vide;
  const QByteArray bloc = CrypterMotDePasseLDAP("secret");
  // PWD is the only key stored, so anonymous binding falls back to true and remembering to false.
  // The block itself is good, as its decryption below shows; it is the missing option that keeps
  // it from being read.
  vide.AffecterBlob("PWD", bloc.constData(), int(bloc.size()));
  TViewImportSimulationLDAP lue;
  lue.LireOptions(vide);
  EXPECT_TRUE(lue.ViewSourceLDAP()->CnxAnonyme());
  EXPECT_FALSE(lue.ViewSourceLDAP()->MemoPwd());
  EXPECT_EQ(lue.ViewSourceLDAP()->Pwd(), "");
  EXPECT_EQ(DecrypterMotDePasseLDAP(bloc), "secret");
  EXPECT_EQ(DecrypterMotDePasseLDAP(bloc + "x"), "secret");  // an odd block is read, not refused
  // Two bytes are too few for a block and give an empty password, without an exception.
  EXPECT_EQ(DecrypterMotDePasseLDAP("ab"), "");
}

TEST(SourceLDAPTest, RequetesParTable) {
  TViewImportSimulationLDAP vue;
  TProprietes racine;
  vue.ViewSourceLDAP()->SetClasseObjet({"person", "kvEleve", "kvCompte"});
  vue.ViewSourceLDAP()->SetFiltre("(uid=e*)");
  // Each key ends with the table's name, and a class adds its rank from 0, so the third class of
  // Users is OBJET_Users_2 in the REQUETES group.
  vue.EcrireOptionsTable(racine, "Users");
  EXPECT_EQ(racine.Get("REQUETES.OBJET_Users_2", ""), "kvCompte");
  // Fewer classes: the higher numbers go.
  vue.ViewSourceLDAP()->SetClasseObjet({"kvEleve"});
  vue.EcrireOptionsTable(racine, "Users");
  const std::shared_ptr<TProprietes> requetes = racine.GetProprietes("REQUETES");
  ASSERT_TRUE(requetes);
  // Comparing the whole list of keys proves that ranks 1 and 2 were removed, not merely that rank
  // 0 was rewritten.
  EXPECT_EQ(requetes->CheminsFeuilles(), QStringList({"FILTRE_Users", "OBJET_Users_0"}));
  EXPECT_EQ(requetes->Get("OBJET_Users_0", ""), "kvEleve");
  EXPECT_EQ(requetes->Get("FILTRE_Users", ""), "(uid=e*)");

  // Read back, with a source: the saved mapping's attributes, in the order of
  // all fields; a mapping naming none of them leaves the first attribute.
  TSourceImportLDAP source("", "", "LDAP://x/", "dc=kv", "");
  // The fields are offered by hand, without a server. Their order, sn, mail, uid, is the one the
  // choices below must follow.
  source.AjouterChampSelection("kvEleve", "sn");
  source.AjouterChampSelection("kvEleve", "mail");
  source.AjouterChampSelection("kvEleve", "uid");
  TViewImportSimulationLDAP lue;
  // Set before the options are read, because LireOptionsTable also sets the source's current
  // fields. The view gets the address of a local declared before it, which therefore outlives it.
  lue.ViewSourceLDAP()->SetSource(&source);
  auto correspondance = std::make_shared<TProprietes>();
  // Keys are attribute names and values the target fields. uid is written before mail, yet the
  // source gives mail first, following its own order.
  correspondance->Affecter("uid", "Login");
  correspondance->Affecter("mail", "Email");
  racine.Affecter("Users", correspondance);
  lue.LireOptionsTable(racine, "Users");
  EXPECT_EQ(lue.ViewSourceLDAP()->ClasseObjet(), QStringList({"kvEleve"}));
  EXPECT_EQ(lue.ViewSourceLDAP()->Filtre(), "(uid=e*)");
  EXPECT_EQ(source.GetListeChamps(), QStringList({"mail", "uid"}));
  auto autre = std::make_shared<TProprietes>();
  // telephone is not offered by the source. The same source is read again, so getting sn alone
  // also shows that mail and uid, chosen by the previous read, were replaced.
  autre->Affecter("telephone", "Tel");
  racine.Affecter("Users", autre);
  lue.LireOptionsTable(racine, "Users");
  EXPECT_EQ(source.GetListeChamps(), QStringList({"sn"}));
}

}  // namespace
