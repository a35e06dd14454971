/*
 * Checks the main menu and its drop-downs: how items are measured and laid out, which pictures are
 * in force, the shape of flat drop-downs, and what happens when menus open and close. The fixture
 * builds one small menu for each test. Drop-downs read their settings from the main menu when they
 * are measured or opened, so tests change a field of Menu and then ask Fichier again. The opening
 * and closing tests let the event loop run before checking that the menus were left.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPointer>

#include "controls/menus/MenuUtilitaires.h"
#include "lists/menuprincipal/BRMainMenu.h"
#include "lists/tests/OutilsListes.h"

namespace {

// Fichier holds, in order, an item without a handler, Ouvrir with a handler and a shortcut, a
// separator and the Récents submenu. The position matters, because the item at position 0 is
// measured by another height. The item in Récents has an empty handler, which is enough to keep it
// from being a title.
class MenuPrincipal : public testing::Test {
 protected:
  void SetUp() override {
    Menu = std::make_unique<TBRMainMenu>();
    Fichier = Menu->AjouterMenu("&Fichier");
    Titre = Fichier->AjouterElement("&Base d'utilisateurs");
    Ouvrir = Fichier->AjouterElement("&Ouvrir", [this](TBRMenuItem*) { ++Clics; });
    Ouvrir->SetShortCut(QKeySequence(Qt::CTRL | Qt::Key_O));
    Separateur = Fichier->AjouterElement("-");
    Recents = Fichier->AjouterSousMenu("Récents");
    Recents->AjouterElement("emploi.kv", [](TBRMenuItem*) {});
  }
  void TearDown() override {
    Menu.reset();
    // Objects released with deleteLater wait for an event loop, which a test does not run by
    // itself; this delivers their deletion now, before the next test builds its menu.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  std::unique_ptr<TBRMainMenu> Menu;
  // Plain pointers into the menu built by SetUp; they must not be used once Menu is reset.
  TBRMenuDeroulantPrincipal* Fichier;
  TBRMenuDeroulantPrincipal* Recents;
  TBRMenuItem *Titre, *Ouvrir, *Separateur;
  int Clics = 0;
};

TEST(MiseEnPageMenuPrincipal, MeasuresItemsOnTheBarAndInTheDropDowns) {
  const TMiseEnPageMenuPrincipal m(TParametresMenuPrincipal{});
  // An ordinary item is 25 high at position 0 and 21 elsewhere; a separator is 10 at either
  // position.
  EXPECT_EQ(m.Hauteur(false, 0), 25);
  EXPECT_EQ(m.Hauteur(false, 3), 21);
  EXPECT_EQ(m.Hauteur(true, 0), 10);
  EXPECT_EQ(m.Hauteur(true, 2), 10);
  EXPECT_EQ(m.Largeur(true, 50, 30), 50);
  // Text 50, shortcut 30, side bar 26 and 40 of spacing make 146. A separator keeps the text width
  // alone.
  EXPECT_EQ(m.Largeur(false, 50, 30), 50 + 30 + 26 + 40);
  EXPECT_EQ(m.LargeurBarre(true, 0), 0);
  // A 16 px picture fits the 26 px bar; a 30 px one widens it to 32, 2 px more than the picture.
  EXPECT_EQ(m.LargeurBarre(false, 16), 26);
  EXPECT_EQ(m.LargeurBarre(false, 30), 32);
}

// Expected sizes in the tests below rest on these values, such as the 26 px bar and the radius of
// 8, so changing a default affects them too.
TEST_F(MenuPrincipal, StartsWithItsDefaults) {
  EXPECT_EQ(Menu->MenuItemHeight, 21);
  EXPECT_EQ(Menu->SeparatorHeight, 10);
  EXPECT_EQ(Menu->BarWidth, 26);
  EXPECT_EQ(Menu->Color, clWhite);
  EXPECT_EQ(Menu->FontColor, clWhite);
  EXPECT_EQ(Menu->SeparatorColor, 0x808080);
  EXPECT_FALSE(Menu->FlatMenu);
  EXPECT_TRUE(Menu->Degrade);
  EXPECT_TRUE(Menu->UseSystemFont);
  EXPECT_EQ(Menu->RayonCourbure, 8);
  EXPECT_EQ(Menu->FontName, "Arial");
  EXPECT_EQ(Menu->FontSize, 9);
}

TEST_F(MenuPrincipal, DropDownItemsAreMeasuredByTheMainMenusRules) {
  // Makes the items use the menu's own font, the one PoliceItems is measured with here. The
  // ampersand counts in the expected text width.
  Menu->UseSystemFont = false;
  const QFontMetrics mesure(Menu->PoliceItems());
  const QSize ouvrir = Fichier->TailleElement(Ouvrir);
  EXPECT_EQ(ouvrir.height(), 21);
  EXPECT_EQ(ouvrir.width(), mesure.horizontalAdvance("&Ouvrir") + mesure.horizontalAdvance(Ouvrir->ShortCutText()) +
                                26 + 40);
  EXPECT_EQ(Fichier->TailleElement(Titre).height(), 25) << "position 0";
  EXPECT_EQ(Fichier->TailleElement(Separateur).height(), 10);
  // The height is read at each measurement, so the existing item follows without being rebuilt.
  Menu->MenuItemHeight = 30;
  EXPECT_EQ(Fichier->TailleElement(Ouvrir).height(), 30);
}

TEST_F(MenuPrincipal, AnItemWithoutHandlerNorSubItemsIsACentredTitle) {
  EXPECT_TRUE(TMenuUtilitaires::EstTitre(Titre));
  EXPECT_FALSE(TMenuUtilitaires::EstTitre(Ouvrir));
  EXPECT_FALSE(TMenuUtilitaires::EstTitre(Separateur));
  EXPECT_FALSE(TMenuUtilitaires::EstTitre(Recents->menuAction()));
  const QFont police = Fichier->PoliceElement(Titre);
  EXPECT_EQ(police.family(), "Arial");
  EXPECT_EQ(police.pointSize(), 8);
  EXPECT_TRUE(police.bold());
  // The ampersand is dropped from a title, since there is nothing to activate.
  EXPECT_EQ(Fichier->Description(Titre).Texte, "Base d'utilisateurs");
  EXPECT_EQ(Fichier->Description(Ouvrir).Texte, "&Ouvrir") << "ordinary items keep their accelerator";
  const QRect r(0, 0, 200, 25);
  const TDessinElementMenu titre = Fichier->Disposition(Titre, r, false);
  EXPECT_EQ(titre.Alignement, int(Qt::AlignHCenter | Qt::AlignVCenter));
  // An ordinary item's text starts after the side bar; a check frame at left + 4.
  Menu->SetImages(nullptr);
  Ouvrir->SetImageIndex(0);
  Ouvrir->setCheckable(true);
  Ouvrir->setChecked(true);
  const TDessinElementMenu ouvrir = Fichier->Disposition(Ouvrir, QRect(0, 25, 200, 21), false);
  EXPECT_EQ(ouvrir.Texte.left(), 26 + 4);
  EXPECT_EQ(ouvrir.X0, 4);
  // The item's top is 25. The 16 px picture at 4, 28 covers 4..19 by 28..43, and the frame runs
  // from 2, 26 to 20, 44 inclusive: 2 px further at the top left and 1 px at the bottom right.
  EXPECT_EQ(ouvrir.CadreCoche, QRect(QPoint(2, 26), QPoint(20, 44)));
  EXPECT_EQ(ouvrir.Image, QPoint(4, 28));
}

TEST_F(MenuPrincipal, WithoutPicturesTheInternalCheckListIsInForceAndReadsBackNil) {
  EXPECT_EQ(Menu->Images(), nullptr);
  ASSERT_EQ(Menu->ImagesEnVigueur().size(), 1);
  EXPECT_EQ(Menu->ImagesEnVigueur()[0].size(), QSize(16, 16));
  QList<QPixmap> images{QPixmap(20, 20)};
  Menu->SetImages(&images);
  EXPECT_EQ(Menu->Images(), &images);
  // Comparing addresses shows that the caller's list itself is used, not a copy, so it must live
  // as long as the menu refers to it.
  EXPECT_EQ(&Menu->ImagesEnVigueur(), &images);
  Menu->SetImages(nullptr);
  EXPECT_EQ(Menu->Images(), nullptr);
  EXPECT_EQ(Menu->ImagesEnVigueur().size(), 1);
  EXPECT_NE(&Menu->ImagesEnVigueur(), &images);
}

TEST_F(MenuPrincipal, FlatDropDownsAreRoundedWithTheirTopLeftCornerSquare) {
  Menu->FlatMenu = true;
  Fichier->popup(QPoint(100, 100));
  ASSERT_TRUE(Fichier->isVisible());
  const QRegion masque = Fichier->mask();
  const int w = Fichier->width();
  const int h = Fichier->height();
  EXPECT_FALSE(masque.isEmpty());
  EXPECT_TRUE(masque.contains(QPoint(0, 0))) << "top left square";
  EXPECT_FALSE(masque.contains(QPoint(w - 1, 0)));
  EXPECT_FALSE(masque.contains(QPoint(0, h - 1)));
  EXPECT_FALSE(masque.contains(QPoint(w - 1, h - 1)));
  // With a radius of 8, the curve of the bottom left corner has ended at x = 8, so the bottom edge
  // is inside the mask there.
  EXPECT_TRUE(masque.contains(QPoint(8, h - 1)));
  EXPECT_TRUE(masque.contains(QPoint(w / 2, h / 2)));
  Fichier->hide();
  Menu->FlatMenu = false;
  Fichier->popup(QPoint(100, 100));
  // Opening again without the flat style must remove the mask left by the previous opening; an
  // empty mask means a plain rectangle.
  EXPECT_TRUE(Fichier->mask().isEmpty());
  Fichier->hide();
}

TEST_F(MenuPrincipal, EnteringAndLeavingTheMenusAreNotified) {
  QList<bool> notifications;
  Menu->NotifyEnterLoop = [&](bool entree) { notifications << entree; };
  Fichier->popup(QPoint(10, 10));
  Recents->popup(QPoint(200, 10));
  EXPECT_EQ(notifications, QList<bool>{true});
  Recents->hide();
  // Lets any notification posted by the closing arrive, so the unchanged list shows that closing
  // the submenu alone does not count as leaving.
  QCoreApplication::processEvents();
  EXPECT_EQ(notifications, QList<bool>{true}) << "a drop-down is still open";
  Fichier->hide();
  QCoreApplication::processEvents();
  EXPECT_EQ(notifications, (QList<bool>{true, false}));
}

TEST_F(MenuPrincipal, WithoutHandlerTheApplicationsMenuAnimationIsOffWhileTheMenusAreOpen) {
  // These settings belong to the whole application, so they are saved here and put back at the end
  // for the tests that follow.
  const bool avant = QApplication::isEffectEnabled(Qt::UI_AnimateMenu);
  const bool general = QApplication::isEffectEnabled(Qt::UI_General);
  // The menu effects of the application count only with its general effects on.
  QApplication::setEffectEnabled(Qt::UI_General, true);
  // Both starting values are tried, because closing must bring back the earlier setting and not
  // simply switch the animation on.
  for (const bool anime : {true, false}) {
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, anime);
    Fichier->popup(QPoint(10, 10));
    EXPECT_FALSE(QApplication::isEffectEnabled(Qt::UI_AnimateMenu)) << anime;
    Fichier->hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::isEffectEnabled(Qt::UI_AnimateMenu), anime);
  }
  QApplication::setEffectEnabled(Qt::UI_AnimateMenu, avant);
  QApplication::setEffectEnabled(Qt::UI_General, general);
}

TEST_F(MenuPrincipal, ChoosingAnItemRunsItsHandler) {
  Ouvrir->trigger();
  EXPECT_EQ(Clics, 1);
}

}  // namespace
