/*
 * Moves the sort cursors of a skinned list by setters, simulated drags and clicks on the band
 * above the columns, then checks the column each cursor ends on. TListeTriee builds the list and
 * records its two callbacks: Tries receives the numbers of cursors that changed column, Inverses
 * those released on the column they already had. Its constructor places the cursors and then
 * empties Tries, so a test sees only the changes it causes itself. Tests that move a cursor as a
 * preparation clear Tries again before the step they check.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "lists/skinliste/SkinListe.h"
#include "lists/tests/OutilsListes.h"

namespace {

// A skinned list of 400 × 200 with columns A to D of 80 and a cursor or two.
struct TListeTriee {
  TBRSkinListe Liste;
  QList<TypeTrisChanges> Tries;
  QList<TypeTrisChanges> Inverses;
  explicit TListeTriee(int curseurs) {
    Liste.resize(400, 200);
    Liste.show();
    // Columns of 80 start 81 apart, which is how the tests choose their x: 30 falls in A, 81 + 40
    // in B, 2 * 81 + 10 in C and 3 * 81 + 10 in D.
    for (const char* nom : {"A", "B", "C", "D"})
      Liste.Colonnes().AjouterColonne(nom, 80, nullptr, nullptr, nullptr, nullptr);
    Liste.Modele().SetFixedCols(0);
    Liste.SurTrierColonnes = [this](QObject* sender, const TypeTrisChanges& c) {
      EXPECT_EQ(sender, &Liste);
      Tries << c;
    };
    Liste.SurInverserTri = [this](QObject* sender, const TypeTrisChanges& c) {
      EXPECT_EQ(sender, &Liste);
      Inverses << c;
    };
    Liste.SetNombreTris(curseurs);
    Liste.SetNomColParNumTri(1, "A");
    if (curseurs == 2) Liste.SetNomColParNumTri(2, "B");
    Tries.clear();
  }
  // Drags cursor n's picture to the band x.
  void Glisser(int n, int x) {
    // The mouse events take coordinates local to the cursor, so the band's x is converted by
    // subtracting the cursor's own x. This is done again for the release, because the cursor has
    // moved in the meantime.
    TCurseurTri* c = Liste.CurseurTri(n);
    const QPoint prise(TCurseurTri::Image().width() / 2, c->height() / 2);
    QTest::mousePress(c, Qt::LeftButton, {}, prise);
    const QPoint cible(x - c->x(), prise.y());
    // Built by hand to state a drag as Qt reports it: no button caused the event, but the left one
    // is held down.
    QMouseEvent e(QEvent::MouseMove, cible, c->mapToGlobal(cible), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(c, &e);
    // The cursor moved with the pointer: the same band point, in its new place.
    QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(x - c->x(), prise.y()));
  }
};

// The number of cursors is clamped to the range 0 to 2, and the band is hidden at 0. Asking for
// the column of a cursor that doesn't exist gives an empty name.
TEST(TrisListe, NombreBorne) {
  TListeTriee l(0);
  l.Liste.SetNombreTris(5);
  EXPECT_EQ(l.Liste.NombreTris(), 2);
  EXPECT_FALSE(l.Liste.BandeTri()->isHidden());
  EXPECT_EQ(l.Liste.Liste()->y(), 13 + 1 + 1);
  l.Liste.SetNombreTris(-1);
  EXPECT_EQ(l.Liste.NombreTris(), 0);
  EXPECT_TRUE(l.Liste.BandeTri()->isHidden());
  EXPECT_EQ(l.Liste.GetNomColParNumTri(3), "");
}

TEST(TrisListe, CurseurCentreSurSaColonne) {
  TListeTriee l(1);
  const int image = TCurseurTri::Image().width();
  ASSERT_GT(image, 0);
  const TColonnesListe& c = l.Liste.Colonnes();
  EXPECT_EQ(l.Liste.CurseurTri(1)->x(), c.PositionColParNom("A") + (80 - image) / 2);
  l.Liste.SetNomColParNumTri(1, "C");
  EXPECT_EQ(l.Liste.CurseurTri(1)->x(), c.PositionColParNom("C") + (80 - image) / 2);
  EXPECT_EQ(c.PositionColParNom("C") - c.PositionColParNom("A"), 2 * 81);
  EXPECT_EQ(l.Tries, QList<TypeTrisChanges>{{1}});
  EXPECT_EQ(l.Liste.CurseurTri(1)->height(), 13 - 2);
}

TEST(TrisListe, RelacheSurSaColonneInverse) {
  TListeTriee l(1);
  // Band position 30 is still within A, the cursor's own column, so the release inverts the sort
  // instead of choosing a column.
  l.Glisser(1, 30);
  EXPECT_EQ(l.Inverses, QList<TypeTrisChanges>{{1}});
  EXPECT_TRUE(l.Tries.isEmpty());
  l.Glisser(1, 81 + 40);
  EXPECT_EQ(l.Liste.GetNomColParNumTri(1), "B");
  EXPECT_EQ(l.Tries, QList<TypeTrisChanges>{{1}});
  EXPECT_FALSE(l.Liste.Tris().ChoixUtilisateur);
}

// Two cursors never end on the same column here: the one that held A takes the column the other
// has left. The swap is reported once, with both numbers, not as two changes.
TEST(TrisListe, DeuxCurseursEchangent) {
  TListeTriee l(2);
  l.Glisser(2, 40);  // onto A, cursor 1's column
  EXPECT_EQ(l.Liste.GetNomColParNumTri(2), "A");
  EXPECT_EQ(l.Liste.GetNomColParNumTri(1), "B");
  EXPECT_EQ(l.Tries, (QList<TypeTrisChanges>{{1, 2}}));
  EXPECT_TRUE(l.Inverses.isEmpty());
}

TEST(TrisListe, ColonneMasqueeVersLaVoisine) {
  TListeTriee l(1);
  l.Liste.SetNomColParNumTri(1, "C");
  l.Tries.clear();
  // Column numbers start at 1, so 3 is C. Its cursor falls back to the nearest shown column before
  // it, B, and the move is reported like a user's choice.
  l.Liste.Colonnes().SetColVisibleParNum(3, false);
  l.Liste.Disposer();
  EXPECT_EQ(l.Liste.GetNomColParNumTri(1), "B");
  EXPECT_EQ(l.Tries, QList<TypeTrisChanges>{{1}});
  // No lower rank shown: the next higher one.
  l.Liste.SetNomColParNumTri(1, "A");
  l.Tries.clear();
  l.Liste.Colonnes().SetColVisibleParNum(1, false);
  l.Liste.Disposer();
  EXPECT_EQ(l.Liste.GetNomColParNumTri(1), "B");
  EXPECT_EQ(l.Tries, QList<TypeTrisChanges>{{1}});
}

TEST(TrisListe, MenuEtBande) {
  TListeTriee l(2);
  ASSERT_NE(l.Liste.MenuTri(), nullptr);
  QStringList textes;
  for (QAction* a : l.Liste.MenuTri()->actions()) textes << a->text();
  EXPECT_EQ(textes, (QStringList{"Trier", "Trier"}));
  l.Liste.SetLibelleParNumTri(2, "Prénom");
  textes.clear();
  for (QAction* a : l.Liste.MenuTri()->actions()) textes << a->text();
  EXPECT_EQ(textes, (QStringList{"Trier", "Prénom"}));
  // A band click pops the menu; its item gives the cursor the column clicked.
  QList<QPoint> menus;
  l.Liste.SurAfficherMenuTri = [&](QPoint p) { menus << p; };
  // The click at 3 * 81 + 10 = 253 falls in D. With two cursors the list can't tell which one is
  // meant, so nothing moves until a menu item is clicked; item 0 stands for cursor 1.
  QTest::mouseClick(l.Liste.BandeTri(), Qt::LeftButton, {}, QPoint(3 * 81 + 10, 5));
  ASSERT_EQ(menus.size(), 1);
  static_cast<TBRMenuItem*>(l.Liste.MenuTri()->actions()[0])->Click();
  EXPECT_EQ(l.Liste.GetNomColParNumTri(1), "D");
  EXPECT_EQ(l.Tries, QList<TypeTrisChanges>{{1}});

  // With one cursor a band click takes the column at once.
  TListeTriee u(1);
  QTest::mouseClick(u.Liste.BandeTri(), Qt::LeftButton, {}, QPoint(2 * 81 + 10, 5));
  EXPECT_EQ(u.Liste.GetNomColParNumTri(1), "C");
  EXPECT_EQ(u.Tries, QList<TypeTrisChanges>{{1}});
}

// A press on a cursor while an entry is in progress ends the entry and doesn't start a drag.
TEST(TrisListe, AppuiPendantUneSaisie) {
  TListeTriee l(1);
  SetFonctionSaisieEnCours([] { return true; });
  int fins = 0;
  SetSurFinSaisie([&] { ++fins; });
  QTest::mousePress(l.Liste.CurseurTri(1), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(fins, 1);
  EXPECT_FALSE(l.Liste.CurseurTri(1)->Glisse());
  // These hooks are global and the second one refers to the local counter, so they must be removed
  // before the test returns.
  SetSurFinSaisie({});
  SetFonctionSaisieEnCours({});
  SetEtatFinSaisie(0);
}

}  // namespace
