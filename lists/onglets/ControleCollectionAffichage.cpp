/*
 * Shows a collection's visible objects as a row of overlapping tab widgets and turns mouse input
 * into page activation or pop-up menus. SetCollection and Actualiser build the tab list from the
 * model, and Disposer then measures the captions, picks a caption mode, places the tabs and
 * restores their stacking. Tabs handle their own clicks and hover, but they ask the control before
 * activating and report to it afterwards. One shared timer polls the cursor for the hovered tab
 * and lets a hover state object decide when to open or close the menu. Handlers and the model can
 * destroy tabs in mid-call, so several paths hold QPointer guards and notify last.
 */
#include "lists/onglets/ControleCollectionAffichage.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "foundation/dates/Format.h"
#include "foundation/dates/Horloge.h"
#include "lists/onglets/GeometrieOnglets.h"

namespace {

// A function-local static is built on first use, so the hook can be set or read at any point of
// start-up.
TMenuOnglet::TCrochetMenu& CrochetMenuOnglet() {
  static TMenuOnglet::TCrochetMenu crochet;
  return crochet;
}

// The QPointer turns null when the application deletes the timer, so Existe() then answers false
// and tabs destroyed later leave it alone.
QPointer<TUTabTimer>& InstanceTimerOnglets() {
  static QPointer<TUTabTimer> instance;
  return instance;
}

// The widget under a screen point belongs to `controle` (it or one of its children).
bool SousControle(const QPoint& pointEcran, const QWidget* controle) {
  // widgetAt answers the topmost widget of this application under the point. Climbing its parents
  // accepts children of `controle`, while a point covered by another window, or over no widget,
  // gives false.
  for (QWidget* w = QApplication::widgetAt(pointEcran); w; w = w->parentWidget())
    if (w == controle) return true;
  return false;
}

// Tests the top-level window rather than the widget itself, so a point over a child widget inside
// a menu counts too.
bool SurUnMenu(const QPoint& pointEcran) {
  QWidget* w = QApplication::widgetAt(pointEcran);
  return w && qobject_cast<QMenu*>(w->window());
}

}  // namespace

// ---- Menu ----

void TMenuOnglet::DefinirCrochet(TCrochetMenu crochet) { CrochetMenuOnglet() = std::move(crochet); }

// An empty std::function converts to false, which leads to the normal modal loop of the base
// class.
QAction* TMenuOnglet::ExecuterMenu(const QPoint& point) {
  if (const TCrochetMenu& crochet = CrochetMenuOnglet()) return crochet(this, point);
  return TBRPopupMenu::ExecuterMenu(point);
}

// ---- Hover timer ----

TUTabTimer::TUTabTimer() : QObject(QCoreApplication::instance()) {
  FTimer.setInterval(TSurvolOnglets::Intervalle);
  connect(&FTimer, &QTimer::timeout, this, &TUTabTimer::Tick);
  // Both sources are plain replaceable members; Tick and TGraphicTab::MenuFerme read the cursor
  // only through PositionCurseur, so a substitute drives them both.
  PositionCurseur = [] { return QCursor::pos(); };
  ApplicationActive = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
}

// Creates the timer when there is none, so code that only wants to stop or forget something asks
// Existe() first.
TUTabTimer& TUTabTimer::Instance() {
  QPointer<TUTabTimer>& instance = InstanceTimerOnglets();
  if (!instance) instance = new TUTabTimer;
  return *instance;
}

bool TUTabTimer::Existe() { return !InstanceTimerOnglets().isNull(); }

// Replaces the tab followed until now; QTimer::start also restarts a running interval, so the
// first tick comes one full interval after the latest entry.
void TUTabTimer::Entrer(TGraphicTab* onglet) {
  FOnglet = onglet;
  FSurvol.Entrer(onglet);
  FTimer.start();
}

void TUTabTimer::Arreter() {
  FTimer.stop();
  FOnglet = nullptr;
  FSurvol.Quitter();
}

