/*
 * Checks how text and telephone fields take a raw value, how import exceptions word their
 * messages, and how an error status is split into flags. The main suite is a table: each row sets
 * up a field, calls SetFrom once and expects either a kept value or an exception. With correction
 * off, a value that would have to change raises an exception stating the remedy; with correction
 * on the remedy is applied, but some empty values still raise. The remaining tests cover group
 * context, other formats, change detection and the exception classes themselves.
 */
#include <gtest/gtest.h>

#include "import/champsstd/ChampsStd.h"
#include "import/champsstd/ErreurStatut.h"
#include "import/tests/EssaisImport.h"

namespace {

using enum TypeSolutionErreurImportation;

struct CasValeur {
  const char* Nom;
  // The field: "Nom", mandatory or not, its bounds, default value and whether empty values are accepted.
  bool Obligatoire;
  // -1 means no limit, for the minimum as well. The limit applies to the cleaned value: with 10,
  // "abcdefghijkl" is cut to "abcdefghij".
  int32_t LongueurMax;
  // An accepted empty value escapes the minimum: with 3, "" passes while "ab" is too short.
  int32_t LongueurMin;
  // Stands in for a refused empty value or one that is too short, when correction is on. If it is
  // itself empty, a refused empty value raises even with correction.
  const char* Defaut;
  bool AccepterVide;
  // Selects the telephone field, which keeps digits and a leading "+": "+1 (2)3" becomes "+123".
  // The sign counts in the length, so "+33123" limited to 4 becomes "+331".
  bool Telephone;
  const char* Valeur;
  // False only verifies and raises for a value that needs changing; true makes the change.
  bool Correction;
  // The exception and its solution and message, or the value kept and whether it counts as given.
  const char* Exception;
  // Solution and Message are compared only when something is raised, ValeurGardee and Renseigne
  // only when nothing is; the other half of a row is filler.
  TypeSolutionErreurImportation Solution;
  const char* Message;
  const char* ValeurGardee;
  // False also when the value kept equals the default, even if the input spelled it out: "X" with
  // default "X" does not count as given.
  bool Renseigne;
};

class ValeurChampStdTest : public ::testing::TestWithParam<CasValeur> {};

TEST_P(ValeurChampStdTest, ExceptionEtSolutionOuValeur) {
  const CasValeur& c = GetParam();
  std::unique_ptr<TChampImportString> champ;
  // Both kinds are held through the text field's pointer, so one set of checks serves them.
  if (c.Telephone) champ = std::make_unique<TChampImportTelephone>("Nom", c.Obligatoire, c.LongueurMax, c.LongueurMin);
  else champ = std::make_unique<TChampImportString>("Nom", c.Obligatoire, c.LongueurMax, c.LongueurMin);
  // The default and the rule for empty values have to be in place before SetFrom, which relies on
  // them to choose between replacing and raising.
  champ->SetValDefaut(QString::fromUtf8(c.Defaut));
  champ->SetAccepterChaineVide(c.AccepterVide);
  champ->InitialiserValeur();
  const TOptionsFormatImportExport format;
  try {
    champ->SetFrom(QString::fromUtf8(c.Valeur), format, c.Correction);
    // Reached only when SetFrom returned, so a row that names an exception fails here.
    EXPECT_STREQ(c.Exception, "") << "nothing raised";
    EXPECT_EQ(champ->Val(), QString::fromUtf8(c.ValeurGardee));
    EXPECT_EQ(champ->StrValeur(), QString::fromUtf8(c.ValeurGardee));
    EXPECT_EQ(champ->ValeurEstRenseignee(), c.Renseigne);
  } catch (const EExceptionImportStatut& e) {
    // Caught by reference to the base class, so ClassName tells the class really thrown. An
    // exception outside this family isn't caught here and fails the test.
    EXPECT_STREQ(e.ClassName(), c.Exception);
    EXPECT_EQ(e.Solution(), c.Solution);
    EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message));
  }
}

// Shared by the two rows where a mandatory field receives an empty text; correction changes
// nothing there, since no solution exists.
const char* const ObligatoireVide = "EExceptionImportExportChaineObligatoireVide";

