/*
 * Lays out a frameless dialogue box by hand: a title band, a panel holding the content frame, and
 * a row of buttons below. Sizes go from the inside out: AjusterTaille takes the frame's size,
 * SetClientWidth and SetClientHeight add what surrounds it, and Resize then places the children;
 * flags keep these steps from re-entering each other. Initialiser must run first, as Resize does
 * nothing before it. A button, Escape or the band's close button records the choice and closes the
 * box; the hide event ends the wait in ShowModal, which turns the choice into its result. The
 * skinned box swaps the band and follows window activation.
 */
#include "controls/dialogues/BoiteDeDialogue.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <limits>

#include "controls/aide/MonsieurFiche.h"
#include "controls/boutons/BRbsSkinButton.h"
#include "controls/boutons/EtatBoutonSkin.h"
#include "controls/skin/BRbsSkinData.h"
#include "foundation/application/AttenteImbriquee.h"

namespace {

constexpr const char* TexteInutilise = "Inutilisé";
constexpr int EcartTitre = 4;
constexpr int EcartRangee = 4;
constexpr int MargeBasRangee = 12;

}  // namespace

// One hook shared by all boxes, returned by reference so that a caller can assign it. ShowModal
// runs it once the box is displayed.
std::function<void(TBRCustomBoiteDeDialogue*)>& TBRCustomBoiteDeDialogue::CrochetAffichageModal() {
  static std::function<void(TBRCustomBoiteDeDialogue*)> crochet;
  return crochet;
}

