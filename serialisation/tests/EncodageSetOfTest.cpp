/*
 * Checks the text form of a set of bytes in both directions. The first table encodes each set,
 * compares the text, then decodes it back to the same set. The second feeds the decoder
 * hand-written texts, valid or not, and compares both its result and the set it leaves behind.
 */
#include <gtest/gtest.h>

#include "foundation/tests/ImpressionQt.h"
#include "serialisation/options/EncodageSetOf.h"

namespace {

TypeByteSet EnsembleSetOf(std::initializer_list<int> elements) {
  TypeByteSet s;
  for (int e : elements) s.Inclure(uint8_t(e));
  return s;
}

TEST(EncodageSetOf, Encodage) {
  TypeByteSet plein;
  // The counter is an int: a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int e = 0; e < 256; ++e) plein.Inclure(uint8_t(e));
  struct Cas {
    TypeByteSet ensemble;
    const char* texte;
  };
  const Cas cas[] = {{EnsembleSetOf({}), "[]"},
                     {EnsembleSetOf({1, 3, 4, 5}), "[1,3..5]"},
                     {EnsembleSetOf({0, 1, 2, 255}), "[0..2,255]"},
                     {EnsembleSetOf({7}), "[7]"},
                     {EnsembleSetOf({254, 255}), "[254..255]"},
                     {plein, "[0..255]"}};
  for (const Cas& c : cas) {
    QString texte;
    EXPECT_TRUE(TEncodageSetOf::EncoderSetOfEnCHaine(texte, c.ensemble));
    EXPECT_EQ(texte, c.texte);
    TypeByteSet relu;
    EXPECT_TRUE(TEncodageSetOf::DecoderChaineEnSetOf(texte, relu));
    EXPECT_EQ(relu, c.ensemble) << c.texte;
  }
}

TEST(EncodageSetOf, Decodage) {
  struct Cas {
    const char* texte;
    bool valide;
    TypeByteSet attendu;  // what is set, even on failure
  };
  const Cas cas[] = {
      {"[ 1, 3..5]", true, EnsembleSetOf({1, 3, 4, 5})},
      {" \t[2]\r\n", true, EnsembleSetOf({2})},
      {"[]", true, EnsembleSetOf({})},
      {"[ ]", true, EnsembleSetOf({})},
      {"[5..3]", true, EnsembleSetOf({})},
      {"[256,257]", true, EnsembleSetOf({0, 1})},  // low 8 bits
      {"[$10]", true, EnsembleSetOf({16})},
      {"1,2", false, EnsembleSetOf({})},
      {"[", false, EnsembleSetOf({})},
      {"[x]", false, EnsembleSetOf({})},
      {"[1,x,3]", false, EnsembleSetOf({1})},  // stops at the first bad item
      {"[1..2..3]", false, EnsembleSetOf({})},
      {"[1 , 2.. 3 ]", true, EnsembleSetOf({1, 2, 3})},
      {"[2 ..3]", false, EnsembleSetOf({})},  // a blank before ".." ends a number
  };
  for (const Cas& c : cas) {
    // The set starts with 100 in it, which no expected set contains, so a decoder that leaves its
    // target untouched fails the comparison. Even the refused "1,2" has to empty it.
    TypeByteSet s = EnsembleSetOf({100});
    EXPECT_EQ(TEncodageSetOf::DecoderChaineEnSetOf(QString::fromUtf8(c.texte), s), c.valide) << c.texte;
    EXPECT_EQ(s, c.attendu) << c.texte;
  }
}

}  // namespace
