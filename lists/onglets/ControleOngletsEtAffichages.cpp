/*
 * Runs a tab bar whose current tab also carries picture buttons, one per visible display.
 * Activating a page hides the old buttons, tells the listener, then builds new ones and places
 * them, at once or one per timer tick, until the end of the placement lifts the lock. That lock is
 * a single flag common to all bars; a bar notes whether it raised it, so that only the holder
 * lowers it. Painting is shared: the tab draws the ground behind the pressed button, the bar draws
 * the band and pointer below, and both wait until that button has been placed.
 */
#include "lists/onglets/ControleOngletsEtAffichages.h"

#include <QPainter>

#include "lists/onglets/GeometrieOnglets.h"

namespace {
// One flag for the whole program, returned by reference so that callers can set it. A bar that
// sets it also sets its own FPlacementPropre, and must clear both together.
bool& PlacementGlobal() {
  static bool enCours = false;
  return enCours;
}
}  // namespace

int TBRControleOngletsEtAffichages::DelaiPlacement = 10;

bool TBRControleOngletsEtAffichages::PlacementEnCours() { return PlacementGlobal(); }

// ---- Tab ----

TGraphicOnglet::TGraphicOnglet(TBRControleOngletsEtAffichages* controle, TObjetAffichage* objet)
    : TGraphicTab(controle, objet) {}

TBRControleOngletsEtAffichages* TGraphicOnglet::Barre() const {
  return static_cast<TBRControleOngletsEtAffichages*>(Controle());
}

// Counts visible displays only, as CreerBoutons does, so the tab's width and the number of buttons
// agree. An object without children counts as 0.
int TGraphicOnglet::NombreAffichages() const {
  const TCollectionAffichage* affichages = ObjetAffichage()->Enfants();
  return affichages ? affichages->NombreVisibles() : 0;
}

bool TGraphicOnglet::CourantDisponible() const { return EstCourant() && Disponible(); }

// With the bar's radius 5 and margin 6, a base width of 60 and two displays give 60 + 36 + 30 =
// 126 for the current enabled tab, and max(60, 29) = 60 for another.
int TGraphicOnglet::LargeurPour(int mode) const {
  return TGeometrieOnglets::LargeurOngletAffichages(TGraphicTab::LargeurPour(mode), NombreAffichages(),
                                                    CourantDisponible(), Controle()->RayonCourbure(),
                                                    Controle()->MargeTexte());
}

QPoint TGraphicOnglet::PositionTexte() const {
  return TGeometrieOnglets::PositionTexteAffichages(Controle()->MargeTexte(), height(),
                                                    QFontMetrics(PoliceTexte()).height(), NombreAffichages(),
                                                    CourantDisponible());
}

// client tells which coordinates the point is in: the tab's own when true, the screen's when
// false.
bool TGraphicOnglet::PointDansOnglet(const QPoint& point, bool client) const {
  if (!EstCourant()) return TGraphicTab::PointDansOnglet(point, client);
  return QRect(0, 0, LargeurTexte(Texte()), height()).contains(client ? point : mapFromGlobal(point));
}

// The 5 rows just below the tab belong to the menu zone. PositionMenu opens the menu at row height
// + 5, so the mouse crosses from tab to menu without a gap.
bool TGraphicOnglet::PointDansZoneMenu(const QPoint& pointEcran) const {
  return QRect(0, height(), width(), 5).contains(mapFromGlobal(pointEcran));
}

TColor TGraphicOnglet::CouleurSurvol() const { return Controle()->CouleurNonSelectionne; }

QPoint TGraphicOnglet::PositionMenu() const { return mapToGlobal(QPoint(0, height() + 5)); }

QRegion TGraphicOnglet::CreerRegion() const {
  return TGeometrieOnglets::RegionOngletAffichages(width(), height(), Controle()->RayonCourbure());
}

