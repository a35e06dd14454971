// The comparers, serialisers and text forms found for each type.

#include <gtest/gtest.h>

#include <cstring>

#include "RecordsEssai.h"
#include "foundation/dates/DateTime.h"
#include "foundation/reflexion/ServicesTypes.h"

namespace {

// Looks at the length alone, so two different texts of equal size compare as 0. The tests mostly
// need its address, to tell which comparer was selected.
int ComparerParLongueur(const void* a, const void* b) {
  const auto la = static_cast<const QString*>(a)->size(), lb = static_cast<const QString*>(b)->size();
  return la < lb ? -1 : (lb < la ? 1 : 0);
}
struct TComparerLongueur : TComparerDecl {
  static TComparateur_ GetComparateur() { return &ComparerParLongueur; }
};
// The rival comparer on TypeCode, declared second so that a lookup taking the last attribute would
// be noticed.
struct TComparerCasse : TComparerDecl {
  static TComparateur_ GetComparateur() { return &TBaseComparer::ComparerString; }
};
class TReprMajuscules : public TStringReprDecl {
 public:
  QString ToStringRepr(const void* c) const override { return static_cast<const QString*>(c)->toUpper(); }
};
// The attribute receives the address of this object and the test expects the same address back, so
// it has to live as long as the type information.
const TReprMajuscules g_reprMajuscules;

struct TypeCode {
  QString Valeur;
  static const TTypeInfo* InfoType() {
    // Built once, at the first call. The order of the attributes matters: the comparer by length
    // must precede the other for the test of the first attribute.
    static const TTypeInfo info = TDeclarationEnregistrement<TypeCode>("TypeCode")
                                      .Champ("Valeur", &TypeCode::Valeur)
                                      .Attribut(DefaultStringRepr(&g_reprMajuscules))
                                      .Attribut(DefaultComparer<TComparerLongueur>())
                                      .Attribut(DefaultComparer<TComparerCasse>())
                                      .Terminer();
    return &info;
  }
};
// The uint16_t base makes this enumeration two bytes wide, the case set against the one-byte
// TypeJour.
enum class TypeLarge : uint16_t { A, B };
// The pointer is unnamed and unused; its type alone selects this overload.
const TTypeInfo* InfoType(TypeLarge*) {
  static const TTypeInfo info = DeclarerEnumeration<TypeLarge>("TypeLarge", {"A", "B"});
  return &info;
}

TEST(ServicesTypes, RienPourUneInformationDeTypeAbsente) {
  // Without type information the size of 4 is not enough to choose a service, so each lookup gives
  // null.
  EXPECT_EQ(ComparateurDuType(nullptr, 4), nullptr);
  EXPECT_EQ(SerialiseurDuType(nullptr, 4), nullptr);
  EXPECT_EQ(StringReprDuType(nullptr, 4), nullptr);
}

TEST(ServicesTypes, TypesDeBaseParLaTableDeCreation) {
  // Functions are compared by address, so a different comparer with the same results would fail
  // here. The date type, for instance, must get ComparerDate and not the general ComparerReal.
  EXPECT_EQ(ComparateurDuType(TypesBase::Cardinal(), 4), &TBaseComparer::ComparerCardinal);
  EXPECT_EQ(ComparateurDuType(TypesBase::DateTime(), 8), &TBaseComparer::ComparerDate);
  EXPECT_EQ(ComparateurDuType(TypesBase::Double(), 8), &TBaseComparer::ComparerReal);
  EXPECT_EQ(ComparateurDuType(TypesBase::Char(), 2), &TBaseComparer::ComparerChar);
  EXPECT_EQ(ComparateurDuType(TypesBase::Guid(), 16), &TBaseComparer::ComparerTGUID);
  EXPECT_EQ(SerialiseurDuType(TypesBase::DateTime(), 8), &TBaseSerialiseur::SerialiserTDateTime);
  EXPECT_EQ(SerialiseurDuType(TypesBase::String(), 4), &TBaseSerialiseur::SerialiserString);
  // Having a comparer does not imply having a serialiser: the GUID has the first and not the
  // second.
  EXPECT_EQ(SerialiseurDuType(TypesBase::Guid(), 16), nullptr);
}

TEST(ServicesTypes, ReglesParGenreEtTaille) {
  // An integer type built by hand with a width of three bytes, for which no comparer is expected.
  TTypeInfo troisOctets;
  troisOctets.Nom = QStringLiteral("TypeTroisOctets");
  troisOctets.Kind = TTypeKind::tkInteger;
  troisOctets.Taille = 3;
  EXPECT_EQ(ComparateurDuType(&troisOctets, 3), nullptr);
  EXPECT_EQ(ComparateurDuType(TypeInfoDe<TypeLarge>(), 2), nullptr);
  EXPECT_EQ(ComparateurDuType(TypeInfoDe<TypeJour>(), 1), &TBaseComparer::ComparerByte);
  // The sign is lost with the byte comparer: a stored -1 is the byte 255 and sorts after 1.
  EXPECT_EQ(ComparateurDuType(TypesBase::ShortInt(), 1), &TBaseComparer::ComparerByte);  // unsigned, as the original
  EXPECT_EQ(ComparateurDuType(TypesBase::String(), 4), &TBaseComparer::ComparerTexte);
  EXPECT_EQ(ComparateurDuType(TypesBase::ShortString(), 256), &TBaseComparer::ComparerShortTexte);
  EXPECT_EQ(SerialiseurDuType(TypesBase::Integer(), 4), &TBaseSerialiseur::SerialiserInteger);
  EXPECT_EQ(SerialiseurDuType(TypesBase::ShortString(), 256), &TBaseSerialiseur::SerialiserShortString);
}

TEST(ServicesTypes, LePremierAttributDuRegistreDecide) {
  EXPECT_EQ(ComparateurDuType(TypeInfoDe<TypeCode>(), 4), &ComparerParLongueur);
  EXPECT_EQ(StringReprDuType(TypeInfoDe<TypeCode>(), 4), &g_reprMajuscules);
  // TypeCode carries comparer and text attributes but no serialiser, and nothing is derived from
  // its field instead.
  EXPECT_EQ(SerialiseurDuType(TypeInfoDe<TypeCode>(), 4), nullptr);
}

TEST(ServicesTypes, LaCasseNeCompteQuePourLesComparateursSensibles) {
  // The accented first letter checks that case is folded beyond ASCII.
  const QString a = QStringLiteral("école"), b = QStringLiteral("ÉCOLE");
  EXPECT_EQ(TBaseComparer::ComparerTexte(&a, &b), 0);
  EXPECT_NE(TBaseComparer::ComparerString(&a, &b), 0);
  // Short strings start with their length byte, here 5, followed by the characters.
  uint8_t ca[6] = {5, 'A', 'b', 'c', 'd', 'e'}, cb[6] = {5, 'a', 'B', 'C', 'D', 'E'};
  EXPECT_EQ(TBaseComparer::ComparerShortTexte(ca, cb), 0);
  EXPECT_NE(TBaseComparer::ComparerShortString(ca, cb), 0);
}

TEST(ServicesTypes, ComparateursNumeriques) {
  // The tolerance follows the magnitude: at 1.0 a gap of 1e-13 is equal and 1e-11 is not, while at
  // 1e20 a gap of about 1e7 is still equal. Near zero it does not shrink to nothing, since 0.0 and
  // 1e-13 are equal too.
  struct {
    double A, B;
    int Attendu;
  } reels[] = {
      {1.0, 1.0 + 1e-13, 0}, {1.0, 1.0 + 1e-11, -1}, {1e20, 1e20 * (1 + 1e-13), 0}, {0.0, 1e-13, 0}, {2.0, 1.0, 1}};
  for (const auto& c : reels) EXPECT_EQ(TBaseComparer::ComparerReal(&c.A, &c.B), c.Attendu) << c.A << " " << c.B;
  const double d1 = 1.0, d2 = 1.0 + 1e-13;
  // ComparerDouble has no tolerance: the gap of 1e-13 that ComparerReal ignores decides here.
  EXPECT_EQ(TBaseComparer::ComparerDouble(&d1, &d2), -1);
  const int64_t i1 = -1, i2 = 1;
  EXPECT_EQ(TBaseComparer::ComparerInt64(&i1, &i2), -1);
  // The same four bytes read in two ways: 4294967295 as unsigned, above 1, and -1 as signed, below
  // it.
  const uint32_t c1 = 0xFFFFFFFF, c2 = 1;
  EXPECT_EQ(TBaseComparer::ComparerCardinal(&c1, &c2), 1);
  EXPECT_EQ(TBaseComparer::ComparerInteger(&c1, &c2), -1);
  // In little-endian memory the first field is 01 00 00 00 for g1 and 00 01 00 00 for g2. Byte by
  // byte g1 is greater, although 1 is less than 0x100 as a number.
  const TGUID g1 = "{00000001-0000-0000-0000-000000000000}"_guid, g2 = "{00000100-0000-0000-0000-000000000000}"_guid;
  EXPECT_EQ(TBaseComparer::ComparerTGUID(&g1, &g2), 1);  // the first byte decides
}

TEST(ServicesTypes, ComparerMoisIgnoreLeJourEtLHeure) {
  const TDateTime debut = EncodeDateTime(2013, 2, 1, 0, 0, 0, 0), fin = EncodeDateTime(2013, 2, 28, 23, 59, 0, 0);
  const TDateTime mars = EncodeDate(2013, 3, 1), autreAnnee = EncodeDate(2012, 2, 15);
  EXPECT_EQ(TBaseComparer::ComparerMois(&debut, &fin), 0);
  // One minute separates the two dates, but the month differs.
  EXPECT_EQ(TBaseComparer::ComparerMois(&fin, &mars), -1);
  // The year counts before the month: February 2013 comes after February 2012.
  EXPECT_EQ(TBaseComparer::ComparerMois(&debut, &autreAnnee), 1);
}

TEST(ServicesTypes, UneChaineCourteLueEstCoupeeASaCapacite) {
  static const TTypeInfo courte = DeclarerChaineCourte(QStringLiteral("TypeChaineCourte4"), 4);
  // The size is the capacity of 4 plus the length byte. The serialiser must be the one made for
  // that capacity, and asking for it again must give the same function.
  TSerialiseur_ s = SerialiseurDuType(&courte, 5);
  ASSERT_TRUE(s);
  EXPECT_EQ(s, TBaseSerialiseur::SerialiserShortStringDeCapacite(4));
}

TEST(ServicesTypes, TexteGeneriqueDesValeurs) {
  const int32_t entier = -12;
  const TypeJour jour = TypeJour::Mardi;
  const double reel = 1.5;
  const QString texte = QStringLiteral("abc");
  const char16_t caractere = u'é';
  TypeAdresse adresse;
  EXPECT_EQ(TexteValeur(&entier, TypeInfoDe<int32_t>()), QStringLiteral("-12"));
  EXPECT_EQ(TexteValeur(&jour, TypeInfoDe<TypeJour>()), QStringLiteral("Mardi"));
  // The decimal separator is a comma.
  EXPECT_EQ(TexteValeur(&reel, TypeInfoDe<double>()), QStringLiteral("1,5"));
  EXPECT_EQ(TexteValeur(&texte, TypeInfoDe<QString>()), QStringLiteral("abc"));
  EXPECT_EQ(TexteValeur(&caractere, TypeInfoDe<char16_t>()), QStringLiteral("é"));
  // A record without a text form of its own gives a fixed word, and so does a value without type
  // information.
  EXPECT_EQ(TexteValeur(&adresse, TypeInfoDe<TypeAdresse>()), QStringLiteral("(record)"));
  EXPECT_EQ(TexteValeur(&entier, nullptr), QStringLiteral("(empty)"));
  static const TTypeInfo ensembleJours = DeclarerEnsemble(QStringLiteral("TypeJours"), TypeInfoDe<TypeJour>());
  // Members are held by ordinal, so 0 and 2 come out as the names Lundi and Mercredi, in that
  // order and without spaces.
  TEnsembleOctets<0, 2> jours;
  jours.Inclure(0);
  jours.Inclure(2);
  EXPECT_EQ(TexteValeur(&jours, &ensembleJours), QStringLiteral("[Lundi,Mercredi]"));
}

}  // namespace