// Stops like Arreter, but gives the hover state the closing time instead of calling Quitter, so it
// can take the recent closing into account.
void TUTabTimer::MenuFerme() {
  FTimer.stop();
  FOnglet = nullptr;
  FSurvol.MenuFerme(HorlogeCourante().TicksMs());
}

// A null FOnglet stops the timer as well, since no tab is left to tick for. A call for a tab other
// than the hovered one leaves the current hover running.
void TUTabTimer::Oublier(const TGraphicTab* onglet) {
  if (FOnglet == onglet || FOnglet.isNull()) Arreter();
}

// Gathers a snapshot of the tab, cursor and menus, then carries out the single action the hover
// state chooses. Without a tab, only ApplicationActive is filled in and the other fields keep
// their defaults.
void TUTabTimer::Tick() {
  TGraphicTab* onglet = FOnglet.data();
  if (!onglet) FSurvol.Quitter();
  TSurvolOnglets::TSituation s;
  s.ApplicationActive = ApplicationActive();
  if (onglet) {
    const QPoint curseur = PositionCurseur();
    // A tab waiting for deletion is reported as pressed, so both conditions reach the hover rules
    // through the same flag.
    s.Enfonce = onglet->Enfonce() || onglet->EnDestruction();
    s.MenuVisible = QApplication::activePopupWidget() != nullptr;
    s.CurseurDansOnglet = onglet->PointDansOnglet(curseur, false);
    // PointDansOnglet is pure geometry and would accept a tab hidden behind another window;
    // SousControle adds the check that this control is really what lies under the cursor.
    s.CurseurSurOngletOuZoneMenu = SousControle(curseur, onglet->Controle()) &&
                                   (s.CurseurDansOnglet || onglet->PointDansZoneMenu(curseur));
    s.CurseurSurMenu = SurUnMenu(curseur);
  }
  switch (FSurvol.Tick(s, HorlogeCourante().TicksMs())) {
    case TSurvolOnglets::TAction::Arreter: FTimer.stop(); break;
    case TSurvolOnglets::TAction::FermerMenu: onglet->Controle()->FermerMenu(); break;
    // PositionCurseur gives screen coordinates while AfficherMenu expects client ones, hence the
    // mapping.
    case TSurvolOnglets::TAction::OuvrirMenu: onglet->AfficherMenu(onglet->mapFromGlobal(PositionCurseur())); break;
    case TSurvolOnglets::TAction::QuitterOnglet: onglet->SortieSouris(); break;
    case TSurvolOnglets::TAction::Rien:
    case TSurvolOnglets::TAction::GarderMenu: break;
  }
}

// ---- Tab ----

TGraphicTab::TGraphicTab(TBRControleCollectionAffichage* controle, TObjetAffichage* objet)
    : QWidget(controle), FControle(controle), FObjetAffichage(objet), FTexte(objet->Libelle), FHint(objet->Hint) {
  // The width is provisional until Disposer calls SetTexte. The top offset of 3 is the same one
  // Disposer uses when it moves the tabs, so both must change together.
  setEnabled(objet->Actif() && controle->isEnabled());
  setGeometry(0, 3, LargeurMinimaleOnglet, controle->HauteurOnglet());
}

// Checks Existe() first because Instance() would otherwise create a timer merely to forget this
// tab.
TGraphicTab::~TGraphicTab() {
  if (TUTabTimer::Existe()) TUTabTimer::Instance().Oublier(this);
}

bool TGraphicTab::Disponible() const { return isEnabled() && FControle->isEnabled(); }

bool TGraphicTab::EstCourant() const { return FObjetAffichage->EstCourant(); }

QString TGraphicTab::LibellePour(int mode) const {
  if (mode == 1 && !FObjetAffichage->LibelleCourt.isEmpty()) return FObjetAffichage->LibelleCourt;
  return FObjetAffichage->Libelle;
}