void TGraphicOnglet::paintEvent(QPaintEvent* evenement) {
  TGraphicTab::paintEvent(evenement);
  TJeuxCouleurs jeu;
  TBRControleOngletsEtAffichages* barre = Barre();
  if (!barre->JeuCouleurs(jeu)) return;
  QPainter peintre(this);
  const QRect bordGauche(0, 0, 2, height());
  if (EstCourant()) {
    if (barre->BoutonsEnAttente()) return;
    if (!Disponible()) peintre.fillRect(bordGauche, CouleurQt(jeu.CouleurFoncee));
    if (TBRFlatBoutonImageOptim* bouton = barre->BoutonBas()) {
      // The button is a child of the bar, so its position is brought back to the tab's: a button
      // at x 90 over a tab at x 20 is drawn at 70.
      const QRect dansOnglet(bouton->geometry().translated(-pos()));
      peintre.fillRect(TGeometrieOnglets::FondBoutonDansOnglet(dansOnglet, height()), CouleurQt(jeu.CouleurLight));
    }
    return;
  }
  const QColor couleurMarqueur = CouleurQt(Disponible() ? jeu.CouleurFoncee : jeu.CouleurLegere);
  for (const QRect& marqueur : TGeometrieOnglets::Marqueurs(Controle()->MargeTexte(), height(), NombreAffichages()))
    peintre.fillRect(marqueur, couleurMarqueur);
  if (ObjetAffichage()->GetPositionVisible() == 0) return;
  // The visible object just before this one.
  const TCollectionAffichage* collection = ObjetAffichage()->Collection();
  const TObjetAffichage* precedent = nullptr;
  for (int i = ObjetAffichage()->GetPosition() - 1; i >= 0 && !precedent; --i)
    if (collection->GetItemFromIndex(i)->Visible()) precedent = collection->GetItemFromIndex(i);
  // The line is left out next to a current, active tab and drawn in the other cases, a null
  // precedent included.
  if (!(precedent && precedent->EstCourant() && precedent->Actif()))
    peintre.fillRect(bordGauche, CouleurQt(jeu.CouleurFoncee));
}

// ---- Bar ----

TBRControleOngletsEtAffichages::TBRControleOngletsEtAffichages(QWidget* parent)
    : TBRControleCollectionAffichage(parent) {
  InitialiserCouleurs();
  FParametres.Chevauchement = 0;
  FParametres.MargeTexte = 6;
  FParametres.RayonCourbure = 5;
  TBRControleOngletsEtAffichages::SetHauteurOnglet(21);
  FTimerPlacement.setSingleShot(true);
  connect(&FTimerPlacement, &QTimer::timeout, this, &TBRControleOngletsEtAffichages::EtapePlacement);
}

TBRControleOngletsEtAffichages::~TBRControleOngletsEtAffichages() {
  // Destroyed in the middle of a placement, the bar must lower the common flag, or no bar could
  // activate a tab again.
  if (FPlacementPropre) PlacementGlobal() = false;
}

void TBRControleOngletsEtAffichages::InitialiserCouleurs() {
  CouleurPolice = clBlack;
  CouleurPoliceCourant = clWhite;
  CouleurPoliceInactif = 0x808080;
  CouleurPoliceSurvol = clBlack;
}

void TBRControleOngletsEtAffichages::SetHauteurOnglet(int valeur) {
  TBRControleCollectionAffichage::SetHauteurOnglet(valeur);
  resize(width(), height() + 15);
}

void TBRControleOngletsEtAffichages::SetOnglets(TOnglets* onglets) {
  // Set before JeuCouleurs, which reads it. A null argument or an owner that is not a work group
  // gives null, and the colours then stay as they were.
  FGroupeDeTravail = onglets ? dynamic_cast<TGroupeDeTravail*>(onglets->Owner()) : nullptr;
  TJeuxCouleurs jeu;
  if (JeuCouleurs(jeu)) {
    CouleurPoliceInactif = jeu.CouleurLegere;
    SetColor(jeu.CouleurMoyen1);
    CouleurNonSelectionne = jeu.CouleurMoyen1;
  }
  SetCollection(onglets);
}

