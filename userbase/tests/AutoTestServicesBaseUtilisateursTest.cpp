// The self-test of the user-base services: its framework's outcomes, and
// its 26 tests run in order on a fresh base as the supervisor, leaving the
// tables as they found them.

#include <gtest/gtest.h>

#include "userbase/autotest/TestNonImplemente.h"
#include "userbase/autotest/TestServicesBaseUtilisateurs.h"
#include "userbase/gestion/GestionUtilisateurConnecte.h"
#include "userbase/tests/BaseInitialeEssai.h"

namespace {

// One test per outcome; the tear-down fails when asked.
class TSuiteIssuesAutoTest : public TSuiteAutoTest {
 public:
  QString Nom() const override { return QStringLiteral("Issues"); }
  int NombreTests() const override { return 6; }
  QString NomTest(int indice) const override { return QString::number(indice); }
  bool EchecTearDown = false;

 protected:
  void TearDown() override {
    // Thrown only on request, so one suite object serves both halves of the test below.
    if (EchecTearDown) throw Exception(QStringLiteral("Problème nettoyage au TearDown"));
  }
  // The index selects the outcome: 0 and 5 pass, 1 and 4 fail a check, 2 throws an ordinary
  // exception and 3 the one reserved for unwritten tests. The text "jamais" marks messages that
  // must not come out.
  void ExecuterTest(int indice) override {
    switch (indice) {
      case 0: Verifier(true, QStringLiteral("jamais")); break;
      case 1: Verifier(false, QStringLiteral("vérification")); break;
      case 2: throw Exception(QStringLiteral("exception"));
      case 3: throw ETestNonImplemente(QStringLiteral("à écrire"));
      // The call given here throws nothing, which is itself the failure: DoitEchouer then reports
      // its message.
      case 4: DoitEchouer([] {}, QStringLiteral("doublon non autorisé")); break;
      // Here the call does throw, so the test passes and the exception goes no further.
      default: DoitEchouer([] { throw Exception(QStringLiteral("refus")); }, QStringLiteral("jamais")); break;
    }
  }
};

// The expected outcomes are listed by test index, so their order must follow the cases of
// ExecuterTest. A failed check gives Echec, whereas an unexpected exception gives Erreur with the
// exception's own message.
TEST(CadreAutoTest, IssueDeChaqueTest) {
  TSuiteIssuesAutoTest suite;
  const std::pair<TypeEtatTest, const char*> attendus[] = {
      {TypeEtatTest::Reussi, ""},
      {TypeEtatTest::Echec, "vérification"},
      {TypeEtatTest::Erreur, "exception"},
      {TypeEtatTest::NonImplemente, "à écrire"},
      {TypeEtatTest::Echec, "doublon non autorisé"},
      {TypeEtatTest::Reussi, ""},
  };
  for (int i = 0; i < suite.NombreTests(); ++i) {
    const TResultatTest r = suite.Executer(i);
    EXPECT_EQ(r.Etat, attendus[i].first) << i;
    EXPECT_EQ(r.Message, QString::fromUtf8(attendus[i].second)) << i;
  }
  EXPECT_EQ(suite.Executer(3).ClasseException, QStringLiteral("ETestNonImplemente"));
  // A failing tear-down fails a passing test, and leaves a failed one as it was.
  suite.EchecTearDown = true;
  // Test 0 passes by itself, so this outcome comes from the tear-down alone; it counts as Echec,
  // not Erreur, although an exception caused it.
  EXPECT_EQ(suite.Executer(0).Etat, TypeEtatTest::Echec);
  EXPECT_EQ(suite.Executer(0).Message, QStringLiteral("Problème nettoyage au TearDown"));
  // Test 2 and the tear-down both throw, and the message of the test is the one kept.
  EXPECT_EQ(suite.Executer(2).Message, QStringLiteral("exception"));
}

class AutoTestServicesBaseUtilisateurs : public testing::Test {
 protected:
  static void SetUpTestSuite() { TServicesUTIEssai::Enregistrer(); }
  // A new base with its initial articles (the supervisor among them).
  void SetUp() override {
    Connecte = IPtr<TGestionUtilisateurConnecte>(::Creer<TGestionUtilisateurConnecte>(E.Gestion.get()));
    Connecte->SetSuperviseur();
    IPtr<IServiceUtilisateur> service = GetServiceUtilisateur(*Liste);
    // The interface is cast to its concrete class to reach SetUtilisateurConnecte. The service
    // receives a plain pointer, and Connecte keeps the object alive for the whole test.
    static_cast<TServiceUtilisateur*>(service.get())->SetUtilisateurConnecte(Connecte.get());
  }
  // "count/ident counter" of each table.
  QStringList Tables() const {
    // Each entry joins a class name and its article count, such as "TXiUtilisateur:2" on a new
    // base. The Palvex table is not in the list, and the identity counters are read separately by
    // the test that needs them.
    QStringList etat;
    for (const TXiClientServeur_* t : std::initializer_list<const TXiClientServeur_*>{
             &Base->Utilisateurs(), &Base->Groupes(), &Base->Profils(), &Base->Affectations()})
      etat << QStringLiteral("%1:%2").arg(QString::fromLatin1(t->ClassName())).arg(t->NombreArticles());
    return etat;
  }

