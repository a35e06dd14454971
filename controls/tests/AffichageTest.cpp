// Sizing, drawing and text helpers, and the rounded-rectangle regions.

#include <QComboBox>
#include <QPushButton>

#include "controls/affichage/UtilitairesAffichage.h"
#include "controls/regions/RegionsArrondies.h"
#include "controls/tests/OutilsControles.h"
#include "foundation/noyau/Exceptions.h"

using namespace test_controles;

namespace {

// One pixel per character.
const TMesureTexte UnParCaractere = [](const QString& s) { return int(s.size()); };

QImage Blanche(int l, int h) { return ImageUnie(l, h, clWhite); }

}  // namespace

// With the charter flag the expected width is the text's plus 30, never under 75: 45 gives exactly
// 75, 46 gives 76, and an empty text still gets 75. Without it the text's width comes back as it
// is, so 40 stays 40.
TEST(RetaillageObjet, ButtonWidthsFollowTheCharter) {
  const struct {
    int texte;
    bool charte;
    int largeur;
  } cas[] = {{40, true, 75}, {45, true, 75},  {46, true, 76},   {50, true, 80},
             {0, true, 75},  {40, false, 40}, {120, false, 120}};
  for (const auto& c : cas)
    EXPECT_EQ(TBRRetaillageObjet::LargeurBoutonPourTexte(c.texte, c.charte), c.largeur) << c.texte << " " << c.charte;
}

TEST(RetaillageObjet, ComboTakesItsWidestTextPlus25) {
  EXPECT_EQ(TBRRetaillageObjet::LargeurComboPourContenu(0, {30, 70, 12}), 95);
  EXPECT_EQ(TBRRetaillageObjet::LargeurComboPourContenu(80, {30}), 105);
  EXPECT_EQ(TBRRetaillageObjet::LargeurComboPourContenu(0, {}), 25);
}

TEST(RetaillageObjet, WidgetsTakeTheCharterFontAndHeights) {
  QPushButton bouton;
  TBRRetaillageObjet::RetaillerBoutonPourTexte(bouton, QStringLiteral("Ok"), true);
  EXPECT_EQ(bouton.height(), 26);
  EXPECT_EQ(bouton.width(), 75);
  EXPECT_EQ(bouton.font().family(), QStringLiteral("Arial"));
  EXPECT_EQ(bouton.font().pointSize(), 8);
  EXPECT_FALSE(bouton.font().bold());

  QComboBox combo;
  combo.addItems({QStringLiteral("un"), QStringLiteral("un élément bien plus long")});
  // The short item is made current on purpose: the width expected below is that of item 1, so it
  // has to come from the widest entry and not from the displayed one.
  combo.setCurrentIndex(0);
  TBRRetaillageObjet::RetaillerComboFonctionContenu(combo, true);
  EXPECT_TRUE(combo.font().bold());
  EXPECT_EQ(combo.height(), 20);
  // The expected width is measured with the font the combo has after the call. The bold font must
  // therefore be set before the items are measured, or the combo would be sized for the narrower
  // regular letters.
  EXPECT_EQ(combo.width(), QFontMetrics(combo.font()).horizontalAdvance(combo.itemText(1)) + 25);
}

// The fit is strict: a text as wide as the limit is already cut, so "abcdef" at 6 becomes "ab...",
// 5 wide, and at 5 becomes "a...", 4 wide. At 4 no letter would be left before the dots, and the
// text comes back whole. A zero or negative width empties it.
TEST(EcrireTexte, TruncateShortensByTheEnd) {
  const struct {
    const char* texte;
    int taille;
    const char* attendu;
  } cas[] = {{"abcdef", 5, "a..."}, {"abcdef", 4, "abcdef"}, {"abcdef", 7, "abcdef"}, {"abcdef", 6, "ab..."},
             {"", 3, ""},           {"abc", 0, ""},          {"abc", -2, ""}};
  for (const auto& c : cas) {
    QString s = QString::fromUtf8(c.texte);
    TBREcrireTexte::Truncate(s, UnParCaractere, c.taille, QStringLiteral("..."));
    EXPECT_EQ(s, QString::fromUtf8(c.attendu)) << c.texte << " " << c.taille;
  }
  QString s = QStringLiteral("abc");
  // A default-constructed measure holds no function to call; the text must come back unchanged.
  TBREcrireTexte::Truncate(s, TMesureTexte(), 1, QStringLiteral("..."));
  EXPECT_EQ(s, QStringLiteral("abc"));
}

