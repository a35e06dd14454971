// Short strings: sizes, stores, conversions, comparisons, and the type
// services that serialise and show them.

#include <gtest/gtest.h>

#include <functional>

#include "ObjetsEssai.h"
#include "serialisation/chainescourtes/ChainesCourtes.h"

namespace {

// Forges a string whose stored length may exceed its capacity, which the constructors prevent by
// cutting. The length field is a single byte in the Ansi types, so a value above 255 would wrap in
// the cast there.
template <class T>
T AvecLongueur(int longueur) {
  T chaine;
  chaine.FLongueur = decltype(chaine.FLongueur)(longueur);
  return chaine;
}

// Returns the message of the exception raised by Texte(), or a fixed marker when there is none, so
// that a length that is accepted can be checked with the same EXPECT_EQ as one that is refused.
template <class T>
QString MessageDe(const T& chaine) {
  try {
    (void)chaine.Texte();
  } catch (const Exception& e) {
    return e.Message();
  }
  return QStringLiteral("(pas d'erreur)");
}

// Goes through the comparator registered for the type, not through operator==. The two follow
// different rules on case and on damaged lengths.
template <class T>
int Comparer(const T& a, const T& b) {
  return ComparateurDuType(TypeInfoDe<T>(), sizeof(T))(&a, &b);
}

template <class T>
QString TexteDuType(const T& chaine) {
  return StringReprDuType(TypeInfoDe<T>(), sizeof(T))->ToStringRepr(&chaine);
}

// --- The sixteen types --------------------------------------------------------------

struct TCasType {
  const char* Nom;
  // The size the compiler gives the type, kept apart from the expected Taille so that both the C++
  // layout and the type description are checked against the same figure.
  int32_t TailleCpp;
  const TTypeInfo* Info;
  int32_t Taille;
};
// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the structure.
void PrintTo(const TCasType& cas, std::ostream* os) { *os << cas.Nom; }

template <class T>
TCasType Type(const char* nom, int32_t taille) {
  return {nom, int32_t(sizeof(T)), TypeInfoDe<T>(), taille};
}

class TypesChainesCourtes : public testing::TestWithParam<TCasType> {};

// Checks that the C++ type, its description and the expected size agree, then that the three
// services can be found from the description and the size. The assertions are fatal where later
// lines depend on them: a null Info would be dereferenced, and a missing field would make
// Champs[1] invalid.
TEST_P(TypesChainesCourtes, OntLeNomEtLaTailleDuFormat) {
  const TCasType& cas = GetParam();
  EXPECT_EQ(cas.TailleCpp, cas.Taille);
  ASSERT_NE(cas.Info, nullptr);
  EXPECT_EQ(cas.Info->Nom, QString::fromLatin1(cas.Nom));
  EXPECT_EQ(cas.Info->Taille, cas.Taille);
  EXPECT_EQ(cas.Info->Kind, TTypeKind::tkRecord);
  ASSERT_EQ(cas.Info->Champs.size(), 2);
  // The characters must start right where the length ends. Padding between the fields would shift
  // them and change the stored layout.
  EXPECT_EQ(cas.Info->Champs[1].Offset, cas.Info->Champs[0].Taille);
  EXPECT_NE(ComparateurDuType(cas.Info, cas.Taille), nullptr);
  EXPECT_NE(SerialiseurDuType(cas.Info, cas.Taille), nullptr);
  EXPECT_NE(StringReprDuType(cas.Info, cas.Taille), nullptr);
}

// A wide type takes 2 bytes of length plus 2 per character, an Ansi type 1 byte plus 1 per
// character: for capacity 30 that is 2 + 60 = 62 and 1 + 30 = 31. The final lambda turns Nom into
// the test name, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Seize, TypesChainesCourtes,
                         testing::Values(Type<TypeChaineCourte30>("TypeChaineCourte30", 62),
                                         Type<TypeChaineCourte31>("TypeChaineCourte31", 64),
                                         Type<TypeChaineCourte32>("TypeChaineCourte32", 66),
                                         Type<TypeChaineCourte40>("TypeChaineCourte40", 82),
                                         Type<TypeChaineCourte48>("TypeChaineCourte48", 98),
                                         Type<TypeChaineCourte50>("TypeChaineCourte50", 102),
                                         Type<TypeChaineCourte60>("TypeChaineCourte60", 122),
                                         Type<TypeChaineCourte128>("TypeChaineCourte128", 258),
                                         Type<TypeChaineCourte200>("TypeChaineCourte200", 402),
                                         Type<TypeChaineCourte255>("TypeChaineCourte255", 512),
                                         Type<TypeChaineCourte30Ansi>("TypeChaineCourte30Ansi", 31),
                                         Type<TypeChaineCourte31Ansi>("TypeChaineCourte31Ansi", 32),
                                         Type<TypeChaineCourte32Ansi>("TypeChaineCourte32Ansi", 33),
                                         Type<TypeChaineCourte40Ansi>("TypeChaineCourte40Ansi", 41),
                                         Type<TypeChaineCourte50Ansi>("TypeChaineCourte50Ansi", 51),
                                         Type<TypeChaineCourte255Ansi>("TypeChaineCourte255Ansi", 256)),
                         [](const testing::TestParamInfo<TCasType>& cas) { return std::string(cas.param.Nom); });

