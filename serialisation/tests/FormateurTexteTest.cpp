// The text formatters: lines, header, indentation, texts of values and their reading.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <functional>

#include "ObjetsEssai.h"
#include "foundation/dates/DateTime.h"
#include "serialisation/EnregistrementSerialisation.h"
#include "serialisation/formatters/FormateurTexte.h"

namespace {

enum class TypeEtat : uint8_t { Arrete, EnService };
// The pointer argument only selects the overload and is not read. The names follow the order of
// the enumerators, so value 1 is EnService; a new enumerator needs its name at the same place. The
// info is static, so the returned pointer stays valid.
const TTypeInfo* InfoType(TypeEtat*) {
  static const TTypeInfo info = DeclarerEnumeration<TypeEtat>("TypeEtat", {"Arrete", "EnService"});
  return &info;
}

// A text formatter over a memory buffer, with exceptions on. Flux is declared before Formatter, so
// the formatter is destroyed first, while its device still exists.
struct TTexteMemoire {
  explicit TTexteMemoire(const QByteArray& contenu = QByteArray(), QString entete = QString()) {
    // The content has to be set before the buffer is opened, since QBuffer refuses setData on an
    // open device. Opening leaves the position at 0, so reads start with the first line of
    // contenu.
    Flux.setData(contenu);
    Flux.open(QIODevice::ReadWrite);
    Formatter = CreerPossede<TFormateurTexte>(TEncodage::UTF8().get(), true, &Flux, false, std::move(entete));
  }
  // Takes the whole buffer, wherever the read and write position stands.
  QString Texte() const { return QString::fromUtf8(Flux.data()); }
  QBuffer Flux;
  TObjetPossede<TFormateurTexte> Formatter;
};

struct TCasTexte {
  const char* Nom;
  std::function<void(IFormatter*)> Ecrire;
  const char* Texte;
};
// GoogleTest finds this by argument-dependent lookup and shows the name of the case instead of the
// raw bytes of the struct.
void PrintTo(const TCasTexte& cas, std::ostream* os) { *os << cas.Nom; }

class TextesDesValeurs : public testing::TestWithParam<TCasTexte> {};

// The whole buffer is compared, so a missing or extra line end fails as surely as a wrong value.
TEST_P(TextesDesValeurs, UneLigneParValeur) {
  EnregistrerClassesSerialisation();
  TTexteMemoire t;
  GetParam().Ecrire(t.Formatter.get());
  EXPECT_EQ(t.Texte(), QString::fromUtf8(GetParam().Texte));
}

INSTANTIATE_TEST_SUITE_P(
    Valeurs, TextesDesValeurs,
    testing::Values(TCasTexte{"Booleen", [](IFormatter* f) { f->EcrireBool(true); }, "true\r\n"},
                    TCasTexte{"Caractere", [](IFormatter* f) { f->EcrireChar(u'é'); }, "é\r\n"},
                    TCasTexte{"Entiers",
                              [](IFormatter* f) {
                                f->EcrireShortInt(-5);
                                // -9000000000 does not fit in 32 bits, and 4000000000 is above the
                                // signed limit of 2147483647: passed through an int32_t it would
                                // come out as -294967296.
                                f->EcrireInt64(-9000000000);
                                f->EcrireCardinal(4000000000u);
                              },
                              "-5\r\n-9000000000\r\n4000000000\r\n"},
                    TCasTexte{"Reels",
                              [](IFormatter* f) {
                                // 0.1 has no exact binary form but must still come out short,
                                // while a third, which never ends, stops after fifteen digits.
                                f->EcrireDouble(0.1);
                                f->EcrireReal(-2.5);
                                f->EcrireExtended(1.0L / 3.0L);
                              },
                              "0.1\r\n-2.5\r\n0.333333333333333\r\n"},
                    TCasTexte{"DateHeure",
                              [](IFormatter* f) { f->EcrireTDateTime(EncodeDateTime(2013, 2, 7, 14, 5, 9, 0)); },
                              "2013-02-07T14:05:09\r\n"},
                    TCasTexte{"Guid",
                              [](IFormatter* f) { f->EcrireGUID("{47298cce-eeb3-4de8-9e02-82e05759f2d2}"_guid); },
                              "{47298CCE-EEB3-4DE8-9E02-82E05759F2D2}\r\n"},
                    TCasTexte{"ReferenceDeClasse",
                              [](IFormatter* f) {
                                // The class is written as its name in capitals. A null class still
                                // takes a line, NIL, so that the lines after it keep their place.
                                f->EcrireTClass(TErreur::ClasseStatique());
                                f->EcrireTClass(nullptr);
                              },
                              "TERREUR\r\nNIL\r\n"},
                    TCasTexte{"EnumerationParType",
                              [](IFormatter* f) {
                                // Write receives only an address and the type info; it is the type
                                // info that turns the value 1 into its name.
                                const TypeEtat e = TypeEtat::EnService;
                                f->Write(&e, TypeInfoDe<TypeEtat>());
                              },
                              "EnService\r\n"},
                    TCasTexte{"BlocDOctets",
                              [](IFormatter* f) {
                                // A block has no count and no form of its own in text: each byte
                                // becomes a decimal number on its own line.
                                const uint8_t octets[] = {1, 200};
                                f->EcrireOctets(octets, 2);
                              },
                              "1\r\n200\r\n"},
                    TCasTexte{"ChaineVide", [](IFormatter* f) { f->EcrireString(QString()); }, "\r\n"},
                    TCasTexte{"ElementIndente",
                              [](IFormatter* f) {
                                // The name of the element takes a line, and the values up to the
                                // end of the element are indented by two spaces. The end writes
                                // nothing itself; it only brings the indentation back, as the
                                // unindented false shows.
                                f->DebutEcritureElement(QStringLiteral("Parametre"));
                                f->EcrireInteger(1);
                                f->EcrireString(QStringLiteral("x"));
                                f->FinEcritureElement();
                                f->EcrireBool(false);
                              },
                              "Parametre\r\n  1\r\n  x\r\nfalse\r\n"}),
    [](const testing::TestParamInfo<TCasTexte>& essai) { return std::string(essai.param.Nom); });

// The header belongs to the file, not to the formatter. Both formatters are given it, but the
// second one starts on a file that already has content and must not write it again.
TEST(FormateurTexte, LEnteteNePrecedeQueLaPremiereLigneDuFichier) {
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(QStringLiteral("journal.html"));
  const QString entete = QStringLiteral("<html>\r\n");
  {
    // The file comes from new and is not deleted here: the true passed after it hands it to the
    // formatter. The end of the block therefore closes it, before the next block opens the same
    // path.
    auto* fichier = new QFile(chemin);
    ASSERT_TRUE(fichier->open(QIODevice::WriteOnly));
    TObjetPossede<TFormateurTexte> f =
        CreerPossede<TFormateurTexte>(TEncodage::UTF8().get(), true, fichier, true, entete);
    f->EcrireString(QStringLiteral("un"));
    f->EcrireString(QStringLiteral("deux"));
  }
  {
    auto* fichier = new QFile(chemin);
    // ReadWrite keeps what the file holds, where WriteOnly alone would truncate it. It also leaves
    // the position at 0, hence the seek to the end: without it "trois" would overwrite the start
    // of the file.
    ASSERT_TRUE(fichier->open(QIODevice::ReadWrite));
    fichier->seek(fichier->size());
    TObjetPossede<TFormateurTexte> f =
        CreerPossede<TFormateurTexte>(TEncodage::UTF8().get(), true, fichier, true, entete);
    f->EcrireString(QStringLiteral("trois"));
  }
  QFile relu(chemin);
  ASSERT_TRUE(relu.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(relu.readAll()), QStringLiteral("<html>\r\nun\r\ndeux\r\ntrois\r\n"));
}

// The header is written as it is, without a line end of its own, which is why the other headers
// carry their \r\n. In UTF-8 the character U+FEFF takes the three bytes EF BB BF.
TEST(FormateurTexte, UnEnteteQuiCommenceParFEFFDonneUneMarqueDOrdre) {
  TTexteMemoire t(QByteArray(), QStringLiteral("\uFEFF"));
  t.Formatter->EcrireString(QStringLiteral("a"));
  // The literal is cut in two because the letter a is a hexadecimal digit: in one piece, \xBF and
  // the a after it would be read as a single escape.
  EXPECT_EQ(t.Flux.data(), QByteArray("\xEF\xBB\xBF"
                                      "a\r\n"));
}

// The base formatter adds no line ends, so "a" and 2 run together as "a2". An empty text therefore
// gives no byte and the result 0, where TFormateurTexte writes an empty line.
TEST(FormateurTexte, LeFormateurDeBaseNEcritRienPourUnTexteVide) {
  QBuffer flux;
  flux.open(QIODevice::ReadWrite);
  TObjetPossede<TCustomFormateurTexte> f =
      CreerPossede<TCustomFormateurTexte>(TEncodage::UTF8().get(), true, &flux, false);
  EXPECT_EQ(f->EcrireString(QString()), 0);
  f->EcrireString(QStringLiteral("a"));
  f->EcrireInteger(2);
  EXPECT_EQ(flux.data(), QByteArray("a2"));
  // The buffer has not been rewound, so this read starts at its end. It answers 0 without raising,
  // although exceptions are on; TFormateurTexte raises in the same place, as the case FinDuFlux
  // shows.
  QString lu = QStringLiteral("x");
  EXPECT_EQ(f->LireString(lu), 0);
}

// The text holds no types: each line gets its meaning from the method that reads it. The reads
// below must therefore follow the writes one for one, elements included.
TEST(FormateurTexte, RelitCeQuIlEcrit) {
  EnregistrerClassesSerialisation();
  // The header stays at the start of the buffer, so the reading side has to pass over this line
  // before it meets the element "Valeurs".
  TTexteMemoire t(QByteArray(), QStringLiteral("# essai\r\n"));
  IFormatter* f = t.Formatter.get();
  const TGUID guid = "{5449CB8D-ED4A-4D07-BB78-D8E2E1175E9C}"_guid;
  const TDateTime date = EncodeDateTime(2013, 2, 7, 14, 5, 9, 0);
  const TypeEtat etat = TypeEtat::EnService;
  f->DebutEcritureElement(QStringLiteral("Valeurs"));
  f->EcrireBool(false);
  f->EcrireChar(u'z');
  // -300 needs more than one byte and 65535 is the highest uint16_t, so a value handled at the
  // wrong width or sign would not come back.
  f->EcrireSmallInt(-300);
  f->EcrireWord(65535);
  f->EcrireSingle(0.1f);
  f->EcrireDouble(123456.789);
  f->EcrireTDateTime(date);
  // The text starts with two blanks and is itself indented by two. The reader must take off the
  // indentation alone; trimming the line would lose the blanks of the value.
  f->EcrireString(QStringLiteral("  avec des blancs"));
  f->EcrireGUID(guid);
  // Only a name reaches the text, so reading it back needs a lookup from name to class.
  f->EcrireTClass(TResultat::ClasseStatique());
  f->Write(&etat, TypeInfoDe<TypeEtat>());
  f->FinEcritureElement();
  f->EcrireInteger(7);
  // Writing left the position at the end, and reading starts where the device stands.
  t.Flux.seek(0);

  // The targets start away from the expected values, for example true for b and Arrete for e, so a
  // read that does nothing fails its check.
  bool b = true;
  char16_t c = 0;
  int16_t s = 0;
  uint16_t w = 0;
  float single = 0;
  double d = 0;
  TDateTime dt = 0;
  QString texte;
  TGUID g;
  TClass classe = nullptr;
  TypeEtat e = TypeEtat::Arrete;
  int32_t fin = 0;
  f->DebutLectureElement(QStringLiteral("Valeurs"));
  f->LireBool(b);
  f->LireChar(c);
  f->LireSmallInt(s);
  f->LireWord(w);
  f->LireSingle(single);
  f->LireDouble(d);
  f->LireTDateTime(dt);
  f->LireString(texte);
  f->LireGUID(g);
  f->LireTClass(classe);
  f->Read(&e, TypeInfoDe<TypeEtat>());
  f->FinLectureElement();
  // This value lies after the element, so it also checks that FinLectureElement stopped at the
  // right line and restored the indentation.
  f->LireInteger(fin);
  EXPECT_FALSE(b);
  EXPECT_EQ(c, u'z');
  EXPECT_EQ(s, -300);
  EXPECT_EQ(w, 65535);
  EXPECT_EQ(single, 0.1f);
  EXPECT_EQ(d, 123456.789);
  EXPECT_EQ(dt, date);
  EXPECT_EQ(texte, QStringLiteral("  avec des blancs"));
  EXPECT_EQ(g, guid);
  EXPECT_EQ(classe, TResultat::ClasseStatique());
  EXPECT_EQ(e, TypeEtat::EnService);
  EXPECT_EQ(fin, 7);
}

// A decimal without exact binary form is rounded; only overflows and invalid texts raise.
TEST(FormateurTexte, LaLectureDesReelsArrondit) {
  // 1e-60 is below the smallest float, about 1.4e-45, and becomes 0. 3.4028235e38 is a little
  // above the highest float, about 3.40282347e38 when rounded up, yet it rounds to that value and
  // so does not count as an overflow.
  TTexteMemoire t("0.1\r\n0.1\r\n1e-60\r\n3.4028235e38\r\n");
  float f1 = 0;
  double d = 0;
  // Starts at 1 because the expected result is 0.
  float petit = 1;
  float grand = 0;
  t.Formatter->LireSingle(f1);
  t.Formatter->LireDouble(d);
  t.Formatter->LireSingle(petit);
  t.Formatter->LireSingle(grand);
  EXPECT_EQ(f1, 0.1f);
  EXPECT_EQ(d, 0.1);
  EXPECT_EQ(petit, 0.0f);
  EXPECT_EQ(grand, std::numeric_limits<float>::max());
}

// One text that cannot be read as the type asked for, with the complete message of the exception
// it must raise.
struct TCasErreur {
  const char* Nom;
  const char* Texte;
  std::function<void(IFormatter*)> Lire;
  const char* Message;
};
void PrintTo(const TCasErreur& cas, std::ostream* os) { *os << cas.Nom; }

class ErreursDeLecture : public testing::TestWithParam<TCasErreur> {};

TEST_P(ErreursDeLecture, LeMessageDitCeQuiNeVaPas) {
  TTexteMemoire t(GetParam().Texte);
  try {
    GetParam().Lire(t.Formatter.get());
    // Reached only when the read raised nothing; it records the failure and leaves the test.
    FAIL() << "exception attendue";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QString::fromUtf8(GetParam().Message));
  }
}

