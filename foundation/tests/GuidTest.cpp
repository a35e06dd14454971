/*
 * Checks TGUID from its text literal to its 16-byte form and back. The literal is usable in
 * constant expressions, so part of the checks run while compiling, and the shared Exemple then
 * serves the run-time tests.
 */
#include <gtest/gtest.h>

#include "foundation/noyau/Guid.h"

namespace {

constexpr TGUID Exemple = "{9F05F894-1D75-4419-9290-49726A62FAA8}"_guid;
// A wrong split of the literal into fields stops the build here.
static_assert(Exemple.D1 == 0x9F05F894u && Exemple.D2 == 0x1D75 && Exemple.D3 == 0x4419);
static_assert(Exemple.D4[0] == 0x92 && Exemple.D4[7] == 0xA8);

TEST(Guid, PrintsUpperCaseBracedForm) {
  constexpr TGUID g = "{6d833844-7b19-415a-8a8e-41181cdf1b18}"_guid;
  EXPECT_EQ(g.ToString(), QStringLiteral("{6D833844-7B19-415A-8A8E-41181CDF1B18}"));
  EXPECT_EQ(TGUID::TryParse(g.ToString()), g);
}

TEST(Guid, TravelsWithFirstThreeFieldsLittleEndian) {
  // D1, D2 and D3 are stored lowest byte first, so 0x9F05F894 becomes 94 F8 05 9F; the eight bytes
  // of D4 keep their written order.
  const auto b = Exemple.VersOctets();
  const uint8_t attendu[16] = {0x94, 0xF8, 0x05, 0x9F, 0x75, 0x1D, 0x19, 0x44,
                               0x92, 0x90, 0x49, 0x72, 0x6A, 0x62, 0xFA, 0xA8};
  EXPECT_TRUE(std::equal(b.begin(), b.end(), attendu));
  EXPECT_EQ(TGUID::DepuisOctets(b.data()), Exemple);
}

TEST(Guid, RejectsMalformedText) {
  // The last three have one digit too few, a letter that is not hexadecimal, and a plus sign in
  // place of a dash.
  for (const char* texte : {"", "{}", "{9F05F894-1D75-4419-9290-49726A62FAA}", "{9F05F894-1D75-4419-9290-49726A62FAAZ}",
                            "{9F05F894+1D75-4419-9290-49726A62FAA8}"})
    EXPECT_FALSE(TGUID::TryParse(QString::fromLatin1(texte)).has_value()) << texte;
  // The braces are optional when reading.
  EXPECT_EQ(TGUID::TryParse(QStringLiteral("9F05F894-1D75-4419-9290-49726A62FAA8")), Exemple);
}

TEST(Guid, EmptyGuidIsVide) {
  EXPECT_TRUE(TGUID{}.EstVide());
  EXPECT_FALSE(Exemple.EstVide());
}

}  // namespace
