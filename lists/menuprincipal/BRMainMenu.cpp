/*
 * Draws and measures the menu bar and its drop-downs with the bar's own colours, fonts and sizes.
 * The bar holds all the settings, and the drop-downs read them through FMenuPrincipal each time
 * they measure or paint. Sizes reach Qt through one shared style built on TailleMenuPrincipal,
 * which turns to the drop-down or the bar for the figures. For painting, an action becomes a
 * TDescriptionElementMenu, the layout turns that into rectangles, and PeindreElement fills them in
 * order. The drop-downs' show and hide signals feed one flag in the bar, so that a whole menu
 * session gives one entry and one exit notice.
 */
#include "lists/menuprincipal/BRMainMenu.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionMenuItem>
#include <QTimer>

#include "controls/affichage/UtilitairesAffichage.h"
#include "controls/menus/BRPopupMenu.h"
#include "controls/menus/MenuUtilitaires.h"
#include "controls/menus/StyleMenu.h"

namespace {

// Bar items get 6 pixels on each side of their caption, as the platform's bar did.
constexpr int MargeItemBarre = 6;

// Item sizes from the main menu's measures, on the bar and in the drop-downs.
std::optional<QSize> TailleMenuPrincipal(QStyle::ContentsType type, const QStyleOption* option, const QWidget* widget) {
  // Stays empty for any other contents type or widget, meaning that the main menu has no size to
  // give.
  std::optional<QSize> taille;
  if (type == QStyle::CT_MenuItem) {
    // The style is given an option, not the action, so the action comes from the one noted in
    // initStyleOption. The const_cast only fits TailleElement's signature; the action is just
    // read.
    if (const auto* menu = qobject_cast<const TBRMenuDeroulantPrincipal*>(widget); menu && menu->ActionEnMesure())
      taille = menu->TailleElement(const_cast<QAction*>(menu->ActionEnMesure()));
  } else if (type == QStyle::CT_MenuBarItem) {
    if (const auto* barre = qobject_cast<const TBRMainMenu*>(widget)) {
      const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
      // The mnemonic mark takes no room on screen: "&File" is measured as "File".
      const QString texte = item ? QString(item->text).remove(QLatin1Char('&')) : QString();
      const int largeur =
          barre->MiseEnPage(false).Largeur(true, QFontMetrics(barre->PoliceItems()).horizontalAdvance(texte), 0);
      // A caption 40 pixels wide gives 40 + 2 × 6 = 52, by the height of an ordinary item.
      taille = QSize(largeur + 2 * MargeItemBarre, barre->MenuItemHeight);
    }
  }
  return taille;
}

// The internal picture list's one picture: a 16 × 16 check mark on transparent.
QPixmap CocheInterne() {
  QImage image(16, 16, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so it must be cleared before the mark is drawn.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 2));
  p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(6.5, 11.5), QPointF(13, 4)}));
  // The painter must let go of the image before it is converted.
  p.end();
  return QPixmap::fromImage(image);
}

// Lets QIcon derive the greyed look of a disabled picture, at the picture's own size.
QPixmap Grise(const QPixmap& image) { return QIcon(image).pixmap(image.size(), QIcon::Disabled); }

}  // namespace

// ---- Drop-down ----

TBRMenuDeroulantPrincipal::TBRMenuDeroulantPrincipal(TBRMainMenu* menuPrincipal, QWidget* parent)
    : QMenu(parent), FMenuPrincipal(menuPrincipal) {
  // A widget's style is not passed on to its children, so each drop-down sets it. setStyle takes
  // no ownership; the bar keeps the style.
  setStyle(menuPrincipal->FStyle);
  // The last item is stretched over these rows.
  setContentsMargins(0, 0, 0, 4);
  // Sub-menus are built here too, so they report their opening and closing like the drop-downs on
  // the bar.
  connect(this, &QMenu::aboutToShow, menuPrincipal, &TBRMainMenu::DeroulantOuvert);
  connect(this, &QMenu::aboutToHide, menuPrincipal, &TBRMainMenu::DeroulantFerme);
}

// A caption of exactly "-" makes a separator. The element is a child of this drop-down and is
// destroyed with it.
TBRMenuItem* TBRMenuDeroulantPrincipal::AjouterElement(const QString& caption, TBRMenuItem::TEvenementClic onClick) {
  auto* element = new TBRMenuItem(caption, this);
  if (caption == QLatin1String("-")) element->setSeparator(true);
  element->SetOnClick(std::move(onClick));
  // The element is both sender and context, so the connection ends with it.
  connect(element, &QAction::triggered, element, [element] { element->Click(); });
  addAction(element);
  return element;
}

