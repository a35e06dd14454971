/*
 * Checks the rules of in-place editing as pure computations, without any widget. TRegleFinSaisie
 * turns an event into end flags and then decides from the flags whether the edit counts as
 * validated. TReglesEntier filters each typed character against the bounds and sorts a changed
 * text into a new value, a state to keep or one to restore. The larger tables run as parameterised
 * tests, one named test per row, so a rule can be extended by adding a row.
 */
#include <gtest/gtest.h>

#include "lists/saisies/ReglesEntier.h"
#include "lists/saisies/Saisies.h"

namespace {

using TEv = TRegleFinSaisie::TEvenement;

struct TCasFin {
  // It becomes part of the test's name: GoogleTest requires it to be unique in the table and made
  // of letters, digits and underscores.
  const char* Nom;
  TEv Evenement;
  uint8_t Avant;
  bool Obligatoire;
  bool Vide;
  // What the event itself yields, not merged with Avant: leaving after 0x09 gives 0, since the
  // edit has already ended by a key.
  uint8_t Attendu;
};

class FinSaisieRegles : public testing::TestWithParam<TCasFin> {};

TEST_P(FinSaisieRegles, Drapeaux) {
  const TCasFin& c = GetParam();
  EXPECT_EQ(TRegleFinSaisie::Fin(c.Evenement, c.Avant, c.Obligatoire, c.Vide), c.Attendu);
}

// A required but empty text makes a key or Return ineffective (0), so the edit goes on, whereas
// leaving or TerminerValider cannot be held back and cancels (0x02). Escape cancels in either
// case. Leaving yields 0x19, the 0x09 of a claimed key plus 0x10.
INSTANTIATE_TEST_SUITE_P(
    Table, FinSaisieRegles,
    testing::Values(TCasFin{"ToucheReclamee", TEv::ToucheReclamee, 0, false, false, 0x09},
                    TCasFin{"ToucheReclameeObligatoireVide", TEv::ToucheReclamee, 0, true, true, 0},
                    TCasFin{"RetourNonReclame", TEv::RetourNonReclame, 0, false, true, 0x01},
                    TCasFin{"RetourObligatoireVideIgnore", TEv::RetourNonReclame, 0, true, true, 0},
                    TCasFin{"Sortie", TEv::Sortie, 0, false, false, 0x19},
                    TCasFin{"SortieObligatoireVideAnnule", TEv::Sortie, 0, true, true, 0x02},
                    TCasFin{"SortieApresFinParSortieObligatoireVide", TEv::Sortie, 0x19, true, true, 0x02},
                    TCasFin{"SortieApresFinParTouche", TEv::Sortie, 0x09, true, true, 0},
                    TCasFin{"EchappementObligatoire", TEv::Echappement, 0, true, true, 0x02},
                    TCasFin{"TerminerValider", TEv::TerminerValider, 0, false, false, 0x19},
                    TCasFin{"TerminerValiderObligatoireVide", TEv::TerminerValider, 0, true, true, 0x02},
                    TCasFin{"TerminerAnnuler", TEv::TerminerAnnuler, 0, false, false, 0x02}),
    [](const testing::TestParamInfo<TCasFin>& cas) { return std::string(cas.param.Nom); });

TEST(FinSaisie, ValideeSeulementTermineeSansAnnulation) {
  EXPECT_TRUE(TRegleFinSaisie::Validee(0x09, false, false));
  EXPECT_TRUE(TRegleFinSaisie::Validee(0x0D, false, false)) << "an exception shown does not cancel";
  EXPECT_FALSE(TRegleFinSaisie::Validee(0x03, false, false)) << "cancelled wins over ended";
  EXPECT_FALSE(TRegleFinSaisie::Validee(0x04, false, false)) << "not ended";
  // The two calls with a required empty text differ by bit 0x10: 0x19 is rejected, 0x09 accepted.
  EXPECT_FALSE(TRegleFinSaisie::Validee(0x19, true, true)) << "left with a required empty text";
  EXPECT_TRUE(TRegleFinSaisie::Validee(0x09, true, true));
  EXPECT_FALSE(EstFinieSaisie(FinSaisie::ExceptionMontree));
}

struct TCasFrappe {
  const char* Nom;
  bool AvecSigne;
  int32_t Min, Max;
  const char* Texte;
  // The character typed replaces Longueur characters from Debut; a length of 0 is a plain
  // insertion.
  int Debut, Longueur;
  char Caractere;
  bool Accepte;
};

class FrappeEntier : public testing::TestWithParam<TCasFrappe> {};

TEST_P(FrappeEntier, AccepteOuRefuse) {
  const TCasFrappe& c = GetParam();
  TReglesEntier regles;
  regles.SetBornes(c.AvecSigne, c.Min, c.Max);
  EXPECT_EQ(regles.AccepterFrappe(QString::fromLatin1(c.Texte), c.Debut, c.Longueur, QLatin1Char(c.Caractere)),
            c.Accepte);
}

// The text that would result is what gets judged. "12345" followed by 6 gives 123456, above 99999,
// but typed over the whole selection it gives just "6". With -10 to 5, "-10" and 0 give -100,
// refused. A second sign is refused unless it replaces the first, and bounds of 0 and 0 mean no
// limit.
INSTANTIATE_TEST_SUITE_P(
    Table, FrappeEntier,
    testing::Values(TCasFrappe{"CinquiemeChiffre", true, 1, 99999, "1234", 4, 0, '5', true},
                    TCasFrappe{"SixiemeChiffreRefuse", true, 1, 99999, "12345", 5, 0, '6', false},
                    TCasFrappe{"ChiffreSurLaSelection", true, 1, 99999, "12345", 0, 5, '6', true},
                    TCasFrappe{"SigneRefuseAvecMinPositif", true, 1, 99999, "", 0, 0, '-', false},
                    TCasFrappe{"LettreRefusee", true, 1, 99999, "1", 1, 0, 'a', false},
                    TCasFrappe{"MoinsDixAccepte", true, -10, 5, "-1", 2, 0, '0', true},
                    TCasFrappe{"MoinsCentRefuse", true, -10, 5, "-10", 3, 0, '0', false},
                    TCasFrappe{"PositifLimiteAuMax", true, -10, 5, "5", 1, 0, '0', false},
                    TCasFrappe{"SigneEnTete", true, -10, 5, "1", 0, 0, '-', true},
                    TCasFrappe{"SigneApresUnChiffre", true, -10, 5, "1", 1, 0, '-', false},
                    TCasFrappe{"DeuxiemeSigne", true, -10, 5, "-1", 0, 0, '-', false},
                    TCasFrappe{"SigneRemplaceLeSigneSelectionne", true, -10, 5, "-1", 0, 1, '-', true},
                    TCasFrappe{"SansSigneDemande", false, -10, 5, "", 0, 0, '-', false},
                    TCasFrappe{"SansBornesSansLimite", true, 0, 0, "123456789", 9, 0, '0', true},
                    TCasFrappe{"SansBornesSigne", true, 0, 0, "", 0, 0, '-', true}),
    [](const testing::TestParamInfo<TCasFrappe>& cas) { return std::string(cas.param.Nom); });

TEST(ReglesEntier, BorneDeReference) {
  TReglesEntier r;
  r.SetBornes(true, 1, 99999);
  EXPECT_FALSE(r.AvecSigne()) << "Min >= 0 refuses the sign";
  EXPECT_EQ(r.BorneReference(false), 99999);
  r.SetBornes(true, -10, 5);
  EXPECT_EQ(r.BorneReference(false), 5);
  EXPECT_EQ(r.BorneReference(true), -10);
  r.SetBornes(true, -10, -2);
  // When both bounds are negative, Min serves as the reference even without a sign: -10 and not
  // -2.
  EXPECT_EQ(r.BorneReference(false), -10);
}

TEST(ReglesEntier, TexteChange) {
  TReglesEntier r;
  r.SetBornes(true, -10, 5);
  int32_t v = 3;
  EXPECT_EQ(r.AnalyserTexte(QStringLiteral("-7"), v), TReglesEntier::TChangement::Valeur);
  EXPECT_EQ(v, -7);
  // A lone sign or an empty text is a step on the way to a number, so it is left in place and the
  // value does not change.
  EXPECT_EQ(r.AnalyserTexte(QStringLiteral("-"), v), TReglesEntier::TChangement::Garder);
  EXPECT_EQ(r.AnalyserTexte(QString(), v), TReglesEntier::TChangement::Garder);
  EXPECT_EQ(r.AnalyserTexte(QStringLiteral("1a"), v), TReglesEntier::TChangement::Retablir);
  EXPECT_EQ(r.AnalyserTexte(QStringLiteral("-100"), v), TReglesEntier::TChangement::Retablir);
  EXPECT_EQ(r.AnalyserTexte(QStringLiteral("1-"), v), TReglesEntier::TChangement::Retablir);
  // Neither Garder nor Retablir wrote to v: it still holds the last valid number.
  EXPECT_EQ(v, -7);
}

}  // namespace