// The first match wins: unavailable, current, hovered, then normal. The current font is bold, so
// becoming current changes a tab's measured width and the row must be laid out again.
QFont TGraphicTab::PoliceTexte() const {
  if (!Disponible()) return FControle->font();
  if (EstCourant()) return FControle->PoliceCourant();
  if (FSurvole) return FControle->PoliceSurvol();
  return FControle->font();
}

int TGraphicTab::LargeurTexte(const QString& texte) const {
  return LargeurOnglet(QFontMetrics(PoliceTexte()).horizontalAdvance(texte), FControle->FParametres);
}

int TGraphicTab::LargeurPour(int mode) const { return LargeurTexte(LibellePour(mode)); }

// Reads the mode stored in the control, so Disposer must update FModeLibelle before calling this.
void TGraphicTab::SetTexte() {
  const int mode = FControle->ModeLibelle();
  FTexte = LibellePour(mode);
  resize(std::max(LargeurMinimaleOnglet, LargeurPour(mode)), FControle->HauteurOnglet());
  update();
}

// A plain tab has no separate menu zone; a derived tab can override this to keep the hover alive
// over an extra area.
bool TGraphicTab::PointDansZoneMenu(const QPoint&) const { return false; }

QRegion TGraphicTab::CreerRegion() const {
  return TGeometrieOnglets::RegionOnglet(width(), height(), FControle->RayonCourbure());
}

TColor TGraphicTab::CouleurSurvol() const { return FObjetAffichage->GetCouleurContour(); }

QPoint TGraphicTab::PositionTexte() const {
  return TGeometrieOnglets::PositionTexte(FControle->MargeTexte(), height(), QFontMetrics(PoliceTexte()).height());
}

QPoint TGraphicTab::PositionMenu() const { return mapToGlobal(QPoint(0, height())); }

// Tests a freshly built region, so a size or radius changed since the last paint already counts,
// and the corners cut off by the curve are outside.
bool TGraphicTab::PointDansOnglet(const QPoint& point, bool client) const {
  return CreerRegion().contains(client ? point : mapFromGlobal(point));
}

// Availability comes first: a disabled tab keeps the unselected colour even when its object is
// current.
TColor TGraphicTab::CouleurFond() const {
  if (Disponible() && EstCourant()) return FObjetAffichage->GetCouleurContour();
  if (Disponible() && FSurvole) return CouleurSurvol();
  return FControle->CouleurNonSelectionne;
}

void TGraphicTab::paintEvent(QPaintEvent*) {
  FRegion = CreerRegion();
  QPainter peintre(this);
  // The clip shapes only the background; it is lifted before the caption so that the curved edge
  // does not cut the letters.
  peintre.setClipRegion(FRegion);
  peintre.fillRect(rect(), CouleurQt(CouleurFond()));
  peintre.setClipping(false);
  const QFont police = PoliceTexte();
  TColor couleur = FControle->CouleurPoliceInactif;
  if (Disponible())
    couleur = EstCourant() ? FControle->CouleurPoliceCourant
                           : (FSurvole ? FControle->CouleurPoliceSurvol : FControle->CouleurPolice);
  peintre.setFont(police);
  peintre.setPen(CouleurQt(couleur));
  const QFontMetrics mesure(police);
  const QPoint position = PositionTexte();
  peintre.drawText(QRect(position, QSize(mesure.horizontalAdvance(FTexte) + 1, mesure.height())),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, FTexte);
}

// The press must fall inside the curved shape, whereas the release only has to be inside the
// rectangle, so a slight slide into a corner still counts as a click.
void TGraphicTab::mousePressEvent(QMouseEvent* evenement) {
  if (evenement->button() != Qt::LeftButton) return QWidget::mousePressEvent(evenement);
  FRegion = CreerRegion();
  FEnfonce = PointDansOnglet(evenement->position().toPoint(), true);
}

