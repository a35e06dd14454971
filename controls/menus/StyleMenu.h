#pragma once
// The style of the menus the program draws itself: no frame or margin of the
// style's own, no flash of the chosen item nor fade on hiding, and item
// sizes from the menu's own measures when it answers one.

#include <QProxyStyle>
#include <QSize>
#include <functional>
#include <optional>

class TStyleMenuDessine : public QProxyStyle {
 public:
  // The size of an item of `widget` (a menu or a menu bar); none: the style's own.
  using TTailleElement =
      std::function<std::optional<QSize>(ContentsType type, const QStyleOption* option, const QWidget* widget)>;

  explicit TStyleMenuDessine(TTailleElement taille);

  int pixelMetric(PixelMetric metrique, const QStyleOption* option, const QWidget* widget) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& taille,
                         const QWidget* widget) const override;
  int styleHint(StyleHint indice, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* retour) const override;

 private:
  TTailleElement FTaille;
};
