/*
 * Renders the list widget into an image and checks single pixels, then drives its scrolling and
 * mouse gestures and checks the model and the notifications. The drawing, gesture and window bar
 * tests start from TListePeinte, whose fixed column widths and row heights make each expected
 * coordinate computable by hand. Changes to the model through M() take effect at the next Rendu or
 * event. Columns are numbered from 1 in Colonnes() but from 0 in the grid, so column number 2 is
 * grid column 1 until columns are moved.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QStringList>
#include <QTest>

#include "controls/couleurs/PaletteSysteme.h"
#include "lists/liste/DessinTexte.h"
#include "lists/liste/ListeTessel.h"
#include "lists/tests/OutilsListes.h"

namespace {

// The database's missing-article exception, as the list meets it (by class name).
class EArticleAbsentEssai : public TExceptionDerivee<EArticleAbsentEssai, Exception> {
 public:
  using TExceptionDerivee::TExceptionDerivee;
  static constexpr const char* NomClasse = "EExceptionArticleInexistant";
};

// QColor::rgb gives an opaque value, as QImage::pixel does for an RGB32 image, so the two can be
// compared directly.
QRgb Rgb(TColor c) { return CouleurQt(PaletteSysteme::EnRGB(c)).rgb(); }

// 200 × 100, no border; columns of 40, 50 and 60; rows of 19 + 1; one fixed column and row.
struct TListePeinte {
  TTesselStringList Liste;
  TListePeinte() {
    Liste.resize(200, 100);
    Liste.Modele().SetBorderStyle(TBorderStyle::bsNone);
    // Raised by 10 before each column is added, hence 40, 50 and 60.
    int32_t largeur = 30;
    for (const char* nom : {"A", "B", "C"})
      Liste.Colonnes().AjouterColonne(nom, largeur += 10, nullptr, nullptr, nullptr, nullptr);
    // The first declaration left no room for a fixed column.
    Liste.Modele().SetFixedCols(1);
    // Row 0 holds the titles and rows 1 to 3 the data. They end at 4 × 20 = 80, which leaves an
    // empty strip of 20 px at the bottom.
    Liste.Modele().SetRowCount(4);
  }
  TModeleGrille& M() { return Liste.Modele(); }
  QImage Rendu() {
    QImage image(Liste.size(), QImage::Format_RGB32);
    // A colour the list does not use, so a pixel that Peindre left untouched can be recognised.
    image.fill(Qt::magenta);
    QPainter p(&image);
    Liste.Peindre(p, image.rect());
    return image;
  }
};

TEST(PeintureListe, RegionsLignesEtFonds) {
  TListePeinte l;
  const QImage i = l.Rendu();
  const QRgb fixe = Rgb(PaletteSysteme::clBtnFace);
  const QRgb blanc = qRgb(255, 255, 255);
  // The columns cover x = 0..39, 41..90 and 92..151, with their lines at 40, 91 and 152. The rows
  // cover y = 0..18, 20..38, 40..58 and 60..78, with their lines at 19, 39, 59 and 79.
  EXPECT_EQ(i.pixel(20, 30), fixe);                 // fixed column, data row
  EXPECT_EQ(i.pixel(60, 10), fixe);                 // title over a scrollable column
  EXPECT_EQ(i.pixel(60, 30), blanc);                // scrollable cell
  EXPECT_EQ(i.pixel(40, 30), qRgb(0, 0, 0));        // fixed line after column 0
  EXPECT_EQ(i.pixel(91, 30), qRgb(192, 192, 192));  // scrollable line after column 1
  EXPECT_EQ(i.pixel(60, 19), qRgb(0, 0, 0));        // below the title row
  EXPECT_EQ(i.pixel(60, 39), qRgb(192, 192, 192));  // below data row 1
  EXPECT_EQ(i.pixel(20, 20), blanc);                // the raised look of a fixed cell: top and left lines
  EXPECT_EQ(i.pixel(0, 30), blanc);
  // Beyond the cells: the grid ends at 153 and after row 3 (80).
  EXPECT_EQ(i.pixel(180, 30), blanc);
  EXPECT_EQ(i.pixel(20, 90), blanc);
  EXPECT_FALSE(i.pixelColor(180, 90) == QColor(Qt::magenta));

  // A right fixed column against the right edge: fixed colour and lines.
  l.M().SetRightFixedCols(1);
  // Column C leaves its place after B and sits at the right edge with its line on x = 199, so 170
  // is inside it. x = 100 now falls in the gap after B, whose line is at 91, and shows the
  // background.
  const QImage d = l.Rendu();
  EXPECT_EQ(d.pixel(170, 30), fixe);
  EXPECT_EQ(d.pixel(199, 30), qRgb(0, 0, 0));
  EXPECT_EQ(d.pixel(100, 30), blanc);
}

// The usual line colour, 192 in each channel, is silver itself and would vanish on this
// background, so the lines turn to the darker 0x80 grey, with or without the skin.
TEST(PeintureListe, LignesGrisesSurFondArgent) {
  for (bool skinne : {false, true}) {
    TListePeinte l;
    l.M().Skinne = skinne;
    l.M().SetColor(CouleursSysteme::clSilver);
    EXPECT_EQ(l.Rendu().pixel(91, 30), qRgb(0x80, 0x80, 0x80)) << skinne;
  }
}

TEST(PeintureListe, LigneSelectionnee) {
  TListePeinte l;
  l.Liste.AjouterLigneSelectionnee(1);
  const QImage i = l.Rendu();
  EXPECT_EQ(i.pixel(60, 30), Rgb(CouleursSysteme::clHighlight));
  EXPECT_EQ(i.pixel(20, 30), Rgb(PaletteSysteme::clBtnFace));  // the fixed cell keeps its colour
  // y = 50 lies in row 2, which was not selected.
  EXPECT_EQ(i.pixel(60, 50), qRgb(255, 255, 255));
  // The row is not taken out of the selection here; the option alone makes its cells lose the
  // highlight.
  l.M().SetTesselOptions(SansSelection);
  EXPECT_EQ(l.Rendu().pixel(60, 30), qRgb(255, 255, 255));
}

TEST(PeintureListe, LigneDeCreation) {
  TListePeinte l;
  QList<QRect> rectangles;
  // One callback for the three columns: the rectangles arrive in drawing order, which the checks
  // below expect to be left to right.
  for (int32_t n = 1; n <= 3; ++n)
    static_cast<TInfoColonneCallbacks*>(l.Liste.Colonnes().GetColParNum(n))
        ->SetDrawCellCreation(TTesselDrawCellProcObj(
            [&](TTesselStringList*, int32_t, int32_t, TListTesselDrawState, QRect r) { rectangles.append(r); }));
  // The creation row is the last fixed row: with two of them, row 0 keeps the titles and row 1, at
  // y = 20..38, becomes the creation row.
  l.M().SetFixedRows(2);
  l.M().SetTesselOptions(AvecCreation);
  ASSERT_EQ(l.Liste.LigneCreation(), 1);
  const QImage i = l.Rendu();
  const QRgb creation = Rgb(l.M().CreateColor());
  EXPECT_EQ(i.pixel(60, 30), creation);
  // The fixed column takes the creation colour too in this row, not the fixed colour.
  EXPECT_EQ(i.pixel(30, 30), creation);
  const QImage& gauche = TTesselStringList::ImageCreation("CREATIONGAUCHE");
  const QImage& droite = TTesselStringList::ImageCreation("CREATIONDROITE");
  ASSERT_FALSE(gauche.isNull());
  ASSERT_EQ(rectangles.size(), 3);
  // The outer cells give up room for their picture. In the first, the picture starts at x = 1 and
  // the callback's rectangle begins 1 px after its end, at width + 2. The middle cell is passed
  // whole. The last cell ends at 92 + 60 - 1 = 151, so its rectangle stops at 151 - width - 2.
  EXPECT_EQ(rectangles[0].left(), gauche.width() + 2);
  EXPECT_EQ(rectangles[1], QRect(41, 20, 50, 19));
  EXPECT_EQ(rectangles[2].right(), 92 + 60 - 1 - droite.width() - 2);
  // The pictures: at left + 1 and at right - width - 1, where the fill is not the creation colour.
  auto dessine = [&](int x0, int x1) {
    // Looks for a pixel that differs from the fill, with x1 excluded, over the height of the
    // creation row.
    for (int x = x0; x < x1; ++x)
      for (int y = 20; y < 39; ++y)
        if (i.pixel(x, y) != creation) return true;
    return false;
  };
  EXPECT_TRUE(dessine(1, 1 + gauche.width()));
  // The callbacks paint nothing, so the rest of both outer cells must be plain fill up to their
  // edges. The bounds leave out the pixel column next to each picture.
  EXPECT_FALSE(dessine(1 + gauche.width() + 1, 40));
  EXPECT_TRUE(dessine(152 - droite.width() - 1, 151));
  EXPECT_FALSE(dessine(93, 152 - droite.width() - 2));
}

TEST(PeintureListe, LibellesDeCreationHabilles) {
  auto rendu = [](const QString& longue, const QString& courte) {
    TListePeinte l;
    l.M().Skinne = true;
    l.M().SetFixedRows(2);
    l.M().SetTesselOptions(AvecCreation);
    l.M().LibelleCreationLong = longue;
    l.M().LibelleCreationCourt = courte;
    return l.Rendu();
  };
  // Each call renders a fresh list with the same settings, so two images can differ only through
  // the label that was drawn. Equal images therefore mean that the same label was chosen.
  const QImage rien = rendu("", "");
  const QImage courte = rendu("", "Nouveau");
  EXPECT_NE(rien, courte);
  // Too wide a long label gives the short one; a narrow one is drawn itself.
  EXPECT_EQ(rendu(QString(60, 'W'), "Nouveau"), courte);
  EXPECT_NE(rendu("Ajout", "Nouveau"), courte);
}

TEST(PeintureListe, TextesDeCellule) {
  QImage a(100, 30, QImage::Format_RGB32);
  QImage b(100, 30, QImage::Format_RGB32);
  const QString texte = "Largeur";
  for (QImage* image : {&a, &b}) image->fill(Qt::white);
  {
    QPainter p(&a);
    p.setBrush(Qt::white);
    const int largeur = QFontMetrics(p.font()).horizontalAdvance(texte);
    // Centred in a cell 2 px narrower than the text: left-aligned 3 px in.
    DessinerTexteCellule(p, QRect(10, 5, largeur - 2, 20), 0, Qt::AlignHCenter, texte);
  }
  {
    QPainter p(&b);
    const int largeur = QFontMetrics(p.font()).horizontalAdvance(texte);
    // The cell is largeur - 2 wide and loses 3 px on both sides: the text area starts at 10 + 3 =
    // 13 and is largeur - 2 - 6 = largeur - 8 wide.
    p.drawText(QRect(13, 5, largeur - 8, 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, texte);
  }
  EXPECT_EQ(a, b);

  // Titles: engraved (highlight and shadow) when the list is disabled.
  auto titre = [](bool actif) {
    QImage image(80, 30, QImage::Format_RGB32);
    QPainter p(&image);
    p.setBrush(QColor(0xF0, 0xF0, 0xF0));
    p.setPen(Qt::black);
    QFont police = p.font();
    // Smoothed glyph edges would blend with the background, and the exact colours searched for
    // below might then not appear in such thin strokes.
    police.setStyleStrategy(QFont::NoAntialias);
    p.setFont(police);
    DessinerTitreColonne(p, image.rect(), "Titre", actif);
    return image;
  };
  auto contient = [](const QImage& image, QRgb c) {
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) == c) return true;
    return false;
  };
  const QRgb ombre = Rgb(PaletteSysteme::clBtnShadow);
  // The shadow colour must be present in the disabled title and absent from the enabled one, which
  // shows that it comes from the engraving and not from the background.
  EXPECT_TRUE(contient(titre(false), ombre));
  EXPECT_TRUE(contient(titre(false), qRgb(255, 255, 255)));
  EXPECT_FALSE(contient(titre(true), ombre));
  EXPECT_TRUE(contient(titre(true), qRgb(0, 0, 0)));
}

TEST(PeintureListe, ArticleAbsentOuAutreErreur) {
  TListePeinte l;
  // Captured by reference, so the same callback throws the other exception once this is set.
  bool autre = false;
  static_cast<TInfoColonneCallbacks*>(l.Liste.Colonnes().GetColParNum(2))
      ->SetDrawCell(TTesselDrawCellProcObj([&](TTesselStringList* liste, int32_t, int32_t, TListTesselDrawState,
                                               QRect r) {
        // Painted before the throw to show that a half-drawn cell is wiped: after the
        // missing-article exception the pixel is white, not red.
        liste->Canvas()->fillRect(r, Qt::red);
        if (autre) throw Exception("autre");
        throw EArticleAbsentEssai("absent");
      }));
  EXPECT_EQ(l.Rendu().pixel(60, 30), qRgb(255, 255, 255));
  autre = true;
  // An exception of another class is not absorbed by the list and leaves Peindre.
  EXPECT_THROW(l.Rendu(), Exception);
}

TEST(PeintureListe, PositionnementDesDonnees) {
  TListePeinte l;
  l.M().SetRightFixedCols(1);
  QStringList traces;
  l.Liste.SurAfficherInfos = [&] { traces << "infos"; };
  l.Liste.SurSauverPointeurs = [&] { traces << "sauver"; };
  l.Liste.SurAccederAuPremier = [&](int32_t c, int32_t r) { traces << QString("premier %1,%2").arg(c).arg(r); };
  l.Liste.SurAvancer = [&](int32_t c, int32_t r) { traces << QString("avancer %1,%2").arg(c).arg(r); };
  l.Liste.SurRestaurerPointeurs = [&] { traces << "restaurer"; };
  l.Rendu();
  // With one column fixed on the left, one scrollable and one fixed on the right, the sequence
  // runs three times. Each run saves the data position, goes to row 1, advances to rows 2 and 3,
  // then restores, so the next run starts from the same place. The title row asks for no data, and
  // the infos come once, before the first run.
  QStringList attendu{"infos"};
  for (int c : {0, 1, 2}) attendu << QString("sauver") << QString("premier %1,1").arg(c)
                                  << QString("avancer %1,2").arg(c) << QString("avancer %1,3").arg(c) << "restaurer";
  EXPECT_EQ(traces, attendu);
}

TEST(DefilementWidget, EvenementsEtEdition) {
  TListePeinte l;
  l.M().SetRowCount(30);
  QStringList traces;
  l.Liste.OnPreTopLeftChanged = [&](TListCoord a, TListCoord n) {
    // TopRow is read inside the callback to prove the order: the trace shows 1 while the move from
    // 1 to 2 is announced, and the second callback already sees 2.
    traces << QString("avant %1>%2 (%3)").arg(a.Y).arg(n.Y).arg(l.M().TopRow());
  };
  l.Liste.OnTopLeftChanged = [&] { traces << QString("apres %1").arg(l.M().TopRow()); };
  using DefilementListe::TAxe;
  using DefilementListe::TCommande;
  l.Liste.CommandeDefilement(TAxe::Vertical, TCommande::LigneApres);
  EXPECT_EQ(traces, (QStringList{"avant 1>2 (1)", "apres 2"}));
  l.Liste.CommandeDefilement(TAxe::Vertical, TCommande::LigneAvant);
  l.Liste.CommandeDefilement(TAxe::Vertical, TCommande::LigneAvant);  // at the top: nothing
  // Two traces for the step down and two for the step back up; the step refused at the top adds
  // none.
  EXPECT_EQ(traces.size(), 4);
  l.Liste.EditionEnCours = true;
  // While an edit is in progress the command is ignored and TopRow stays at 1.
  l.Liste.CommandeDefilement(TAxe::Vertical, TCommande::Fin);
  EXPECT_EQ(l.M().TopRow(), 1);
  l.Liste.EditionEnCours = false;
  l.Liste.CommandeDefilement(TAxe::Vertical, TCommande::Fin);
  // Below the 20 px title row, 80 px hold four rows of 20. The last rows are 26 to 29, so the
  // largest TopRow is 30 - 4 = 26.
  EXPECT_EQ(l.M().TopRow(), 30 - 4);
}

TEST(DefilementWidget, UneColonneEnPixels) {
  TTesselStringList liste;
  liste.resize(200, 100);
  liste.Modele().SetBorderStyle(TBorderStyle::bsNone);
  liste.Modele().SetScrollBars(TScrollStyle::ssHorizontal);
  liste.Colonnes().AjouterColonne("Seule", 300, nullptr, nullptr, nullptr, nullptr);
  // A single column wider than the window scrolls by pixels rather than by columns: 300 - 200
  // leaves 100 px to travel.
  EXPECT_EQ(liste.BarreHorizontale()->maximum(), 100);
  QList<int32_t> decalages;
  liste.SurDecalageHorizontal = [&](int32_t d) { decalages.append(d); };
  const int zero = QFontMetrics(liste.font()).horizontalAdvance('0');
  liste.CommandeDefilement(DefilementListe::TAxe::Horizontal, DefilementListe::TCommande::LigneApres);
  liste.CommandeDefilement(DefilementListe::TAxe::Horizontal, DefilementListe::TCommande::Fin);
  liste.CommandeDefilement(DefilementListe::TAxe::Horizontal, DefilementListe::TCommande::LigneApres);
  // The first step moves by the width of a zero and the second command goes to the end. The third
  // finds the offset already at 100 and sends no notification.
  EXPECT_EQ(decalages, (QList<int32_t>{zero, 100}));
  EXPECT_EQ(liste.BarreHorizontale()->value(), 100);
}

TEST(GestesSouris, TailleDeColonne) {
  TListePeinte l;
  l.M().SetOptions(l.M().Options() | goColSizing);
  QList<int32_t> changees;
  l.Liste.Colonnes().SurTailleColonneChangee = [&](int32_t n) { changees.append(n); };
  // Given a width in millimetres first, so that the 0 read after the drag shows that resizing by
  // hand clears it.
  l.Liste.Colonnes().SetLargeurColMMParNum(2, 12);
  // Column B ends at 41 + 50 = 91; grabbed 2 px before, released 20 px further.
  QTest::mousePress(&l.Liste, Qt::LeftButton, {}, QPoint(89, 5));
  EXPECT_EQ(l.Liste.Geste(), TTesselStringList::TGeste::TailleColonne);
  EXPECT_EQ(l.Liste.LigneGeste(), QRect(91, 0, 1, 80));
  QTest::mouseMove(&l.Liste, QPoint(109, 5));
  QTest::mouseRelease(&l.Liste, Qt::LeftButton, {}, QPoint(109, 5));
  EXPECT_EQ(l.Liste.Geste(), TTesselStringList::TGeste::Aucun);
  // The edge keeps its 2 px distance from the pointer: 109 + 2 = 111, and 111 - 41 gives 70.
  EXPECT_EQ(l.M().GetColWidths(1), 70);
  EXPECT_EQ(l.Liste.Colonnes().GetLargeurColParNum(2), 70);
  EXPECT_EQ(l.Liste.Colonnes().GetLargeurColMMParNum(2), 0);
  EXPECT_EQ(changees, QList<int32_t>{2});
  // Released 1 px from the column's left edge: the width stays.
  QTest::mousePress(&l.Liste, Qt::LeftButton, {}, QPoint(111, 5));
  QTest::mouseMove(&l.Liste, QPoint(42, 5));
  QTest::mouseRelease(&l.Liste, Qt::LeftButton, {}, QPoint(42, 5));
  EXPECT_EQ(l.M().GetColWidths(1), 70);
}

TEST(GestesSouris, DeplacementDeColonne) {
  TListePeinte l;
  l.Liste.Colonnes().AjouterColonne("D", 20, nullptr, nullptr, nullptr, nullptr);
  l.M().SetOptions(l.M().Options() | goColMoving);
  // The current cell is placed in B, to check that it follows the column when it moves.
  l.M().SetCourante({1, 1});
  QList<std::pair<int32_t, int32_t>> deplacees;
  l.Liste.Colonnes().OnColumnMoved = [&](int32_t f, int32_t t) {
    deplacees.append({f, t});
    EXPECT_EQ(l.M().GetColWidths(t), 50);  // the grid moved first
  };
  // Title of B (grid column 1) dragged onto D (grid column 3, 153..172).
  QTest::mousePress(&l.Liste, Qt::LeftButton, {}, QPoint(60, 5));
  EXPECT_EQ(l.Liste.Geste(), TTesselStringList::TGeste::DeplacementColonne);
  QTest::mouseMove(&l.Liste, QPoint(160, 5));
  // The mark is 5 px wide, centred on D's line at x = 173, and spans the full height of the list,
  // whereas the resizing line stops at the last row.
  EXPECT_EQ(l.Liste.LigneGeste(), QRect(173 - 2, 0, 5, 100));
  QTest::mouseRelease(&l.Liste, Qt::LeftButton, {}, QPoint(160, 5));
  EXPECT_EQ(deplacees, (QList<std::pair<int32_t, int32_t>>{{1, 3}}));
  // The grid order is now A, C, D, B: grid column 3 is display rank 4.
  EXPECT_EQ(l.Liste.Colonnes().GetNomColParRangAffiche(4), "B");
  EXPECT_EQ(l.Liste.Colonnes().GetRangColParNom("B"), 4);
  EXPECT_EQ(l.M().Courante().X, 3);
  // The column number stays with the declared column wherever it is displayed: 2 is still B with
  // 50, and 4 is still D with 20.
  EXPECT_EQ(l.Liste.Colonnes().GetLargeurColParNum(2), 50);
  EXPECT_EQ(l.Liste.Colonnes().GetLargeurColParNum(4), 20);
}

TEST(DefilementWidget, BarresDeLaFenetre) {
  TListePeinte l;
  l.M().SetRowCount(30);
  l.M().SetScrollBars(TScrollStyle::ssBoth);
  l.Liste.PlageDefilement();
  QScrollBar* v = l.Liste.BarreVerticale();
  // The list is not shown in this test, so isVisible would be false for both bars; isHidden tells
  // whether a bar itself was hidden.
  EXPECT_FALSE(v->isHidden());
  EXPECT_TRUE(l.Liste.BarreHorizontale()->isHidden());  // the columns fit beside the bar
  // The bar runs over a fixed range, not over row numbers, so its value has to be converted to and
  // from TopRow.
  EXPECT_EQ(v->maximum(), DefilementListe::PositionMax);
  EXPECT_EQ(l.Liste.ZoneClient().Largeur, 200 - v->sizeHint().width());
  v->triggerAction(QAbstractSlider::SliderToMaximum);
  const int32_t max = ::GeometrieListe::TopLeftMax(l.M(), l.Liste.InfosDessin()).Y;
  EXPECT_EQ(l.M().TopRow(), max);
  EXPECT_EQ(v->value(), DefilementListe::PositionMax);
  v->triggerAction(QAbstractSlider::SliderSingleStepSub);
  // A single step moves by one row, although the bar's range does not count rows.
  EXPECT_EQ(l.M().TopRow(), max - 1);
  // Fewer rows: the bar goes and TopRow comes back within the largest.
  l.M().SetRowCount(3);
  EXPECT_TRUE(v->isHidden());
  EXPECT_EQ(l.M().TopRow(), 1);
}

}  // namespace
