/*
 * Tests the choice of a language module through Config.lng, the reading of its texts, and their
 * use in place of the program's built-in ones. Most of the work goes through files: a test writes
 * a module and a Config.lng for the program, loads the module as at start-up, then asks for texts
 * by constant, key or identifier. Loading attaches the module; the dictionary that answers from it
 * is made later, on first use by the main thread. Module, dictionary and listeners are shared by
 * the whole process, so the fixtures reset them around each test. A text that the module lacks, or
 * whose format does not fit, falls back to the built-in one.
 */
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <thread>

#include <gtest/gtest.h>

#include "foundation/application/AttenteRetourAsynchrone.h"
#include "foundation/dates/Format.h"
#include "foundation/noyau/ErreursCalcul.h"
#include "foundation/tests/ImpressionQt.h"
#include "foundation/tests/OutilsEssais.h"
#include "foundation/texte/Encodages.h"
#include "foundation/texte/ListeDRC.h"
#include "platform/http/ClientHttp.h"
#include "platform/tests/JournalEssai.h"
#include "platform/tests/TraductionTest.h"
#include "platform/traduction/RedirectionChargeurs.h"

namespace {

using namespace test_traduction;

// The name of the resource string, which is also its key in a language module.
const QString DivisionParZero = QString::fromLatin1(ErreursCalcul_RS_DivisionParZero.Nom);

// Resets before as well as after, so that a test does not depend on what ran earlier in the
// process.
class ConfigLng : public testing::Test {
 protected:
  void SetUp() override { ReinitialiserTraduction(); }
  void TearDown() override { ReinitialiserTraduction(); }
};

TEST_F(ConfigLng, LaPremiereLigneQuiConvientGagne) {
  // The files must exist, since a line naming a missing one is passed over. Their content does not
  // matter here: only the name is chosen, nothing is loaded.
  EcrireFichierProgramme(QStringLiteral("defaut.lng"), "x");
  EcrireFichierProgramme(QStringLiteral("francais.lng"), "x");
  EcrireFichierProgramme(QStringLiteral("fr.lng"), "x");
  const struct {
    const char* Config;
    const char* Locale;
    const char* Module;
  } cas[] = {
      // File order, not the most specific line.
      {"Defaut=defaut.lng\r\nfr-FR=francais.lng\r\n", "fr_FR", "defaut.lng"},
      {"fr-FR=francais.lng\r\nDefaut=defaut.lng\r\n", "fr_FR", "francais.lng"},
      {"fr-FR=francais.lng\r\nDefaut=defaut.lng\r\n", "de_DE", "defaut.lng"},
      {"fr-FR=francais.lng\r\nDefaut=defaut.lng\r\n", "", "defaut.lng"},
      {"fr=fr.lng\r\nDefaut=defaut.lng\r\n", "fr_CA", "fr.lng"},
      // A missing file is passed over.
      {"Defaut=absent.lng\r\nDefaut=defaut.lng\r\n", "", "defaut.lng"},
      // Lines ended by LF alone.
      {"de-DE=absent.lng\nDefaut=defaut.lng\n", "", "defaut.lng"},
      // Keys are case-sensitive.
      {"defaut=fr.lng\r\nDefaut=defaut.lng", "", "defaut.lng"},
  };
  // The locale is written with an underscore and the key with a hyphen: fr_FR matches fr-FR. A key
  // with the language alone covers its regions, so fr_CA takes the fr line. An empty locale
  // matches only Defaut, which is why the fourth case skips francais.lng although it comes first.
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Config);
    EcrireConfig(c.Config);
    EXPECT_EQ(TChangementDeLangue::NomModulePourLaLocale(QString::fromLatin1(c.Locale), true),
              CheminProgramme(QString::fromLatin1(c.Module)));
  }
}

