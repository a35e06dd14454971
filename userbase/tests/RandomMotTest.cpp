// The pseudo-words of the self-test: the table of letter groups and the
// properties of the words, over many draws of a seeded generator.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "foundation/noyau/Exceptions.h"
#include "userbase/autotest/RandomMot.h"

namespace {

uint32_t SommeRandomMotTest(std::size_t debut, std::size_t fin) {
  uint32_t somme = 0;
  for (std::size_t i = debut; i < fin; ++i) somme += TRandomMot::Table()[i].Frequence;
  return somme;
}

const TypeLem& LemRandomMotTest(const char* groupe) {
  for (const TypeLem& lem : TRandomMot::Table())
    if (QLatin1String(lem.Groupe) == QLatin1String(groupe)) return lem;
  throw std::out_of_range(groupe);
}

// Ends with one of the vowel groups (a, e, en, in, o, i, an, u, au, ou, ai, on, oe, eu, oi).
bool FinitParVoyelleRandomMot(const QString& mot) {
  static const QRegularExpression fin(QStringLiteral("([aeiou]|[aeio]n)$"));
  return fin.match(mot).hasMatch();
}

TEST(RandomMot, TableDesGroupes) {
  ASSERT_EQ(TRandomMot::Table().size(), 55u);
  EXPECT_EQ(SommeRandomMotTest(0, 15), 61144u);
  EXPECT_EQ(SommeRandomMotTest(15, 55), 226315u);
  EXPECT_EQ(SommeRandomMotTest(0, 55), 287459u);
  EXPECT_STREQ(TRandomMot::Table()[0].Groupe, "a");
  EXPECT_STREQ(TRandomMot::Table()[14].Groupe, "oi");
  EXPECT_STREQ(TRandomMot::Table()[15].Groupe, "r");
  EXPECT_STREQ(TRandomMot::Table()[54].Groupe, "kr");
  EXPECT_EQ(LemRandomMotTest("a").Frequence, 20590u);
  EXPECT_EQ(LemRandomMotTest("oi").Frequence, 91u);
  EXPECT_EQ(LemRandomMotTest("r").Frequence, 38553u);
  EXPECT_EQ(LemRandomMotTest("kr").Frequence, 8u);
  // The telling rows are the extremes of their runs.
  for (std::size_t i = 0; i < 15; ++i) {
    EXPECT_LE(TRandomMot::Table()[i].Frequence, 20590u);
    EXPECT_GE(TRandomMot::Table()[i].Frequence, 91u);
  }
  for (std::size_t i = 15; i < 55; ++i) {
    EXPECT_LE(TRandomMot::Table()[i].Frequence, 38553u);
    EXPECT_GE(TRandomMot::Table()[i].Frequence, 8u);
  }
}

TEST(RandomMot, UneLettre) {
  TRandomMot random(1);
  QSet<QChar> vues;
  for (int i = 0; i < 2000; ++i) {
    const QString mot = random.GetMot(1, 0);
    ASSERT_EQ(mot.size(), 1);
    ASSERT_TRUE(mot[0] >= QLatin1Char('a') && mot[0] <= QLatin1Char('z')) << mot.toStdString();
    vues.insert(mot[0]);
  }
  EXPECT_EQ(vues.size(), 26);
}

// Per bound: the words never pass it and end with a vowel group unless cut
// (a cut word has max - 1 letters); "h" stands only first.
TEST(RandomMot, MotsBornes) {
  struct Cas {
    int Max;
    int Min;
    int LongueurMin;
  } cas[] = {{5, 0, 1}, {10, 0, 1}, {10, 5, 7}, {0, 0, 2}};
  TRandomMot random(42);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Max);
    int coupes = 0;
    for (int i = 0; i < 3000; ++i) {
      const QString mot = random.GetMot(c.Max, c.Min);
      ASSERT_GE(mot.size(), c.LongueurMin) << mot.toStdString();
      if (c.Max > 0) {
        ASSERT_LE(mot.size(), c.Max) << mot.toStdString();
      }
      const bool coupe = c.Max > 0 && mot.size() == c.Max - 1 && !FinitParVoyelleRandomMot(mot);
      if (coupe) {
        ++coupes;
      } else {
        ASSERT_TRUE(FinitParVoyelleRandomMot(mot)) << mot.toStdString();
      }
      for (qsizetype j = 1; j < mot.size(); ++j) {
        if (mot[j] == QLatin1Char('h')) {
          ASSERT_EQ(mot[j - 1], QLatin1Char('c')) << mot.toStdString();
        }
      }
      ASSERT_TRUE(QRegularExpression(QStringLiteral("^[a-z]+$")).match(mot).hasMatch()) << mot.toStdString();
    }
    if (c.Max == 0) {
      EXPECT_EQ(coupes, 0);
    }
  }
}

TEST(RandomMot, HSeulementEnTete) {
  TRandomMot random(7);
  int enTete = 0;
  for (int i = 0; i < 20000; ++i) {
    const QString mot = random.GetMot(0, 0);
    if (mot.startsWith(QLatin1Char('h'))) ++enTete;
    EXPECT_FALSE(QRegularExpression(QStringLiteral(".(?<!c)h")).match(mot).hasMatch()) << mot.toStdString();
  }
  // About 1702 / 287459 of the words start with "h" (a consonant start draws from the whole table).
  EXPECT_GT(enTete, 40);
  EXPECT_LT(enTete, 250);
}

TEST(RandomMot, BornesSansLongueurPossible) {
  TRandomMot random(3);
  EXPECT_THROW(random.GetMot(5, 4), EArgumentException);
  EXPECT_THROW(random.GetMot(2, 1), EArgumentException);
  EXPECT_NO_THROW(random.GetMot(6, 4));
}

}  // namespace
