/*
 * Menus are styled by a thin layer over Qt's Fusion style: each override answers the few cases
 * that matter to self-drawn menus and passes the rest to QProxyStyle, so other queries get
 * Fusion's answer.
 */
#include "controls/menus/StyleMenu.h"

TStyleMenuDessine::TStyleMenuDessine(TTailleElement taille)
    : QProxyStyle(QStringLiteral("Fusion")), FTaille(std::move(taille)) {}

int TStyleMenuDessine::pixelMetric(PixelMetric metrique, const QStyleOption* option, const QWidget* widget) const {
  switch (metrique) {
    case PM_MenuPanelWidth:
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_MenuDesktopFrameWidth:
    case PM_MenuTearoffHeight:
    case PM_MenuBarPanelWidth:
    case PM_MenuBarItemSpacing: return 0;
    default: return QProxyStyle::pixelMetric(metrique, option, widget);
  }
}

QSize TStyleMenuDessine::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& taille,
                                          const QWidget* widget) const {
  // An empty std::function throws when called, so it is tested first. The callback sees neither
  // `taille` nor Fusion's result; its size replaces both outright.
  if (FTaille)
    if (const std::optional<QSize> propre = FTaille(type, option, widget)) return *propre;
  return QProxyStyle::sizeFromContents(type, option, taille, widget);
}

int TStyleMenuDessine::styleHint(StyleHint indice, const QStyleOption* option, const QWidget* widget,
                                 QStyleHintReturn* retour) const {
  if (indice == SH_Menu_FlashTriggeredItem || indice == SH_Menu_FadeOutOnHide) return 0;
  return QProxyStyle::styleHint(indice, option, widget, retour);
}
