#include "platform/traduction/MiseAJourModule.h"

#include <QElapsedTimer>
#include <optional>

#include <gtest/gtest.h>

#include "foundation/journal/Traceur.h"
#include "foundation/noyau/ErreursCalcul.h"
#include "foundation/tests/ImpressionQt.h"
#include "platform/crypto/Hachage.h"
#include "platform/http/ClientHttp.h"
#include "platform/tests/JournalEssai.h"
#include "platform/tests/ServeurHttpTest.h"
#include "platform/tests/TraductionTest.h"
#include "platform/traduction/RedirectionChargeurs.h"

namespace {

using namespace test_traduction;
using test_http::TServeurHttp;

QString Md5(const QByteArray& octets) {
  TypeValeurHachage valeur;
  CalculerHachageMD5(octets.constData(), octets.size(), valeur);
  return HachageEnHexa(valeur);
}

const QByteArray Ancien = Module({{QString::fromLatin1(ErreursCalcul_RS_DivisionParZero.Nom), QStringLiteral("old")}});
const QByteArray Nouveau = Module({{QString::fromLatin1(ErreursCalcul_RS_DivisionParZero.Nom), QStringLiteral("new")}});

class MiseAJourModule : public testing::Test {
 protected:
  static void SetUpTestSuite() { test_http::SansProxy(); }
  void SetUp() override { ReinitialiserTraduction(); }
  void TearDown() override {
    ReinitialiserTraduction();
    TSingletonSessionWinHttp::DefinirFichierAutorites(QString());
    TSingletonSessionWinHttp::Finaliser();
  }

  void Publier(const QString& nom, const QByteArray& octets) {
    QFile f(FPublies.filePath(nom));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(octets);
  }
  QStringList Journal(uint16_t port) {
    TClientHttp client(nullptr, port, QStringLiteral("127.0.0.1"));
    TRequeteHttp requete(client, QStringLiteral("GET"), QStringLiteral("/journal"), false);
    requete.Executer();
    return QString::fromUtf8(requete.Reponse()).split(u'\n', Qt::SkipEmptyParts);
  }
  QStringList Options() const { return {"--fichiers", FPublies.path()}; }
  static QString Chemin(uint16_t port, const char* racine = "/fichiers/") {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(QLatin1String(racine));
  }
  static QStringList LignesTrace(TCustomTraceur& traceur) {
    traceur.Stream().seek(0);
    QString texte = QString::fromUtf8(traceur.Stream().readAll());
    if (texte.startsWith(QChar(0xFEFF))) texte.remove(0, 1);
    return texte.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  }

