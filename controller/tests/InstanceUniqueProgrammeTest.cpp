// Two starts of the real program for one user: the second ends at once,
// with "Cette application ne peut être lancée qu'une seule fois sur ce
// poste." in window mode and silently in service mode; the first brings its
// window forward and says so, and goes on serving.

#include "controller/tests/ProgrammeEssai.h"

namespace {

using test_programme::TExecution;
using test_programme::TProgrammeEssai;

const QString MessageUneSeuleFois = QStringLiteral("Cette application ne peut être lancée qu'une seule fois sur ce poste.");
const QString PremierPlan =
    QStringLiteral("kvcontroleur: Un autre lancement a été refusé : la fenêtre du contrôleur est amenée au premier plan.");

class InstanceUniqueProgramme : public testing::TestWithParam<const char*> {
 protected:
  QStringList Arguments() const { return *GetParam() ? QStringList{QString::fromLatin1(GetParam())} : QStringList{}; }
  bool ModeService() const { return *GetParam() != 0; }
  TProgrammeEssai programme;
};

TEST_P(InstanceUniqueProgramme, UnSecondLancementSeTermineEtLePremierVientAuPremierPlan) {
  programme.Definir(QStringLiteral("KVCONTROLEUR_ARRET_APRES_DEMARRAGE"), QString());
  TProcessusEssai premier;
  programme.Demarrer(premier, Arguments());
  QString sortie;
  ASSERT_TRUE(premier.LireJusqua(sortie, [](const QString& lu) { return lu.contains(QStringLiteral("en service, écoute")); }))
      << qPrintable(sortie) << qPrintable(premier.Processus().readAllStandardError());

  // The second one would stop once started, should it start.
  programme.Definir(QStringLiteral("KVCONTROLEUR_ARRET_APRES_DEMARRAGE"), QStringLiteral("1"));
  const TExecution second = programme.Lancer(Arguments());
  EXPECT_NE(second.Code, 0);
  EXPECT_FALSE(second.Sortie.contains(QStringLiteral("base utilisateurs"))) << qPrintable(second.Sortie);
  if (ModeService()) EXPECT_FALSE(second.Erreurs.contains(MessageUneSeuleFois)) << qPrintable(second.Erreurs);
  else EXPECT_TRUE(second.Erreurs.contains(MessageUneSeuleFois)) << qPrintable(second.Erreurs);

  // The first was asked to come forward, and still serves.
  EXPECT_TRUE(premier.LireJusqua(sortie, [](const QString& lu) { return lu.contains(PremierPlan); }, 30000))
      << qPrintable(sortie);
  EXPECT_EQ(premier.Processus().state(), QProcess::Running);
  premier.Processus().terminate();
  const TFinProcessusEssai fin = premier.AttendreFin(60000);
  EXPECT_FALSE(fin.DelaiDepasse);
  EXPECT_EQ(fin.Code, 0) << qPrintable(fin.Erreurs);
  EXPECT_TRUE(programme.PageJournal().contains(QStringLiteral("Autre lancement")));

  // Once the first has ended, a start takes the place.
  const TExecution apres = programme.Lancer(Arguments());
  EXPECT_EQ(apres.Code, 0) << qPrintable(apres.Erreurs);
  EXPECT_FALSE(apres.Erreurs.contains(MessageUneSeuleFois));
}

INSTANTIATE_TEST_SUITE_P(Modes, InstanceUniqueProgramme, testing::Values("", "-svc"),
                         [](const testing::TestParamInfo<const char*>& mode) {
                           return std::string(*mode.param ? "Service" : "Fenetre");
                         });

}  // namespace
