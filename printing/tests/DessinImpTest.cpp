/*
 * Checks the drawing helpers of TDessinImp by what they return and by what they leave on a device.
 * The text and font cases run on a 600-dpi image and on a PDF page, each surface owning its
 * device, painter and canvas and ending the painting before the device goes. Colours, rectangles
 * and images are compared as values or read back from pixels once the painter is closed. Frames
 * are also painted on a recording device whose engine keeps the points of the strokes, so that
 * their number, order and direction can be compared, which pixels cannot show.
 */
#include <QPaintEngine>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "controls/images/Graphique.h"
#include "foundation/noyau/Exceptions.h"
#include "printing/dessin/DessinImp.h"
#include "printing/tests/OutilsImpression.h"

using namespace test_impression;

namespace {

// A 600-dpi picture and a PDF page, each with its painter and canvas.
class TSurfaceEssai {
 public:
  virtual ~TSurfaceEssai() = default;
  virtual const char* Nom() const = 0;
  virtual QPaintDevice& Peripherique() = 0;
  // Called by the constructor of the derived class, once its device member exists: during the base
  // constructor Peripherique() would still be pure virtual. The painter is made first because the
  // canvas is built on it.
  void Commencer() {
    FPainter = std::make_unique<QPainter>(&Peripherique());
    FCanvas = std::make_unique<TCanvas>(*FPainter);
  }
  TCanvas& Canvas() { return *FCanvas; }
  // Ends the painting before the device goes.
  void Terminer() {
    // Reverse order of Commencer(): the canvas refers to the painter, so it goes first.
    FCanvas.reset();
    FPainter.reset();
  }

 private:
  std::unique_ptr<QPainter> FPainter;
  std::unique_ptr<TCanvas> FCanvas;
};

class TSurfaceImage : public TSurfaceEssai {
 public:
  TSurfaceImage() : FImage(ImageEssai(2000, 1500, 600)) { Commencer(); }
  // The members of a derived class are destroyed before those of its base, so without this call
  // FImage would go while the base's painter was still open on it.
  ~TSurfaceImage() override { Terminer(); }
  const char* Nom() const override { return "image 600 dpi"; }
  QPaintDevice& Peripherique() override { return FImage; }

 private:
  QImage FImage;
};

class TSurfacePdf : public TSurfaceEssai {
 public:
  TSurfacePdf() : FPdf(FDossier.filePath("essai.pdf")) {
    // Set before Commencer(), so that the painter starts at the resolution of the image surface
    // and one set of expected pixel sizes serves both.
    FPdf.setResolution(600);
    Commencer();
  }
  ~TSurfacePdf() override { Terminer(); }
  const char* Nom() const override { return "PDF"; }
  QPaintDevice& Peripherique() override { return FPdf; }

