// The text split, the column painters and the hints of truncated cells.

#include <QPainter>

#include <gtest/gtest.h>

#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/couleurs/PaletteSysteme.h"
#include "controls/skin/BRbsSkinData.h"
#include "lists/hints/HintsCellules.h"
#include "lists/liste/ListeTessel.h"
#include "lists/peintres/PeintresColonne.h"
#include "lists/skinliste/SkinListe.h"
#include "lists/tests/OutilsListes.h"
#include "lists/texte/DecoupageTexte.h"

namespace {

// Every character 10 pixels wide.
int DixParCaractere(const QString& s) { return int(s.size()) * 10; }

TEST(DecoupageTexte, LinesFitTheWidthAtTheSeparators) {
  struct Cas {
    const char* Texte;
    int Largeur;
    QStringList Lignes;
    bool Propre;
  };
  // With 10 pixels per character, "aa bb" measures exactly 50 and fits: the limit is inclusive.
  // Spaces at the ends of a line are dropped, an empty text still gives one empty line, and an
  // empty paragraph between two line breaks is kept.
  const Cas cas[] = {
      {"aa bb cc", 50, {"aa bb", "cc"}, true},
      {"aa bb cc", 80, {"aa bb cc"}, true},
      {"  aa  ", 20, {"aa"}, true},
      {"", 20, {""}, true},
      {"aa\r\n\r\nbb", 20, {"aa", "", "bb"}, true},
      {"abcdef", 30, {"abc", "def"}, false},  // a word too wide is cut
  };
  for (const Cas& c : cas) {
    QStringList lignes;
    // The result is false when a word had to be cut; the lines are filled in that case too.
    EXPECT_EQ(DecoupageTexte::DecomposerTexteAvecRetourChariot(DixParCaractere, c.Texte, c.Largeur, " ", lignes),
              c.Propre)
        << c.Texte;
    EXPECT_EQ(lignes, c.Lignes) << c.Texte;
  }
}

TEST(PeintresColonne, PicturePositions) {
  using namespace PeintresColonne;
  // x = 10 + (80 - 10) / 2 = 45 and y = 20 + (19 - 6) / 2 = 26, the odd pixel going below the
  // picture.
  EXPECT_EQ(PositionCentree(QRect(10, 20, 80, 19), QSize(10, 6)), QPoint(45, 26));
  EXPECT_EQ(PositionCentree(QRect(10, 20, 5, 5), QSize(8, 8)), QPoint(9, 19));  // -3 / 2 is -1: towards zero
  // At the left, the picture stands 3 pixels inside the cell and is centred only in height.
  EXPECT_EQ(PositionGauche(QRect(10, 20, 80, 19), QSize(10, 6)), QPoint(13, 26));
  EXPECT_EQ(RectangleLigne(QRect(0, 20, 80, 60), 2, 19), QRect(0, 58, 80, 22));
}

// A column whose cells are drawn by `Dessin` with the record of the cell.
class TColonneEssai : public TBRInfoColonneSkinnee {
 public:
  TColonneEssai(bool skinnee) : TBRInfoColonneSkinnee("A", 80, QString()), FSkinnee(skinnee) {}
  // Chooses between the grey of the skinned class and that of its base, so one test column serves
  // both behaviours.
  TColor GetCouleurGrisee() override {
    return FSkinnee ? TBRInfoColonneSkinnee::GetCouleurGrisee() : TBRInfoColonneClientGraphique::GetCouleurGrisee();
  }
  void DessinerCellule(int32_t col, int32_t row, TListTesselDrawState etat, QRect rect) override {
    TypeInfosCellule infos;
    InitialiserParametresCellule(infos, col, row, rect, etat);
    if (Dessin) Dessin(*this, infos);
    // Copied after Dessin has run, so it shows what a painter did to the record, such as moving
    // the left edge of Rect. Each cell drawn overwrites it; after a full rendering it describes
    // the last one.
    Dernier = infos;
  }
  std::function<void(TColonneEssai&, TypeInfosCellule&)> Dessin;
  TypeInfosCellule Dernier;