// The sub-menu shares the bar's settings but is a child of this drop-down, which keeps it within
// reach of the recursive search in DeroulantFerme.
TBRMenuDeroulantPrincipal* TBRMenuDeroulantPrincipal::AjouterSousMenu(const QString& caption) {
  auto* sousMenu = new TBRMenuDeroulantPrincipal(FMenuPrincipal, this);
  sousMenu->setTitle(caption);
  addMenu(sousMenu);
  return sousMenu;
}

// Gathers what the layout needs, so that measuring and painting start from the same facts about an
// action.
TDescriptionElementMenu TBRMenuDeroulantPrincipal::Description(QAction* action) const {
  TDescriptionElementMenu d;
  d.Separateur = action->isSeparator();
  d.Titre = TMenuUtilitaires::EstTitre(action);
  d.Texte = action->text();
  if (d.Titre) d.Texte.remove(QLatin1Char('&'));
  d.Actif = action->isEnabled();
  d.Coche = action->isChecked();
  // The action that addMenu creates for a sub-menu is a plain QAction, so it fails this cast and
  // has no shortcut, default mark or picture.
  if (const auto* element = dynamic_cast<const TBRMenuItem*>(action)) {
    d.Raccourci = element->ShortCutText();
    d.ParDefaut = element->Default();
    const QList<QPixmap>& images = FMenuPrincipal->ImagesEnVigueur();
    // The first picture's width stands for the whole list, so the pictures should share one size.
    // An index outside the list leaves the field at its default.
    if (element->ImageIndex() >= 0 && element->ImageIndex() < images.size()) d.LargeurImageListe = images.first().width();
    if (!element->Bitmap().isNull()) d.TailleBitmap = element->Bitmap().size();
  }
  return d;
}

// Used for measuring as well as drawing, so that bold text gets the width it needs. The title test
// comes first: a title keeps its own font even if it is the default item.
QFont TBRMenuDeroulantPrincipal::PoliceElement(QAction* action) const {
  if (TMenuUtilitaires::EstTitre(action)) return FMenuPrincipal->FontMenuTitre;
  QFont police = FMenuPrincipal->PoliceItems();
  if (const auto* element = dynamic_cast<const TBRMenuItem*>(action); element && element->Default())
    police.setBold(true);
  return police;
}

// With the default measures, a text of 80 and a shortcut of 30 give a width of 80 + 30 + 26 + 40 =
// 176, and the item at index 0 is 21 + 4 = 25 high.
QSize TBRMenuDeroulantPrincipal::TailleElement(QAction* action) const {
  const TDescriptionElementMenu d = Description(action);
  const QFontMetrics mesure(PoliceElement(action));
  // Reading direction plays no part in widths and heights, so false will do here.
  const TMiseEnPageMenuPrincipal miseEnPage = FMenuPrincipal->MiseEnPage(false);
  return QSize(miseEnPage.Largeur(false, mesure.horizontalAdvance(d.Texte), mesure.horizontalAdvance(d.Raccourci)),
               miseEnPage.Hauteur(d.Separateur, int(actions().indexOf(action))));
}

// Runs the same layout as PeindreElement without painting. The row is taken as given: a caller
// that wants the painted place of the last item must stretch it first.
TDessinElementMenu TBRMenuDeroulantPrincipal::Disposition(QAction* action, const QRect& r, bool selectionne) const {
  const TDescriptionElementMenu d = Description(action);
  const QFontMetrics mesure(PoliceElement(action));
  const bool premier = int(actions().indexOf(action)) == TMenuUtilitaires::GetFirstVisibleMenuIndex(actions());
  return FMenuPrincipal->MiseEnPage(layoutDirection() == Qt::RightToLeft)
      .Disposer(d, premier, r, mesure.horizontalAdvance(d.Raccourci), selectionne);
}

void TBRMenuDeroulantPrincipal::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
  QMenu::initStyleOption(option, action);
  // QMenu fills the option just before it asks the style for an item's size, so this is the action
  // being measured. The field is mutable because Qt declares this method const.
  FActionEnMesure = action;
}

QRegion TBRMenuDeroulantPrincipal::Masque() const {
  if (!FMenuPrincipal->FlatMenu || FMenuPrincipal->RayonCourbure <= 0) return {};
  return TBRPopupMenu::RegionFenetre(size(), FMenuPrincipal->RayonCourbure);
}

void TBRMenuDeroulantPrincipal::AppliquerMasque() {
  const QRegion masque = Masque();
  // An empty region means that no shape is wanted, so a mask left from an earlier showing is
  // removed, for instance after FlatMenu was switched off.
  if (masque.isEmpty()) clearMask();
  else setMask(masque);
}

void TBRMenuDeroulantPrincipal::showEvent(QShowEvent* evenement) {
  QMenu::showEvent(evenement);
  // FlatMenu or RayonCourbure may have changed while the drop-down was hidden.
  AppliquerMasque();
}