TEST_F(ConfigLng, UnFichierAbsentEstAccepteQuandUneMiseAJourEstPrevue) {
  // The same Defaut=absent.lng line is passed over in the test above. The CheminMiseAJour line
  // makes the missing file acceptable, and the path comes back whatever the last argument is.
  EcrireConfig("Defaut=absent.lng\r\nCheminMiseAJour=https://maj.exemple/l/\r\n");
  EXPECT_EQ(TChangementDeLangue::NomModulePourLaLocale(QString(), true), CheminProgramme(QStringLiteral("absent.lng")));
  EXPECT_EQ(TChangementDeLangue::CheminMiseAJour(), QStringLiteral("https://maj.exemple/l/"));
  EXPECT_EQ(TChangementDeLangue::NomModulePourLaLocale(QString(), false),
            CheminProgramme(QStringLiteral("absent.lng")));
}

TEST_F(ConfigLng, SansLigneQuiConvientLeFichierEstIncorrect) {
  // No line suits fr_FR: the only key is another language and there is no Defaut. With false as
  // last argument that is an exception.
  EcrireConfig("de-DE=de.lng\r\n");
  try {
    TChangementDeLangue::NomModulePourLaLocale(QStringLiteral("fr_FR"), false);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Fichier Config.lng incorrect"));
  }
  // With true as last argument, finding no line gives an empty name instead of an exception.
  EcrireConfig("");
  EXPECT_EQ(TChangementDeLangue::NomModulePourLaLocale(QStringLiteral("fr_FR"), true), QString());
}

TEST_F(ConfigLng, LesReglagesNeComptentPasSurLaPremiereLigne) {
  // Each of the two settings stands once on the first line, where it is ignored, and once further
  // down, where it counts. The first file therefore yields the menu but no update path, and the
  // second the reverse.
  EcrireConfig("CheminMiseAJour=http://a/\r\nMenuChangementDeLangue=Visible\r\nDefaut=x.lng");
  EXPECT_EQ(TChangementDeLangue::CheminMiseAJour(), QString());
  EXPECT_TRUE(TChangementDeLangue::MenuChangementDeLangueAutorise());
  EcrireConfig("MenuChangementDeLangue=Visible\r\nDefaut=x.lng\r\nCheminMiseAJour=http://b/");
  EXPECT_EQ(TChangementDeLangue::CheminMiseAJour(), QStringLiteral("http://b/"));
  EXPECT_FALSE(TChangementDeLangue::MenuChangementDeLangueAutorise());
}

// One input holds entries to keep, to skip and to stop at. An unknown entity costs only its own
// entry, as A_RS_Trois is still read after it, while an entry without its end tag finishes the
// reading.
TEST(ChainesTraduction, LesEntreesSontLuesAvecLeursEntitesEtLeursRetoursLigne) {
  TTableTraductions table;
  QStringList cles;
  ChargerChainesTraduction(
      "<chaine cle=\"A_RS_Un\">x &lt; y &amp;&#233;</chaine>\n"
      "<chaine cle=\"A_RS_Deux\">ligne 1\nligne 2</chaine>\n"
      "<chaine cle=\"a_rs_un\">second</chaine>\n"          // first wins
      "<chaine cle=\"A_RS_Mauvais\">&inconnu;</chaine>\n"  // passed over
      "<chaine cle=\"A_RS_Trois\">trois</chaine>\n"
      "<chaine cle=\"A_RS_Ouvert\">sans fin\n",  // ends the reading
      table, &cles);
  // Keys come in file order. a_rs_un is missing because keys are compared without regard to case,
  // so it repeats A_RS_Un and the first text stays.
  EXPECT_EQ(cles, (QStringList{"A_RS_Un", "A_RS_Deux", "A_RS_Trois"}));
  EXPECT_EQ(table.ChercherTraduction(QStringLiteral("A_RS_Un"))->Valeur(), QStringLiteral("x < y &é"));
  // A line feed alone in the module comes back as a carriage return and line feed.
  EXPECT_EQ(table.ChercherTraduction(QStringLiteral("A_RS_Deux"))->Valeur(), QStringLiteral("ligne 1\r\nligne 2"));
  EXPECT_EQ(table.ChercherTraduction(QStringLiteral("A_RS_Ouvert")), nullptr);
}

