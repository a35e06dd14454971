#pragma once
// The skinned memo: a multi-line text box without frame or scroll bars of
// its own, a rounded outline (radius 2, the four corners, 1 pixel in
// 0xB3B3B3, its own radius and corners), an external skinned scroll bar
// that it drives (VScrollBar, not owned; the rule is TRegleBarreMemo; N
// counts the displayed lines, wrapped ones included) and the product's edit
// menu as its context menu unless it has a PopupMenu of its own. The wheel
// scrolls one line per turn of a notch, whatever the size of the turn.
//
// The lines are the text split at its line breaks: an empty memo has one
// empty line. OnChange is told of every change of the text. Widgets are
// owned by their Qt parent. Main thread only.

#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "controls/arrondis/Arrondissable.h"
#include "controls/enveloppes/BarreDefilementSkin.h"
#include "controls/enveloppes/EditsSkin.h"
#include "controls/memo/BarreMemo.h"
#include "controls/skin/Skinnable.h"

using TNotifyEvent = std::function<void(QObject*)>;

class TBRSkinMemo : public QPlainTextEdit,
                    public TImplementeArrondissable,
                    public TImplementeSkinnable<TBRCustomSkinnable> {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRSkinMemo";
  explicit TBRSkinMemo(QWidget* parent = nullptr);
  ~TBRSkinMemo() override;
  virtual const char* ClassName() const { return NomClasse; }

  QStringList Lines() const;
  void SetLines(const QStringList& lignes);
  QString Text() const { return toPlainText(); }
  void SetText(const QString& texte) { setPlainText(texte); }

  TBRbsSkinScrollBar* VScrollBar() const { return FVScrollBar; }
  // Range and position 0; the bar's changes scroll the memo.
  void SetVScrollBar(TBRbsSkinScrollBar* barre);
  QMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(QMenu* menu) { FPopupMenu = menu; }

  // The displayed lines (wrapped ones counted), the first one shown, the lines that fit.
  int NombreLignes() const;
  int PremiereLigneVisible() const;
  int LignesVisibles() const;
  void MAJBarre();

  // The edit menu, built anew (the previous one freed), then told to OnPopup.
  TBRSkinPopupMenu* CreerMenuContextuel();
  TBRSkinPopupMenu* MenuContextuel() const { return FMenuContextuel; }
  // Where a context request shows its menu: its position, or the memo's centre from the keyboard.
  QPoint PositionMenu(const QContextMenuEvent& evenement) const;

  TNotifyEvent OnChange;
  // The menu as sender, so that the owner may add items.
  TNotifyEvent OnPopup;

 protected:
  // Shows a menu at a screen position (tests watch it).
  virtual void MontrerMenu(QMenu* menu, QPoint position);
  void Change();
  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;
  void wheelEvent(QWheelEvent* evenement) override;
  void contextMenuEvent(QContextMenuEvent* evenement) override;

 private:
  QRegion FRegion;
  QPointer<TBRbsSkinScrollBar> FVScrollBar;
  QPointer<QMenu> FPopupMenu;
  QPointer<TBRSkinPopupMenu> FMenuContextuel;
  bool FMAJBarreEnCours = false;
};

// The edit menu's state and actions for a plain-text box.
TEtatEdition EtatEditionTexte(const QPlainTextEdit& edition);
void ExecuterEditionTexte(QPlainTextEdit& edition, TOperationEdition operation);
