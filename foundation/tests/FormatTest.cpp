/*
 * Pins down the text produced by Format and the number helpers, with a decimal comma and grouped
 * thousands, and the check that decides whether a translated format may replace the original. Most
 * cases sit in tables that one loop runs through, naming the failing format in the message. The
 * last tests look at ArgumentsDuFormat, which maps each argument position to the kind of value it
 * needs, the information a comparison of two formats rests on.
 */
#include <gtest/gtest.h>

#include "foundation/dates/Format.h"
#include "foundation/noyau/Exceptions.h"

namespace {

// No-break space, expected between groups of thousands and before the euro sign.
const QString NBSP = QString(QChar(0x00A0));

// args does not own its elements: their arrays live as long as the local table that was
// initialised with them, so a case must not be copied out of that table.
struct CasFormat {
  const char* format;
  std::initializer_list<TArgFormat> args;
  QString attendu;
};

TEST(Format, DelphiSpecifiers) {
  // An explicit index also moves the position for what follows: "%1:s %s" on a, b, c gives b, then
  // c. A star takes its number from the arguments first, so "%*d" with 4 and 7 prints 7 in four
  // columns. For integers the precision counts digits without the sign (-7 gives -007), and %x
  // follows the argument's width: -1 gives 8 digits as a 32-bit value, 16 as a 64-bit one. A value
  // rounded to zero loses its minus sign.
  const CasFormat cas[] = {
      {"%s et %s", {"a", QStringLiteral("b")}, "a et b"},
      {"%d", {-42}, "-42"},
      {"(%5d)", {42}, "(   42)"},
      {"(%-5d)", {42}, "(42   )"},
      {"%.3d", {7}, "007"},
      {"%.3d", {-7}, "-007"},
      {"%x", {255}, "FF"},
      {"%.8x", {0x1234}, "00001234"},
      {"%x", {-1}, "FFFFFFFF"},
      {"%x", {int64_t(-1)}, "FFFFFFFFFFFFFFFF"},
      {"%u", {-1}, "4294967295"},
      {"%d", {uint32_t(4000000000u)}, "4000000000"},
      {"%2:s %1:s %0:s", {"1er", "2e", "3e"}, "3e 2e 1er"},
      {"%1:s %s", {"a", "b", "c"}, "b c"},
      {"%0:s-%0:s", {"x"}, "x-x"},
      {"(%4s)", {"aa"}, "(  aa)"},
      {"(%-4s)", {"aa"}, "(aa  )"},
      {"%.2s", {"abcdef"}, "ab"},
      {"%s", {QChar(u'é')}, "é"},
      {"%*d", {4, 7}, "   7"},
      {"%.*f", {3, 2.5}, "2,500"},
      {"100%%", {}, "100%"},
      {"%f", {1234.5}, "1234,50"},
      {"%.0f", {2.5}, "2"},  // half to even
      {"%.1f", {-0.04}, "0,0"},
      {"%n", {1234567.891}, "1" + NBSP + "234" + NBSP + "567,89"},
      {"%m", {-1234.5}, "-1" + NBSP + "234,50 €"},
      {"%e", {1234.5}, "1,23450000000000E+003"},
      {"%.2e", {-0.000123}, "-1,2E-004"},
      {"%g", {0.5}, "0,5"},
      {"%g", {123456789.0}, "123456789"},
      {"%.3g", {123456789.123}, "1,23E008"},
      {"%g", {0.000001}, "1E-006"},
      {"%g", {0.0}, "0"},
  };
  for (const CasFormat& c : cas) {
    EXPECT_EQ(Format(QString::fromUtf8(c.format), c.args), c.attendu) << c.format;
  }
}

TEST(Format, MismatchesRaiseAClearError) {
  // attendu stays empty because it is not read here. Nothing is converted between kinds: the
  // integer 12 is refused by both %s and %f, and 1.5 by %d.
  const CasFormat cas[] = {
      {"%d", {"texte"}, {}}, {"%s", {12}, {}},    {"%f", {12}, {}}, {"%d", {1.5}, {}}, {"%s", {true}, {}},
      {"%d %d", {1}, {}},    {"%3:s", {"a"}, {}}, {"%k", {1}, {}},  {"fin %", {}, {}}, {"%p", {1}, {}},
  };
  for (const CasFormat& c : cas) {
    // Caught by hand rather than with EXPECT_THROW, because the message must also quote the faulty
    // format.
    try {
      Format(QString::fromUtf8(c.format), c.args);
      ADD_FAILURE() << "no error for " << c.format;
    } catch (const EConvertError& e) {
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.format))) << e.what();
    }
  }
}

