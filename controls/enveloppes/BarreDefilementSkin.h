#pragma once
// The skinned scroll bar (TBRbsSkinScrollBar) over QScrollBar, drawn from
// the element "hscrollbar" or "vscrollbar" (docs/formats/skin.md): the
// groove, the arrow parts "moins" and "plus" where the style puts the
// arrows, the thumb (held while dragged). While disabled it draws the
// element's disabled state (the normal one when empty) over the whole bar,
// borders kept, the middle filled as the element says. Without an element,
// or with a state it cannot read, Qt draws it. Rounded window shape.

#include <QScrollBar>
#include <functional>

#include "controls/enveloppes/EnveloppeSkin.h"

class TBRbsSkinScrollBar : public TEnveloppeSkin<QScrollBar> {
  Q_OBJECT

 public:
  static constexpr const char* NomClasse = "TBRbsSkinScrollBar";
  // Element "hscrollbar" or "vscrollbar" after the orientation.
  explicit TBRbsSkinScrollBar(Qt::Orientation orientation = Qt::Vertical, QWidget* parent = nullptr);

  int Position() const { return value(); }
  void SetPosition(int position) { setValue(position); }
  int PageSize() const { return pageStep(); }
  void SetPageSize(int page) { setPageStep(page); }
  int SmallChange() const { return singleStep(); }
  void SetSmallChange(int pas) { setSingleStep(pas); }
  // Qt's page step serves as the large change too.
  int LargeChange() const { return pageStep(); }
  void SetLargeChange(int pas) { setPageStep(pas); }

  // Called with the new position on every change of it.
  std::function<void(TBRbsSkinScrollBar*)> OnChange;

  // The state drawn while disabled: the disabled one, or the normal one when that is empty.
  static QRect RectangleInactif(const TElementSkin& element);

 protected:
  void paintEvent(QPaintEvent* evenement) override;
};