// --- Behaviours, one row each ------------------------------------------------------------

struct TCasChaine {
  // Becomes the end of the test name, with the same limits on its characters as the type names
  // above.
  const char* Nom;
  // Runs inside the body of the parameterised test, so a failed EXPECT is reported for this row.
  // An ASSERT would leave the lambda only.
  std::function<void()> Verifier;
};
void PrintTo(const TCasChaine& cas, std::ostream* os) { *os << cas.Nom; }

class CasChainesCourtes : public testing::TestWithParam<TCasChaine> {};

TEST_P(CasChainesCourtes, SeComportentCommeAttendu) { GetParam().Verifier(); }

INSTANTIATE_TEST_SUITE_P(
    Bords, CasChainesCourtes,
    testing::Values(
        TCasChaine{"TroisCentsCaracteresGardent255",
                   [] {
                     // Two letters show which end is kept: cutting 300 characters to 255 leaves
                     // the 200 a's and the first 55 b's. 255 is also the largest length the
                     // one-byte Ansi field can hold.
                     const QString texte = QString(200, u'a') + QString(100, u'b');
                     const TypeChaineCourte255 large(texte);
                     EXPECT_EQ(large.FLongueur, 255);
                     EXPECT_EQ(large.Texte(), texte.left(255));
                     const TypeChaineCourte255Ansi ansi(texte);
                     EXPECT_EQ(ansi.FLongueur, 255);
                     EXPECT_EQ(ansi.Texte(), texte.left(255));
                   }},
        TCasChaine{"StockagePlusCourtMetLaFinAZero",
                   [] {
                     TypeChaineCourte60 chaine(QStringLiteral("abcdef"));
                     EXPECT_TRUE(chaine == TypeChaineCourte60(QStringLiteral("abcdef")));
                     chaine = QStringLiteral("abc");
                     EXPECT_TRUE(chaine == TypeChaineCourte60(QStringLiteral("abc")));
                     // This place held 'd' from the longer text. Storing a shorter text has to
                     // clear what lies beyond the new length, not just lower FLongueur.
                     EXPECT_EQ(chaine.FCaracteres[3], 0);
                     TypeChaineCourte40Ansi ansi(QStringLiteral("abcdef"));
                     ansi = QStringLiteral("abc");
                     EXPECT_TRUE(ansi == TypeChaineCourte40Ansi(QStringLiteral("abc")));
                   }},
        TCasChaine{"EgaliteSensibleALaCasseLeComparateurNon",
                   [] {
                     const TypeChaineCourte50 minuscules(QStringLiteral("bonjour été"));
                     const TypeChaineCourte50 capitales(QStringLiteral("BONJOUR ÉTÉ"));
                     EXPECT_FALSE(minuscules == capitales);
                     EXPECT_FALSE(minuscules == QStringLiteral("BONJOUR ÉTÉ"));
                     EXPECT_TRUE(minuscules != QStringLiteral("BONJOUR ÉTÉ"));
                     EXPECT_TRUE(minuscules == QStringLiteral("bonjour été"));
                     // The comparator ignores case, accented letters included, so it can answer 0
                     // for strings that == tells apart. Don't use one to stand in for the other,
                     // for instance when looking for duplicates.
                     EXPECT_EQ(Comparer(minuscules, capitales), 0);
                     // A string that is the beginning of another sorts before it.
                     EXPECT_EQ(Comparer(minuscules, TypeChaineCourte50(QStringLiteral("bonjour étés"))), -1);
                     const TypeChaineCourte32Ansi ansi(QStringLiteral("été"));
                     EXPECT_FALSE(ansi == QStringLiteral("ÉTÉ"));
                     EXPECT_EQ(Comparer(ansi, TypeChaineCourte32Ansi(QStringLiteral("ÉTÉ"))), 0);
                   }},
        TCasChaine{"HorsWindows1252DevientLeRemplacement",
                   [] {
                     // Windows-1252 has one byte for é (E9) and for € (80) but none for the
                     // Chinese character, which is stored as a question mark. The loss is final:
                     // Texte() gives back the question mark.
                     const TypeChaineCourte255Ansi chaine(QStringLiteral("é€中x"));
                     EXPECT_EQ(chaine.Octets(), QByteArray("\xE9\x80?x"));
                     EXPECT_EQ(chaine.Texte(), QStringLiteral("é€?x"));
                   }},
        TCasChaine{"LongueurStockeeTropGrandeLeveLeMessage",
                   [] {
                     // Texte() refuses a stored length above the capacity, and the message carries
                     // both the length found and the name of the type, with a separate wording for
                     // Ansi.
                     EXPECT_EQ(MessageDe(AvecLongueur<TypeChaineCourte255>(300)),
                               QStringLiteral("Une chaîne courte de taille 300 ne peut être traitée en tant que "
                                              "TypeChaineCourte255"));
                     EXPECT_EQ(MessageDe(AvecLongueur<TypeChaineCourte50Ansi>(200)),
                               QStringLiteral("Une chaîne courte ANSI de taille 200 ne peut être traitée en tant que "
                                              "TypeChaineCourte50Ansi"));
                     // A length equal to the capacity is valid; the check must not refuse a full
                     // string.
                     EXPECT_EQ(MessageDe(AvecLongueur<TypeChaineCourte50Ansi>(50)), QStringLiteral("(pas d'erreur)"));
                   }},
        TCasChaine{"ComparateurEtTexteBornentUneLongueurEndommagee",
                   [] {
                     // Unlike Texte(), which throws, the comparator and the text service limit a
                     // damaged length to the capacity. With 65535 stored they read the 30
                     // characters present; following the length would take them far outside the
                     // object.
                     TypeChaineCourte30 large(QString(30, u'z'));
                     large.FLongueur = 65535;
                     EXPECT_EQ(TexteDuType(large), QString(30, u'z'));
                     EXPECT_EQ(Comparer(large, TypeChaineCourte30(QString(30, u'Z'))), 0);
                     TypeChaineCourte30Ansi ansi(QString(30, u'z'));
                     ansi.FLongueur = 255;
                     EXPECT_EQ(TexteDuType(ansi), QString(30, u'z'));
                     EXPECT_EQ(Comparer(ansi, TypeChaineCourte30Ansi(QString(30, u'z'))), 0);
                   }},
        TCasChaine{
            "TexteFormeStockeEnCoupant",
            [] {
              // FromStrinRepr writes through an untyped pointer, so the description and the size
              // must match the object passed: 64 and 32 are the sizes of these two types. Cutting
              // 40 characters to 31 still counts as success and returns true.
              TypeChaineCourte31 chaine;
              EXPECT_TRUE(
                  StringReprDuType(TypeInfoDe<TypeChaineCourte31>(), 64)->FromStrinRepr(&chaine, QString(40, u'q')));
              EXPECT_EQ(chaine.Texte(), QString(31, u'q'));
              TypeChaineCourte31Ansi ansi;
              EXPECT_TRUE(StringReprDuType(TypeInfoDe<TypeChaineCourte31Ansi>(), 32)
                              ->FromStrinRepr(&ansi, QStringLiteral("déjà")));
              EXPECT_EQ(TexteDuType(ansi), QStringLiteral("déjà"));
            }},
        TCasChaine{"ConversionsEtConcatenations",
                   [] {
                     const TypeChaineCourte128 large(QStringLiteral("TORDRE"));
                     const QString texte = large;
                     EXPECT_EQ(texte, QStringLiteral("TORDRE"));
                     EXPECT_EQ(QStringLiteral("<") + large + QStringLiteral(">"), QStringLiteral("<TORDRE>"));
                     const TypeChaineCourte40Ansi ansi(QStringLiteral("Zoé"));
                     // Going from Ansi to wide decodes the Windows-1252 bytes, so E9 becomes é
                     // again rather than being copied as a raw byte.
                     const TypeChaineCourte40 versLarge = ansi;
                     EXPECT_EQ(versLarge.Texte(), QStringLiteral("Zoé"));
                     // The bytes come out as Windows-1252, not UTF-8: three for this text, where
                     // UTF-8 would need four. DepuisOctets expects the same encoding back.
                     EXPECT_EQ(QByteArray(ansi), QByteArray("Zo\xE9"));
                     EXPECT_TRUE(TypeChaineCourte40Ansi::DepuisOctets(QByteArray("Zo\xE9")) == ansi);
                   }},
        TCasChaine{"DepuisChaineFixeAnsi",
                   [] {
                     // The first byte of a fixed string gives its length: 4 takes "café" and
                     // ignores the "xyz" that fills the rest. The literals are split because a
                     // hexadecimal escape goes on as long as hexadecimal digits follow, and would
                     // swallow the 'c' and 'a' after \x04, or the "ab" after \xC8.
                     TypeChaineCourte48 large;
                     large.DepuisChaineFixeAnsi(
                         QByteArray("\x04"
                                    "caf\xE9"
                                    "xyz"));
                     EXPECT_EQ(large.Texte(), QStringLiteral("café"));
                     // A length byte beyond the bytes given stops at them.
                     TypeChaineCourte50Ansi ansi;
                     ansi.DepuisChaineFixeAnsi(
                         QByteArray("\xC8"
                                    "ab"));
                     EXPECT_EQ(ansi.Texte(), QStringLiteral("ab"));
                   }}),
    [](const testing::TestParamInfo<TCasChaine>& cas) { return std::string(cas.param.Nom); });