  QTemporaryDir FPublies;
};

TEST_F(MiseAJourModule, LeModuleNEstRemplaceQueParUnCorpsConformeASonMd5) {
  const struct {
    const char* Cas;
    std::optional<QByteArray> Local;
    std::optional<QByteArray> Publie;
    std::optional<QByteArray> Md5Publie;
    bool AJour;
    std::optional<QByteArray> LocalApres;
    bool Telecharge;
  } cas[] = {
      {"absent localement", std::nullopt, Nouveau, Md5(Nouveau).toLatin1(), true, Nouveau, true},
      {"déjà à jour", Nouveau, Nouveau, Md5(Nouveau).toLatin1(), true, Nouveau, false},
      {"md5 en minuscules suivi d'un retour ligne", Nouveau, Nouveau, Md5(Nouveau).toLower().toLatin1() + "\r\n", true,
       Nouveau, false},
      {"différent", Ancien, Nouveau, Md5(Nouveau).toLatin1(), true, Nouveau, true},
      {"corps tronqué ou page de portail", Ancien, Nouveau.left(40), Md5(Nouveau).toLatin1(), false, Ancien, true},
      {"pas de md5", Ancien, Nouveau, std::nullopt, false, Ancien, false},
      {"md5 illisible", Ancien, Nouveau, "<html>portail</html>", false, Ancien, false},
      {"module absent du serveur", Ancien, std::nullopt, Md5(Nouveau).toLatin1(), false, Ancien, true},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    ReinitialiserTraduction();
    QDir(FPublies.path()).removeRecursively();
    QDir().mkpath(FPublies.path());
    if (c.Local) EcrireFichierProgramme(QStringLiteral("fr.lng"), *c.Local);
    if (c.Publie) Publier(QStringLiteral("fr.lng"), *c.Publie);
    if (c.Md5Publie) Publier(QStringLiteral("fr.lng.md5"), *c.Md5Publie);
    TServeurHttp serveur(Options());

    EXPECT_EQ(MettreAJourModule(CheminProgramme(QStringLiteral("fr.lng")), Chemin(serveur.Port()), nullptr), c.AJour);
    EXPECT_EQ(QFileInfo::exists(CheminProgramme(QStringLiteral("fr.lng"))), c.LocalApres.has_value());
    if (c.LocalApres) {
      EXPECT_EQ(LireFichierProgramme(QStringLiteral("fr.lng")), *c.LocalApres);
    }
    QStringList attendu{QStringLiteral("/fichiers/fr.lng.md5")};
    if (c.Telecharge) attendu << QStringLiteral("/fichiers/fr.lng");
    EXPECT_EQ(Journal(serveur.Port()), attendu);
    // Nothing left beside the module.
    EXPECT_EQ(QDir(RepertoireExecutable()).entryList(QDir::Files | QDir::Hidden),
              c.LocalApres ? QStringList{QStringLiteral("fr.lng")} : QStringList());
  }
}

TEST_F(MiseAJourModule, UnServeurInjoignableLaisseLeModuleEnPlace) {
  EcrireFichierProgramme(QStringLiteral("fr.lng"), Ancien);
  uint16_t port = 0;
  {
    TServeurHttp arrete;
    port = arrete.Port();
  }
  EXPECT_THROW(MettreAJourModule(CheminProgramme(QStringLiteral("fr.lng")), Chemin(port), nullptr), EExceptionWinhttp);
  EXPECT_EQ(LireFichierProgramme(QStringLiteral("fr.lng")), Ancien);
  EXPECT_THROW(MettreAJourModule(CheminProgramme(QStringLiteral("fr.lng")), QStringLiteral("pas une url/"), nullptr),
               EExceptionWinhttp);
}

TEST_F(MiseAJourModule, LesIdentifiantsNePassentQueSurHttpsEtNeSontJamaisTraces) {
  Publier(QStringLiteral("fr.lng"), Nouveau);
  Publier(QStringLiteral("fr.lng.md5"), Md5(Nouveau).toLatin1());
  const QString module = CheminProgramme(QStringLiteral("fr.lng"));
  {
    TServeurHttp clair(Options());
    TCustomTraceur traceur;
    const QString chemin = QStringLiteral("http://kv:secret@127.0.0.1:%1/prive/").arg(clair.Port());
    EXPECT_THROW(MettreAJourModule(module, chemin, &traceur), EExceptionWinhttp);
    EXPECT_TRUE(Journal(clair.Port()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(module));
    const QStringList trace = LignesTrace(traceur);
    EXPECT_FALSE(trace.join(u'\n').contains(QStringLiteral("secret")));
    EXPECT_EQ(trace.last(), QStringLiteral("Échec de la mise à jour de ") + module);
  }
  test_http::TCertificats certificats;
  TServeurHttp securise(Options() +
                        QStringList{"--tls", certificats.Chemin("serveur.pem"), certificats.Chemin("serveur.key")});
  TSingletonSessionWinHttp::DefinirFichierAutorites(certificats.Chemin("ca.pem"));
  TCustomTraceur traceur;
  const QString chemin = QStringLiteral("https://kv:secret@127.0.0.1:%1/prive/").arg(securise.Port());
  EXPECT_TRUE(MettreAJourModule(module, chemin, &traceur));
  EXPECT_EQ(LireFichierProgramme(QStringLiteral("fr.lng")), Nouveau);
  EXPECT_EQ(LignesTrace(traceur),
            (QStringList{QStringLiteral("Mise à jour de %1 depuis https://***@127.0.0.1:%2/prive/fr.lng")
                             .arg(module)
                             .arg(securise.Port()),
                         module + QStringLiteral(" MD5 invalide, mise à jour nécessaire"),
                         module + QStringLiteral(" est à jour")}));
}

TEST_F(MiseAJourModule, AuDemarrageLeModuleEstMisAJourPuisCharge) {
  Publier(QStringLiteral("fr.lng"), Nouveau);
  Publier(QStringLiteral("fr.lng.md5"), Md5(Nouveau).toLatin1());
  TServeurHttp serveur(Options());
  EcrireConfig(QStringLiteral("Defaut=fr.lng\r\nCheminMiseAJour=%1\r\n").arg(Chemin(serveur.Port())).toLatin1());
  ASSERT_TRUE(ChargerModuleLangueAuDemarrage());
  EXPECT_NO_THROW(VerifierModuleDeRessources());
  EXPECT_EQ(ChargerChaine(ErreursCalcul_RS_DivisionParZero), QStringLiteral("new"));
}

TEST_F(MiseAJourModule, UneMiseAJourRateeChargeLeModuleEnPlace) {
  EcrireFichierProgramme(QStringLiteral("fr.lng"), Ancien);
  Publier(QStringLiteral("fr.lng"), "<html>portail captif</html>");
  Publier(QStringLiteral("fr.lng.md5"), Md5(Nouveau).toLatin1());
  TServeurHttp serveur(Options());
  EcrireConfig(QStringLiteral("Defaut=fr.lng\r\nCheminMiseAJour=%1\r\n").arg(Chemin(serveur.Port())).toLatin1());
  ASSERT_TRUE(ChargerModuleLangueAuDemarrage());
  EXPECT_NO_THROW(VerifierModuleDeRessources());
  EXPECT_EQ(ChargerChaine(ErreursCalcul_RS_DivisionParZero), QStringLiteral("old"));
  EXPECT_EQ(LireFichierProgramme(QStringLiteral("fr.lng")), Ancien);
}

// What the update server sends that is not a module the start-up accepts,
// each with its matching digest.
struct TModuleServi {
  const char* Nom;
  QByteArray Octets;
  const char* Raison;  // part of the journalled reason
};

void PrintTo(const TModuleServi& module, std::ostream* flux) { *flux << module.Nom; }

class MiseAJourModuleInutilisable : public MiseAJourModule, public testing::WithParamInterface<TModuleServi> {};

TEST_P(MiseAJourModuleInutilisable, GardeLeModuleInstalleEtJournaliseServeurFichierEtRaison) {
  TJournalEssai journal;
  EcrireFichierProgramme(QStringLiteral("fr.lng"), Ancien);
  Publier(QStringLiteral("fr.lng"), GetParam().Octets);
  Publier(QStringLiteral("fr.lng.md5"), Md5(GetParam().Octets).toLatin1());
  TServeurHttp serveur(Options());
  EcrireConfig(QStringLiteral("Defaut=fr.lng\r\nCheminMiseAJour=%1\r\n").arg(Chemin(serveur.Port())).toLatin1());
  ASSERT_TRUE(ChargerModuleLangueAuDemarrage());
  EXPECT_NO_THROW(VerifierModuleDeRessources());
  EXPECT_EQ(ChargerChaine(ErreursCalcul_RS_DivisionParZero), QStringLiteral("old"));
  EXPECT_EQ(LireFichierProgramme(QStringLiteral("fr.lng")), Ancien);
  const QString page = journal.Contenu();
  EXPECT_TRUE(page.contains(QStringLiteral("Mise à jour du module de langue abandonnée")));
  EXPECT_TRUE(page.contains(Chemin(serveur.Port()))) << "the server";
  EXPECT_TRUE(page.contains(CheminProgramme(QStringLiteral("fr.lng")))) << "the file";
  EXPECT_TRUE(page.contains(QString::fromUtf8(GetParam().Raison))) << qPrintable(page.right(600));
}

INSTANTIATE_TEST_SUITE_P(
    ModulesServis, MiseAJourModuleInutilisable,
    testing::Values(TModuleServi{"PortailCaptif", "<html>portail captif</html>", "pas un module"},
                    TModuleServi{"PasDuXml", "\x01\x02 binaire", "pas utilisable"},
                    TModuleServi{
                        "SansLocale",
                        Module({{QStringLiteral("ErreursCalcul_RS_DivisionParZero"), QStringLiteral("x")}}, {}),
                        "ne donne pas sa locale"},
                    TModuleServi{"SansChaines",
                                 "<ModuleDeRessources format=\"1\"><ressource nom=\"CHAINES\"/></ModuleDeRessources>",
                                 "aucune chaîne traduite"}),
    [](const testing::TestParamInfo<TModuleServi>& cas) { return std::string(cas.param.Nom); });

TEST_F(MiseAJourModule, SansModuleInstalleUnModuleInutilisableNEstPasInstalleEtLeRefusNommeLeFichier) {
  TJournalEssai journal;
  const QByteArray portail = "<html>portail captif</html>";
  Publier(QStringLiteral("fr.lng"), portail);
  Publier(QStringLiteral("fr.lng.md5"), Md5(portail).toLatin1());
  TServeurHttp serveur(Options());
  EcrireConfig(QStringLiteral("Defaut=fr.lng\r\nCheminMiseAJour=%1\r\n").arg(Chemin(serveur.Port())).toLatin1());
  EXPECT_FALSE(ChargerModuleLangueAuDemarrage());
  EXPECT_FALSE(QFile::exists(CheminProgramme(QStringLiteral("fr.lng"))));
  try {
    VerifierModuleDeRessources();
    FAIL() << "the start must be refused";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Installation incorrecte")));
    EXPECT_TRUE(e.Message().contains(CheminProgramme(QStringLiteral("fr.lng")))) << qPrintable(e.Message());
  }
}

// A server that never answers, and one that sends a byte every half
// second: the update gives up at its deadline and the installed module is loaded.
class MiseAJourModuleLente : public MiseAJourModule, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    MiseAJourModule::SetUp();
    qputenv(VariableDelaiMiseAJourModule, "1");
  }
  void TearDown() override {
    qunsetenv(VariableDelaiMiseAJourModule);
    MiseAJourModule::TearDown();
  }
};

