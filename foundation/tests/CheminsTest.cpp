/*
 * Checks path joining, wildcard matching, environment variable substitution and path splitting
 * through the static functions of TPath, plus the temporary folder lookup. The joining and
 * matching tests loop over tables of inputs and print the failing one. The substitution test
 * changes the process environment, so it clears its variable at the end.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "foundation/fichiers/Chemins.h"

namespace {

TEST(Chemins, MakeJoinsUnlessTheNameIsAbsolute) {
  struct Cas {
    QString dossier, nom, attendu;
  };
  const Cas cas[] = {
      {"/data", "x.txt", "/data/x.txt"},
      {"/data/", "/y.txt", "/y.txt"},
      {"", "x.txt", "x.txt"},
      {"/data/", "sous/x.txt", "/data/sous/x.txt"},
  };
  for (const Cas& c : cas) EXPECT_EQ(TPath::Make(c.dossier, c.nom), c.attendu) << c.nom.toStdString();
  // With the third argument set, a relative folder is taken from the current directory and the
  // dots are resolved: relatif/../x.txt cancels its own folder and ends directly under the current
  // directory.
  EXPECT_EQ(TPath::Make("relatif", "../x.txt", true), QDir::cleanPath(QDir::currentPath() + "/x.txt"));
}

TEST(Chemins, CorrespondentMatchesWildcardsBothWays) {
  struct Cas {
    QString a, b;
    bool attendu;
  };
  const Cas cas[] = {
      {"a.txt", "*.TXT", true},
      {"*.TXT", "a.txt", true},
      {"abc", "a?c", true},
      {"abc", "abd", false},
      {"abc", "ab", true},  // no star: a prefix matches
      {"report2012.doc", "report*.doc", true},
      {"report2012.xls", "report*.doc", false},
      {"/d1/a.txt", "/d2/a.txt", false},  // both with folders: whole paths
      {"/d1/a.txt", "a.txt", true},       // otherwise file parts
      {"ÉTÉ.txt", "été.txt", false},      // only A to Z ignore case
  };
  for (const Cas& c : cas)
    EXPECT_EQ(TPath::Correspondent(c.a, c.b), c.attendu) << c.a.toStdString() << " / " << c.b.toStdString();
}

TEST(Chemins, MasksOfTheOriginal) {
  struct Cas {
    QString nom, masque;
    bool attendu;
  };
  // The mask must cover the whole name, so a.txt.bak fails *.txt, and ? takes exactly one
  // character, so ac fails a?c. Square brackets are plain characters, not a set.
  const Cas cas[] = {
      {"sans_point", "*.*", true}, {"a.TXT", "*.txt", true}, {"a.txt.bak", "*.txt", false}, {"[x].log", "[x].*", true},
      {"abc", "a?c", true},        {"ac", "a?c", false},     {"anything", "*", true},       {"a.b.c", "a*c", true},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(TPath::CorrespondMasque(c.nom, c.masque), c.attendu)
        << c.nom.toStdString() << " " << c.masque.toStdString();
}

TEST(Chemins, EnvironmentVariablesBetweenPercentSigns) {
  qputenv("KV_ESSAI_CHEMIN", "/srv/kv");
  qunsetenv("KV_ESSAI_ABSENTE");
  EXPECT_EQ(TPath::SubstituerVariablesDEnvironnement("%KV_ESSAI_CHEMIN%/base.profils"), "/srv/kv/base.profils");
  // An unset name keeps both its percent signs, and the scan still goes on to replace the set
  // variable after it.
  EXPECT_EQ(TPath::SubstituerVariablesDEnvironnement("100%KV_ESSAI_ABSENTE%x%KV_ESSAI_CHEMIN%"),
            "100%KV_ESSAI_ABSENTE%x/srv/kv");
  EXPECT_EQ(TPath::SubstituerVariablesDEnvironnement("50%"), "50%");
  qunsetenv("KV_ESSAI_CHEMIN");
}

TEST(Chemins, PartsAndTemporaryFolder) {
  EXPECT_EQ(TPath::Dossier("/a/b/c.txt"), "/a/b");
  EXPECT_EQ(TPath::Dossier("/c.txt"), "/");
  EXPECT_EQ(TPath::Fichier("/a/b/c.txt"), "c.txt");
  EXPECT_EQ(TPath::Dossier("c.txt"), "");
  EXPECT_TRUE(GetRepertoireTemporaire().endsWith('/'));
  // A bare root would also pass the trailing slash check above, so it is ruled out separately.
  EXPECT_NE(GetRepertoireTemporaire(), "/");
  EXPECT_TRUE(TPath::Exists(GetRepertoireTemporaire()));
  EXPECT_FALSE(TPath::Exists(""));
}

}  // namespace