// An empty text reads back empty in both of its forms, and the entries after
// it keep their keys and texts.
TEST(ChainesTraduction, UnTexteVideSeLitDansSesDeuxFormes) {
  TTableTraductions table;
  QStringList cles;
  // The short form A is followed at once by B on the same line: a reader that looked for A's end
  // tag would take B's entry as A's text. E, with an attribute besides its key, is dropped without
  // disturbing F.
  ChargerChainesTraduction(
      "<chaine cle=\"A\"/><chaine cle=\"B\">texte B</chaine>\n"
      "<chaine cle=\"C\"></chaine><chaine cle=\"D\">d</chaine>\n"
      "<chaine cle=\"E\" autre=\"x\">passée</chaine><chaine cle=\"F\">f</chaine>",
      table, &cles);
  EXPECT_EQ(cles, (QStringList{"A", "B", "C", "D", "F"}));
  const std::pair<const char*, const char*> attendus[] = {{"A", ""}, {"B", "texte B"}, {"C", ""}, {"D", "d"}, {"F", "f"}};
  for (const auto& [cle, valeur] : attendus) {
    const TTraduction* t = table.ChercherTraduction(QString::fromLatin1(cle));
    ASSERT_NE(t, nullptr) << cle;
    EXPECT_EQ(t->Valeur(), QString::fromUtf8(valeur)) << cle;
  }
}

// A module holding an empty text, written, loaded (its XML read and written
// again) and read: each text as it was.
TEST(ChainesTraduction, UnModuleAvecUnTexteVideLeRelitVide) {
  const QByteArray module = EcrireModuleLangue(
      {{QStringLiteral("A"), QString()}, {QStringLiteral("B"), QStringLiteral("texte B")}}, QStringLiteral("fr-FR"));
  // The writer uses the long form for an empty text; the load below must not lose the entry when
  // the XML is read and written again.
  EXPECT_TRUE(module.contains("<chaine cle=\"A\"></chaine>")) << module.constData();
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("Module.lng"));
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(module);
  f.close();
  // An empty answer means that no defect was found in the module.
  EXPECT_EQ(DefautModuleLangue(module), QString());
  const TypeModule charge = ChargerModuleDonnees(chemin);
  ASSERT_NE(charge, TypeModule(0));
  TTableTraductions table;
  QStringList cles;
  ChargerChainesTraduction(RessourceBrute(charge, QStringLiteral("CHAINES")), table, &cles);
  // The module is freed before the table is read, so the table must hold its own copies of the
  // texts.
  LibererModule(charge);
  // The locale given to EcrireModuleLangue is stored as an ordinary entry under its own key, ahead
  // of the two texts.
  EXPECT_EQ(cles, (QStringList{QString::fromLatin1(CleLocaleModuleLangue), "A", "B"}));
  ASSERT_NE(table.ChercherTraduction(QStringLiteral("A")), nullptr);
  EXPECT_EQ(table.ChercherTraduction(QStringLiteral("A"))->Valeur(), QString());
  EXPECT_EQ(table.ChercherTraduction(QStringLiteral("B"))->Valeur(), QStringLiteral("texte B"));
}

// Adds a Qt application to the reset state. TearDown resets the translation first, while the
// application still exists, and only then destroys it.
class Traduction : public ConfigLng {
 protected:
  void SetUp() override {
    ConfigLng::SetUp();
    FQt = CreerApplicationQtEssai<QCoreApplication>();
  }
  void TearDown() override {
    ConfigLng::TearDown();
    FQt.reset();
  }
  std::unique_ptr<QCoreApplication> FQt;
  // Holds just two texts. ErreursCalcul_RS_Debordement is left out, which lets a test see the
  // fallback to the built-in text.
  static QByteArray ModuleAnglais() {
    return Module(
        {{DivisionParZero, QStringLiteral("Division by zero")},
         {QStringLiteral("AttenteRetourAsynchrone_RS_Interrompu"), QStringLiteral("Processing was interrupted.")}});
  }
};

