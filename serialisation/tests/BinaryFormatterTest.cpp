// The byte layouts of both binary formatters, value by value.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "ObjetsEssai.h"
#include "foundation/dates/DateTime.h"
#include "foundation/reflexion/InfosTypes.h"

namespace {

enum class TypeCouleur : uint8_t { Rouge, Vert, Bleu, Noir };  // highest value 3
// The pointer parameter only selects the overload for this enumeration; its value is not read. The
// static keeps one description at one address for all calls.
const TTypeInfo* InfoType(TypeCouleur*) {
  static const TTypeInfo info = DeclarerEnumeration<TypeCouleur>("TypeCouleur", {"Rouge", "Vert", "Bleu", "Noir"});
  return &info;
}

const TTypeInfo* TypeZeroNeuf() {
  static const TTypeInfo info = DeclarerIntervalle("TypeZeroNeuf", 0, 9);
  return &info;
}
// A set over 0 to 9 needs ten bits, hence the two bytes seen in the examples below.
const TTypeInfo* TypeEnsembleZeroNeuf() {
  static const TTypeInfo info = DeclarerEnsemble("TypeEnsembleZeroNeuf", TypeZeroNeuf());
  return &info;
}
using TEnsembleZeroNeuf = TEnsembleOctets<0, 9>;

// One writing action with the bytes expected from each formatter. Numbers are little-endian.
// AvecTaille puts a 4-byte size before a value, so the integer 1 becomes 4 then 1; a string
// already starts with its count of UTF-8 bytes and gets no second size. In a GUID the first three
// fields are byte-swapped and the last eight bytes keep their order.
struct TCasOctets {
  const char* Nom;
  std::function<void(IFormatter*)> Ecrire;
  QByteArray Simple;
  QByteArray AvecTaille;
};

void PrintTo(const TCasOctets& cas, std::ostream* os) { *os << cas.Nom; }

// The ten bytes of an extended are the 64-bit mantissa, then sign and exponent. For -2.5, that is
// 1.25 times 2: the mantissa's top byte is 0xA0, the exponent is 16383 + 1 = 0x4000, and the sign
// bit makes it 0xC000, stored as 00 C0.
class ExemplesBinaires : public testing::TestWithParam<TCasOctets> {};

// The same action runs on a fresh formatter of each class. Comparing hexadecimal text instead of
// raw bytes makes a mismatch readable.
TEST_P(ExemplesBinaires, DonnentLesOctetsExacts) {
  const TCasOctets& cas = GetParam();
  TFormatterMemoire<TBinaryFormatter> simple;
  cas.Ecrire(simple.Interface());
  EXPECT_EQ(simple.Ecrit().toHex(' '), cas.Simple.toHex(' '));
  TFormatterMemoire<TBinaryFormatterWithSize> avecTaille;
  cas.Ecrire(avecTaille.Interface());
  EXPECT_EQ(avecTaille.Ecrit().toHex(' '), cas.AvecTaille.toHex(' '));
}

// The worked examples, then the other value kinds.
INSTANTIATE_TEST_SUITE_P(
    Valeurs, ExemplesBinaires,
    testing::Values(
        TCasOctets{"BooleenVrai", [](IFormatter* f) { f->EcrireBool(true); }, Octets({1}), Octets({1, 0, 0, 0, 1})},
        TCasOctets{"EntierUn", [](IFormatter* f) { f->EcrireInteger(1); }, Octets({1, 0, 0, 0}),
                   Octets({4, 0, 0, 0, 1, 0, 0, 0})},
        TCasOctets{"ChaineAbc", [](IFormatter* f) { f->EcrireString(QStringLiteral("abc")); },
                   Octets({3, 0, 0, 0, 0x61, 0x62, 0x63}), Octets({3, 0, 0, 0, 0x61, 0x62, 0x63})},
        TCasOctets{"ElementAvecEntier",
                   [](IFormatter* f) {
                     // An element leaves no trace in the plain layout. With sizes it gets its own,
                     // covering all its content: 8 is the integer's 4-byte size plus its 4 bytes.
                     f->DebutEcritureElement(QStringLiteral("Element"));
                     f->EcrireInteger(1);
                     f->FinEcritureElement();
                   },
                   Octets({1, 0, 0, 0}), Octets({8, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0})},
        TCasOctets{"ChaineVide", [](IFormatter* f) { f->EcrireString(QString()); }, Octets({0, 0, 0, 0}),
                   Octets({0, 0, 0, 0})},
        TCasOctets{"ChaineNonAscii", [](IFormatter* f) { f->EcrireString(QStringLiteral("é€")); },
                   Octets({5, 0, 0, 0, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}), Octets({5, 0, 0, 0, 0xC3, 0xA9, 0xE2, 0x82, 0xAC})},
        TCasOctets{"Guid",
                   [](IFormatter* f) { f->EcrireGUID("{01234567-89AB-CDEF-0123-456789ABCDEF}"_guid); },
                   Octets({0x67, 0x45, 0x23, 0x01, 0xAB, 0x89, 0xEF, 0xCD, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}),
                   Octets({16, 0, 0, 0, 0x67, 0x45, 0x23, 0x01, 0xAB, 0x89, 0xEF, 0xCD, 0x01, 0x23, 0x45, 0x67, 0x89,
                           0xAB, 0xCD, 0xEF})},
        TCasOctets{"ExtendedUn", [](IFormatter* f) { f->EcrireExtended(1.0L); },
                   Octets({0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}),
                   Octets({10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F})},
        TCasOctets{"ExtendedMoinsDeuxEtDemi", [](IFormatter* f) { f->EcrireExtended(-2.5L); },
                   Octets({0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0}),
                   Octets({10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0})},
        TCasOctets{"DateHeure", [](IFormatter* f) { f->EcrireTDateTime(EncodeDateTime(2013, 2, 7, 12, 0, 0, 0)); },
                   // 41312.5 days since 1899-12-30
                   Octets({0, 0, 0, 0, 0x10, 0x2C, 0xE4, 0x40}), Octets({8, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x2C, 0xE4, 0x40})},
        TCasOctets{"Caractere", [](IFormatter* f) { f->EcrireChar(u'é'); }, Octets({0xE9, 0}), Octets({2, 0, 0, 0, 0xE9, 0})},
        TCasOctets{"ShortIntNegatif", [](IFormatter* f) { f->EcrireShortInt(-2); }, Octets({0xFE}), Octets({1, 0, 0, 0, 0xFE})},
        TCasOctets{"SmallInt", [](IFormatter* f) { f->EcrireSmallInt(-300); }, Octets({0xD4, 0xFE}),
                   Octets({2, 0, 0, 0, 0xD4, 0xFE})},
        TCasOctets{"Word", [](IFormatter* f) { f->EcrireWord(0xBEEF); }, Octets({0xEF, 0xBE}), Octets({2, 0, 0, 0, 0xEF, 0xBE})},
        TCasOctets{"Cardinal", [](IFormatter* f) { f->EcrireCardinal(0x80000001u); }, Octets({1, 0, 0, 0x80}),
                   Octets({4, 0, 0, 0, 1, 0, 0, 0x80})},
        TCasOctets{"Int64", [](IFormatter* f) { f->EcrireInt64(-2); }, Octets({0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
                   Octets({8, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
        TCasOctets{"Single", [](IFormatter* f) { f->EcrireSingle(1.0f); }, Octets({0, 0, 0x80, 0x3F}),
                   Octets({4, 0, 0, 0, 0, 0, 0x80, 0x3F})},
        TCasOctets{"Real", [](IFormatter* f) { f->EcrireReal(1.0); }, Octets({0, 0, 0, 0, 0, 0, 0xF0, 0x3F}),
                   Octets({8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F})},
        TCasOctets{"ClasseNil", [](IFormatter* f) { f->EcrireTClass(nullptr); }, Octets({3, 0, 0, 0, 'N', 'I', 'L'}),
                   Octets({3, 0, 0, 0, 'N', 'I', 'L'})},
        TCasOctets{"EnumerationParType",
                   [](IFormatter* f) {
                     // Although TypeCouleur is stored in one byte, its ordinal, 2 for Bleu, is
                     // written as a 4-byte integer.
                     const TypeCouleur c = TypeCouleur::Bleu;
                     f->Write(&c, TypeInfoDe<TypeCouleur>());
                   },
                   Octets({2, 0, 0, 0}), Octets({4, 0, 0, 0, 2, 0, 0, 0})},
        TCasOctets{"BooleenParType",
                   [](IFormatter* f) {
                     // Through its type information a bool is written like an enumeration, on 4
                     // bytes, whereas EcrireBool writes one. A value must therefore be read by the
                     // same route as it was written.
                     const bool b = true;
                     f->Write(&b, TypeInfoDe<bool>());
                   },
                   Octets({1, 0, 0, 0}), Octets({4, 0, 0, 0, 1, 0, 0, 0})},
        TCasOctets{"EnsembleParType",
                   [](IFormatter* f) {
                     // Element n is bit n % 8 of byte n / 8: 1 sets bit 1 of the first byte and 9
                     // sets bit 1 of the second, which gives 02 02.
                     TEnsembleZeroNeuf e;
                     e.Inclure(1);
                     e.Inclure(9);
                     f->Write(&e, TypeEnsembleZeroNeuf());
                   },
                   Octets({0x02, 0x02}), Octets({2, 0, 0, 0, 0x02, 0x02})},
        TCasOctets{"TableauDynamiqueParType",
                   [](IFormatter* f) {
                     // The element count comes first, then the elements. With sizes, the count and
                     // each element carry their own: (4 + 4) + 2 * (4 + 2) = 20 bytes, against 4 +
                     // 2 * 2 = 8 in the plain layout.
                     const std::vector<int16_t> tableau{1, -1};
                     f->Write(&tableau, TypeInfoDe<std::vector<int16_t>>());
                   },
                   Octets({2, 0, 0, 0, 1, 0, 0xFF, 0xFF}), Octets({4, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 2, 0, 0, 0, 0xFF, 0xFF})},
        TCasOctets{"FluxDOctets",
                   [](IFormatter* f) {
                     // EcrireFlux belongs to IBinaryFormatter, so it is reached by an interface
                     // query. Like a string, a stream starts with its byte count in both layouts
                     // and takes no further size.
                     QBuffer source;
                     source.setData(Octets({9, 8, 7}));
                     source.open(QIODevice::ReadOnly);
                     QueryInterfacePtr<IBinaryFormatter>(f)->EcrireFlux(&source);
                   },
                   Octets({3, 0, 0, 0, 9, 8, 7}), Octets({3, 0, 0, 0, 9, 8, 7})}),
    [](const testing::TestParamInfo<TCasOctets>& essai) { return std::string(essai.param.Nom); });

// Empty fixture: its parameter only names the formatter class, so that each test below runs once
// per class.
template <class F>
class RelectureBinaire : public testing::Test {};
using LesDeuxFormatters = testing::Types<TBinaryFormatter, TBinaryFormatterWithSize>;
TYPED_TEST_SUITE(RelectureBinaire, LesDeuxFormatters);

// Integers are taken at the ends of their ranges, where a wrong width or sign shows. The plain
// layout holds no types or names, so the reads must follow the order of the writes exactly.
TYPED_TEST(RelectureBinaire, RelitChaqueValeurEcrite) {
  TFormatterMemoire<TypeParam> f;
  const TGUID guid = "{47298CCE-EEB3-4DE8-9E02-82E05759F2D2}"_guid;
  const TDateTime date = EncodeDateTime(2013, 2, 7, 14, 5, 9, 0);
  const long double extended = 3.14159265358979323846L;
  f->EcrireBool(true);
  f->EcrireChar(u'Ω');
  f->EcrireShortInt(-128);
  f->EcrireSmallInt(-32768);
  f->EcrireLongInt(INT32_MIN);
  f->EcrireInt64(INT64_MIN);
  f->EcrireByte(255);
  f->EcrireWord(65535);
  f->EcrireLongWord(UINT32_MAX);
  f->EcrireSingle(-0.5f);
  f->EcrireDouble(1e-300);
  f->EcrireExtended(extended);
  f->EcrireTDateTime(date);
  f->EcrireString(QStringLiteral("Köln 😀"));
  f->EcrireGUID(guid);
  f.Relire();

  // Each variable starts with a value other than the one written, so a read that left it untouched
  // would fail the comparison.
  bool b = false;
  char16_t c = 0;
  int8_t si = 0;
  int16_t sm = 0;
  int32_t li = 0;
  int64_t i64 = 0;
  uint8_t by = 0;
  uint16_t w = 0;
  uint32_t lw = 0;
  float s = 0;
  double d = 0;
  long double e = 0;
  TDateTime dt = 0;
  QString texte;
  TGUID g;
  f->LireBool(b);
  f->LireChar(c);
  f->LireShortInt(si);
  f->LireSmallInt(sm);
  f->LireLongInt(li);
  f->LireInt64(i64);
  f->LireByte(by);
  f->LireWord(w);
  f->LireLongWord(lw);
  f->LireSingle(s);
  f->LireDouble(d);
  f->LireExtended(e);
  f->LireTDateTime(dt);
  f->LireString(texte);
  f->LireGUID(g);
  EXPECT_TRUE(b);
  EXPECT_EQ(c, u'Ω');
  EXPECT_EQ(si, -128);
  EXPECT_EQ(sm, -32768);
  EXPECT_EQ(li, INT32_MIN);
  EXPECT_EQ(i64, INT64_MIN);
  EXPECT_EQ(by, 255);
  EXPECT_EQ(w, 65535);
  EXPECT_EQ(lw, UINT32_MAX);
  EXPECT_EQ(s, -0.5f);
  EXPECT_EQ(d, 1e-300);
  EXPECT_EQ(e, extended);
  EXPECT_EQ(dt, date);
  EXPECT_EQ(texte, QStringLiteral("Köln 😀"));
  EXPECT_EQ(g, guid);
  // The reads consumed exactly what was written: no byte is left over.
  EXPECT_EQ(f.Flux()->pos(), f.Flux()->size());
}

TYPED_TEST(RelectureBinaire, RelitLesValeursParInformationDeType) {
  TFormatterMemoire<TypeParam> f;
  const int32_t negatif = -123456;
  const TypeCouleur couleur = TypeCouleur::Noir;
  TEnsembleZeroNeuf ensemble;
  // 0 and 8 fall in different bytes of the set, so both bytes have to survive.
  ensemble.Inclure(0);
  ensemble.Inclure(8);
  const QList<QString> textes{QStringLiteral("un"), QString(), QStringLiteral("trois")};
  const TClass classe = TObjetEssai::ClasseStatique();
  // The test classes are registered before the class reference is written and read back; a class
  // travels as text, as the "NIL" example shows for a null one.
  EnregistrerClassesEssai();
  f->Write(&negatif, TypeInfoDe<int32_t>());
  f->Write(&couleur, TypeInfoDe<TypeCouleur>());
  f->Write(&ensemble, TypeEnsembleZeroNeuf());
  f->Write(&textes, TypeInfoDe<QList<QString>>());
  f->Write(&classe, TypeInfoDe<TClass>());
  f.Relire();
  int32_t entier = 0;
  TypeCouleur c = TypeCouleur::Rouge;
  TEnsembleZeroNeuf e;
  // Starts non-empty to show that Read replaces the content of the list instead of adding to it.
  QList<QString> t{QStringLiteral("ancien")};
  TClass cl = nullptr;
  f->Read(&entier, TypeInfoDe<int32_t>());
  f->Read(&c, TypeInfoDe<TypeCouleur>());
  f->Read(&e, TypeEnsembleZeroNeuf());
  f->Read(&t, TypeInfoDe<QList<QString>>());
  f->Read(&cl, TypeInfoDe<TClass>());
  EXPECT_EQ(entier, negatif);
  EXPECT_EQ(c, TypeCouleur::Noir);
  EXPECT_EQ(e, ensemble);
  EXPECT_EQ(t, textes);
  EXPECT_EQ(cl, classe);
}

TEST(BinaryFormatter, UneLongueurNegativeOuNulleSeLitChaineVide) {
  // The counts are -1, the lowest 32-bit integer and 0. The byte 7 behind them shows where reading
  // stopped.
  for (const QByteArray& compte : {Octets({0xFF, 0xFF, 0xFF, 0xFF}), Octets({0, 0, 0, 0x80}), Octets({0, 0, 0, 0})}) {
    TFormatterMemoire<TBinaryFormatter> f(true, compte + Octets({7}));
    QString texte = QStringLiteral("avant");
    // The answer is the number of bytes consumed, here just the count. The previous text must be
    // gone, not merely left alone.
    EXPECT_EQ(f->LireString(texte), 4);
    EXPECT_TRUE(texte.isEmpty());
    uint8_t suivant = 0;
    f->LireByte(suivant);
    EXPECT_EQ(suivant, 7);
  }
}

// The first constructor argument chooses how a short read is reported: true raises EReadError,
// false answers -1 and leaves the variable as it was. Two bytes are there where an integer needs
// four.
TEST(BinaryFormatter, UneLecturecourteLeveOuRendMoinsUn) {
  TFormatterMemoire<TBinaryFormatter> avec(true, Octets({1, 2}));
  int32_t v = 99;
  EXPECT_THROW(avec->LireInteger(v), EReadError);
  TFormatterMemoire<TBinaryFormatter> sans(false, Octets({1, 2}));
  EXPECT_EQ(sans->LireInteger(v), -1);
  EXPECT_EQ(v, 99);
}

// Strings read from memory: to the stream's last byte, one after another,
// and a count cut short (the position then left where the count began).
TEST(BinaryFormatter, LesChainesEnMemoireSeLisentJusquAuDernierOctet) {
  TFormatterMemoire<TBinaryFormatter> f(true, Octets({3, 0, 0, 0, 'a', 'b', 'c', 2, 0, 0, 0, 0xC3, 0xA9, 1, 0}));
  QString texte;
  // 4 bytes of count plus 3 of text; the next string takes 4 + 2, its single character being two
  // bytes in UTF-8. That puts the position at 13, with only two bytes left for a third count.
  EXPECT_EQ(f->LireString(texte), 7);
  EXPECT_EQ(texte, QStringLiteral("abc"));
  EXPECT_EQ(f->LireString(texte), 6);
  EXPECT_EQ(texte, QStringLiteral("\u00e9"));
  EXPECT_EQ(f.Flux()->pos(), 13);
  EXPECT_THROW(f->LireString(texte), EReadError);
  TFormatterMemoire<TBinaryFormatter> sans(false, Octets({1, 0}));
  texte = QStringLiteral("avant");
  EXPECT_EQ(sans->LireString(texte), -1);
  // Unlike the integer of the previous test, which keeps its value, the text is emptied when the
  // read fails.
  EXPECT_TRUE(texte.isEmpty());
}

// A length read from a stream is checked before anything is allocated.
TEST(BinaryFormatter, UneLongueurAuDelaDuFluxEstRefuseeAvantAllocation) {
  const QByteArray cas[] = {
      Octets({0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b'}),  // 2 GiB announced, 2 bytes there
      Octets({4, 0, 0, 0, 'a', 'b'}),
  };
  for (const QByteArray& flux : cas) {
    // An impossible length raises in both modes: the flag that turns a short read into -1 does not
    // apply here.
    for (bool lever : {true, false}) {
      TFormatterMemoire<TBinaryFormatter> f(lever, flux);
      QString texte;
      EXPECT_THROW(f->LireString(texte), EReadError);
      // LireString has already moved the position, so the stream is rewound for LireFlux to meet
      // the same count.
      f.Relire();
      QBuffer cible;
      cible.open(QIODevice::WriteOnly);
      EXPECT_THROW(f->LireFlux(&cible), EReadError);
      // Refused before any copying: the target has not even received the two bytes that were
      // there.
      EXPECT_EQ(cible.size(), 0);
    }
  }
}

TEST(BinaryFormatter, UnNombreDElementsAuDelaDuFluxEstRefuse) {
  // Announces 0x0FFFFFFF, or 268,435,455 elements, over four remaining bytes, room for a single
  // int32.
  TFormatterMemoire<TBinaryFormatter> f(true, Octets({0xFF, 0xFF, 0xFF, 0x0F, 1, 0, 0, 0}));
  std::vector<int32_t> t;
  EXPECT_THROW(f->Read(&t, TypeInfoDe<std::vector<int32_t>>()), EReadError);
  EXPECT_TRUE(t.empty());
  // A count of -1 is an error for an array, whereas a string with the same count reads as empty.
  TFormatterMemoire<TBinaryFormatter> negatif(true, Octets({0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_THROW(negatif->Read(&t, TypeInfoDe<std::vector<int32_t>>()), EReadError);
}

TEST(BinaryFormatter, EnumerationHorsBornesRefusee) {
  // A plain byte stands in for the enumeration, which has the same size; Write sees only an
  // address and the type information, so the bounds check has to come from the latter.
  const uint8_t cinq = 5;  // TypeCouleur's highest value is 3
  TFormatterMemoire<TBinaryFormatter> ecriture;
  try {
    ecriture->Write(&cinq, TypeInfoDe<TypeCouleur>());
    FAIL() << "ERangeError attendue";
  } catch (const ERangeError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Erreur d'écriture dans le flux"));
  }
  // Raising is off, yet a value outside the enumeration still throws: the flag concerns short
  // reads, not invalid content.
  TFormatterMemoire<TBinaryFormatter> lecture(false, Octets({5, 0, 0, 0}));
  TypeCouleur c = TypeCouleur::Rouge;
  try {
    lecture->Read(&c, TypeInfoDe<TypeCouleur>());
    FAIL() << "ERangeError attendue";
  } catch (const ERangeError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Erreur de lecture du flux"));
  }
  // The check comes before the assignment, so the variable keeps its former value.
  EXPECT_EQ(c, TypeCouleur::Rouge);
}

TEST(BinaryFormatter, EnsembleHorsBornesRefuse) {
  TEnsembleZeroNeuf e;
  // Two bytes have room for elements 0 to 15 but the type stops at 9. Bit 2 of the second byte is
  // 8 + 2 = 10, the first element out of range, and both directions refuse it.
  e.Octets[1] = 0x04;  // bit 10
  TFormatterMemoire<TBinaryFormatter> avec;
  EXPECT_THROW(avec->Write(&e, TypeEnsembleZeroNeuf()), ERangeError);
  TFormatterMemoire<TBinaryFormatter> lecture(true, Octets({0x00, 0x04}));
  EXPECT_THROW(lecture->Read(&e, TypeEnsembleZeroNeuf()), ERangeError);
}

TEST(BinaryFormatter, TableauSansInformationsDeTypePourSesElements) {
  // A local type for which no type information is declared; the array itself still has a
  // description, whose element type is unknown.
  struct TSansInfo {
    int x;
  };
  std::vector<TSansInfo> t(1);
  const TTypeInfo* type = TypeInfoDe<std::vector<TSansInfo>>();
  TFormatterMemoire<TBinaryFormatter> f;
  try {
    f->Write(&t, type);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(
        e.Message(),
        QStringLiteral("Les éléments d'un tableau de type TArray<?> n'ont pas d'informations de type à l'exécution"));
  }
  // The refusal comes before any output, so not even the element count is left in the stream.
  EXPECT_EQ(f.Ecrit().size(), 0);
}

// A GUID has its own methods, EcrireGUID and LireGUID, but described by type information it is a
// record, a kind that the generic Write and Read do not handle.
TEST(BinaryFormatter, TypeNonPrisEnChargeNommeLeFormatterEtLeGenre) {
  TFormatterMemoire<TBinaryFormatter> f;
  const TGUID g;
  try {
    f->Write(&g, TypeInfoDe<TGUID>());
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("TBinaryFormatter.Write () ne sait pas écrire une donnée de type tkRecord"));
  }
  TGUID lu;
  try {
    f->Read(&lu, TypeInfoDe<TGUID>());
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("TBinaryFormatter.Read () ne sait pas lire une donnée de type tkRecord"));
  }
}

TEST(BinaryFormatter, LesValeursExtendedParticulieresSeRelisent) {
  const long double valeurs[] = {0.0L,
                                 -0.0L,
                                 std::numeric_limits<long double>::denorm_min(),
                                 std::numeric_limits<long double>::max(),
                                 std::numeric_limits<long double>::infinity(),
                                 -std::numeric_limits<long double>::infinity()};
  for (long double v : valeurs) {
    TFormatterMemoire<TBinaryFormatter> f;
    f->EcrireExtended(v);
    f.Relire();
    // Starts at 1, which is none of the values tested.
    long double lu = 1;
    f->LireExtended(lu);
    EXPECT_EQ(lu, v);
    // -0.0 and 0.0 compare equal, so only the sign bit tells whether the sign was kept.
    EXPECT_EQ(std::signbit(lu), std::signbit(v));
  }
  // NaN is handled apart because it is unequal to everything, itself included; only isnan can
  // recognise it.
  TFormatterMemoire<TBinaryFormatter> f;
  f->EcrireExtended(std::numeric_limits<long double>::quiet_NaN());
  f.Relire();
  long double lu = 0;
  f->LireExtended(lu);
  EXPECT_TRUE(std::isnan(lu));
}

}  // namespace
