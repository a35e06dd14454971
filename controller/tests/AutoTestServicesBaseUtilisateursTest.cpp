// The self-test as the controller starts it: on a copy of the live user
// base, as the supervisor, in the runner window; the live base and its file
// are unchanged after a run. The runner's pictures and its handling of a
// test that is not implemented. Pictures of the window are written to the
// folder KV_CAPTURES_AUTOTEST names, when it is set.

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "controller/autotest/FenetreTestsBrenmoor.h"
#include "controller/autotest/LancerTestsServicesBaseUtilisateurs.h"
#include "database/EnregistrementDatabase.h"
#include "database/exceptions/ExceptionsNetBase.h"
#include "foundation/tests/OutilsEssais.h"
#include "serialisation/EnregistrementSerialisation.h"
#include "userbase/autotest/TestNonImplemente.h"
#include "userbase/fichier/NetBaseUtilisateurs.h"
#include "userbase/gestion/GestionBaseUtilisateurs.h"
#include "userbase/instanciation/ArticlesInitiauxUTI.h"
#include "userbase/proxies/ProxiesServicesLocauxUTI.h"

namespace {

// Runs the self-test suite on a copy of a small user base, then compares the live base's stream
// and file byte for byte with what they held before. The global environment prepares an offscreen
// Qt application and the class registrations before any fixture. The fixture then builds a base in
// a temporary folder, attaches its proxies and initial articles, opens it, adds a profile and a
// user, and saves. The window tests need only the application: one drives a suite with a fixed
// outcome per test, the other checks the runner's pictures pixel by pixel.
class TApplicationAutoTest : public testing::Environment {
 public:
  void SetUp() override {
    // Both variables must be set before the application is created, because Qt reads them at that
    // moment. The offscreen platform needs no display, and a fixed 96 DPI keeps text the same size
    // from one machine to another.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    FQt = CreerApplicationQtEssai<QApplication>();
    EnregistrerClassesSerialisation();
    DeclarerExceptionsNetBase();
    EnregistrerClassesDatabase();
    EnregistrerServicesBaseUtilisateurs();
  }
  void TearDown() override { FQt.reset(); }

 private:
  std::unique_ptr<QApplication> FQt;
};
// The initialiser runs during static initialisation, so the environment is registered before the
// tests start. Googletest takes ownership of the object, so nothing here may delete it.
[[maybe_unused]] testing::Environment* const ApplicationAutoTest =
    testing::AddGlobalTestEnvironment(new TApplicationAutoTest);

// The window is grabbed and its size checked even when no folder is set, so rendering is exercised
// on every run. The folder must already exist: saving does not create it, and the expectation
// would fail.
void CaptureAutoTest(QWidget& fenetre, const QString& nom) {
  const QString dossier = qEnvironmentVariable("KV_CAPTURES_AUTOTEST");
  const QImage image = fenetre.grab().toImage();
  EXPECT_EQ(image.size(), fenetre.size());
  if (!dossier.isEmpty()) {
    EXPECT_TRUE(image.save(QDir(dossier).filePath(nom), "PNG"));
  }
}

class AutoTestControleur : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dossier.isValid());
    Vivante = IPtr<IGestionNetBaseUtilisateurs>(
        ::Creer<TGestionBaseUtilisateurs>(CreerPersonnalisationBaseUtilisateurs(), QString(), nullptr));
    // The file sits in the temporary folder, so each test has its own and it goes away with the
    // fixture.
    Vivante->SetNomFichier(Dossier.filePath(QStringLiteral("DudEruRA2012.profils")));
    Vivante->CreerBase();
    // The live base's own proxies and initial articles, as the controller has them.
    Proxies = std::make_unique<TProxiesServicesLocauxUTI>(Vivante->GetBaseXi());
    // The base gets a plain pointer while the fixture keeps ownership of the proxies, hence the
    // detaching in TearDown.
    TSetupBaseXi::SetListeProxies(*Vivante->GetBaseXi(), Proxies.get());
    DeclarerArticlesInitiauxBaseUtilisateurs(*Vivante->GetBaseXi());
    ASSERT_TRUE(Vivante->OuvrirBase(true));
    uint32_t numero = 0;
    // This is the single profile the tests count later. The user added next is the third one; the
    // other two are already in the base.
    GetServiceProfilServeur(*Proxies)->Creer(QStringLiteral("Planning"), QStringLiteral("49300"), numero);
    GetServiceUtilisateur(*Proxies)->Creer(QStringLiteral("Mme"), QStringLiteral("Durand"), QStringLiteral("Anne"),
                                           LoginAutoTestControleur(QStringLiteral("adurand")),
                                           TypeGenreUtilisateur::GU_Standard, numero);
    // The copy is made from the file, so without this save it would lack the profile and the user
    // just added.
    ASSERT_TRUE(Vivante->Enregistrer());
  }
  void TearDown() override {
    // Googletest runs TearDown even when an ASSERT stops SetUp, so Vivante may still be null here.
    // The proxies are detached before they are destroyed; otherwise the base would keep a dangling
    // pointer.
    if (Vivante && Vivante->GetBaseXi()) TSetupBaseXi::SetListeProxies(*Vivante->GetBaseXi(), nullptr);
    Proxies.reset();
  }
  static TypeLoginCrypte LoginAutoTestControleur(const QString& texte) {
    TypeLoginCrypte login;
    login.SetValeur(texte);
    return login;
  }
  // The live base as a peer would get it, and its file.
  QByteArray Instantane() const {
    QBuffer flux;
    flux.open(QIODevice::ReadWrite);
    Vivante->EcrireDansFlux(&flux, false);
    return flux.data();
  }
  QByteArray Fichier() const {
    QFile f(Vivante->GetNomFichier());
    // A file that cannot be opened gives an empty array. Two failed reads would compare equal,
    // which is why the test first asserts that the content is not empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // Members are destroyed in reverse order, so the folder outlives the base whose file it holds.
  QTemporaryDir Dossier;
  IPtr<IGestionNetBaseUtilisateurs> Vivante;
  std::unique_ptr<TProxiesServicesLocauxUTI> Proxies;
};