TOnglets* TBRControleOngletsEtAffichages::GetOnglets() const { return dynamic_cast<TOnglets*>(CollectionAffichee()); }

bool TBRControleOngletsEtAffichages::JeuCouleurs(TJeuxCouleurs& jeu) const {
  if (!FGroupeDeTravail) return false;
  FGroupeDeTravail->GetJeuxCouleurs(jeu);
  return true;
}

TGraphicTab* TBRControleOngletsEtAffichages::CreerGraphique(TObjetAffichage* objet) {
  return new TGraphicOnglet(this, objet);
}

TGraphicOnglet* TBRControleOngletsEtAffichages::OngletCourant() const {
  if (!CollectionAffichee()) return nullptr;
  return static_cast<TGraphicOnglet*>(GetGraphicsObjetAffichage(CollectionAffichee()->ObjetAffichageCourant()));
}

TBRFlatBoutonImageOptim* TBRControleOngletsEtAffichages::BoutonBas() const {
  for (TBRFlatBoutonImageOptim* bouton : FBoutons)
    if (bouton->Down() && bouton->isVisible()) return bouton;
  return nullptr;
}

bool TBRControleOngletsEtAffichages::DemanderActivation(TGraphicTab* onglet) {
  if (PlacementEnCours()) return false;
  return TBRControleCollectionAffichage::DemanderActivation(onglet);
}

void TBRControleOngletsEtAffichages::PageActivee(TGraphicTab* onglet, bool initial) {
  TBRControleCollectionAffichage::PageActivee(onglet, initial);
  // Raised before the repaint, so neither paint method draws for a button that is about to go;
  // PlacerBouton lowers it when the new pressed button arrives.
  FBoutonsEnAttente = true;
  for (TBRFlatBoutonImageOptim* bouton : FBoutons) bouton->hide();
  update();
  auto* objet = dynamic_cast<TOnglet*>(onglet->ObjetAffichage());
  TAffichages* affichages = objet ? objet->GetAffichages() : nullptr;
  // The listener is called before the new buttons exist, while the old ones are only hidden. It
  // gets null when the object is no TOnglet or has no displays.
  if (OnAffichageActivate) OnAffichageActivate(this, affichages ? affichages->AffichageCourant() : nullptr);
  CreerBoutons(static_cast<TGraphicOnglet*>(onglet), initial);
}

void TBRControleOngletsEtAffichages::LibererBoutons() {
  // A placement under way ends with its buttons.
  FTimerPlacement.stop();
  FOngletPlace = nullptr;
  if (FPlacementPropre) {
    PlacementGlobal() = false;
    FPlacementPropre = false;
  }
  FBoutonSurvole = nullptr;
  for (TBRFlatBoutonImageOptim* bouton : FBoutons) {
    bouton->hide();
    // Deletion waits for the event loop, so a button whose own click handler is still running
    // stays valid until it returns; hiding it makes it vanish at once.
    bouton->deleteLater();
  }
  FBoutons.clear();
}

void TBRControleOngletsEtAffichages::CreerBoutons(TGraphicOnglet* onglet, bool immediat) {
  LibererBoutons();
  update();
  if (!onglet) return;
  auto* objet = dynamic_cast<TOnglet*>(onglet->ObjetAffichage());
  TAffichages* affichages = objet ? objet->GetAffichages() : nullptr;
  if (!affichages) return;
  for (int i = 0; i < affichages->Nombre(); ++i) {
    TAffichage* affichage = affichages->GetItemFromIndex(i);
    if (!affichage->Visible()) continue;
    auto* bouton = new TBRFlatBoutonImageOptim(this);
    bouton->hide();
    bouton->SetTransparent(affichage->Transparent);
    bouton->SetTransparentColor(affichage->CouleurTransparente);
    bouton->SetImage(affichage->Image ? &*affichage->Image : nullptr);
    // Parked left of the bar, out of sight, with its final y: PlacerBouton changes x only.
    bouton->move(-20, TGeometrieOnglets::HautBouton(onglet->y(), onglet->height(), bouton->height()));
    bouton->setToolTip(affichage->Hint);
    bouton->SetGroupIndex(1);
    bouton->SetDown(affichage->EstCourant());
    // The index counts hidden displays too, so ClicBouton can hand it back to GetItemFromIndex:
    // with the second of three hidden, the buttons carry 0 and 2.
    bouton->Tag = i;
    bouton->setObjectName(affichage->ID());
    bouton->OnClick = [this, bouton](QObject*) { ClicBouton(bouton); };
    bouton->OnMouseEnter = [this, bouton](QObject*) { EntreeBouton(bouton); };
    bouton->OnMouseLeave = [this](QObject*) { SortieBouton(); };
    FBoutons.push_back(bouton);
  }
  PlacerBoutons(onglet, immediat);
}

