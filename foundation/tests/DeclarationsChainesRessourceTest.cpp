/*
 * Checks the extraction of RESOURCESTRING declarations from C++ source text, then the merging of
 * the lists it yields. The sample source mixes real declarations with lookalikes that must be
 * skipped.
 */
#include "foundation/texte/DeclarationsChainesRessource.h"

#include <gtest/gtest.h>

#include "foundation/noyau/Exceptions.h"
#include "foundation/tests/ImpressionQt.h"

namespace {

QList<TDeclarationChaineRessource> Extraire(const char* source) {
  return ExtraireDeclarationsChaines(QByteArray(source));
}

TEST(DeclarationsChainesRessource, LitLesDeclarationsDuCodeSeulement) {
  // The outer raw string passes the escapes on undecoded, so the extractor has to resolve them
  // itself. The lookalikes sit in comments, in the macro's own definition and in a string; the
  // quote in a character literal must not open a string.
  const auto d = Extraire(R"cpp(
    // RESOURCESTRING(Commentaire_RS_Ligne, "non");
    /* RESOURCESTRING(Commentaire_RS_Bloc, "non"); */
#define RESOURCESTRING(nom, texte) \
      inline constexpr TChaineRessource nom { #nom, texte }
    const char* s = "RESOURCESTRING(Litteral_RS_Non, \"non\")";
    char c = '"';
    RESOURCESTRING(Module_RS_Simple, "Fichier \"%s\" introuvable");
    RESOURCESTRING(Module_RS_Suite,
                   "première partie, "
                   u8"seconde\tpartie\n");
    RESOURCESTRING(Module_RS_Echappes, "\x41\101\u00e9\\");
    RESOURCESTRING(Module_RS_Brut, R"x(a "b" \n)x");
  )cpp");
  // Stops the test on a wrong count, since the lines below index the list.
  ASSERT_EQ(d.size(), 4);
  EXPECT_EQ(d[0], (TDeclarationChaineRessource{QStringLiteral("Module_RS_Simple"),
                                               QStringLiteral("Fichier \"%s\" introuvable")}));
  EXPECT_EQ(d[1].Texte, QStringLiteral("première partie, seconde\tpartie\n"));
  EXPECT_EQ(d[2].Nom, QStringLiteral("Module_RS_Echappes"));
  // Hexadecimal 41 and octal 101 are both 65, the letter A.
  EXPECT_EQ(d[2].Texte, QStringLiteral("AAé\\"));
  EXPECT_EQ(d[3].Texte, QStringLiteral("a \"b\" \\n"));
}

TEST(DeclarationsChainesRessource, UnNomDeclareDeuxFoisDoitGarderSonTexte) {
  const TDeclarationChaineRessource a{QStringLiteral("M_RS_A"), QStringLiteral("un")};
  const TDeclarationChaineRessource b{QStringLiteral("M_RS_B"), QStringLiteral("deux")};
  // An identical repeat is dropped and the order of first appearance is kept.
  EXPECT_EQ(FusionnerDeclarationsChaines({a, b, a}), (QList<TDeclarationChaineRessource>{a, b}));
  EXPECT_THROW(FusionnerDeclarationsChaines({a, {a.Nom, QStringLiteral("autre")}}), EArgumentException);
}

}  // namespace