TBRCustomBoiteDeDialogue::TBRCustomBoiteDeDialogue(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      TImplementeArrondissable(this),
      TImplementeSkinnable<TBRCustomSkinnable>(this) {}

TBRCustomBoiteDeDialogue::~TBRCustomBoiteDeDialogue() {
  // The mark comes first, then the end of any modal wait, before the children go. A ShowModal
  // still waiting then finds its QPointer null and returns 0 without touching the members.
  setProperty(ProprieteEnDestruction, true);
  if (FAttenteModale) FAttenteModale->Terminer();
  delete FCadre.data();
  LibererBoutons();
  delete FPanelBoutons.data();
}

void TBRCustomBoiteDeDialogue::Initialiser(TBRBDBoutons boutons, const QString& caption,
                                           const TClasseCadre& classeCadre, const TGraphique* image,
                                           TBRbsSkinData* skinData) {
  FCalculHauteur = FCalculLargeur = false;
  SetRayonCourbure(8);
  ReglerContourFenetre(CouleurFonceeBoite);
  // No skin callback during the set-up: it is put back after SetBRSkinData below, so that call
  // cannot reach InitialiserSkin through it while the box is half built.
  SetOnInitialiseSkinData(nullptr);
  resize(424, 211);
  setFocusPolicy(Qt::StrongFocus);

  FAvecTitre = true;
  FIdentifiantAide.clear();
  FPanelTitre = CreerPanelTitre();
  FPanelTitre->setObjectName(QStringLiteral("_BarreDeTitre"));
  FPanelTitre->installEventFilter(this);
  FPanelTitre->SurHauteurChange = [this](QObject*, int ancienne, int nouvelle) {
    // Outside a layout of the box: the content keeps its height.
    if (FEnResize || !FInitialise) return;
    resize(width(), height() + nouvelle - ancienne);
    // Called directly because Qt holds back the resize event of a hidden widget until it is shown;
    // on a visible box the event has already done the layout and this repeats it.
    Resize();
  };
  FPanelTitre->show();

  FPanelArrondi = new TBRCustomPanelArrondi(this);
  FPanelArrondi->setObjectName(QStringLiteral("PanelArrondi"));
  FPanelArrondi->SetParentRayonCourbure(false);
  FPanelArrondi->SetParentCoinsArrondis(false);
  FPanelArrondi->SetCoinsArrondis(TCoinsArrondis());
  FPanelArrondi->SetColor(std::nullopt);
  FPanelArrondi->show();

  SetCouleurBoite(CouleurClaireBoite);
  FPanelTitre->SetCaption(caption);

  FBoutons = TBRBDBoutons();
  FBoutonChoisi = BRBAucun;
  FLargeursBoutons.fill(0);
  FBoutonsActifs.fill(true);
  FBoutonsActifs[BRBAucun] = false;
  FOnBoutonClick.fill(nullptr);
  FLibellesBoutons = ChargerLibellesBoutons();

  // Without its row the box still works: the pointer goes back to null, and the size, layout and
  // button methods test it before use.
  try {
    FPanelBoutons = new QWidget(this);
    FPanelBoutons->setObjectName(QStringLiteral("PanelBoutons"));
    FPanelBoutons->show();
  } catch (...) {
    delete FPanelBoutons.data();
    FPanelBoutons = nullptr;
  }
  // Until this is set, Resize returns at once, so the steps above trigger no layout with children
  // still to be created.
  FInitialise = true;
  Resize();

  if (skinData) {
    SetBRSkinData(skinData);
    AjusterBoutons();
  }
  SetOnInitialiseSkinData([this](TBRbsSkinData* d) { InitialiserSkin(d); });
  // Both branches reach AjusterBoutons, SetBoutons by way of CreerBoutons. In the same way both
  // frame branches below reach AjusterTaille, so the box has its size whatever was passed.
  if (!boutons.EstVide()) SetBoutons(boutons);
  else AjusterBoutons();
  if (image) SetImage(image);
  if (classeCadre) SetClassOfCadre(classeCadre);
  else AjusterTaille();
  Resize();
}

TBRCustomPanelTitre* TBRCustomBoiteDeDialogue::CreerPanelTitre() {
  auto* bandeau = TBRPanelTitre::CreerBandeauFenetre(this, CouleurFonceeBoite);
  ReglerPanelTitre(bandeau);
  return bandeau;
}

// Settings common to the plain band and the skinned one. The handlers go through the box, so
// events assigned to it after this call are still the ones used.
void TBRCustomBoiteDeDialogue::ReglerPanelTitre(TBRCustomPanelTitre* bandeau) {
  bandeau->SetBoutonAide(false);
  bandeau->SetOnClick(btAide, [this](QObject*) { AideTitre(); });
  bandeau->SetBoutonFermer(true);
  bandeau->SetOnClick(btFermer, [this](QObject*) { FermerTitre(); });
  bandeau->SetBoutonConfiguration(false);
  bandeau->SetOnClick(btConfiguration, [this](QObject*) {
    if (OnBoutonConfigutationTitreClick) OnBoutonConfigutationTitreClick(this);
  });
  bandeau->SetImage(nullptr);
  bandeau->SetParentRayonCourbure(true);
  bandeau->SetParentCoinsArrondis(true);
  bandeau->SetVertAutoSize(true);
  bandeau->SetVerticalAlignment(taVerticalCenter);
  bandeau->SetBasculeCours(false);
  bandeau->SetDegrade(false);
}

void TBRCustomBoiteDeDialogue::InitialiserSkin(TBRbsSkinData*) { AjusterBoutons(); }

bool TBRCustomBoiteDeDialogue::AvecSkinData() { return GetBRSkinData() != nullptr; }

// Sizes.

void TBRCustomBoiteDeDialogue::AjusterClientRect(QRect& r) const {
  if (FPanelTitre && FAvecTitre) r.setTop(r.top() + FPanelTitre->height() + EcartTitre);
  if (FPanelBoutons && !FBoutons.EstVide()) {
    // The row costs its height plus a gap of 4, but the gap is taken at the top of the content and
    // only the height at the bottom. ClientHeight and SetClientHeight count the same total; the
    // three have to change together.
    r.setTop(r.top() + EcartRangee);
    r.setBottom(r.bottom() - FPanelBoutons->height());
  }
}

int TBRCustomBoiteDeDialogue::ClientHeight() const {
  int h = FormClientHeight();
  if (FPanelTitre && FAvecTitre) h -= FPanelTitre->height() + EcartTitre;
  if (FPanelBoutons && !FBoutons.EstVide()) h -= FPanelBoutons->height() + EcartRangee;
  if (FPanelArrondi && FPanelArrondi->GetCoinsArrondis()) h -= 2 * FBorderWidthContenu;
  return h;
}

// Adds back what ClientHeight takes off. With a band of 30, no buttons and square corners, a
// content height of 100 gives 100 + 30 + 4 = 134, plus the box border twice. The flag makes Resize
// ignore the resize event this causes, so the caller must lay out the children afterwards. The old
// flag value is restored so that nested calls stay blocked.
void TBRCustomBoiteDeDialogue::SetClientHeight(int hauteur) {
  const bool avant = std::exchange(FCalculHauteur, true);
  int h = hauteur;
  if (FPanelTitre && FAvecTitre) h += FPanelTitre->height() + EcartTitre;
  if (FPanelBoutons && !FBoutons.EstVide()) h += FPanelBoutons->height() + EcartRangee;
  if (FPanelArrondi && FPanelArrondi->GetCoinsArrondis()) h += 2 * FBorderWidthContenu;
  resize(width(), h + 2 * BordureBoite);
  FCalculHauteur = avant;
}

int TBRCustomBoiteDeDialogue::ClientWidth() const {
  int w = FormClientWidth();
  if (FPanelArrondi && FPanelArrondi->GetCoinsArrondis()) w -= 2 * FBorderWidthContenu;
  return w;
}

void TBRCustomBoiteDeDialogue::SetClientWidth(int largeur) {
  const bool avant = std::exchange(FCalculLargeur, true);
  int w = largeur;
  if (FPanelArrondi && FPanelArrondi->GetCoinsArrondis()) w += 2 * FBorderWidthContenu;
  // The minimum comes from AjusterBoutons, so a frame narrower than the button row still gets a
  // box wide enough for the row.
  resize(std::max(w + 2 * BordureBoite, minimumWidth()), height());
  FCalculLargeur = avant;
}

QString TBRCustomBoiteDeDialogue::Color() const { return QString::fromUtf8(TexteInutilise); }

void TBRCustomBoiteDeDialogue::SetCouleurBoite(TColor couleur) {
  // paintEvent fills from this field; the palette passes the colour on to children that inherit
  // it.
  FCouleur = couleur;
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, CouleurQt(couleur));
  setPalette(palette);
  InvalidateNC();
  update();
}