TEST_F(AutoTestControleur, VingtSixTestsSurUneCopieLaBaseVivanteInchangee) {
  const QByteArray avant = Instantane();
  const QByteArray fichierAvant = Fichier();
  ASSERT_FALSE(fichierAvant.isEmpty());
  {
    // The block bounds the life of the copy. While it exists, BaseSousTestUTI returns its base;
    // after the closing brace it returns null, which is checked below.
    TCopieAutoTestServicesUTI copie(*Vivante);
    ASSERT_NE(copie.Base(), nullptr);
    EXPECT_NE(copie.Base(), Vivante->GetBaseXi());
    EXPECT_EQ(BaseSousTestUTI(), copie.Base());
    EXPECT_EQ(copie.Base()->Utilisateurs().NombreArticles(), Vivante->GetBaseXi()->Utilisateurs().NombreArticles());
    EXPECT_EQ(copie.Base()->Utilisateurs().NombreArticles(), 3u);
    EXPECT_EQ(copie.Base()->Profils().NombreArticles(), 1u);
    EXPECT_NE(copie.Base()->Utilisateurs().NumeroSuperviseur(), 0u);
    TTestServicesBaseUtilisateurs suite(11);
    TGUITestRunnerBrenmoor fenetre(suite);
    fenetre.Executer();
    // Each test is checked by itself before the totals, so a failure reports the name and message
    // of the test concerned.
    for (int i = 0; i < suite.NombreTests(); ++i) {
      const TResultatTest r = fenetre.ResultatTest(i);
      EXPECT_EQ(r.Etat, TypeEtatTest::Reussi) << suite.NomTest(i).toStdString() << " : " << r.Message.toStdString();
      EXPECT_EQ(fenetre.IndexImageTest(i), TGUITestRunnerBrenmoor::imgRUN);
    }
    EXPECT_TRUE(fenetre.LegendesEchecs().isEmpty()) << fenetre.LegendesEchecs().join('\n').toStdString();
    EXPECT_EQ(fenetre.TexteCompteurs(),
              QStringLiteral("Tests : 26   Exécutés : 26   Echecs : 0   Erreurs : 0   Non implémentés : 0"));
    CaptureAutoTest(fenetre, QStringLiteral("autotest.png"));
  }
  EXPECT_EQ(BaseSousTestUTI(), nullptr);
  // Both snapshots are compared only after the copy is gone, so anything its destruction did to
  // the live base would show too.
  EXPECT_EQ(Instantane(), avant);
  EXPECT_EQ(Fichier(), fichierAvant);
}

// A live base changed since its file was written: the copy holds the file's articles.
TEST_F(AutoTestControleur, CopieDuFichierPlusAncienQueLaBase) {
  uint32_t numero = 0;
  // A change that no command brings to the file.
  Vivante->GetNetBase()->SetMarqueModification(false);
  // With the mark off, this profile stays in memory only: the live base now has two profiles and
  // its file one. The copy must therefore count 1, while the live base still counts 2 at the end.
  GetServiceProfilServeur(*Proxies)->Creer(QStringLiteral("Planning 2"), QStringLiteral("49301"), numero);
  Vivante->GetNetBase()->SetMarqueModification(true);
  const QByteArray avant = Instantane();
  {
    TCopieAutoTestServicesUTI copie(*Vivante);
    EXPECT_EQ(copie.Base()->Profils().NombreArticles(), 1u);
    EXPECT_EQ(copie.Base()->Utilisateurs().NombreArticles(), 3u);
    TTestServicesBaseUtilisateurs suite(12);
    EXPECT_EQ(suite.Executer(0).Etat, TypeEtatTest::Reussi);
  }
  EXPECT_EQ(Instantane(), avant);
  EXPECT_EQ(Vivante->GetBaseXi()->Profils().NombreArticles(), 2u);
}

