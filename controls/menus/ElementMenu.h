#pragma once
// An item of the program's pop-up menus: a QAction with a click handler,
// a picture (its own, or an index in the menu's picture list), a default
// flag (drawn bold) and a column break.
//
// The shortcut is shown at the right of the item; it is kept here rather
// than as the action's own shortcut so that the menu's measures stay ours.

#include <QAction>
#include <QKeySequence>
#include <QPixmap>
#include <functional>

enum class TMenuBreak { mbNone, mbBreak, mbBarBreak };

class TBRMenuItem : public QAction {
 public:
  using TEvenementClic = std::function<void(TBRMenuItem*)>;

  explicit TBRMenuItem(const QString& caption, QObject* parent = nullptr) : QAction(caption, parent) {}

  const TEvenementClic& OnClick() const { return FOnClick; }
  void SetOnClick(TEvenementClic evenement) { FOnClick = std::move(evenement); }
  // Runs the click handler; exceptions reach the caller.
  void Click() {
    if (FOnClick) FOnClick(this);
  }

  const QPixmap& Bitmap() const { return FBitmap; }
  void SetBitmap(const QPixmap& bitmap) { FBitmap = bitmap; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int index) { FImageIndex = index; }
  bool Default() const { return FDefault; }
  void SetDefault(bool valeur) { FDefault = valeur; }
  TMenuBreak Break() const { return FBreak; }
  void SetBreak(TMenuBreak valeur) { FBreak = valeur; }
  const QKeySequence& ShortCut() const { return FShortCut; }
  void SetShortCut(const QKeySequence& raccourci) { FShortCut = raccourci; }
  QString ShortCutText() const { return FShortCut.toString(QKeySequence::NativeText); }

 private:
  TEvenementClic FOnClick;
  QPixmap FBitmap;
  int FImageIndex = -1;
  bool FDefault = false;
  TMenuBreak FBreak = TMenuBreak::mbNone;
  QKeySequence FShortCut;
};