// --- Serialisation through the type services ---------------------------------------------

template <class T>
QByteArray Serialise(T chaine) {
  // The service is one function for both directions, steered by the mode, and it takes a pointer
  // to the string. Here it works on the parameter's own copy.
  TFormatterMemoire<TBinaryFormatter> f;
  SerialiseurDuType(TypeInfoDe<T>(), sizeof(T))(TypeModeSerialisation::mSerialise, &chaine, f.Interface());
  return f.Ecrit();
}

// depart is the content before reading, so a test can see what a failed read leaves behind. The
// formatter is built with exceptions off, so a stream that is too short does not throw.
template <class T>
T Deserialise(const QByteArray& octets, T depart = T()) {
  TFormatterMemoire<TBinaryFormatter> f(false, octets);
  SerialiseurDuType(TypeInfoDe<T>(), sizeof(T))(TypeModeSerialisation::mDeserialise, &depart, f.Interface());
  return depart;
}

// Produces the reference bytes by writing the same text as an ordinary string. The tests below
// thus compare against the formatter itself and need not spell out its string layout.
QByteArray ChaineFormatter(const QByteArray& utf8) {
  TFormatterMemoire<TBinaryFormatter> f;
  f->EcrireString(QString::fromUtf8(utf8));
  return f.Ecrit();
}

