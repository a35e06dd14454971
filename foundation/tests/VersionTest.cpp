/*
 * Pins down the ordering and text form of versions, then the comparisons of plain values. Versions
 * compare number by number and ignore the application name. Most comparison functions return
 * whether the values differ and write the order, -1, 0 or 1, to their last argument; the tolerant
 * one for floats returns the order itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/noyau/Version.h"
#include "foundation/reflexion/Comparaisons.h"

namespace {

TEST(Version, OrdersByNumbersShorterFirst) {
  const TypeVersion v10_0{{10, 0}, "A"}, v10_0_5{{10, 0, 5}, "B"}, v10_1{{10, 1}};
  EXPECT_LT(v10_0, v10_0_5);
  EXPECT_LT(v10_0_5, v10_1);
  EXPECT_EQ(v10_0, (TypeVersion{{10, 0}, "autre nom"}));
  EXPECT_LE(v10_0, v10_0);
  EXPECT_GE(v10_1, v10_0);
  EXPECT_NE(v10_0, v10_1);
  // The first byte decides, whatever follows. Read as signed, 200 would be -56 and the order would
  // be reversed.
  EXPECT_EQ(TypeVersion::Comparer(TypeVersion{{200}}, TypeVersion{{100, 255}}), 1);  // unsigned bytes
}

TEST(Version, EmptyVersionComesFirst) {
  // A missing number is not a zero: the empty version sorts before "0", though its major number
  // reads as 0.
  EXPECT_LT(TypeVersion(), TypeVersion{{0}});
  EXPECT_EQ(TypeVersion(), TypeVersion());
  EXPECT_EQ(TypeVersion().VersionMajeure(), 0);
}

TEST(Version, CopiesCutOrExtend) {
  const TypeVersion v{{10, 0, 5, 3}, "Korvane"};
  EXPECT_EQ(TypeVersion(v, 2).EnChaine(), "10.0");
  // Positions beyond the source are filled with zeros.
  EXPECT_EQ(TypeVersion(TypeVersion{{10, 0}}, 3).EnChaine(), "10.0.0");
  EXPECT_EQ(TypeVersion(v, 2).NomApplication, "Korvane");
  EXPECT_EQ(v.VersionMajeure(), 10);
}

TEST(Version, EnChaineFromAPosition) {
  const TypeVersion v{{10, 0, 5, 3}};
  EXPECT_EQ(v.EnChaine(".", 0), "10.0.5.3");
  EXPECT_EQ(v.EnChaine(".", 2), "5.3");
  EXPECT_EQ(v.EnChaine("-", 1), "0-5-3");
  // Position 4 is just past the last number and 9 is well beyond; both give an empty text.
  EXPECT_EQ(v.EnChaine(".", 4), "");
  EXPECT_EQ(v.EnChaine(".", 9), "");
}

TEST(Comparaisons, ElementaryComparisons) {
  // 99 is no valid order, so a function that fails to write its result is noticed.
  int r = 99;
  EXPECT_TRUE(ComparerBooleens(false, true, r));
  EXPECT_EQ(r, -1);
  // As a signed value the first operand would be -1 and sort below 1.
  EXPECT_TRUE(ComparerCardinaux(0xFFFFFFFFu, 1, r));
  EXPECT_EQ(r, 1);
  EXPECT_FALSE(ComparerOctets(5, 5, r));
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(ComparerReels(-1.5, 2.0, r));
  EXPECT_EQ(r, -1);
  const char a[] = "abcd", b[] = "abce";
  EXPECT_FALSE(ComparerTampons(a, a, 4, r));
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(ComparerTampons(a, b, 4, r));
  EXPECT_EQ(r, -1);
  // The buffers differ only at their fourth byte, which a length of 3 leaves out.
  EXPECT_FALSE(ComparerTampons(a, b, 3, r));
}

TEST(Comparaisons, TextsUseTheFrenchCollation) {
  int r = 0;
  EXPECT_FALSE(ComparerChainesSansCasse("Élève", "élève", r));
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(ComparerChaines("Élève", "élève", r));
  EXPECT_TRUE(ComparerChainesSansCasse("eleve", "élève", r));  // accents count
  // Accented letters sort with their base letter, not after "z".
  EXPECT_TRUE(ComparerChainesSansCasse("été", "zèbre", r));
  EXPECT_EQ(r, -1);
  EXPECT_TRUE(ComparerChainesSansCasse("Bernard", "arnaud", r));
  EXPECT_EQ(r, 1);
}

}  // namespace

namespace {

TEST(Comparaisons, FloatsWithTolerance) {
  struct Cas {
    double a, b;
    int attendu;
  };
  const double nan = std::nan("");
  const double inf = std::numeric_limits<double>::infinity();
  // The tolerance grows with the magnitude: a gap of 1e-7 is ignored at 1e6, while 1e-11 counts at
  // 1. Near zero, 1e-13 is ignored but 2e-12 counts. NaN gives 1 even against itself, and equal
  // infinities give 0 although their difference is NaN.
  const Cas cas[] = {
      {1.0, 1.0 + 1e-13, 0}, {1e-13, 0.0, 0}, {1.0, 1.0 + 1e-11, -1}, {1e6, 1e6 + 1e-7, 0}, {2.0, 1.0, 1},
      {nan, nan, 1},         {nan, 0.0, 1},   {inf, inf, 0},          {-inf, inf, -1},      {0.0, 2e-12, -1},
  };
  for (const Cas& c : cas) EXPECT_EQ(ComparerReelsAvecTolerance(c.a, c.b), c.attendu) << c.a << " " << c.b;
  EXPECT_EQ(ComparerReelsAvecTolerance(1.0, 1.00005, ToleranceReelsSimples), 0);
}

}  // namespace