// A negative width counts as 0. The box keeps its size, so the frame alone gives up or takes the
// room.
void TBRCustomBoiteDeDialogue::SetBorderWidthContenu(int largeur) {
  FBorderWidthContenu = std::max(0, largeur);
  PlacerContenu();
}

void TBRCustomBoiteDeDialogue::SetAvecTitre(bool valeur) {
  if (valeur == FAvecTitre) return;
  FAvecTitre = valeur;
  if (FPanelTitre) FPanelTitre->setVisible(valeur);
  Resize();
}

// The frame's present size decides the size of the box. Both dimensions are set before Resize
// runs, so no layout is made with the new width and the old height.
void TBRCustomBoiteDeDialogue::AjusterTaille() {
  if (FCadre) {
    const QSize taille = FCadre->size();
    SetClientWidth(taille.width());
    SetClientHeight(taille.height());
  } else {
    SetClientWidth(LargeurSansCadre);
    SetClientHeight(HauteurSansCadre);
  }
  Resize();
}

void TBRCustomBoiteDeDialogue::Resize() {
  // The resizes made below, and those of SetClientWidth and SetClientHeight, send resize events
  // that lead back here; the flags stop that recursion.
  if (!FInitialise || FCalculHauteur || FCalculLargeur || FEnResize) return;
  const bool avant = std::exchange(FEnResize, true);
  SetMAJRegion(true);
  // Read before the band lays itself out, since its height may change there. Giving the same
  // content height back afterwards moves the difference to the box: if the band goes from 25 to
  // 31, the box grows by 6. The band's own height callback does nothing meanwhile, because
  // FEnResize is set.
  const int h = ClientHeight();
  if (FPanelTitre && FAvecTitre) {
    FPanelTitre->setGeometry(BordureBoite, BordureBoite, FormClientWidth(), FPanelTitre->height());
    FPanelTitre->MettreEnPage();
    SetClientHeight(h);
  }
  if (FPanelBoutons && !FBoutons.EstVide()) {
    // The height is read after the correction above, so the row follows the new bottom edge. For a
    // box of 211 and a row of 40, the top is 211 - 40 - 12 = 159, plus the border.
    FPanelBoutons->setGeometry(BordureBoite, BordureBoite + height() - FPanelBoutons->height() - MargeBasRangee,
                               FormClientWidth(), FPanelBoutons->height());
    PlacerBoutons();  // the buttons keep to the panel's right edge
  }
  PlacerContenu();
  InvalidateNC();
  update();
  FEnResize = avant;
}