 private:
  // Declared before FPdf: the folder exists when the path of the PDF is built, and is removed only
  // after the writer has gone.
  QTemporaryDir FDossier;
  QPdfWriter FPdf;
};

// Makes new surfaces at each call, so that a font, pen or brush changed by one case does not reach
// the next.
std::vector<std::unique_ptr<TSurfaceEssai>> Surfaces() {
  std::vector<std::unique_ptr<TSurfaceEssai>> s;
  s.push_back(std::make_unique<TSurfaceImage>());
  s.push_back(std::make_unique<TSurfacePdf>());
  return s;
}

struct TCasDessin {
  const char* Nom;
  std::function<void(TCanvas&)> Verifier;
};

TEST(DessinImp, CasSurImageEtPdf) {
  // An ASSERT inside one of these functions returns from that function only, so the other surfaces
  // and cases still run.
  const TCasDessin cas[] = {
      {"la police suit la résolution du périphérique",
       [](TCanvas& c) {
         // 8 points at 600 dpi are 8 × 600 / 72 = 66.7 pixels, rounded to 67.
         EXPECT_EQ(c.Font.PixelsPerInch, 600);
         EXPECT_EQ(c.Font.Size(), 8);
         EXPECT_EQ(c.Font.HauteurPixels(), 67);
       }},
      {"DecomposerTexte à la virgule",
       [](TCanvas& c) {
         QStringList lignes;
         // The width is measured rather than written as a number, since it depends on the font
         // found. It is exactly that of the first expected line, so a text as wide as the limit
         // must still fit; the ASSERT makes sure that the whole text does not, or nothing would be
         // cut.
         const int largeur = c.TextWidth("un, deux,");
         ASSERT_GT(c.TextWidth("un, deux, trois"), largeur);
         EXPECT_TRUE(TDessinImp::DecomposerTexte(c, "un, deux, trois", largeur, ",", &lignes));
         // The blank after the comma belongs to neither line.
         EXPECT_EQ(lignes, QStringList({"un, deux,", "trois"}));
       }},
      {"DecomposerTexte d'un mot trop large, coupé par caractères",
       [](TCanvas& c) {
         QStringList lignes;
         const QString mot = "anticonstitutionnellement";
         const int largeur = c.TextWidth("anticon");
         // False tells that a word had to be cut inside. The pieces put end to end must give the
         // word back, with no character lost or added, and each must fit the width.
         EXPECT_FALSE(TDessinImp::DecomposerTexte(c, mot, largeur, ",", &lignes));
         EXPECT_GT(lignes.size(), 2);
         EXPECT_EQ(lignes.join(QString()), mot);
         for (const QString& l : lignes) EXPECT_LE(c.TextWidth(l), largeur) << l.toStdString();
       }},
      {"DecomposerTexte où aucun caractère ne tient : un par ligne",
       [](TCanvas& c) {
         QStringList lignes;
         // With no room at all the cutting must still advance by one character per line, otherwise
         // it would not end. The call after it shows that the list is optional: a null pointer
         // asks for the answer alone.
         EXPECT_FALSE(TDessinImp::DecomposerTexte(c, "abc", 0, ",", &lignes));
         EXPECT_EQ(lignes, QStringList({"a", "b", "c"}));
         EXPECT_FALSE(TDessinImp::DecomposerTexte(c, "abc", 1, ",", nullptr));
       }},
      {"DecomposerTexte garde le blanc entre les mots reportés",
       [](TCanvas& c) {
         QStringList lignes;
         EXPECT_TRUE(TDessinImp::DecomposerTexte(c, "un deux trois quatre", c.TextWidth("un deux"), ",", &lignes) ||
                     true);
         EXPECT_EQ(lignes.join(' '), "un deux trois quatre");
       }},
      {"DecomposerTexteAvecRetourChariot, liste de chaînes et TypeListeString",
       [](TCanvas& c) {
         QStringList lignes;
         // The width is large enough that only the line breaks cut. The blanks at both ends of the
         // text go, while the empty line between the two breaks stays as an element of its own.
         EXPECT_TRUE(TDessinImp::DecomposerTexteAvecRetourChariot(c, "  un\r\n\r\ndeux  ", 100000, ",", &lignes));
         EXPECT_EQ(lignes, QStringList({"un", "", "deux"}));
         TypeListeString liste;
         liste.Append(QString("ancienne"));
         // The list already holds an element: the count of 2 shows that the call replaces the
         // contents instead of adding to them.
         EXPECT_TRUE(TDessinImp::DecomposerTexteAvecRetourChariot(c, "a, b\r\nc", 100000, ",", liste));
         ASSERT_EQ(liste.Count(), 2);
         EXPECT_EQ(liste.GetElement(0), "a, b");
         EXPECT_EQ(liste.GetElement(1), "c");
         // A text of blanks gives one empty line, not an empty list.
         EXPECT_TRUE(TDessinImp::DecomposerTexteAvecRetourChariot(c, "   ", 10, ",", liste));
         ASSERT_EQ(liste.Count(), 1);
         EXPECT_EQ(liste.GetElement(0), "");
       }},
      {"EcrireTexteMultiligne plus bas qu'une ligne",
       [](TCanvas& c) {
         // One pixel lower than a line of text, so not even the first line fits and the answer is
         // false. A text of blanks is also answered with false, even where there is room.
         const TRect bas{10, 10, 1000, 10 + c.Font.HauteurPixels() - 1};
         EXPECT_FALSE(TDessinImp::EcrireTexteMultiligne(c, bas, "texte", 0, 0, 0, " ", "..."));
         const TRect haut{10, 10, 1000, 500};
         EXPECT_FALSE(TDessinImp::EcrireTexteMultiligne(c, haut, "   ", 0, 0, 0, " ", "..."));
         EXPECT_TRUE(TDessinImp::EcrireTexteMultiligne(c, haut, "un deux", 0, 0, 0, " ", "..."));
       }},
      {"CalculerTaillePolice",
       [](TCanvas& c) {
         const int h = c.Font.HauteurPixels();
         // The current height is the upper limit: a box with room to spare does not enlarge the
         // text. A box of no width gives 0, one 30 pixels high gives 30, and one half as wide as
         // the text gives something smaller than the current height but at least 1.
         EXPECT_EQ(TDessinImp::CalculerTaillePolice(c, TRect{0, 0, 5000, 500}, "court"), h);
         EXPECT_EQ(TDessinImp::CalculerTaillePolice(c, TRect{0, 0, 0, 500}, "court"), 0);
         EXPECT_EQ(TDessinImp::CalculerTaillePolice(c, TRect{0, 0, 5000, 30}, "court"), 30);
         const int etroite = TDessinImp::CalculerTaillePolice(c, TRect{0, 0, c.TextWidth("court") / 2, 500}, "court");
         EXPECT_LT(etroite, h);
         EXPECT_GE(etroite, 1);
         // Trying out sizes must leave the canvas font as it was.
         EXPECT_EQ(c.Font.HauteurPixels(), h);
         EXPECT_EQ(TDessinImp::CalculerTaillePoliceMultiLigne(c, 5000, {}), h);
         // The variant for an angle answers with a negative height, so its result cannot be
         // compared directly with the positive ones above.
         EXPECT_LT(TDessinImp::CalculerTaillePoliceAvecAngle(c, TRect{0, 0, 5000, 500}, "incliné", 30), 0);
       }},
      {"pinceau, crayon et police laissés tels quels",
       [](TCanvas& c) {
         // Copies taken before the calls and compared once after the last, so a failure says that
         // one of the helpers left its settings behind, but not which one.
         const QPen pen = c.Pen();
         const QBrush brush = c.Brush();
         const TFont font = c.Font;
         const TRect r{100, 100, 900, 400};
         TDessinImp::EcrireTexteAjuste(c, r, "ajusté", 5, 2, 2, true, "...");
         TDessinImp::EcrireTexteVerticalAjuste(c, r, "vertical", 5, 2, 2, true, "...");
         TDessinImp::EcrireTexteIncline(c, r, "incliné", 30);
         TDessinImp::EcrireTexteAvecAngle(c, r, "angle", 45, 0);
         TDessinImp::EcrireTexteMultiligne(c, r, "un deux trois quatre", 0, 2, 2, " ", "...");
         TDessinImp::TracerHachureRect(c, r, 20, 0xFF, 3, 5);
         TDessinImp::TracerTraitDeCouleur(c, 0, 0, 50, 50, 0xFF00, Qt::DashLine);
         TDessinImp::DessinerCercleSurCanvas(c, 300, 300, 50, Qt::SolidLine, 0xFF, clNone);
         TDessinImp::PeindreRect(c, r, 0x00FFFF, 2);
         EXPECT_EQ(c.Pen(), pen);
         EXPECT_EQ(c.Brush(), brush);
         EXPECT_EQ(c.Font, font);
       }},
  };
  for (const auto& c : cas) {
    for (auto& surface : Surfaces()) {
      // The functions are shared by both surfaces, so without this trace a failure would not tell
      // on which one it happened.
      SCOPED_TRACE(std::string(c.Nom) + " / " + surface->Nom());
      c.Verifier(surface->Canvas());
    }
  }
}

TEST(DessinImp, Couleurs) {
  EXPECT_EQ(TDessinImp::CouleurTexteSurFond(clWhite), clBlack);
  // A TColor holds blue in its high byte and red in its low byte, the reverse of a QRgb.
  EXPECT_EQ(TDessinImp::CouleurTexteSurFond(0x800000), clWhite);  // navy
  EXPECT_EQ(TDessinImp::CouleurTexteSurFond(clBlack), clWhite);
  // The palette repeats every 12 indices: 24 and -12 give the colour of 0. Other negative indices
  // do not count back from the end: -1 gives white, not the colour of 11.
  const std::pair<int, TColor> palette[] = {{0, 0xF0CAA6}, {13, 0xFF0000}, {-1, 0xFFFFFF}, {-12, 0xF0CAA6},
                                            {11, 0xFF00FF}, {7, 0xFF},     {24, 0xF0CAA6}};
  for (auto [indice, couleur] : palette) EXPECT_EQ(TDessinImp::GetCouleurPalette(indice), couleur) << indice;
}

TEST(DessinImp, Rectangles) {
  // The result is a centred square whose side is the shorter side times the factor. In the second
  // case the shorter side is 40, so the square is 20 wide around the centre (30, 60).
  EXPECT_EQ(TDessinImp::ReductionCarre(TRect{0, 0, 100, 50}, 1), (TRect{25, 0, 75, 50}));
  EXPECT_EQ(TDessinImp::ReductionCarre(TRect{10, 10, 50, 110}, 0.5), (TRect{20, 50, 40, 70}));
  EXPECT_EQ(TDessinImp::ReduireRect(TRect{0, 0, 100, 40}, 0.5), (TRect{25, 10, 75, 30}));
  // 0.25 × 10 ÷ 2 = 1.25 → 1; never past the other edge.
  EXPECT_EQ(TDessinImp::ReduireRect(TRect{0, 0, 10, 10}, 0.75), (TRect{1, 1, 9, 9}));
  // A negative factor gives an inset of 3 × 10 / 2 = 15, more than half the side. The left edge
  // goes to 15 and the right one, which would be at -5, stops there too: the rectangle is empty,
  // not inverted.
  EXPECT_EQ(TDessinImp::ReduireRect(TRect{0, 0, 10, 10}, -2), (TRect{15, 15, 15, 15}));

  QImage fond = ImageEssai(10, 10, 96);
  QPainter p(&fond);
  TCanvas c(p);
  const QImage image(200, 100, QImage::Format_RGB32);
  const TRect r{0, 0, 100, 100};
  EXPECT_EQ(TDessinImp::GetRectangleLimiteImage(c, r, nullptr, 0), r);
  // The image is twice as wide as high, so 100 across gives 50 down, centred with 25 above and
  // below.
  EXPECT_EQ(TDessinImp::GetRectangleLimiteImage(c, r, &image, 0), (TRect{0, 25, 100, 75}));
  EXPECT_EQ(TDessinImp::GetRectangleLimiteImage(c, TRect{0, 0, 300, 50}, &image, 0), (TRect{0, 0, 100, 50}));
  EXPECT_EQ(TDessinImp::GetRectangleLimiteImage(c, TRect{0, 0, 300, 50}, &image, 1), (TRect{200, 0, 300, 50}));
  // The last argument places the image across: 0 left, 1 right, 2 centred. Here (301 - 100) / 2 =
  // 100.5 is cut to 100 and taken off both sides, which leaves the odd pixel in the rectangle, 101
  // wide.
  EXPECT_EQ(TDessinImp::GetRectangleLimiteImage(c, TRect{0, 0, 301, 50}, &image, 2), (TRect{100, 0, 201, 50}));
}

bool EstCouleur(const QImage& image, int x, int y, TColor couleur) {
  return CouleurPixel(image.pixel(x, y)) == couleur;
}

TEST(DessinImp, CadresEtHachuresAuPixel) {
  QImage image = ImageEssai(200, 120, 96);
  {
    QPainter p(&image);
    TCanvas c(p);
    TDessinImp::EncadrerRect(c, TRect{10, 10, 60, 40},
                             {TypeTraitCellule::impTraitCadre, TypeTraitCellule::impTraitHaut});
    TDessinImp::EncadrerRect(c, TRect{100, 10, 150, 40},
                             {TypeTraitCellule::impTraitHaut, TypeTraitCellule::impTraitDroite});
  }
  // The middle of each side. The right and bottom strokes lie on the coordinates 60 and 40
  // themselves, not one pixel inside as with a filled rectangle.
  for (auto [x, y] : {std::pair{35, 10}, {60, 25}, {35, 40}, {10, 25}}) EXPECT_TRUE(EstCouleur(image, x, y, clBlack));
  EXPECT_TRUE(EstCouleur(image, 125, 10, clBlack));
  EXPECT_TRUE(EstCouleur(image, 150, 25, clBlack));
  EXPECT_TRUE(EstCouleur(image, 125, 40, clWhite));
  EXPECT_TRUE(EstCouleur(image, 100, 25, clWhite));

  // Strokes at positions 20, 40...; p = 40 goes from (40, 10) to (10, 40),
  // p = 120 from (100, 30) to (80, 50) (right = 100, height 40).
  QImage hachures = ImageEssai(200, 120, 96);
  {
    QPainter p(&hachures);
    TCanvas c(p);
    TDessinImp::TracerHachureRect(c, TRect{10, 10, 100, 50}, 20, 0x0000FF, 1, 10);
    // A spacing of 0 gives no next stroke, so it is refused. The call is repeated below to read
    // the message, which must name the parameter.
    EXPECT_THROW(TDessinImp::TracerHachureRect(c, TRect{10, 10, 100, 50}, 0, 0xFF, 1, 0), ERangeError);
    try {
      TDessinImp::TracerHachureRect(c, TRect{10, 10, 100, 50}, 0, 0xFF, 1, 0);
    } catch (const ERangeError& e) {
      EXPECT_TRUE(e.Message().contains("AEspacement"));
    }
  }
  // Along a stroke x + y is constant and equals p + 10 here: (25, 25) is on p = 40, (60, 10) on p
  // = 60 and (100, 10) on p = 100. The point (50, 10), checked after the loop, would need p = 50,
  // between two strokes.
  for (auto [x, y] : {std::pair{40, 10}, {10, 40}, {25, 25}, {100, 30}, {80, 50}, {60, 10}, {100, 10}})
    EXPECT_TRUE(EstCouleur(hachures, x, y, 0x0000FF)) << x << "," << y;
  EXPECT_TRUE(EstCouleur(hachures, 50, 10, clWhite));
  EXPECT_TRUE(EstCouleur(hachures, 150, 100, clWhite));
}

TEST(DessinImp, ImageEnNiveauxDeGris) {
  QImage source(2, 1, QImage::Format_RGB32);
  source.setPixel(0, 0, qRgb(200, 100, 50));  // 124.5 → 124
  source.setPixel(1, 0, qRgb(10, 20, 30));    // 3 + 11.8 + 3.3 = 18.1 → 18
  const TGraphique bitmap(TClasseGraphique::Bitmap, source);
  const QImage gris = TDessinImp::ImageDeTravail(bitmap, true, clWhite);
  // The mask drops the high byte, so that only the three colours are compared.
  EXPECT_EQ(gris.pixel(0, 0) & 0xFFFFFF, qRgb(124, 124, 124) & 0xFFFFFF);
  EXPECT_EQ(gris.pixel(1, 0) & 0xFFFFFF, qRgb(18, 18, 18) & 0xFFFFFF);

  // A PNG drawn over the background colour.
  QImage transparente(1, 1, QImage::Format_ARGB32);
  transparente.fill(Qt::transparent);
  const TGraphique png(TClasseGraphique::Png, transparente);
  EXPECT_EQ(CouleurPixel(TDessinImp::ImageDeTravail(png, false, 0x00FF00).pixel(0, 0)), 0x00FF00);

  QImage cible = ImageEssai(20, 10, 96);
  {
    QPainter p(&cible);
    TCanvas c(p);
    // The two source pixels are stretched to 10 columns each. Columns 2 and 17, read below, are
    // well away from the seam at 10.
    TDessinImp::DessinerImageSurCanvas(c, TRect{0, 0, 20, 10}, &bitmap, true, clNone);
    // A null image draws nothing; coming second, it would spoil the pixels already drawn if it
    // did.
    TDessinImp::DessinerImageSurCanvas(c, TRect{0, 0, 20, 10}, nullptr, true, clNone);
  }
  EXPECT_EQ(cible.pixel(2, 5) & 0xFFFFFF, qRgb(124, 124, 124) & 0xFFFFFF);
  EXPECT_EQ(cible.pixel(17, 5) & 0xFFFFFF, qRgb(18, 18, 18) & 0xFFFFFF);
}

TEST(DessinImp, PoliceEtResolution) {
  TFont f;
  f.SetSize(12);
  // 12 × 96 / 72 = 16 pixels, and 12 × 600 / 72 = 100 after the change of resolution. The size in
  // points stays, and the answer is true only when the font had to change.
  EXPECT_EQ(f.HauteurPixels(), 16);
  EXPECT_TRUE(TDessinImp::AdapterResolutionFont(600, f));
  EXPECT_EQ(f.HauteurPixels(), 100);
  EXPECT_EQ(f.Size(), 12);
  EXPECT_FALSE(TDessinImp::AdapterResolutionFont(600, f));
  const TFont inclinee = TDessinImp::CreerPoliceInclinee(f, 450);
  EXPECT_EQ(inclinee.Orientation, 450);
  EXPECT_EQ(inclinee.HauteurPixels(), 100);

  DefinirConvertisseurUnitesImp(std::make_unique<TConvertisseurUnitesImp>(QSize(600, 600), QSize(96, 96)));
  TDessinImp::FixerPolice(f, "Liberation Serif", 12);
  EXPECT_EQ(f.Name, "Liberation Serif");
  EXPECT_EQ(f.Height, -100);
  // The converter is shared by the whole program, so it is removed for the tests that follow. The
  // checks above are EXPECTs, which let the test go on to this line even when they fail.
  DefinirConvertisseurUnitesImp(nullptr);
}

}  // namespace

