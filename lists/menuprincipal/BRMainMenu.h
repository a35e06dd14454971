#pragma once
// The menu bar of the main window, drawn by the program: drop-downs with a
// coloured side bar, a vertical gradient over the whole drop-down, title
// items (a drop-down item without click handler nor sub-items: centred,
// "Arial" 8 bold, without "&"), check marks, and flat borderless drop-downs
// with a rounded outline (the top-left corner square).
//
// Items are TBRMenuItem actions added through AjouterMenu / AjouterElement /
// AjouterSousMenu; the bar owns its drop-downs. NotifyEnterLoop is called
// when the first drop-down opens (true) and when the last one has closed
// (false, from the event loop); without a handler the menus' animation of
// the application (Qt::UI_AnimateMenu) is switched off meanwhile. Main thread only.

#include <QFont>
#include <QImage>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <functional>

#include "controls/couleurs/UtilitairesCouleur.h"
#include "controls/menus/ElementMenu.h"
#include "lists/menuprincipal/MiseEnPageMenuPrincipal.h"

class QProxyStyle;
class TBRMainMenu;

using TNotifyLoopEvent = std::function<void(bool entree)>;

// A drop-down of the main menu (or one of its sub-menus).
class TBRMenuDeroulantPrincipal : public QMenu {
  Q_OBJECT

 public:
  TBRMenuDeroulantPrincipal(TBRMainMenu* menuPrincipal, QWidget* parent);

  TBRMenuItem* AjouterElement(const QString& caption, TBRMenuItem::TEvenementClic onClick = {});
  TBRMenuDeroulantPrincipal* AjouterSousMenu(const QString& caption);
  TBRMainMenu* MenuPrincipal() const { return FMenuPrincipal; }

  // What the layout reads of an action, its font, its size, and where its parts go.
  TDescriptionElementMenu Description(QAction* action) const;
  QFont PoliceElement(QAction* action) const;
  QSize TailleElement(QAction* action) const;
  TDessinElementMenu Disposition(QAction* action, const QRect& r, bool selectionne) const;

  // The shape of a flat drop-down; empty when not flat.
  QRegion Masque() const;
  const QAction* ActionEnMesure() const { return FActionEnMesure; }

 protected:
  void paintEvent(QPaintEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;

 private:
  void PeindreElement(QPainter& peintre, const QImage& degrade, QAction* action, bool premier, bool dernier);
  void AppliquerMasque();

  TBRMainMenu* FMenuPrincipal;
  mutable const QAction* FActionEnMesure = nullptr;
};

class TBRMainMenu : public QMenuBar {
  Q_OBJECT

 public:
  explicit TBRMainMenu(QWidget* parent = nullptr);
  ~TBRMainMenu() override;

  // A drop-down on the bar, owned by the bar.
  TBRMenuDeroulantPrincipal* AjouterMenu(const QString& caption);

  // The item pictures; nullptr means the internal list (one 16 × 16 check mark).
  const QList<QPixmap>* Images() const { return FImages; }
  void SetImages(const QList<QPixmap>* images) { FImages = images; }
  // The list in force: the one given or the internal one.
  const QList<QPixmap>& ImagesEnVigueur() const { return FImages ? *FImages : FImagesInternes; }

  int MenuItemHeight = 21;
  int SeparatorHeight = 10;
  int BarWidth = 26;
  TColor BarColor = 0xF0F0F0;  // clBtnFace
  TColor Color = clWhite;
  TColor EndGradientColor = 0;
  TColor SeparatorColor = 0x808080;        // clGray
  TColor SelectedBorderColor = 0xD77800;  // clHighlight
  TColor SelectedColor = 0xD77800;        // clHighlight
  TColor SelectedFontColor = clWhite;
  TColor FontColor = clWhite;
  TColor BorderColor = 0;  // kept only
  TColor CheckedColor = 0;
  bool FlatMenu = false;
  QString FontName = QStringLiteral("Arial");
  int FontSize = 9;
  bool UseSystemFont = true;
  int RayonCourbure = 8;
  bool Degrade = true;
  QFont FontMenuTitre;
  TNotifyLoopEvent NotifyEnterLoop;

  TMiseEnPageMenuPrincipal MiseEnPage(bool droiteAGauche) const;
  // The text font of an ordinary item.
  QFont PoliceItems() const;
  // The default NotifyEnterLoop: the application's menu animation off while the menus are open.
  void BasculerAnimationMenus(bool entree);
  bool DansBoucleMenus() const { return FDansBoucle; }

 protected:
  void paintEvent(QPaintEvent* evenement) override;

 private:
  friend class TBRMenuDeroulantPrincipal;
  void DeroulantOuvert();
  void DeroulantFerme();
  void NotifierBoucle(bool entree);

  const QList<QPixmap>* FImages = nullptr;
  QList<QPixmap> FImagesInternes;
  QProxyStyle* FStyle = nullptr;
  bool FDansBoucle = false;
  bool FAnimationSauvee = false;
};
