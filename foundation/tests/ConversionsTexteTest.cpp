/*
 * Checks the conversions between text and integers, reals and booleans. Each table gives a text,
 * whether it must be accepted and the value it must yield, and the Try functions are run over it.
 * The variants that raise are then tested for EConvertError, in two cases with the exact French
 * message.
 */
#include <gtest/gtest.h>

#include "foundation/noyau/Exceptions.h"
#include "foundation/texte/ConversionsTexte.h"

namespace {

TEST(ConversionsTexte, Entiers) {
  struct Cas {
    const char* texte;
    bool valide;
    int32_t valeur;
  };
  // Hexadecimal input is read as a 32-bit pattern, so $FFFFFFFF gives -1 while $100000000, which
  // needs 33 bits, is refused. Decimal input must fit the signed range: 2147483648 fails but
  // -2147483648 passes. Leading blanks are accepted, trailing ones are not.
  const Cas cas[] = {
      {"0", true, 0},
      {"-42", true, -42},
      {"+7", true, 7},
      {"  12", true, 12},
      {"$FF", true, 255},
      {"0x10", true, 16},
      {"x1f", true, 31},
      {"$FFFFFFFF", true, -1},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, int32_t(0x80000000u)},
      {"2147483648", false, 0},
      {"12 ", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"1.5", false, 0},
      {"$", false, 0},
      {"$100000000", false, 0},
      {"abc", false, 0},
  };
  for (const Cas& c : cas) {
    int32_t v = 0;
    EXPECT_EQ(TryStrToInt(QString::fromUtf8(c.texte), v), c.valide) << c.texte;
    // The value is compared for accepted texts only; what a refused text leaves in the variable is
    // not part of the test.
    if (c.valide) {
      EXPECT_EQ(v, c.valeur) << c.texte;
    }
  }
  int64_t g = 0;
  EXPECT_TRUE(TryStrToInt64("-9223372036854775808", g));
  EXPECT_EQ(g, std::numeric_limits<int64_t>::min());
  EXPECT_FALSE(TryStrToInt64("9223372036854775808", g));
  try {
    StrToInt("12a");
    // Reached only if nothing was raised; without it a call that wrongly accepts the text would
    // pass unnoticed.
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'12a' n'est pas une valeur entière valide");
  }
}

TEST(ConversionsTexte, ReelsAvecLePoint) {
  struct Cas {
    const char* texte;
    bool valide;
    long double valeur;
  };
  // Unlike the integers, reals may have blanks on both sides. The separator is the point whatever
  // the language, so 1,5 is refused, as are inf, nan and an exponent without digits.
  const Cas cas[] = {
      {"1.5", true, 1.5L},   {" -0.25 ", true, -0.25L}, {"1E3", true, 1000.0L}, {"2.5e-1", true, 0.25L},
      {".5", true, 0.5L},    {"5.", true, 5.0L},        {"1,5", false, 0},      {"", false, 0},
      {"1e", false, 0},      {"inf", false, 0},         {"nan", false, 0},      {"0x10", false, 0},
      {"1e99999", false, 0},
  };
  for (const Cas& c : cas) {
    long double v = 0;
    EXPECT_EQ(TryStrToFloatPoint(QString::fromUtf8(c.texte), v), c.valide) << c.texte;
    if (c.valide) {
      // Exact equality works because the accepted values, such as 0.25 or 1000, have an exact
      // binary form.
      EXPECT_EQ(v, c.valeur) << c.texte;
    }
  }
  EXPECT_THROW(StrToFloatPoint("x"), EConvertError);
}

TEST(ConversionsTexte, TexteDesReelsEtRelecture) {
  EXPECT_EQ(FloatToStrPoint(1.5L), "1.5");
  EXPECT_EQ(FloatToStrPoint(-0.001L), "-0.001");
  EXPECT_EQ(FloatToStrPoint(1E20L), "1E20");
  EXPECT_EQ(FloatToStrPoint(1234567.25L), "1234567.25");
  // The tolerance is relative because one third has no finite decimal text. For zero it shrinks to
  // zero, so that value must come back exactly.
  for (const long double v : {0.0L, 45000.5L, 1.0L / 3.0L, 6.02E23L, -1.5E-7L})
    EXPECT_NEAR(double(StrToFloatPoint(FloatToStrPoint(v))), double(v), std::abs(double(v)) * 1E-14);
}

TEST(ConversionsTexte, Booleens) {
  struct Cas {
    const char* texte;
    bool valide;
    bool valeur;
  };
  const Cas cas[] = {{"-1", true, true},     {"0", true, false},    {"2", true, true}, {"true", true, true},
                     {"FALSE", true, false}, {"oui", false, false}, {"", false, false}};
  for (const Cas& c : cas) {
    bool v = false;
    EXPECT_EQ(TryStrToBool(QString::fromUtf8(c.texte), v), c.valide) << c.texte;
    if (c.valide) {
      EXPECT_EQ(v, c.valeur) << c.texte;
    }
  }
  try {
    StrToBool("peut-être");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "'peut-être' n'est pas une valeur booléenne");
  }
}

}  // namespace
