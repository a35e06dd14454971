/*
 * Checks the conversion of line ends to one style and the cutting of long lines at a maximum
 * length.
 */
#include <gtest/gtest.h>

#include "foundation/tests/ImpressionQt.h"
#include "foundation/texte/RetoursLigne.h"

TEST(RetoursLigne, ToutesLesFinsDeLignePrennentLeStyle) {
  // "\r\n" is one break, but "\n\r" is two, hence the empty line between d and e.
  const QString texte = QStringLiteral("a\r\nb\rc\nd\n\re");
  EXPECT_EQ(AjusterRetoursLigne(texte, tlbsLF), QStringLiteral("a\nb\nc\nd\n\ne"));
  EXPECT_EQ(AjusterRetoursLigne(texte, tlbsCRLF), QStringLiteral("a\r\nb\r\nc\r\nd\r\n\r\ne"));
  EXPECT_EQ(NormaliserRetoursLigne(QStringLiteral("x\ny")), QStringLiteral("x\r\ny"));
}

// Cuts after the last blank that fits, which stays on its line: "un deux " has 8 characters, and
// "trois" would pass 10. A word longer than the limit is cut at the limit, and existing breaks
// restart the count.
TEST(RetoursLigne, CouperLignesLongues) {
  const struct {
    QString Texte;
    int Max;
    QString Attendu;
  } cas[] = {
      {"abcdefghijklmnopqrstuvwxy", 10, "abcdefghij\r\nklmnopqrst\r\nuvwxy"},
      {"court", 10, "court"},
      {"un deux trois quatre", 10, "un deux \r\ntrois \r\nquatre"},
      {"premier mot\r\nabcdefghijklm", 8, "premier \r\nmot\r\nabcdefgh\r\nijklm"},
      {"abcdefghij", 10, "abcdefghij"},
      {"abc def", 0, "abc def"},  // no limit: never an endless cut
  };
  for (const auto& c : cas) EXPECT_EQ(CouperLignesLongues(c.Texte, c.Max), c.Attendu) << qPrintable(c.Texte);
  EXPECT_EQ(CouperLignesLongues(QStringLiteral("abcdef"), QStringLiteral("|"), 2), QStringLiteral("ab|cd|ef"));
}

TEST(RetoursLigne, UnTresLongTexteSeCoupeSansRecursion) {
  const QString texte(1 << 18, u'x');
  const QString coupe = CouperLignesLongues(texte, 1);
  // With n characters and a limit of 1, n - 1 breaks of two characters are added: n + 2(n - 1) =
  // 3n - 2, here 786430.
  EXPECT_EQ(coupe.size(), texte.size() * 3 - 2);
}