TEST_F(Traduction, LeModuleDeConfigLngTraduitChaqueChaineDuProgramme) {
  EcrireFichierProgramme(QStringLiteral("anglais.lng"), ModuleAnglais());
  EcrireConfig("Defaut=anglais.lng\r\n");
  // Before any module is attached, the constant gives its built-in French text.
  EXPECT_EQ(ChargerChaine(ErreursCalcul_RS_DivisionParZero), QStringLiteral("Division par zéro"));
  ASSERT_TRUE(ChargerModuleLangueAuDemarrage());
  EXPECT_NO_THROW(VerifierModuleDeRessources());

  EXPECT_EQ(ChargerChaine(ErreursCalcul_RS_DivisionParZero), QStringLiteral("Division by zero"));
  // A text raised deep inside the program.
  try {
    const IPtr<IAttenteRetourAsynchrone> attente = CreerAttenteRetourAsynchrone();
    attente->Interrompre();
    attente->Attendre();
  } catch (const EAbort& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Processing was interrupted."));
  }
  // Not in the module: the program's own text.
  EXPECT_EQ(ChargerChaine(ErreursCalcul_RS_Debordement), QStringLiteral("Débordement de virgule flottante"));

  IDictionnaireTraductions* dictionnaire = TSingletonDictionnaireTraductions::GetDictionnaire();
  ASSERT_NE(dictionnaire, nullptr);
  // Looked up in capitals: the dictionary finds keys whatever their case.
  EXPECT_EQ(dictionnaire->GetTraductionParCle(DivisionParZero.toUpper()), QStringLiteral("Division by zero"));
  EXPECT_EQ(dictionnaire->GetTraductionParCle(QStringLiteral("ChangementDeLangue_RS_LocaleModuleDeRessources")),
            QStringLiteral("en-GB"));
  // By identifier, as the listing numbers them.
  int32_t id = 0;
  // The test does not know the identifier in advance, so it finds it by name in the DRC listing
  // embedded in the program, which is decoded from Windows-1252. The identifier stays 0 if the
  // name is not there, and the assertion below stops the test.
  for (const TEntreeDRC& e : LireListeDRC(DepuisWindows1252(RessourceBrute(ModuleExecutable(), QStringLiteral("DRC")))))
    if (e.Nom == DivisionParZero) id = e.Identifiant;
  ASSERT_NE(id, 0);
  EXPECT_EQ(dictionnaire->GetTraductionParIdentifiant(id, ModuleExecutable()), QStringLiteral("Division by zero"));
  EXPECT_EQ(ChargerChaineRessource(id, ModuleExecutable()), QStringLiteral("Division by zero"));
  EXPECT_EQ(LoadStrModifiee(id), QStringLiteral("Division par zéro"));  // the language module is not asked
  // The start-up loader loads again and answers the module now attached.
  const TypeModule attache = LoadResourceModuleModifiee(NomFichierModule(ModuleExecutable()));
  EXPECT_NE(attache, 0u);
  EXPECT_EQ(attache, ModuleRessourcesDe(ModuleExecutable()));
  // A file other than the program gets 0, so no module is loaded for it.
  EXPECT_EQ(LoadResourceModuleModifiee(QStringLiteral("/autre/programme")), 0u);
}