void TBRMenuDeroulantPrincipal::resizeEvent(QResizeEvent* evenement) {
  QMenu::resizeEvent(evenement);
  // The outline is computed from the size, so an old mask would cut the drop-down wrongly.
  AppliquerMasque();
}

void TBRMenuDeroulantPrincipal::paintEvent(QPaintEvent*) {
  const TBRMainMenu& m = *FMenuPrincipal;
  QPainter peintre(this);
  // Covers the places that no item paints, such as the bottom margin while the last item is
  // selected. With a gradient these lie at the lower end, hence the end colour.
  peintre.fillRect(rect(), CouleurQt(m.Degrade ? m.EndGradientColor : m.Color));
  QImage degrade;
  // The gradient is drawn once over the full size and each item copies its own part from it, so it
  // runs on from row to row instead of starting again.
  if (m.Degrade) {
    degrade = QImage(size(), QImage::Format_RGB32);
    QPainter p(&degrade);
    TBRDessinerObjet::DrawGradient(p, rect(), false, {m.Color, m.EndGradientColor});
  }
  const QList<QAction*> liste = actions();
  bool premier = true;
  for (int i = 0; i < liste.size(); ++i) {
    // Skipped before `premier` is cleared, so the first visible item counts as first even when
    // hidden ones precede it.
    if (!liste[i]->isVisible()) continue;
    PeindreElement(peintre, degrade, liste[i], premier, TMenuUtilitaires::IsLastMenuVisible(liste, i));
    premier = false;
  }
  // Drawn last, or the items' backgrounds would cover it.
  if (!m.FlatMenu) TMenuUtilitaires::Menu_DrawBorder(peintre, rect(), m.SeparatorColor);
}

void TBRMenuDeroulantPrincipal::PeindreElement(QPainter& peintre, const QImage& degrade, QAction* action, bool premier,
                                               bool dernier) {
  const TBRMainMenu& m = *FMenuPrincipal;
  QRect r = actionGeometry(action);
  // A selected last item is not stretched, so its highlight stays within its own row.
  const bool selectionne = activeAction() == action;
  // The last item of a column reaches the bottom of the drop-down.
  if (dernier && !selectionne) r.setBottom(height() - 1);
  const TDescriptionElementMenu d = Description(action);
  const QFont police = PoliceElement(action);
  const TMiseEnPageMenuPrincipal miseEnPage = m.MiseEnPage(layoutDirection() == Qt::RightToLeft);
  const TDessinElementMenu p =
      miseEnPage.Disposer(d, premier, r, QFontMetrics(police).horizontalAdvance(d.Raccourci), selectionne);
  // Source and target are the same rectangle because the image has the size of the drop-down.
  if (degrade.isNull()) peintre.fillRect(r, CouleurQt(m.Color));
  else peintre.drawImage(r, degrade, r);
  if (p.Selection) {
    TMenuUtilitaires::Menu_DrawBackGround(peintre, p.Zone, m.SelectedColor);
    TMenuUtilitaires::Menu_DrawBorder(peintre, p.Zone, m.SelectedBorderColor);
  } else if (!p.Barre.isEmpty()) {
    TMenuUtilitaires::Menu_DrawBackGround(peintre, p.Barre, m.BarColor);
  }
  if (d.Separateur) {
    TMenuUtilitaires::Menu_DrawLineItem(peintre, p.LigneSeparateur, m.SeparatorColor,
                                        miseEnPage.LargeurBarre(false, d.LargeurImageListe),
                                        layoutDirection() != Qt::RightToLeft);
    // A separator has no text, check mark or picture.
    return;
  }
  peintre.setFont(police);
  if (d.Titre) {
    peintre.setPen(CouleurQt(m.FontColor));
    TBREcrireTexte::AfficherChaineDansCanvas(peintre, p.Texte, d.Texte, p.Alignement);
  } else {
    // Disabled is tested first, so a disabled item stays grey even under the highlight.
    peintre.setPen(CouleurQt(!d.Actif ? 0x808080 : (selectionne ? m.SelectedFontColor : m.FontColor)));
    peintre.drawText(p.Texte, p.Alignement | Qt::TextSingleLine | Qt::TextShowMnemonic, d.Texte);
    // Without TextShowMnemonic, an "&" in a shortcut is shown as it is.
    if (!p.Raccourci.isEmpty()) peintre.drawText(p.Raccourci, p.Alignement | Qt::TextSingleLine, d.Raccourci);
  }
  if (!p.CadreCoche.isEmpty()) TMenuUtilitaires::Menu_DrawBorder(peintre, p.CadreCoche, clBlack);
  if (!p.RemplissageCoche.isEmpty()) TMenuUtilitaires::Menu_DrawBackGround(peintre, p.RemplissageCoche, m.CheckedColor);
  // The mark always comes from the internal list, even when SetImages has given another one for
  // the items.
  if (p.AMarqueCoche) {
    const QPixmap coche = m.FImagesInternes.first();
    peintre.drawPixmap(p.MarqueCoche, d.Actif ? coche : Grise(coche));
  }
  const auto* element = dynamic_cast<const TBRMenuItem*>(action);
  // A picture from the list wins over the item's own bitmap.
  if (element && d.AImageListe()) {
    const QPixmap image = m.ImagesEnVigueur()[element->ImageIndex()];
    peintre.drawPixmap(p.Image, d.Actif ? image : Grise(image));
  } else if (element && !d.TailleBitmap.isEmpty()) {
    peintre.drawPixmap(p.Image, element->Bitmap());
  }
}

