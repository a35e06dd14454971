#include <gtest/gtest.h>

#include "foundation/Comparaisons.h"
#include "foundation/Version.h"

namespace {

TEST(Version, OrdersByNumbersShorterFirst) {
  const TypeVersion v10_0{{10, 0}, "A"}, v10_0_5{{10, 0, 5}, "B"}, v10_1{{10, 1}};
  EXPECT_LT(v10_0, v10_0_5);
  EXPECT_LT(v10_0_5, v10_1);
  EXPECT_EQ(v10_0, (TypeVersion{{10, 0}, "autre nom"}));
  EXPECT_LE(v10_0, v10_0);
  EXPECT_GE(v10_1, v10_0);
  EXPECT_NE(v10_0, v10_1);
  EXPECT_EQ(TypeVersion::Comparer(TypeVersion{{200}}, TypeVersion{{100, 255}}), 1);  // unsigned bytes
}

TEST(Version, EmptyVersionComesFirst) {
  EXPECT_LT(TypeVersion(), TypeVersion{{0}});
  EXPECT_EQ(TypeVersion(), TypeVersion());
  EXPECT_EQ(TypeVersion().VersionMajeure(), 0);
}

TEST(Version, CopiesCutOrExtend) {
  const TypeVersion v{{10, 0, 5, 3}, "Korvane"};
  EXPECT_EQ(TypeVersion(v, 2).EnChaine(), "10.0");
  EXPECT_EQ(TypeVersion(TypeVersion{{10, 0}}, 3).EnChaine(), "10.0.0");
  EXPECT_EQ(TypeVersion(v, 2).NomApplication, "Korvane");
  EXPECT_EQ(v.VersionMajeure(), 10);
}

TEST(Version, EnChaineFromAPosition) {
  const TypeVersion v{{10, 0, 5, 3}};
  EXPECT_EQ(v.EnChaine(".", 0), "10.0.5.3");
  EXPECT_EQ(v.EnChaine(".", 2), "5.3");
  EXPECT_EQ(v.EnChaine("-", 1), "0-5-3");
  EXPECT_EQ(v.EnChaine(".", 4), "");
  EXPECT_EQ(v.EnChaine(".", 9), "");
}

TEST(Comparaisons, ElementaryComparisons) {
  int r = 99;
  EXPECT_TRUE(ComparerBooleens(false, true, r));
  EXPECT_EQ(r, -1);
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