void TBRCustomBoiteDeDialogue::PlacerContenu() {
  if (!FPanelArrondi) return;
  QRect r(BordureBoite, BordureBoite, FormClientWidth(), FormClientHeight());
  AjusterClientRect(r);
  FPanelArrondi->setGeometry(r);
  const int m = FBorderWidthContenu;
  // The frame is a child of the panel, so its rectangle starts at (0, 0) and not at the panel's
  // place in the box. With a margin of 3, a panel of 400 x 150 gives a frame of 394 x 144 at (3,
  // 3).
  if (FCadre) FCadre->setGeometry(QRect(QPoint(0, 0), r.size()).adjusted(m, m, -m, -m));
}

// Frame.

const char* TBRCustomBoiteDeDialogue::ClassOfCadre() const { return FCadre ? FCadre->ClassName() : nullptr; }

// The old frame goes first and the box takes its frameless size, which is also what remains if the
// class is empty or the creation throws. The new frame is recorded only once attached to the
// panel, and the second AjusterTaille then reads its size.
void TBRCustomBoiteDeDialogue::SetClassOfCadre(const TClasseCadre& classe) {
  delete FCadre.data();
  FCadre = nullptr;
  AjusterTaille();
  if (!classe) return;
  TBRCustomFrame* cadre = classe.Creer(FPanelArrondi);
  cadre->SetParent(FPanelArrondi);
  FCadre = cadre;
  AjusterTaille();
  cadre->show();
  PlacerContenu();
}

// Band.

QString TBRCustomBoiteDeDialogue::Caption() const { return FPanelTitre ? FPanelTitre->Caption() : QString(); }

void TBRCustomBoiteDeDialogue::SetCaption(const QString& caption) {
  if (FPanelTitre) FPanelTitre->SetCaption(caption);
  setWindowTitle(caption);
  // A new caption may change the height of the band, so the box is laid out again.
  Resize();
}

bool TBRCustomBoiteDeDialogue::Aide() const { return FPanelTitre && FPanelTitre->BoutonAide(); }
void TBRCustomBoiteDeDialogue::SetAide(bool valeur) {
  if (FPanelTitre) FPanelTitre->SetBoutonAide(valeur);
}
bool TBRCustomBoiteDeDialogue::Configuration() const { return FPanelTitre && FPanelTitre->BoutonConfiguration(); }
void TBRCustomBoiteDeDialogue::SetConfiguration(bool valeur) {
  if (FPanelTitre) FPanelTitre->SetBoutonConfiguration(valeur);
}
bool TBRCustomBoiteDeDialogue::BoutonFermerTitre() const { return FPanelTitre && FPanelTitre->BoutonFermer(); }
void TBRCustomBoiteDeDialogue::SetBoutonFermerTitre(bool valeur) {
  if (FPanelTitre) FPanelTitre->SetBoutonFermer(valeur);
}
void TBRCustomBoiteDeDialogue::SetImage(const TGraphique* image) {
  if (FPanelTitre) FPanelTitre->SetImage(image);
  Resize();
}

TBRFlatBoutonImage* TBRCustomBoiteDeDialogue::GetBoutonPersoTitre(const QString& nom) const {
  return FPanelTitre ? FPanelTitre->GetBoutonPerso(nom) : nullptr;
}
void TBRCustomBoiteDeDialogue::AjouterBoutonTitre(int position, const QString& nom) {
  if (FPanelTitre) FPanelTitre->AjouterBoutonPerso(position, nom);
}
void TBRCustomBoiteDeDialogue::SupprimerBoutonTitre(const QString& nom) {
  if (FPanelTitre) FPanelTitre->SupprimerBoutonPerso(nom);
}

