/*
 * Checks a set of school weeks held as bits of a 64-bit image, together with the helpers that
 * build such sets from dates, flags and text and print them back. The set operators mask the image
 * to weeks 1 to 52, but some functions read the raw bits, and several tests exist to fix which do
 * which. Two text readers are covered, a strict one on the type itself and a more tolerant one
 * that can also take ISO week numbers. The last test goes through the type registry to compare,
 * print and serialise a domain.
 */
#include <gtest/gtest.h>

#include "serialisation/valeurs/Domaine.h"

namespace {

// Weeks go in unchecked: 53 is stored as a bit too, which the masking test below depends on.
TypeDomaine D(std::initializer_list<uint32_t> semaines) {
  TypeDomaine d;
  for (uint32_t s : semaines) d.AjouterSemaine(s);
  return d;
}

TEST(Domaine, LayoutAndImage) {
  // Week n is bit n of the image, and bit 0 stays unused. Week 52 is 6 * 8 + 4, hence bit 4 of
  // byte 6, which is 0x10.
  const TypeDomaine d = D({1, 52});
  EXPECT_EQ(d.FSemaines[0], 0x02);
  EXPECT_EQ(d.FSemaines[6], 0x10);
  EXPECT_EQ(d.Image(), (int64_t(1) << 1) | (int64_t(1) << 52));
  EXPECT_EQ(TypeDomaine::Plein().Image(), 0x001FFFFFFFFFFFFE);
  EXPECT_EQ(TypeDomaine::Plein().NombreSemaines(), 52);
  EXPECT_EQ(TypeDomaine::DepuisImage(d.Image()), d);
}

TEST(Domaine, SetOperatorsAreMasked) {
  TypeDomaine a = D({1, 2, 3, 53});  // 53 is not a week
  const TypeDomaine b = D({2, 3, 4});
  // The stray bit 53 of a must not reach the result of an operator.
  EXPECT_EQ(a + b, D({1, 2, 3, 4}));
  EXPECT_EQ(a - b, D({1}));
  EXPECT_EQ(a * b, D({2, 3}));
  EXPECT_TRUE(D({2}) <= b);
  EXPECT_FALSE(a <= b);
  EXPECT_TRUE(a >= D({1, 2}));
  EXPECT_TRUE(D({1}).EstDisjoint(b));
  EXPECT_EQ(a.NombreSemaines(), 3);
  // ToDynArray reads the raw bits and lists 53, although the count and the last week on the lines
  // around it ignore it.
  EXPECT_EQ(a.ToDynArray(), (QList<int>{1, 2, 3, 53}));
  EXPECT_EQ(a.DerniereSemaine(), 3u);
  // Week numbers start at 1, so 0 means that there is no week.
  EXPECT_EQ(TypeDomaine().PremiereSemaine(), 0u);
  // The result is 2, not 1: test its sign, do not compare it with 1.
  EXPECT_EQ(TypeDomaine::Comparer(D({2}), D({1})), 2);
}

TEST(Domaine, ByteSevenCountsOnlyWhereUnmasked) {
  TypeDomaine a = D({4});
  TypeDomaine b = a;
  // FEmpty is the eighth byte, outside the mask. Equality and ComparerDomaines ignore it, but
  // PlusTardQue and EstVide see it, so a domain can equal the empty one without being EstVide.
  b.FEmpty = 1;
  EXPECT_EQ(a, b);
  EXPECT_EQ(ComparerDomaines(a, b), 0);
  EXPECT_TRUE(TMethodesDomaine::PlusTardQue(b, a));
  TypeDomaine seulOctet7;
  seulOctet7.FEmpty = 1;
  EXPECT_FALSE(seulOctet7.EstVide());
  EXPECT_EQ(seulOctet7, TypeDomaine());
}

TEST(Domaine, TextForm) {
  EXPECT_EQ(TypeDomaine().ToString(), "[]");
  EXPECT_EQ(D({1, 2, 3, 4, 5, 7}).ToString(), "[1..5,7]");
  EXPECT_EQ(D({3, 4}).ToString(), "[3..4]");
  EXPECT_EQ(TypeDomaine::Plein().ToString(), "[1..52]");

  struct Cas {
    const char* texte;
    bool ok;
    TypeDomaine attendu;
  };
  // A reversed range is accepted as empty and a trailing comma is tolerated, but spaces are not.
  // On failure the weeks read before the fault remain: "[1,,2]" leaves week 1.
  const Cas cas[] = {
      {"[]", true, {}},
      {"[1..5,7]", true, D({1, 2, 3, 4, 5, 7})},
      {"[5..1]", true, {}},
      {"[52]", true, D({52})},
      {"[3,]", true, D({3})},
      {"[0]", false, {}},
      {"[53]", false, {}},
      {"[1,,2]", false, D({1})},
      {"1..5", false, {}},
      {"[1..5", false, {}},
      {" [1]", false, {}},
      {"[1..x]", false, {}},
      {"[99999999999]", false, {}},
  };
  for (const Cas& c : cas) {
    // Starting from week 9 shows that FromString replaces the old content, on failure as well.
    TypeDomaine d = D({9});
    EXPECT_EQ(d.FromString(c.texte), c.ok) << c.texte;
    EXPECT_EQ(d, c.attendu) << c.texte;
  }
}

TEST(MethodesDomaine, ContinuityAndFortnights) {
  EXPECT_TRUE(TMethodesDomaine::EstContinu(D({3, 4, 5})));
  EXPECT_FALSE(TMethodesDomaine::EstContinu(D({3, 5})));
  EXPECT_FALSE(TMethodesDomaine::EstContinu(TypeDomaine()));
  TypeDomaine d = D({3, 9});
  TMethodesDomaine::RendreContinu(d);
  EXPECT_EQ(d.ToString(), "[3..9]");
  // Without a week there is no first or last to fill between, so the result must be empty.
  TypeDomaine vide = TypeDomaine::DepuisImage(int64_t(1) << 54);  // no week, one stray bit
  TMethodesDomaine::RendreContinu(vide);
  EXPECT_TRUE(vide.EstVide());

  // Only gaps of a single week are filled: 1, 3, 5 become 1..5, while 5 to 8 and 9 to 12 stay
  // open.
  TypeDomaine q = D({1, 3, 5, 8, 9, 12});
  TMethodesDomaine::RemplirLesSemainesEnQuinzaine(q);
  EXPECT_EQ(q.ToString(), "[1..5,8..9,12]");

  uint32_t debut = 0, fin = 0;
  bool quinzaine = false;
  // The outputs describe only the first stretch of the domain, either fortnightly, consecutive or
  // a lone week.
  TMethodesDomaine::EstEnQuinzaine(D({2, 4, 6, 7}), debut, fin, quinzaine);
  EXPECT_TRUE(quinzaine);
  EXPECT_EQ(debut, 2u);
  EXPECT_EQ(fin, 4u);  // 6 belongs to the run 6..7
  TMethodesDomaine::EstEnQuinzaine(D({2, 5}), debut, fin, quinzaine);
  EXPECT_FALSE(quinzaine);
  EXPECT_EQ(fin, 2u);
  TMethodesDomaine::EstEnQuinzaine(D({2, 3}), debut, fin, quinzaine);
  EXPECT_EQ(std::pair(debut, fin), std::pair(2u, 3u));
}

TEST(MethodesDomaine, RanksPrefixesAndExtension) {
  EXPECT_EQ(TMethodesDomaine::RangSemaine(4, D({1, 3, 4})), 3u);
  // The rank counts the weeks up to the given one, even when that week is not in the domain.
  EXPECT_EQ(TMethodesDomaine::RangSemaine(2, D({1, 3, 4})), 1u);
  EXPECT_EQ(TMethodesDomaine::PremieresSemaines(D({2, 4, 6, 8}), 2), D({2, 4}));
  EXPECT_EQ(TMethodesDomaine::PremieresSemaines(D({2}), 5), D({2}));
  TypeDomaine etendu;
  EXPECT_TRUE(TMethodesDomaine::Etendre(1, 1, D({5, 10}), etendu));
  EXPECT_EQ(etendu, D({4, 5, 6, 9, 10, 11}));
  // Extension is clipped to the year: 2 - 3 stops at week 1 and 51 + 3 at week 52.
  EXPECT_TRUE(TMethodesDomaine::Etendre(3, 3, D({2, 51}), etendu));
  EXPECT_EQ(etendu.ToString(), "[1..5,48..52]");
  EXPECT_FALSE(TMethodesDomaine::Etendre(0, 0, D({7}), etendu));
  TypeDomaine x = D({1, 2, 3});
  // Works as a symmetric difference: week 3 is in both and goes, week 4 is only in the second and
  // comes in.
  TMethodesDomaine::InverserLesSemaines(x, D({3, 4}));
  EXPECT_EQ(x, D({1, 2, 4}));
  TMethodesDomaine::SupprimerLesSemaines(2, 3, x);
  EXPECT_EQ(x, D({1, 4}));
}

TEST(MethodesDomaine, FromDates) {
  const TDateTime rentree = EncodeDate(2026, 9, 2);
  // Weeks are blocks of seven days counted from the start date, not from a Monday. Day 15 gives 15
  // / 7 = 2 full weeks, hence week 3.
  const TDateTime semaine3 = rentree + 15;
  // The first flag takes in the earlier weeks, the second the week of the date itself.
  EXPECT_EQ(TMethodesDomaine::CreerDepuisDate(semaine3, rentree, true, false), D({1, 2}));
  EXPECT_EQ(TMethodesDomaine::CreerDepuisDate(semaine3, rentree, true, true), D({1, 2, 3}));
  EXPECT_EQ(TMethodesDomaine::CreerDepuisDate(semaine3, rentree, false, true), D({3}));
  EXPECT_EQ(TMethodesDomaine::CreerDepuisDate(rentree - 1, rentree, true, true), TypeDomaine());
  EXPECT_EQ(TMethodesDomaine::CreerDepuisDate(rentree + 400, rentree, true, true), TypeDomaine::Plein());
  // The two dates may come in either order, but one lying before the start of the year empties the
  // result instead of being clipped.
  EXPECT_EQ(TMethodesDomaine::CreerDepuisDates(rentree + 20, rentree + 1, rentree), D({1, 2, 3}));
  EXPECT_EQ(TMethodesDomaine::CreerDepuisDates(rentree - 20, rentree + 1, rentree), TypeDomaine());
}

TEST(MethodesDomaine, FlagStrings) {
  QString flags(52, QLatin1Char('0'));
  flags[0] = QLatin1Char('1');
  flags[51] = QLatin1Char('x');  // anything but "0" counts
  EXPECT_EQ(TMethodesDomaine::CreerDepuisString(flags), D({1, 52}));
  // A string of the wrong length gives no week at all, unlike StringToTypeDomaine, which accepts
  // four characters.
  EXPECT_EQ(TMethodesDomaine::CreerDepuisString("111"), TypeDomaine());
  EXPECT_EQ(TMethodesDomaine::ToStringWithoutBracket(D({1, 52})), "1" + QString(50, QLatin1Char('0')) + "1");
}

TEST(MethodesDomaine, WeekTextsWithSchoolOrIsoNumbers) {
  const TDateTime rentree = EncodeDate(2026, 9, 2);  // ISO week 36
  struct Cas {
    const char* texte;
    bool calendaire;
    const char* attendu;
  };
  // Unlike FromString, this reader skips spaces, wraps a reversed range round the year end and
  // keeps nothing from a bad text. With ISO numbers the Monday decides: week 37 begins on 7
  // September, day 5, so it is school week 1.
  const Cas cas[] = {
      {"[1..3,7]", false, "[1..3,7]"},
      {" [ 2 .. 4 ] ", false, "[2..4]"},
      {"[5..5]", false, "[5]"},  // a range of one week is that week
      {"[51..2]", false, "[1..2,51..52]"},
      {"[1..60]", false, "[]"},  // an end outside 1..53 is refused
      {"[0..3]", false, "[]"},
      {"[1,x]", false, "[]"},
      {"[1]x", false, "[]"},
      {"[36..38]", true, "[1..2]"},  // ISO week 36 begins before the school year
      {"[1]", true, "[18]"},         // ISO week 1 of 2027 is school week 18
      {"[53]", true, "[17]"},        // 2026 has an ISO week 53
  };
  for (const Cas& c : cas)
    EXPECT_EQ(TMethodesDomaine::CreerDepuisStrDomaine(c.texte, c.calendaire, rentree).ToString(), c.attendu) << c.texte;
  // Printing goes by the first day of the school week, so it does not mirror the reader: school
  // week 1 prints as 36, yet reading 36 gives nothing. Week 18 begins on 30 December, still in ISO
  // week 53.
  EXPECT_EQ(TMethodesDomaine::ToStrDomaine(D({1, 2, 18}), true, rentree), "[36..37,53]");
  EXPECT_EQ(TMethodesDomaine::ToStrSemaineDomaine(D({5}), rentree, false), "semaine 5");
  // Only the two ends are printed; the weeks missing between them do not show.
  EXPECT_EQ(TMethodesDomaine::ToStrSemaineDomaine(D({5, 9}), rentree, true), "semaine 40 - 44");
}

TEST(MethodesDomaine, MonthSets) {
  TypeDomaineMensuel m;
  m.Ajouter(1);
  m.Ajouter(13);
  // Month n is bit n - 1, so months 1 and 13 give 1 + 4096.
  EXPECT_EQ(TMethodesDomaine::TypeDomaineMensuelToCardinal(m), 4097u);
  EXPECT_EQ(TMethodesDomaine::CardinalToTypeDomaineMensuel(4097), m);
  const TDateTime rentree = EncodeDate(2026, 9, 2);
  // Month 1 is the month of the start date. 30 September is day 28, the first day of week 5.
  EXPECT_EQ(TMethodesDomaine::SemainesDuMois(1, rentree).ToString(), "[1..5]");
  EXPECT_EQ(TMethodesDomaine::SemainesDuMois(14, rentree), TypeDomaine());
}

}  // namespace

