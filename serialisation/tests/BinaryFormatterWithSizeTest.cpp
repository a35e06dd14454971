// Size prefixes and nested elements of the sized binary formatter.

#include <gtest/gtest.h>

#include "ObjetsEssai.h"

namespace {

using TSized = TFormatterMemoire<TBinaryFormatterWithSize>;

// Each value is written as a 4-byte size followed by its bytes, so the long word takes 8 bytes and
// the word 6. The first LireWord meets size 4, returns -1, leaves w at 99 and still moves past the
// 4 data bytes. That skip is what lets the second call start on a size prefix and return 6.
TEST(BinaryFormatterWithSize, UneTailleInattendueSansExceptionsSauteLaValeur) {
  TSized f(false);
  f->EcrireLongWord(0x01020304);
  f->EcrireWord(7);
  f.Relire();
  uint16_t w = 99;
  EXPECT_EQ(f->LireWord(w), -1);  // size 4 found, 2 expected
  EXPECT_EQ(w, 99);
  EXPECT_EQ(f->LireWord(w), 6);
  EXPECT_EQ(w, 7);
}

TEST(BinaryFormatterWithSize, UneTailleInattendueAvecExceptionsLeve) {
  TSized f(true);
  f->EcrireLongWord(1);
  f.Relire();
  uint16_t w = 0;
  EXPECT_THROW(f->LireWord(w), EReadError);
}

// A negative size, or a size past the end, would move the reader backwards
// or out of the stream: an error with or without exceptions.
TEST(BinaryFormatterWithSize, UneTailleNegativeOuTropGrandeEstUneErreur) {
  // The prefixes are little-endian: the first reads as -4, the second as 16 with only 2 bytes
  // behind it.
  const QByteArray cas[] = {Octets({0xFC, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4}), Octets({0x10, 0, 0, 0, 1, 2})};
  for (const QByteArray& flux : cas) {
    TSized f(false, flux);
    uint16_t w = 0;
    EXPECT_THROW(f->LireWord(w), EReadError);
    // The reader has consumed the prefix and nothing else when the exception leaves.
    EXPECT_EQ(f.Flux()->pos(), 4);
  }
}

TEST(BinaryFormatterWithSize, TroisNiveauxDElementsSeFermentDansLOrdre) {
  TSized f;
  EXPECT_EQ(f->FinEcritureElement(), -1);
  f->DebutEcritureElement(QStringLiteral("A"));
  f->EcrireByte(1);
  f->DebutEcritureElement(QStringLiteral("B"));
  f->DebutEcritureElement(QStringLiteral("C"));
  f->EcrireByte(3);
  EXPECT_EQ(f->Profondeur(), 3);
  // Closing an element returns its own 4-byte prefix plus its content, and that total counts as
  // content of the parent. C holds one Byte of 5 bytes and returns 9, B holds C and returns 13, A
  // holds 5 + 13 + 5 = 23 and returns 27.
  EXPECT_EQ(f->FinEcritureElement(), 4 + 5);
  EXPECT_EQ(f->FinEcritureElement(), 4 + 9);
  f->EcrireByte(2);
  EXPECT_EQ(f->FinEcritureElement(), 4 + 5 + 13 + 5);
  EXPECT_EQ(f->FinEcritureElement(), -1);
  EXPECT_EQ(f.Ecrit().toHex(' '), Octets({23, 0, 0, 0,      // A
                                          1,  0, 0, 0, 1,   // Byte 1
                                          9,  0, 0, 0,      // B
                                          5,  0, 0, 0,      // C
                                          1,  0, 0, 0, 3,   // Byte 3
                                          1,  0, 0, 0, 2})  // Byte 2
                                      .toHex(' '));

  f.Relire();
  uint8_t v = 0;
  f->DebutLectureElement(QStringLiteral("A"));
  f->LireByte(v);
  EXPECT_EQ(v, 1);
  f->DebutLectureElement(QStringLiteral("B"));
  f->DebutLectureElement(QStringLiteral("C"));
  f->LireByte(v);
  EXPECT_EQ(v, 3);
  f->FinLectureElement();
  f->FinLectureElement();
  f->LireByte(v);
  EXPECT_EQ(v, 2);
  // A has been read to its last byte here, hence 0; with no element left open the next call
  // returns -1, as on the writing side.
  EXPECT_EQ(f->FinLectureElement(), 0);
  EXPECT_EQ(f->FinLectureElement(), -1);
}

// A reader that does not know the end of an element still finds the next value.
TEST(BinaryFormatterWithSize, UnLecteurQuiSortTotDUnElementRetrouveLaSuite) {
  TSized f;
  f->DebutEcritureElement(QStringLiteral("Parametre"));
  f->EcrireInteger(1);
  f->EcrireString(QStringLiteral("inconnu du lecteur"));
  f->EcrireGUID("{5449CB8D-ED4A-4D07-BB78-D8E2E1175E9C}"_guid);
  f->FinEcritureElement();
  f->EcrireInteger(42);
  f.Relire();
  int32_t v = 0;
  f->DebutLectureElement(QStringLiteral("Parametre"));
  f->LireInteger(v);
  // The string and the GUID are still unread. Closing must jump over them by the size of the
  // element, or the next LireInteger would take the string's prefix for its own.
  f->FinLectureElement();
  f->LireInteger(v);
  EXPECT_EQ(v, 42);
}

// The prefix announces 4096 bytes and 3 follow. The error is raised even with exceptions off, and
// before the element counts as open, so the depth stays at 0.
TEST(BinaryFormatterWithSize, UnElementAnnonceAuDelaDuFluxEstRefuse) {
  TSized f(false, Octets({0x00, 0x10, 0, 0, 1, 2, 3}));
  EXPECT_THROW(f->DebutLectureElement(QStringLiteral("E")), EReadError);
  EXPECT_EQ(f->Profondeur(), 0);
}

TEST(BinaryFormatterWithSize, UnBlocDOctetsPorteSaTaille) {
  TSized f;
  const char octets[] = {9, 8, 7};
  EXPECT_EQ(f->EcrireOctets(octets, 3), 7);
  EXPECT_EQ(f.Ecrit(), Octets({3, 0, 0, 0, 9, 8, 7}));
  f.Relire();
  char lus[3] = {};
  EXPECT_EQ(f->LireOctets(lus, 3), 7);
  EXPECT_EQ(QByteArray(lus, 3), Octets({9, 8, 7}));
}

}  // namespace