void TBRCustomBoiteDeDialogue::AideTitre() {
  // The help card needs the help button, an identifier and the service all together; if one is
  // missing, the click goes to the box's own event.
  if (Aide() && !FIdentifiantAide.isEmpty())
    if (const IPtr<IMonsieurFiche> service = ServiceMonsieurFiche()) {
      service->AfficherFiche(FIdentifiantAide);
      return;
    }
  if (OnBoutonAideTitreClick) OnBoutonAideTitreClick(this);
}

void TBRCustomBoiteDeDialogue::FermerTitre() {
  // Recorded before the handler runs, so the answer is already right if the handler closes the box
  // itself. The handler may also destroy the box, hence the guard before close().
  FBoutonChoisi = ReponseEchappement(FBoutons);
  QPointer<TBRCustomBoiteDeDialogue> garde(this);
  if (OnBoutonFermerTitreClick) OnBoutonFermerTitreClick(this);
  if (garde) close();
}

// Gives the same answer as the band's close button, but without calling OnBoutonFermerTitreClick.
void TBRCustomBoiteDeDialogue::Echappement() {
  FBoutonChoisi = ReponseEchappement(FBoutons);
  close();
}

// Button row.

void TBRCustomBoiteDeDialogue::LibererBoutons() {
  for (QPointer<TBRbsSkinButton>& b : FTabBoutons) {
    delete b.data();
    b = nullptr;
  }
}

// The set is rebuilt from the valid button numbers only. Widths and widgets start afresh, while
// the click handlers and enabled states are kept for the new buttons.
void TBRCustomBoiteDeDialogue::SetBoutons(TBRBDBoutons boutons) {
  FBoutons = TBRBDBoutons();
  FLargeursBoutons.fill(0);
  LibererBoutons();
  for (int b = BRBYes; b <= BRBExporter; ++b)
    if (boutons.Contient(TBRBDBouton(b))) FBoutons.Ajouter(TBRBDBouton(b));
  CreerBoutons();
}

TBRbsSkinButton* TBRCustomBoiteDeDialogue::Bouton(TBRBDBouton bouton) const {
  return bouton > BRBAucun && bouton <= BRBExporter ? FTabBoutons[size_t(bouton)].data() : nullptr;
}

int TBRCustomBoiteDeDialogue::LargeurBouton(TBRBDBouton bouton) const {
  return bouton > BRBAucun && bouton <= BRBExporter ? FLargeursBoutons[size_t(bouton)] : 0;
}

QString TBRCustomBoiteDeDialogue::LibelleBouton(TBRBDBouton bouton) const {
  return bouton > BRBAucun && bouton <= BRBExporter ? FLibellesBoutons[size_t(bouton)] : QString();
}

void TBRCustomBoiteDeDialogue::CreerBoutons() {
  // Asked relative to the box, so a row hidden only because the box is not yet on screen still
  // counts as visible and is shown again at the end.
  const bool visible = FPanelBoutons && FPanelBoutons->isVisibleTo(this);
  if (FPanelBoutons) FPanelBoutons->hide();
  for (int b = BRBExporter; b >= BRBYes; --b) CreerBouton(TBRBDBouton(b));
  // The buttons were created from last to first and Qt's focus chain follows creation, so Tab
  // order is set again in ascending order.
  QWidget* precedent = nullptr;
  for (int b = BRBYes; b <= BRBExporter; ++b) {
    if (TBRbsSkinButton* bouton = FTabBoutons[size_t(b)]) {
      if (precedent) setTabOrder(precedent, bouton);
      precedent = bouton;
    }
  }
  AjusterBoutons();
  if (FPanelBoutons && visible) FPanelBoutons->show();
}

TBRbsSkinButton* TBRCustomBoiteDeDialogue::CreerBoutonStandard(TBRBDBouton bouton) {
  auto* b = new TBRbsSkinButton(FPanelBoutons);
  b->setObjectName(QStringLiteral("BoutonDialogue%1").arg(int(bouton)));
  b->SetCharteGraphique(false);
  b->SetCaption(FLibellesBoutons[size_t(bouton)]);
  return b;
}

