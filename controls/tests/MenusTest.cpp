// The menu drawing helpers, the menu layout and the owner-drawn pop-up menus.

#include <stdexcept>

#include "controls/affichage/UtilitairesAffichage.h"
#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/menus/BRPopupMenu.h"
#include "controls/menus/MenuUtilitaires.h"
#include "controls/skin/Skinnable.h"
#include "controls/tests/OutilsControles.h"

using namespace test_controles;

namespace {

// Counts one unit per character, so that expected widths can be worked out by hand and do not
// depend on a font.
const TMesureTexte UnParCaractereMenus = [](const QString& s) { return int(s.size()); };

// Finds a predefined colour set by its exact name. An unknown name throws, so a misspelling fails
// the test at once.
const TJeuxCouleurs& JeuMenus(const char* nom) {
  for (const TJeuxCouleurs& jeu : JeuxCouleursPredefinis())
    if (jeu.Nom == QLatin1String(nom)) return jeu;
  throw std::logic_error(nom);
}

// A menu whose modal loop answers a given action at once.
class TMenuEssai : public TBRPopupMenu {
 public:
  using TBRPopupMenu::TBRPopupMenu;
  // Null stands for a menu closed without a choice.
  QAction* Reponse = nullptr;
  QPoint PointRecu;
  // Has to be noted inside the loop, because Popping() is false again once Popup has returned.
  bool PoppingPendant = false;
  // The loop, the item handlers and the callbacks all write here, so that their order can be
  // compared.
  QStringList Journal;

 protected:
  // Takes the place of the modal loop only: Popup still runs its own steps before and after it,
  // without waiting for a user.
  QAction* ExecuterMenu(const QPoint& point) override {
    PointRecu = point;
    PoppingPendant = Popping();
    Journal << QStringLiteral("menu");
    return Reponse;
  }
};

// The other fields keep their defaults; each test sets just those it is about.
TDescriptionElementMenu Element(const QString& texte, const QString& raccourci = {}) {
  TDescriptionElementMenu element;
  element.Texte = texte;
  element.Raccourci = raccourci;
  return element;
}

// A widget that can carry skin data, used as the parent in which a pop-up menu looks for its
// colours.
class TPanneau : public QWidget, public TImplementeSkinnable<TBRCustomSkinnable> {
 public:
  explicit TPanneau(QWidget* parent = nullptr) : QWidget(parent), TImplementeSkinnable(this) {}
};

}  // namespace

TEST(MenuUtilitaires, SeparatorLineEndsBeforeItsEndPoint) {
  QImage image = ImageUnie(100, 21, clWhite);
  QPainter p(&image);
  // The line runs from 24, the bar's 20 plus 4, to 97. Its end point 98 is not drawn, which makes
  // 74 pixels in the middle row, 10.
  TMenuUtilitaires::Menu_DrawLineItem(p, QRect(0, 0, 100, 21), clBlack, 20, true);
  // The painter must let go of the image before it is read, and before another one is assigned to
  // it below.
  p.end();
  EXPECT_EQ(CompterPixels(image, clBlack), 97 - 24 + 1);
  EXPECT_EQ(CouleurPixel(image.pixel(24, 10)), clBlack);
  EXPECT_EQ(CouleurPixel(image.pixel(97, 10)), clBlack);
  EXPECT_EQ(CouleurPixel(image.pixel(23, 10)), clWhite);
  EXPECT_EQ(CouleurPixel(image.pixel(98, 10)), clWhite);

  image = ImageUnie(100, 21, clWhite);
  p.begin(&image);
  // With false the layout is mirrored, the bar being on the right: the line starts at 2 and stops
  // before 100 - 20 - 4 = 76.
  TMenuUtilitaires::Menu_DrawLineItem(p, QRect(0, 0, 100, 21), clBlack, 20, false);
  p.end();
  EXPECT_EQ(CouleurPixel(image.pixel(2, 10)), clBlack);
  EXPECT_EQ(CouleurPixel(image.pixel(75, 10)), clBlack);
  EXPECT_EQ(CouleurPixel(image.pixel(76, 10)), clWhite);
  EXPECT_EQ(CouleurPixel(image.pixel(1, 10)), clWhite);
}