// Both families must give the same bytes for the same text: the Ansi one is decoded before it is
// written, so its Windows-1252 bytes don't reach the stream.
TEST(SerialisationChainesCourtes, EcritLeTexteCommeUneChaineDuFormatter) {
  EXPECT_EQ(Serialise(TypeChaineCourte40(QStringLiteral("été"))).toHex(' '), ChaineFormatter("été").toHex(' '));
  EXPECT_EQ(Serialise(TypeChaineCourte40Ansi(QStringLiteral("été"))).toHex(' '), ChaineFormatter("été").toHex(' '));
}

// The cut must come before the length is stored. For the Ansi type, 260 put straight into the
// one-byte field would become 4 instead of 255. "Noël" is 5 bytes in UTF-8 and 4 once converted,
// so the capacity applies to characters and not to the bytes of the source text.
TEST(SerialisationChainesCourtes, RelitEnCoupantALaCapacite) {
  const QByteArray long300 = ChaineFormatter(QByteArray(300, 'k'));
  const auto large = Deserialise<TypeChaineCourte40>(long300);
  EXPECT_TRUE(large == TypeChaineCourte40(QString(40, u'k')));
  const auto ansi = Deserialise<TypeChaineCourte255Ansi>(ChaineFormatter(QByteArray(260, 'k')));
  EXPECT_TRUE(ansi == TypeChaineCourte255Ansi(QString(255, u'k')));
  EXPECT_EQ(Deserialise<TypeChaineCourte32Ansi>(ChaineFormatter("Noël")).Octets(), QByteArray("No\xEBl"));
}

// Two bytes are too few for a string, and the object must keep its earlier text rather than end up
// empty or half filled. The explicit size 2 keeps the zero byte, which a bare literal would lose.
TEST(SerialisationChainesCourtes, UneLectureCourteLaisseLaChaine) {
  const TypeChaineCourte60 depart(QStringLiteral("garde"));
  const auto lu = Deserialise<TypeChaineCourte60>(QByteArray("\x02\x00", 2), depart);
  EXPECT_TRUE(lu == depart);
}

// Writing is strict where the comparator is tolerant: a length of 33 for a capacity of 32 throws,
// so a damaged string is not passed on.
TEST(SerialisationChainesCourtes, UneLongueurEndommageeNEstPasEcrite) {
  EXPECT_THROW(Serialise(AvecLongueur<TypeChaineCourte32>(33)), Exception);
}

}  // namespace
