// The skinned memo: its bar rule, the external bar it drives, the wheel,
// its edit menu and the outline it paints.

#include <gtest/gtest.h>
#include <QApplication>
#include <QContextMenuEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "controls/enveloppes/BarreDefilementSkin.h"
#include "controls/memo/SkinMemo.h"
#include "controls/tests/OutilsControles.h"

using namespace test_controles;

namespace {

// The rule takes the memo's visibility, its height, the height of one line, the number of lines
// and the first visible one. The expected state lists the bar's minimum, maximum, page, position
// and shown flag, in that order.
TEST(RegleBarreMemo, ShownWithTheRangeOfTheLinesWhenTheyDoNotFit) {
  struct Cas {
    bool visible;
    int hauteurClient, hauteurWq, lignes, premiere;
    TEtatBarreMemo attendu;
  };
  // With a height of 90 and lines of 15, 6 whole lines fit: 10 lines show the bar with a page of
  // 7, one more than fits, and 6 lines hide it. A height of 105 holds exactly 7 lines, but 104
  // holds only 6 whole ones, so there 7 lines show the bar. A line height of 0 still gives a shown
  // bar, and a hidden memo gives the default state even with 10 lines.
  for (const Cas& c : {Cas{true, 90, 15, 10, 0, {0, 10, 7, 0, true}}, Cas{true, 90, 15, 10, 3, {0, 10, 7, 3, true}},
                       Cas{true, 90, 15, 6, 0, {}}, Cas{true, 105, 15, 7, 0, {}}, Cas{true, 104, 15, 7, 2, {0, 7, 7, 2, true}},
                       Cas{true, 90, 0, 2, 1, {0, 2, 2, 1, true}}, Cas{false, 90, 15, 10, 3, {}}}) {
    const TEtatBarreMemo etat = TRegleBarreMemo::Calculer(c.visible, c.hauteurClient, c.hauteurWq, c.lignes, c.premiere);
    EXPECT_EQ(etat, c.attendu) << c.visible << " " << c.hauteurClient << " " << c.hauteurWq << " " << c.lignes;
  }
}

// A memo and its bar in a window shown offscreen; the memo has room for 6 lines.
struct TMemoAvecBarre : testing::Test {
  QWidget fenetre;
  // The window is the parent of both controls and deletes them with itself, so the fixture frees
  // neither.
  TBRSkinMemo* memo = new TBRSkinMemo(&fenetre);
  TBRbsSkinScrollBar* barre = new TBRbsSkinScrollBar(Qt::Vertical, &fenetre);
  int hauteurWq = 0;
  void SetUp() override {
    hauteurWq = QFontMetrics(memo->font()).size(0, QStringLiteral("Wq")).height();
    fenetre.resize(400, 300);
    // The half line is slack: six lines fit whole and a seventh does not.
    memo->setGeometry(0, 0, 300, 6 * hauteurWq + hauteurWq / 2);
    barre->setGeometry(300, 0, 19, 100);
    memo->SetVScrollBar(barre);
    fenetre.show();
    QApplication::processEvents();
  }
  static QStringList Lignes(int n) {
    QStringList lignes;
    for (int i = 1; i <= n; ++i) lignes << QStringLiteral("Ligne %1").arg(i);
    return lignes;
  }
};

TEST_F(TMemoAvecBarre, TenLinesWithRoomForSixShowTheBarSixHideIt) {
  EXPECT_EQ(memo->LignesVisibles(), 6);
  // isHidden() reads the control's own hidden flag, whereas isVisible() would also depend on its
  // ancestors.
  EXPECT_TRUE(barre->isHidden());
  memo->SetLines(Lignes(10));
  EXPECT_EQ(memo->NombreLignes(), 10);
  EXPECT_FALSE(barre->isHidden());
  EXPECT_EQ(barre->minimum(), 0);
  EXPECT_EQ(barre->maximum(), 10);
  EXPECT_EQ(barre->PageSize(), 7);
  EXPECT_EQ(barre->Position(), 0);
  memo->SetLines(Lignes(6));
  EXPECT_TRUE(barre->isHidden());
  // Hiding also clears the range, so the maximum of 10 and the page of 7 do not linger on the
  // hidden bar.
  EXPECT_EQ(barre->maximum(), 0);
  EXPECT_EQ(barre->PageSize(), 0);
}

TEST_F(TMemoAvecBarre, WrappedLinesCount) {
  // There are only two paragraphs, but the first has 800 characters and wraps in a memo 300 pixels
  // wide. The line count and the bar's maximum follow the displayed rows.
  memo->SetLines({QStringLiteral("mot ").repeated(200), QStringLiteral("fin")});
  EXPECT_GT(memo->NombreLignes(), 6);
  EXPECT_FALSE(barre->isHidden());
  EXPECT_EQ(barre->maximum(), memo->NombreLignes());
}

TEST_F(TMemoAvecBarre, HidingTheMemoHidesTheBar) {
  memo->SetLines(Lignes(10));
  memo->hide();
  EXPECT_TRUE(barre->isHidden());
  // The ten lines have not changed, so showing the memo alone must bring the bar back.
  memo->show();
  EXPECT_FALSE(barre->isHidden());
}

TEST_F(TMemoAvecBarre, BarAndMemoScrollTogether) {
  memo->SetLines(Lignes(20));
  // The memo's inner scroll bar is never displayed but still does the scrolling, and its value
  // counts lines here. The link runs both ways: this moves the external bar, and SetPosition()
  // below moves the memo.
  memo->verticalScrollBar()->setValue(5);
  EXPECT_EQ(barre->Position(), 5);
  barre->SetPosition(8);
  EXPECT_EQ(memo->PremiereLigneVisible(), 8);
}

TEST_F(TMemoAvecBarre, TheWheelScrollsOneLinePerTurnWhateverTheDelta) {
  memo->SetLines(Lignes(20));
  auto tourner = [this](int delta) {
    QWheelEvent roue(QPointF(10, 10), memo->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, delta), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    // A scroll area gets its wheel events through its viewport, so the event goes there and not to
    // the memo itself.
    QApplication::sendEvent(memo->viewport(), &roue);
  };
  tourner(-120);
  EXPECT_EQ(memo->PremiereLigneVisible(), 1);
  // Only the sign of the delta counts: -360 moves one line just as -120 did, -30 also moves a
  // whole line, and 240 goes back one, from 3 to 2.
  tourner(-360);
  EXPECT_EQ(memo->PremiereLigneVisible(), 2);
  tourner(-30);
  EXPECT_EQ(memo->PremiereLigneVisible(), 3);
  tourner(240);
  EXPECT_EQ(memo->PremiereLigneVisible(), 2);
  EXPECT_EQ(barre->Position(), 2);
}

TEST(SkinMemo, CreatedWithItsOwnOutline) {
  TBRSkinMemo memo;
  EXPECT_EQ(memo.frameShape(), QFrame::NoFrame);
  EXPECT_EQ(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(memo.GetRayonCourbure(), 2);
  EXPECT_EQ(memo.GetCoinsArrondis(), TousLesCoins);
  EXPECT_FALSE(memo.GetParentRayonCourbure());
  EXPECT_FALSE(memo.GetParentCoinsArrondis());
  EXPECT_TRUE(memo.GetBordure());
  EXPECT_EQ(memo.GetLargeurBordure(), 1u);
  EXPECT_EQ(memo.GetCouleurBordure()->GetCouleur(true), TColor(0xB3B3B3));
  EXPECT_EQ(memo.GetCouleurBordure()->GetCouleur(false), TColor(0xB3B3B3));
  memo.resize(120, 60);
  const QImage image = memo.grab().toImage();
  // In a 120 by 60 image the last column is 119 and the last row 59. The points are near the
  // middle of the sides, away from the corners rounded with a radius of 2.
  for (const QPoint p : {QPoint(60, 0), QPoint(60, 59), QPoint(0, 30), QPoint(119, 30)})
    EXPECT_EQ(CouleurPixel(image.pixel(p)), TColor(0xB3B3B3)) << p.x() << "," << p.y();
}

TEST(SkinMemo, LinesOfTheTextAndOneEmptyLineWhenEmpty) {
  TBRSkinMemo memo;
  EXPECT_EQ(memo.Lines(), QStringList{QString()});
  memo.SetLines({QStringLiteral("a"), QStringLiteral("b")});
  EXPECT_EQ(memo.Text(), QStringLiteral("a\nb"));
  EXPECT_EQ(memo.Lines(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
  int changes = 0;
  // Set after the earlier SetLines(), so the count covers only the SetText() below, which must
  // notify once even though it replaces the whole text.
  memo.OnChange = [&](QObject* sender) {
    ++changes;
    EXPECT_EQ(sender, &memo);
  };
  memo.SetText(QStringLiteral("c"));
  EXPECT_EQ(changes, 1);
}

// ---- The context menu ----

class TMemoMenus : public TBRSkinMemo {
 public:
  using TBRSkinMemo::TBRSkinMemo;
  QMenu* Montre = nullptr;
  QPoint Position;

 protected:
  // Records the request instead of opening a menu, so the test goes on without a user to close it.
  void MontrerMenu(QMenu* menu, QPoint position) override {
    Montre = menu;
    Position = position;
  }
};

QStringList Libelles(QMenu* menu) {
  QStringList libelles;
  // Separators are kept as "-" because they take a rank in actions(): Couper is at 2, Supprimer at
  // 5 and Sélectionner tout at 7, the ranks used by the tests below.
  for (QAction* a : menu->actions()) libelles << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return libelles;
}

TEST(SkinMemoMenu, TheEditMenuThenOnPopup) {
  TMemoMenus memo;
  memo.SetText(QStringLiteral("Bonjour"));
  QObject* recu = nullptr;
  memo.OnPopup = [&](QObject* sender) { recu = sender; };
  // The local and global points differ, so the test can tell that the menu opens at the global
  // one.
  QContextMenuEvent souris(QContextMenuEvent::Mouse, QPoint(3, 4), QPoint(103, 204));
  QApplication::sendEvent(memo.viewport(), &souris);
  ASSERT_NE(memo.MenuContextuel(), nullptr);
  EXPECT_EQ(memo.Montre, memo.MenuContextuel());
  EXPECT_EQ(recu, memo.MenuContextuel());
  EXPECT_EQ(memo.Position, QPoint(103, 204));
  EXPECT_EQ(Libelles(memo.MenuContextuel()),
            (QStringList{QStringLiteral("Annuler"), QStringLiteral("-"), QStringLiteral("Couper"),
                         QStringLiteral("Copier"), QStringLiteral("Coller"), QStringLiteral("Supprimer"),
                         QStringLiteral("-"), QStringLiteral("Sélectionner tout")}));
}

TEST(SkinMemoMenu, SelectAllDisabledOnlyWhenAllIsSelected) {
  TMemoMenus memo;
  memo.SetText(QStringLiteral("Bonjour"));
  // Each call builds a new menu, because the enabled states are read from the selection and the
  // read-only flag at that time.
  auto actif = [&](int rang) { return memo.CreerMenuContextuel()->actions()[rang]->isEnabled(); };
  EXPECT_TRUE(actif(7));  // nothing selected in a non-empty memo
  EXPECT_FALSE(actif(2));
  EXPECT_FALSE(actif(5));
  memo.selectAll();
  EXPECT_FALSE(actif(7));
  EXPECT_TRUE(actif(2));
  EXPECT_TRUE(actif(3));
  EXPECT_TRUE(actif(5));
  memo.setReadOnly(true);
  EXPECT_FALSE(actif(2));
  EXPECT_TRUE(actif(3));
  EXPECT_FALSE(actif(4));
  EXPECT_FALSE(actif(5));
  // The previous menu is freed when a new one is built.
  QPointer<TBRSkinPopupMenu> ancien = memo.MenuContextuel();
  // A QPointer turns null only once its object is destroyed, and no event loop runs here, so the
  // old menu must be deleted at once. Pointers to it or its actions do not outlive this call.
  memo.CreerMenuContextuel();
  EXPECT_TRUE(ancien.isNull());
}

TEST(SkinMemoMenu, DeleteAndSelectAllAct) {
  TMemoMenus memo;
  memo.SetText(QStringLiteral("Bonjour"));
  dynamic_cast<TBRMenuItem*>(memo.CreerMenuContextuel()->actions()[7])->Click();
  EXPECT_EQ(memo.textCursor().selectedText(), QStringLiteral("Bonjour"));
  // Delete acts on the selection left by the previous click, and this menu is built after it so
  // that the item is enabled.
  dynamic_cast<TBRMenuItem*>(memo.CreerMenuContextuel()->actions()[5])->Click();
  EXPECT_TRUE(memo.Text().isEmpty());
}

TEST(SkinMemoMenu, ItsOwnPopupMenuWinsAndTheKeyboardOpensAtTheCentre) {
  TMemoMenus memo;
  memo.resize(200, 100);
  memo.move(50, 60);
  QMenu propre;
  memo.SetPopupMenu(&propre);
  // A keyboard request carries no usable point, here (-1, -1), so the memo falls back on its own
  // centre. With its own popup menu set, the edit menu is not built at all.
  QContextMenuEvent clavier(QContextMenuEvent::Keyboard, QPoint(-1, -1), QPoint(-1, -1));
  QApplication::sendEvent(&memo, &clavier);
  EXPECT_EQ(memo.Montre, &propre);
  EXPECT_EQ(memo.MenuContextuel(), nullptr);
  EXPECT_EQ(memo.Position, memo.mapToGlobal(memo.rect().center()));
}

}  // namespace