TEST(MenuUtilitaires, BorderAndBackground) {
  QImage image = ImageUnie(10, 8, clWhite);
  QPainter p(&image);
  TMenuUtilitaires::Menu_DrawBackGround(p, QRect(2, 2, 4, 3), 0x112233);
  TMenuUtilitaires::Menu_DrawBorder(p, QRect(0, 0, 10, 8), clBlack);
  p.end();
  // 4 × 3 pixels: the rectangle is filled exactly, without an extra row or column.
  EXPECT_EQ(CompterPixels(image, 0x112233), 12);
  // A frame one pixel thick lying wholly inside its rectangle: two rows of 10 and two columns of
  // the 6 pixels left between them.
  EXPECT_EQ(CompterPixels(image, clBlack), 2 * 10 + 2 * 6);
}

TEST(MenuUtilitaires, VisibleItemHelpers) {
  // v: visible, h: hidden, b: visible starting a new column.
  const struct {
    const char* elements;
    int premier;
    int dernier;
    const char* derniersDeColonne;  // IsLastMenuVisible of each item, 1 or 0
  } cas[] = {
      {"vvv", 0, 2, "001"},   {"hvh", 1, 1, "010"},   {"hhh", 0, 0, "000"}, {"", 0, 0, ""},
      {"vvbv", 0, 3, "0101"}, {"vhbv", 0, 3, "1001"}, {"vhh", 0, 0, "100"}, {"vhv", 0, 2, "001"},
  };
  for (const auto& c : cas) {
    // Owns the items of this turn and deletes them at its end; the list only holds their
    // addresses.
    QObject proprietaire;
    QList<QAction*> actions;
    for (const char* e = c.elements; *e; ++e) {
      auto* element = new TBRMenuItem(QStringLiteral("x"), &proprietaire);
      element->setVisible(*e != 'h');
      // The break is set on the item that opens the new column, not on the one that ends the
      // previous one.
      if (*e == 'b') element->SetBreak(TMenuBreak::mbBarBreak);
      actions << element;
    }
    EXPECT_EQ(TMenuUtilitaires::GetFirstVisibleMenuIndex(actions), c.premier) << c.elements;
    EXPECT_EQ(TMenuUtilitaires::GetLastVisibleMenuIndex(actions), c.dernier) << c.elements;
    for (int i = 0; i < actions.size(); ++i)
      EXPECT_EQ(TMenuUtilitaires::IsLastMenuVisible(actions, i), c.derniersDeColonne[i] == '1')
          << c.elements << " " << i;
  }
  // The cast picks the overload that takes a menu. A null menu is accepted and gives 0.
  EXPECT_EQ(TMenuUtilitaires::GetLastVisibleMenuIndex(static_cast<const QMenu*>(nullptr)), 0);
  EXPECT_EQ(TMenuUtilitaires::GetFirstVisibleMenuIndex(static_cast<const QMenu*>(nullptr)), 0);
}

// ---- Layout ----

TEST(MiseEnPageMenu, HeightsAndWidths) {
  const TMiseEnPageMenu mise(TParametresMenu{});
  TDescriptionElementMenu element = Element(QStringLiteral("Ouvrir"), QStringLiteral("Ctrl+O"));
  TDescriptionElementMenu separateur = Element(QStringLiteral("-"));
  separateur.Separateur = true;
  // The first item is four pixels taller than the others: 21 + 4 = 25. This goes for a separator
  // too.
  EXPECT_EQ(mise.Hauteur(element, 0), 25);
  EXPECT_EQ(mise.Hauteur(element, 3), 21);
  EXPECT_EQ(mise.Hauteur(separateur, 0), 25);
  TParametresMenu bas;
  bas.SeparatorHeight = 7;
  // The separator's own height replaces 21 and the four pixels still come on top: 7 + 4 = 11.
  EXPECT_EQ(TMiseEnPageMenu(bas).Hauteur(separateur, 0), 11);
  EXPECT_EQ(TMiseEnPageMenu(bas).Hauteur(separateur, 2), 7);
  // Six characters of text, six of shortcut, the bar's 20 and 20 more of spacing.
  EXPECT_EQ(mise.Largeur(element, UnParCaractereMenus), 6 + 6 + 20 + 20);
  EXPECT_EQ(mise.LargeurBarre(element), 20);
  element.LargeurImageListe = 24;
  // The bar widens for a large list picture: 24 + 2 = 26.
  EXPECT_EQ(mise.LargeurBarre(element), 26);
}