// The rows also pin the order of the checks. Whether a mandatory field is empty is judged on the
// raw text, before blanks are removed: "" raises, while "   " with correction passes and ends as
// an empty value that does not count as given. Only outer blanks go, tabs and line ends included,
// so "\t a b \r\n" becomes "a b". A value that is too short becomes the default "zzz" under
// correction and then counts as not given.
INSTANTIATE_TEST_SUITE_P(
    Valeurs, ValeurChampStdTest,
    ::testing::Values(
        CasValeur{"ObligatoireVideCorrection", true, -1, -1, "", true, false, "", true, ObligatoireVide,
                  SEI_PasDeSolution, "Le champ obligatoire \"Nom\" est vide", "", false},
        CasValeur{"ObligatoireVideVerification", true, -1, -1, "", true, false, "", false, ObligatoireVide,
                  SEI_PasDeSolution, "Le champ obligatoire \"Nom\" est vide", "", false},
        CasValeur{"BlancsSupprimesPuisNonRenseigne", true, -1, -1, "", true, false, "   ", true, "", SEI_OK, "", "",
                  false},
        CasValeur{"BlancsVerification", true, -1, -1, "", true, false, " a ", false, "EExceptionImportExportTrim",
                  SEI_Modification, "Les espaces présents au début ou à la fin de la valeur seront supprimés.", "",
                  false},
        CasValeur{"BlancsAutourSupprimes", false, -1, -1, "", true, false, "\t a b \r\n", true, "", SEI_OK, "", "a b",
                  true},
        CasValeur{"TropLongueVerification", false, 10, -1, "", true, false, "abcdefghijkl", false,
                  "EExceptionImportExportChaineTropLongue", SEI_Modification,
                  "La valeur \"abcdefghijkl\" est trop longue (10 caractères maximum)", "", false},
        CasValeur{"TropLongueCorrection", false, 10, -1, "", true, false, "abcdefghijkl", true, "", SEI_OK, "",
                  "abcdefghij", true},
        CasValeur{"VideRefuseDefautCorrection", false, -1, -1, "X", false, false, "", true, "", SEI_OK, "", "X",
                  false},
        CasValeur{"VideRefuseDefautVerification", false, -1, -1, "X", false, false, "", false,
                  "EExceptionImportExportChaineVide", SEI_ValeurDefaut,
                  "Le champ Nom est vide et sera remplacé par la valeur par défaut", "", false},
        CasValeur{"VideRefuseSansDefautCorrection", false, -1, -1, "", false, false, "", true,
                  "EExceptionImportExportChaineVide", SEI_ValeurDefaut,
                  "Le champ Nom est vide et sera remplacé par la valeur par défaut", "", false},
        CasValeur{"TropCourteVideAcceptee", false, -1, 3, "", true, false, "", false, "", SEI_OK, "", "", false},
        CasValeur{"TropCourteVerification", false, -1, 3, "", true, false, "ab", false,
                  "EExceptionImportExportChaineTropCourte", SEI_AIgnorer,
                  "La valeur \"ab\" n'est pas assez longue (3 caractères minimum)", "", false},
        CasValeur{"TropCourteCorrectionDefaut", false, -1, 3, "zzz", true, false, "ab", true, "", SEI_OK, "", "zzz",
                  false},
        CasValeur{"EgaleAuDefautNonRenseignee", false, -1, -1, "X", true, false, "X", true, "", SEI_OK, "", "X",
                  false},
        CasValeur{"TelephoneCorrection", false, -1, -1, "", true, true, "+1 (2)3", true, "", SEI_OK, "", "+123", true},
        CasValeur{"TelephoneVerification", false, -1, -1, "", true, true, "+1 (2)3", false,
                  "EExceptionImportExportCaractereIncorrect", SEI_Modification,
                  "Les caractères non numériques de la valeur \"+1 (2)3\" seront supprimés.", "", false},
        CasValeur{"TelephoneChiffresGardes", false, 4, -1, "", true, true, "+33123", true, "", SEI_OK, "", "+331",
                  true},
        CasValeur{"TelephoneTropLongVerification", false, 4, -1, "", true, true, "+33123", false,
                  "EExceptionImportExportChaineTropLongue", SEI_Modification,
                  "La valeur \"+33123\" est trop longue (4 caractères maximum)", "", false}),
    [](const auto& cas) { return std::string(cas.param.Nom); });