INSTANTIATE_TEST_SUITE_P(Cas, ErreursDeLecture,
                         testing::Values(TCasErreur{"BooleenAvecMajuscule", "True\r\n",
                                                    [](IFormatter* f) {
                                                      // Booleans are compared with their case: only the
                                                      // lower-case form that the writer produces is shown
                                                      // to be accepted.
                                                      bool b;
                                                      f->LireBool(b);
                                                    },
                                                    "'True' n'est pas une valeur booléenne"},
                                         TCasErreur{"DeuxCaracteres", "ab\r\n",
                                                    [](IFormatter* f) {
                                                      // A character takes a whole line, which must hold
                                                      // exactly one.
                                                      char16_t c;
                                                      f->LireChar(c);
                                                    },
                                                    "L'expression \"ab\" n'a pas le nombre de caractères attendu."},
                                         TCasErreur{"OctetTropGrand", "300\r\n",
                                                    [](IFormatter* f) {
                                                      // 300 is a correct integer but above 255, so the
                                                      // message speaks of overflow and not of an invalid
                                                      // text.
                                                      uint8_t o;
                                                      f->LireByte(o);
                                                    },
                                                    "Débordement d'entier"},
                                         TCasErreur{"CardinalNegatif", "-1\r\n",
                                                    [](IFormatter* f) {
                                                      // A negative number for an unsigned target is an
                                                      // overflow too; it does not wrap to 4294967295.
                                                      uint32_t c;
                                                      f->LireCardinal(c);
                                                    },
                                                    "Débordement d'entier"},
                                         TCasErreur{"EntierInvalide", "12a\r\n",
                                                    [](IFormatter* f) {
                                                      // The line is refused as a whole; the leading 12 is
                                                      // not kept.
                                                      int32_t i;
                                                      f->LireInteger(i);
                                                    },
                                                    "'12a' n'est pas une valeur entière correcte"},
                                         TCasErreur{"ReelInvalide", "0,1\r\n",
                                                    [](IFormatter* f) {
                                                      // The decimal sign is the point, in the texts read
                                                      // as in those written.
                                                      double d;
                                                      f->LireDouble(d);
                                                    },
                                                    "'0,1' n'est pas une valeur en virgule flottante correcte"},
                                         TCasErreur{"SingleTropGrand", "1e300\r\n",
                                                    [](IFormatter* f) {
                                                      // 1e300 fits in a double, whose limit is near
                                                      // 1.8e308, but not in a float, near 3.4e38. The next
                                                      // case goes past the limit of the double itself.
                                                      float s;
                                                      f->LireSingle(s);
                                                    },
                                                    "Débordement de virgule flottante"},
                                         TCasErreur{"DoubleTropGrand", "1e400\r\n",
                                                    [](IFormatter* f) {
                                                      double d;
                                                      f->LireDouble(d);
                                                    },
                                                    "Débordement de virgule flottante"},
                                         TCasErreur{"DateIncomplete", "2013-02-07T14\r\n",
                                                    [](IFormatter* f) {
                                                      // The hour alone is not enough after the T.
                                                      TDateTime d;
                                                      f->LireTDateTime(d);
                                                    },
                                                    "Mauvais format"},
                                         TCasErreur{"EnumerationInconnue", "EnPanne\r\n",
                                                    [](IFormatter* f) {
                                                      // A name missing from the type info gives the same
                                                      // message as the end of the stream.
                                                      TypeEtat e;
                                                      f->Read(&e, TypeInfoDe<TypeEtat>());
                                                    },
                                                    "Erreur de lecture du flux"},
                                         TCasErreur{"FinDuFlux", "",
                                                    [](IFormatter* f) {
                                                      // An empty buffer holds no line at all. That differs
                                                      // from a line with nothing but its end, which reads
                                                      // as an empty text.
                                                      QString s;
                                                      f->LireString(s);
                                                    },
                                                    "Erreur de lecture du flux"}),
                         [](const testing::TestParamInfo<TCasErreur>& essai) { return std::string(essai.param.Nom); });