TEST(MiseEnPageMenu, WhereAnItemsPartsGo) {
  const TMiseEnPageMenu mise(TParametresMenu{});
  // QRect takes a width and a height, whereas Rectangle in the expected values takes the four
  // edges, right and bottom excluded. This row runs from 21 to 42.
  const QRect r(0, 21, 120, 21);
  TDescriptionElementMenu element = Element(QStringLiteral("Ouvrir"), QStringLiteral("Ctrl+O"));
  // After the element come its index, the index of the last item, its rectangle, the width of its
  // shortcut and whether it is selected.
  TDessinElementMenu d = mise.Disposer(element, 1, 3, r, 30, false);
  EXPECT_EQ(d.Barre, Rectangle(0, 21, 20, 42));
  EXPECT_EQ(d.Texte, Rectangle(24, 21, 120, 42));
  EXPECT_TRUE(d.Alignement & Qt::AlignLeft);
  // The shortcut ends 16 pixels before the right edge, so it takes 74 to 104 for a width of 30.
  EXPECT_EQ(d.Raccourci, Rectangle(120 - 30 - 16, 21, 120 - 16, 42));
  EXPECT_EQ(d.X0, 4);
  EXPECT_EQ(d.LignesEnPlus, 0);
  EXPECT_EQ(d.Fond, r);
  EXPECT_FALSE(d.Selection);
  EXPECT_TRUE(mise.Disposer(element, 1, 3, r, 30, true).Selection);

  // Index 0 loses four rows at its top; the last carries seven more below.
  d = mise.Disposer(element, 0, 0, QRect(0, 0, 120, 25), 30, false);
  EXPECT_EQ(d.Zone, Rectangle(0, 4, 120, 25));
  // The background keeps the four rows that the item's zone gives up, and adds the seven below: 25
  // + 7 = 32.
  EXPECT_EQ(d.Fond, Rectangle(0, 0, 120, 32));
  EXPECT_EQ(d.LignesEnPlus, 7);

  // Checked without picture: the check mark; with a list picture: frame and box; with a bitmap: a box its width.
  element.Coche = true;
  d = mise.Disposer(element, 1, 3, r, 30, false);
  EXPECT_TRUE(d.AMarqueCoche);
  EXPECT_EQ(d.MarqueCoche, QPoint(4, 24));
  element.LargeurImageListe = 16;
  d = mise.Disposer(element, 1, 3, r, 30, false);
  EXPECT_FALSE(d.AMarqueCoche);
  EXPECT_EQ(d.CadreCoche, Rectangle(2, 22, 21, 41));
  // The fill lies one pixel inside the frame on each side.
  EXPECT_EQ(d.RemplissageCoche, Rectangle(3, 23, 20, 40));
  EXPECT_EQ(d.Image, QPoint(4, 24));
  // Back to 0, so that the item has a bitmap and no list picture.
  element.LargeurImageListe = 0;
  element.TailleBitmap = QSize(12, 10);
  d = mise.Disposer(element, 1, 3, r, 30, false);
  // The box is the bitmap's width plus two pixels on each side: 2 to 18 around a picture placed
  // from 4 to 16.
  EXPECT_EQ(d.RemplissageCoche, Rectangle(2, 22, 18, 41));
  EXPECT_TRUE(d.CadreCoche.isEmpty());
  // Centred on the row's middle, each half truncated: 31 - 5 = 26.
  EXPECT_EQ(d.Image, QPoint(4, (21 + 42) / 2 - 5));

  // A title is centred in the text area and never highlighted; a disabled item is not highlighted.
  TDescriptionElementMenu titre = Element(QStringLiteral("Titre"));
  titre.Titre = true;
  d = mise.Disposer(titre, 1, 3, r, 0, true);
  // The title's area starts right at the bar's edge, without the four pixel gap of ordinary items.
  EXPECT_EQ(d.Texte, Rectangle(20, 21, 120, 42));
  EXPECT_TRUE(d.Alignement & Qt::AlignHCenter);
  EXPECT_FALSE(d.Selection);
  TDescriptionElementMenu inactif = Element(QStringLiteral("x"));
  inactif.Actif = false;
  EXPECT_FALSE(mise.Disposer(inactif, 1, 3, r, 0, true).Selection);
}