// The root and the file name survive even when they alone exceed the width, as "C:\file.txt" does
// at 5. What gets elided is the part between them, with the folders nearest to the file kept as
// long as they fit.
TEST(EcrireTexte, TruncatePathElidesTheMiddle) {
  // The whole path "C:\dir\longname\sub\file.txt" is 28 characters and passes unchanged at 28, so
  // here an equal width fits, unlike in Truncate. The shortened results each end one under the
  // limit: 19 for 20, 23 for 24, 14 for 15. At 15 even the separator before the file name goes,
  // and on a share the cut may fall inside a folder name, as in "shar...".
  const struct {
    const char* chemin;
    int taille;
    const char* attendu;
  } cas[] = {
      {R"(C:\dir\longname\sub\file.txt)", 20, R"(C:\...\sub\file.txt)"},
      {R"(C:\dir\longname\sub\file.txt)", 28, R"(C:\dir\longname\sub\file.txt)"},
      {R"(C:\dir\longname\sub\file.txt)", 24, R"(C:\dir\...\sub\file.txt)"},
      {R"(C:\dir\longname\sub\file.txt)", 15, R"(C:\...file.txt)"},
      {R"(C:\file.txt)", 5, R"(C:\file.txt)"},
      {R"(C:\averylongfilename.txt)", 5, R"(C:\averylongfilename.txt)"},
      {"/dir/longname/sub/file.txt", 18, "/.../sub/file.txt"},
      {"/file.txt", 3, "/file.txt"},
      {R"(\\server\share\dir\longname\sub\file.txt)", 30, R"(\\server\shar...\sub\file.txt)"},
      {R"(\\server\share\dir\longname\sub\file.txt)", 22, R"(\\server\...\file.txt)"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(TBREcrireTexte::TruncatePath(QString::fromUtf8(c.chemin), UnParCaractere, c.taille),
              QString::fromUtf8(c.attendu))
        << c.chemin << " " << c.taille;
}

TEST(EcrireTexte, CentredTextThatDoesNotFitGoesLeftThreePixelsIn) {
  int format = Qt::AlignHCenter | Qt::AlignVCenter;
  // 50 + 1 < 48 + 4: does not fit.
  QRect r = TBREcrireTexte::RectangleTexte(QRect(10, 0, 50, 20), 48, format);
  // Both sides lose 3 pixels: the left edge goes from 10 to 13 and the width from 50 to 50 - 6 =
  // 44. The format is changed in place, which the next lines check.
  EXPECT_EQ(r, QRect(13, 0, 44, 20));
  EXPECT_TRUE(format & Qt::AlignLeft);
  EXPECT_FALSE(format & Qt::AlignHCenter);
  EXPECT_TRUE(format & Qt::TextSingleLine);
  // 47 is the widest text that still fits, since 51 < 47 + 4 is false. The format is set again
  // first because the previous call has modified it; this time the centring must survive and no
  // single-line flag may appear.
  format = Qt::AlignHCenter | Qt::TextWordWrap;
  r = TBREcrireTexte::RectangleTexte(QRect(10, 0, 50, 20), 47, format);
  EXPECT_EQ(r, QRect(10, 0, 50, 20));
  EXPECT_TRUE(format & Qt::AlignHCenter);
  EXPECT_FALSE(format & Qt::TextSingleLine);

  // On a grab: the text starts 3 pixels in.
  QImage image = Blanche(40, 20);
  QPainter p(&image);
  p.setPen(Qt::black);
  QFont police(QStringLiteral("Arial"));
  police.setPixelSize(14);
  p.setFont(police);
  TBREcrireTexte::AfficherChaineDansCanvas(p, QRect(0, 0, 40, 20), QStringLiteral("MMMMMMMMMM"), Qt::AlignHCenter);
  p.end();
  // The scan keeps the leftmost column that holds a pixel other than white. If nothing was drawn
  // it stays at -1 and the lower bound fails.
  int premiere = -1;
  for (int x = 0; x < 40 && premiere < 0; ++x)
    for (int y = 0; y < 20; ++y)
      if (CouleurPixel(image.pixel(x, y)) != clWhite) {
        premiere = x;
        break;
      }
  // A range and not exactly 3, because a glyph may start slightly right of its origin, by an
  // amount that depends on the font.
  EXPECT_GE(premiere, 3);
  EXPECT_LE(premiere, 5);
}

// Qt reads a single & in a label as a shortcut mark and shows && as one character. Each & is
// doubled without regard to its neighbours, so an existing pair becomes four.
TEST(EcrireTexte, AmpersandsAreDoubled) {
  EXPECT_EQ(TBREcrireTexte::DoublerEperluette(QStringLiteral("a&&b&c")), QStringLiteral("a&&&&b&&c"));
  EXPECT_EQ(TBREcrireTexte::DoublerEperluette(QString()), QString());
}

TEST(DessinerObjet, HatchingLeavesOneDiagonalOutOfFour) {
  QImage image = Blanche(20, 12);
  TBRDessinerObjet::DessinerHachures(image, QRect(0, 0, 20, 12), 3, 1, clBlack);
  // The pattern repeats every 4 pixels, 3 drawn and 1 left, and moves one pixel right on each row:
  // the white columns are 1, 5, 9 on row 0 and 2, 6, 10 on row 1. Adding 400, a multiple of 4,
  // keeps the operand positive without shifting the pattern.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x)
      EXPECT_EQ(CouleurPixel(image.pixel(x, y)) == clWhite, (x - y - 1 + 400) % 4 == 0) << x << "," << y;
  // Only inside the rectangle.
  image = Blanche(20, 12);
  TBRDessinerObjet::DessinerHachures(image, QRect(4, 2, 8, 5), 3, 1, clBlack);
  // 8 columns hold exactly two periods, so each of the 5 rows has 6 black pixels wherever the
  // pattern starts. The count covers the whole image, so a pixel drawn outside the rectangle would
  // raise it.
  EXPECT_EQ(CompterPixels(image, clBlack), 5 * 6);
  // A rectangle that starts left of or above the image raises an error; it is not clipped.
  EXPECT_THROW(TBRDessinerObjet::DessinerHachures(image, QRect(-1, 0, 5, 5), 3, 1, clBlack), ERangeError);
  EXPECT_THROW(TBRDessinerObjet::DessinerHachures(image, QRect(0, -3, 5, 5), 3, 1, clBlack), ERangeError);
}

TEST(DessinerObjet, GradientVerticesAndEndColours) {
  const QList<TColor> couleurs = {0x0000FF, 0x00FF00, 0xFF0000};
  QImage image = Blanche(11, 4);
  QPainter p(&image);
  // W / (N - 1) = 5.5: vertex 1 at round(5.5) = 6 (halves to even).
  TBRDessinerObjet::DrawGradient(p, QRect(0, 0, 11, 4), true, couleurs);
  p.end();
  for (int y = 0; y < 4; ++y) {
    // TColor keeps red in its low byte, so 0x0000FF is red. The middle colour is expected on both
    // sides of vertex 1: column 5 ends the first span and column 6 starts the second, and each
    // span reaches its end colour exactly.
    EXPECT_EQ(CouleurPixel(image.pixel(0, y)), 0x0000FF);
    EXPECT_EQ(CouleurPixel(image.pixel(5, y)), 0x00FF00);
    EXPECT_EQ(CouleurPixel(image.pixel(6, y)), 0x00FF00);
    EXPECT_EQ(CouleurPixel(image.pixel(10, y)), 0xFF0000);
  }
  // The painter has to be ended before the image under it is replaced, then begun again on the new
  // one.
  image = Blanche(3, 9);
  p.begin(&image);
  // Vertical, 9 / 2 = 4.5: vertex 1 at 4.
  TBRDessinerObjet::DrawGradient(p, QRect(0, 0, 3, 9), false, couleurs);
  p.end();
  EXPECT_EQ(CouleurPixel(image.pixel(1, 0)), 0x0000FF);
  EXPECT_EQ(CouleurPixel(image.pixel(1, 3)), 0x00FF00);
  EXPECT_EQ(CouleurPixel(image.pixel(1, 4)), 0x00FF00);
  EXPECT_EQ(CouleurPixel(image.pixel(1, 8)), 0xFF0000);
  p.begin(&image);
  // Two colours are the minimum: with a single one the step W / (N - 1) would divide by zero.
  EXPECT_THROW(TBRDessinerObjet::DrawGradient(p, QRect(0, 0, 3, 9), false, {clBlack}), EArgumentException);
  EXPECT_THROW(TBRDessinerObjet::DrawGradient(p, QRect(0, 0, 3, 9), false, {}), EArgumentException);
}

TEST(DessinerObjet, TransparentControlShowsItsParentsBackground) {
  QWidget parent;
  parent.resize(60, 40);
  QPalette palette = parent.palette();
  palette.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
  parent.setPalette(palette);
  // Without this flag a child-level palette background would not be the issue but the parent's
  // own: Qt fills a plain widget with its Window colour only when it is set.
  parent.setAutoFillBackground(true);
  QWidget enfant(&parent);
  enfant.setGeometry(10, 5, 20, 10);
  for (bool peindre : {false, true}) {
    QImage image = Blanche(20, 10);
    QPainter p(&image);
    TBRDessinerObjet::DoTrans(p, &enfant, peindre);
    p.end();
    // All 20 × 10 = 200 pixels take the parent's colour, whichever value the flag has. QColor
    // lists red first while TColor holds it in the low byte, hence 0x563412 for (0x12, 0x34,
    // 0x56).
    EXPECT_EQ(CompterPixels(image, 0x563412), 200) << peindre;
  }
  QWidget orphelin;
  QImage image = Blanche(5, 5);
  QPainter p(&image);
  TBRDessinerObjet::DoTrans(p, &orphelin, true);
  p.end();
  // Without a parent there is no background to copy, and the 25 pixels stay as they were.
  EXPECT_EQ(CompterPixels(image, clWhite), 25);
}

// ---- Regions ----

TEST(ConstructeurRegions, RoundedRectangleCoversExactlyItsPixels) {
  const QRect r(0, 0, 40, 30);
  // The points checked below fit 16 as the diameter of the corners. With an arc of radius 8
  // centred on (8, 8), the middle of pixel (1, 1) is about 9.2 away and is cut, while that of (3,
  // 3) is about 6.4 away and is kept.
  const QRegion region = TConstructeurRegions::RectangleArrondi(r, 16);
  EXPECT_EQ(region.boundingRect(), r);
  // Corners cut, the middle of each edge kept.
  for (QPoint coin : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 29), QPoint(39, 29), QPoint(1, 1), QPoint(38, 28)})
    EXPECT_FALSE(region.contains(coin)) << coin.x() << "," << coin.y();
  for (QPoint bord : {QPoint(8, 0), QPoint(31, 0), QPoint(0, 8), QPoint(39, 21), QPoint(20, 29), QPoint(3, 3)})
    EXPECT_TRUE(region.contains(bord)) << bord.x() << "," << bord.y();
  // The region and the pixel rule agree everywhere; the shape is symmetric.
  for (int y = -1; y <= 30; ++y)
    for (int x = -1; x <= 40; ++x) {
      // The loops go one pixel past each side so that the outside is compared too. ASSERT stops at
      // the first difference instead of reporting up to 1,344 of them.
      ASSERT_EQ(region.contains(QPoint(x, y)), TConstructeurRegions::Contient(r, 16, TousLesCoins, x, y));
      if (r.contains(x, y)) {
        ASSERT_EQ(region.contains(QPoint(x, y)), region.contains(QPoint(39 - x, y)));
        ASSERT_EQ(region.contains(QPoint(x, y)), region.contains(QPoint(x, 29 - y)));
      }
    }
}

TEST(ConstructeurRegions, AbsentCornersStaySquare) {
  // The rectangle starts away from the origin, so its last column and row are 5 + 20 - 1 = 24.
  const QRect r(5, 5, 20, 20);
  const QRegion region = TConstructeurRegions::RectangleArrondi(r, 10, TCoin::HautDroit | TCoin::BasDroit);
  EXPECT_TRUE(region.contains(QPoint(5, 5)));
  EXPECT_TRUE(region.contains(QPoint(5, 24)));
  EXPECT_FALSE(region.contains(QPoint(24, 5)));
  EXPECT_FALSE(region.contains(QPoint(24, 24)));
  // Nothing to round, whether the size is 0 or the set of corners is empty, gives the plain
  // rectangle; an empty rectangle gives an empty region.
  EXPECT_EQ(TConstructeurRegions::RectangleArrondi(r, 0), QRegion(r));
  EXPECT_EQ(TConstructeurRegions::RectangleArrondi(r, 10, TCoins()), QRegion(r));
  EXPECT_TRUE(TConstructeurRegions::RectangleArrondi(QRect(), 10).isEmpty());
}
