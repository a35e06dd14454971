/*
 * Checks the page that the screen target lays out for a document format and an orientation,
 * measured at 96 dpi, and that Lancer reports false for this target. The parameterised test sets
 * both options before generating, then compares the single page's pixels and the paper size.
 */
#include "printing/cibles/CibleEcran.h"
#include "printing/tests/OutilsImpression.h"
#include "printing/tests/OutilsRapport.h"

using namespace test_impression;

namespace {

struct TCasImage {
  TypeFormatDocument Format;
  TPrinterOrientation Orientation;
  QSize PixelsAttendus;  // at the screen's 96 dpi
  QSize PapierAttenduMm;
};

class TCibleImage : public testing::TestWithParam<TCasImage> {};

TEST_P(TCibleImage, LaPageALaTailleDeLImage) {
  const TCasImage cas = GetParam();
  TRapport rapport;
  TCibleRapportEcran cible(&rapport);
  rapport.SetCibleRapport(&cible, TypeCibleRapport::impCibleAucune);
  cible.OptionsImage().FRenduImage.SetFormatDocument(cas.Format);
  rapport.Options().FOrientation = cas.Orientation;
  new TImprimableBlocs(&rapport, {100});
  rapport.GenererPages();
  rapport.ValiderGenerationPage();
  // No print server here: the screen measures.
  EXPECT_FALSE(cible.PrinterDisponible());
  EXPECT_EQ(ConvertisseurUnitesImpCourant().PixelsPerInchPrinter(), QSize(96, 96));
  ASSERT_EQ(rapport.NumeroDernierePage(), 1);
  EXPECT_EQ(rapport.GetPageApercu(1)->TaillePixels(), cas.PixelsAttendus);
  // The paper size is in tenths of a millimetre, and dividing a QSize rounds to nearest: 2709
  // would give 271.
  EXPECT_EQ(rapport.TaillePapier() / 10, cas.PapierAttenduMm);
  rapport.LibererPages();
}

// A4 in portrait is 210 / 25.4 * 96 = 793.7, hence 794 pixels. The custom format expects 1024 x
// 768 in both orientations, so orientation must not swap its sides.
INSTANTIATE_TEST_SUITE_P(
    FormatsEtOrientations, TCibleImage,
    testing::Values(
        TCasImage{TypeFormatDocument::impA4, TPrinterOrientation::poLandscape, QSize(1123, 794), QSize(297, 210)},
        TCasImage{TypeFormatDocument::impA4, TPrinterOrientation::poPortrait, QSize(794, 1123), QSize(210, 297)},
        TCasImage{TypeFormatDocument::impPersonnalise, TPrinterOrientation::poLandscape, QSize(1024, 768),
                  QSize(271, 203)},
        TCasImage{TypeFormatDocument::impPersonnalise, TPrinterOrientation::poPortrait, QSize(1024, 768),
                  QSize(271, 203)}));

TEST(CibleImage, LancerNeSortRien) {
  TRapport rapport;
  TCibleRapportEcran cible(&rapport);
  EXPECT_FALSE(cible.Lancer());
}

}  // namespace