#include <QBuffer>

#include "foundation/noyau/ObjetPossede.h"
#include "foundation/texte/Encodages.h"
#include "serialisation/formatters/BinaryFormatter.h"

namespace {

TEST(Domaine, TypeServices) {
  const TTypeInfo* info = TypeDomaine::InfoType();
  ASSERT_TRUE(info);
  const TComparateur_ comparer = ComparateurDuType(info, sizeof(TypeDomaine));
  TypeDomaine a = D({1}), b = D({2}), a7 = D({1});
  a7.FEmpty = 9;
  EXPECT_EQ(comparer(&a, &b), -1);
  EXPECT_EQ(comparer(&a, &a7), 0);  // masked images
  EXPECT_EQ(StringReprDuType(info, sizeof(TypeDomaine))->ToStringRepr(&b), "[2]");

  const TSerialiseur_ serialiser = SerialiseurDuType(info, sizeof(TypeDomaine));
  ASSERT_TRUE(serialiser);
  QByteArray octets;
  QBuffer flux(&octets);
  flux.open(QIODevice::ReadWrite);
  {
    // The writing formatter lives only in this block, so it is gone before the buffer is checked
    // and rewound.
    TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &flux, false);
    TypeDomaine d = D({1, 52});
    serialiser(TypeModeSerialisation::mSerialise, &d, f.get());
  }
  EXPECT_EQ(octets, QByteArray::fromHex("0200000000001000"));  // the 64-bit image, little-endian
  flux.seek(0);
  TObjetPossede<TBinaryFormatter> f = CreerPossede<TBinaryFormatter>(TEncodage::UTF8().get(), true, &flux, false);
  TypeDomaine relu;
  // The same function serves both directions; the mode decides whether the value is written or
  // filled.
  serialiser(TypeModeSerialisation::mDeserialise, &relu, f.get());
  EXPECT_EQ(relu, D({1, 52}));
}

}  // namespace
