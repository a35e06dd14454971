/*
 * Resource string declarations are written out as list text, read back, and then applied to a
 * translation table. Writing gives each name an identifier, reading returns name, identifier and
 * decoded text, and applying matches the names against entries already in the table. The table is
 * thus filled before or between calls, and its prior content decides whether a string keeps its
 * translation, takes the built-in text or raises an error.
 */
#include "foundation/texte/ListeDRC.h"

#include <gtest/gtest.h>

#include "foundation/noyau/Exceptions.h"
#include "foundation/tests/ImpressionQt.h"

namespace {

constexpr TypeModule Programme = 7;

TEST(ListeDRC, SEcritPuisSeRelitAvecSesIdentifiants) {
  const QList<TDeclarationChaineRessource> declarations = {
      {QStringLiteral("B_RS_Deux"), QStringLiteral("Élève \"cité\" \\ fin")},
      {QStringLiteral("C_RS_Vide"), QString()},
      {QStringLiteral("A_RS_Un"), QStringLiteral("ligne 1\r\nligne 2")},
  };
  // The declarations come in the order B, C, A, but identifiers are given out in name order,
  // counting down from 65535. That is why relues[0] below is A_RS_Un.
  const QByteArray drc = EcrireListeDRC(declarations);
  for (char c : drc) ASSERT_TRUE(uchar(c) < 0x80) << "ASCII only";
  EXPECT_TRUE(drc.contains("#define A_RS_Un 65535\r\n#define B_RS_Deux 65534\r\n#define C_RS_Vide 65533\r\n"));
  // A character outside ASCII becomes \x and four hexadecimal digits, so É (U+00C9) gives \x00C9.
  // The fixed width tells the reader where the escape ends.
  EXPECT_TRUE(drc.contains("\tB_RS_Deux,\t\"\\x00C9l\\x00E8ve \\\"cit\\x00E9\\\" \\\\ fin\"\r\n"));

  const QList<TEntreeDRC> relues = LireListeDRC(QString::fromLatin1(drc));
  ASSERT_EQ(relues.size(), 3);
  EXPECT_EQ(relues[0].Nom, QStringLiteral("A_RS_Un"));
  EXPECT_EQ(relues[0].Identifiant, 65535);
  EXPECT_EQ(relues[0].Texte, QStringLiteral("ligne 1\r\nligne 2"));
  EXPECT_EQ(relues[1].Texte, QStringLiteral("Élève \"cité\" \\ fin"));
  EXPECT_EQ(relues[2].Identifiant, 65533);
  EXPECT_TRUE(relues[2].Texte.isEmpty());
}

TEST(ListeDRC, LesEchappementsSontDecodes) {
  // Covers an L prefix, lower-case hexadecimal digits, and an escape without a meaning: \q loses
  // its backslash and leaves q.
  const QString liste = QStringLiteral(
      "#define M_RS_A 65535\r\n#define M_RS_B 65534\r\n#define M_RS_C 65533\r\n"
      "STRINGTABLE\r\nBEGIN\r\n"
      "\tM_RS_A,\tL\"caf\\x00e9\"\r\n"
      "\tM_RS_B,\t\"dit \\\"oui\\\" \\q\"\r\n"
      "\tM_RS_C,\t\"un\\ndeux\\rtrois\"\r\n"
      "END\r\n");
  const QList<TEntreeDRC> e = LireListeDRC(liste);
  ASSERT_EQ(e.size(), 3);
  EXPECT_EQ(e[0].Texte, QStringLiteral("café"));
  EXPECT_EQ(e[1].Texte, QStringLiteral("dit \"oui\" q"));
  EXPECT_EQ(e[2].Texte, QStringLiteral("un\r\ndeux\r\ntrois"));  // line breaks normalised
}

class AppliquerListe : public testing::Test {
 protected:
  const QString Liste = QStringLiteral(
      "#define M_RS_Traduit 65535\r\n#define M_RS_Integre 65534\r\n#define M_RS_Vide 65533\r\n"
      "STRINGTABLE\r\nBEGIN\r\n\tM_RS_Traduit,\t\"original\"\r\n\tM_RS_Integre,\t\"interne\"\r\n\tM_RS_Vide,"
      "\t\"\"\r\nEND\r\n");
  TTableTraductions Table;
};

TEST_F(AppliquerListe, UnNomTraduitGardeSaTraductionEtPrendSonIdentifiant) {
  // The entry is made in lower case while the list spells it M_RS_Traduit, so matching has to
  // ignore case.
  ASSERT_TRUE(Table.CreerTraduction(QStringLiteral("m_rs_traduit"), 0, QStringLiteral("translated"), 0));
  QStringList traduits;
  AppliquerListeDRC(Liste, Table, Programme, &traduits);
  const TTraduction* t = Table.ChercherTraduction(65535, Programme);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Valeur(), QStringLiteral("translated"));
  // The names reported are spelled as in the list, not as in the table.
  EXPECT_EQ(traduits, QStringList{QStringLiteral("M_RS_Traduit")});
  // Absent from the translations: the built-in text.
  ASSERT_NE(Table.ChercherTraduction(65534, Programme), nullptr);
  EXPECT_EQ(Table.ChercherTraduction(65534, Programme)->Valeur(), QStringLiteral("interne"));
  // An empty built-in text is not entered.
  EXPECT_EQ(Table.ChercherTraduction(QStringLiteral("M_RS_Vide")), nullptr);
  EXPECT_EQ(Table.NombreArticles(), 2);
}

TEST_F(AppliquerListe, UnNomQuiADejaUnIdentifiantEstUnDoublon) {
  AppliquerListeDRC(Liste, Table, Programme);
  try {
    // M_RS_Traduit received identifier 65535 in the first pass, so the second pass fails on the
    // first string of the list.
    AppliquerListeDRC(Liste, Table, Programme);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Chaîne de ressource dupliquée M_RS_Traduit"));
  }
}

TEST_F(AppliquerListe, UnDefineSansBlancArreteLAnalyse) {
  // The second define ends right after its name. Reading stops there without an exception, and
  // M_RS_Integre gets no entry although its text follows.
  AppliquerListeDRC(QStringLiteral("#define M_RS_Traduit 65535\r\n#define M_RS_Integre\r\nSTRINGTABLE\r\nBEGIN\r\n"
                                   "\tM_RS_Traduit,\t\"original\"\r\n\tM_RS_Integre,\t\"interne\"\r\nEND\r\n"),
                    Table, Programme);
  EXPECT_NE(Table.ChercherTraduction(QStringLiteral("M_RS_Traduit")), nullptr);
  EXPECT_EQ(Table.NombreArticles(), 1);
}

}  // namespace