  TBaseInitialeEssai E{false};
  TBaseXiUtilisateurs* const Base = E.Base;
  TProxiesServicesLocauxUTI* const Liste = E.Liste.get();
  // Declared after E, so it is released first, while E still holds the manager it was made from.
  IPtr<TGestionUtilisateurConnecte> Connecte;
};

// The suite's constructor needs a base under test. The guard supplies the base and the proxies for
// its own scope and clears both on leaving it, hence the inner block.
TEST_F(AutoTestServicesBaseUtilisateurs, SansBaseSousTestRefuse) {
  EXPECT_THROW(TTestServicesBaseUtilisateurs suite, Exception);
  {
    TBaseSousTestUTI garde(Base, Liste);
    EXPECT_EQ(BaseSousTestUTI(), Base);
    EXPECT_NO_THROW(TTestServicesBaseUtilisateurs suite);
  }
  EXPECT_EQ(BaseSousTestUTI(), nullptr);
  EXPECT_EQ(ProxiesSousTestUTI(), nullptr);
}

TEST_F(AutoTestServicesBaseUtilisateurs, VingtSixTestsReussisEtTablesInchangees) {
  const QStringList avant = Tables();
  ASSERT_GT(Base->Utilisateurs().NumeroSuperviseur(), 0u);
  // The tables end with the counts they began with, so counts cannot show that anything was
  // created. The identity counters can: they stay raised after the deletions.
  const uint32_t identsUtilisateurs = Base->Utilisateurs().CompteurIdent();
  const uint32_t identsAffectations = Base->Affectations().CompteurIdent();
  // Must come before the suites, whose constructor throws when no base is under test.
  TBaseSousTestUTI garde(Base, Liste);
  // Both seeds run on the same base, so the second round also shows that the first left nothing in
  // its way.
  for (uint32_t graine : {1u, 2u}) {
    TTestServicesBaseUtilisateurs suite(graine);
    ASSERT_EQ(suite.NombreTests(), 26);
    EXPECT_EQ(suite.NomTest(0), QStringLiteral("TestCreerProfilServeur"));
    EXPECT_EQ(suite.NomTest(14), QStringLiteral("TestCreerUtilisateur"));
    EXPECT_EQ(suite.NomTest(25), QStringLiteral("TestSupprimerAffectationUtilisateur"));
    for (int i = 0; i < suite.NombreTests(); ++i) {
      const TResultatTest r = suite.Executer(i);
      EXPECT_EQ(r.Etat, TypeEtatTest::Reussi) << suite.NomTest(i).toStdString() << " : "
                                              << r.ClasseException.toStdString() << " " << r.Message.toStdString();
      // Nothing may be left on the suite's lists of articles to delete, whatever the test created.
      EXPECT_TRUE(suite.ProfilsASupprimer().empty() && suite.UtilisateursASupprimer().empty() &&
                  suite.GroupesASupprimer().empty() && suite.AffectationsASupprimer().empty());
      // Compared after each test rather than once at the end, so that a leftover article is blamed
      // on the test that made it.
      EXPECT_EQ(Tables(), avant) << suite.NomTest(i).toStdString();
    }
  }
  // They did create (and delete) users and assignments.
  EXPECT_GT(Base->Utilisateurs().CompteurIdent(), identsUtilisateurs + 20);
  // The margin covers both rounds together: more than 10 assignment identities over the two seeds.
  EXPECT_GT(Base->Affectations().CompteurIdent(), identsAffectations + 10);
}

}  // namespace