TEST_F(Traduction, SansModuleLeProgrammeGardeSesTextesEtRefuseDeDemarrerEnNommantLaCause) {
  const struct {
    const char* Config;
    QByteArray Module;
    const char* Cause;  // after the system's text
  } cas[] = {
      {"", {}, "Fichier Config.lng incorrect\r\n"},                              // no Config.lng
      {"Defaut=absent.lng\r\n", {}, "Fichier Config.lng incorrect\r\n"},         // no acceptable line
      {"Defaut=page.lng\r\n", "<html><body>Portail</body></html>", "page.lng"},  // not a module
      {"Defaut=sans-locale.lng\r\n", Module({{DivisionParZero, QStringLiteral("Division by zero")}}, QString()),
       "sans-locale.lng"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Config);
    // The cases run inside one test, so the module and files of the previous case must be cleared
    // here; the first case counts on having no Config.lng.
    ReinitialiserTraduction();
    // The module's file name is taken from the Config line itself: "Defaut=page.lng" and its line
    // end give "page.lng" after the equals sign and the trim. Cases without module bytes write no
    // file.
    if (!c.Module.isEmpty()) EcrireFichierProgramme(QString::fromLatin1(c.Config).section(u'=', 1).trimmed(), c.Module);
    if (*c.Config) EcrireConfig(c.Config);
    // The result is not looked at: a failed load does not throw, and its cause is kept until
    // VerifierModuleDeRessources raises it.
    ChargerModuleLangueAuDemarrage();
    try {
      VerifierModuleDeRessources();
      ADD_FAILURE() << "started";
    } catch (const Exception& e) {
      const QString systeme =
          QStringLiteral("Installation incorrecte : impossible de charger le module de ressources.");
      // The message is the general text, a line break, then the cause. The cause is searched for
      // and not compared whole, because the cases word it differently.
      EXPECT_TRUE(e.Message().startsWith(systeme + QStringLiteral("\r\n"))) << qPrintable(e.Message());
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Cause))) << qPrintable(e.Message());
      EXPECT_TRUE(e.Message().contains(CheminProgramme(QString()))) << "the file is named: " << qPrintable(e.Message());
    }
  }
}

// Puts texts in capitals, a change that is easy to tell from both the module's text and the
// built-in one.
class TMajuscules : public TImplemente<TObjetInterfacable, IPersonnalisationTraductions> {
 public:
  TMajuscules() : TImplemente(true) {}
  void PersonnaliserTraduction(QString& texte) override { texte = texte.toUpper(); }
};

TEST_F(Traduction, LesTextesPersonnalisesSontCeuxQueLeProgrammeLit) {
  EcrireFichierProgramme(QStringLiteral("anglais.lng"), ModuleAnglais());
  EcrireConfig("Defaut=anglais.lng\r\n");
  ASSERT_TRUE(ChargerModuleLangueAuDemarrage());
  IPtr<IPersonnalisationTraductions> majuscules(Creer<TMajuscules>());
  // The personalisation rewrites the dictionary's texts, and ChargerChaine reads from there, so
  // the constant gives the changed text with no further step.
  TSingletonDictionnaireTraductions::GetDictionnaire()->PersonnaliserTraductions(majuscules.get());
  EXPECT_EQ(ChargerChaine(ErreursCalcul_RS_DivisionParZero), QStringLiteral("DIVISION BY ZERO"));
}

TEST_F(Traduction, UnAutreThreadNeCreeJamaisLeDictionnaire) {
  EcrireFichierProgramme(QStringLiteral("anglais.lng"), ModuleAnglais());
  EcrireConfig("Defaut=anglais.lng\r\n");
  ASSERT_TRUE(ChargerModuleLangueAuDemarrage());
  // A marker that is never dereferenced. It differs from null, so the check after the join proves
  // that the thread really received null.
  IDictionnaireTraductions* vu = reinterpret_cast<IDictionnaireTraductions*>(1);
  QString texte;
  std::thread autre([&] {
    vu = TSingletonDictionnaireTraductions::GetDictionnaire();
    texte = ChargerChaine(ErreursCalcul_RS_DivisionParZero);
  });
  // The thread writes vu and texte by reference, so they may be read only after the join.
  autre.join();
  EXPECT_EQ(vu, nullptr);
  // The module is attached, but without a dictionary this thread gets the built-in text; it
  // neither makes the dictionary nor fails.
  EXPECT_EQ(texte, QStringLiteral("Division par zéro"));
  // Once the main thread made it, every thread reads the module's texts.
  IDictionnaireTraductions* principal = TSingletonDictionnaireTraductions::GetDictionnaire();
  std::thread apres([&] {
    vu = TSingletonDictionnaireTraductions::GetDictionnaire();
    texte = ChargerChaine(ErreursCalcul_RS_DivisionParZero);
  });
  apres.join();
  // The second thread receives the very object made by the main thread, not one of its own.
  EXPECT_EQ(vu, principal);
  EXPECT_EQ(texte, QStringLiteral("Division by zero"));
}