 private:
  bool FSkinnee;
};

// Sets up the caller's list with one test column, a title row and two data rows. It holds plain
// pointers, so the list must outlive it.
struct TListePeintres {
  TTesselStringList* Liste;
  TColonneEssai* Colonne;
  explicit TListePeintres(TTesselStringList* liste, bool skinnee = false) : Liste(liste) {
    Liste->resize(200, 100);
    Liste->Modele().SetBorderStyle(TBorderStyle::bsNone);
    auto colonne = std::make_unique<TColonneEssai>(skinnee);
    // The pointer is taken before the list becomes the owner of the column; it stays usable as
    // long as the list keeps that column.
    Colonne = colonne.get();
    Liste->Colonnes().AjouterInfoColonne(std::move(colonne));
    Liste->Modele().SetFixedCols(0);
    Liste->Modele().SetRowCount(3);
    Liste->Modele().SetFixedRows(1);
  }
  QImage Rendu() {
    QImage image(Liste->size(), QImage::Format_RGB32);
    // A background that the list is not expected to use: an area left unpainted shows up as
    // magenta instead of passing for white.
    image.fill(Qt::magenta);
    QPainter p(&image);
    Liste->Peindre(p, image.rect());
    return image;
  }
  // A pixel inside data row `ligne` (1-based), near the cell's right end.
  QRgb Pixel(const QImage& image, int ligne) {
    // Near the bottom right corner, a short text aligned to the left leaves the background
    // visible.
    const QRect r = Liste->CellRect(0, ligne);
    return image.pixel(r.right() - 3, r.bottom() - 2);
  }
};

// System colours are resolved to plain RGB first, so that both kinds of TColor can be compared
// with image pixels.
QRgb Rgb(TColor c) { return CouleurQt(PaletteSysteme::EnRGB(c)).rgb(); }

TEST(PeintresColonne, NonEditableCellsAreGreyUnlessSelected) {
  TTesselStringList liste;
  TListePeintres l(&liste);
  l.Colonne->Dessin = [](TColonneEssai& c, TypeInfosCellule& infos) {
    if (infos.Row > 0) c.AfficherChaine(infos, true, "x", Qt::AlignLeft);
  };
  // Row 2 is selected before the rendering, while both data rows are drawn by the same call. The
  // difference between them comes from the selection alone, which wins over the grey.
  liste.AjouterLigneSelectionnee(2);
  const QImage image = l.Rendu();
  EXPECT_EQ(l.Pixel(image, 1), Rgb(0x808080));
  EXPECT_EQ(l.Pixel(image, 2), Rgb(CouleursSysteme::clHighlight));
}

TEST(PeintresColonne, SkinnedGreyFollowsTheOwningList) {
  {
    TTesselStringList seule;
    TListePeintres l(&seule, true);
    // The column is a skinned one, but its list belongs to no TBRSkinListe: it falls back to
    // white, as does a null list.
    EXPECT_EQ(l.Colonne->GetCouleurGrisee(), clWhite);
    EXPECT_EQ(GetCouleurLegereListe(&seule), clWhite);
    EXPECT_EQ(GetCouleurLegereListe(nullptr), clWhite);
  }
  TBRSkinListe skinnee;
  TListePeintres l(skinnee.Liste(), true);
  EXPECT_EQ(l.Colonne->GetCouleurGrisee(), TColor(0x808080));  // no skin data yet
  TBRbsSkinData skin;
  skin.SetSkinJeuxCouleurs(JeuCouleursOlive());
  skinnee.SetBRSkinData(&skin);
  // Neither the column nor the list was rebuilt: the colour follows the skin given to the owner
  // afterwards.
  EXPECT_EQ(l.Colonne->GetCouleurGrisee(), JeuCouleursOlive().CouleurLegere);
  EXPECT_EQ(GetCouleurLegereListe(skinnee.Liste()), JeuCouleursOlive().CouleurLegere);
}

TEST(PeintresColonne, PicturesCentredOrAtTheLeftAndTheTextBehind) {
  TTesselStringList liste;
  TListePeintres l(&liste);
  QImage rouge(10, 6, QImage::Format_RGB32);
  rouge.fill(Qt::red);
  l.Colonne->Dessin = [&](TColonneEssai& c, TypeInfosCellule& infos) {
    if (infos.Row == 1) c.AfficherImage(infos, false, &rouge);
    if (infos.Row == 2) c.AfficherImageGauche(infos, false, &rouge);
  };
  const QImage image = l.Rendu();
  const QRect r1 = liste.CellRect(0, 1);
  // The centring rule is checked with numbers of its own above, so it can serve here as the
  // reference.
  const QPoint centre = PeintresColonne::PositionCentree(r1, rouge.size());
  EXPECT_EQ(image.pixel(centre), qRgb(255, 0, 0));
  // (9, 5) is the last pixel of the 10 × 6 picture; with the first one and the neighbour at the
  // left, it fixes where the picture lies.
  EXPECT_EQ(image.pixel(centre + QPoint(9, 5)), qRgb(255, 0, 0));
  EXPECT_NE(image.pixel(centre - QPoint(1, 0)), qRgb(255, 0, 0));
  const QRect r2 = liste.CellRect(0, 2);
  EXPECT_EQ(image.pixel(r2.left() + 3, r2.top() + (r2.height() - 6) / 2), qRgb(255, 0, 0));
  EXPECT_NE(image.pixel(r2.left() + 2, r2.top() + (r2.height() - 6) / 2), qRgb(255, 0, 0));
  // The painter moves the left edge past the picture, 10 + 5 = 15 pixels, so that a text drawn
  // next with the same record starts behind it. Row 2 is the last cell drawn, hence the one in
  // Dernier.
  EXPECT_EQ(l.Colonne->Dernier.Rect.left(), r2.left() + 10 + 5);
  // Without a picture: nothing drawn and the edge stays.
  l.Colonne->Dessin = [](TColonneEssai& c, TypeInfosCellule& infos) { c.AfficherImageGauche(infos, false, nullptr); };
  l.Rendu();
  EXPECT_EQ(l.Colonne->Dernier.Rect, liste.CellRect(0, 2));
}

TEST(PeintresColonne, MultiLineTextStaysInsideItsCell) {
  TTesselStringList liste;
  TListePeintres l(&liste);
  liste.Modele().SetRowCount(2);  // the last row: only the list's empty area below it
  l.Colonne->Dessin = [](TColonneEssai& c, TypeInfosCellule& infos) {
    if (infos.Row == 1) {
      QPainter* p = c.TesselStringList->Canvas();
      p->setPen(Qt::black);
      p->setBrush(Qt::white);
      c.AfficherChaineMultiLigne(infos, false, "WWW WWW WWW WWW WWW WWW", Qt::AlignLeft);
    }
  };
  const QImage image = l.Rendu();
  const QRect r = liste.CellRect(0, 1);
  bool encre = false;
  for (int x = r.left(); x <= r.right(); ++x)
    for (int y = r.top(); y <= r.bottom(); ++y) encre = encre || qGray(image.pixel(x, y)) < 100;
  // Some ink must be found in the cell first; otherwise the search below it would also succeed
  // with no text drawn at all.
  EXPECT_TRUE(encre);
  // The next lines would start below the cell: the area under it shows none of them.
  for (int x = r.left(); x <= r.right(); ++x)
    for (int y = r.bottom() + 2; y < r.bottom() + 30; ++y) ASSERT_GT(qGray(image.pixel(x, y)), 100) << x << "," << y;
}

TEST(PeintresColonne, RecordsOfCellAndEdition) {
  TypeInfosEdition e;
  TBRInfoColonneClientGraphique::InitialiserParametresEdition(e, 2, 3, tvRetour, true, true);
  // Both start from values other than those stored in the record, so the checks prove that they
  // were written.
  TypeToucheDeValidation touche = tvAucune;
  bool continuer = false;
  TBRInfoColonneClientGraphique::RestituerParametresEdition(touche, continuer, e);
  EXPECT_EQ(touche, tvRetour);
  EXPECT_TRUE(continuer);
  EXPECT_TRUE(e.Trier);
  TypeInfosCellule c;
  TBRInfoColonneClientGraphique::InitialiserParametresCellule(c, 1, 2, QRect(1, 2, 3, 4), gdSelected);
  QRect r;
  TBRInfoColonneClientGraphique::RestituerParametresCellule(r, c);
  EXPECT_EQ(r, QRect(1, 2, 3, 4));
}

// A list of two 100-pixel columns "A" and "B", one title row and two data rows.
struct TListeHints : testing::Test {
  TTesselStringList Liste;
  QList<QString> Affiches;
  // The display function is shared by the whole program. It is saved before SetUp replaces it and
  // put back in TearDown, since the recording lambda holds `this` and must not be called once the
  // fixture is gone.
  HintsCellules::TAffichage Sauve = HintsCellules::Affichage();
  void SetUp() override {
    Liste.resize(300, 100);
    Liste.Colonnes().AjouterColonne("A", 100, nullptr, nullptr, nullptr, nullptr);
    Liste.Colonnes().AjouterColonne("B", 100, nullptr, nullptr, nullptr, nullptr);
    Liste.Modele().SetFixedCols(0);
    Liste.Modele().SetRowCount(3);
    Liste.Modele().SetFixedRows(1);
    HintsCellules::Affichage() = [this](QPoint, const QString& texte, TTesselStringList*) { Affiches << texte; };
  }
  void TearDown() override { HintsCellules::Affichage() = Sauve; }
  // The centre of a cell, in the list's coordinates; columns and rows count from 0 here.
  QPoint Centre(int col, int row) { return Liste.CellRect(col, row).center(); }
  // Measured with the list's own font, so the widths computed in the tests do not depend on which
  // font is installed.
  int LargeurW() { return QFontMetrics(Liste.font()).horizontalAdvance("W"); }
};

TEST_F(TListeHints, SkinnedListShowsATruncatedTextOncePerCell) {
  QObject emetteur;
  THintsCellulesListe hints(&Liste, &emetteur);
  int32_t sup = 0;
  QString nomVu;
  // The text returned is always "W", cut to one character; the width is steered through
  // `largeurSup` alone.
  hints.SurAccederHint = [&](QObject* sender, int32_t colonne, int32_t ligne, QString& nom, int32_t& largeurSup) {
    EXPECT_EQ(sender, &emetteur);
    nomVu = nom;
    largeurSup = sup;
    return QStringLiteral("W%1-%2").arg(colonne).arg(ligne).left(1);
  };
  // The extra width brings the total to exactly 96, the last value that fits in a column of 100.
  // One pixel more, 97, and the hint appears.
  sup = 100 - 4 - LargeurW();  // text + extra = column - 4: it fits
  EXPECT_FALSE(hints.Deplacement(Centre(1, 1), {}));
  EXPECT_EQ(nomVu, "B");
  // {-1, -1} stands for no cell: a text that fits is not remembered as shown.
  EXPECT_EQ(hints.Derniere(), (TListCoord{-1, -1}));
  sup += 1;
  EXPECT_TRUE(hints.Deplacement(Centre(1, 1), {}));
  // The remembered column counts from 1, so the cell at column 0-based 1 gives {2, 1}.
  EXPECT_EQ(hints.Derniere(), (TListCoord{2, 1}));
  EXPECT_FALSE(hints.Deplacement(Centre(1, 1) + QPoint(1, 0), {}));  // the same cell
  EXPECT_EQ(Affiches.size(), 1);
  // Passing over the title also forgets the last cell.
  EXPECT_FALSE(hints.Deplacement(Centre(0, 0), {}));  // a title row
  EXPECT_EQ(hints.Derniere(), (TListCoord{-1, -1}));
  sup = 0;
  // With no extra width the text fits, so what shows a hint now is this handler's consent, given
  // for row 2 of "A" and refused for row 1.
  hints.SurAutoriserHint = [](QObject*, int32_t ligne, const QString& nom) { return ligne == 2 && nom == "A"; };
  EXPECT_TRUE(hints.Deplacement(Centre(0, 2), {}));  // forced though it fits
  EXPECT_FALSE(hints.Deplacement(Centre(0, 1), {}));
  Liste.ShowHint = false;
  EXPECT_TRUE(hints.Deplacement(Centre(0, 2), {}) == false);
}

TEST_F(TListeHints, ScreensHandlerWithColumnsAlwaysHinted) {
  QString texte;
  // This form of the handler takes its text from the list's tool tip, which the callback sets, and
  // the column's name from `nom`.
  auto donner = [&](TTesselStringList* liste, int32_t, int32_t, QString& nom) {
    liste->setToolTip(texte);
    nom = "A";
  };
  texte = "W";
  EXPECT_FALSE(GererHintCelluleListe(&Liste, 0, Centre(0, 1).x(), Centre(0, 1).y(), donner));
  // {0, 0} means no cell here, unlike the {-1, -1} of THintsCellulesListe.
  EXPECT_EQ(DerniereCelluleHint(), (TListCoord{0, 0}));
  TColonnesToujours toujours;
  // Bit 1 is the first column: the set counts from 1, as the remembered cell does. The same "W"
  // that was refused for fitting is now shown.
  toujours.set(1);
  EXPECT_TRUE(GererHintCelluleListe(&Liste, 0, Centre(0, 1).x(), Centre(0, 1).y(), donner, toujours));
  EXPECT_EQ(DerniereCelluleHint(), (TListCoord{1, 1}));
  // Even a column that is always hinted shows its hint once while the pointer stays in the cell.
  EXPECT_FALSE(GererHintCelluleListe(&Liste, 0, Centre(0, 1).x(), Centre(0, 1).y(), donner, toujours));
  texte = QString(40, QLatin1Char('W'));  // wider than the column
  EXPECT_TRUE(GererHintCelluleListe(&Liste, 0, Centre(0, 2).x(), Centre(0, 2).y(), donner));
  EXPECT_FALSE(GererHintCelluleListe(&Liste, 0, Centre(0, 0).x(), Centre(0, 0).y(), donner));  // title row
  EXPECT_EQ(DerniereCelluleHint(), (TListCoord{0, 0}));
  // Leaving for the title row clears the tool tip as well as the remembered cell.
  EXPECT_TRUE(Liste.toolTip().isEmpty());
  // One display for the column always hinted and one for the text that was too wide.
  EXPECT_EQ(Affiches.size(), 2);
}

}  // namespace
