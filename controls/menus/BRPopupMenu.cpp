/*
 * Draws a QMenu in the program's own way and runs it modally. During layout, initStyleOption notes
 * the action being measured and the private style gets its size from TailleElement, which relies
 * on Description, PoliceElement and TMiseEnPageMenu. Painting goes through the same three, so
 * measured and painted items agree. Popup calls OnInitBeforePopup, runs the menu, then the chosen
 * item's handler, then OnPopupClosed. The skinned variant first copies colours from a control's
 * skin data into the menu and its direct sub-menus.
 */
#include "controls/menus/BRPopupMenu.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionMenuItem>

#include "controls/menus/MenuUtilitaires.h"
#include "controls/menus/StyleMenu.h"
#include "controls/regions/RegionsArrondies.h"
#include "controls/skin/Skinnable.h"

namespace {

QString SansEperluettes(QString texte) { return texte.remove(QLatin1Char('&')); }

}  // namespace

TBRPopupMenu::TBRPopupMenu(QWidget* parent)
    : QMenu(parent),
      // An item is as large as the layout says.
      FStyle(new TStyleMenuDessine([](QStyle::ContentsType type, const QStyleOption*, const QWidget* widget) {
        std::optional<QSize> taille;
        if (type == QStyle::CT_MenuItem)
          if (const auto* menu = dynamic_cast<const TBRPopupMenu*>(widget); menu && menu->ActionEnMesure())
            taille = menu->TailleElement(menu->ActionEnMesure());
        return taille;
      })) {
  // QWidget::setStyle does not take ownership, so the menu becomes the style's parent and deletes
  // it.
  FStyle->setParent(this);
  setStyle(FStyle);
  setWindowFlag(Qt::FramelessWindowHint);
  // The items paint over these margins: PeindreElement stretches index 0 upwards by 4 rows and
  // Disposer adds 7 below the last visible item. Change the numbers together.
  setContentsMargins(0, 4, 0, 7);
  FontMenuTitre = QFont(QStringLiteral("Arial"));
  FontMenuTitre.setPointSize(8);
  FontMenuTitre.setBold(true);
}

TBRPopupMenu::~TBRPopupMenu() = default;

// A caption of "-" makes a separator. With any other caption, an empty onClick makes a title,
// because EstTitre looks for the handler.
TBRMenuItem* TBRPopupMenu::AjouterElement(const QString& caption, TBRMenuItem::TEvenementClic onClick) {
  auto* element = new TBRMenuItem(caption, this);
  if (caption == QLatin1String("-")) element->setSeparator(true);
  element->SetOnClick(std::move(onClick));
  addAction(element);
  return element;
}

// The values are copied once, so later changes to this menu do not follow by themselves. The
// parent item is the sub-menu's own QAction, not a TBRMenuItem, so the per-item callbacks skip it.
TBRPopupMenu* TBRPopupMenu::AjouterSousMenu(const QString& caption) {
  auto* sousMenu = new TBRPopupMenu(this);
  sousMenu->setTitle(caption);
  sousMenu->BarColor = BarColor, sousMenu->Color = Color, sousMenu->EndGradientColor = EndGradientColor;
  sousMenu->SelectedColor = SelectedColor, sousMenu->SelectedBorderColor = SelectedBorderColor;
  sousMenu->SeparatorColor = SeparatorColor;
  sousMenu->FParametres = FParametres;
  addMenu(sousMenu);
  return sousMenu;
}

TDescriptionElementMenu TBRPopupMenu::Description(QAction* action) const {
  TDescriptionElementMenu d;
  auto* element = dynamic_cast<TBRMenuItem*>(action);
  d.Separateur = action->isSeparator();
  d.Titre = TMenuUtilitaires::EstTitre(action);
  d.Texte = element && OnCustomText ? OnCustomText(element) : action->text();
  if (d.Titre) d.Texte = SansEperluettes(d.Texte);
  d.Actif = action->isEnabled();
  d.Coche = action->isChecked();
  if (element) {
    d.Raccourci = element->ShortCutText();
    d.ParDefaut = element->Default();
    // An index outside the list leaves the width at 0, which makes AImageListe false;
    // PeindreElement relies on that before it reads FImages at this index.
    if (element->ImageIndex() >= 0 && element->ImageIndex() < FImages.size())
      d.LargeurImageListe = FImages.first().width();
    if (!element->Bitmap().isNull()) d.TailleBitmap = element->Bitmap().size();
  }
  return d;
}

TMiseEnPageMenu TBRPopupMenu::MiseEnPage() const {
  TParametresMenu parametres = FParametres;
  parametres.DroiteAGauche = layoutDirection() == Qt::RightToLeft;
  return TMiseEnPageMenu(parametres);
}

