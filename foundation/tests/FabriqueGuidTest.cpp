/*
 * Checks the text and hexadecimal forms of newly created GUIDs.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "foundation/noyau/FabriqueGuid.h"

namespace {

TEST(FabriqueGuid, TextFormsOfNewGuids) {
  // The fixed 4 and the [89AB] are the version and variant digits of a random GUID.
  const QRegularExpression texte("^\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}$");
  const QRegularExpression hexa("^[0-9A-F]{32}$");
  for (int i = 0; i < 20; ++i) {
    const QString g = TBRFactoryGUID::CreateGUID();
    EXPECT_TRUE(texte.match(g).hasMatch()) << g.toStdString();
    EXPECT_TRUE(TGUID::TryParse(g).has_value());
    EXPECT_TRUE(hexa.match(TBRFactoryGUID::CreateGUIDHexa()).hasMatch());
  }
  EXPECT_NE(TBRFactoryGUID::CreateTGUID(), TBRFactoryGUID::CreateTGUID());
}

TEST(FabriqueGuid, HexaFormKeepsTheMemoryOrder) {
  constexpr TGUID g = "{01234567-89AB-CDEF-0123-456789ABCDEF}"_guid;
  // The first three groups are stored low byte first, so 01234567 reads 67452301; the last eight
  // bytes keep their order.
  EXPECT_EQ(TBRFactoryGUID::EnHexa(g), "67452301AB89EFCD0123456789ABCDEF");
}

}  // namespace