// Says no to every change. ApresChangementDeLangue fails the test if called, because a refused
// change must not be announced as done.
class TNotifiableRefusant : public TImplemente<TObjetInterfacable, INotifiableChangementDeLangue> {
 public:
  TNotifiableRefusant() : TImplemente(true) {}
  bool AvantChangementDeLangue(TypeModule) override { return false; }
  void ApresChangementDeLangue(TypeModule) override { ADD_FAILURE() << "told of a refused change"; }
};

TEST_F(Traduction, UnChangementRefuseLaisseLeModuleEtLesTextesEnPlace) {
  EcrireFichierProgramme(QStringLiteral("anglais.lng"), ModuleAnglais());
  EcrireFichierProgramme(QStringLiteral("allemand.lng"),
                         Module({{DivisionParZero, QStringLiteral("Division durch Null")}}, QStringLiteral("de-DE")));
  // Has neither texts nor a locale; it serves for the refusal by the dictionary.
  EcrireFichierProgramme(QStringLiteral("vide.lng"), Module({}, QString()));
  EcrireConfig("Defaut=anglais.lng\r\n");
  ASSERT_TRUE(ChargerModuleLangueAuDemarrage());
  // Called for its effect: the dictionary has to exist before it can refuse a module.
  TSingletonDictionnaireTraductions::GetDictionnaire();
  const TypeModule anglais = ModuleRessourcesDe(ModuleExecutable());

  // The dictionary itself refuses a module that translates nothing.
  EXPECT_FALSE(
      TChangementDeLangue::ChargerModuleDeRessourcesFichier(CheminProgramme(QStringLiteral("vide.lng")), nullptr));
  // A refusal leaves the attached module as it was, with the same handle.
  EXPECT_EQ(ModuleRessourcesDe(ModuleExecutable()), anglais);

  IPtr<INotifiableChangementDeLangue> refusant(Creer<TNotifiableRefusant>());
  ASSERT_TRUE(TChangementDeLangue::EnregistrerNotifiable(refusant.get()));
  // Registering the same listener a second time is refused and answers false.
  EXPECT_FALSE(TChangementDeLangue::EnregistrerNotifiable(refusant.get()));
  EXPECT_FALSE(
      TChangementDeLangue::ChargerModuleDeRessourcesFichier(CheminProgramme(QStringLiteral("allemand.lng")), nullptr));
  EXPECT_EQ(ModuleRessourcesDe(ModuleExecutable()), anglais);
  EXPECT_EQ(ChargerChaine(ErreursCalcul_RS_DivisionParZero), QStringLiteral("Division by zero"));
  // The listener would refuse the next change too, so it has to go before the accepted one.
  ASSERT_TRUE(TChangementDeLangue::DesenregistrerNotifiable(refusant.get()));

  // Accepted: every listener switches.
  EXPECT_TRUE(
      TChangementDeLangue::ChargerModuleDeRessourcesFichier(CheminProgramme(QStringLiteral("allemand.lng")), nullptr));
  EXPECT_EQ(ChargerChaine(ErreursCalcul_RS_DivisionParZero), QStringLiteral("Division durch Null"));
  EXPECT_NE(ModuleRessourcesDe(ModuleExecutable()), anglais);
  // After an accepted change the previous module is unloaded, so its handle must not be used any
  // more. Here it only serves for comparison.
  EXPECT_FALSE(EstModuleCharge(anglais));
}

