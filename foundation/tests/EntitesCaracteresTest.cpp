/*
 * Checks the translation between characters and SGML or XML entities, in both directions and over
 * whole texts. A table ties character codes to names; where a character has no name, the numeric
 * form is used. Tests that need an extra name add it to their own table, so the starting tables
 * stay as they are for the others.
 */
#include <gtest/gtest.h>

#include "foundation/noyau/Exceptions.h"
#include "foundation/tests/ImpressionQt.h"
#include "foundation/texte/EntitesCaracteres.h"

TEST(EntitesCaracteres, TablesDeDepart) {
  const TEntitesSgml sgml;
  const TEntitesXml xml;
  EXPECT_EQ(sgml.EntiteDuCaractere('&'), QStringLiteral("&amp;"));
  EXPECT_EQ(sgml.EntiteDuCaractere('"'), QStringLiteral("&quot;"));
  // The SGML table has no name for the apostrophe, hence the number; this is also why &apos; is
  // unknown to it below.
  EXPECT_EQ(sgml.EntiteDuCaractere('\''), QStringLiteral("&#39;"));
  EXPECT_EQ(xml.EntiteDuCaractere('\''), QStringLiteral("&apos;"));
  uint32_t code = 0;
  EXPECT_TRUE(xml.CodeDeLEntite(QStringLiteral("&lt;"), code));
  EXPECT_EQ(code, 60u);
  EXPECT_FALSE(sgml.CodeDeLEntite(QStringLiteral("&apos;"), code));
}

TEST(EntitesCaracteres, NomsEtCodesDansLesDeuxSens) {
  TEntitesXml e;
  e.SetVal(233, QStringLiteral("&eacute;"));
  // Only names are rewritten; entities already in numeric form pass through.
  EXPECT_EQ(e.RemplacerNomsEntitesParCodes(QStringLiteral("a &lt; b &eacute;t&#233; &#38;")),
            QStringLiteral("a &#60; b &#233;t&#233; &#38;"));
  // The reverse leaves &#8364; alone, since the table has no name for it.
  EXPECT_EQ(e.RemplacerCodesEntitesParNoms(QStringLiteral("&#60;&#233;&#8364; &amp;")),
            QStringLiteral("&lt;&eacute;&#8364; &amp;"));
}

TEST(EntitesCaracteres, DecodageEnUneSeulePasse) {
  const TEntitesXml e;
  const struct {
    QString Texte;
    // When true, ASCII characters stay entities, by name if the table has one: &#38; becomes
    // &amp;, while é is decoded.
    bool GarderAscii;
    QString Attendu;
  } cas[] = {
      {"&amp;lt;", false, "&lt;"},  // an escaped entity stays escaped once
      {"&#38;&#233;", true, "&amp;é"},
      {"&#38;&#233;", false, "&é"},
      {"x &quot;y&quot; &#8364;", false, "x \"y\" €"},
      {"&#65;&#66;", true, "&#65;&#66;"},  // kept, and without names
      {"sans entité", false, "sans entité"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(RemplacerEntitesParCaracteres(c.Texte, e, c.GarderAscii), c.Attendu) << qPrintable(c.Texte);
}

TEST(EntitesCaracteres, ErreursAvecLeursMessages) {
  const TEntitesXml e;
  // Positions count from 1: the ampersand of "a & b" has index 2 and is reported at 3. 70000 does
  // not fit in one 16-bit character, and the hexadecimal form is not accepted.
  const struct {
    QString Texte;
    QString Message;
  } cas[] = {
      {"a & b", "Une entité n'est pas terminée dans la chaîne 'a & b' à la position 3"},
      {"x&#70000;", "L'entité '&#70000;' est invalide, chaîne 'x&#70000;', position 2"},
      {"&#x41;", "L'entité '&#x41;' est invalide, chaîne '&#x41;', position 1"},
      {"&#;", "L'entité '&#;' est invalide, chaîne '&#;', position 1"},
      {"ab&nbsp;", "L'entité '&nbsp;' est inconnue"},
  };
  for (const auto& c : cas) {
    try {
      RemplacerEntitesParCaracteres(c.Texte, e, false);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "no exception for " << qPrintable(c.Texte);
    } catch (const EConvertError& erreur) {
      EXPECT_EQ(erreur.Message(), c.Message);
    }
  }
  EXPECT_THROW(e.RemplacerCodesEntitesParNoms(QStringLiteral("&#12")), EConvertError);
}

TEST(EntitesCaracteres, CaracteresNonEncodablesDeviennentDesEntites) {
  TEntitesXml e;
  e.SetVal(233, QStringLiteral("&eacute;"));
  EXPECT_EQ(RemplacerCaracteresNonEncodables(QStringLiteral("été à Œ"), TEncodage::ASCII(), e),
            QStringLiteral("&eacute;t&eacute; &#224; &#338;"));
  // Windows-1252 carries Œ and é.
  EXPECT_EQ(RemplacerCaracteresNonEncodables(QStringLiteral("été Œ Ω"), TEncodage::ANSI(), e),
            QStringLiteral("été Œ &#937;"));
  // Replacement goes by UTF-16 unit, so the emoji gives two entities: 0xD83D is 55357 and 0xDE00
  // is 56832.
  EXPECT_EQ(RemplacerCaracteresNonEncodables(QStringLiteral("😀"), TEncodage::ASCII(), e),
            QStringLiteral("&#55357;&#56832;"));
}

TEST(EntitesCaracteres, EchappementHtml) {
  // Quotes are escaped only when the last argument is true.
  EXPECT_EQ(EchapperCaracteresHtml(QStringLiteral("a<b & c>\"d\""), false), QStringLiteral("a&lt;b &amp; c&gt;\"d\""));
  EXPECT_EQ(EchapperCaracteresHtml(QStringLiteral("\"&\""), true), QStringLiteral("&quot;&amp;&quot;"));
  // Only the pair \r\n gets a <br>, placed before it; a lone \n stays as it is.
  EXPECT_EQ(RetoursLigneEnHtml(QStringLiteral("a\r\nb\nc")), QStringLiteral("a<br>\r\nb\nc"));
}
