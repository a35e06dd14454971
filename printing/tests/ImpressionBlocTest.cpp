/*
 * Checks how a print block divides its rectangle into rows and columns, draws frames inside it,
 * spreads copies over a page and reserves room for page numbers. The block tests share a fixture
 * with a 600 dpi picture, a canvas on it and a block lent that canvas and a rectangle. Most
 * expectations are pixel coordinates worked out from this rectangle, its reference line and the
 * current cell height. The fixture also installs a process-wide unit converter, which it removes
 * afterwards.
 */
#include <QPainter>

#include "printing/blocs/ImpressionBloc.h"
#include "printing/tests/OutilsImpression.h"
#include "printing/utilitaires/ImpressionUtil.h"

using namespace test_impression;

namespace {

// A white picture at 600 dpi with the process-wide converter of that resolution.
class TPageBloc : public testing::Test {
 protected:
  // The painter needs the image and the canvas needs the painter, so the three members must stay
  // declared in this order.
  TPageBloc() : FImage(ImageEssai(1000, 1000, 600)), FPainter(&FImage), FCanvas(FPainter) {
    DefinirConvertisseurUnitesImp(std::make_unique<TConvertisseurUnitesImp>(QSize(600, 600), QSize(96, 96)));
    // The rectangle is left, top, right, bottom: the block is 400 wide and 600 high, and its top
    // at 200 is added to every row position below.
    FBloc.Reset(&FCanvas, TRect{100, 200, 500, 800});
  }
  // The painter is ended while its image still exists, and the converter is cleared so that the
  // 600 dpi setting does not leak into other tests.
  ~TPageBloc() override {
    FPainter.end();
    DefinirConvertisseurUnitesImp(nullptr);
  }
  // Ends the painter before reading the pixels, so nothing more can be drawn in the test after
  // this call.
  bool PageBlanche() {
    FPainter.end();
    return ImageBlanche(FImage);
  }

