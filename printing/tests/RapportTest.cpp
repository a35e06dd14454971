/*
 * Runs the report engine on an in-memory A4 target at 600 dpi and checks layout, sources,
 * failures, headers and footers, page numbers, documents, stored options and page images. A test
 * sets options and hooks on the fixture's report, generates, then compares the printable's traces,
 * the replayed texts or the rendered pixels with figures worked out from the page constants. The
 * clock and the unit converter are shared by the whole process, so the code that installs one also
 * takes it away.
 */
#include <QBuffer>

#include "foundation/dates/DateTime.h"
#include "foundation/dates/Horloge.h"
#include "printing/tests/OutilsImpression.h"
#include "printing/tests/OutilsRapport.h"
#include "printing/utilitaires/ImpressionUtil.h"

using namespace test_impression;

namespace {

constexpr int Ppp = 600;
// The page area of an A4 portrait sheet at 600 dpi with the default options
// and no copyright line: margins of 236, a header of 67, a footer band of 71.
constexpr int ZoneX = 236;
constexpr int ZoneY = 236 + 67;
// An A4 sheet is 210 / 25.4 * 600 = 4960.6 by 7015.7 pixels, rounded to 4961 by 7016. That leaves
// an area 4489 wide and, on the next line, 6406 high.
constexpr int ZoneL = 4961 - 2 * 236;
constexpr int ZoneH = 7016 - 2 * 236 - 67 - 71;

// Darker than mid grey counts as black. The point must lie inside the image.
bool Noir(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

class TRapportEssai : public testing::Test {
 protected:
  TRapportEssai() : FCible(&FRapport, TCibleMemoire::FeuilleA4(Ppp), Ppp) {
    // The headers print the date and time, so a fixed clock makes their text predictable.
    FHorloge.Definir(EncodeDateTime(2026, 12, 18, 10, 30, 0, 0));
    DefinirHorloge(&FHorloge);
    FRapport.SetCibleRapport(&FCible, TypeCibleRapport::impCibleAucune);
    FRapport.Options().FOrientation = TPrinterOrientation::poPortrait;
    FRapport.Options().FAvecCopyright = false;
  }
  ~TRapportEssai() override {
    // Members are destroyed after this body, so the pages are released while the target still
    // exists. The clock is then withdrawn because it is a member about to disappear.
    FRapport.LibererPages();
    DefinirHorloge(nullptr);
  }
  // The pages closed, as a target sees them.
  void Generer() {
    // A test that has to act on the page while it is still open calls these two steps itself.
    FRapport.GenererPages();
    FRapport.ValiderGenerationPage();
  }
  TImprimableBlocs& Imprimable(std::vector<int> hauteurs) {
    // The report owns the printable and deletes it, hence the bare new; the reference holds as
    // long as the report keeps it.
    return *new TImprimableBlocs(&FRapport, std::move(hauteurs));
  }
  std::vector<int32_t> PagesDocumentUnique() {
    std::vector<int32_t> r;
    for (const TPage& p : FCible.ListeDocuments().DocumentUnique().Pages()) r.push_back(p.FNumeroPage);
    return r;
  }
  static QString MessageDe(const std::function<void()>& f) {
    try {
      f();
    } catch (const Exception& e) {
      return e.Message();
    }
    // Returned when nothing was thrown, so a missing exception shows up as a text mismatch.
    // Exceptions of other types pass through.
    return "(rien)";
  }

  // Declaration order matters: the target takes the report's address, so the report is built
  // before it and destroyed after it.
  THorlogeManuelle FHorloge;
  TRapport FRapport;
  TCibleMemoire FCible;
};

TEST_F(TRapportEssai, LaZoneParDefautA600PppSuitLesMargesLEnteteEtLePied) {
  Imprimable({100});
  Generer();
  EXPECT_EQ(FRapport.HauteurEntete(), 67);
  EXPECT_EQ(FRapport.HauteurReelPiedPage(), 71);
  EXPECT_EQ(FRapport.OriginePage(), QPoint(ZoneX, ZoneY));
  EXPECT_EQ(FRapport.TaillePage(), QSize(ZoneL, ZoneH));
  // The paper size is in tenths of a millimetre, unlike the page area, which is in pixels.
  EXPECT_EQ(FRapport.TaillePapier(), QSize(2100, 2970));
  EXPECT_TRUE(FRapport.EstFormatA4());
  EXPECT_EQ(FRapport.Options().FOrientation, TPrinterOrientation::poPortrait);
}

TEST_F(TRapportEssai, DeuxBlocsPlusHautsQueLaDemiPageFontDeuxPages) {
  // Each block is 6406 / 2 + 10 = 3213 high. Two need 6426, 20 more than the page has, so the
  // second opens page 2.
  TImprimableBlocs& imprimable = Imprimable({ZoneH / 2 + 10, ZoneH / 2 + 10});
  Generer();
  ASSERT_EQ(FRapport.NumeroDernierePage(), 2);
  ASSERT_EQ(imprimable.Traces.size(), 2u);
  EXPECT_EQ(imprimable.Traces[0].Page, 1);
  EXPECT_EQ(imprimable.Traces[1].Page, 2);
  EXPECT_EQ(imprimable.Traces[1].Rect, (TRect{ZoneX, ZoneY, ZoneX + ZoneL, ZoneY + ZoneH / 2 + 10}));
  EXPECT_TRUE(imprimable.Traces[1].NouvellePage);
  EXPECT_EQ(PagesDocumentUnique(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(FCible.ListeDocuments().Valeur(0)->Nom(), "DocumentSansNom");

  const QImage page2 = FCible.RendrePage(2);
  EXPECT_TRUE(Noir(page2, ZoneX + 5, ZoneY + 5));
  // The block ends at ZoneY + 3213 and this point is at ZoneY + 3223, ten pixels below it.
  EXPECT_FALSE(Noir(page2, ZoneX + 5, ZoneY + ZoneH / 2 + 20));
}

TEST_F(TRapportEssai, LesBlocsSeRangentCoteACoteAvantDeDescendre) {
  TImprimableBlocs& imprimable = Imprimable({1000, 800, 500});
  // 4489 / 2 gives 2244, so two blocks take 4488 pixels and the one left over cannot hold a third.
  // The second block therefore ends one pixel short of the area's right edge.
  imprimable.Largeur = ZoneL / 2;
  Generer();
  ASSERT_EQ(imprimable.Traces.size(), 3u);
  EXPECT_EQ(imprimable.Traces[1].Rect, (TRect{ZoneX + ZoneL / 2, ZoneY, ZoneX + 2 * (ZoneL / 2), ZoneY + 800}));
  // The row's bottom is the first block's; the third block starts the next row.
  EXPECT_EQ(imprimable.Traces[2].Rect.Top, ZoneY + 1000);
  EXPECT_EQ(imprimable.Traces[2].Rect.Left, ZoneX);
}

TEST_F(TRapportEssai, SansRienAImprimerAucunePageEtAucuneDonnee) {
  TImprimableBlocs& imprimable = Imprimable({});
  imprimable.ElementsPourSource = [](TSourceImprimable*) { return std::vector<int>{}; };
  FRapport.AjouterSourceImprimable(std::make_unique<TSourceImprimable>());
  FRapport.AjouterSourceImprimable(std::make_unique<TSourceImprimable>());
  // With two sources and no element the run ends in an exception, and it must leave neither a page
  // nor a converter behind.
  EXPECT_EQ(MessageDe([&] { FRapport.GenererPages(); }), "Aucune donnée à imprimer !");
  EXPECT_EQ(FRapport.NumeroDernierePage(), 0);
  EXPECT_EQ(ConvertisseurUnitesImp(), nullptr);
  EXPECT_EQ(imprimable.DefinitionsDeBloc, 0);  // exhausted, no cross-references: no block asked
  // Terminer runs once per source, even when the source printed nothing.
  EXPECT_EQ(imprimable.Terminaisons, 2);
}

TEST_F(TRapportEssai, UneSourceQuiNImprimeRienNeLaissePasDePage) {
  // The raw pointers are kept because the hook recognises a source by its address after the report
  // has taken ownership.
  auto* vide = new TSourceImprimable;
  auto* pleine = new TSourceImprimable;
  FRapport.AjouterSourceImprimable(std::unique_ptr<TSourceImprimable>(vide));
  FRapport.AjouterSourceImprimable(std::unique_ptr<TSourceImprimable>(pleine));
  FRapport.AjouterSourceImprimable(std::make_unique<TSourceImprimable>());
  TImprimableBlocs& imprimable = Imprimable({});
  imprimable.ElementsPourSource = [&](TSourceImprimable* s) { return s == vide ? std::vector<int>{} : std::vector<int>{300}; };
  Generer();
  // The empty source costs no page. The two others get one each, although their 300-pixel blocks
  // would fit together: a source starts on a new page.
  EXPECT_EQ(FRapport.NumeroDernierePage(), 2);
  ASSERT_EQ(imprimable.Traces.size(), 2u);
  EXPECT_EQ(imprimable.Traces[0].Page, 1);
  EXPECT_EQ(imprimable.Traces[1].Page, 2);
}

TEST_F(TRapportEssai, UnBlocNouvellePageSurUnePageVierge) {
  TImprimableBlocs& imprimable = Imprimable({300, 300, 300});
  imprimable.OptionsBloc = [](int e) {
    // Elements 0 and 2 ask for a new page. The three blocks total 900 pixels, so only the option
    // can explain the break before the last one.
    return e == 1 ? TypeOptionsBloc{} : TypeOptionsBloc{TypeOptionBloc::impBlocNouvellePage};
  };
  Generer();
  ASSERT_EQ(imprimable.Traces.size(), 3u);
  EXPECT_EQ(imprimable.Traces[0].Page, 1);  // blank page: it stays
  EXPECT_EQ(imprimable.Traces[1].Page, 1);
  EXPECT_EQ(imprimable.Traces[2].Page, 2);
  EXPECT_EQ(FRapport.NumeroDernierePage(), 2);
}

TEST_F(TRapportEssai, UnBlocTropGrandVaSurUnePageNeuveOuPrendToute) {
  // The heights are 4484, 3203 and 12812 for a page of 6406. The second does not fit under the
  // first and moves to page 2; the third exceeds any page, so it gets a fresh one and is cut to
  // the full area.
  TImprimableBlocs& imprimable = Imprimable({ZoneH * 7 / 10, ZoneH / 2, 2 * ZoneH});
  Generer();
  ASSERT_EQ(imprimable.Traces.size(), 3u);
  EXPECT_EQ(imprimable.Traces[1].Page, 2);
  EXPECT_EQ(imprimable.Traces[2].Page, 3);
  EXPECT_EQ(imprimable.Traces[2].Rect, (TRect{ZoneX, ZoneY, ZoneX + ZoneL, ZoneY + ZoneH}));
}

TEST_F(TRapportEssai, QuatreCopiesParFeuilleEnPortrait) {
  FRapport.Options().FNbRepetitionsPourMassicotage = 4;
  TImprimableBlocs& imprimable = Imprimable({200});
  imprimable.Largeur = 200;
  QSize zone;
  // The page size is read while the block is being printed, when the layout of the quarter sheet
  // is in use.
  imprimable.AvantImpression = [&](int, TBlocImpression&) { zone = FRapport.TaillePage(); };
  Generer();
  ASSERT_EQ(FRapport.NumeroDernierePage(), 1);
  // A quarter sheet: margins halved in each direction.
  const QSize cellule(4961 / 2, 7016 / 2);
  // Margins shrink from 236 to 118, but header and footer keep their 67 and 71 pixels. A cell of
  // 2480 by 3508 thus leaves an area of 2244 by 3134.
  const QPoint origine(118, 118 + 67);
  // The printable runs only once; the four copies come from repeating what it drew.
  ASSERT_EQ(imprimable.Traces.size(), 1u);
  EXPECT_EQ(imprimable.Traces[0].Rect, (TRect{origine.x(), origine.y(), origine.x() + 200, origine.y() + 200}));
  EXPECT_EQ(zone, QSize(cellule.width() - 118 - 118, cellule.height() - 118 - 118 - 67 - 71));
  const QImage feuille = FCible.RendrePage(1);
  for (int colonne = 0; colonne < 2; ++colonne) {
    for (int ligne = 0; ligne < 2; ++ligne) {
      // The point is the centre of the 200-pixel block in each cell; 200 further right is 100
      // beyond its edge and must be white.
      const QPoint p = origine + QPoint(colonne * cellule.width(), ligne * cellule.height()) + QPoint(100, 100);
      EXPECT_TRUE(Noir(feuille, p.x(), p.y())) << colonne << "," << ligne;
      EXPECT_FALSE(Noir(feuille, p.x() + 200, p.y())) << colonne << "," << ligne;
    }
  }
  // Each copy has its header.
  EXPECT_EQ(TextesDePage(FRapport, 1).NombreDe("18/12/2026 10:30 - Page 1"), 4);
}

TEST_F(TRapportEssai, UnSecondBlocDemandePendantUnPretEstRefuse) {
  TImprimableBlocs& imprimable = Imprimable({100});
  QString message;
  imprimable.AvantImpression = [&](int, TBlocImpression&) {
    // The hook runs while the report's block is lent to the printable. The refusal is caught right
    // here, so the generation under way goes on.
    message = MessageDe([&] { FRapport.GetBloc(nullptr, QSize(10, 10), false); });
  };
  Generer();
  EXPECT_EQ(message, "Bloc verrouillé demandé pour impression");
}

TEST_F(TRapportEssai, UneGenerationRelanceeDepuisLImpressionEstRefusee) {
  TImprimableBlocs& imprimable = Imprimable({100});
  QString message;
  // The inner call is refused without disturbing the outer one, which still delivers its page.
  imprimable.AvantImpression = [&](int, TBlocImpression&) { message = MessageDe([&] { FRapport.GenererPages(); }); };
  Generer();
  EXPECT_EQ(message, "Une génération de pages est déjà en cours : la nouvelle demande est refusée.");
  EXPECT_EQ(FRapport.NumeroDernierePage(), 1);
}

TEST_F(TRapportEssai, UnAbandonDeSourceNeLaissePasserQueCetteSource) {
  std::vector<TSourceImprimable*> sources;
  for (int i = 0; i < 3; ++i) {
    sources.push_back(new TSourceImprimable);
    FRapport.AjouterSourceImprimable(std::unique_ptr<TSourceImprimable>(sources.back()));
  }
  TImprimableBlocs& imprimable = Imprimable({100, 100});
  std::vector<TSourceImprimable*> imprimees;
  imprimable.AvantImpression = [&](int e, TBlocImpression&) {
    // Thrown on the second element of the second source: its first element stays printed on page
    // 2, and the third source carries on with page 3.
    if (imprimable.SourceImprimable() == sources[1] && e == 1) throw EAbortImpressionSource("abandon");
    if (e == 0) imprimees.push_back(imprimable.SourceImprimable());
  };
  Generer();
  EXPECT_EQ(imprimees, (std::vector<TSourceImprimable*>{sources[0], sources[1], sources[2]}));
  EXPECT_EQ(FRapport.NumeroDernierePage(), 3);
  EXPECT_EQ(imprimable.Terminaisons, 3);
  EXPECT_EQ(imprimable.Traces.back().Page, 3);
}

TEST_F(TRapportEssai, UneErreurAnnonceeCompteCommeRienEtLImprimableAvance) {
  TImprimableBlocs& imprimable = Imprimable({100, 100});
  imprimable.AvantImpression = [](int e, TBlocImpression&) {
    // This exception drops only the element. The report goes on to element 1, which lands at the
    // top of the area as if element 0 had taken no room.
    if (e == 0) throw EExceptionImpressionErreur("déjà dit");
  };
  Generer();
  ASSERT_EQ(imprimable.Traces.size(), 1u);
  EXPECT_EQ(imprimable.Traces[0].Element, 1);
  EXPECT_EQ(imprimable.Traces[0].Rect.Top, ZoneY);  // the blank block gave its place back
}

TEST_F(TRapportEssai, UneInterruptionArriveAuProchainPas) {
  auto progression = Creer<TProgressionEnregistreuse>();
  FRapport.SetProgression(progression);
  TImprimableBlocs& imprimable = Imprimable({100, 100, 100});
  // Landscape during the run lets the test see that the portrait option comes back after the
  // interruption.
  imprimable.Orientation = TPrinterOrientation::poLandscape;
  imprimable.AvantImpression = [&](int e, TBlocImpression&) {
    FRapport.Progresser(1);
    // The flag goes up after element 0 has made its step, so it is noticed at the step of element
    // 1. That step is not counted, hence a single one below.
    if (e == 0) progression->Interrompu = true;
  };
  // Still the starting value: attaching the progression writes no maximum, and generating then
  // sets it to 0.
  EXPECT_EQ(progression->Max, 99u);
  try {
    FRapport.GenererPages();
    // Reached only if the generation ends without an exception.
    ADD_FAILURE();
  } catch (const EExceptionImpressionInterruption& e) {
    EXPECT_EQ(e.Message(), "Interruption impression utilisateur");
  }
  EXPECT_EQ(progression->Avancees, 1);
  EXPECT_EQ(progression->Max, 0u);  // Initialiser
  EXPECT_EQ(FRapport.NumeroDernierePage(), 0);
  EXPECT_EQ(ConvertisseurUnitesImp(), nullptr);
  EXPECT_FALSE(FRapport.GenerationEnCours());
  EXPECT_EQ(FRapport.Options().FOrientation, TPrinterOrientation::poPortrait);
  EXPECT_EQ(FCible.ListeDocuments().Count(), 0);
}

TEST_F(TRapportEssai, UneExceptionLibereLesPagesEtRemetLOrientation) {
  TImprimableBlocs& imprimable = Imprimable({ZoneH, ZoneH, 100});
  imprimable.Orientation = TPrinterOrientation::poLandscape;
  imprimable.AvantImpression = [](int e, TBlocImpression&) {
    // Two pages are already filled when the third element fails. The exception reaches the caller
    // with its message unchanged, and those pages are released.
    if (e == 2) throw EConvertError("panne");
  };
  EXPECT_EQ(MessageDe([&] { FRapport.GenererPages(); }), "panne");
  EXPECT_EQ(imprimable.Traces.size(), 2u);
  EXPECT_EQ(FRapport.NumeroDernierePage(), 0);
  EXPECT_EQ(ConvertisseurUnitesImp(), nullptr);
  EXPECT_EQ(FRapport.Options().FOrientation, TPrinterOrientation::poPortrait);
  // A landscape layout was used meanwhile.
  EXPECT_EQ(imprimable.Traces[0].Rect.Width(), 7016 - 2 * 236);
}

TEST_F(TRapportEssai, EnTeteDateEtNombreDePagesDuDocumentEtBase) {
  FRapport.Options().FAvecBase = true;
  FRapport.Options().FNomBase = "Lycée Test";
  FRapport.Options().FEnteteGauche = "Établissement";
  Imprimable({ZoneH, ZoneH});
  Generer();
  const auto page1 = TextesDePage(FRapport, 1);
  const auto page2 = TextesDePage(FRapport, 2);
  EXPECT_EQ(page1.NombreDe("18/12/2026 10:30 - Page 1 - Lycée Test"), 1);
  EXPECT_EQ(page2.NombreDe("18/12/2026 10:30 - Page 2 - Lycée Test"), 1);
  EXPECT_EQ(page1.NombreDe("Établissement"), 1);
  // The blocks draw only rectangles, so each text here belongs to the header and its baseline must
  // lie above the page area.
  for (const auto& t : page1.Textes) EXPECT_LT(t.Position.y(), ZoneY) << t.Texte.toStdString();
}

TEST_F(TRapportEssai, LigneDePiedEtCopyright) {
  FRapport.Options().FAvecCopyright = true;
  FRapport.Options().FPied = QStringList{"Première ligne", "Seconde ligne"};
  Imprimable({100});
  Generer();
  const int bande = FRapport.HauteurReelPiedPage();
  EXPECT_GT(bande, 71 + 2 * 67);
  const auto textes = TextesDePage(FRapport, 1).Textes;
  std::map<QString, double> y;
  for (const auto& t : textes) y[t.Texte] = t.Position.y();
  // The counts are asserted first because operator[] would insert a missing text at height 0 and
  // distort the comparisons.
  ASSERT_TRUE(y.count("© Brenmoor"));
  ASSERT_TRUE(y.count("Première ligne"));
  ASSERT_TRUE(y.count("Seconde ligne"));
  EXPECT_LT(y["Première ligne"], y["Seconde ligne"]);
  EXPECT_LT(y["Seconde ligne"], y["© Brenmoor"]);
  EXPECT_GT(y["Première ligne"], ZoneY + FRapport.TaillePage().height());
  EXPECT_LE(y["© Brenmoor"], ZoneY + FRapport.TaillePage().height() + bande);
}

// Reserves the bottom-right corner of each page's first block for its number.
void ReserverNumeros(TRapport& rapport, TImprimableBlocs& imprimable) {
  imprimable.AvantImpression = [&rapport](int, TBlocImpression& bloc) {
    TReservationRectsNumeroPage& r = rapport.ReservationRectsNumeroPage();
    // The rectangle is set only when AjouterPage accepts the page. It is 1000 wide against the
    // block's right edge and 80 high from its top.
    if (r.AjouterPage(rapport.NumeroDernierePage()))
      r.SetDernierRect(TRect{bloc.Rect().Right - 1000, bloc.Rect().Top, bloc.Rect().Right, bloc.Rect().Top + 80});
  };
}

TEST_F(TRapportEssai, NumerosDePageDansLesRectanglesReserves) {
  TImprimableBlocs& imprimable = Imprimable({ZoneH, ZoneH, ZoneH});
  ReserverNumeros(FRapport, imprimable);
  // Pages 1 and 2 form one document and page 3 another. Numbers count within the document, and by
  // default a document of one page gets none.
  imprimable.NomDocument = [](uint32_t n) { return n == 3 ? QString("Seule") : QString("Double"); };
  Generer();
  EXPECT_EQ(TextesDePage(FRapport, 1).NombreDe("Page 1/2"), 1);
  EXPECT_EQ(TextesDePage(FRapport, 2).NombreDe("Page 2/2"), 1);
  EXPECT_EQ(TextesDePage(FRapport, 3).NombreDe("Page 1/1"), 0);
  // The reservations are used up once the pages are finished.
  EXPECT_EQ(FRapport.ReservationRectsNumeroPage().Count(), 0);
}

TEST_F(TRapportEssai, UnDocumentDUnePageNumeroteQuandOnLeDemande) {
  FRapport.ReservationRectsNumeroPage().AvecPageDeDocumentUnique = true;
  TImprimableBlocs& imprimable = Imprimable({100});
  ReserverNumeros(FRapport, imprimable);
  Generer();
  EXPECT_EQ(TextesDePage(FRapport, 1).NombreDe("Page 1/1"), 1);
}

TEST_F(TRapportEssai, LesPagesParOrdreSuiventLesDocuments) {
  TImprimableBlocs& imprimable = Imprimable({ZoneH, ZoneH, ZoneH});
  // Document B holds pages 1 and 3, A holds page 2. Documents follow their first appearance, not
  // the alphabet, so the order is 1, 3, 2. Positions start at 1, and those outside the range give
  // null.
  imprimable.NomDocument = [](uint32_t n) { return n == 2 ? QString("A") : QString("B"); };
  Generer();
  ASSERT_EQ(FCible.ListeDocuments().Count(), 2);
  EXPECT_EQ(FCible.ListeDocuments().Valeur(0)->Nom(), "B");
  EXPECT_EQ(FRapport.GetPageApercuParOrdre(1), FRapport.GetPageApercu(1));
  EXPECT_EQ(FRapport.GetPageApercuParOrdre(2), FRapport.GetPageApercu(3));
  EXPECT_EQ(FRapport.GetPageApercuParOrdre(3), FRapport.GetPageApercu(2));
  EXPECT_EQ(FRapport.GetPageApercuParOrdre(4), nullptr);
  EXPECT_EQ(FRapport.GetPageApercuParOrdre(0), nullptr);
}

TEST_F(TRapportEssai, UnePageOuContinueUnAutreImprimableEstTermineeUneFois) {
  FRapport.AjouterSourceImprimable(std::make_unique<TSourceImprimable>());
  TImprimableBlocs& premier = Imprimable({300});
  TImprimableBlocs& second = Imprimable({300});
  premier.NomDocument = [](uint32_t) { return QString("Premier"); };
  second.NomDocument = [](uint32_t) { return QString("Second"); };
  Generer();
  ASSERT_EQ(FRapport.NumeroDernierePage(), 1);
  // The second printable goes on directly below the first on the same page. The header is drawn
  // once, and the page keeps the name given by the printable that opened it.
  EXPECT_EQ(second.Traces[0].Rect.Top, ZoneY + 300);
  EXPECT_EQ(TextesDePage(FRapport, 1).NombreDe("18/12/2026 10:30 - Page 1"), 1);
  ASSERT_EQ(FCible.ListeDocuments().Count(), 1);
  EXPECT_EQ(FCible.ListeDocuments().Valeur(0)->Nom(), "Premier");
}

TEST_F(TRapportEssai, LesRenvoisApresPageVontSurLaPageSuivanteEtLImprimableReprend) {
  // Each block is 3843 high, so two never share a page. The cross-references of element 0 wait for
  // page 2 and come before element 1; those of element 1 need a page 3.
  TImprimableBlocs& imprimable = Imprimable({ZoneH * 6 / 10, ZoneH * 6 / 10});
  imprimable.RenvoisApresChaqueElement = true;
  imprimable.Options().FGestionRenvois = TypeGestionRenvoisImp::impRenvoisApresPage;
  Generer();
  std::vector<std::pair<int, int>> suite;  // element (-1: cross-references), page
  for (const auto& t : imprimable.Traces) suite.emplace_back(t.Element, t.Page);
  EXPECT_EQ(suite, (std::vector<std::pair<int, int>>{{0, 1}, {-1, 2}, {1, 2}, {-1, 3}}));
}

TEST_F(TRapportEssai, LesRenvoisCumulesAttendentLaFin) {
  // 3843 and 100 fit on one page, so both elements stay on page 1. The cross-references of both
  // come out as one block once the elements are exhausted.
  TImprimableBlocs& imprimable = Imprimable({ZoneH * 6 / 10, 100});
  imprimable.RenvoisApresChaqueElement = true;
  imprimable.Options().FGestionRenvois = TypeGestionRenvoisImp::impRenvoisCumulesALaFin;
  Generer();
  std::vector<std::pair<int, int>> suite;
  for (const auto& t : imprimable.Traces) suite.emplace_back(t.Element, t.Page);
  EXPECT_EQ(suite, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {-1, 2}}));
}

TEST_F(TRapportEssai, LeRapportDetruitSesImprimablesUneFois) {
  int detruits = 0;
  {
    TRapport rapport;
    for (int i = 0; i < 3; ++i) (new TImprimableBlocs(&rapport, {}))->Detruits = &detruits;
    auto* parti = new TImprimableBlocs(&rapport, {});
    parti->Detruits = &detruits;
    EXPECT_EQ(rapport.GetNombreImprimables(), 4);
    // A printable deleted early withdraws from the report, which then deletes only the three
    // others: four destructions, not five.
    delete parti;
    EXPECT_EQ(rapport.GetNombreImprimables(), 3);
  }
  EXPECT_EQ(detruits, 4);
}

TEST_F(TRapportEssai, LesOptionsSousOptionsRapportEtImprimableN) {
  Imprimable({});
  Imprimable({}).Options().FGestionRenvois = TypeGestionRenvoisImp::impRenvoisApresPage;
  FRapport.Options().FPied = QStringList{"Pied enregistré"};
  TProprietes proprietes;
  ASSERT_TRUE(FRapport.EcrireOptions(proprietes));
  EXPECT_TRUE(proprietes.ProprieteExiste("OptionsRapport"));
  // Keys are numbered from 1 in the order in which the printables joined the report, so a reading
  // report needs its printables in the same order.
  EXPECT_TRUE(proprietes.ProprieteExiste("Imprimable1.OptionsImprimable"));
  EXPECT_TRUE(proprietes.ProprieteExiste("Imprimable2.OptionsImprimable"));

  TRapport autre;
  new TImprimableBlocs(&autre, {});
  auto* second = new TImprimableBlocs(&autre, {});
  ASSERT_TRUE(autre.LireOptions(proprietes));
  EXPECT_EQ(autre.Options().FPied, QStringList{"Pied enregistré"});
  EXPECT_EQ(second->Options().FGestionRenvois, TypeGestionRenvoisImp::impRenvoisApresPage);

  new TImprimableBlocs(&autre, {});
  EXPECT_THROW(autre.LireOptions(proprietes), Exception);  // no "Imprimable3"
}

TEST_F(TRapportEssai, UnePageEnImagePng) {
  Imprimable({500});
  Generer();
  QBuffer flux;
  flux.open(QIODevice::WriteOnly);
  ASSERT_TRUE(FRapport.AffecterPageDansStreamImage(1, flux, false));
  // There is no page 2, and the call answers false instead of throwing.
  EXPECT_FALSE(FRapport.AffecterPageDansStreamImage(2, flux, false));
  const QImage image = QImage::fromData(flux.data(), "PNG");
  // 210 mm at 96 dpi is 793.7 pixels and 297 mm is 1122.5, hence 794 by 1123.
  EXPECT_EQ(image.size(), QSize(794, 1123));  // 96 dpi
}

TEST_F(TRapportEssai, EffacerLaFeuilleEntiereEnDixiemesDeMillimetre) {
  Imprimable({ZoneH});
  // Generating without validating leaves the last page open, so that the erasure still applies to
  // it.
  FRapport.GenererPages();
  FRapport.EffacerPageComplete();
  FRapport.ValiderGenerationPage();
  const QImage page = FCible.RendrePage(1);
  // The first point lies inside the black block and proves the erasure; the two others are
  // opposite corners of the sheet.
  for (const QPoint& p : {QPoint(ZoneX + 10, ZoneY + 10), QPoint(4960, 7015), QPoint(0, 0)})
    EXPECT_EQ(page.pixel(p), qRgb(255, 255, 255)) << p.x() << "," << p.y();
}

TEST_F(TRapportEssai, LEnveloppeDemandeImprimanteOuPdfPortraitA4) {
  Imprimable({100});
  Generer();
  EXPECT_FALSE(FRapport.EstFormatEnveloppeAutorise());
  // The answer follows the current target and options, with no need to generate again.
  FRapport.SetCibleRapport(&FCible, TypeCibleRapport::impCiblePDF);
  EXPECT_TRUE(FRapport.EstFormatEnveloppeAutorise());
  FRapport.Options().FOrientation = TPrinterOrientation::poLandscape;
  EXPECT_FALSE(FRapport.EstFormatEnveloppeAutorise());
}

TEST(FormatA4, AUneTolerenceDeCentDixiemes) {
  // Off by 50 and 80 tenths of a millimetre, within the 100 allowed. The 3100 below is off by 130,
  // and a landscape sheet is not turned to match.
  EXPECT_TRUE(TRapport::EstFormatA4(QSize(2050, 3050)));
  EXPECT_TRUE(TRapport::EstFormatA4(QSize(2100, 2970)));
  EXPECT_FALSE(TRapport::EstFormatA4(QSize(2100, 3100)));
  EXPECT_FALSE(TRapport::EstFormatA4(QSize(2970, 2100)));
}

TEST(DecoupageRegulier, RetireLesGouttieresEntreLesBlocs) {
  // The gutters are in centimetres, so a converter must be in place to turn them into pixels; the
  // last line removes it for the tests that follow.
  DefinirConvertisseurUnitesImp(std::make_unique<TConvertisseurUnitesImp>(QSize(600, 600), QSize(96, 96)));
  const TGouttieres gouttieres(1.0L, 0.5L);  // 236 and 118 pixels
  // Two blocks across share (1236 - 236) / 2 = 500 and three down share (1236 - 2 * 118) / 3 =
  // 333, rounded down. A single block has no gutter to give up.
  EXPECT_EQ(TRapport::DecoupageRegulier(2, 3, gouttieres, QSize(1236, 1236)), QSize(500, 333));
  EXPECT_EQ(TRapport::DecoupageRegulier(1, 1, gouttieres, QSize(1236, 1236)), QSize(1236, 1236));
  DefinirConvertisseurUnitesImp(nullptr);
}

}  // namespace