void TBRCustomBoiteDeDialogue::CreerBouton(TBRBDBouton bouton) {
  if (!FPanelBoutons || !FBoutons.Contient(bouton) || bouton == BRBAucun) return;
  TBRbsSkinButton* b = nullptr;
  try {
    b = CreerBoutonStandard(bouton);
    b->setParent(FPanelBoutons);
    // Captures the number and not the widget; CliquerBouton looks the widget up at the time of the
    // click.
    b->OnClick = [this, bouton](QObject*) { CliquerBouton(bouton); };
    b->setEnabled(FBoutonsActifs[size_t(bouton)]);
    const int largeurTexte = TBRRetaillageObjet::LargeurTexteSelonPolice(b->font(), b->Caption());
    const int largeur = TDispositionBoutonSkin::LargeurCharte(largeurTexte, b->Caption().size());
    b->resize(largeur, b->height());
    FLargeursBoutons[size_t(bouton)] = largeur;
    FTabBoutons[size_t(bouton)] = b;
    b->show();
  } catch (...) {
    // A button that fails is dropped from the set with its width, so the layout keeps no place for
    // it and the others go on. When the creation itself threw, b is still null and deleting it
    // does nothing.
    delete b;
    FTabBoutons[size_t(bouton)] = nullptr;
    FLargeursBoutons[size_t(bouton)] = 0;
    FBoutons.Enlever(bouton);
  }
}

void TBRCustomBoiteDeDialogue::AjusterBoutons() {
  if (!FPanelBoutons) {
    setMinimumWidth(0);
    AjusterTaille();
    return;
  }
  const TRangeeBoutons rangee = TMiseEnPageRangee::Dimensionner(FBoutons, FLargeursBoutons, AvecSkinData());
  FPanelBoutons->resize(rangee.LargeurPanneau, rangee.HauteurPanneau);
  // Set before AjusterTaille, whose SetClientWidth reads it. It returns to 0 without buttons, so
  // the box can become narrow again. The buttons are placed last because their positions depend on
  // the final width of the row.
  setMinimumWidth(FBoutons.EstVide() ? 0 : rangee.LargeurMinimaleBoite);
  AjusterTaille();
  PlacerBoutons();
}

// Left edges are worked out from the right edge of the row, or of the content when there is no
// row. Only the horizontal position comes from the layout; the buttons sit at the top of the row.
void TBRCustomBoiteDeDialogue::PlacerBoutons() {
  const int droite = FPanelBoutons ? FPanelBoutons->width() : ClientWidth();
  TRangeeBoutons rangee;
  TMiseEnPageRangee::Placer(rangee, FBoutons, FLargeursBoutons, AvecSkinData(), droite);
  for (int b = BRBYes; b <= BRBExporter; ++b)
    if (TBRbsSkinButton* bouton = FTabBoutons[size_t(b)]; bouton && FBoutons.Contient(TBRBDBouton(b)))
      bouton->move(rangee.Gauche[size_t(b)], 0);
}

bool TBRCustomBoiteDeDialogue::GetBoutonActif(TBRBDBouton bouton) const {
  return bouton > BRBAucun && bouton <= BRBExporter && FBoutonsActifs[size_t(bouton)];
}

void TBRCustomBoiteDeDialogue::SetBoutonActif(TBRBDBouton bouton, bool actif) {
  if (bouton <= BRBAucun || bouton > BRBExporter) return;
  // Kept even when the button does not exist yet: CreerBouton reads it when it makes the widget.
  FBoutonsActifs[size_t(bouton)] = actif;
  for (int b = BRBExporter; b >= BRBYes; --b)
    if (TBRbsSkinButton* existant = FTabBoutons[size_t(b)]) existant->setEnabled(FBoutonsActifs[size_t(b)]);
  update();
}

TNotifyEvent TBRCustomBoiteDeDialogue::GetOnBoutonClick(TBRBDBouton bouton) const {
  return bouton > BRBAucun && bouton <= BRBExporter ? FOnBoutonClick[size_t(bouton)] : TNotifyEvent();
}

void TBRCustomBoiteDeDialogue::SetOnBoutonClick(TBRBDBouton bouton, TNotifyEvent evenement) {
  if (bouton > BRBAucun && bouton <= BRBExporter) FOnBoutonClick[size_t(bouton)] = std::move(evenement);
}

void TBRCustomBoiteDeDialogue::DonnerFocusBouton(TBRBDBouton bouton) {
  if (TBRbsSkinButton* b = Bouton(bouton)) b->setFocus(Qt::OtherFocusReason);
  else if (FPanelBoutons) FPanelBoutons->setFocus(Qt::OtherFocusReason);
}