TEST(MiseEnPageMenu, RightToLeftIsMirrored) {
  TParametresMenu parametres;
  parametres.DroiteAGauche = true;
  const TMiseEnPageMenu mise(parametres);
  const QRect r(0, 21, 120, 21);
  TDescriptionElementMenu element = Element(QStringLiteral("Ouvrir"), QStringLiteral("Ctrl+O"));
  const TDessinElementMenu d = mise.Disposer(element, 1, 3, r, 30, false);
  EXPECT_EQ(d.Barre, Rectangle(100, 21, 120, 42));
  // The text area ends where the bar begins, at 100. Its top is four pixels lower than the row,
  // unlike in the left-to-right layout.
  EXPECT_EQ(d.Texte, Rectangle(0, 25, 100, 42));
  EXPECT_TRUE(d.Alignement & Qt::AlignRight);
  // The same 16 pixel margin, now counted from the left edge.
  EXPECT_EQ(d.Raccourci, Rectangle(16, 21, 46, 42));
  EXPECT_EQ(d.X0, 100);
}

// ---- The pop-up menu ----

class PopupMenu : public testing::Test {
 protected:
  // Five items: one with a handler, a separator, a title, a disabled item and a last one.
  PopupMenu() {
    Menu.UseSystemFont = false;
    Ouvrir = Menu.AjouterElement(QStringLiteral("&Ouvrir"),
                                 [this](TBRMenuItem*) { Menu.Journal << QStringLiteral("clic"); });
    Ouvrir->SetShortCut(QKeySequence(QStringLiteral("Ctrl+O")));
    Menu.AjouterElement(QStringLiteral("-"));
    // An item without a handler counts as a title, which is why the two items below get handlers
    // that do nothing.
    Titre = Menu.AjouterElement(QStringLiteral("Ti&tre"));
    Inactif = Menu.AjouterElement(QStringLiteral("Inactif"), [](TBRMenuItem*) {});
    Inactif->setEnabled(false);
    Dernier = Menu.AjouterElement(QStringLiteral("Dernier"), [](TBRMenuItem*) {});
    // Pure red, blue and green, so that one pixel tells which of the three colours was drawn.
    Menu.Color = 0x0000FF;
    Menu.EndGradientColor = 0xFF0000;
    Menu.BarColor = 0x00FF00;
    // The test menu's loop never shows it, so its size is set by hand, once all the items are
    // there.
    Menu.resize(Menu.sizeHint());
  }
  TMenuEssai Menu;
  TBRMenuItem* Ouvrir;
  TBRMenuItem* Titre;
  TBRMenuItem* Inactif;
  TBRMenuItem* Dernier;
};