TEST(Format, AHugeWidthIsRefused) { EXPECT_THROW(Format("%999999999d", {1}), EConvertError); }

TEST(Format, NumberHelpers) {
  // Fifteen significant digits are kept.
  EXPECT_EQ(FloatToStr(1.0 / 3), "0,333333333333333");
  EXPECT_EQ(FloatToStr(10.0), "10");
  // Unlike %g, the exponent takes no leading zeros.
  EXPECT_EQ(FloatToStr(1E20), "1E20");
  EXPECT_EQ(FloatToStr(-1.5E-7), "-1,5E-7");
  // The second argument is a minimum number of digits: ABC is filled up to 000ABC.
  EXPECT_EQ(IntToHex(0xABC, 6), "000ABC");
  EXPECT_EQ(FloatToStrF_Fixe(3.14159, 2), "3,14");
}

}  // namespace

namespace {

// Which translation may stand for which built-in format.
TEST(FormatCompatible, UneTraductionNePrendQueLesArgumentsDeLOriginalDuMemeGenre) {
  struct Cas {
    const char* Original;
    const char* Traduction;
    bool Compatible;
  };
  // In "%*d of %d" the star takes position 0 and the two %d take 1 and 2, so the translation needs
  // a third argument that "%d sur %d" does not supply. When the original takes no argument or is
  // no valid format, any translation is accepted, since no arguments will be applied to it.
  const Cas cas[] = {
      {"Échec (0x%0:.8x) : %1:s", "Failure %1:s (0x%0:.8x)", true},  // reordered
      {"Échec (0x%0:.8x) : %1:s", "Failure: %1:s", true},            // one left out
      {"Échec (0x%0:.8x) : %1:s", "HTTP failure %s: %d %d", false},  // kinds differ
      {"Fichier %s", "File %s %s", false},                           // one argument too many
      {"Fichier %s", "File %d", false},
      {"Fichier %s", "File %", false},                // not a format
      {"Taux %.2f %%", "Rate %.2n %%", true},         // same kind of value
      {"%d sur %d", "%*d of %d", false},              // a width takes an argument
      {"Texte sans argument", "Text with %s", true},  // not used as a format
      {"50 % de", "50 % of", true},                   // the original is no format
      {"Fichier %s", "File %x", false},
      {"%s", "%0:s %0:s", true},
      {"%s", "%0:s %0:d", false},  // one position as two kinds
  };
  for (const Cas& c : cas)
    EXPECT_EQ(FormatCompatible(QString::fromUtf8(c.Original), QString::fromUtf8(c.Traduction)), c.Compatible)
        << c.Original << " / " << c.Traduction;
}

TEST(FormatCompatible, LesArgumentsDuFormatParPosition) {
  QMap<int, QChar> arguments;
  // Each star fills a position of its own before the value: width 2, precision 3, then f at 4. The
  // final %% takes none.
  ASSERT_TRUE(ArgumentsDuFormat(QStringLiteral("%0:d %1:s %-*.*f %p %%"), arguments));
  EXPECT_EQ(arguments, (QMap<int, QChar>{{0, 'd'}, {1, 's'}, {2, '*'}, {3, '*'}, {4, 'f'}, {5, 'p'}}));
  // An unknown letter and a lone final % both make the whole format invalid.
  EXPECT_FALSE(ArgumentsDuFormat(QStringLiteral("%q"), arguments));
  EXPECT_FALSE(ArgumentsDuFormat(QStringLiteral("fin %"), arguments));
}

}  // namespace