void TBRCustomBoiteDeDialogue::CliquerBouton(TBRBDBouton bouton) {
  FBoutonChoisi = bouton;
  QPointer<TBRCustomBoiteDeDialogue> garde(this);
  if (FBoutons.Contient(bouton) && FOnBoutonClick[size_t(bouton)]) {
    // Run from a copy, because the handler may replace itself through SetOnBoutonClick or destroy
    // the box. Whatever it does, the box is then asked to close, provided it still exists.
    const TNotifyEvent crochet = FOnBoutonClick[size_t(bouton)];
    crochet(Bouton(bouton));
  }
  if (garde) close();
}

// Showing.

int TBRCustomBoiteDeDialogue::ShowModal() {
  QPointer<TBRCustomBoiteDeDialogue> garde(this);
  TAttenteImbriquee attente;
  // The wait lives on this stack frame, so the pointer must be cleared before returning; hideEvent
  // and the destructor call through it.
  FAttenteModale = &attente;
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
  // Queued, so the hook runs inside the wait below, with the box already shown. Qt drops the call
  // if the box is destroyed first.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (const auto crochet = CrochetAffichageModal(); crochet && isVisible()) crochet(this);
      },
      Qt::QueuedConnection);
  // An OnShow handler may already have closed the box; no further hide event would then come to
  // end the wait.
  if (isVisible()) attente.Attendre(std::numeric_limits<int64_t>::max());
  // The box was destroyed during the wait: no member may be read any more, and 0 is the result.
  if (!garde) return 0;
  FAttenteModale = nullptr;
  if (isVisible()) hide();
  setWindowModality(Qt::NonModal);
  return ResultatModalBouton(FBoutonChoisi);
}

void TBRCustomBoiteDeDialogue::Afficher(bool) { ShowModal(); }

// Events.

void TBRCustomBoiteDeDialogue::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  peintre.fillRect(rect(), CouleurQt(FCouleur));
  AppliquerArrondis(true, &peintre, FRegionFenetre, rect(), true);
}

void TBRCustomBoiteDeDialogue::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  Resize();
}

void TBRCustomBoiteDeDialogue::showEvent(QShowEvent* evenement) {
  QWidget::showEvent(evenement);
  if (OnShow) OnShow(this);
}

void TBRCustomBoiteDeDialogue::hideEvent(QHideEvent* evenement) {
  QWidget::hideEvent(evenement);
  // A spontaneous hide comes from the window system, as when the window is minimised, and must not
  // end the modal wait.
  if (FAttenteModale && !evenement->spontaneous()) FAttenteModale->Terminer();
}

void TBRCustomBoiteDeDialogue::keyPressEvent(QKeyEvent* evenement) {
  if (evenement->key() == Qt::Key_Escape) {
    Echappement();
    return;
  }
  QWidget::keyPressEvent(evenement);
}

void TBRCustomBoiteDeDialogue::CommencerDeplacement(QPoint global) {
  // When the window system takes over the move, FGlissement stays false and the move events are
  // left alone.
  if (QWindow* fenetre = windowHandle(); fenetre && fenetre->startSystemMove()) return;
  // Without a window manager, the box follows the pointer itself.
  FGlissement = true;
  // Distance from the box's corner to the pointer, in screen coordinates, which do not shift as
  // the box moves. Pressed at (500, 300) with the box at (420, 280), it is (80, 20); a pointer at
  // (510, 305) then puts the box at (430, 285).
  FDecalageGlissement = global - pos();
}

void TBRCustomBoiteDeDialogue::mousePressEvent(QMouseEvent* evenement) {
  if (evenement->button() == Qt::LeftButton) {
    CommencerDeplacement(evenement->globalPosition().toPoint());
    return;
  }
  QWidget::mousePressEvent(evenement);
}

void TBRCustomBoiteDeDialogue::mouseMoveEvent(QMouseEvent* evenement) {
  if (FGlissement && (evenement->buttons() & Qt::LeftButton)) {
    move(evenement->globalPosition().toPoint() - FDecalageGlissement);
    return;
  }
  QWidget::mouseMoveEvent(evenement);
}