TEST(ChampImportStringTest, ObligatoireDansUnGroupeOptionnelPeutEtreVide) {
  // The two halves of the test differ only in the group's flag: a mandatory field may stay empty
  // as long as the group around it is optional.
  PChamp groupe = Groupe("G", false, std::make_unique<TChampImportString>("Nom", true));
  // GetSousChamp returns the general field type. The cast is valid because the tree was built just
  // above with this very class.
  auto* champ = static_cast<TChampImportString*>(groupe->GetSousChamp("Nom"));
  EXPECT_NO_THROW(champ->SetFrom(QString(), TOptionsFormatImportExport(), true));
  PChamp obligatoire = Groupe("G", true, std::make_unique<TChampImportString>("Nom", true));
  EXPECT_THROW(static_cast<TChampImportString*>(obligatoire->GetSousChamp("Nom"))
                   ->SetFrom(QString(), TOptionsFormatImportExport(), true),
               EExceptionImportExportChaineObligatoireVide);
}

TEST(ChampImportStringTest, AutreFormatGardeLaValeur) {
  TChampImportString champ("Nom", false);
  champ.SetVal("garde");
  TOptionsFormatImportExport format;
  // The default options used elsewhere let SetFrom take the text. With the XML type it returns
  // without raising and leaves the earlier value in place.
  format.SetTypeFormat(TypeFormatImportExport::ieFormatXML);
  champ.SetFrom(QStringLiteral("ignore"), format, true);
  EXPECT_EQ(champ.Val(), "garde");
}

// The old value is passed by reference and overwritten when the answer is true. An empty or
// identical new value changes nothing, and with SiAncienneVide set only an empty old value may be
// replaced: "neuf" leaves "vieux" alone but fills "".
TEST(ChampImportStringTest, LaValeurEstChangee) {
  struct Cas {
    const char* Valeur;
    const char* Ancienne;
    bool SiAncienneVide;
    bool Change;
    const char* Apres;
  };
  for (const Cas& c : {Cas{"neuf", "vieux", false, true, "neuf"}, Cas{"neuf", "vieux", true, false, "vieux"},
                       Cas{"neuf", "", true, true, "neuf"}, Cas{"", "vieux", false, false, "vieux"},
                       Cas{"neuf", "neuf", false, false, "neuf"}}) {
    TChampImportString champ("Nom", false);
    champ.SetVal(c.Valeur);
    // A local copy, because the method may write to it.
    QString ancienne = c.Ancienne;
    EXPECT_EQ(champ.LaValeurEstChangee(ancienne, c.SiAncienneVide), c.Change) << c.Valeur << " " << c.Ancienne;
    EXPECT_EQ(ancienne, c.Apres);
  }
}

TEST(ExceptionsStatutTest, ListeDesValeursCoupeeApresLesPositions10Et20) {
  QStringList valeurs;
  // Positions count from 0, so 22 values end at v21. The breaks after positions 10 and 20 give
  // lines of 11, 10 and 1 values, and the text closes with a full stop.
  for (int i = 0; i < 22; ++i) valeurs << QStringLiteral("v%1").arg(i);
  const EExceptionImportExportEnumere e(SEI_PasDeSolution, valeurs);
  const QString texte =
      "v0, v1, v2, v3, v4, v5, v6, v7, v8, v9, v10, \r\nv11, v12, v13, v14, v15, v16, v17, v18, v19, v20, \r\nv21.";
  EXPECT_EQ(e.Valeur(), texte);
  EXPECT_EQ(e.Message(), "La valeur doit appartenir à la liste de valeurs suivantes : \r\n " + texte);
  EXPECT_EQ(EExceptionImportExportEnumere::TexteListe({"a"}), "a.");
  // No break after the last value, even at position 10.
  EXPECT_FALSE(EExceptionImportExportEnumere::TexteListe(valeurs.mid(0, 11)).contains("\r\n"));
}