// A translated format unlike the program's cannot stop anything: the
// built-in text stays for it, the others are translated, the journal says it once.
TEST_F(Traduction, UnFormatTraduitQuiNeConvientPasLaisseLeTexteIntegreEtEstJournaliseUneFois) {
  TJournalEssai journal;
  // The built-in format takes a number in hexadecimal and then a text; this translation asks for a
  // text and two numbers. Using it with the program's arguments would read them as the wrong
  // types.
  EcrireFichierProgramme(
      QStringLiteral("anglais.lng"),
      Module({{QStringLiteral("ClientHttp_RS_EchecRequeteCode"), QStringLiteral("HTTP failure %s: %d %d")},
              {DivisionParZero, QStringLiteral("Division by zero")}}));
  EcrireConfig("Defaut=anglais.lng\r\n");
  ASSERT_TRUE(ChargerModuleLangueAuDemarrage());
  EXPECT_NO_THROW(VerifierModuleDeRessources());
  EXPECT_EQ(ChargerChaine(ErreursCalcul_RS_DivisionParZero), QStringLiteral("Division by zero"));
  // Three uses of the same bad format, so that the single journal line below proves the report is
  // not repeated. 12002 is 0x2EE2, shown on eight digits as 0x00002EE2.
  for (int i = 0; i < 3; ++i) {
    EExceptionWinhttp erreur(12002);
    EXPECT_TRUE(erreur.Message().startsWith(QStringLiteral("Échec de la requête http (0x00002EE2)")))
        << erreur.Message().toStdString();
  }
  const QString page = journal.Contenu();
  EXPECT_EQ(page.count(QStringLiteral("Texte traduit ignoré")), 1) << qPrintable(page.right(800));
  EXPECT_TRUE(page.contains(QStringLiteral("ClientHttp_RS_EchecRequeteCode")));
  // The journal line gives the key and the module's path, enough to find the text to correct.
  EXPECT_TRUE(page.contains(CheminProgramme(QStringLiteral("anglais.lng"))));
}

TEST_F(Traduction, LaListeEmbarqueeDonneLesTextesIntegres) {
  bool trouvee = false;
  const QByteArray drc = RessourceBrute(ModuleExecutable(), QStringLiteral("DRC"), &trouvee);
  ASSERT_TRUE(trouvee);
  const QList<TEntreeDRC> entrees = LireListeDRC(DepuisWindows1252(drc));
  ASSERT_FALSE(entrees.isEmpty());
  // The listing starts at the highest identifier.
  EXPECT_EQ(entrees.first().Identifiant, IdentifiantDRCMax);
  EXPECT_FALSE(entrees.first().Texte.isEmpty());
  // Indexed by name, since the checks below compare texts with their declarations and do not
  // depend on the order of the listing.
  QHash<QString, QString> textes;
  for (const TEntreeDRC& e : entrees) textes.insert(e.Nom, e.Texte);
  // Built-in texts as the sources declare them; nothing from the tests.
  for (const TChaineRessource* c : {&ErreursCalcul_RS_DivisionParZero, &ErreursCalcul_RS_ErreurEtendue})
    EXPECT_EQ(textes.value(QString::fromLatin1(c->Nom)), QString::fromUtf8(c->Texte));
  // The listing keeps the format as declared, with its numbered arguments: %0 is the code on eight
  // hexadecimal digits and %1 the text after it.
  EXPECT_EQ(textes.value(QStringLiteral("ClientHttp_RS_EchecRequeteCode")),
            QStringLiteral("Échec de la requête http (0x%0:.8x) : %1:s"));
  EXPECT_TRUE(textes.contains(QStringLiteral("ChangementDeLangue_RS_LocaleModuleDeRessources")));
  EXPECT_FALSE(textes.contains(QStringLiteral("Test_RS_Salut")));
}

}  // namespace