  QImage FImage;
  QPainter FPainter;
  TCanvas FCanvas;
  TBlocImpression FBloc;
};

// Columns of 50, 100 and 150 pixels.
class TColonnesEssai : public TColonnesImprimable {
 public:
  int NbColonnes() const override { return 3; }
  // Each offset is the sum of the widths before it: 0, then 50, then 50 + 100 = 150.
  int GetOffsetColonne(int num) const override { return (num * (num + 1) / 2) * 50; }
  int GetLargeurColonne(int num) const override { return (num + 1) * 50; }
};

TEST_F(TPageBloc, UnBlocNeufEstUneSeuleLigneDeToutLeBloc) {
  EXPECT_EQ(FBloc.Taille(), QSize(400, 600));
  EXPECT_EQ(FBloc.HauteurCellule(), 600);
  EXPECT_EQ(FBloc.NbLignesLibres(), 1);
  EXPECT_EQ(FBloc.PremierPixelYLibre(), 200);
  EXPECT_EQ(FBloc.GetLignes(0, 1), (TRect{100, 200, 500, 800}));
}

TEST_F(TPageBloc, LaHauteurLibreEstSousLaLigneDeReferenceEtAuDessusDeLaReserve) {
  FBloc.SetReserve(60);
  FBloc.SetNbLignesLibres(6);  // (600 - 60) / 6
  EXPECT_EQ(FBloc.HauteurCellule(), 90);
  // Three rows of 90 put the reference line at 270. Of the 540 pixels above the reserve 270
  // remain, which is three more rows.
  FBloc.AvancerLigneRef(3, true);
  EXPECT_EQ(FBloc.PosLigneRef(), 270);
  EXPECT_EQ(FBloc.NumLigneRef(), 3);
  EXPECT_EQ(FBloc.NbLignesLibres(), 3);
  // -1 asks for one cell filling all the height left between the reference line and the reserve,
  // 270 here.
  FBloc.SetHauteurCellule(-1);
  EXPECT_EQ(FBloc.HauteurCellule(), 600 - 60 - 270);
  EXPECT_EQ(FBloc.PremierPixelYLibre(), 470);

  // The reference line moves to the start of the reserve, 600 - 60 = 540. Row numbering restarts
  // at 0 and the cell height becomes the reserve itself, so row 0 runs from 200 + 540 = 740 to
  // 800.
  FBloc.AvancerALaReserve();
  EXPECT_EQ(FBloc.PosLigneRef(), 540);
  EXPECT_EQ(FBloc.NumLigneRef(), 0);
  EXPECT_EQ(FBloc.HauteurCellule(), 60);
  EXPECT_EQ(FBloc.GetLignes(0, 1), (TRect{100, 740, 500, 800}));
}

TEST_F(TPageBloc, AvancerSansQueLeNumeroSuiveDecaleLesLignes) {
  FBloc.SetHauteurCellule(50);
  FBloc.AvancerLigneRef(2, false);
  EXPECT_EQ(FBloc.NumLigneRef(), 0);
  // The line moved 2 x 50 = 100 pixels but still counts as row 0, so row 0 is now found at 200 +
  // 100.
  EXPECT_EQ(FBloc.GetLignes(0, 1).Top, 300);
  FBloc.AvancerLigneRef(1.5);  // 75 pixels, the row number stays
  EXPECT_EQ(FBloc.PosLigneRef(), 175);
  EXPECT_EQ(FBloc.NumLigneRef(), 0);
  // Only whole pixels are added: 175 + 16 = 191.
  FBloc.AvancerLigneRef(0.33);  // 16.5 truncated
  EXPECT_EQ(FBloc.PosLigneRef(), 191);
}

TEST_F(TPageBloc, LesLignesPartentDeLaLigneDeReference) {
  FBloc.SetHauteurCellule(40);
  FBloc.AvancerLigneRef(2, true);
  // Row 2 is the reference row, at 200 + 2 x 40 = 280. Other rows are placed relative to it: row 4
  // starts at 280 + (4 - 2) x 40 = 360.
  EXPECT_EQ(FBloc.GetLignes(2, 1), (TRect{100, 280, 500, 320}));
  EXPECT_EQ(FBloc.GetLignes(4, 2), (TRect{100, 360, 500, 440}));
  // Without a column layout the column arguments, even -2, have no effect. The range includes its
  // last row, so 3 to 5 is three rows.
  EXPECT_EQ(FBloc.GetCellulesParRange(3, 0, 5, -2), FBloc.GetLignes(3, 3));
}

TEST_F(TPageBloc, LesColonnesDonnentLesBordsDesCellules) {
  TColonnesEssai colonnes;
  FBloc.SetColonnes(&colonnes);
  // Attaching the layout passes it the width of the block, 500 - 100.
  EXPECT_EQ(colonnes.LargeurVisible(), 400);
  FBloc.SetHauteurCellule(10);
  EXPECT_EQ(FBloc.GetCellule(0, 1), (TRect{150, 200, 250, 210}));
  // Arguments are first row, first column, number of rows, number of columns: two rows from row 1
  // and columns 0 and 1, 50 + 100 wide.
  EXPECT_EQ(FBloc.GetCellulesParNombre(1, 0, 2, 2), (TRect{100, 210, 250, 230}));
  // A column count of -1 extends to the right edge of the block, 500, and not to the end of the
  // last column, 400.
  EXPECT_EQ(FBloc.GetCellulesParNombre(0, 2, 1, -1), (TRect{250, 200, 500, 210}));
  // Here the last two arguments are the last row and column, both included: columns 1 and 2 go
  // from 150 to 400.
  EXPECT_EQ(FBloc.GetCellulesParRange(0, 1, 0, 2), (TRect{150, 200, 400, 210}));
  // A new lending forgets the layout.
  FBloc.Reset(&FCanvas, TRect{0, 0, 10, 10});
  EXPECT_EQ(FBloc.Colonnes(), nullptr);
  EXPECT_EQ(FBloc.GetCellule(0, 1), (TRect{0, 0, 10, 10}));
}

TEST_F(TPageBloc, EncadrerSansTraitNeDessineRienMemeHorsDuBloc) {
  // With no line to draw the bounds are not enforced, so a rectangle larger than the block does
  // not throw.
  FBloc.EncadrerRect(TRect{0, 0, 900, 900}, {});
  EXPECT_TRUE(PageBlanche());
}

TEST_F(TPageBloc, EncadrerHorsDuBlocAnnonceUnEspaceInsuffisant) {
  // Each rectangle leaves the block by one pixel on a single side, so each of the four bounds is
  // tested alone.
  const TRect dehors[] = {{99, 200, 500, 800}, {100, 199, 500, 800}, {100, 200, 501, 800}, {100, 200, 500, 801}};
  for (const TRect& r : dehors) {
    try {
      FBloc.EncadrerRect(r, {TypeTraitCellule::impTraitCadre});
      ADD_FAILURE() << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
    } catch (const EExceptionImpressionAnnoncee& e) {
      EXPECT_EQ(e.Message(),
                "La zone d'impression déterminée par les paramètres d'impression (taille de police, marges ...) "
                "n'est pas suffisamment grande pour imprimer les grilles d'emplois du temps définies.");
    }
  }
  // The check comes before any drawing: a refused frame leaves no partial lines.
  EXPECT_TRUE(PageBlanche());
}

TEST_F(TPageBloc, EncadrerDansLeBlocTraceLesBords) {
  FBloc.EncadrerRect(TRect{100, 200, 500, 800}, {TypeTraitCellule::impTraitCadre});
  FPainter.end();
  // The first two points lie on the left and top edges, the third inside, where the frame must not
  // fill.
  EXPECT_NE(FImage.pixel(100, 500), qRgb(255, 255, 255));
  EXPECT_NE(FImage.pixel(300, 200), qRgb(255, 255, 255));
  EXPECT_EQ(FImage.pixel(300, 500), qRgb(255, 255, 255));
}

struct TCasRepartition {
  uint32_t Copies;
  int Colonnes;
  int Lignes;
};

class TRepartition : public testing::TestWithParam<TCasRepartition> {};

// Landscape gives the portrait grid with its sides swapped, for example 2 x 3 against 3 x 2 for
// five copies.
TEST_P(TRepartition, PortraitEtPaysageEchangentColonnesEtLignes) {
  const TCasRepartition cas = GetParam();
  TRepartiteurBloc repartiteur;
  EXPECT_EQ(repartiteur.RepartirBlocs(cas.Copies, TPrinterOrientation::poPortrait), QSize(cas.Colonnes, cas.Lignes));
  EXPECT_EQ(repartiteur.RepartirBlocs(cas.Copies, TPrinterOrientation::poLandscape),
            QSize(cas.Lignes, cas.Colonnes));
}

// The grid is the smallest the table offers, not a formula: 10 fits 2 x 5 exactly, 11 needs 3 x 4,
// and 21 goes straight to 5 x 5. Zero copies and more than 64 both fall back to a single block.
INSTANTIATE_TEST_SUITE_P(
    ToutLeTableau, TRepartition,
    testing::Values(TCasRepartition{0, 1, 1}, TCasRepartition{1, 1, 1}, TCasRepartition{2, 1, 2},
                    TCasRepartition{3, 1, 3}, TCasRepartition{4, 2, 2}, TCasRepartition{5, 2, 3},
                    TCasRepartition{6, 2, 3}, TCasRepartition{7, 2, 4}, TCasRepartition{8, 2, 4},
                    TCasRepartition{9, 3, 3}, TCasRepartition{10, 2, 5}, TCasRepartition{11, 3, 4},
                    TCasRepartition{12, 3, 4}, TCasRepartition{13, 3, 5}, TCasRepartition{15, 3, 5},
                    TCasRepartition{16, 4, 4}, TCasRepartition{17, 3, 6}, TCasRepartition{18, 3, 6},
                    TCasRepartition{19, 4, 5}, TCasRepartition{20, 4, 5}, TCasRepartition{21, 5, 5},
                    TCasRepartition{25, 5, 5}, TCasRepartition{26, 6, 6}, TCasRepartition{36, 6, 6},
                    TCasRepartition{37, 7, 7}, TCasRepartition{49, 7, 7}, TCasRepartition{50, 8, 8},
                    TCasRepartition{64, 8, 8}, TCasRepartition{65, 1, 1}, TCasRepartition{1000, 1, 1}));

TEST(RepartiteurBloc, LesNombresExactsRemplissentLeurGrille) {
  TRepartiteurBloc repartiteur;
  const auto exacts = repartiteur.NbExactsPourRepartirBlocs();
  std::vector<int> liste;
  for (int n = 0; n < 256; ++n) {
    if (exacts.test(std::size_t(n))) liste.push_back(n);
    const QSize g = repartiteur.RepartirBlocs(uint32_t(n), TPrinterOrientation::poPortrait);
    if (n >= 1 && n <= 64) {
      // A number is exact when its grid has no empty place: 6 fills 2 x 3, while 5 leaves one
      // free. Outside 1 to 64 the grid is the fallback, so only the list below checks those bits.
      EXPECT_EQ(exacts.test(std::size_t(n)), g.width() * g.height() == n) << n;
    }
  }
  // 30 is absent although 5 x 6 would hold it, because 26 to 36 copies use the 6 x 6 grid.
  EXPECT_EQ(liste, (std::vector<int>{1, 2, 3, 4, 6, 8, 9, 10, 12, 15, 16, 18, 20, 25, 36, 49, 64}));
}

TEST_F(TPageBloc, UneReservationParPageDansLOrdre) {
  TReservationRectsNumeroPage reservations;
  EXPECT_EQ(reservations.DernierRect(), TRect{});
  reservations.SetDernierRect(TRect{1, 2, 3, 4});  // nothing to set
  EXPECT_EQ(reservations.Count(), 0);

  EXPECT_TRUE(reservations.AjouterPage(2));
  reservations.SetDernierRect(TRect{10, 20, 30, 40});
  // Adding a page twice is refused and keeps the rectangle already reserved for it.
  EXPECT_FALSE(reservations.AjouterPage(2));
  EXPECT_EQ(reservations.Count(), 1);
  EXPECT_EQ(reservations.RectPageNumero(2), (TRect{10, 20, 30, 40}));
  EXPECT_TRUE(reservations.AjouterPage(1));
  // The last rectangle belongs to the page added most recently, not to the highest number: page 1
  // has none yet, although page 2 does.
  EXPECT_EQ(reservations.DernierRect(), TRect{});
  EXPECT_EQ(reservations.RectPageNumero(7), TRect{});
  reservations.Vider();
  EXPECT_EQ(reservations.Count(), 0);
}

TEST_F(TPageBloc, LaLargeurReserveeEstCelleDuPlusLongNumero) {
  TReservationRectsNumeroPage reservations;
  FCanvas.Font.Name = "DejaVu Serif";
  FCanvas.Font.Height = -20;
  const TFont avant = FCanvas.Font;

  TFont police;
  police.Name = "Arial";
  police.Height = -67;  // 8 points at 600 dpi
  FCanvas.Font = police;
  const int attendue = FCanvas.TextWidth("Page 99/99");
  const int sansLibelle = FCanvas.TextWidth("99");
  // The canvas gets its other font back before the call, so the width can only match if the
  // reservation selects its own font for measuring.
  FCanvas.Font = avant;

  EXPECT_EQ(reservations.LargeurTexteEnPixels(FCanvas), attendue);
  // The caller's font must come back unchanged after the measurement.
  EXPECT_EQ(FCanvas.Font, avant);
  reservations.AvecPageTotale = false;
  reservations.LibellePage = false;
  EXPECT_EQ(reservations.LargeurTexteEnPixels(FCanvas), sansLibelle);
  EXPECT_EQ(reservations.TexteNumero(3, 7), "3");
  reservations.AvecPageTotale = true;
  reservations.LibellePage = true;
  EXPECT_EQ(reservations.TexteNumero(3, 7), "Page 3/7");
}

}  // namespace