TEST_F(PopupMenu, ItemsHaveTheLayoutsHeights) {
  // The first item's four extra pixels lie above its geometry, so all five items measure 21.
  EXPECT_EQ(Menu.actionGeometry(Ouvrir).top(), 4);
  int y = 4;
  for (QAction* action : Menu.actions()) {
    EXPECT_EQ(Menu.actionGeometry(action).top(), y) << action->text().toStdString();
    EXPECT_EQ(Menu.actionGeometry(action).height(), 21);
    y += 21;
  }
  // 4 + 105 + 7 = 116: the rows above the first item, the five items and the rows below the last.
  EXPECT_EQ(Menu.sizeHint().height(), 4 + 5 * 21 + 7);
  const QFontMetrics mesure(Menu.PoliceElement(Ouvrir));
  // Only a lower bound, with 40 for the bar and the spacing used by the layout.
  EXPECT_GE(Menu.sizeHint().width(), mesure.horizontalAdvance(QStringLiteral("&Ouvrir")) +
                                         mesure.horizontalAdvance(Ouvrir->ShortCutText()) + 40);
  EXPECT_TRUE(Menu.Description(Titre).Titre);
  // The shortcut marker "&" is taken out of the text to be drawn.
  EXPECT_EQ(Menu.Description(Titre).Texte, QStringLiteral("Titre"));
  EXPECT_FALSE(Menu.Description(Ouvrir).Titre);
  EXPECT_EQ(Menu.PoliceElement(Titre), Menu.FontMenuTitre);
  Dernier->SetDefault(true);
  EXPECT_TRUE(Menu.PoliceElement(Dernier).bold());
  EXPECT_FALSE(Menu.PoliceElement(Ouvrir).bold());
}

TEST_F(PopupMenu, GradientRunsBehindItemsAndBar) {
  const QImage image = Menu.grab().toImage();
  const int w = image.width();
  ASSERT_EQ(image.height(), Menu.sizeHint().height());
  // Each row of an item, bar included, starts at Color and ends at EndGradientColor.
  for (int y : {0, 3, 4, 14, 30, 110, image.height() - 1}) {
    EXPECT_EQ(CouleurPixel(image.pixel(0, y)), 0x0000FF) << y;
    EXPECT_EQ(CouleurPixel(image.pixel(w - 1, y)), 0xFF0000) << y;
  }
  // The separator's line: from the bar + 4 to right - 2.
  const int ySep = Menu.actionGeometry(Menu.actions()[1]).top() + 10;
  EXPECT_EQ(CouleurPixel(image.pixel(24, ySep)), TBRPopupMenu::clBlue);
  EXPECT_EQ(CouleurPixel(image.pixel(w - 3, ySep)), TBRPopupMenu::clBlue);
  // The line's end point is excluded, as in Menu_DrawLineItem.
  EXPECT_NE(CouleurPixel(image.pixel(w - 2, ySep)), TBRPopupMenu::clBlue);
}

TEST_F(PopupMenu, PlainMenuHasItsBarAndBackground) {
  // Without the gradient, BarColor fills the 20 pixels of the bar, 0 to 19, and Color the rest,
  // down to the rows below the last item.
  Menu.SetDegrade(false);
  const QImage image = Menu.grab().toImage();
  const int y = Menu.actionGeometry(Dernier).top() + 2;
  EXPECT_EQ(CouleurPixel(image.pixel(5, y)), 0x00FF00);
  EXPECT_EQ(CouleurPixel(image.pixel(19, y)), 0x00FF00);
  EXPECT_EQ(CouleurPixel(image.pixel(image.width() - 1, y)), 0x0000FF);
  EXPECT_EQ(CouleurPixel(image.pixel(image.width() - 1, image.height() - 1)), 0x0000FF);
}

TEST_F(PopupMenu, SelectionIsFilledAndFramedExceptOnTitles) {
  Menu.SelectedColor = 0x123456;
  Menu.SelectedBorderColor = 0x654321;
  Menu.setActiveAction(Dernier);
  QImage image = Menu.grab().toImage();
  const QRect r = Menu.actionGeometry(Dernier);
  EXPECT_EQ(CouleurPixel(image.pixel(r.left(), r.top())), 0x654321);
  EXPECT_EQ(CouleurPixel(image.pixel(r.left() + 2, r.top() + 2)), 0x123456);
  // The seven rows below the last item carry the gradient, selected too.
  EXPECT_EQ(CouleurPixel(image.pixel(0, image.height() - 1)), 0x0000FF);
  EXPECT_EQ(CouleurPixel(image.pixel(image.width() - 1, image.height() - 1)), 0xFF0000);

  Menu.setActiveAction(Titre);
  image = Menu.grab().toImage();
  // The active title leaves no pixel in the selection colour anywhere in the menu.
  EXPECT_EQ(CompterPixels(image, 0x123456), 0);
}

