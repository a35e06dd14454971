// MIME parts written byte for byte: folding, RFC 2047 words, Base64 lines,
// the reduction of a one-part multipart, and the HTML entity table.

#include <gtest/gtest.h>

#include <QBuffer>

#include "messaging/mime/EntiteHtml.h"
#include "messaging/mime/ObjetMime.h"

namespace {

std::string TexteMime(const QString& s) { return s.toStdString(); }

// Each parameter goes on its own line after a tab. The line break before a boundary is written in
// addition to the one that ends the content, which is why "x" is followed by two. With false as
// the last argument there is neither a MIME-Version line nor a preamble.
TEST(ObjetMime, ContentTypeWithTwoParametersGoesOnThreeLines) {
  TObjetMime partie(QStringLiteral("multipart/related; type=\"text/html\"; boundary=\"S_Corps\""), QString());
  partie.AjouterSection(QStringLiteral("text/plain"), QString())->SetContenu(QStringLiteral("x"));
  partie.SetSeparateur(QStringLiteral("S_Corps"));
  EXPECT_EQ(TexteMime(partie.EnChaine({}, false)),
            "Content-Type: multipart/related;\r\n"
            "\ttype=\"text/html\";\r\n"
            "\tboundary=\"S_Corps\"\r\n"
            "\r\n--S_Corps\r\n"
            "Content-Type: text/plain\r\n"
            "\r\nx\r\n"
            "\r\n--S_Corps--\r\n");
}

TEST(ObjetMime, SemicolonAfterABlankIsNotASeparator) {
  // The first semicolon follows a blank and stays inside the line; the second one folds it, and
  // the blank after it gives way to the tab.
  EXPECT_EQ(TObjetMime::PlierEntete(QStringLiteral("Subject: a ; b; c")),
            (QStringList{QStringLiteral("Subject: a ; b;"), QStringLiteral("\tc")}));
}

struct TCasEntete {
  const char* Ligne;
  const char* Attendu;
};

class EncodageEntete : public testing::TestWithParam<TCasEntete> {};

TEST_P(EncodageEntete, WritesTheExpectedWords) {
  EXPECT_EQ(TexteMime(TObjetMime::EncoderLigneEntete(QString::fromUtf8(GetParam().Ligne))), GetParam().Attendu);
}

// The encoded words write UTF-8 bytes in hexadecimal: é is =C3=A9, a blank =20 and a quote =22.
// Between two accented words the 3 characters of " x " are absorbed into one encoded word, while
// the 13 of " a b c d e f " are left plain.
INSTANTIATE_TEST_SUITE_P(
    Cas, EncodageEntete,
    testing::Values(
        // ASCII stays as it is, blanks and all.
        TCasEntete{"Subject: a  b\t\"c\"", "Subject: a  b\t\"c\""},
        // One accented word alone.
        TCasEntete{"Subject: Réunion demain", "Subject: =?utf-8?Q?R=C3=A9union?= demain"},
        // Two accented words joined through the short gap between them.
        TCasEntete{"Subject: é x é", "Subject: =?utf-8?Q?=C3=A9=20x=20=C3=A9?="},
        // A long gap keeps two words apart.
        TCasEntete{"Subject: é a b c d e f é", "Subject: =?utf-8?Q?=C3=A9?= a b c d e f =?utf-8?Q?=C3=A9?="},
        // A quoted display name with an accent is encoded whole, quotes included.
        TCasEntete{"From: \"Hélène Martin\" <h@x.fr>",
                   "From: =?utf-8?Q?=22H=C3=A9l=C3=A8ne=20Martin=22?= <h@x.fr>"},
        // Every token holding a quote follows the accented one.
        TCasEntete{"To: \"é\" \"plain\"", "To: =?utf-8?Q?=22=C3=A9=22=20=22plain=22?="}));

TEST(ObjetMime, Base64BreaksEvery76Characters) {
  // 120 bytes make 40 groups of three, so 160 Base64 characters: two lines of 76 and one of 8. A
  // line break after the last line would add a fourth, empty piece to the split.
  QByteArray octets(120, '\xAB');
  QBuffer flux(&octets);
  flux.open(QIODevice::ReadOnly);
  flux.seek(50);  // read from the start whatever the position
  const QString texte = TObjetMime::EncoderEnBase64(flux);
  const QStringList lignes = texte.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lignes.size(), 3);
  EXPECT_EQ(lignes[0].size(), 76);
  EXPECT_EQ(lignes[1].size(), 76);
  EXPECT_EQ(lignes[2].size(), 8);
  EXPECT_EQ(QByteArray::fromBase64(lignes.join(QString()).toLatin1()), octets);
}