// ---- Bar ----

TBRMainMenu::TBRMainMenu(QWidget* parent) : QMenuBar(parent), FStyle(new TStyleMenuDessine(TailleMenuPrincipal)) {
  // The parent link gives the bar ownership, which setStyle does not take.
  FStyle->setParent(this);
  setStyle(FStyle);
  FImagesInternes = {CocheInterne()};
  FontMenuTitre = QFont(QStringLiteral("Arial"));
  FontMenuTitre.setPointSize(8);
  FontMenuTitre.setBold(true);
}

// If the bar goes while a drop-down is open, the delayed check of DeroulantFerme can no longer
// run, so the exit that answers the entry is sent here.
TBRMainMenu::~TBRMainMenu() {
  if (FDansBoucle) NotifierBoucle(false);
}

TBRMenuDeroulantPrincipal* TBRMainMenu::AjouterMenu(const QString& caption) {
  auto* menu = new TBRMenuDeroulantPrincipal(this, this);
  menu->setTitle(caption);
  addMenu(menu);
  return menu;
}

// Built anew from the public fields on each call, so a changed measure counts from the next call
// on.
TMiseEnPageMenuPrincipal TBRMainMenu::MiseEnPage(bool droiteAGauche) const {
  return TMiseEnPageMenuPrincipal({MenuItemHeight, SeparatorHeight, BarWidth, droiteAGauche});
}

// With UseSystemFont set, FontName and FontSize are ignored.
QFont TBRMainMenu::PoliceItems() const {
  QFont police;
  if (UseSystemFont) {
    TMenuUtilitaires::Menu_GetSystemFont(police);
  } else {
    police = QFont(FontName);
    police.setPointSize(FontSize);
  }
  return police;
}

// Calls go in pairs, true then false. The state found on entry decides the exit: an animation that
// was already off stays off.
void TBRMainMenu::BasculerAnimationMenus(bool entree) {
  if (entree) {
    FAnimationSauvee = QApplication::isEffectEnabled(Qt::UI_AnimateMenu);
    if (FAnimationSauvee) QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
  } else if (FAnimationSauvee) {
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, true);
  }
}

// A handler replaces the animation switch; one that wants both can call BasculerAnimationMenus
// itself.
void TBRMainMenu::NotifierBoucle(bool entree) {
  if (NotifyEnterLoop) NotifyEnterLoop(entree);
  else BasculerAnimationMenus(entree);
}

void TBRMainMenu::DeroulantOuvert() {
  if (FDansBoucle) return;
  // Set before the notice goes out, so a drop-down opened from within the handler does not cause a
  // second entry.
  FDansBoucle = true;
  NotifierBoucle(true);
}

void TBRMainMenu::DeroulantFerme() {
  // Going from one drop-down to the next closes one and opens the other: look once both are done.
  QTimer::singleShot(0, this, [this] {
    // Several closings queue several checks; once one has ended the session, the others stop here.
    if (!FDansBoucle) return;
    // The search is recursive, so an open sub-menu also keeps the session going.
    for (const TBRMenuDeroulantPrincipal* menu : findChildren<TBRMenuDeroulantPrincipal*>())
      if (menu->isVisible()) return;
    FDansBoucle = false;
    NotifierBoucle(false);
  });
}

void TBRMainMenu::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  peintre.fillRect(rect(), CouleurQt(Color));
  peintre.setFont(PoliceItems());
  for (QAction* action : actions()) {
    if (!action->isVisible()) continue;
    const QRect r = actionGeometry(action);
    // A disabled item can be the active one, but it gets no highlight.
    const bool selectionne = activeAction() == action && action->isEnabled();
    if (selectionne) {
      TMenuUtilitaires::Menu_DrawBackGround(peintre, r, SelectedColor);
      TMenuUtilitaires::Menu_DrawBorder(peintre, r, SelectedBorderColor);
    }
    peintre.setPen(CouleurQt(!action->isEnabled() ? 0x808080 : (selectionne ? SelectedFontColor : FontColor)));
    peintre.drawText(r, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, action->text());
  }
}
