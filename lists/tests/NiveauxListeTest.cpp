/*
 * Checks the levels, buttons and scroll bars of a skinned list. The level rules are tested first
 * on a plain object, then through the buttons that the list places in its scroll panels, where
 * clicks change the state of the list and raise its events. The scroll arithmetic is tested
 * directly on grid models, by turning cells into positions and back, and finally through a shown
 * list whose bars receive slider actions.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "lists/skinliste/SkinListe.h"
#include "lists/tests/OutilsListes.h"

namespace {

// The setters answer whether the request took effect: a refused value and a repeated one both give
// false and leave the state alone.
TEST(NiveauxListe, Regles) {
  TNiveauxListe n;
  EXPECT_TRUE(n.SetNombre(3));
  // Going from no level to three selects level 1.
  EXPECT_EQ(n.Courant(), 1);
  // Six levels are refused as a whole, not cut down to a lower count: three remain.
  EXPECT_FALSE(n.SetNombre(6));
  EXPECT_FALSE(n.SetNombre(3));
  EXPECT_EQ(n.Nombre(), 3);
  EXPECT_FALSE(n.SetCourant(0));  // no without-cumulation button
  EXPECT_FALSE(n.SetCourant(4));
  EXPECT_TRUE(n.SetCourant(3));
  // Buttons are numbered against the levels: with three levels, button 0 is level 3 and button 2
  // is level 1. A level without a button gives -1.
  EXPECT_EQ(n.NiveauDuBouton(0), 3);
  EXPECT_EQ(n.NiveauDuBouton(2), 1);
  EXPECT_EQ(n.NiveauDuBouton(TNiveauxListe::BoutonSansCumul), 0);
  EXPECT_EQ(n.BoutonDuNiveau(1), 2);
  EXPECT_EQ(n.BoutonDuNiveau(0), TNiveauxListe::BoutonSansCumul);
  EXPECT_EQ(n.BoutonDuNiveau(4), -1);
  EXPECT_TRUE(n.SetSansCumul(true));
  // Level 0 becomes selectable only once the without-cumulation button exists; the same call was
  // refused above.
  EXPECT_TRUE(n.SetCourant(0));
  // No level any more: the level is 0 and the button gone.
  EXPECT_TRUE(n.SetCourant(2));
  EXPECT_TRUE(n.SetNombre(0));
  EXPECT_EQ(n.Courant(), 0);
  EXPECT_FALSE(n.SansCumul());
  // That button needs at least one level beside it.
  EXPECT_FALSE(n.SetSansCumul(true));
  EXPECT_TRUE(n.SetNombre(1));
  // Level 0 does not survive the return of a level: the selection goes back to 1.
  EXPECT_EQ(n.Courant(), 1);
}

// Shows a list and notes each button event as text. The handlers capture this, so the object must
// stay where it was built.
struct TListeBoutons {
  TBRSkinListe Liste;
  QStringList Traces;
  TListeBoutons() {
    Liste.resize(300, 300);
    Liste.show();
    Liste.OnBoutonCleClick = [this](QObject*) { Traces << "cle"; };
    Liste.OnBoutonCrayonClick = [this](QObject*) { Traces << "crayon"; };
    Liste.OnBoutonPoubelleClick = [this](QObject*) { Traces << "poubelle"; };
    Liste.OnBoutonDeploiementClick = [this](QObject*) { Traces << "deploiement"; };
    Liste.OnBoutonStatClick = [this](QObject*) { Traces << "stat"; };
    // Reads the level during the event, which shows that the list has already changed it when the
    // handler runs.
    Liste.OnBoutonNiveauClick = [this](QObject*) { Traces << QString("niveau %1").arg(Liste.NiveauCourant()); };
  }
  TBRAscenseurListe* V() { return Liste.AscenseurV(); }
};

TEST(BoutonsListe, NiveauxDeHautEnBas) {
  TListeBoutons l;
  l.Liste.SetNombreNiveaux(3);
  EXPECT_EQ(l.Liste.NiveauCourant(), 1);
  QList<std::pair<int, QString>> boutons;
  for (TBRFlatBoutonImage* b : l.V()->BoutonsNiveaux()) boutons.append({b->y(), b->Caption()});
  // The panel lists its buttons from the highest level, so they are sorted by height to be read
  // from top to bottom.
  std::sort(boutons.begin(), boutons.end());
  ASSERT_EQ(boutons.size(), 3);
  EXPECT_EQ(boutons[0], (std::pair<int, QString>{1, "1"}));
  EXPECT_EQ(boutons[1], (std::pair<int, QString>{17, "2"}));
  EXPECT_EQ(boutons[2], (std::pair<int, QString>{33, "3"}));
  // Buttons follow each other every 16 pixels, so 49 is where a fourth would start; the bar begins
  // at 51.
  EXPECT_EQ(l.V()->Barre()->y(), 49 + 3 - 1);
  l.V()->BoutonsNiveaux()[0]->Click();  // captioned 3
  EXPECT_EQ(l.Liste.NiveauCourant(), 3);
  EXPECT_EQ(l.Traces, QStringList{"niveau 3"});
  l.Liste.SetNombreNiveaux(6);
  // The refused count of 6 leaves the existing buttons in place.
  EXPECT_EQ(l.V()->BoutonsNiveaux().size(), 3);
  l.Liste.SetNiveauCourant(0);
  EXPECT_EQ(l.Liste.NiveauCourant(), 3);
  // The without-cumulation button above the levels selects 0.
  l.Liste.SetAvecBoutonSansCumul(true);
  ASSERT_NE(l.V()->BoutonSansCumul(), nullptr);
  // The new button takes the top place, at y = 1.
  EXPECT_EQ(l.V()->BoutonSansCumul()->y(), 1);
  l.Liste.SetHintBoutonNiveau(0, "Sans cumul");
  l.Liste.SetHintBoutonNiveau(3, "Tout");
  // Level 9 has no button: its hint is dropped and reads back empty.
  l.Liste.SetHintBoutonNiveau(9, "rien");
  EXPECT_EQ(l.Liste.GetHintBoutonNiveau(0), "Sans cumul");
  // Hints are given by level, not by button index: the one for level 3 lands on button 0.
  EXPECT_EQ(l.V()->BoutonsNiveaux()[0]->toolTip(), "Tout");
  EXPECT_EQ(l.Liste.GetHintBoutonNiveau(9), "");
  l.V()->BoutonSansCumul()->Click();
  EXPECT_EQ(l.Liste.NiveauCourant(), 0);
  // Removing the levels takes the without-cumulation button with them.
  l.Liste.SetNombreNiveaux(0);
  EXPECT_EQ(l.V()->BoutonSansCumul(), nullptr);
  EXPECT_EQ(l.Liste.NiveauCourant(), 0);
}

TEST(BoutonsListe, BoutonsDActionEtSaisieEnCours) {
  TListeBoutons l;
  for (TBoutonListe b : {TBoutonListe::Cle, TBoutonListe::Crayon, TBoutonListe::Poubelle, TBoutonListe::Deploiement,
                         TBoutonListe::Stat})
    l.Liste.SetAvecBouton(b, true);
  EXPECT_EQ(l.V()->Bouton(TBoutonListe::Cle)->geometry(), QRect(1, 1, 15, 15));
  // The gaps are not equal: 5 pixels after the key, which gives 21, and 4 after the pencil, which
  // gives 40.
  EXPECT_EQ(l.V()->Bouton(TBoutonListe::Crayon)->y(), 1 + 15 + 5);
  EXPECT_EQ(l.V()->Bouton(TBoutonListe::Poubelle)->y(), 21 + 15 + 4);
  EXPECT_EQ(l.V()->Bouton(TBoutonListe::Stat)->Caption(), "%");
  for (TBoutonListe b : {TBoutonListe::Cle, TBoutonListe::Poubelle, TBoutonListe::Stat}) l.V()->Bouton(b)->Click();
  EXPECT_EQ(l.Traces, (QStringList{"cle", "poubelle", "stat"}));
  // The click on the statistics button has also switched the list into that mode.
  EXPECT_TRUE(l.Liste.EstStatistique());
  // Pencil and expand end a running input first; the pencil then does nothing else.
  l.Traces.clear();
  int fins = 0;
  // Pretends that an input is running and counts how often a button asks for its end.
  SetFonctionSaisieEnCours([] { return true; });
  SetSurFinSaisie([&] { ++fins; });
  l.V()->Bouton(TBoutonListe::Crayon)->Click();
  l.V()->Bouton(TBoutonListe::Deploiement)->Click();
  // Both clicks end the input, but only the expand button goes on to its own event.
  EXPECT_EQ(fins, 2);
  EXPECT_EQ(l.Traces, QStringList{"deploiement"});
  EXPECT_TRUE(l.Liste.EstDeployee());
  // These hooks are set by free functions and outlive the list; the counter they write to is
  // local, so they are removed before the test ends.
  SetSurFinSaisie({});
  SetFonctionSaisieEnCours({});
  SetEtatFinSaisie(0);
  l.V()->Bouton(TBoutonListe::Crayon)->Click();
  EXPECT_EQ(l.Traces.last(), "crayon");
  // The pencil does not stay pressed after its click.
  EXPECT_FALSE(l.V()->Bouton(TBoutonListe::Crayon)->Down());
  l.Liste.SetAvecBouton(TBoutonListe::Cle, false);
  EXPECT_EQ(l.V()->Bouton(TBoutonListe::Cle), nullptr);
  // Removing the key closes the gap: the pencil moves up from 21 to 1.
  EXPECT_EQ(l.V()->Bouton(TBoutonListe::Crayon)->y(), 1);
}

TEST(BoutonsListe, BoutonAjouteApresLesCompteurs) {
  TListeBoutons l;
  // Passing false puts the button in the horizontal panel.
  TBRFlatBoutonImage* b = l.Liste.AjouterBoutonAscenseur(false, 99);
  TBRAscenseurListe* h = l.Liste.AscenseurH();
  EXPECT_EQ(h->BoutonsExtra(), QList<TBRFlatBoutonImage*>{b});
  // Selection counter 1..20, rows counter 22..71, the button at 73, the bar after it.
  EXPECT_EQ(b->geometry(), QRect(73, 1, 15, 15));
  // The button covers x from 73 to 87, so the bar starts at 88, right against it.
  EXPECT_EQ(h->Barre()->x(), 73 + 16 - 1);
  // A vertical panel without its bar stays for its buttons.
  l.Liste.SetScrollBars(TScrollStyle::ssHorizontal);
  // With no button yet, the panel disappears along with its bar.
  EXPECT_TRUE(l.V()->isHidden());
  l.Liste.SetAvecBouton(TBoutonListe::Poubelle, true);
  EXPECT_FALSE(l.V()->isHidden());
}

}  // namespace

namespace {

using BarresListe::TAxe;
using DefilementListe::TCommande;

TEST(BarresListe, PlageCommandesEtPositions) {
  TModeleGrille m;
  m.SetColCount(5);
  // Without fixed columns, scrolling starts at column 0, so position 1 is its left edge.
  m.SetFixedCols(0);
  BarresListe::TPlageBarre p = BarresListe::Plage(m, TAxe::Horizontal, 200);
  // Five columns of 65 pixels, less one, give 324.
  EXPECT_EQ(p.Max, 5 * 65 - 1);
  EXPECT_EQ(p.Page, 200);
  EXPECT_TRUE(p.Active);
  m.SetColCount(3);
  p = BarresListe::Plage(m, TAxe::Horizontal, 200);
  // Three columns give 194, less than the 200 available, so the page is cut to the range and the
  // bar turns inactive.
  EXPECT_EQ(p.Page, p.Max);
  EXPECT_FALSE(p.Active);  // every column fits
  EXPECT_EQ(BarresListe::ValeurCommande(p, 1, TCommande::LigneApres), std::nullopt);

  m.SetColCount(5);
  p = BarresListe::Plage(m, TAxe::Horizontal, 200);
  // The last position is 324 - 200 + 1 = 125; a step forward from there gives no value.
  const int32_t derniere = p.Max - p.Page + 1;
  EXPECT_EQ(BarresListe::ValeurCommande(p, derniere, TCommande::LigneApres), std::nullopt);
  EXPECT_EQ(BarresListe::ValeurCommande(p, derniere, TCommande::LigneAvant), 0x7FFF);
  // Values are scaled to 0x7FFF over the 124 positions between page and range: 62 is half way and
  // gives 16383.
  EXPECT_EQ(BarresListe::ValeurCommande(p, 62, TCommande::PageApres), 62 * 0x7FFF / (p.Max - p.Page));
  // Positions and cells both ways.
  EXPECT_EQ(BarresListe::CelluleDePosition(m, TAxe::Horizontal, p, 1), 0);
  EXPECT_EQ(BarresListe::CelluleDePosition(m, TAxe::Horizontal, p, 67), 0);  // first edge reached, minus one
  EXPECT_EQ(BarresListe::CelluleDePosition(m, TAxe::Horizontal, p, 132), 1);
  EXPECT_EQ(BarresListe::CelluleDePosition(m, TAxe::Horizontal, p, derniere), 1);
  m.SetTopLeft({2, 1});
  // Positions count from 1, so column 2 starts after two columns of 65, at 131.
  EXPECT_EQ(BarresListe::PositionDeCellule(m, TAxe::Horizontal), 1 + 2 * 65);
}

// Without a size array the sums are products: the same answers as the walk over the sizes.
TEST(BarresListe, SansTableauDeTailles) {
  for (const TAxe axe : {TAxe::Horizontal, TAxe::Vertical}) {
    TModeleGrille uniforme, tableau;
    for (TModeleGrille* m : {&uniforme, &tableau}) {
      m->SetColCount(40);
      m->SetRowCount(60);
      m->SetFixedCols(1);
      m->SetFixedRows(2);
      m->SetListLineWidth(2);
    }
    // The same sizes, held in an array.
    if (axe == TAxe::Horizontal) tableau.SetColWidths(5, tableau.DefaultColWidth());
    else tableau.SetRowHeights(5, tableau.DefaultRowHeight());
    // Writing a default size creates the array without changing any size. If both models had one,
    // or neither, they would follow the same path and the comparison would prove nothing.
    ASSERT_FALSE(axe == TAxe::Horizontal ? uniforme.AvecLargeurs() : uniforme.AvecHauteurs());
    ASSERT_TRUE(axe == TAxe::Horizontal ? tableau.AvecLargeurs() : tableau.AvecHauteurs());
    const BarresListe::TPlageBarre p = BarresListe::Plage(uniforme, axe, 300);
    const BarresListe::TPlageBarre q = BarresListe::Plage(tableau, axe, 300);
    EXPECT_EQ(p.Max, q.Max);
    EXPECT_EQ(p.Page, q.Page);
    // Runs beyond the range as well, so that positions past the end also agree.
    for (int32_t position = 0; position <= p.Max + 70; ++position)
      ASSERT_EQ(BarresListe::CelluleDePosition(uniforme, axe, p, position),
                BarresListe::CelluleDePosition(tableau, axe, q, position))
          << position;
    for (int32_t cellule : {1, 2, 3, 17, 39}) {
      // The top left cell is kept out of the fixed cells: with two fixed rows, cell 1 becomes row
      // 2.
      for (TModeleGrille* m : {&uniforme, &tableau}) m->SetTopLeft({std::max(cellule, 1), std::max(cellule, 2)});
      EXPECT_EQ(BarresListe::PositionDeCellule(uniforme, axe), BarresListe::PositionDeCellule(tableau, axe)) << cellule;
    }
  }
}

TEST(BarresListe, BarresDeLaListeHabillee) {
  TBRSkinListe liste;
  liste.resize(300, 150);
  liste.show();
  for (const char* nom : {"A", "B", "C"}) liste.Colonnes().AjouterColonne(nom, 64, nullptr, nullptr, nullptr, nullptr);
  liste.Liste()->MettreAJourNombreLignes(30, 0);
  // Three columns of 64 fit in a list 300 wide, so there is nothing to scroll sideways.
  EXPECT_FALSE(liste.AscenseurH()->Barre()->isEnabled());
  TBRbsSkinScrollBar* v = liste.AscenseurV()->Barre();
  EXPECT_TRUE(v->isEnabled());
  int deplacements = 0;
  liste.OnPreTopLeftChanged = [&](QObject*, TListCoord, TListCoord) { ++deplacements; };
  v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(liste.Modele().TopRow(), 2);
  // One step moves the list by one row, which is 20 positions.
  EXPECT_EQ(v->value(), 1 + 20);
  v->triggerAction(QAbstractSlider::SliderToMaximum);  // not a command: the list stays
  // The list is therefore brought to its last possible top row directly, before the bar is set to
  // match.
  liste.Liste()->MoveTopLeft(0, ::GeometrieListe::TopLeftMax(liste.Modele(), liste.Liste()->InfosDessin()).Y);
  const int32_t bas = liste.Modele().TopRow();
  v->setValue(v->maximum());
  // Reset here so that only the next step is counted.
  deplacements = 0;
  v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(deplacements, 0);  // at the bottom nothing is sent
  EXPECT_EQ(liste.Modele().TopRow(), bas);
}

}  // namespace
