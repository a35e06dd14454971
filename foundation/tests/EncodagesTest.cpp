/*
 * Checks conversions between text and bytes: Windows-1252, UTF-16 in both byte orders, detection
 * by byte order mark, and the characters lost on the way. Expected bytes are mostly written out,
 * because a round trip alone would hide two errors that cancel each other. It also separates the
 * shared standard encodings from instances that the caller must release.
 */
#include <gtest/gtest.h>

#include "foundation/tests/ImpressionQt.h"
#include "foundation/texte/Encodages.h"
#include "foundation/texte/OutilsChaines.h"

TEST(Windows1252, ChaqueOctetRevientTelQuel) {
  QByteArray tous;
  for (int b = 0; b < 256; ++b) tous.append(char(b));
  EXPECT_EQ(VersWindows1252(DepuisWindows1252(tous)), tous);
}

TEST(Windows1252, TableDesOctets80a9F) {
  // 0x81 and 0x9D have no character in Windows-1252 and map to the control code of the same value,
  // which lets every byte survive a round trip.
  const struct {
    uint8_t Octet;
    char16_t Caractere;
  } cas[] = {{0x80, u'€'}, {0x81, 0x0081}, {0x8A, u'Š'},   {0x8C, u'Œ'}, {0x92, u'’'},   {0x96, u'–'},
             {0x99, u'™'}, {0x9C, u'œ'},   {0x9D, 0x009D}, {0x9F, u'Ÿ'}, {0xA0, 0x00A0}, {0xE9, u'é'}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Octet);
    EXPECT_EQ(DepuisWindows1252(QByteArray(1, char(c.Octet))), QString(QChar(c.Caractere)));
    EXPECT_EQ(OctetWindows1252(c.Caractere), c.Octet);
  }
}

TEST(Windows1252, CaractereSansOctetDevientPointDInterrogation) {
  // U+0080 is not in the table (0x80 is the euro); a surrogate pair is one character.
  EXPECT_EQ(VersWindows1252(QString(QChar(0x0080)) + QStringLiteral("ā😀b")), QByteArray("??"
                                                                                        "?b"));
  EXPECT_EQ(OctetWindows1252(0x20AC), 0x80);
  // The single-character form answers -1 where the string form writes a question mark, so a caller
  // can tell a missing character from a real one.
  EXPECT_EQ(OctetWindows1252(0x0100), -1);
}

TEST(Encodages, StandardsPartagesEtInstancesPropres) {
  EXPECT_TRUE(TEncodage::UTF8()->EstStandard());
  EXPECT_EQ(TEncodage::Default(), TEncodage::ANSI());
  // Even for UTF-8 this gives a separate instance, to be released with LibererEncodage, which also
  // sets the variable to null.
  PEncodage propre = TEncodage::GetEncoding(TEncodage::CP_UTF8);
  ASSERT_TRUE(propre);
  EXPECT_FALSE(propre->EstStandard());
  EXPECT_EQ(propre->GetBytes(QStringLiteral("é")), QByteArray("\xC3\xA9"));
  LibererEncodage(propre);
  EXPECT_FALSE(propre);
  // An unsupported code page gives null, not an exception.
  EXPECT_FALSE(TEncodage::GetEncoding(932));
}

TEST(Encodages, Utf16DansLesDeuxSens) {
  const QString texte = QStringLiteral("A€😀");
  const QByteArray le = TEncodage::Unicode()->GetBytes(texte);
  // Low byte first: U+20AC gives ac 20, and the emoji is the pair D83D DE00, so 3d d8 00 de.
  EXPECT_EQ(le, QByteArray::fromHex("4100ac203dd800de"));
  EXPECT_EQ(TEncodage::BigEndianUnicode()->GetBytes(texte), QByteArray::fromHex("004120acd83dde00"));
  EXPECT_EQ(TEncodage::Unicode()->GetString(le), texte);
  // An odd last byte cannot be a unit.
  EXPECT_EQ(TEncodage::Unicode()->GetString(QByteArray::fromHex("410042")), QStringLiteral("A\uFFFD"));
}

TEST(Encodages, DetecterEncodageParLaMarque) {
  const struct {
    QByteArray Octets;
    PEncodage Attendu;
    // Number of mark bytes to skip before the text; 0 without a complete mark, as with the first
    // two bytes of the UTF-8 one.
    int Longueur;
  } cas[] = {
      {QByteArray("\xEF\xBB\xBFxy"), TEncodage::UTF8(), 3},
      {QByteArray("\xFF\xFEx\0", 4), TEncodage::Unicode(), 2},
      {QByteArray("\xFE\xFF\0x", 4), TEncodage::BigEndianUnicode(), 2},
      {QByteArray("\xEF\xBBx"), TEncodage::ASCII(), 0},  // the default given below
      {QByteArray(), TEncodage::ASCII(), 0},
  };
  for (const auto& c : cas) {
    PEncodage trouve;
    EXPECT_EQ(DetecterEncodage(c.Octets, trouve, TEncodage::ASCII()), c.Longueur);
    EXPECT_EQ(trouve, c.Attendu);
  }
  PEncodage trouve;
  // With a null default, the fallback is ANSI.
  DetecterEncodage(QByteArray("abc"), trouve, nullptr);
  EXPECT_EQ(trouve, TEncodage::ANSI());
}

TEST(Encodages, ConvertirViaEncodageRemplaceCeQuiNePassePas) {
  EXPECT_EQ(ConvertirViaEncodage(QStringLiteral("Été €"), TEncodage::ASCII()), QStringLiteral("?t? ?"));
  EXPECT_EQ(ConvertirViaEncodage(QStringLiteral("Été €"), TEncodage::ANSI()), QStringLiteral("Été €"));
  EXPECT_EQ(ConvertirViaEncodage(QStringLiteral("Ω"), TEncodage::ANSI()), QStringLiteral("?"));
}