void TGraphicTab::mouseReleaseEvent(QMouseEvent* evenement) {
  if (evenement->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(evenement);
  // The pressed state is cleared before ClicOnglet because activation can run handlers that free
  // this tab; no member is touched after that call.
  const bool enfonce = FEnfonce;
  FEnfonce = false;
  if (enfonce && rect().contains(evenement->position().toPoint())) ClicOnglet();
}

void TGraphicTab::enterEvent(QEnterEvent*) { EntreeSouris(); }

void TGraphicTab::leaveEvent(QEvent*) { SortieSouris(); }

void TGraphicTab::contextMenuEvent(QContextMenuEvent* evenement) {
  // An ignored event goes on to the parent widget, so a right-click on a cut-off corner is not
  // swallowed by the tab.
  if (AfficherMenu(evenement->pos())) evenement->accept();
  else evenement->ignore();
}

// The query handler and the model's activation may both destroy the tab or the control, so the
// guards are tested after each before any member is used again.
void TGraphicTab::ClicOnglet() {
  if (!Disponible() || EstCourant()) return;
  const QPointer<TBRControleCollectionAffichage> controle(FControle);
  const QPointer<TGraphicTab> moi(this);
  if (!FControle->DemanderActivation(this) || !moi) return;
  // Stops the pending hover so that its menu does not open over the page just requested.
  if (TUTabTimer::Existe()) TUTabTimer::Instance().Arreter();
  const bool active = FObjetAffichage->Activer(false, true);
  if (!moi || !controle) return;
  raise();
  // The layout comes first because the new current tab is measured in bold; the notification comes
  // last because its handler may rebuild the row.
  if (active) {
    FControle->Disposer();
    FControle->PageActivee(this, false);
  }
}

void TGraphicTab::EntreeSouris() {
  if (!Disponible()) return;
  // Tabs still marked as hovered are sent out first, so their OnPageLeave comes before this tab's
  // OnPageEnter.
  for (TGraphicTab* autre : FControle->GraphiquesOnglets())
    if (autre != this && autre->FSurvole) autre->SortieSouris();
  FSurvole = true;
  if (FControle->OnPageEnter) FControle->OnPageEnter(FControle, FObjetAffichage);
  update();
  TUTabTimer::Instance().Entrer(this);
}

// Does nothing while a pop-up is open, so the tab under its own menu keeps its hover look;
// MenuFerme asks for the leave again once the menu closes.
void TGraphicTab::SortieSouris() {
  if (!isEnabled()) return;
  if (!TUTabTimer::Existe() || QApplication::activePopupWidget()) return;
  TUTabTimer& timer = TUTabTimer::Instance();
  // The timer stops only if it follows this tab or none: a late leave from one tab must not cancel
  // the countdown of the next.
  if (timer.Onglet() == this || !timer.Onglet()) timer.Arreter();
  FSurvole = false;
  if (FControle->OnPageLeave) FControle->OnPageLeave(FControle, FObjetAffichage);
  update();
}

bool TGraphicTab::AfficherMenu(const QPoint& point) {
  if (!PointDansOnglet(point, true)) return false;
  QPointer<TBRPopupMenu> menu(CreerMenu());
  // Lets FermerMenu reach the menu while Popup is still running; the QPointer empties itself when
  // the menu is deleted.
  FControle->FMenuOuvert = menu;
  // Freed once its own handling is over, whatever happens inside.
  struct TLiberation {
    // Refers to the local QPointer, so if the menu has already been destroyed along with its
    // control, the destructor finds null and does nothing.
    QPointer<TBRPopupMenu>& Menu;
    ~TLiberation() {
      if (Menu) Menu->deleteLater();
    }
  } liberation{menu};
  // The tab may be freed while the menu runs, so nothing after this call reads a member.
  menu->Popup(PositionMenu());
  return true;
}

TBRPopupMenu* TGraphicTab::CreerMenu() {
  // Owned by the control: freeing the tab while its menu runs leaves the menu alive.
  auto* menu = new TMenuOnglet(FControle);
  menu->setObjectName(FObjetAffichage->ID());
  const TCouleursMenuOnglet couleurs =
      CouleursMenuOnglet(FObjetAffichage->GetCouleurClaire(), FObjetAffichage->GetCouleurMoyenne());
  menu->Color = couleurs.Fond;
  menu->BarColor = couleurs.Fond;
  menu->EndGradientColor = couleurs.FinDegrade;
  menu->BorderColor = FObjetAffichage->GetCouleurClaire();
  menu->CheckedColor = FObjetAffichage->GetCouleurClaire();
  menu->SelectedColor = FObjetAffichage->GetCouleurFoncee();
  menu->SelectedBorderColor = FObjetAffichage->GetCouleurFoncee();
  menu->SeparatorColor = FObjetAffichage->GetCouleurFoncee();
  menu->SetMenuItemHeight(20);
  menu->SetBarWidth(26);
  menu->FlatMenu = true;
  menu->SetDegrade(true);
  menu->PositionnementLikeBarMenu = true;
  menu->setLayoutDirection(Qt::LeftToRight);
  const QPointer<TGraphicTab> moi(this);
  // The callback can outlive the tab. With the tab gone there is no hover to end, but the shared
  // timer must still learn that the menu closed.
  menu->OnPopupClosed = [moi](TBRPopupMenu*) {
    if (moi) moi->MenuFerme();
    else TUTabTimer::Instance().MenuFerme();
  };
  if (TCollectionAffichage* enfants = FObjetAffichage->Enfants()) AjouterMenus(menu, enfants);
  return menu;
}

// Fills the menu recursively with the visible objects. An object becomes a submenu only if at
// least one of its children is visible; otherwise it is a clickable element, even when it has
// hidden children.
void TGraphicTab::AjouterMenus(TBRPopupMenu* menu, TCollectionAffichage* collection) {
  const QPointer<TGraphicTab> moi(this);
  for (int i = 0; i < collection->Nombre(); ++i) {
    TObjetAffichage* objet = collection->GetItemFromIndex(i);
    if (!objet->Visible()) continue;
    // An object without a caption shows its ID in the fallback text: ID "P1" gives "P1 Oubli de la
    // description !" with the default string.
    const QString caption = objet->Libelle.isEmpty()
                                ? Format(ChargerChaine(ControleOnglets_RS_OubliDescription), {objet->ID()})
                                : objet->Libelle;
    QAction* action = nullptr;
    if (objet->Enfants() && objet->Enfants()->NombreVisibles() > 0) {
      TBRPopupMenu* sousMenu = menu->AjouterSousMenu(caption);
      action = sousMenu->menuAction();
      AjouterMenus(sousMenu, objet->Enfants());
    } else {
      // The tab is held weakly but `objet` is a raw pointer, so the model's objects must outlive
      // the menu.
      TBRMenuItem* element = menu->AjouterElement(caption, [moi, objet](TBRMenuItem*) {
        if (moi) moi->MenuClick(objet);
      });
      if (const TGraphique* image = objet->GetImage()) element->SetBitmap(image->PixmapTransparente());
      action = element;
    }
    action->setEnabled(objet->Actif());
    if (FControle->CocheSurMenuObjetCourant) {
      action->setCheckable(true);
      action->setChecked(objet->EstCourant());
    }
  }
}

// The query is asked about the tab's own object, not the chosen child. Activation may destroy the
// tab or the control, so only the local guard is used afterwards, and the row is refreshed with
// its existing tabs.
void TGraphicTab::MenuClick(TObjetAffichage* objet) {
  const QPointer<TBRControleCollectionAffichage> controle(FControle);
  if (!FControle->DemanderActivation(this)) return;
  if (objet->Activer(true, true) && controle) controle->Actualiser(true);
}

// A cursor still inside leaves the tab hovered. The timer is told last because SortieSouris may
// call Arreter, whose Quitter would otherwise follow the recorded closing time.
void TGraphicTab::MenuFerme() {
  if (!PointDansOnglet(TUTabTimer::Instance().PositionCurseur(), false)) SortieSouris();
  TUTabTimer::Instance().MenuFerme();
}

// ---- Control ----

TBRControleCollectionAffichage::TBRControleCollectionAffichage(QWidget* parent) : QWidget(parent) {
  setFont(QFont(QStringLiteral("Arial"), 9));
  FPoliceCourant = font();
  FPoliceCourant.setBold(true);
  // Copied after setBold, so the three special fonts are bold while the widget's own font stays
  // regular.
  FPoliceInactif = FPoliceCourant;
  FPoliceSurvol = FPoliceCourant;
  InitialiserCouleurs();
  // Virtual dispatch does not reach derived classes during construction; the qualified name makes
  // plain that this class's version runs and sets the initial height.
  TBRControleCollectionAffichage::SetHauteurOnglet(FParametres.HauteurOnglet);
}

// The child tabs are deleted by the QWidget base after this body, when the control's members are
// gone, so the timer must let go of them here.
TBRControleCollectionAffichage::~TBRControleCollectionAffichage() {
  if (TUTabTimer::Existe())
    for (TGraphicTab* onglet : FGraphiques) TUTabTimer::Instance().Oublier(onglet);
}

void TBRControleCollectionAffichage::InitialiserCouleurs() {
  CouleurPolice = clBlack;
  CouleurPoliceCourant = clBlack;
  CouleurPoliceInactif = 0x808080;
  CouleurPoliceSurvol = clWhite;
}

void TBRControleCollectionAffichage::SetColor(TColor couleur) {
  if (FColor == couleur) return;
  FColor = couleur;
  update();
}

void TBRControleCollectionAffichage::SetAlignement(TLeftRight alignement) {
  if (FAlignement == alignement) return;
  FAlignement = alignement;
  // DisposerOnglets receives only FParametres, so the alignment is mirrored there.
  FParametres.AlignementDroite = alignement == TLeftRight::taRightJustify;
  Disposer();
}

void TBRControleCollectionAffichage::SetChevauchement(int valeur) {
  FParametres.Chevauchement = valeur;
  Disposer();
}

// Needs no direct call to Disposer: a changed height brings a resizeEvent, which lays the tabs out
// at their new height.
void TBRControleCollectionAffichage::SetHauteurOnglet(int valeur) {
  FParametres.HauteurOnglet = valeur;
  resize(width(), HauteurControleOnglets(valeur));
}

void TBRControleCollectionAffichage::SetRayonCourbure(int valeur) {
  FParametres.RayonCourbure = valeur;
  Disposer();
}

void TBRControleCollectionAffichage::SetMargeTexte(int valeur) {
  FParametres.MargeTexte = valeur;
  Disposer();
}

TGraphicTab* TBRControleCollectionAffichage::CreerGraphique(TObjetAffichage* objet) {
  return new TGraphicTab(this, objet);
}

// Qt leaves a child hidden when it is added to an already visible parent, so each new tab is shown
// explicitly. CreerGraphique is the point where a derived control supplies its own tab type.
TGraphicTab* TBRControleCollectionAffichage::NouveauGraphique(TObjetAffichage* objet) {
  TGraphicTab* onglet = CreerGraphique(objet);
  onglet->show();
  return onglet;
}

void TBRControleCollectionAffichage::SetCollection(TCollectionAffichage* collection) {
  FCollection = collection;
  if (TUTabTimer::Existe())
    if (TGraphicTab* survole = TUTabTimer::Instance().Onglet(); survole && survole->Controle() == this)
      TUTabTimer::Instance().Arreter();
  if (!FGraphiques.empty()) Vider();
  if (!collection) return;
  TObjetAffichage* courant = collection->ObjetAffichageCourant();
  // A current object that is missing, hidden or inactive is replaced, but only on an enabled
  // control.
  const bool remplacer = isEnabled() && (!courant || !courant->Visible() || !courant->Actif());
  TGraphicTab* ongletCourant = nullptr;
  // Goes from last to first, which gives FGraphiques its order. With objects A, B and a hidden C,
  // C is skipped and the list becomes B, A.
  for (int i = collection->Nombre() - 1; i >= 0; --i) {
    TObjetAffichage* objet = collection->GetItemFromIndex(i);
    if (!objet->Visible()) continue;
    TGraphicTab* onglet = NouveauGraphique(objet);
    // The list is empty only for the first tab made, so the replacement is the last visible
    // object: B in that example. The current object is read again below because this call may have
    // changed it.
    if (FGraphiques.empty() && remplacer) collection->SetObjetAffichageCourant(objet);
    FGraphiques.push_back(onglet);
    if (objet == collection->ObjetAffichageCourant()) ongletCourant = onglet;
  }
  Disposer();
  if (ongletCourant && isEnabled()) PageActivee(ongletCourant, true);
}

// A null object finds no tab, so callers can pass ObjetAffichageCourant() without checking it.
TGraphicTab* TBRControleCollectionAffichage::GetGraphicsObjetAffichage(const TObjetAffichage* objet) const {
  for (TGraphicTab* onglet : FGraphiques)
    if (onglet->ObjetAffichage() == objet) return onglet;
  return nullptr;
}

// Deletion is deferred because this can run inside one of the tab's own handlers, for example
// after a click. The tab is not removed from FGraphiques here; Vider and Actualiser do that
// beforehand.
void TBRControleCollectionAffichage::LibererGraphique(TGraphicTab* onglet) {
  if (TUTabTimer::Existe()) TUTabTimer::Instance().Oublier(onglet);
  onglet->FEnDestruction = true;
  onglet->hide();
  onglet->deleteLater();
}

void TBRControleCollectionAffichage::Vider() {
  // The list is emptied before the tabs are hidden, so events raised meanwhile do not find tabs
  // that are on their way out.
  const std::vector<TGraphicTab*> onglets = std::move(FGraphiques);
  FGraphiques.clear();
  for (TGraphicTab* onglet : onglets) LibererGraphique(onglet);
}

void TBRControleCollectionAffichage::Actualiser(bool garderStructure) {
  if (!FCollection) return;
  if (!garderStructure) {
    // Starts as a copy of all the tabs and loses each one whose object is still visible; what
    // remains at the end is freed.
    std::vector<TGraphicTab*> restants = FGraphiques;
    size_t p = 0;
    for (int i = FCollection->Nombre() - 1; i >= 0; --i) {
      TObjetAffichage* objet = FCollection->GetItemFromIndex(i);
      if (!objet->Visible()) continue;
      TGraphicTab* onglet = GetGraphicsObjetAffichage(objet);
      if (onglet) {
        restants.erase(std::find(restants.begin(), restants.end(), onglet));
        FGraphiques.erase(std::find(FGraphiques.begin(), FGraphiques.end(), onglet));
        onglet->setEnabled(objet->Actif());
      } else {
        onglet = NouveauGraphique(objet);
      }
      // The first p entries are already in final order and tabs not yet handled slide behind them.
      // With tabs C, B, A and visible objects now A, D, C, the list goes C B A, then C D B A, then
      // C D A B; B is left over and removed.
      FGraphiques.insert(FGraphiques.begin() + std::ptrdiff_t(std::min(p, FGraphiques.size())), onglet);
      ++p;
    }
    for (TGraphicTab* onglet : restants) {
      FGraphiques.erase(std::find(FGraphiques.begin(), FGraphiques.end(), onglet));
      LibererGraphique(onglet);
    }
  }
  // OnPageActivate is called on every refresh that has a current tab, even if the object did not
  // change. It comes after the layout, with an immediate return, because the handler may alter the
  // row.
  if (TGraphicTab* courant = GetGraphicsObjetAffichage(FCollection->ObjetAffichageCourant())) {
    courant->raise();
    Disposer();
    PageActivee(courant, false);
  }
  Disposer();
}

// Measures each tab in both caption modes, lets DisposerOnglets choose the mode and left edges,
// then applies them. An empty row keeps the previous mode.
void TBRControleCollectionAffichage::Disposer() {
  if (FGraphiques.empty()) return;
  std::vector<std::pair<int, int>> largeurs;
  // FGraphiques holds the last object first, so it is read backwards to give the widths, and later
  // take the positions, in object order.
  for (auto it = FGraphiques.rbegin(); it != FGraphiques.rend(); ++it)
    largeurs.emplace_back((*it)->LargeurPour(0), (*it)->LargeurPour(1));
  const TDispositionOnglets disposition = DisposerOnglets(largeurs, width(), FParametres);
  const bool modeChange = disposition.Mode != FModeLibelle;
  // Stored before the loop because SetTexte takes its caption and width from this mode.
  FModeLibelle = disposition.Mode;
  size_t i = 0;
  for (auto it = FGraphiques.rbegin(); it != FGraphiques.rend(); ++it, ++i) {
    (*it)->SetTexte();
    (*it)->move(disposition.Gauches[i], 3);
  }
  OrdonnerPlans();
  // Called only once the tabs carry their new captions, so an override sees the finished row.
  if (modeChange) LibellesModifies();
}

// Raising in list order leaves the first object's tab above the others, then the current one goes
// on top. For A, B, C with B current, the stack from bottom to top is C, A, B.
void TBRControleCollectionAffichage::OrdonnerPlans() {
  for (TGraphicTab* onglet : FGraphiques) onglet->raise();
  if (FCollection)
    if (TGraphicTab* courant = GetGraphicsObjetAffichage(FCollection->ObjetAffichageCourant())) courant->raise();
}

bool TBRControleCollectionAffichage::DemanderActivation(TGraphicTab* onglet) {
  if (!OnQueryPageActivate) return true;
  // Starts as true, so a handler that leaves the argument alone allows the activation.
  bool activer = true;
  OnQueryPageActivate(this, onglet->ObjetAffichage(), activer);
  return activer;
}

void TBRControleCollectionAffichage::PageActivee(TGraphicTab* onglet, bool) {
  if (OnPageActivate) OnPageActivate(this, onglet->ObjetAffichage());
}

// Only closes the menu; freeing it stays with AfficherMenu, which is still waiting for Popup to
// return.
void TBRControleCollectionAffichage::FermerMenu() {
  if (FMenuOuvert) FMenuOuvert->close();
}

void TBRControleCollectionAffichage::EnabledModifie() {
  // A Qt child disabled explicitly stays disabled when its parent is enabled again, so every tab
  // is set anew in both directions.
  for (TGraphicTab* onglet : FGraphiques) onglet->setEnabled(isEnabled() && onglet->ObjetAffichage()->Actif());
  if (!isEnabled() && FCollection) FCollection->SetObjetAffichageCourant(nullptr);
  Disposer();
}

void TBRControleCollectionAffichage::changeEvent(QEvent* evenement) {
  QWidget::changeEvent(evenement);
  // Qt also sends this event when an ancestor is enabled or disabled, so the tabs follow that too.
  if (evenement->type() == QEvent::EnabledChange) EnabledModifie();
}

void TBRControleCollectionAffichage::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  // The width decides whether the full captions fit, so each resize can switch the caption mode as
  // well as move the tabs.
  Disposer();
}

void TBRControleCollectionAffichage::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  // Paints only the background; the tabs are child widgets that fill just their own shape, so this
  // colour shows through around their curved edges.
  peintre.fillRect(rect(), CouleurQt(FColor));
}