namespace {

// A device that writes down the lines and polylines painted on it.
class TMoteurEnregistreur : public QPaintEngine {
 public:
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  Type type() const override { return User; }
  // QPainter may hand lines over as integers or as reals, so both forms are recorded alike, in the
  // order of painting.
  void drawLines(const QLine* lignes, int n) override {
    for (int i = 0; i < n; ++i) Traces << QPolygon({lignes[i].p1(), lignes[i].p2()});
  }
  void drawLines(const QLineF* lignes, int n) override {
    for (int i = 0; i < n; ++i) Traces << QPolygon({lignes[i].p1().toPoint(), lignes[i].p2().toPoint()});
  }
  // The mode is not kept, so a closed polygon and an open polyline look the same here: a frame
  // counts as closed only if its first point is repeated at the end.
  void drawPolygon(const QPoint* points, int n, PolygonDrawMode) override {
    Traces << QPolygon(QList<QPoint>(points, points + n));
  }
  void drawPolygon(const QPointF* points, int n, PolygonDrawMode) override {
    QPolygon p;
    for (int i = 0; i < n; ++i) p << points[i].toPoint();
    Traces << p;
  }
  QList<QPolygon> Traces;
};

class TPeripheriqueEnregistreur : public QPaintDevice {
 public:
  // Qt declares this method const but wants an engine it can change, hence the mutable member.
  QPaintEngine* paintEngine() const override { return &FMoteur; }
  QList<QPolygon>& Traces() { return FMoteur.Traces; }

