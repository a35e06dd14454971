// The converters of a read: cardinal translators, the post-read run and the
// dictionary's refusals.

#include <gtest/gtest.h>

#include <functional>

#include "database/conversion/DictionnaireConvertisseurs.h"
#include "database/tests/JournauxEssai.h"
#include "foundation/journal/JournalEvenements.h"
#include "foundation/noyau/DictionnaireExtensions.h"
#include "foundation/noyau/Exceptions.h"

namespace {

// A post-read converter that notes its run in a shared log, and may fail.
class TConvertisseurEssai : public TImplemente<TObjetInterfacable, IConvertisseurPostLecture> {
 public:
  TConvertisseurEssai(QStringList* journal, QString nom, bool echoue)
      : FJournal(journal), FNom(std::move(nom)), FEchoue(echoue) {}
  // The name is noted before the throw, so the log also shows the converters that failed.
  void Executer() override {
    FJournal->append(FNom);
    if (FEchoue) throw EConvertError(QStringLiteral("valeur inconnue"));
  }

 private:
  // Not owned, and used only while the converter runs. The log may therefore be destroyed before
  // the dictionary that holds the converter, as happens in the parameterised test, where it is
  // declared second.
  QStringList* FJournal;
  QString FNom;
  bool FEchoue;
};

// Implements neither the translation nor the post-read interface, to show what the dictionary does
// with an object it can hold but not use.
class TObjetSimple : public TObjetInterfacable {};

// The journal service, keeping the short texts it is given.
class TJournauxEssai : public TJournauxEssaiMuet {
 public:
  // The priority is kept in front of the text so that one string comparison checks both.
  void Ecrire(const QString&, const QString& priorite, const QString& texteCourt, const QString&, uint32_t) override {
    Lignes.append(priorite + QStringLiteral(" | ") + texteCourt);
  }
  QStringList Lignes;
};

// One scenario: the name becomes the test's name, hence must be a valid identifier and unique, and
// the function receives a dictionary and a log that are both empty.
struct TCasConvertisseurs {
  const char* Nom;
  std::function<void(TDictionnaireConvertisseurs&, QStringList&)> Verifier;
};
// GoogleTest finds this overload by argument lookup and prints the name in place of the raw bytes
// of the structure.
void PrintTo(const TCasConvertisseurs& cas, std::ostream* os) { *os << cas.Nom; }

class Convertisseurs : public testing::TestWithParam<TCasConvertisseurs> {};

TEST_P(Convertisseurs, SeComportentCommeAttendu) {
  TDictionnaireConvertisseurs dictionnaire;
  QStringList journal;
  GetParam().Verifier(dictionnaire, journal);
}

// The log is passed by reference but stored as a pointer, so it must still exist when the
// post-read run takes place.
TObjetPossede<TObjetInterfacable> Convertisseur(QStringList& journal, const QString& nom, bool echoue = false) {
  return TObjetPossede<TObjetInterfacable>(Creer<TConvertisseurEssai>(&journal, nom, echoue));
}

INSTANTIATE_TEST_SUITE_P(
    Bords, Convertisseurs,
    testing::Values(TCasConvertisseurs{"InconnueEtZeroDonnentZero",
                                       [](TDictionnaireConvertisseurs& d, QStringList&) {
                                         d.AjouterTranslateurCardinal(QStringLiteral("Idents"));
                                         d.AjouterTranslation(QStringLiteral("Idents"), 7, 70);
                                         // A translation from 0 is accepted without an error, yet
                                         // has no effect: 0 still translates to 0 and not to 5,
                                         // just as the unknown value 8 does.
                                         d.AjouterTranslation(QStringLiteral("Idents"), 0, 5);
                                         EXPECT_EQ(d.Translater(QStringLiteral("Idents"), 7), 70u);
                                         EXPECT_EQ(d.Translater(QStringLiteral("Idents"), 8), 0u);
                                         EXPECT_EQ(d.Translater(QStringLiteral("Idents"), 0), 0u);
                                       }},
                    TCasConvertisseurs{"MemeAncienneValeurDeuxFoisLeve",
                                       [](TDictionnaireConvertisseurs& d, QStringList&) {
                                         d.AjouterTranslateurCardinal(QStringLiteral("Codes"));
                                         d.AjouterTranslation(QStringLiteral("Codes"), 3, 30);
                                         // The second entry for 3 is refused with an exception and
                                         // the first one stays in force, so 3 still gives 30 and
                                         // not 31.
                                         EXPECT_THROW(d.AjouterTranslation(QStringLiteral("Codes"), 3, 31), EListError);
                                         EXPECT_EQ(d.Translater(QStringLiteral("Codes"), 3), 30u);
                                       }},
                    TCasConvertisseurs{
                        "PostLectureDansLOrdreUneQuiLeveNArretePasLaSuivante",
                        [](TDictionnaireConvertisseurs& d, QStringList& journal) {
                          // The names are added out of alphabetical order, so the expected Z, A, M
                          // can only come from the order of insertion.
                          d.AjouterTranslateur(QStringLiteral("Z"), Convertisseur(journal, QStringLiteral("Z")));
                          d.AjouterTranslateur(QStringLiteral("A"), Convertisseur(journal, QStringLiteral("A"), true));
                          // A cardinal translator placed in the middle has nothing to run after
                          // the read; it must neither stop the loop nor add a result.
                          d.AjouterTranslateurCardinal(QStringLiteral("Idents"));
                          d.AjouterTranslateur(QStringLiteral("M"), Convertisseur(journal, QStringLiteral("M")));
                          // The exception thrown by A is caught inside the run and turned into a
                          // result, which is why M is still reached.
                          const IPtr<IErreur> erreur = d.TraiterPostLecture();
                          EXPECT_EQ(journal, QStringList({"Z", "A", "M"}));
                          ASSERT_TRUE(erreur);
                          // One nested result for the single failure. Its message joins the
                          // converter's name in the dictionary with the text of the exception.
                          ASSERT_EQ(erreur->NombreResultats(), 1);
                          EXPECT_EQ(erreur->GetResultats()[0]->GetMessage(),
                                    QStringLiteral("La conversion après lecture « A » a échoué : valeur inconnue"));
                        }},
                    TCasConvertisseurs{"PostLectureSansEchecNeDonneRien",
                                       [](TDictionnaireConvertisseurs& d, QStringList& journal) {
                                         // With no converter at all the run gives null, the same
                                         // answer as a run where all succeed.
                                         EXPECT_FALSE(d.TraiterPostLecture());
                                         d.AjouterTranslateur(QStringLiteral("Z"),
                                                              Convertisseur(journal, QStringLiteral("Z")));
                                         EXPECT_FALSE(d.TraiterPostLecture());
                                         EXPECT_EQ(journal, QStringList({"Z"}));
                                       }},
                    TCasConvertisseurs{"NomEnDoubleEtNomInconnuLevent",
                                       [](TDictionnaireConvertisseurs& d, QStringList& journal) {
                                         d.AjouterTranslateurCardinal(QStringLiteral("Idents"));
                                         EXPECT_THROW(d.AjouterTranslateurCardinal(QStringLiteral("Idents")),
                                                      EListError);
                                         // The name is taken across both kinds of translator. The
                                         // refused converter X is not kept either: the count stays
                                         // at 1 and the log stays empty after the run.
                                         EXPECT_THROW(d.AjouterTranslateur(QStringLiteral("Idents"),
                                                                           Convertisseur(journal, QStringLiteral("X"))),
                                                      EListError);
                                         EXPECT_EQ(d.Nombre(), 1);
                                         EXPECT_EQ(d.TraiterPostLecture(), nullptr);
                                         EXPECT_TRUE(journal.isEmpty());
                                         EXPECT_THROW(d.Translater(QStringLiteral("Autre"), 1), EListError);
                                         EXPECT_THROW(d.AjouterTranslation(QStringLiteral("Autre"), 1, 2), EListError);
                                         // Asking for an unknown name gives null here, whereas
                                         // translating or adding a translation under that name
                                         // throws.
                                         EXPECT_EQ(d.Get(QStringLiteral("Autre")), nullptr);
                                         EXPECT_NE(d.Get(QStringLiteral("Idents")), nullptr);
                                       }},
                    TCasConvertisseurs{"ConvertisseurQuiNestPasCardinalDonneZero",
                                       [](TDictionnaireConvertisseurs& d, QStringList&) {
                                         d.AjouterTranslateur(QStringLiteral("Objet"), CreerPossede<TObjetSimple>());
                                         // The name exists, so nothing is thrown, but the object
                                         // cannot store a translation: the pair 1 to 2 is dropped
                                         // and 1 translates to 0.
                                         d.AjouterTranslation(QStringLiteral("Objet"), 1, 2);
                                         EXPECT_EQ(d.Translater(QStringLiteral("Objet"), 1), 0u);
                                         EXPECT_FALSE(d.TraiterPostLecture());
                                       }}),
    [](const testing::TestParamInfo<TCasConvertisseurs>& cas) { return std::string(cas.param.Nom); });

TEST(PostLecture, JournaliseChaqueEchec) {
  // This reference keeps the service alive after it is taken out of the extension dictionary, so
  // its lines can still be read at the end.
  IPtr<TJournauxEssai> journaux(Creer<TJournauxEssai>());
  AjouterService<IJournauxEvenements>(journaux.get());
  QStringList executes;
  {
    TDictionnaireConvertisseurs dictionnaire;
    dictionnaire.AjouterTranslateur(QStringLiteral("A"), Convertisseur(executes, QStringLiteral("A"), true));
    dictionnaire.AjouterTranslateur(QStringLiteral("B"), Convertisseur(executes, QStringLiteral("B"), true));
    const IPtr<IErreur> erreur = dictionnaire.TraiterPostLecture();
    ASSERT_TRUE(erreur);
    // Two failing converters give two nested results, and the same two failures must appear in the
    // journal as two separate warnings.
    EXPECT_EQ(erreur->NombreResultats(), 2);
  }
  // Unregistered by interface identifier, before the comparison, so that a failed expectation does
  // not leave this journal in place for other tests.
  TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
  EXPECT_EQ(journaux->Lignes,
            QStringList({PrioriteJournal::Avertissement() +
                             QStringLiteral(" | La conversion après lecture « A » a échoué : valeur inconnue"),
                         PrioriteJournal::Avertissement() +
                             QStringLiteral(" | La conversion après lecture « B » a échoué : valeur inconnue")}));
}

}  // namespace