TEST_F(PopupMenu, WindowMaskRoundsThreeCorners) {
  const QSize taille(100, 60);
  const QRegion region = TBRPopupMenu::RegionFenetre(taille, 8);
  // The top left corner stays square, while the other three are cut.
  EXPECT_TRUE(region.contains(QPoint(0, 0)));
  EXPECT_FALSE(region.contains(QPoint(99, 0)));
  EXPECT_FALSE(region.contains(QPoint(0, 59)));
  EXPECT_FALSE(region.contains(QPoint(99, 59)));
  EXPECT_TRUE(region.contains(QPoint(50, 0)));
  EXPECT_TRUE(region.contains(QPoint(99, 30)));
  EXPECT_EQ(region.boundingRect(), QRect(QPoint(0, 0), taille));
  Menu.AppliquerMasque();
  EXPECT_EQ(Menu.mask(), TBRPopupMenu::RegionFenetre(Menu.size(), 8));
  Menu.PositionnementLikeBarMenu = true;
  // The bar-like position alone is enough to keep a mask, but a plain rectangular one.
  Menu.FlatMenu = false;
  Menu.AppliquerMasque();
  EXPECT_EQ(Menu.mask(), QRegion(Menu.rect()));
  Menu.PositionnementLikeBarMenu = false;
  Menu.AppliquerMasque();
  // With both options off the widget has no mask at all, which Qt reports as an empty region.
  EXPECT_TRUE(Menu.mask().isEmpty());
}

TEST_F(PopupMenu, HandlerRunsAfterTheMenuClosedAndItsErrorReachesTheCaller) {
  int fermetures = 0;
  Menu.OnInitBeforePopup = [&](TBRPopupMenu*) { Menu.Journal << QStringLiteral("init"); };
  Menu.OnPopupClosed = [&](TBRPopupMenu*) {
    ++fermetures;
    Menu.Journal << QStringLiteral("fermé");
  };
  Menu.Reponse = Ouvrir;
  Menu.Popup(QPoint(10, 10));
  // The handler runs once the loop has returned, but before OnPopupClosed.
  EXPECT_EQ(Menu.Journal, (QStringList{"init", "menu", "clic", "fermé"}));
  EXPECT_TRUE(Menu.PoppingPendant);
  EXPECT_FALSE(Menu.Popping());

  // Closing without a choice runs no handler, yet still calls OnPopupClosed.
  Menu.Reponse = nullptr;
  Menu.Popup(QPoint(10, 10));
  EXPECT_EQ(fermetures, 2);

  Dernier->SetOnClick([](TBRMenuItem*) { throw std::runtime_error("échec"); });
  Menu.Reponse = Dernier;
  // The exception passes through Popup to its caller, and the closing steps are still done: the
  // callback is called and Popping() is false again.
  EXPECT_THROW(Menu.Popup(QPoint(10, 10)), std::runtime_error);
  EXPECT_EQ(fermetures, 3);
  EXPECT_FALSE(Menu.Popping());
}

TEST_F(PopupMenu, NeverAnimatesAndAlwaysOwnerDrawn) {
  // Neither setter has an effect: the animation stays at maNone and owner drawing stays on.
  Menu.SetMenuAnimation(TMenuAnimation::maLeftToRight);
  EXPECT_EQ(Menu.MenuAnimation(), TMenuAnimation::maNone);
  Menu.SetOwnerDraw(false);
  EXPECT_TRUE(Menu.OwnerDraw());
}