// With a single part and the reduction on, the container's own type and its boundary disappear and
// the part's headers take their place. The extra header lines come after them. The content loses
// its leading blanks and ends with exactly one line break.
TEST(ObjetMime, OnePartMultipartIsWrittenAsItsPart) {
  TObjetMime racine(QStringLiteral("multipart/mixed; boundary=\"S\""), QString());
  racine.SetSeparateur(QStringLiteral("S"));
  racine.SetReduireSiUneSeuleSection(true);
  racine.AjouterSection(QStringLiteral("text/html; charset=\"us-ascii\""), QStringLiteral("7bit"))
      ->SetContenu(QStringLiteral("  <p>x</p>\r\n"));
  EXPECT_EQ(TexteMime(racine.EnChaine({QStringLiteral("Subject: s")}, true)),
            "MIME-Version: 1.0\r\n"
            "Content-Type: text/html;\r\n"
            "\tcharset=\"us-ascii\"\r\n"
            "Content-Transfer-Encoding: 7bit\r\n"
            "Subject: s\r\n"
            "\r\n<p>x</p>\r\n");
}

TEST(ObjetMime, MultipartContainerHasItsPreamble) {
  TObjetMime racine(QStringLiteral("multipart/mixed; boundary=\"S\""), QString());
  racine.SetSeparateur(QStringLiteral("S"));
  // The reduction is asked for here too, but two parts keep the container as it is.
  racine.SetReduireSiUneSeuleSection(true);
  racine.AjouterSection(QStringLiteral("text/plain"), QString())->SetContenu(QStringLiteral("a"));
  racine.AjouterSection(QStringLiteral("text/plain"), QString())->SetContenu(QStringLiteral("b"));
  EXPECT_EQ(TexteMime(racine.EnChaine({}, true)),
            "MIME-Version: 1.0\r\n"
            "Content-Type: multipart/mixed;\r\n"
            "\tboundary=\"S\"\r\n"
            "\r\nThis is a multi-part message in MIME format.\r\n"
            "\r\n--S\r\nContent-Type: text/plain\r\n\r\na\r\n"
            "\r\n--S\r\nContent-Type: text/plain\r\n\r\nb\r\n"
            "\r\n--S--\r\n");
}

TEST(EntitesHtml, HoldsTheNamedEntitiesOfHtml401) {
  const TEntitesHtml& table = GetEntitesHtml();
  int nommees = 0;
  // A character without a name comes back in numeric form, starting with "&#", and is not counted;
  // the loop covers all 16-bit codes.
  for (uint32_t code = 0; code < 65536; ++code)
    nommees += table.EntiteDuCaractere(code).startsWith(QStringLiteral("&#")) ? 0 : 1;
  EXPECT_EQ(nommees, 252);
  EXPECT_EQ(TexteMime(table.EntiteDuCaractere(160)), "&nbsp;");
  EXPECT_EQ(TexteMime(table.EntiteDuCaractere(8364)), "&euro;");
  EXPECT_EQ(TexteMime(table.EntiteDuCaractere(233)), "&eacute;");
  EXPECT_EQ(TexteMime(table.EntiteDuCaractere(34)), "&quot;");
  // 0x263A is 9786 in decimal, and it has no named entity, so the number is written out.
  EXPECT_EQ(TexteMime(table.EntiteDuCaractere(0x263A)), "&#9786;");
  uint32_t code = 0;
  // The reverse lookup takes the name with its ampersand and semicolon, and gives the code through
  // the second argument.
  ASSERT_TRUE(table.CodeDeLEntite(QStringLiteral("&hellip;"), code));
  EXPECT_EQ(code, 8230u);
  ASSERT_TRUE(table.CodeDeLEntite(QStringLiteral("&yuml;"), code));
  EXPECT_EQ(code, 255u);
  // Both calls must return the same object, so a reference to the table can be kept.
  EXPECT_EQ(&table, &GetEntitesHtml());
}

}  // namespace