TEST_P(MiseAJourModuleLente, LaMiseAJourAbandonneeAuDelaiEstJournaliseeEtLeModuleInstalleCharge) {
  TJournalEssai journal;
  EcrireFichierProgramme(QStringLiteral("fr.lng"), Ancien);
  TServeurHttp serveur(Options());
  EcrireConfig(
      QStringLiteral("Defaut=fr.lng\r\nCheminMiseAJour=%1\r\n").arg(Chemin(serveur.Port(), GetParam())).toLatin1());
  QElapsedTimer duree;
  duree.start();
  ASSERT_TRUE(ChargerModuleLangueAuDemarrage());
  // One deadline for the whole update, far below the 30 s without data of one request.
  EXPECT_LT(duree.elapsed(), 10000);
  EXPECT_NO_THROW(VerifierModuleDeRessources());
  EXPECT_EQ(ChargerChaine(ErreursCalcul_RS_DivisionParZero), QStringLiteral("old"));
  const QString page = journal.Contenu();
  EXPECT_TRUE(page.contains(QStringLiteral("Mise à jour du module de langue abandonnée")));
  EXPECT_TRUE(page.contains(QStringLiteral("délai de la mise à jour écoulé"))) << qPrintable(page.right(600));
}

INSTANTIATE_TEST_SUITE_P(Serveurs, MiseAJourModuleLente, testing::Values("/silencieux/", "/goutte/"),
                         [](const testing::TestParamInfo<const char*>& cas) {
                           return std::string(cas.param).substr(1, std::string(cas.param).size() - 2);
                         });

TEST(DelaiMiseAJourModule, ReglageEnSecondesDixParDefaut) {
  const std::pair<const char*, qint64> cas[] = {{"", 10000},   {"2", 2000},  {"0.5", 500},    {"abc", 10000},
                                                {"-3", 10000}, {"0", 10000}, {"99999", 10000}};
  for (const auto& [reglage, attendu] : cas) {
    qputenv(VariableDelaiMiseAJourModule, reglage);
    EXPECT_EQ(DelaiMiseAJourModuleMs(), attendu) << reglage;
  }
  qunsetenv(VariableDelaiMiseAJourModule);
}

}  // namespace