void TBRControleOngletsEtAffichages::PlacerBoutons(TGraphicOnglet* onglet, bool immediat) {
  // A refused placement leaves freshly made buttons hidden; this is how a disabled bar or tab
  // shows none.
  if (PlacementEnCours() || !isEnabled() || !onglet || !onglet->isEnabled()) return;
  PlacementGlobal() = true;
  FPlacementPropre = true;
  FOngletPlace = onglet;
  std::vector<int> largeurs;
  for (TBRFlatBoutonImageOptim* bouton : FBoutons) largeurs.push_back(bouton->width());
  FGauches = TGeometrieOnglets::GauchesBoutons(onglet->x(), onglet->LargeurTexte(onglet->Texte()), largeurs);
  FProchain = 0;
  if (immediat) {
    for (size_t i = 0; i < FBoutons.size(); ++i) PlacerBouton(i);
    TerminerPlacement();
  } else {
    FTimerPlacement.start(DelaiPlacement);
  }
}

void TBRControleOngletsEtAffichages::PlacerBouton(size_t index) {
  TBRFlatBoutonImageOptim* bouton = FBoutons[index];
  bouton->move(FGauches[index], bouton->y());
  bouton->raise();
  bouton->show();
  bouton->setEnabled(FOngletPlace->isEnabled());
  // The tab paints the ground under its pressed button, so it must be repainted when that button
  // lands.
  if (bouton->Down()) {
    FBoutonsEnAttente = false;
    FOngletPlace->update();
  }
  update();
}

void TBRControleOngletsEtAffichages::EtapePlacement() {
  // The tab may have been deleted between two ticks; its QPointer is then null and the placement
  // ends, which frees the lock.
  if (FProchain >= FBoutons.size() || !FOngletPlace) return TerminerPlacement();
  PlacerBouton(FProchain++);
  // Three buttons at 10 ms take three ticks; the last one ends the placement itself.
  if (FProchain < FBoutons.size()) FTimerPlacement.start(DelaiPlacement);
  else TerminerPlacement();
}

void TBRControleOngletsEtAffichages::TerminerPlacement() {
  FTimerPlacement.stop();
  FOngletPlace = nullptr;
  update();
  if (FPlacementPropre) PlacementGlobal() = false;
  FPlacementPropre = false;
}

void TBRControleOngletsEtAffichages::ClicBouton(TBRFlatBoutonImageOptim* bouton) {
  auto* onglet = CollectionAffichee() ? dynamic_cast<TOnglet*>(CollectionAffichee()->ObjetAffichageCourant()) : nullptr;
  TAffichages* affichages = onglet ? onglet->GetAffichages() : nullptr;
  TAffichage* affichage = affichages ? affichages->GetItemFromIndex(bouton->Tag) : nullptr;
  if (!affichage) return;
  bool permis = !PlacementEnCours();
  if (permis && OnQueryPageActivate) OnQueryPageActivate(this, affichage, permis);
  // Activating a display may lead to the bar's destruction; moi turns null in that case, and it is
  // tested before members are used again.
  const QPointer<TBRControleOngletsEtAffichages> moi(this);
  if (permis && affichage->Activer(false, true)) {
    if (moi && OnAffichageActivate) OnAffichageActivate(this, affichage);
  } else if (moi) {
    // The current display's button goes down again.
    const TAffichage* courant = affichages->AffichageCourant();
    for (TBRFlatBoutonImageOptim* autre : FBoutons)
      if (courant && autre->Tag == courant->GetPosition()) autre->SetDown(true);
  }
  if (!moi) return;
  FBoutonSurvole = nullptr;
  update();
}