QFont TBRPopupMenu::PoliceElement(QAction* action) const {
  if (TMenuUtilitaires::EstTitre(action)) return FontMenuTitre;
  QFont police;
  if (UseSystemFont) {
    TMenuUtilitaires::Menu_GetSystemFont(police);
  } else {
    police = QFont(FontName);
    police.setPointSize(FontSize);
  }
  auto* element = dynamic_cast<TBRMenuItem*>(action);
  // The callback can add styles but not remove those of the base font. Once set, it replaces the
  // bold of the Default flag, which is then not looked at.
  if (element && OnCustomStyleColorNonSelected) {
    const TStylesPolice styles = OnCustomStyleColorNonSelected(element);
    police.setBold(police.bold() || styles.Gras);
    police.setItalic(police.italic() || styles.Italique);
    police.setUnderline(police.underline() || styles.Souligne);
    police.setStrikeOut(police.strikeOut() || styles.Barre);
  } else if (element && element->Default()) {
    police.setBold(true);
  }
  return police;
}

QSize TBRPopupMenu::TailleElement(const QAction* action) const {
  auto* a = const_cast<QAction*>(action);
  const TDescriptionElementMenu d = Description(a);
  const QFontMetrics mesure(PoliceElement(a));
  // Index 0's four extra rows are the menu's top margin.
  const int largeur = MiseEnPage().Largeur(d, [&](const QString& s) { return mesure.horizontalAdvance(s); });
  return QSize(largeur, MiseEnPage().Hauteur(d, 1));
}

// QMenu fills this option just before it asks the style for the action's size, and that request
// does not name the action. Noting it here lets the style's function find it.
void TBRPopupMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
  QMenu::initStyleOption(option, action);
  FActionEnMesure = action;
}

// With a radius of 8, the corners follow a 16-pixel ellipse and the square from (0, 0) to (8, 8)
// is added back. Clipping the square keeps the region inside a very small window.
QRegion TBRPopupMenu::RegionFenetre(const QSize& taille, int rayon) {
  const QRect fenetre(QPoint(0, 0), taille);
  return TConstructeurRegions::RectangleArrondi(fenetre, 2 * rayon) | (QRegion(0, 0, rayon, rayon) & fenetre);
}

// For a monitor spanning x 0 to 1920 and a menu 200 wide, a left-aligned point at 1900 would end
// at 2100, so x becomes 1720; a right-aligned point at 100 would start at -100, so x becomes 0.
QPoint TBRPopupMenu::PositionSurMoniteur(const QPoint& point, const QSize& taille, const QRect& moniteur,
                                         bool alignerADroite) {
  const int droiteMoniteur = moniteur.x() + moniteur.width();
  if (!alignerADroite && point.x() + taille.width() > droiteMoniteur)
    return QPoint(droiteMoniteur - taille.width(), point.y());
  if (alignerADroite && point.x() - taille.width() < moniteur.left()) return QPoint(moniteur.left(), point.y());
  return alignerADroite ? QPoint(point.x() - taille.width(), point.y()) : point;
}

// Drawn once, on first use, then shared by all menus; the pixels around the disc stay transparent
// so that the background shows through.
const QImage& TBRPopupMenu::MarqueCoche() {
  static const QImage marque = [] {
    QImage image(13, 13, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(2, 2, 9, 9));
    return image;
  }();
  return marque;
}

// The shape depends on the current size, so both resizeEvent and showEvent come here. Rounded
// corners win over PositionnementLikeBarMenu when both are set.
void TBRPopupMenu::AppliquerMasque() {
  if (FlatMenu && RayonCourbure > 0) setMask(RegionFenetre(size(), RayonCourbure));
  else if (PositionnementLikeBarMenu) setMask(QRegion(rect()));
  else clearMask();
}

void TBRPopupMenu::resizeEvent(QResizeEvent* evenement) {
  QMenu::resizeEvent(evenement);
  AppliquerMasque();
}

void TBRPopupMenu::showEvent(QShowEvent* evenement) {
  QMenu::showEvent(evenement);
  AppliquerMasque();
}

void TBRPopupMenu::DoPopupClosed() {
  if (OnPopupClosed) OnPopupClosed(this);
}

QAction* TBRPopupMenu::ExecuterMenu(const QPoint& point) { return exec(point); }