// TypeEtat has the values 0 and 1, so 5 has no name. The check comes before any output: the buffer
// stays empty.
TEST(FormateurTexte, UneEnumerationHorsBornesNeSEcritPas) {
  TTexteMemoire t;
  // One byte, like the underlying type of TypeEtat, since Write reads the value through its
  // address.
  const uint8_t cinq = 5;
  EXPECT_THROW(t.Formatter->Write(&cinq, TypeInfoDe<TypeEtat>()), ERangeError);
  EXPECT_TRUE(t.Flux.data().isEmpty());
}

// Lines around the edges of the pieces the reader grows by come back whole.
TEST(LigneBornee, LesLignesLonguesReviennentEntieres) {
  // The line end counts in what is read: 254 characters and \r\n make 256 bytes. Length 0 is an
  // empty line, which still gives a positive result.
  for (const int longueur : {0, 1, 254, 255, 256, 257, 767, 768, 769, 5000, 70000}) {
    TTexteMemoire t(QByteArray(longueur, 'x') + "\r\nsuite\r\n");
    QString premiere, seconde;
    ASSERT_GT(t.Formatter->LireString(premiere), 0) << longueur;
    // The second line shows that the first read took its own line and nothing beyond it.
    ASSERT_GT(t.Formatter->LireString(seconde), 0) << longueur;
    EXPECT_EQ(premiere, QString(longueur, QLatin1Char('x')));
    EXPECT_EQ(seconde, QStringLiteral("suite"));
  }
}

// The bound counts bytes, and what exceeds it stays in the device for the next call. The line of
// 1000 gives 300, then 300, then the remaining 400 with the \n, which is kept in the result. After
// the last line the result is empty.
TEST(LigneBornee, UneLignePlusLongueQueLaBorneEstCoupee) {
  QBuffer flux;
  flux.setData(QByteArray(1000, 'a') + "\nb\n");
  flux.open(QIODevice::ReadOnly);
  EXPECT_EQ(LireLigneBornee(&flux, 300), QByteArray(300, 'a'));
  EXPECT_EQ(LireLigneBornee(&flux, 300), QByteArray(300, 'a'));
  EXPECT_EQ(LireLigneBornee(&flux, 1000), QByteArray(400, 'a') + "\n");
  EXPECT_EQ(LireLigneBornee(&flux, 1000), QByteArray("b\n"));
  EXPECT_TRUE(LireLigneBornee(&flux, 1000).isEmpty());
}

}  // namespace