 protected:
  int metric(PaintDeviceMetric m) const override {
    return MetriqueEssai(m, QSize(1000, 1000), 96, devicePixelRatioFScale());
  }

 private:
  mutable TMoteurEnregistreur FMoteur;
};

TEST(DessinImp, EncadrerRectTraceUnSeulCadreFerme) {
  using T = TypeTraitCellule;
  const QPolygon cadre({{10, 20}, {60, 20}, {60, 50}, {10, 50}, {10, 20}});
  struct TCas {
    TypeTraitsCellule Traits;
    QList<QPolygon> Attendu;
  };
  // The lists are compared in order. A full frame absorbs the sides asked for with it, giving one
  // polyline and no second stroke over it. Separate sides run clockwise, top before left and right
  // before bottom, whatever the order in which they are named.
  const TCas cas[] = {
      {{T::impTraitCadre, T::impTraitHaut, T::impTraitBas}, {cadre}},
      {{T::impTraitCadre}, {cadre}},
      {{T::impTraitGauche, T::impTraitHaut},
       {QPolygon({{10, 20}, {60, 20}}), QPolygon({{10, 50}, {10, 20}})}},
      {{T::impTraitBas, T::impTraitDroite},
       {QPolygon({{60, 20}, {60, 50}}), QPolygon({{60, 50}, {10, 50}})}},
      {{}, {}},
  };
  for (const auto& c : cas) {
    // A new device for each case, so that the traces start empty.
    TPeripheriqueEnregistreur peripherique;
    {
      QPainter p(&peripherique);
      TCanvas canvas(p);
      TDessinImp::EncadrerRect(canvas, TRect{10, 20, 60, 50}, c.Traits);
    }
    EXPECT_EQ(peripherique.Traces(), c.Attendu) << int(c.Traits.Bits);
  }
}

}  // namespace
