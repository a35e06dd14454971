#pragma once
// The program's pop-up menus, drawn by the program: a borderless window with
// rounded corners, a coloured bar down the side (under the pictures), an
// optional horizontal gradient behind the items, the product's colours for
// the selected item, title lines, and per-item texts, colours and styles
// that the owner may compute.
//
// The items are TBRMenuItem actions; TMiseEnPageMenu says where everything
// goes and paintEvent paints it. A click handler runs once the menu has
// closed, in Popup: an exception it raises reaches Popup's caller after
// OnPopupClosed. The menus never animate and touch no global setting.

#include <QFont>
#include <QImage>
#include <QList>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <functional>

#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/couleurs/UtilitairesCouleur.h"
#include "controls/menus/ElementMenu.h"
#include "controls/menus/MiseEnPageMenu.h"

class QProxyStyle;

enum class TMenuAnimation { maNone, maLeftToRight, maRightToLeft, maTopToBottom, maBottomToTop };

struct TStylesPolice {
  bool Gras = false;
  bool Italique = false;
  bool Souligne = false;
  bool Barre = false;
};

class TBRPopupMenu : public QMenu {
 public:
  using TEvenementMenu = std::function<void(TBRPopupMenu*)>;
  using TypeFunctionQueryText = std::function<QString(TBRMenuItem*)>;
  using TypeFunctionQueryColor = std::function<TColor(TBRMenuItem*)>;
  using TypeFunctionQueryFontStyle = std::function<TStylesPolice(TBRMenuItem*)>;

  // Placeholder colours until a caller sets the real ones.
  static constexpr TColor clBtnFace = 0xF0F0F0;
  static constexpr TColor clGreen = 0x008000;
  static constexpr TColor clBlue = 0xFF0000;
  static constexpr TColor clRed = 0x0000FF;
  static constexpr TColor clGray = 0x808080;

  explicit TBRPopupMenu(QWidget* parent = nullptr);
  ~TBRPopupMenu() override;

  // Adds an item (the menu owns it).
  TBRMenuItem* AjouterElement(const QString& caption, TBRMenuItem::TEvenementClic onClick = {});
  // Adds a sub-menu drawn like this one; its parent item carries `caption`.
  TBRPopupMenu* AjouterSousMenu(const QString& caption);

  // Shows the menu at `point` (screen), modal until it closes; see the header comment.
  void Popup(const QPoint& point);
  bool Popping() const { return FPopping; }

  bool OwnerDraw() const { return true; }
  void SetOwnerDraw(bool) {}
  int MenuItemHeight() const { return FParametres.MenuItemHeight; }
  void SetMenuItemHeight(int v) { FParametres.MenuItemHeight = v; }
  int SeparatorHeight() const { return FParametres.SeparatorHeight; }
  void SetSeparatorHeight(int v) { FParametres.SeparatorHeight = v; }
  int BarWidth() const { return FParametres.BarWidth; }
  void SetBarWidth(int v) { FParametres.BarWidth = v; }
  bool Degrade() const { return FParametres.Degrade; }
  void SetDegrade(bool v) { FParametres.Degrade = v; }

  TColor BarColor = clBtnFace;
  TColor Color = clGreen;
  TColor EndGradientColor = 0;
  TColor SeparatorColor = clBlue;
  TColor CheckedColor = clBlack;
  TColor SelectedBorderColor = clFuchsia;
  TColor SelectedColor = clRed;
  TColor SelectedFontColor = clWhite;
  TColor FontColor = clBlack;
  TColor BorderColor = 0x00FFFF;  // kept only
  bool FlatMenu = true;
  QString FontName = QStringLiteral("Arial");
  int FontSize = 9;
  bool UseSystemFont = true;
  int RayonCourbure = 8;
  bool PositionnementLikeBarMenu = false;
  QFont FontMenuTitre;

  TMenuAnimation MenuAnimation() const { return TMenuAnimation::maNone; }
  void SetMenuAnimation(TMenuAnimation) {}

  TEvenementMenu OnPopupClosed;
  TEvenementMenu OnInitBeforePopup;
  TypeFunctionQueryColor OnCustomFontColorNonSelected;
  TypeFunctionQueryFontStyle OnCustomStyleColorNonSelected;
  TypeFunctionQueryText OnCustomText;

  // The menu's picture list (items refer to it by index); all one width.
  void SetImages(const QList<QPixmap>& images) { FImages = images; }
  const QList<QPixmap>& Images() const { return FImages; }

  // What the layout reads of an action of this menu.
  TDescriptionElementMenu Description(QAction* action) const;
  TMiseEnPageMenu MiseEnPage() const;
  // The text font of an item.
  QFont PoliceElement(QAction* action) const;
  // The window's shape for a size: rounded corners of radius r (2r ellipse), the top-left one square.
  static QRegion RegionFenetre(const QSize& taille, int rayon);
  // Where a pop-up of `taille` opened at `point` goes to stay on `moniteur`
  // (left-aligned: its right edge at most the monitor's; right-aligned: its
  // left edge at least the monitor's), its y kept.
  static QPoint PositionSurMoniteur(const QPoint& point, const QSize& taille, const QRect& moniteur,
                                    bool alignerADroite);
  // The 13 × 13 check mark: a circle from (2, 2) to (11, 11) on white.
  static const QImage& MarqueCoche();

  // The window's shape: RegionFenetre when flat, the plain rectangle when kept like a bar menu, else none.
  void AppliquerMasque();
  // The size of an item, for the menu's style.
  QSize TailleElement(const QAction* action) const;
  const QAction* ActionEnMesure() const { return FActionEnMesure; }

 protected:
  virtual void DoPopupClosed();
  // Runs the modal menu and answers the action chosen (tests answer their own).
  virtual QAction* ExecuterMenu(const QPoint& point);
  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;

 private:
  void PeindreElement(QPainter& peintre, QAction* action, int index, int dernier);

  TParametresMenu FParametres;
  QList<QPixmap> FImages;
  bool FPopping = false;
  mutable const QAction* FActionEnMesure = nullptr;
  QProxyStyle* FStyle = nullptr;
};

// The colours a skinned menu takes from a colour set.
struct TCouleursMenuSkin {
  TColor Color = 0;
  TColor BarColor = 0;
  TColor EndGradientColor = 0;
  TColor SelectedColor = 0;
  TColor SelectedBorderColor = 0;
  TColor SeparatorColor = 0;
  bool AvecFinDegrade = false;
};

// A pop-up menu in the colours of the skin data of the control that pops it.
class TBRSkinPopupMenu : public TBRPopupMenu {
 public:
  using TBRPopupMenu::TBRPopupMenu;
  // The control that pops the menu; none: the menu's parent widget.
  void SetPopupComponent(QWidget* controle) { FPopupComponent = controle; }
  QWidget* PopupComponent() const { return FPopupComponent; }

  // Takes the colours of the popping control's skin data, then shows the menu.
  void Popup(const QPoint& point);
  // Takes them without showing the menu; false when no skin data is found.
  bool AppliquerCouleursSkin();
  static TCouleursMenuSkin CouleursSkin(const TJeuxCouleurs& jeu, bool degrade);

 private:
  QPointer<QWidget> FPopupComponent;
};
