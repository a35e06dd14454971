/*
 * Pins down the text forms of booleans, cardinals, dates, week domains, bit flags, font styles and
 * colours, then the tokenizer that cuts a text into typed fields. The conversions are static
 * calls, and no test leaves state for another. Bad input is met in two ways: booleans, cardinals
 * and alignments fall back to a default, while dates and colours throw EConvertError.
 */
#include <gtest/gtest.h>

#include "foundation/noyau/Exceptions.h"
#include "foundation/tests/ImpressionQt.h"
#include "serialisation/valeurs/ConversionChaine.h"

namespace {

using Conv = TMethodesConversionChaine;

TEST(ConversionChaine, BooleansAndNumbers) {
  EXPECT_EQ(Conv::BooleanToString(true), "vrai");
  EXPECT_EQ(Conv::StrBoolean(false), "faux");
  for (const char* vrai : {"1", "true", "TRUE", "Vrai"}) EXPECT_TRUE(Conv::StringToBoolean(vrai)) << vrai;
  // Nothing is trimmed: the leading space in " true" is enough to make it false.
  for (const char* faux : {"0", "", "oui", " true"}) EXPECT_FALSE(Conv::StringToBoolean(faux)) << faux;
  // The second argument is a minimum width: 7 is padded to three digits, but 1234 is not cut to
  // two.
  EXPECT_EQ(Conv::CardinalToString(7, 3), "007");
  EXPECT_EQ(Conv::CardinalToString(1234, 2), "1234");
  EXPECT_EQ(Conv::StringToCardinal("42"), 42u);
  // A bad tail or an overflow gives 0 for the whole text, not the digits read so far, so a caller
  // cannot tell failure from a real zero.
  EXPECT_EQ(Conv::StringToCardinal("4x"), 0u);
  EXPECT_EQ(Conv::StringToCardinal("99999999999999999999999"), 0u);
}

TEST(ConversionChaine, Dates) {
  const TDateTime minuit = EncodeDate(2026, 3, 5);
  // Midnight prints no time part even when the time is asked for.
  EXPECT_EQ(Conv::TDateTimeToString(minuit, true), "05/03/2026");
  EXPECT_EQ(Conv::TDateTimeToString(minuit + EncodeTime(7, 8, 9, 500), true), "05/03/2026 07:08:09");
  EXPECT_EQ(Conv::TDateTimeToString(minuit + EncodeTime(7, 8, 9, 500), false), "05/03/2026");
  EXPECT_EQ(Conv::StringToTDateTime("05.03.2026 07:08:09", false), minuit);
  EXPECT_EQ(Conv::StringToTDateTime("05/03/2026 07:08:09", true), minuit + EncodeTime(7, 8, 9, 0));
  // Unreadable minutes count as zero while the hour is kept; only a bad date part throws below.
  EXPECT_EQ(Conv::StringToTDateTime("05/03/2026 07:xx", true), minuit + EncodeTime(7, 0, 0, 0));
  EXPECT_THROW(Conv::StringToTDateTime("31/02/2026", false), EConvertError);
  EXPECT_THROW(Conv::StringToTDateTime("pas une date", false), EConvertError);
}

TEST(ConversionChaine, WeekDomainsCountAnyCharacterButZero) {
  TypeDomaine d;
  d.AjouterSemaine(1);
  d.AjouterSemaine(52);
  const QString texte = Conv::TypeDomaineToString(d);
  EXPECT_EQ(texte.size(), 52);
  EXPECT_EQ(Conv::StringToTypeDomaine(texte), d);
  // Character n stands for week n, so "x" in place 2 and "1" in place 4 set weeks 2 and 4.
  EXPECT_EQ(Conv::StringToTypeDomaine("0x01"), [] {
    TypeDomaine r;
    r.AjouterSemaine(2);
    r.AjouterSemaine(4);
    return r;
  }());
}

TEST(ConversionChaine, FlagsAlignmentsStylesColours) {
  EXPECT_EQ(Conv::TypeChampsDeBitsToString({true, false, true}), "101");
  EXPECT_EQ(Conv::TypeChampsDeBitsToString({}), "");
  EXPECT_EQ(Conv::StringToTAlignment(Conv::TAlignmentToString(TAlignment::taCenter)), TAlignment::taCenter);
  EXPECT_EQ(Conv::StringToTAlignment("n'importe"), TAlignment::taLeftJustify);
  TFontStyles s;
  s.Bits = TFontStyles::fsBold | TFontStyles::fsStrikeOut;
  // Style names are joined without a separator, so reading searches for each name inside the text,
  // case included.
  EXPECT_EQ(Conv::TFontStylesToString(s), "fsBoldfsStrikeOut");
  EXPECT_EQ(Conv::StringToTFontStyles("xfsItalicyfsBold"), (TFontStyles{TFontStyles::fsBold | TFontStyles::fsItalic}));
  EXPECT_EQ(Conv::StringToTFontStyles("fsbold"), TFontStyles{});
  EXPECT_EQ(Conv::TColorToString(0x0000FF), "#FF0000");  // red in the low byte
  EXPECT_EQ(Conv::StringToTColor("#102030"), 0x302010);
  EXPECT_EQ(Conv::StringToTColor(Conv::TColorToString(0x123456)), 0x123456);
  // Exactly six hexadecimal digits must follow the "#".
  for (const char* mauvais : {"#12345", "#1234567", "#GG0000", "", "#"})
    EXPECT_THROW(Conv::StringToTColor(mauvais), EConvertError) << mauvais;
}

TEST(ConversionChaine, Tokenizer) {
  QString t = "a;b;;c";
  // DecodeTexte returns the text before the separator and removes both from its argument.
  EXPECT_EQ(Conv::DecodeTexte(t, ";"), "a");
  EXPECT_EQ(t, "b;;c");
  QString sans = "abc";
  EXPECT_EQ(Conv::DecodeTexte(sans, ";"), "abc");
  EXPECT_EQ(sans, "");
  QString vide = "abc";
  // With an empty separator the source is left as it was, so a loop that waits for it to become
  // empty would not end.
  EXPECT_EQ(Conv::DecodeTexte(vide, ""), "abc");
  EXPECT_EQ(vide, "abc");

  // Each call below takes one field even when it fails, so the calls must follow the order of the
  // fields. A failed call leaves its output alone: c is still 99 after "-3".
  QString champs = "12|-3|x|7|TRUE|0|oui";
  int i = 0;
  uint32_t c = 99;
  bool b = false;
  EXPECT_TRUE(Conv::DecodeInteger(champs, "|", i));
  EXPECT_EQ(i, 12);
  EXPECT_FALSE(Conv::DecodeCardinal(champs, "|", c));  // -3
  EXPECT_EQ(c, 99u);
  EXPECT_FALSE(Conv::DecodeInteger(champs, "|", i));  // x, consumed anyway
  EXPECT_TRUE(Conv::DecodeCardinal(champs, "|", c));
  EXPECT_EQ(c, 7u);
  EXPECT_TRUE(Conv::DecodeBoolean(champs, "|", b));
  EXPECT_TRUE(b);
  EXPECT_TRUE(Conv::DecodeBoolean(champs, "|", b));
  EXPECT_FALSE(b);
  // Stricter than StringToBoolean, which reads "oui" as false without reporting anything.
  EXPECT_FALSE(Conv::DecodeBoolean(champs, "|", b));
  QString s;
  // All seven fields are gone by now, so success here does not prove that a field was present.
  EXPECT_TRUE(Conv::DecodeString(champs, "|", s));
  EXPECT_EQ(s, "");
}

}  // namespace
