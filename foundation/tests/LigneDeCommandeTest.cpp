/*
 * Checks how TCmdLine splits parameters, finds switches and reads their values. Its parameter list
 * is shared by the whole process: tests replace it through Definir, and TearDown empties it again
 * so that none affects the next.
 */
#include <gtest/gtest.h>

#include "foundation/application/LigneDeCommande.h"

namespace {

class LigneDeCommande : public ::testing::Test {
 protected:
  void TearDown() override { TCmdLine::DefinirParametres({}); }
  // Puts a program path at index 0, which ParamCount leaves out of its count.
  static void Definir(const QStringList& parametres) {
    TCmdLine::DefinirParametres(QStringList{"/opt/kv/prog"} + parametres);
  }
};

TEST_F(LigneDeCommande, DeveloperParametersFollowTheDoubleDash) {
  Definir({"a", "b", "--", "x", "y"});
  // The double dash belongs to neither side: a and b are counted, x and y are for the developer,
  // and index 3 gives an empty string.
  EXPECT_EQ(TCmdLine::ParamCount(), 2);
  EXPECT_EQ(TCmdLine::ParamStr(0), "/opt/kv/prog");
  EXPECT_EQ(TCmdLine::ParamStr(2), "b");
  EXPECT_EQ(TCmdLine::ParamStr(3), "");
  EXPECT_EQ(TCmdLine::ParamsDbg(), (QStringList{"x", "y"}));
  Definir({"a"});
  EXPECT_EQ(TCmdLine::ParamCount(), 1);
  EXPECT_TRUE(TCmdLine::ParamsDbg().isEmpty());
}

TEST_F(LigneDeCommande, SwitchesAndTheirValues) {
  struct Cas {
    QStringList parametres;
    QString commutateur;
    bool trouve;
    QString valeur;
  };
  // Names are case-sensitive here, a repeated switch gives its first value, and the word needs its
  // leading dash or slash.
  const Cas cas[] = {
      {{"/install"}, "install", true, ""},   {{"-Titre", "Mon service", "-x"}, "Titre", true, "Mon service"},
      {{"-Titre"}, "Titre", true, ""},       {{"Titre", "v"}, "Titre", false, ""},
      {{"-titre", "v"}, "Titre", false, ""}, {{"-a", "1", "-a", "2"}, "a", true, "1"},
      {{"-a", "--", "1"}, "a", true, ""},  // a developer parameter is no value
      {{"--", "-a", "1"}, "a", false, ""},
  };
  for (const Cas& c : cas) {
    Definir(c.parametres);
    // The initial text shows that the value is overwritten even when the switch is not found.
    QString valeur = "avant";
    EXPECT_EQ(TCmdLine::ValeurParam(c.commutateur, valeur), c.trouve) << c.parametres.join(' ').toStdString();
    EXPECT_EQ(valeur, c.valeur) << c.parametres.join(' ').toStdString();
  }
}

TEST_F(LigneDeCommande, ServiceSwitchIgnoresCaseOnlyWhenAsked) {
  Definir({"-SVC"});
  EXPECT_TRUE(TCmdLine::ContientCommutateur("svc", Qt::CaseInsensitive));
  EXPECT_FALSE(TCmdLine::IemeParametreEst(1, "svc"));
  EXPECT_TRUE(TCmdLine::IemeParametreEst(1, "SVC"));
  EXPECT_FALSE(TCmdLine::IemeParametreEst(2, "SVC"));
}

TEST_F(LigneDeCommande, WithoutDefinitionTheProcessParametersAreRead) {
  // Relies on the empty list left by TearDown, which makes the real process parameters visible;
  // the test program must therefore keep its name.
  const QStringList parametres = TCmdLine::Parametres();
  ASSERT_FALSE(parametres.isEmpty());
  EXPECT_TRUE(parametres.first().endsWith("foundation_tests"));
}

}  // namespace
