/*
 * Checks the skinned list as a whole: the placing of its parts, its widths, its colours, its
 * counters, the emptying of its columns and the caption shown in its free area. The layout is
 * first tested as a pure calculation on a size and three flags, then the same rectangles are
 * expected from the real widgets. The other tests change a setting on the list or its grid model
 * and read the result back from the child widgets. Most values therefore depend on the fixture's
 * 300 × 200 size and its three columns of 64.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "controls/couleurs/PaletteSysteme.h"
#include "lists/peintres/PeintresColonne.h"
#include "lists/skinliste/SkinListe.h"
#include "lists/tests/OutilsListes.h"

namespace {

using DispositionSkinListe::TPartiesVisibles;

// Each bar takes 17 pixels: the vertical one starts at 300 - 17 = 283, the horizontal one at 200 -
// 17 = 183. The list keeps a one-pixel margin, so with both bars it is 282 × 182 from (1, 1). A
// sort band of 13 pushes the vertical bar down to 1 + 13 = 14 and the list to 15, leaving 183 - 15
// = 168 in height. The corner is rounded only when both bars are there.
TEST(DispositionSkinListe, PartiesMontreesOuCachees) {
  struct TCas {
    TPartiesVisibles Parties;
    QRect Bande, Verticale, Horizontale, Liste;
    bool Coin;
  };
  // A panel of 300 × 200.
  const TCas cas[] = {
      {{true, true, false}, {1, 1, 298, 0}, {283, 0, 17, 183}, {0, 183, 283, 17}, {1, 1, 282, 182}, true},
      {{true, false, false}, {1, 1, 298, 0}, {283, 0, 17, 200}, {0, 200, 283, 0}, {1, 1, 282, 198}, false},
      {{false, true, false}, {1, 1, 298, 0}, {300, 0, 0, 183}, {0, 183, 300, 17}, {1, 1, 298, 182}, false},
      {{false, false, false}, {1, 1, 298, 0}, {300, 0, 0, 200}, {0, 200, 300, 0}, {1, 1, 298, 198}, false},
      {{true, true, true}, {1, 1, 298, 13}, {283, 14, 17, 169}, {0, 183, 283, 17}, {1, 15, 282, 168}, true},
  };
  for (const TCas& c : cas) {
    const auto d = DispositionSkinListe::Disposer(QSize(300, 200), c.Parties);
    // Names the case by its three flags for the failure messages, such as "110" for both bars
    // without the band.
    const QString nom = QString("%1%2%3").arg(c.Parties.Verticale).arg(c.Parties.Horizontale).arg(c.Parties.BandeTri);
    EXPECT_EQ(d.Bande, c.Bande) << nom.toStdString();
    EXPECT_EQ(d.Verticale, c.Verticale) << nom.toStdString();
    EXPECT_EQ(d.Horizontale, c.Horizontale) << nom.toStdString();
    EXPECT_EQ(d.Liste, c.Liste) << nom.toStdString();
    EXPECT_EQ(d.CoinArrondi, c.Coin) << nom.toStdString();
  }
}

// A skinned list of 300 × 200 with three columns of 64.
struct TSkinListeEssai {
  TBRSkinListe Liste;
  TSkinListeEssai() {
    Liste.resize(300, 200);
    Liste.show();  // a hidden widget gets its resize events when shown
    for (const char* nom : {"A", "B", "C"}) Liste.Colonnes().AjouterColonne(nom, 64, nullptr, nullptr, nullptr, nullptr);
  }
  TModeleGrille& M() { return Liste.Modele(); }
};

TEST(SkinListe, Structure) {
  TSkinListeEssai l;
  EXPECT_EQ(l.Liste.Arrondi()->CoinsArrondis(), TCoinsArrondis(TCoin::BasDroit));
  EXPECT_EQ(l.Liste.Arrondi()->RayonCourbure(), 8);
  // The grid's own bars and border are off because the skinned list supplies them around it; the
  // outer property still reports both bars.
  EXPECT_EQ(l.M().ScrollBars(), TScrollStyle::ssNone);
  EXPECT_TRUE(l.M().Skinne);
  EXPECT_EQ(l.M().CreateBitmap(), TCreateBitmap::cbNone);
  EXPECT_EQ(l.M().BorderStyle(), TBorderStyle::bsNone);
  EXPECT_EQ(l.Liste.ScrollBars(), TScrollStyle::ssBoth);
  EXPECT_TRUE(l.Liste.BandeTri()->isHidden());
  // These are the rectangles of the first case in the layout table: both bars, no band.
  EXPECT_EQ(l.Liste.AscenseurV()->geometry(), QRect(283, 0, 17, 183));
  EXPECT_EQ(l.Liste.AscenseurH()->geometry(), QRect(0, 183, 283, 17));
  EXPECT_EQ(l.Liste.Liste()->geometry(), QRect(1, 1, 282, 182));
  l.Liste.SetBandeTriVisible(true);
  EXPECT_EQ(l.Liste.BandeTri()->geometry(), QRect(1, 1, 298, 13));
  l.Liste.SetBandeTriVisible(false);

  // The horizontal bar and both counters hidden: no horizontal panel, 16 px more, no rounded corner.
  l.Liste.SetScrollBars(TScrollStyle::ssVertical);
  // Turning the horizontal bar off isn't enough to hide its panel, since the counters sit there
  // too. It goes once both counters are hidden, and a single counter brings it back, together with
  // the rounded corner.
  EXPECT_FALSE(l.Liste.AscenseurH()->isHidden());
  l.Liste.LibelleExtraction().SetVisible(false);
  l.Liste.LibelleSelection().SetVisible(false);
  EXPECT_TRUE(l.Liste.AscenseurH()->isHidden());
  EXPECT_EQ(l.Liste.Liste()->height(), 182 + 16);
  EXPECT_EQ(l.Liste.Arrondi()->CoinsArrondis(), TCoinsArrondis());
  l.Liste.LibelleSelection().SetVisible(true);
  EXPECT_EQ(l.Liste.Arrondi()->CoinsArrondis(), TCoinsArrondis(TCoin::BasDroit));
}

// The necessary width depends on the settings, so the steps build on each other: 16 less once the
// bars and counters are gone, then 4 more with a single border.
TEST(SkinListe, Largeurs) {
  TSkinListeEssai l;
  EXPECT_EQ(l.M().ColCount(), 3);
  EXPECT_EQ(l.Liste.GetLargeurNecessaire(), 212);
  // 152 is the column's own 64 plus the 88 pixels left between the necessary 212 and the actual
  // 300.
  EXPECT_EQ(l.Liste.GetLargeurColIdealeParNum(1), 152);
  EXPECT_EQ(l.Liste.GetLargeurColIdealeParNom("B"), 152);
  // An unknown column name gives 0 and no error.
  EXPECT_EQ(l.Liste.GetLargeurColIdealeParNom("Z"), 0);
  l.Liste.SetScrollBars(TScrollStyle::ssNone);
  l.Liste.LibelleExtraction().SetVisible(false);
  l.Liste.LibelleSelection().SetVisible(false);
  EXPECT_EQ(l.Liste.GetLargeurNecessaire(), 212 - 16);
  l.M().SetBorderStyle(TBorderStyle::bsSingle);
  EXPECT_EQ(l.Liste.GetLargeurNecessaire(), 212 - 16 + 4);
  // The scale is the fraction 3/2: a column of 64 becomes 96.
  l.Liste.ChangeScale(3, 2);
  EXPECT_EQ(l.M().GetColWidths(1), 96);
  EXPECT_EQ(l.M().GetRowHeights(1), 28);
}

TEST(SkinListe, CouleursParJeu) {
  TSkinListeEssai l;
  // Checks one colour set against the list, its model and its labels. It serves both for the state
  // before any skin and for each skin tried, and the set's name goes into the failure messages.
  auto verifier = [&](const TJeuxCouleurs& jeu) {
    const std::string nom = jeu.Nom.toStdString();
    EXPECT_EQ(l.Liste.Color(), std::optional<TColor>(jeu.CouleurMoyen1)) << nom;
    EXPECT_EQ(l.M().FixedColor(), jeu.CouleurLight) << nom;
    EXPECT_EQ(l.M().CouleurHorsCellules, jeu.CouleurLight) << nom;
    EXPECT_EQ(l.M().CouleurTexteTitre, jeu.CouleurFoncee) << nom;
    EXPECT_EQ(l.M().Color(), clWhite) << nom;
    EXPECT_EQ(l.M().CreateColor(), clWhite) << nom;
    EXPECT_EQ(l.M().CouleurLigne, jeu.CouleurMoyen1) << nom;
    EXPECT_EQ(l.M().CouleurLigneFixe, jeu.CouleurMoyen1) << nom;
    // Not taken from the set: the selection stays the system colour whatever the skin. The
    // selection counter's grey and the white cells are likewise constant.
    EXPECT_EQ(l.M().CouleurSelection, CouleursSysteme::clHighlight) << nom;
    EXPECT_EQ(l.Liste.AscenseurV()->Couleur, jeu.CouleurMoyen1) << nom;
    EXPECT_EQ(l.Liste.BandeTri()->palette().color(QPalette::Window), CouleurQt(jeu.CouleurLight)) << nom;
    EXPECT_EQ(l.Liste.LibelleZoneLibre().CouleurFond(), jeu.CouleurLight) << nom;
    const QPalette lignes = l.Liste.LibelleExtraction().Label()->palette();
    EXPECT_EQ(lignes.color(QPalette::Window), CouleurQt(jeu.CouleurFoncee)) << nom;
    EXPECT_EQ(lignes.color(QPalette::WindowText), Qt::white) << nom;
    EXPECT_EQ(l.Liste.LibelleSelection().Label()->palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80)) << nom;
  };
  verifier(JeuCouleursOlive());  // before any skin
  EXPECT_EQ(l.Liste.GetCouleurLegereListe(), TColor(0x808080));
  EXPECT_EQ(l.M().CouleurTexteCreation, clBlack);
  for (int i : {0, 5, 20}) {
    TBRbsSkinData skin;
    skin.SetSkinJeuxCouleurs(JeuxCouleursPredefinis()[i]);
    l.Liste.SetBRSkinData(&skin);
    verifier(JeuxCouleursPredefinis()[i]);
    EXPECT_EQ(l.Liste.GetCouleurLegereListe(), JeuxCouleursPredefinis()[i].CouleurLegere);
    // The free function is given the inner list and must still find the colour of the skin set on
    // the outer one.
    EXPECT_EQ(GetCouleurLegereListe(l.Liste.Liste()), JeuxCouleursPredefinis()[i].CouleurLegere);
    // The skin dies at the end of this turn of the loop, so it has to be detached first.
    l.Liste.SetBRSkinData(nullptr);
  }
  // The ghost inside the skinned list takes the selection colour.
  EXPECT_EQ(l.Liste.Liste()->CouleurFantomeDedans(), PaletteSysteme::EnRGB(CouleursSysteme::clHighlight));
  // A list on its own, outside any skinned list, keeps its fixed ghost colour.
  TTesselStringList simple;
  EXPECT_EQ(simple.CouleurFantomeDedans(), TColor(0x800000));
}

TEST(SkinListe, Compteurs) {
  TSkinListeEssai l;
  int infos = 0;
  l.Liste.SurAfficherInfos = [&](QObject* sender) {
    EXPECT_EQ(sender, &l.Liste);
    ++infos;
  };
  l.Liste.Liste()->MettreAJourNombreLignes(12, 0);
  for (int32_t n : {2, 5}) l.Liste.Liste()->AjouterLigneSelectionnee(n);
  // Replaces the rows 2 and 5 added just before, which is why the counter shows 1 and not 3.
  l.Liste.Liste()->SelectionnerLigne({1, 1});  // raises SurAfficherInfos: one row
  EXPECT_EQ(l.Liste.LibelleExtraction().Caption(), "12");
  EXPECT_EQ(l.Liste.LibelleSelection().Caption(), "1");
  for (int32_t n : {2, 5}) l.Liste.Liste()->AjouterLigneSelectionnee(n);
  // Adding rows doesn't refresh the caption here, so it is asked for: row 1 plus 2 and 5 makes 3.
  // The information event still stands at one, as neither the additions nor this refresh raise it.
  l.Liste.MettreAJourCompteurs();
  EXPECT_EQ(l.Liste.LibelleSelection().Caption(), "3");
  EXPECT_EQ(infos, 1);
  // SansSelection keeps the caption; a counter not automatic keeps its own.
  l.M().SetTesselOptions(SansSelection);
  // The selection is now empty, yet the caption must stay at "3": with SansSelection the refresh
  // leaves that counter alone.
  l.Liste.Liste()->ViderLignesSelectionnees();
  l.Liste.LibelleExtraction().Automatique = false;
  l.Liste.LibelleExtraction().SetCaption("Utilisateurs");
  l.Liste.MettreAJourCompteurs();
  EXPECT_EQ(l.Liste.LibelleSelection().Caption(), "3");
  EXPECT_EQ(l.Liste.LibelleExtraction().Caption(), "Utilisateurs");
  // Autosize: the text's width + 10; a width set meanwhile is ignored.
  TInfosLibelle& lignes = l.Liste.LibelleExtraction();
  lignes.SetAutosize(true);
  lignes.SetCaption("1234");
  EXPECT_EQ(lignes.Width(), lignes.Label()->fontMetrics().horizontalAdvance("1234") + 10);
  lignes.SetWidth(99);
  EXPECT_NE(lignes.Width(), 99);
  // The selection counter first, then the rows counter.
  EXPECT_EQ(l.Liste.LibelleSelection().Label()->geometry(), QRect(1, 1, 20, 15));
  // The selection counter occupies 1 to 20, then one pixel of gap puts the next label at 22.
  EXPECT_EQ(lignes.Label()->x(), 20 + 2);
}

// Emptying the columns with true hides a visible list and hands back a marker; releasing the
// marker shows the list again. With false, or when the list is already hidden, no marker is
// returned, so a list hidden by its owner doesn't reappear.
TEST(SkinListe, ViderColonnesEtMarqueur) {
  QWidget fenetre;
  auto* liste = new TBRSkinListe(&fenetre);
  liste->Colonnes().AjouterColonne("A", 64, nullptr, nullptr, nullptr, nullptr);
  // A child counts as visible only when its window is shown too, so the checks below depend on
  // this.
  fenetre.show();
  {
    // The marker lives just for this block; leaving it is what brings the list back.
    IPtr<IRestaurationVisibilite> marqueur = liste->ViderColonnes(true);
    ASSERT_TRUE(marqueur);
    EXPECT_FALSE(liste->isVisible());
    EXPECT_EQ(liste->Colonnes().GetNombreColonnes(), 0);
  }
  EXPECT_TRUE(liste->isVisible());
  EXPECT_FALSE(liste->ViderColonnes(false));
  liste->hide();
  EXPECT_FALSE(liste->ViderColonnes(true));
  EXPECT_FALSE(liste->isVisible());
  // The marker outliving the list shows nothing.
  liste->show();
  IPtr<IRestaurationVisibilite> marqueur = liste->ViderColonnes(true);
  delete liste;
  // Releases the last reference after the list is gone: the marker must notice this and not touch
  // the deleted widget.
  marqueur = nullptr;
}

TEST(SkinListe, ZoneLibre) {
  TSkinListeEssai l;
  // Two data rows and the titles make three rows of 20, so the free area begins below 60 pixels.
  l.Liste.Liste()->MettreAJourNombreLignes(2, 0);
  TInfosZoneLibre& zone = l.Liste.LibelleZoneLibre();
  EXPECT_EQ(zone.Label()->font().family(), "arial");
  EXPECT_EQ(zone.Label()->font().pointSize(), 9);
  EXPECT_TRUE(zone.Label()->font().bold());
  zone.SetCaption("Aucun utilisateur filtré");
  EXPECT_TRUE(zone.Panneau()->isHidden());  // not visible yet
  zone.SetVisible(true);
  ASSERT_FALSE(zone.Panneau()->isHidden());
  // Under the third row (3 × 20), in the panel's coordinates.
  EXPECT_EQ(zone.Panneau()->geometry().top(), 1 + 60 + 1);
  EXPECT_EQ(zone.Label()->geometry(), zone.Panneau()->rect().adjusted(2, 2, -2, -2));
  // Scrolled down, or too little room: hidden.
  l.Liste.Liste()->MettreAJourNombreLignes(30, 0);
  // Row 1 is the top data row when nothing is scrolled; moving to row 3 counts as scrolled, and
  // the caption is hidden.
  l.Liste.Liste()->MoveTopLeft(0, 3);
  zone.Actualiser();
  EXPECT_TRUE(zone.Panneau()->isHidden());
  l.Liste.Liste()->MettreAJourNombreLignes(8, 0);
  // Back to the top, so that the lack of room is now the sole reason for hiding.
  l.Liste.Liste()->MoveTopLeft(0, 1);
  zone.Actualiser();
  EXPECT_TRUE(zone.Panneau()->isHidden());  // 182 - 9 × 20 = 2 pixels left
}

}  // namespace