void TBRPopupMenu::Popup(const QPoint& point) {
  // Runs before sizeHint, so items the owner adds or changes here count in the position.
  if (OnInitBeforePopup) OnInitBeforePopup(this);
  QPoint position = point;
  if (PositionnementLikeBarMenu) {
    QScreen* ecran = QGuiApplication::screenAt(point);
    if (!ecran) ecran = QGuiApplication::primaryScreen();
    if (ecran)
      position = PositionSurMoniteur(point, sizeHint(), ecran->geometry(), layoutDirection() == Qt::RightToLeft);
  }
  QAction* choisi = nullptr;
  FPopping = true;
  try {
    // exec answers null when the menu is dismissed, and it also answers items chosen in sub-menus,
    // so their handlers run from the top menu's Popup.
    choisi = ExecuterMenu(position);
  } catch (...) {
    FPopping = false;
    DoPopupClosed();
    throw;
  }
  FPopping = false;
  // The chosen item's handler runs once the menu has closed.
  try {
    if (auto* element = dynamic_cast<TBRMenuItem*>(choisi)) element->Click();
  } catch (...) {
    DoPopupClosed();
    throw;
  }
  DoPopupClosed();
}

void TBRPopupMenu::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  peintre.fillRect(rect(), CouleurQt(Degrade() ? EndGradientColor : Color));
  const QList<QAction*> liste = actions();
  const int dernier = TMenuUtilitaires::GetLastVisibleMenuIndex(liste);
  // The index counts hidden actions too, as dernier does, so that the two can be compared.
  for (int i = 0; i < liste.size(); ++i)
    if (liste[i]->isVisible()) PeindreElement(peintre, liste[i], i, dernier);
}

void TBRPopupMenu::PeindreElement(QPainter& peintre, QAction* action, int index, int dernier) {
  const TMiseEnPageMenu miseEnPage = MiseEnPage();
  const TDescriptionElementMenu d = Description(action);
  QRect r = actionGeometry(action);
  // For an item at y 4 and 21 high, r becomes y 0 and 25 high. Disposer leaves the 4 rows in Fond
  // but takes them off Zone, so the highlight stays clear of them.
  if (index == 0) r.setTop(r.top() - 4);
  const QFont police = PoliceElement(action);
  const QFontMetrics mesure(police);
  const bool selectionne = activeAction() == action;
  const TDessinElementMenu p =
      miseEnPage.Disposer(d, index, dernier, r, mesure.horizontalAdvance(d.Raccourci), selectionne);
  const bool l2r = !miseEnPage.Parametres().DroiteAGauche;
  // The gradient is drawn from the origin, so the painter is first moved to Fond's corner. Without
  // a gradient, the fill beside the item leaves the bar uncovered.
  auto fond = [&] {
    if (Degrade()) {
      peintre.save();
      peintre.translate(p.Fond.topLeft());
      TBRDessinerObjet::DrawGradient(peintre, QRect(QPoint(0, 0), p.Fond.size()), true, {Color, EndGradientColor});
      peintre.restore();
    } else {
      TMenuUtilitaires::Menu_DrawBackGround(peintre, p.ZoneTexteFond, Color);
      if (p.LignesEnPlus) peintre.fillRect(QRect(r.left(), Bas(r), r.width(), p.LignesEnPlus), CouleurQt(Color));
    }
  };
  auto barre = [&] {
    if (!p.Barre.isEmpty()) TMenuUtilitaires::Menu_DrawBackGround(peintre, p.Barre, BarColor);
  };
  if (d.Separateur) {
    // The bar goes first: Fond spans the bar's columns too, so a gradient is laid over it, and the
    // reverse order would put the bar on top.
    barre();
    fond();
    TMenuUtilitaires::Menu_DrawLineItem(peintre, p.LigneSeparateur, SeparatorColor, miseEnPage.LargeurBarre(d), l2r);
    return;
  }
  if (p.Selection) {
    // The rows below the last item carry the background, selected or not.
    if (p.LignesEnPlus) {
      barre();
      fond();
    }
    TMenuUtilitaires::Menu_DrawBackGround(peintre, p.Zone, SelectedColor);
    TMenuUtilitaires::Menu_DrawBorder(peintre, p.Zone, SelectedBorderColor);
  } else {
    barre();
    fond();
  }
  auto* element = dynamic_cast<TBRMenuItem*>(action);
  peintre.setFont(police);
  if (d.Titre) {
    peintre.setPen(CouleurQt(FontColor));
    TBREcrireTexte::AfficherChaineDansCanvas(peintre, p.Texte, d.Texte, p.Alignement);
  } else {
    // Disabled is tested first, so such an item stays grey even when active. Titles and separators
    // are already dealt with, so selectionne agrees with p.Selection for the rest.
    TColor couleur = FontColor;
    if (!d.Actif) couleur = clGray;
    else if (selectionne) couleur = SelectedFontColor;
    else if (element && OnCustomFontColorNonSelected) couleur = OnCustomFontColorNonSelected(element);
    peintre.setPen(CouleurQt(couleur));
    peintre.drawText(p.Texte, p.Alignement | Qt::TextSingleLine | Qt::TextShowMnemonic, d.Texte);
    if (!p.Raccourci.isEmpty()) peintre.drawText(p.Raccourci, p.Alignement | Qt::TextSingleLine, d.Raccourci);
  }
  // Frame, box, then picture: a box painted later would hide the picture it stands behind.
  if (!p.CadreCoche.isEmpty()) TMenuUtilitaires::Menu_DrawBorder(peintre, p.CadreCoche, clBlack);
  if (!p.RemplissageCoche.isEmpty()) TMenuUtilitaires::Menu_DrawBackGround(peintre, p.RemplissageCoche, CheckedColor);
  if (p.AMarqueCoche) {
    QPixmap marque = QPixmap::fromImage(MarqueCoche());
    if (!d.Actif) marque = QIcon(marque).pixmap(marque.size(), QIcon::Disabled);
    peintre.drawPixmap(p.MarqueCoche, marque);
  }
  // Same precedence as in Disposer, which placed p.Image: a list picture wins over the item's own.
  if (element && d.AImageListe()) {
    QPixmap image = FImages[element->ImageIndex()];
    if (!d.Actif) image = QIcon(image).pixmap(image.size(), QIcon::Disabled);
    peintre.drawPixmap(p.Image, image);
  } else if (element && !d.TailleBitmap.isEmpty()) {
    peintre.drawPixmap(p.Image, element->Bitmap());
  }
}