void TBRCustomBoiteDeDialogue::mouseReleaseEvent(QMouseEvent* evenement) {
  FGlissement = false;
  QWidget::mouseReleaseEvent(evenement);
}

bool TBRCustomBoiteDeDialogue::eventFilter(QObject* objet, QEvent* evenement) {
  const QEvent::Type type = evenement->type();
  // The band receives its own mouse events, so dragging by it is handled here as on the box
  // itself. A press on one of its image buttons is left to that button, and the release ends the
  // drag but still reaches the band.
  if (objet == FPanelTitre &&
      (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)) {
    auto* souris = static_cast<QMouseEvent*>(evenement);
    switch (type) {
      case QEvent::MouseButtonPress:
        if (souris->button() == Qt::LeftButton &&
            !qobject_cast<TBRFlatBoutonImage*>(FPanelTitre->ControleA(souris->position().toPoint()))) {
          CommencerDeplacement(souris->globalPosition().toPoint());
          return true;
        }
        break;
      case QEvent::MouseMove:
        if (FGlissement && (souris->buttons() & Qt::LeftButton)) {
          move(souris->globalPosition().toPoint() - FDecalageGlissement);
          return true;
        }
        break;
      case QEvent::MouseButtonRelease: FGlissement = false; break;
      default: break;
    }
  }
  return QWidget::eventFilter(objet, evenement);
}

// Skinned box.

void TBRCustomSkinBoiteDeDialogue::Initialiser(TBRBDBoutons boutons, const QString& caption,
                                               const TClasseCadre& classeCadre, const TGraphique* image,
                                               TBRbsSkinData* skinData) {
  TBRBoiteDeDialogueGenerale::Initialiser(boutons, caption, classeCadre, image, skinData);
  // The unique connection keeps a second Initialiser from making SuivreActivation run twice per
  // change.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, &TBRCustomSkinBoiteDeDialogue::SuivreActivation,
          Qt::UniqueConnection);
  // The base set-up ran SetBRSkinData with the skin callback cleared, so the colours are applied
  // here explicitly.
  if (skinData) InitialiserSkin(skinData);
  SuivreActivation();
}

TBRCustomPanelTitre* TBRCustomSkinBoiteDeDialogue::CreerPanelTitre() {
  auto* bandeau = new TBRSkinPanelTitreDlg(this);
  ReglerPanelTitre(bandeau);
  QFont police = bandeau->font();
  police.setPointSize(9);
  bandeau->setFont(police);
  return bandeau;
}

// The skin data is read without a test and must not be null. Unlike the base version this does not
// resize the row or the box; it only places the buttons again.
void TBRCustomSkinBoiteDeDialogue::InitialiserSkin(TBRbsSkinData* skinData) {
  SetCouleurBoite(skinData->SkinJeuxCouleurs().CouleurLight);
  GetCouleurBordure()->SetCouleurActive(skinData->SkinJeuxCouleurs().CouleurFoncee);
  PlacerBoutons();
}

void TBRCustomSkinBoiteDeDialogue::SuivreActivation() {
  if (auto* bandeau = dynamic_cast<TBRSkinPanelTitreDlg*>(PanelTitre())) {
    // Both are needed: the window's state reaches here through changeEvent, the application's
    // through the connected signal. The band is touched only on a real change, which spares
    // needless repaints.
    const bool active = isActiveWindow() && QApplication::applicationState() == Qt::ApplicationActive;
    if (bandeau->Active() != active) {
      bandeau->SetActive(active);
      update();
    }
  }
}

void TBRCustomSkinBoiteDeDialogue::changeEvent(QEvent* evenement) {
  TBRBoiteDeDialogueGenerale::changeEvent(evenement);
  if (evenement->type() == QEvent::ActivationChange) SuivreActivation();
}

// The search starts at the parent, so a box passed in is not its own answer, and the nearest
// enclosing box wins. A null control gives null.
TBRCustomBoiteDeDialogue* TrouverBoiteDeDialogue(QWidget* controle) {
  for (QWidget* w = controle ? controle->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto* boite = qobject_cast<TBRCustomBoiteDeDialogue*>(w)) return boite;
  return nullptr;
}
