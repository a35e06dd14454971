// The XML store's promise, over every kind of value and over random trees:
// what is written reads back the same, or is refused while writing.

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "foundation/tests/ImpressionQt.h"
#include "serialisation/fuzz/AllerRetourXML.h"

namespace {

using aller_retour_xml::AllerRetour;

// One named value; the name serves both as the test's suffix and as its printed form.
struct TCas {
  const char* Nom;
  TypeValeurProp Valeur;
};

void PrintTo(const TCas& cas, std::ostream* flux) { *flux << cas.Nom; }

class AllerRetourXML : public testing::TestWithParam<TCas> {};

// AllerRetour answers a description of the difference, so comparing with an empty string makes a
// failure print what changed.
TEST_P(AllerRetourXML, LaValeurSeRelitALIdentique) {
  TProprietes props;
  props.Ajouter(QStringLiteral("v"), GetParam().Valeur);
  EXPECT_EQ(AllerRetour(props), QString());
}

QByteArray Octets(std::initializer_list<int> valeurs) {
  QByteArray b;
  for (int v : valeurs) b.append(char(v));
  return b;
}

TypeByteSet Ensemble(std::initializer_list<int> elements) {
  TypeByteSet s;
  for (int e : elements) s.Inclure(uint8_t(e));
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Genres, AllerRetourXML,
    testing::Values(
        TCas{"EntierMin", std::numeric_limits<int32_t>::min()}, TCas{"CardinalMax", uint32_t(4294967295u)},
        TCas{"Int64Min", std::numeric_limits<int64_t>::min()}, TCas{"Int64Max", std::numeric_limits<int64_t>::max()},
        TCas{"Infini", (long double)INFINITY}, TCas{"MoinsInfini", (long double)-INFINITY},
        TCas{"NonNombre", (long double)NAN}, TCas{"PlusGrandDouble", (long double)DBL_MAX},
        TCas{"PlusPetitDenormal", (long double)std::numeric_limits<double>::denorm_min()},
        TCas{"DixSeptChiffres", (long double)(0.1 + 0.2)}, TCas{"DoubleArrondi", (long double)3.642504175347494E84},
        TCas{"Negatif", (long double)-1.5e-300}, TCas{"DateInfinie", TypeValeurProp::DateTime(INFINITY)},
        TCas{"DateAvecHeure", TypeValeurProp::DateTime(45000.123456789012)}, TCas{"TexteVide", QString()},
        TCas{"TexteBlancs", QStringLiteral("  deux blancs  \t")}, TCas{"SautsDeLigne", QStringLiteral("a\nb\rc\r\nd")},
        TCas{"MarqueDOrdreEnTete", QString(QChar(0xFEFF)) + QStringLiteral("texte")},
        TCas{"Balisage", QStringLiteral("<a href=\"x\">&amp; ]]> 'é€😀'</a>")}, TCas{"Vrai", true},
        TCas{"Ensemble", Ensemble({0, 1, 2, 255})}, TCas{"BlocVide", TypeValeurProp::BlobVide()},
        TCas{"Bloc", TypeValeurProp::Blob(Octets({0, 255, 16, 1}))}),
    [](const testing::TestParamInfo<TCas>& cas) { return std::string(cas.param.Nom); });

// Each name goes with the plain value 1, so only the name can cause a refusal.
TEST(AllerRetourXMLNoms, LesNomsGardentChaqueCaractereOuSontRefusesALEcriture) {
  const QString gardes[] = {QStringLiteral(" blanc devant"),
                            QStringLiteral("tab\tu\r\nlignes"),
                            QStringLiteral("\"guillemets\" & <chevrons> 'apostrophes'"),
                            QStringLiteral("é€😀"),
                            QString(QChar(0xFEFF)) + QStringLiteral("marque en tête"),
                            QString()};
  for (const QString& nom : gardes) {
    TProprietes props;
    props.Ajouter(nom, 1);
    EXPECT_EQ(AllerRetour(props), QString()) << qPrintable(nom);
  }
  // Characters XML 1.0 does not allow: a control character, the non-character U+FFFE, a high
  // surrogate followed by an ordinary letter, and a low surrogate alone.
  const QString refuses[] = {QStringLiteral("a\x01"), QString(QChar(0xFFFE)), QString(QChar(0xD800)) + u'x',
                             QString(QChar(0xDC00))};
  for (const QString& nom : refuses) {
    TProprietes props;
    props.Ajouter(nom, 1);
    // The document is built by hand here so that the exception of EcrireXML can be observed
    // directly.
    TDocumentXML document = TDocumentXML::Nouveau();
    TNoeudXML racine = document.CreerElement(QStringLiteral("Options"));
    document.DefinirElementDocument(racine);
    EXPECT_THROW(TSauvegardeurXML::EcrireXML(props, racine), EExceptionSauvegardeurXML);
    // AllerRetour answers empty for these names too: a refusal while writing counts as keeping the
    // promise.
    EXPECT_EQ(AllerRetour(props), QString());
  }
}

// The dot in the name separates levels: the message expected for "Rapport.Titre" names only the
// last part, "Titre".
TEST(AllerRetourXMLNoms, UnTexteQueXMLNePeutPorterEstRefuseEnNommantLaPropriete) {
  TProprietes props;
  props.Ajouter(QStringLiteral("Rapport.Titre"), QStringLiteral("bip\x07"));
  TDocumentXML document = TDocumentXML::Nouveau();
  TNoeudXML racine = document.CreerElement(QStringLiteral("Options"));
  document.DefinirElementDocument(racine);
  try {
    TSauvegardeurXML::EcrireXML(props, racine);
    // Reached only if the write did not throw; without it a missing refusal would pass unnoticed.
    FAIL() << "written";
  } catch (const EExceptionSauvegardeurXML& e) {
    EXPECT_EQ(e.Message(),
              QStringLiteral("Caractère U+0007 impossible à enregistrer en XML dans la propriété \"Titre\""));
  }
}

// Every text of up to five characters among CR, LF and a letter: the line
// breaks read back as many, each as CR LF (a lone CR just before a CR LF
// once joined it).
TEST(AllerRetourXMLSauts, ChaqueCombinaisonDeCREtLFGardeSesSautsDeLigne) {
  // Builds the texts length by length, each round extending those of the round before: 1 + 3 + 9 +
  // 27 + 81 + 243 = 364 texts, the empty one included.
  const char16_t alphabet[] = {u'\r', u'\n', u'a'};
  std::vector<QString> textes = {QString()};
  for (size_t debut = 0, longueur = 1; longueur <= 5; ++longueur) {
    // Taken before the inner loop because that loop appends to the same vector; the round must
    // stop at the texts that existed when it began. In round 2, debut is 1 and fin is 4, so the
    // three one-letter texts give nine new ones.
    const size_t fin = textes.size();
    for (size_t i = debut; i < fin; ++i)
      for (const char16_t c : alphabet) textes.push_back(textes[i] + QChar(c));
    debut = fin;
  }
  for (const QString& texte : textes) {
    TProprietes props;
    props.Ajouter(QStringLiteral("v"), texte);
    // CR and LF are shown as R and L, on a copy, since they would be invisible in the failure
    // message.
    EXPECT_EQ(AllerRetour(props), QString()) << qPrintable(QString(texte).replace(u'\r', u'R').replace(u'\n', u'L'));
  }
}

// Random trees of every kind, sub-trees included: the promise holds for each.
TEST(AllerRetourXMLAleatoire, LesArbresAuHasardFontLAllerRetour) {
  // With a fixed seed, std::mt19937 yields the same sequence on each run, so a failing trial
  // number can be reproduced.
  std::mt19937 generateur(20261217);
  for (int essai = 0; essai < 3000; ++essai) {
    // From 0 to 399 bytes, the empty input included; the bytes determine the tree.
    std::vector<uint8_t> octets(generateur() % 400);
    for (uint8_t& o : octets) o = uint8_t(generateur());
    const auto props = aller_retour_xml::ArbreDepuisOctets(octets.data(), octets.size());
    const QString difference = AllerRetour(*props);
    // ASSERT rather than EXPECT: the first tree that differs ends the test instead of adding up to
    // 3000 reports.
    ASSERT_EQ(difference, QString()) << "trial " << essai;
  }
}

}  // namespace
