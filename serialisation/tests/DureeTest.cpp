/*
 * Checks a duration kept as a floating-point number of days: its arithmetic, its tolerant
 * comparisons, its conversion to other units and its debugging text. The comparer found through
 * the type information must agree with the one called directly. The text form is tested both ways,
 * since the formatter has to read back what it writes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/noyau/Exceptions.h"
#include "foundation/reflexion/ServicesTypes.h"
#include "foundation/tests/ImpressionQt.h"
#include "serialisation/valeurs/Duree.h"

namespace {

const TFormateurDureePourDebogage F;

TEST(Duree, Arithmetic) {
  const TypeDuree dix = 10.0, trois = 3.0;
  EXPECT_EQ(Div(dix, trois), 3);
  // Zero, NaN and an overflowing quotient all end in the largest 32-bit integer, so that value
  // must not be taken for a true count.
  EXPECT_EQ(Div(dix, TypeDuree(0.0)), 2147483647);
  EXPECT_EQ(Div(dix, TypeDuree::NaN()), 2147483647);
  EXPECT_EQ(Div(TypeDuree(1e300), TypeDuree(1e-300)), 2147483647);
  // Dividing by a duration gives a plain number; dividing by a number gives a duration.
  EXPECT_DOUBLE_EQ(dix / trois, 10.0 / 3.0);
  EXPECT_DOUBLE_EQ((dix / 4.0).Valeur(), 2.5);
  EXPECT_DOUBLE_EQ((1.0 / TypeDuree(4.0)).Valeur(), 0.25);
  EXPECT_DOUBLE_EQ((2.0 * trois - dix).Valeur(), -4.0);
  TypeDuree d = 1.0;
  d.Inc(0.5);
  d.Dec(0.25);
  EXPECT_DOUBLE_EQ(d.Valeur(), 1.25);
  EXPECT_DOUBLE_EQ(EncodeDate(2026, 1, 1) + TypeDuree(1.5), EncodeDate(2026, 1, 2) + 0.5);
}

TEST(Duree, ComparisonsHaveATolerance) {
  EXPECT_EQ(TypeDuree(1e-13), TypeDuree(0.0));
  EXPECT_LT(TypeDuree(1.0), TypeDuree(2.0));
  EXPECT_GE(TypeDuree(1.0), TypeDuree(1.0 - 1e-13));
  const TypeDuree nan1 = TypeDuree::NaN(), nan2 = TypeDuree::NaN();
  // ComparerDurees treats two NaN as equal, whereas ComparerAvec answers 1; the two are not
  // interchangeable.
  EXPECT_EQ(ComparerDurees(nan1, nan2), 0);
  EXPECT_EQ(nan1.ComparerAvec(nan2), 1);
  EXPECT_TRUE(nan1.EstNAN());
  EXPECT_TRUE(TypeDuree(-std::numeric_limits<double>::infinity()).EstInfinie());
}

TEST(Duree, TypeServicesUseTheDurationComparer) {
  const TComparateur_ comparer = ComparateurDuType(TypeDuree::InfoType(), sizeof(TypeDuree));
  ASSERT_TRUE(comparer);
  const TypeDuree a = 1.0, b = 1.0 + 1e-14, c = 2.0, n1 = TypeDuree::NaN(), n2 = TypeDuree::NaN();
  // A plain comparison of the doubles would separate a and b; a result of 0 shows that the
  // tolerance is applied.
  EXPECT_EQ(comparer(&a, &b), 0);
  EXPECT_EQ(comparer(&a, &c), -1);
  EXPECT_EQ(comparer(&n1, &n2), 0);
  EXPECT_EQ(TypeDuree::InfoType()->Nom, "TypeDuree");
}

TEST(Duree, Units) {
  // The argument is the number of units in a day: 0.25 * 24 = 6 hours.
  EXPECT_EQ(TypeDuree(0.25).EnEntier(24), 6);
  EXPECT_EQ(TypeDuree(0.5 / 24).EnEntier(24), 1);  // halves go up
  EXPECT_DOUBLE_EQ(TypeDuree(0.25).EnReel(1440), 360.0);
  EXPECT_DOUBLE_EQ(TypeDuree::DepuisEntier(24, 6).Valeur(), 0.25);
  EXPECT_DOUBLE_EQ(TypeDuree::DepuisReel(48, 3.0).Valeur(), 0.0625);
}

TEST(Duree, DebuggingText) {
  struct Cas {
    double jours;
    const char* texte;
  };
  // Units worth zero are left out and the sign is written once, in front. 86400 / 1024 is 84.375
  // seconds, hence 1 minute 24 seconds 375. A value within the tolerance prints as "0".
  const Cas cas[] = {
      {1.5, "1.5 soit 1 jour 12 heures"},
      {1e-13, "0"},
      {2.25, "2.25 soit 2 jours 6 heures"},
      {1.0 + 1.0 / 1024, "1.0009765625 soit 1 jour 1 minute 24 secondes 375 milli-secondes"},
      {-1.5, "-1.5 soit - 1 jour 12 heures"},
      {std::nan(""), "NAN"},
      {std::numeric_limits<double>::infinity(), "+ infini"},
      {-std::numeric_limits<double>::infinity(), "- infini"},
  };
  for (const Cas& c : cas) EXPECT_EQ(F.DureeEnChaine(c.jours), c.texte) << c.jours;
}

TEST(Duree, ReadsBackWhatItWrites) {
  for (double v : {-1.5, 0.1, 12345.678, 1e-9}) {
    TypeDuree lue;
    // The call returns an error object, so a null pointer means success.
    ASSERT_FALSE(F.TryChaineEnDuree(F.DureeEnChaine(v), lue)) << v;
    EXPECT_EQ(lue, TypeDuree(v));
  }
  TypeDuree d;
  EXPECT_FALSE(F.TryChaineEnDuree("NAN", d));
  EXPECT_TRUE(d.EstNAN());
  EXPECT_FALSE(F.TryChaineEnDuree("- infini", d));
  EXPECT_TRUE(d.EstInfinie());
  const IPtr<TErreurChaineEnDuree> erreur = F.TryChaineEnDuree("abc", d);
  ASSERT_TRUE(erreur);
  EXPECT_EQ(erreur->GetMessage(), QStringLiteral("Impossible de convertir en durée la chaîne \"abc\"."));
  // A failed read overwrites the output with NaN instead of keeping the old infinity.
  EXPECT_TRUE(d.EstNAN());
  // The special words are case-sensitive: "NAN" is read, "nan" is an error.
  EXPECT_TRUE(F.TryChaineEnDuree("nan", d));
  EXPECT_EQ(F.ChaineEnDureeDef("abc", 7.0), TypeDuree(7.0));
  EXPECT_THROW(F.ChaineEnDuree("abc"), Exception);
  // Only the number before "soit" counts; the breakdown after it is not checked.
  EXPECT_EQ(F.ChaineEnDuree("2.5 soit n'importe quoi"), TypeDuree(2.5));
  EXPECT_EQ(TErreurChaineEnDuree("x", "(ligne 3)").GetMessage(),
            QStringLiteral("Impossible de convertir en durée la chaîne \"x\". (ligne 3)"));
}

}  // namespace
