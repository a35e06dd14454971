#include <gtest/gtest.h>

#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "foundation/noyau/ClassesFinalisables.h"

namespace {

QStringList g_ordre;
int g_recreations = 0;

template <char Nom>
struct TSingletonNomme : TClasseFinalisable<TSingletonNomme<Nom>> {
  static void Finaliser() { g_ordre.append(QString(QChar(Nom))); }
};

struct TSingletonQuiLeve : TClasseFinalisable<TSingletonQuiLeve> {
  static void Finaliser() {
    g_ordre.append(QStringLiteral("!"));
    throw std::runtime_error("finaliseur en échec");
  }
};

// Re-creates itself on every finalisation, as a singleton used again at exit.
struct TSingletonRecree : TClasseFinalisable<TSingletonRecree> {
  static void Finaliser() {
    if (g_recreations-- > 0) Enregistrer();
  }
};

class ClassesFinalisables : public ::testing::Test {
 protected:
  void SetUp() override {
    ListeFinaliseurs::ExecuterFinaliseurs();
    g_ordre.clear();
  }
};

TEST_F(ClassesFinalisables, FinalisesInReverseOrderOfRegistration) {
  TSingletonNomme<'A'>::Enregistrer();
  TSingletonNomme<'B'>::Enregistrer();
  TSingletonNomme<'C'>::Enregistrer();
  ListeFinaliseurs::ExecuterFinaliseurs();
  EXPECT_EQ(g_ordre, (QStringList{"C", "B", "A"}));
  EXPECT_EQ(ListeFinaliseurs::Nombre(), 0u);
}

TEST_F(ClassesFinalisables, AFinaliserThatRaisesDoesNotStopTheRun) {
  TSingletonNomme<'A'>::Enregistrer();
  TSingletonQuiLeve::Enregistrer();
  TSingletonNomme<'C'>::Enregistrer();
  ListeFinaliseurs::ExecuterFinaliseurs();
  EXPECT_EQ(g_ordre, (QStringList{"C", "!", "A"}));
}

TEST_F(ClassesFinalisables, ARecreatedSingletonIsFinalisedAgainLater) {
  TSingletonNomme<'A'>::Enregistrer();
  TSingletonRecree::Enregistrer();
  g_recreations = 1;
  EXPECT_EQ(ListeFinaliseurs::ExecuterFinaliseurs(), 1);
  EXPECT_EQ(g_ordre, (QStringList{"A"}));
  EXPECT_EQ(g_recreations, -1);  // finalised twice
}

TEST_F(ClassesFinalisables, RunStopsAfterTheHundredAndFirstGrowingPass) {
  TSingletonNomme<'A'>::Enregistrer();
  TSingletonRecree::Enregistrer();
  g_recreations = 1000000;
  EXPECT_EQ(ListeFinaliseurs::ExecuterFinaliseurs(), ListeFinaliseurs::PassesCroissantesMax + 1);
  EXPECT_EQ(g_recreations, 1000000 - 101);
  EXPECT_TRUE(g_ordre.isEmpty());  // the rest of the list is left unfinalised
  EXPECT_EQ(ListeFinaliseurs::Nombre(), 0u);
}


struct TObjetFinalise {
  ~TObjetFinalise() { std::fputs("objet libéré\n", stderr); }
};
struct TSingletonTardif : TSingletonDe<TSingletonTardif, TObjetFinalise> {};
struct TMarqueFinalisation : TClasseFinalisable<TMarqueFinalisation> {
  static void Finaliser() { std::fputs("finaliseurs en cours\n", stderr); }
};

// A singleton first used once the program runs is freed once, by the
// finaliser run at exit (in its turn, after the finaliser registered after
// it), not by a static destructor before the run.
TEST(ClassesFinalisablesSortie, UnSingletonCreeEnCoursDeRouteEstLibereParLesFinaliseurs) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TSingletonTardif::Instance();
        TMarqueFinalisation::Enregistrer();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^finaliseurs en cours\nobjet libéré\n$");
}

}  // namespace