void TBRControleOngletsEtAffichages::EntreeBouton(TBRFlatBoutonImageOptim* bouton) {
  // A pressed button already has its pointer. For the others only the bottom 10 rows change, since
  // the triangle lies there.
  if (bouton->Down()) return;
  FBoutonSurvole = bouton;
  update(QRect(bouton->x(), height() - 10, bouton->width(), 10));
}

void TBRControleOngletsEtAffichages::SortieBouton() {
  if (FBoutonSurvole) update(QRect(FBoutonSurvole->x(), height() - 10, FBoutonSurvole->width(), 10));
  FBoutonSurvole = nullptr;
}

void TBRControleOngletsEtAffichages::Vider() {
  LibererBoutons();
  TBRControleCollectionAffichage::Vider();
}

void TBRControleOngletsEtAffichages::OrdonnerPlans() {
  TBRControleCollectionAffichage::OrdonnerPlans();
  // Raised last, so the buttons end up above what the base call has stacked.
  for (TBRFlatBoutonImageOptim* bouton : FBoutons) bouton->raise();
}

void TBRControleOngletsEtAffichages::Actualiser(bool garderStructure) {
  TBRControleCollectionAffichage::Actualiser(garderStructure);
  if (CollectionAffichee() && CollectionAffichee()->ObjetAffichageCourant()) PlacerBoutons(OngletCourant(), true);
}

// The buttons start after the caption, so a new caption width moves them.
void TBRControleOngletsEtAffichages::LibellesModifies() { PlacerBoutons(OngletCourant(), true); }

// Disabling rebuilds the buttons but PlacerBoutons then refuses, so they stay hidden; enabling
// builds and places them at once.
void TBRControleOngletsEtAffichages::EnabledModifie() {
  TBRControleCollectionAffichage::EnabledModifie();
  CreerBoutons(OngletCourant(), true);
}

void TBRControleOngletsEtAffichages::paintEvent(QPaintEvent* evenement) {
  TBRControleCollectionAffichage::paintEvent(evenement);
  TJeuxCouleurs jeu;
  if (!JeuCouleurs(jeu)) return;
  QPainter peintre(this);
  const int h = height();
  // With a height of 36, the dark band fills rows 21 to 35 and the light one covers it from row
  // 26, which leaves a dark strip 5 rows high.
  peintre.setClipRegion(TGeometrieOnglets::Bande(width(), h, h - 15));
  peintre.fillRect(rect(), CouleurQt(jeu.CouleurSombre));
  peintre.setClipRegion(TGeometrieOnglets::Bande(width(), h, h - 10));
  peintre.fillRect(rect(), CouleurQt(jeu.CouleurLight));
  peintre.setClipping(false);
  if (FBoutonsEnAttente) return;
  peintre.setPen(Qt::NoPen);
  peintre.setBrush(CouleurQt(jeu.CouleurFoncee));
  if (TBRFlatBoutonImageOptim* bouton = BoutonBas()) {
    // Cuts through the dark strip, joining the tab's light ground to the band below.
    peintre.fillRect(TGeometrieOnglets::FondBoutonBande(bouton->geometry(), h), CouleurQt(jeu.CouleurLight));
    peintre.drawPolygon(TGeometrieOnglets::Triangle(bouton->geometry(), h));
  }
  if (FBoutonSurvole) peintre.drawPolygon(TGeometrieOnglets::Triangle(FBoutonSurvole->geometry(), h));
}