TEST(PositionMenu, KeptOnItsMonitorLikeABarMenu) {
  const QRect moniteur(0, 0, 1000, 800);
  // 10 pixels from the right edge: ends at it, y kept.
  EXPECT_EQ(TBRPopupMenu::PositionSurMoniteur(QPoint(990, 300), QSize(150, 200), moniteur, false), QPoint(850, 300));
  EXPECT_EQ(TBRPopupMenu::PositionSurMoniteur(QPoint(100, 300), QSize(150, 200), moniteur, false), QPoint(100, 300));
  // The last argument makes the menu open to the left of the point: 100 - 150 = -50, brought back
  // to the monitor's edge, 0.
  EXPECT_EQ(TBRPopupMenu::PositionSurMoniteur(QPoint(100, 300), QSize(150, 200), moniteur, true), QPoint(0, 300));
  EXPECT_EQ(TBRPopupMenu::PositionSurMoniteur(QPoint(400, 300), QSize(150, 200), moniteur, true), QPoint(250, 300));
  // A monitor that does not start at 0: the limit is 1000 + 800 = 1800, so a menu 100 wide moves
  // back to 1700.
  const QRect second(1000, 0, 800, 600);
  EXPECT_EQ(TBRPopupMenu::PositionSurMoniteur(QPoint(1795, 30), QSize(100, 50), second, false), QPoint(1700, 30));
}

TEST(PopupMenuSkin, ColoursOfTheSkinDataOfThePoppingControl) {
  const struct {
    const char* jeu;
    TColor debut;
    TColor fin;
  } cas[] = {{"Souris", 0xF2F2F2, 0xB2B2B3}, {"Azur", 0xFFF2E5, 0xE7AA74}};
  for (const auto& c : cas) {
    const TJeuxCouleurs& jeu = JeuMenus(c.jeu);
    const TCouleursMenuSkin degrade = TBRSkinPopupMenu::CouleursSkin(jeu, true);
    EXPECT_EQ(degrade.Color, c.debut) << c.jeu;
    EXPECT_EQ(degrade.BarColor, c.debut) << c.jeu;
    EXPECT_EQ(degrade.EndGradientColor, c.fin) << c.jeu;
    // Without the gradient the bar and the background share one shade, and AvecFinDegrade tells
    // that there is no end colour to apply.
    const TCouleursMenuSkin uni = TBRSkinPopupMenu::CouleursSkin(jeu, false);
    EXPECT_EQ(uni.Color, jeu.CouleurMoyen1);
    EXPECT_EQ(uni.BarColor, jeu.CouleurMoyen1);
    EXPECT_FALSE(uni.AvecFinDegrade);
    // The selection and separator colours are the same with and without the gradient.
    for (const TCouleursMenuSkin& m : {degrade, uni}) {
      EXPECT_EQ(m.SelectedColor, jeu.CouleurFoncee);
      EXPECT_EQ(m.SelectedBorderColor, jeu.CouleurMoyen1);
      EXPECT_EQ(m.SeparatorColor, jeu.CouleurFoncee);
    }
  }

  TPanneau fenetre;
  // The skin data is set on the window, not on the button, so the menu must go up from its popping
  // control to find it.
  auto* bouton = new QWidget(&fenetre);
  TBRbsSkinData skin;
  skin.SetSkinJeuxCouleurs(JeuMenus("Azur"));
  fenetre.SetBRSkinData(&skin);
  TBRSkinPopupMenu menu;
  // Without a popping control there is no skin to look up: the call returns false and the bar
  // keeps its 20 pixels.
  EXPECT_FALSE(menu.AppliquerCouleursSkin());
  EXPECT_EQ(menu.BarWidth(), 20);
  menu.SetPopupComponent(bouton);
  ASSERT_TRUE(menu.AppliquerCouleursSkin());
  EXPECT_EQ(menu.Color, 0xFFF2E5);
  EXPECT_EQ(menu.EndGradientColor, 0xE7AA74);
  EXPECT_EQ(menu.BarWidth(), 10);
  EXPECT_TRUE(menu.Degrade());
  EXPECT_EQ(menu.SelectedColor, JeuMenus("Azur").CouleurFoncee);
}

TEST(MarqueCoche, CircleInThirteenPixels) {
  const QImage& marque = TBRPopupMenu::MarqueCoche();
  EXPECT_EQ(marque.size(), QSize(13, 13));
  EXPECT_EQ(qAlpha(marque.pixel(6, 6)), 255);
  EXPECT_EQ(qAlpha(marque.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(marque.pixel(12, 12)), 0);
  // Transparent halfway down the left side too, so the circle does not reach the picture's edge.
  EXPECT_EQ(qAlpha(marque.pixel(1, 6)), 0);
}