// Pass, fail, error, not implemented.
class TSuiteFenetreAutoTest : public TSuiteAutoTest {
 public:
  QString Nom() const override { return QStringLiteral("Fenetre"); }
  int NombreTests() const override { return 4; }
  QString NomTest(int indice) const override {
    static const char* const noms[] = {"Reussi", "Echec", "Erreur", "NonImplemente"};
    return QString::fromLatin1(noms[indice]);
  }

 protected:
  // Index 0 meets none of the conditions and returns normally, which counts as a pass. The three
  // others each end in a different way, giving one test per outcome.
  void ExecuterTest(int indice) override {
    if (indice == 1) Echouer(QStringLiteral("vérification"));
    if (indice == 2) throw Exception(QStringLiteral("exception"));
    if (indice == 3) throw ETestNonImplemente(QStringLiteral("à écrire"));
  }
};

TEST(FenetreTestsBrenmoor, NonImplementeSeptiemeImageNonCompteNiSelectionne) {
  TSuiteFenetreAutoTest suite;
  TGUITestRunnerBrenmoor fenetre(suite);
  fenetre.resize(520, 360);
  fenetre.Executer();
  QList<int> images;
  for (int i = 0; i < 4; ++i) images << fenetre.IndexImageTest(i);
  // Indices start at 0, so 6 is the seventh picture, the one for a test that is not implemented.
  EXPECT_EQ(images, (QList<int>{2, 4, 5, 6}));
  EXPECT_EQ(fenetre.LegendesEchecs(), (QStringList{"Fenetre.Echec", "Fenetre.Erreur", "Fenetre.NonImplemente"}));
  EXPECT_EQ(fenetre.ImagesEchecs(), (QList<int>{4, 5, 6}));
  // The list of failures has three entries but only one counts as a failure and one as an error;
  // the third has its own counter.
  EXPECT_EQ(fenetre.NombreEchecs(), 1);
  EXPECT_EQ(fenetre.NombreErreurs(), 1);
  EXPECT_EQ(fenetre.NombreNonImplementes(), 1);
  EXPECT_EQ(fenetre.TexteCompteurs(),
            QStringLiteral("Tests : 4   Exécutés : 4   Echecs : 1   Erreurs : 1   Non implémentés : 1"));
  CaptureAutoTest(fenetre, QStringLiteral("autotest-non-implemente.png"));
  fenetre.SelectionnerEchecs();
  QList<bool> coches;
  for (int i = 0; i < 4; ++i) coches << fenetre.EstCoche(i);
  // Only the failure and the error get checked. The passed test and the one not implemented are
  // left out.
  EXPECT_EQ(coches, (QList<bool>{false, true, true, false}));
  // Only the checked tests run again.
  fenetre.Executer();
  // Test 0 passed in the first run, yet it is now marked as not executed: a new run does not keep
  // the results of unchecked tests.
  EXPECT_EQ(fenetre.ResultatTest(0).Etat, TypeEtatTest::NonExecute);
  EXPECT_EQ(fenetre.ResultatTest(1).Etat, TypeEtatTest::Echec);
}

TEST(FenetreTestsBrenmoor, SeptiemeImageCarreFuchsiaTransparentEtCarreViolet) {
  const QImage image = TGUITestRunnerBrenmoor::Image(6).toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(image.size(), QSize(16, 16));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // The bounds are half-open: 4 to 11 on each axis, an 8 by 8 square with a margin of 4
      // pixels. So (4,4) and (11,11) are inside, (3,4) and (12,4) outside.
      const bool dedans = x >= 4 && x < 12 && y >= 4 && y < 12;
      const QRgb p = image.pixel(x, y);
      if (dedans) {
        EXPECT_EQ(p, qRgba(0x80, 0x00, 0x80, 0xFF)) << x << "," << y;
      } else {
        // Only the alpha is compared, since the colour of a fully transparent pixel cannot be
        // seen.
        EXPECT_EQ(qAlpha(p), 0) << x << "," << y;
      }
    }
  // The six others are distinct.
  for (int i = 0; i < 6; ++i)
    for (int j = i + 1; j < 7; ++j)
      EXPECT_NE(TGUITestRunnerBrenmoor::Image(i).toImage(), TGUITestRunnerBrenmoor::Image(j).toImage()) << i << j;
}

}  // namespace
