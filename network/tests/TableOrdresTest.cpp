/*
 * Checks the table that links an order's code to its name, its size bounds and its handler. The
 * tests declare orders in a table of their own, copy an entry out with ChercherOrdre, then check
 * its bounds or pass it to AppelerTraitement, which is static and needs only that entry.
 */
#include <gtest/gtest.h>

#include "network/ordres/CodesOrdres.h"
#include "network/ordres/TableOrdres.h"

namespace {

// Builds a handler with a fixed answer. The lambda copies the pointer, not the counter, so the
// counter must outlive the table's entry.
TypeTraitementOrdre Repondre(bool reponse, int* appels = nullptr) {
  return [=](const sockaddr_in&, const TypeInfosEchange&, uint32_t, const void*, uint32_t) {
    if (appels) ++*appels;
    return reponse;
  };
}

TEST(TableOrdres, LesBornesAuDessusDeLaLimiteSontAbaissees) {
  TXiOrdreReseau table;
  ASSERT_TRUE(table.DeclarerOrdre(0x70003, "CM_ENVOYER_OrdreReseau", 277, uint32_t(-1), nullptr));
  // Both bounds exceed the limit, the minimum by just one byte, so both come down to 0x0C800000,
  // that is 209,715,200 bytes.
  ASSERT_TRUE(table.DeclarerOrdre(0x99, "GRAND", 0x0C800001, 0xFFFFFFF0, nullptr));
  TypeOrdreReseau o;
  ASSERT_TRUE(table.ChercherOrdre(0x70003, o));
  EXPECT_EQ(o.TailleMin, 277u);
  EXPECT_EQ(o.TailleMax, CodesOrdres::TailleMaxOrdre);
  ASSERT_TRUE(table.ChercherOrdre(0x99, o));
  EXPECT_EQ(o.TailleMin, 0x0C800000u);
  EXPECT_EQ(o.TailleMax, 0x0C800000u);
  EXPECT_EQ(table.TailleMaxDeclaree(), 0x0C800000u);
}

TEST(TableOrdres, UnCodeNeSeDeclareQuUneFois) {
  TXiOrdreReseau table;
  ASSERT_TRUE(table.DeclarerOrdre(3, "CM_DEMANDER_HOST", 0, 0, nullptr));
  EXPECT_FALSE(table.DeclarerOrdre(3, "AUTRE", 1, 2, nullptr));
  // The refused declaration changes nothing: the first name stays and the table still has one
  // entry.
  EXPECT_EQ(table.GetNomOrdre(3), "CM_DEMANDER_HOST");
  EXPECT_EQ(table.NombreArticles(), 1u);
}

TEST(TableOrdres, NomDUnCodeNonDeclareEnHexadecimal) {
  TXiOrdreReseau table;
  EXPECT_EQ(table.GetNomOrdre(0x70003), "70003");
  // The hexadecimal form is lower case, with no prefix and no leading zeros.
  EXPECT_EQ(table.GetNomOrdre(0xA0001), "a0001");
  TypeOrdreReseau o;
  EXPECT_FALSE(table.ChercherOrdre(0x70003, o));
  table.DeclarerOrdre(0x70003, "CM_ENVOYER_OrdreReseau", 277, uint32_t(-1), nullptr);
  EXPECT_EQ(table.GetNomOrdre(0x70003), "CM_ENVOYER_OrdreReseau");
}

TEST(TableOrdres, BornesExactesAccepteesUnOctetDeTropRefuse) {
  TXiOrdreReseau table;
  table.DeclarerOrdre(0x40101, "CM_DEMANDER_IDENTIFICATION", 1, 501, nullptr);
  TypeOrdreReseau o;
  ASSERT_TRUE(table.ChercherOrdre(0x40101, o));
  const struct {
    uint32_t taille;
    // Both bounds are inclusive: 1 and 501 pass, 0 and 502 do not.
    bool accepte;
  } cas[] = {{0, false}, {1, true}, {501, true}, {502, false}};
  for (const auto& c : cas) EXPECT_EQ(o.TailleAcceptee(c.taille), c.accepte) << c.taille;
}

TEST(TableOrdres, TraitementAbsentOuQuiLeveDonneFaux) {
  TXiOrdreReseau table;
  int appels = 0;
  table.DeclarerOrdre(1, "SANS", 0, 10, nullptr);
  table.DeclarerOrdre(2, "VRAI", 0, 10, Repondre(true, &appels));
  table.DeclarerOrdre(4, "LEVE", 0, 10,
                      [](const sockaddr_in&, const TypeInfosEchange&, uint32_t, const void*, uint32_t) -> bool {
                        // The exception must not leave AppelerTraitement; the caller sees false,
                        // just as it does for an order without a handler.
                        throw Exception("boum");
                      });
  const sockaddr_in adresse{};
  TypeOrdreReseau o;
  ASSERT_TRUE(table.ChercherOrdre(1, o));
  EXPECT_FALSE(TXiOrdreReseau::AppelerTraitement(o, adresse, {}, nullptr, 0));
  ASSERT_TRUE(table.ChercherOrdre(2, o));
  EXPECT_TRUE(TXiOrdreReseau::AppelerTraitement(o, adresse, {}, nullptr, 0));
  EXPECT_EQ(appels, 1);
  ASSERT_TRUE(table.ChercherOrdre(4, o));
  EXPECT_FALSE(TXiOrdreReseau::AppelerTraitement(o, adresse, {}, nullptr, 0));
}

}  // namespace
