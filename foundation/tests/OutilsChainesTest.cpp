/*
 * Checks string helpers that mostly edit their QString argument in place and return what they took
 * off, either the text itself or a number of characters. The tables therefore work on a copy of
 * each input and check both the returned value and what remains.
 */
#include <gtest/gtest.h>

#include "foundation/tests/ImpressionQt.h"
#include "foundation/texte/OutilsChaines.h"

// The separator itself is dropped. "abc;" and "abc" both give the head "abc" and an empty rest, so
// the result does not tell whether a separator was there.
TEST(OutilsChaines, ExtraireJusquAuCaractere) {
  const struct {
    QString Texte, Tete, Reste;
  } cas[] = {
      {"a;b;c", "a", "b;c"}, {";abc", "", "abc"},  // a text beginning with the separator
      {"abc", "abc", ""},                          // separator absent: everything, and the text empties
      {"", "", ""},          {"abc;", "abc", ""},
  };
  for (const auto& c : cas) {
    QString texte = c.Texte;
    EXPECT_EQ(ExtraireJusquAuCaractere(texte, u';'), c.Tete) << qPrintable(c.Texte);
    EXPECT_EQ(texte, c.Reste) << qPrintable(c.Texte);
  }
}

// The whole separator goes, all four characters of " => ", and only its first occurrence cuts. An
// empty separator counts as absent: everything is returned and the text empties.
TEST(OutilsChaines, ExtraireJusquALaChaine) {
  const struct {
    QString Texte, Separateur, Tete, Reste;
  } cas[] = {
      {"clé => valeur => fin", " => ", "clé", "valeur => fin"},
      {"abc", "::", "abc", ""},
      {"::x", "::", "", "x"},
      {"abc", "", "abc", ""},
  };
  for (const auto& c : cas) {
    QString texte = c.Texte;
    EXPECT_EQ(ExtraireJusquALaChaine(texte, c.Separateur), c.Tete);
    EXPECT_EQ(texte, c.Reste);
  }
}

TEST(OutilsChaines, SupprimerBlancsNeTouchePasAuxRetoursLigne) {
  QString texte = QStringLiteral(" \t\nmot\r\n\t  ");
  // Space and tab go, then the line feed stops the trim; on the right, a tab and two spaces go
  // before the next line feed.
  EXPECT_EQ(SupprimerBlancsAGauche(texte), 2);
  EXPECT_EQ(texte, QStringLiteral("\nmot\r\n\t  "));
  EXPECT_EQ(SupprimerBlancsADroite(texte), 3);
  EXPECT_EQ(texte, QStringLiteral("\nmot\r\n"));
  QString autre = QStringLiteral("\t a b \t");
  // Two blanks from each end make 4; the one between the letters stays.
  EXPECT_EQ(SupprimerBlancs(autre), 4);
  EXPECT_EQ(autre, QStringLiteral("a b"));
}

TEST(OutilsChaines, CaracteresEtChiffres) {
  QString texte = QStringLiteral("a-b_c-d");
  // The second argument is a set of characters, not a substring: "-" and "_" are each removed
  // wherever they occur.
  SupprimerCaracteres(texte, QStringLiteral("-_"));
  EXPECT_EQ(texte, QStringLiteral("abcd"));
  EXPECT_TRUE(CaractereDansChaine(u'b', QStringLiteral("abc")));
  EXPECT_FALSE(CaractereDansChaine(u'b', QString()));
  EXPECT_TRUE(EstChiffre(u'0'));
  EXPECT_TRUE(EstChiffre(u'9'));
  EXPECT_FALSE(EstChiffre(QChar(0x0663)));  // ARABIC-INDIC DIGIT THREE is not one of ours
  EXPECT_TRUE(ContientCaracteresNonAscii(QStringLiteral("abé")));
  // 0x7F is the last ASCII code, so it still counts as ASCII.
  EXPECT_FALSE(ContientCaracteresNonAscii(QStringLiteral("ab\x7F")));
}

// Spaces become underscores, forbidden characters vanish and leading dots are stripped.
// "../../etc/passwd" loses its slashes to give "....etcpasswd", then its dots. In " .x" the
// underscore comes first, so the dot stays. The result can be empty, which callers must expect.
TEST(OutilsChaines, ChaineEnNomDeFichierAscii) {
  const struct {
    QString Texte, Nom;
  } cas[] = {
      {"Emploi du temps", "Emploi_du_temps"},
      {"Élève été", "lve_t"},  // accented letters become "?" and go
      {"a?b*c,d\"e~f/g\\h<i>j:k|l", "abcdefghijkl"},
      {"rapport.txt", "rapport.txt"},
      // Never a way out of the folder.
      {"..", ""},
      {".", ""},
      {"...", ""},
      {"../../etc/passwd", "etcpasswd"},
      {"..\\..\\boot.ini", "boot.ini"},
      {".cache", "cache"},
      {" .x", "_.x"},
  };
  for (const auto& c : cas) EXPECT_EQ(ChaineEnNomDeFichierAscii(c.Texte), c.Nom) << qPrintable(c.Texte);
}