// ---- Skinned ----

TCouleursMenuSkin TBRSkinPopupMenu::CouleursSkin(const TJeuxCouleurs& jeu, bool degrade) {
  TCouleursMenuSkin c;
  if (degrade) {
    double h = 0, s = 0, l = 0;
    // A saturation of 0.5 and lightness of 0.8 become 0.2 and 0.73 for the start colour; the end
    // colour shifts the other way, from CouleurMoyen1.
    TUtilitairesCouleur::RGBtoHSL(jeu.CouleurLight, h, s, l);
    const TColor a = TUtilitairesCouleur::HSLtoRGB(h, s - 0.3, l - 0.07);
    TUtilitairesCouleur::RGBtoHSL(jeu.CouleurMoyen1, h, s, l);
    const TColor b = TUtilitairesCouleur::HSLtoRGB(h, s + 0.3, l + 0.07);
    c.BarColor = a, c.Color = a, c.EndGradientColor = b, c.AvecFinDegrade = true;
  } else {
    c.Color = jeu.CouleurMoyen1, c.BarColor = jeu.CouleurMoyen1;
  }
  c.SelectedColor = jeu.CouleurFoncee;
  c.SelectedBorderColor = jeu.CouleurMoyen1;
  c.SeparatorColor = jeu.CouleurFoncee;
  return c;
}

// Answers false before changing anything, so a menu without skin data keeps its colours and bar
// width. FPopupComponent reads null once its control is destroyed, and the parent widget then
// serves.
bool TBRSkinPopupMenu::AppliquerCouleursSkin() {
  QWidget* controle = FPopupComponent ? FPopupComponent.data() : parentWidget();
  TBRbsSkinData* skinData = nullptr;
  if (!controle || !TOutilSkinnable::ChercherSkinData(controle, skinData) || !skinData) return false;
  const TCouleursMenuSkin c = CouleursSkin(skinData->SkinJeuxCouleurs(), Degrade());
  Color = c.Color, BarColor = c.BarColor;
  if (c.AvecFinDegrade) EndGradientColor = c.EndGradientColor;
  SetBarWidth(10);
  SelectedColor = c.SelectedColor, SelectedBorderColor = c.SelectedBorderColor, SeparatorColor = c.SeparatorColor;
  // Sub-menus copied their values when they were added, so the skin's must be copied again.
  for (QAction* action : actions())
    if (auto* sousMenu = dynamic_cast<TBRPopupMenu*>(action->menu())) {
      sousMenu->Color = Color, sousMenu->BarColor = BarColor, sousMenu->EndGradientColor = EndGradientColor;
      sousMenu->SetBarWidth(10);
      sousMenu->SelectedColor = SelectedColor, sousMenu->SelectedBorderColor = SelectedBorderColor;
      sousMenu->SeparatorColor = SeparatorColor;
    }
  return true;
}

// Popup is not virtual: a call through a TBRPopupMenu pointer runs the base version and does not
// read the skin.
void TBRSkinPopupMenu::Popup(const QPoint& point) {
  AppliquerCouleursSkin();
  TBRPopupMenu::Popup(point);
}
