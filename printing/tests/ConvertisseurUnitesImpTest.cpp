/*
 * Checks conversions between physical units, device pixels and screen pixels, with the device
 * resolution taken from an image, a PDF writer, explicit sizes or, with no printer, the screen. A
 * table drives the numeric cases, building a converter per row. The remaining tests cover a
 * converter whose resolution has been destroyed and the single instance shared by the process,
 * which has to be set before it is used.
 */
#include <QPdfWriter>
#include <QTemporaryDir>
#include <functional>

#include "foundation/noyau/Exceptions.h"
#include "printing/tests/OutilsImpression.h"
#include "printing/unites/ConvertisseurUnitesImp.h"

using namespace test_impression;

namespace {

struct TCasConversion {
  const char* Nom;
  int PppSortie;
  int PppEcran;
  // Returns long double so that whole-pixel and fractional results fit in one table.
  std::function<long double(const TConvertisseurUnitesImp&)> Calcul;
  long double Attendu;
};

TEST(ConvertisseurUnitesImp, ConversionsAuxResolutionsDuPeripherique) {
  // One centimetre at 600 dpi is 236.2 pixels, expected as 236. The device conversions to
  // millimetres give tenths (600 pixels make 254), while the screen one gives whole units (96
  // pixels make 25.4). A pica here counts as 1/72 inch: 12 / 72 * 600 = 100.
  const TCasConversion cas[] = {
      {"CentimetresEnPixelsX 2.54", 600, 96, [](auto& c) { return c.CentimetresEnPixelsX(2.54L); }, 600},
      {"CentimetresEnPixelsY 1", 600, 96, [](auto& c) { return c.CentimetresEnPixelsY(1); }, 236},
      {"PixelsEnMillimetresX 600", 600, 96, [](auto& c) { return c.PixelsEnMillimetresX(600); }, 254},
      {"PixelsEnMillimetresY 300", 600, 96, [](auto& c) { return c.PixelsEnMillimetresY(300); }, 127},
      {"PicasEnPixelsY 12", 600, 96, [](auto& c) { return c.PicasEnPixelsY(12); }, 100},
      {"PixelsYEnPicas 100", 600, 96, [](auto& c) { return c.PixelsYEnPicas(100); }, 12},
      {"InchesEnPixelsX 1.5", 600, 96, [](auto& c) { return c.InchesEnPixelsX(1.5L); }, 900},
      {"MillimetresEnPixelsEcranX 25.4", 600, 96, [](auto& c) { return c.MillimetresEnPixelsEcranX(25.4L); }, 96},
      {"PixelsEcranXEnMillimetres 96", 600, 96, [](auto& c) { return c.PixelsEcranXEnMillimetres(96); }, 25.4L},
      {"PixelsEcranEnPixelsX 1 (floor of 6.25)", 600, 96, [](auto& c) { return c.PixelsEcranEnPixelsX(1); }, 6},
      {"PixelsEcranEnPixelsY 3 (floor of 18.75)", 600, 96, [](auto& c) { return c.PixelsEcranEnPixelsY(3); }, 18},
      {"PixelsEnPixelsEcranX 600", 600, 96, [](auto& c) { return c.PixelsEnPixelsEcranX(600); }, 96},
      // 0.5 and 2.5 screen pixels: half to even.
      {"PixelsEnPixelsEcranX half to even (0)", 192, 96, [](auto& c) { return c.PixelsEnPixelsEcranX(1); }, 0},
      {"PixelsEnPixelsEcranX half to even (2)", 192, 96, [](auto& c) { return c.PixelsEnPixelsEcranX(5); }, 2},
  };
  for (const auto& c : cas) {
    const QImage image = ImageEssai(4, 4, c.PppSortie);
    TConvertisseurUnitesImp convertisseur(&image);
    // The picture's resolution, the screen's of the test application.
    ASSERT_EQ(convertisseur.PixelsPerInchPrinter(), QSize(c.PppSortie, c.PppSortie));
    // Both resolutions are asserted before the calculation, so a wrong setup is not mistaken for a
    // wrong formula.
    ASSERT_EQ(convertisseur.PixelsPerInchScreenCourant(), QSize(c.PppEcran, c.PppEcran));
    // The small tolerance absorbs the narrowing to double; the row's name identifies a failure.
    EXPECT_NEAR(double(c.Calcul(convertisseur)), double(c.Attendu), 1e-9) << c.Nom;
  }
}

TEST(ConvertisseurUnitesImp, ResolutionsDesPeripheriquesEtSansImprimante) {
  QTemporaryDir dossier;
  QPdfWriter pdf(dossier.filePath("essai.pdf"));
  pdf.setResolution(600);
  TConvertisseurUnitesImp surPdf(&pdf);
  EXPECT_EQ(surPdf.PixelsPerInchPrinter(), QSize(600, 600));
  // 2.54 cm is one inch, so the result equals the resolution.
  EXPECT_EQ(surPdf.CentimetresEnPixelsX(2.54L), 600);

  // No print server: the device is the screen.
  TConvertisseurUnitesImp sansImprimante;
  EXPECT_EQ(sansImprimante.PixelsPerInchPrinter(), TConvertisseurUnitesImp::PixelsPerInchScreen());
  EXPECT_EQ(TConvertisseurUnitesImp::PixelsPerInchScreen(), QSize(96, 96));
  EXPECT_EQ(TConvertisseurUnitesImp::PixelsPerInchSimule(), 600);
}

TEST(ConvertisseurUnitesImp, DetruitToutesLesConversionsLevent) {
  TConvertisseurUnitesImp c(QSize(600, 600), QSize(96, 96));
  // Drops the resolution to 0 x 0. From then on the conversions must raise instead of computing
  // with zero.
  c.Detruire();
  EXPECT_EQ(c.PixelsPerInchPrinter(), QSize(0, 0));
  const std::function<void()> conversions[] = {
      [&] { c.InchesEnPixelsX(1); },           [&] { c.InchesEnPixelsY(1); },
      [&] { c.CentimetresEnPixelsX(1); },      [&] { c.CentimetresEnPixelsY(1); },
      [&] { c.PicasEnPixelsY(1); },            [&] { c.PixelsYEnPicas(1); },
      [&] { c.PixelsEnMillimetresX(1); },      [&] { c.PixelsEnMillimetresY(1); },
      [&] { c.MillimetresEnPixelsEcranX(1); }, [&] { c.MillimetresEnPixelsEcranY(1); },
      [&] { c.PixelsEcranXEnMillimetres(1); }, [&] { c.PixelsEcranYEnMillimetres(1); },
      [&] { c.PixelsEnPixelsEcranX(1); },      [&] { c.PixelsEnPixelsEcranY(1); },
      [&] { c.PixelsEcranEnPixelsX(1); },      [&] { c.PixelsEcranEnPixelsY(1); },
  };
  // Counts the lambdas so that a failure message points at the one concerned.
  int i = 0;
  for (const auto& conversion : conversions) {
    try {
      conversion();
      // Reached only if the call returned normally. It records the failure and lets the loop try
      // the remaining conversions.
      ADD_FAILURE() << "conversion " << i << " did not raise";
    } catch (const EInvalidOperation& e) {
      EXPECT_TRUE(e.Message().contains("sans résolution")) << i;
    }
    ++i;
  }
}

TEST(ConvertisseurUnitesImp, InstanceDuProcessus) {
  // Starts from no instance, whatever ran before. The plain accessor then returns null, whereas
  // the "Courant" one throws.
  DefinirConvertisseurUnitesImp(nullptr);
  EXPECT_EQ(ConvertisseurUnitesImp(), nullptr);
  EXPECT_THROW(ConvertisseurUnitesImpCourant(), EInvalidOperation);
  DefinirConvertisseurUnitesImp(std::make_unique<TConvertisseurUnitesImp>(QSize(300, 300), QSize(96, 96)));
  // 72 picas make one inch, hence 300 pixels at 300 dpi.
  EXPECT_EQ(ConvertisseurUnitesImpCourant().PicasEnPixelsY(72), 300);
  // Leaves no 300 dpi converter behind for tests that run later in the process.
  DefinirConvertisseurUnitesImp(nullptr);
}

}  // namespace