TEST(ExceptionsStatutTest, MessagesDesAutresStatuts) {
  // The arguments after the solution are the lower bound, the upper bound and the value. An empty
  // text stands for a bound that doesn't exist, and its half of the sentence is dropped.
  const EExceptionImportExportHorsBornes lesDeux(SEI_AIgnorer, "1", "5", "7");
  EXPECT_EQ(lesDeux.Message(), "La valeur est hors bornes.\r\nElle doit être supérieure ou égale à 1 et inférieure ou "
                               "égale à 5.");
  EXPECT_EQ(lesDeux.Valeur(), "7");
  EXPECT_EQ(EExceptionImportExportHorsBornes(SEI_AIgnorer, "1", "", "0").Message(),
            "La valeur est hors bornes.\r\nElle doit être supérieure ou égale à 1.");
  EXPECT_EQ(EExceptionImportExportHorsBornes(SEI_AIgnorer, "", "5", "9").Message(),
            "La valeur est hors bornes.\r\nElle doit être inférieure ou égale à 5.");
  // With neither bound there is nothing to violate: the message is empty and the solution becomes
  // SEI_OK, whatever was passed in.
  const EExceptionImportExportHorsBornes aucune(SEI_AIgnorer, "", "", "9");
  EXPECT_EQ(aucune.Message(), "");
  EXPECT_EQ(aucune.Solution(), SEI_OK);
  EXPECT_EQ(EExceptionImportExportDureeIncorrecte(SEI_AIgnorer, "1x").Message(),
            "La valeur 1x ne peut être convertie en durée.\r\nExemples corrects : 1h15 pour 75 minutes ou 1,25 pour "
            "75 minutes.");
  // The message quotes only the step, "0h15"; the rejected duration is available through Valeur.
  const EExceptionImportExportDureeMultiplePasHoraire pas(SEI_AIgnorer, "0h20", "0h15");
  EXPECT_EQ(pas.Message(), "La durée doit être un multiple du pas horaire 0h15");
  EXPECT_EQ(pas.Valeur(), "0h20");
  // Each class keeps its own name when re-raised.
  try {
    // Called through the base class on purpose: a plain "throw base" would copy just the base part
    // and lose the derived class, so Relancer has to throw from the object's own class.
    const EExceptionImportStatut& base = pas;
    base.Relancer();
  } catch (const EExceptionImportExport& e) {
    EXPECT_STREQ(e.ClassName(), "EExceptionImportExportDureeMultiplePasHoraire");
  }
}

TEST(ErreurStatutTest, DrapeauxDuStatut) {
  struct Cas {
    uint8_t Statut;
    // Listed in the order of the checks below.
    bool S04, S08, SC0, S80, S20, Annulation;
  };
  // Flags are tested bit by bit and can combine: 0x28 is 0x20 plus 0x08 and sets both. Either of
  // the two top bits is enough for SC0: 0x84 has bit 0x80 and 0x44 has bit 0x40, but only 0x84
  // also sets S80.
  for (const Cas& c : {Cas{0x84, true, false, true, true, false, false}, Cas{0x44, true, false, true, false, false, false},
                       Cas{0x10, false, false, false, false, false, true},
                       Cas{0x28, false, true, false, false, true, false}}) {
    IPtr<IErreurStatut> erreur(Creer<TErreurStatut>(QStringLiteral("Fichier absent"), c.Statut));
    // The cast makes a failure print the number; a uint8_t would be printed as a character.
    EXPECT_EQ(erreur->EstStatut04(), c.S04) << int(c.Statut);
    EXPECT_EQ(erreur->EstStatut08(), c.S08) << int(c.Statut);
    EXPECT_EQ(erreur->EstStatutC0(), c.SC0) << int(c.Statut);
    EXPECT_EQ(erreur->EstStatut80(), c.S80) << int(c.Statut);
    EXPECT_EQ(erreur->EstStatut20(), c.S20) << int(c.Statut);
    EXPECT_EQ(erreur->EstAnnulation(), c.Annulation) << int(c.Statut);
    // True for each status in the table, including 0x10, which is also a cancellation.
    EXPECT_TRUE(erreur->EstErreur());
    EXPECT_EQ(erreur->GetMessage(), "Fichier absent");
    // Found again through its error interface.
    IPtr<IResultat> resultat = QueryInterfacePtr<IResultat>(erreur.get());
    // Stops here on a null pointer, since the next line dereferences it.
    ASSERT_TRUE(resultat);
    IPtr<IErreurStatut> retrouve = QueryInterfacePtr<IErreurStatut>(resultat.get());
    // Going to the other interface and back must end on the same object.
    EXPECT_EQ(retrouve.get(), erreur.get());
  }
}

}  // namespace
