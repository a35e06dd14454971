// The printer target without a print server: its QPrinter writes into a PDF
// file, which shows what a job would have sent.
#include <QPrinter>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <utility>

#include "printing/tests/OutilsImprimante.h"

using namespace test_impression;

namespace {

// Binds a report to a printer target whose output lands in a temporary folder. The report is
// declared before the target, which takes its address on construction.
class TImprimanteFichier : public testing::Test {
 protected:
  TImprimanteFichier() : FCible(&FRapport) {
    FRapport.SetCibleRapport(&FCible, TypeCibleRapport::impCibleImprimante);
    FRapport.Options().FOrientation = TPrinterOrientation::poPortrait;
    FRapport.Options().FNomDuJob = "Bulletins";
    // A name ending in .pdf makes QPrinter write PDF, so no real printer is involved.
    FCible.Imprimante().setOutputFileName(Fichier());
    FCible.Imprimante().setPageSize(QPageSize(QPageSize::A4));
  }
  QString Fichier() const { return FDossier.filePath("sortie.pdf"); }

  QTemporaryDir FDossier;
  TRapport FRapport;
  TCibleRapportImprimante FCible;
};

// One run: the page count, the answer prepared for the message box, whether the box must appear,
// and whether the job must go through.
struct TCasAlerte {
  int Pages;
  int Reponse;
  bool Question;
  bool Imprime;
};

class TAlerte : public TImprimanteFichier, public testing::WithParamInterface<TCasAlerte> {};

// A refusal surfaces as an interruption exception rather than a false result, and must leave no
// output file behind.
TEST_P(TAlerte, AuDelaDeLaLimiteLUtilisateurConfirme) {
  const TCasAlerte cas = GetParam();
  TBoitesRepondues boites(cas.Reponse);
  FCible.OptionsImprimante().FDeclencherAlerteCible = true;
  FCible.OptionsImprimante().FLimiteAlerteCible = 10;
  PagesDUnBloc(FRapport, FCible, cas.Pages);
  if (cas.Imprime) {
    EXPECT_TRUE(FCible.Lancer());
    EXPECT_EQ(ChampPdf(Fichier(), "Pages"), QString::number(cas.Pages));
  } else {
    EXPECT_THROW(FCible.Lancer(), EExceptionImpressionInterruption);
    EXPECT_FALSE(QFile::exists(Fichier()));
  }
  EXPECT_EQ(FRapport.NumeroDernierePage(), 0);  // pages freed in any case
  // Asserted before the box is read by index below.
  ASSERT_EQ(boites.Boites.size(), cas.Question ? 1 : 0);
  if (cas.Question) {
    EXPECT_EQ(boites.Boites[0].Texte, QString("Vous avez lancé une impression de %1 pages. Confirmez-vous cette "
                                              "impression ?")
                                          .arg(cas.Pages));
    EXPECT_EQ(boites.Boites[0].Titre, "Attention !");
    EXPECT_EQ(boites.Boites[0].Boutons, BoutonsMessage::OuiNon);
  }
}

// The limit itself is still allowed: 10 pages print without a question, even though the prepared
// answer is No. From 11 pages on, the answer decides.
INSTANTIATE_TEST_SUITE_P(Limite10, TAlerte,
                         testing::Values(TCasAlerte{10, ResultatModal::Non, false, true},
                                         TCasAlerte{11, ResultatModal::Non, true, false},
                                         TCasAlerte{11, ResultatModal::Oui, true, true}));

TEST_F(TImprimanteFichier, SansAlerteRienNEstDemande) {
  TBoitesRepondues boites(ResultatModal::Non);
  // The limit is passed (3 pages for 1) but the alert switch is left at its default, so the limit
  // alone must not raise a question.
  FCible.OptionsImprimante().FLimiteAlerteCible = 1;
  PagesDUnBloc(FRapport, FCible, 3);
  EXPECT_TRUE(FCible.Lancer());
  EXPECT_TRUE(boites.Boites.isEmpty());
}

TEST_F(TImprimanteFichier, UnePagePaysageTombeSurUneFeuillePortrait) {
  // Pages recorded in landscape, then the printer turned back to portrait.
  FRapport.Options().FOrientation = TPrinterOrientation::poLandscape;
  auto* imprimable = PagesDUnBloc(FRapport, FCible, 1);
  imprimable->Largeur = 0;  // the whole width of the landscape page
  // Generated before the printer is turned, so that Lancer finds pages already laid out in
  // landscape.
  FRapport.GenererPages();
  FRapport.ValiderGenerationPage();
  FCible.Imprimante().setPageOrientation(QPageLayout::Portrait);
  ASSERT_TRUE(FCible.Lancer());
  const QImage page = PagePdf(Fichier(), 30, QString(KV_TEST_HELPERS_DIR "/paysage-sur-portrait.png"));
  ASSERT_FALSE(page.isNull());
  EXPECT_GT(page.height(), page.width());
  // The block spans the landscape page's width: on the portrait sheet it
  // runs from near the top to near the bottom, in the left part.
  const auto noir = [&page](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
  // Dark points at 1/8 and 7/8 of the height show that the block follows the sheet's long side;
  // the light one near the right edge shows that it does not fill the sheet.
  EXPECT_TRUE(noir(page.width() / 4, page.height() / 8));
  EXPECT_TRUE(noir(page.width() / 4, page.height() * 7 / 8));
  EXPECT_FALSE(noir(page.width() * 15 / 16, page.height() / 2));
}

TEST_F(TImprimanteFichier, UnTravailEnCoursRefuseLeSuivant) {
  PagesDUnBloc(FRapport, FCible, 2);
  FRapport.GenererPages();
  // The progress loop lets the user start the job again.
  std::optional<std::string> refus;
  struct TRelance : TProgressionEnregistreuse {
    std::function<void()> Action;
    void Avancer(uint32_t pas) override {
      TProgressionEnregistreuse::Avancer(pas);
      // The exchange empties Action before running it, so progress steps that arrive during or
      // after the second launch find nothing to run and cannot start it again.
      if (Action) std::exchange(Action, nullptr)();
    }
  };
  auto relance = Creer<TRelance>();
  relance->Action = [&] {
    // Caught inside the callback: an exception leaving it would unwind through the first job,
    // which has to finish. The message is copied because the exception ends with the handler.
    try {
      FCible.Lancer();
    } catch (const EExceptionImpression& e) {
      refus = e.what();
    }
  };
  FRapport.SetProgression(relance);
  EXPECT_TRUE(FCible.Lancer());
  ASSERT_TRUE(refus.has_value());
  EXPECT_NE(refus->find("déjà en cours"), std::string::npos);
  // The first job went on to its end.
  EXPECT_EQ(ChampPdf(Fichier(), "Pages"), "2");
  // The report belongs to the fixture and outlives this body, while the action captures locals by
  // reference, so the progress is detached before they go.
  FRapport.SetProgression(nullptr);
}

// Number 11 is listed and kept; 70 is not, so A4 (9) is taken, or the first entry (11) where A4 is
// missing. An empty list gives the requested number back unchanged.
TEST(ChoixPapier, LeChoixSinonA4SinonLePremier) {
  const QList<std::pair<QString, int16_t>> avecA4{{"A4", 9}, {"A5", 11}, {"Letter", 1}};
  const QList<std::pair<QString, int16_t>> sansA4{{"A5", 11}, {"Letter", 1}};
  EXPECT_EQ(TCibleRapportImprimante::ChoisirPapier(avecA4, 11), 11);
  EXPECT_EQ(TCibleRapportImprimante::ChoisirPapier(avecA4, 70), 9);
  EXPECT_EQ(TCibleRapportImprimante::ChoisirPapier(sansA4, 70), 11);
  EXPECT_EQ(TCibleRapportImprimante::ChoisirPapier({}, 70), 70);
}

}  // namespace
