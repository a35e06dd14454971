/*
 * Wraps an inner list in a panel with its own scroll bars, buttons, counters, sort band and
 * free-zone notice. Changes to the parts shown end in TBRSkinListe::Disposer, which places the
 * children, then the sort cursors, then the bar ranges. Scrolling runs from a bar to the inner
 * list, and SynchroniserPositions brings the resulting position back to the bars unless a thumb is
 * being dragged. Sort choices come from a dragged cursor, a band click or the menu and go through
 * FTris. Colours come from one colour set, applied at construction and again when a skin arrives.
 */
#include "lists/skinliste/SkinListe.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "controls/couleurs/PaletteSysteme.h"

using DispositionSkinListe::EpaisseurPanneau;

TRestaurationVisibilite::TRestaurationVisibilite(QWidget* liste, bool visible)
    : TImplemente(true), FListe(liste), FVisible(visible) {}

// Destroying the marker is what shows the widget again, so the holder decides when that happens by
// releasing it.
TRestaurationVisibilite::~TRestaurationVisibilite() {
  if (FListe && FVisible) FListe->show();
}

// The new text is stored in both modes, but the label follows its width, plus a margin of 10, only
// when autosizing. The side panel is then laid out again because the label's neighbours start
// where it ends.
void TInfosLibelle::SetCaption(const QString& caption) {
  FLabel->setText(caption);
  if (!FAutosize) return;
  FLabel->resize(FLabel->fontMetrics().horizontalAdvance(caption) + 10, FLabel->height());
  if (auto* panneau = qobject_cast<TBRAscenseurListe*>(FLabel->parentWidget())) panneau->Disposer();
}

void TInfosLibelle::SetAutosize(bool valeur) {
  if (valeur == FAutosize) return;
  FAutosize = valeur;
  if (valeur) FLabel->resize(FLabel->fontMetrics().horizontalAdvance(FLabel->text()), FLabel->height());
}

// Refused while autosizing, since the next caption would replace the width anyway.
void TInfosLibelle::SetWidth(int largeur) {
  if (FAutosize) return;
  FLabel->resize(largeur, FLabel->height());
  if (auto* panneau = qobject_cast<TBRAscenseurListe*>(FLabel->parentWidget())) panneau->Disposer();
}

void TInfosLibelle::SetVisible(bool visible) {
  FVisible = visible;
  FLabel->setVisible(visible);
  // The whole list is laid out, not just the side panel: hiding the last visible label can make
  // that panel unnecessary and give its room to the inner list.
  FListeMere->Disposer();
}

// The notice's panel starts hidden, and Actualiser is what shows it once there is a text, a
// request to show it and enough room.
TInfosZoneLibre::TInfosZoneLibre(TBRSkinListe* liste, QWidget* panneau)
    : FListeMere(liste), FPanel(panneau), FLabel(new QLabel(panneau)) {
  QFont arial(QStringLiteral("arial"));
  arial.setPointSize(9);
  arial.setBold(true);
  FLabel->setFont(arial);
  FLabel->setWordWrap(true);
  FLabel->setAlignment(Qt::AlignCenter);
  QPalette p = FLabel->palette();
  p.setColor(QPalette::WindowText, Qt::black);
  FLabel->setPalette(p);
  FPanel->setAutoFillBackground(true);
  FPanel->hide();
}

void TInfosZoneLibre::SetCaption(const QString& caption) {
  if (caption == FLabel->text()) return;
  FLabel->setText(caption);
  Actualiser();
}

void TInfosZoneLibre::SetVisible(bool visible) {
  if (visible == FVisible) return;
  FVisible = visible;
  Actualiser();
}

void TInfosZoneLibre::SetCouleurFond(TColor couleur) {
  FCouleurFond = couleur;
  QPalette p = FPanel->palette();
  p.setColor(QPalette::Window, CouleurQt(couleur));
  FPanel->setPalette(p);
}

void TInfosZoneLibre::Actualiser() {
  // Hiding first means that each early return below leaves the notice hidden.
  FPanel->hide();
  TTesselStringList* liste = FListeMere->Liste();
  if (!FVisible || FLabel->text().isEmpty()) return;
  // One line of text is the least that must fit. ZoneLibre adds 4 to it, which matches the margins
  // of 2 above and below the label.
  const int hauteur = QFontMetrics(FLabel->font()).height();
  const TZoneClient client = liste->ZoneClient();
  const auto zone = DispositionSkinListe::ZoneLibre(liste->Modele(), liste->InfosDessin(),
                                                    QSize(client.Largeur, client.Hauteur), hauteur);
  if (!zone) return;
  // The zone is in the inner list's coordinates while the notice is a child of the outer list,
  // hence the mapping.
  FPanel->setGeometry(QRect(liste->mapTo(FListeMere, zone->topLeft()), zone->size()));
  FLabel->setGeometry(FPanel->rect().adjusted(2, 2, -2, -2));
  FPanel->show();
  // The notice and the inner list are siblings, so it must be on top to be seen.
  FPanel->raise();
}

TBRAscenseurListe::TBRAscenseurListe(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), FBarre(new TBRbsSkinScrollBar(orientation, this)) {
  // Using the bar must not take the keyboard focus from the list.
  FBarre->setFocusPolicy(Qt::NoFocus);
}

void TBRAscenseurListe::SetBarreVisible(bool visible) {
  // The request is remembered apart from the widget's state, so that Necessaire can read it even
  // while the whole side panel is hidden.
  FBarreVisible = visible;
  FBarre->setVisible(visible);
}

namespace {

TBRFlatBoutonImage* NouveauBoutonListe(QWidget* parent, const QString& image, int taillePolice = 0) {
  auto* b = new TBRFlatBoutonImage(parent);
  b->ChargerBitmapRessource(image);
  if (taillePolice > 0) {
    QFont arial(QStringLiteral("arial"));
    arial.setPointSize(taillePolice);
    arial.setBold(true);
    b->setFont(arial);
  }
  // A new child widget counts as hidden until it is shown, and the vertical layout and Necessaire
  // skip hidden buttons.
  b->show();
  return b;
}

}  // namespace

TBRFlatBoutonImage* TBRAscenseurListe::SetAvecBouton(TBoutonListe bouton, bool avec) {
  // A reference to the array slot, so that creating or deleting the button updates the array
  // itself. Asking for a button that already exists returns the same one with its handlers, and
  // removing it returns null.
  TBRFlatBoutonImage*& b = FBoutons[int(bouton)];
  if (!avec) {
    delete b;
    b = nullptr;
  } else if (!b) {
    b = NouveauBoutonListe(this, QString::fromLatin1(ImagesBoutonsListe[int(bouton)]),
                           bouton == TBoutonListe::Stat ? 9 : 0);
    if (bouton == TBoutonListe::Stat) b->SetCaption(QStringLiteral("%"));
  }
  Disposer();
  return b;
}

// The previous level buttons are destroyed, so pointers to them must not be kept across a call.
// The number also indexes the image table; SetNombreNiveaux passes only what TNiveauxListe
// accepted, at most 5.
void TBRAscenseurListe::CreerNiveaux(int nombre) {
  qDeleteAll(FNiveaux);
  FNiveaux.clear();
  for (int i = 0; i < nombre; ++i) FNiveaux.append(NouveauBoutonListe(this, QString::fromLatin1(ImagesNiveauxListe[i]), 8));
  Disposer();
}

void TBRAscenseurListe::SetAvecBoutonSansCumul(bool avec, bool garder) {
  if (avec && !FSansCumul) FSansCumul = NouveauBoutonListe(this, QLatin1String(ImageSansCumul));
  if (FSansCumul) FSansCumul->setVisible(avec);
  // With `garder` the button is only hidden and keeps its tooltip for the next time; without it
  // the button is destroyed.
  if (!avec && !garder) {
    delete FSansCumul;
    FSansCumul = nullptr;
  }
  Disposer();
}

TBRFlatBoutonImage* TBRAscenseurListe::AjouterBouton(int position) {
  auto* b = new TBRFlatBoutonImage(this);
  b->show();
  // A position outside 0..size, such as -1, adds the button at the end.
  if (position < 0 || position > FExtra.size()) FExtra.append(b);
  else FExtra.insert(position, b);
  Disposer();
  return b;
}

// Tells whether the side panel has something to show. It tests isHidden rather than isVisible
// because the children of a hidden panel are never visible, and the panel could then not come
// back. Extra buttons are not counted, so they do not keep a panel on their own.
bool TBRAscenseurListe::Necessaire() const {
  if (FBarreVisible) return true;
  for (const QLabel* l : FLibelles)
    if (!l->isHidden()) return true;
  for (const TBRFlatBoutonImage* b : FBoutons)
    if (b && !b->isHidden()) return true;
  return !FNiveaux.isEmpty();
}

void TBRAscenseurListe::Disposer() {
  if (Vertical()) DisposerVertical();
  else DisposerHorizontal();
}

void TBRAscenseurListe::DisposerHorizontal() {
  const int h = height();
  const int a = h - 2;
  int suivant = 1;
  // The selection counter first, then the rows counter (added in that order).
  for (int i = 0; i < FLibelles.size(); ++i) {
    QLabel* l = FLibelles[i];
    if (l->isHidden()) {
      // A hidden label takes no room: `suivant` is unchanged, so the next label starts where this
      // one would have.
      l->move(-1000, 0);
      continue;
    }
    // In a panel 17 high, counters of 20 and 50 go to x = 1 and x = 22, and `suivant` becomes 73.
    // The bar then starts at 72, one pixel back.
    l->setGeometry(i == 0 ? 1 : suivant, 1, l->width(), a);
    suivant = i == 0 ? l->width() + 2 : suivant + l->width() + 1;
  }
  for (TBRFlatBoutonImage* b : FExtra) {
    b->setGeometry(suivant, 1, a, a);
    suivant += a + 1;
  }
  FBarre->setGeometry(suivant - 1, 0, std::max(width() - suivant, 0), h - 1);
}

void TBRAscenseurListe::DisposerVertical() {
  const int a = width() - 2;
  int y = 1;
  // Places a button at the current height and moves `y` below it, `apres` being the gap that
  // follows. Absent or hidden buttons leave `y` alone, so no hole appears. In a panel 17 wide
  // buttons are 15 square: the key button takes y = 1 and the next one starts at 21.
  auto placer = [&](TBRFlatBoutonImage* b, int apres) {
    if (!b || b->isHidden()) return false;
    b->setGeometry(1, y, a, a);
    y += a + apres;
    return true;
  };
  if (!placer(FBoutons[int(TBoutonListe::Cle)], 5)) y = 1;
  for (TBoutonListe b : {TBoutonListe::Crayon, TBoutonListe::Poubelle, TBoutonListe::Deploiement, TBoutonListe::Stat})
    placer(FBoutons[int(b)], 4);
  bool niveaux = placer(FSansCumul, 1);
  // Going down the indexes puts button 0 lowest, so the highest level is at the bottom. The |=
  // still calls `placer` when `niveaux` is already true, where || would skip the remaining
  // buttons.
  for (int i = int(FNiveaux.size()) - 1; i >= 0; --i) niveaux |= placer(FNiveaux[i], 1);
  // Added to the gap of 1 after the last level, this gives the same gap of 4 as between the tool
  // buttons.
  if (niveaux) y += 3;
  for (TBRFlatBoutonImage* b : FExtra) placer(b, 1);
  FBarre->setGeometry(0, y - 1, std::max(width() - 1, 0), std::max(height() - y, 0));
}

void TBRAscenseurListe::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  Disposer();
}

void TBRAscenseurListe::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), CouleurQt(Couleur));
}

namespace {

QLabel* NouveauCompteur(QWidget* parent, int largeur) {
  auto* l = new QLabel(parent);
  l->setAlignment(Qt::AlignCenter);
  l->setAutoFillBackground(true);
  // Only the width lasts: DisposerHorizontal reuses it but sets its own height.
  l->resize(largeur, EpaisseurPanneau);
  return l;
}

void ColorerLabel(QLabel* l, TColor fond, TColor texte) {
  QPalette p = l->palette();
  p.setColor(QPalette::Window, CouleurQt(fond));
  p.setColor(QPalette::WindowText, CouleurQt(texte));
  l->setPalette(p);
}

}  // namespace

// Members are initialised in their declaration order, whatever is written here: FListe must come
// before FTris, which takes its columns, and FAscenseurH before the two counters that are its
// children. `creerListe` lets the owner supply its own kind of inner list; without it a plain one
// is made.
TBRSkinListe::TBRSkinListe(QWidget* parent, const TCreerListe& creerListe)
    : TBRPanelArrondi(parent),
      TImplementeSkinnable<TBRCustomSkinnable>(this),
      FListe(creerListe ? creerListe(this) : new TTesselStringList(this)),
      FBandeTri(new QWidget(this)),
      FAscenseurV(new TBRAscenseurListe(Qt::Vertical, this)),
      FAscenseurH(new TBRAscenseurListe(Qt::Horizontal, this)),
      FLabelExtraction(NouveauCompteur(FAscenseurH, 50)),
      FLabelSelection(NouveauCompteur(FAscenseurH, 20)),
      FLibelleExtraction(this, FLabelExtraction),
      FLibelleSelection(this, FLabelSelection),
      FZoneLibre(this, new QWidget(this)),
      FTris(FListe->Colonnes()) {
  Arrondi()->SetParentCoinsArrondis(false);
  Arrondi()->SetParentRayonCourbure(false);
  Arrondi()->SetCoinsArrondis(TCoinsArrondis(TCoin::BasDroit));
  Arrondi()->SetRayonCourbure(DispositionSkinListe::RayonCoin);
  Skinnable()->SetOnInitialiseSkinData([this](TBRbsSkinData* skinData) { InitialiserSkin(skinData); });

  FBandeTri->setAutoFillBackground(true);
  FBandeTri->hide();

  TModeleGrille& m = FListe->Modele();
  // The outer panel provides the bars and the frame, so the inner list gives up its own.
  m.SetScrollBars(TScrollStyle::ssNone);
  m.Skinne = true;
  m.SetCreateBitmap(TCreateBitmap::cbNone);
  m.SetBorderStyle(TBorderStyle::bsNone);
  FListe->setFont(font());

  // The order of these two calls decides the layout: DisposerHorizontal treats the first label
  // added as the leftmost.
  FAscenseurH->AjouterLibelle(FLabelSelection);
  FAscenseurH->AjouterLibelle(FLabelExtraction);
  resize(m.TailleInitiale());

  LierEvenements();
  FHints = new THintsCellulesListe(FListe, this);

  for (auto [barre, axe] : {std::pair{FAscenseurH->Barre(), DefilementListe::TAxe::Horizontal},
                            std::pair{FAscenseurV->Barre(), DefilementListe::TAxe::Vertical}}) {
    connect(barre, &QAbstractSlider::actionTriggered, this, [this, axe](int action) { ActionBarre(axe, action); });
    // From press to release this flag lets GlisserBarre act and keeps SynchroniserPositions from
    // moving the thumb under the mouse. The release clears it before synchronising, otherwise that
    // call would do nothing.
    connect(barre, &QAbstractSlider::sliderPressed, this, [this] { FGlisseBarre = true; });
    connect(barre, &QAbstractSlider::sliderMoved, this, [this, axe](int position) { GlisserBarre(axe, position); });
    connect(barre, &QAbstractSlider::sliderReleased, this, [this] {
      FGlisseBarre = false;
      SynchroniserPositions();
    });
  }
  // FTris reaches the widgets through these callbacks. The owner's handlers are tested at the time
  // of the call, so they can be set after construction.
  FTris.Placer = [this](int n) { PlacerCurseur(n); };
  FTris.SurTrierColonnes = [this](const TypeTrisChanges& c) {
    if (SurTrierColonnes) SurTrierColonnes(this, c);
  };
  FTris.SurInverserTri = [this](const TypeTrisChanges& c) {
    if (SurInverserTri) SurInverserTri(this, c);
  };
  FTris.Rafraichir = [this] {
    update();
    FListe->update();
    FListe->RendreSelectionVisible();
  };

  // Before any skin: the reference set, the creation text left black.
  AppliquerCouleurs(JeuCouleursOlive());
  // Must follow AppliquerCouleurs, which also sets this colour.
  m.CouleurTexteCreation = clBlack;
  FImageCurseur = TCurseurTri::Image();
  Disposer();
  // The band's clicks, and every descendant's drags (the filter follows new children).
  SuivreGlissements(this);
}

// A null skin leaves the current colours in place. The sort menu may not exist yet, in which case
// ConstruireMenuTri colours it when it creates it.
void TBRSkinListe::InitialiserSkin(TBRbsSkinData* skinData) {
  if (!skinData) return;
  AppliquerCouleurs(skinData->SkinJeuxCouleurs());
  if (FMenuTri) ColorerMenuTri(skinData->SkinJeuxCouleurs());
  RecolorerImages();
}

TColor TBRSkinListe::GetCouleurLegereListe() {
  TBRbsSkinData* skin = GetBRSkinData();
  return skin ? skin->SkinJeuxCouleurs().CouleurLegere : TColor(0x808080);
}

// Hands one colour set to the panel, the inner list's model, the side panels, the counters, the
// band and the notice. Cell background and selection stay white and the system highlight whatever
// the set.
void TBRSkinListe::AppliquerCouleurs(const TJeuxCouleurs& jeu) {
  FCouleurs = DispositionSkinListe::Couleurs(jeu);
  SetColor(FCouleurs.Panneau);
  TModeleGrille& m = FListe->Modele();
  m.SetFixedColor(FCouleurs.Fixe);
  m.CouleurTexteTitre = FCouleurs.TexteTitre;
  m.SetColor(clWhite);
  m.CouleurSelection = CouleursSysteme::clHighlight;
  m.CouleurHorsCellules = FCouleurs.Fixe;
  m.CouleurLigne = FCouleurs.Lignes;
  m.CouleurLigneFixe = FCouleurs.Lignes;
  m.SetCreateColor(GetCouleurFond());
  m.CouleurTexteCreation = GetCouleurTexte();
  for (TBRAscenseurListe* a : {FAscenseurV, FAscenseurH}) {
    a->Couleur = FCouleurs.Lignes;
    a->update();
  }
  ColorerLabel(FLabelExtraction, FCouleurs.TexteTitre, clWhite);
  ColorerLabel(FLabelSelection, FCouleurs.CompteurSelection, clWhite);
  QPalette p = FBandeTri->palette();
  p.setColor(QPalette::Window, CouleurQt(FCouleurs.Fixe));
  FBandeTri->setPalette(p);
  FZoneLibre.SetCouleurFond(FCouleurs.Fixe);
  FListe->update();
}

// Turning a bar off does not always remove its side panel: Disposer keeps the panel while it still
// has a visible label or button, or levels.
void TBRSkinListe::SetScrollBars(TScrollStyle style) {
  FScrollBars = style;
  FAscenseurV->SetBarreVisible(style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth);
  FAscenseurH->SetBarreVisible(style == TScrollStyle::ssHorizontal || style == TScrollStyle::ssBoth);
  Disposer();
}

void TBRSkinListe::SetBandeTriVisible(bool visible) {
  FBandeTriVisible = visible;
  Disposer();
}

// Lays out the whole panel from what is shown at this moment. The inner list must have its new
// size before the cursors and the bar ranges are computed, since both depend on it. It can be
// called again at will, and the other methods do so after changing a part.
void TBRSkinListe::Disposer() {
  DispositionSkinListe::TPartiesVisibles parties;
  parties.Verticale = FAscenseurV->Necessaire();
  parties.Horizontale = FAscenseurH->Necessaire();
  parties.BandeTri = FBandeTriVisible;
  const DispositionSkinListe::TDisposition d = DispositionSkinListe::Disposer(size(), parties);
  FBandeTri->setGeometry(d.Bande);
  FBandeTri->setVisible(parties.BandeTri);
  FAscenseurV->setGeometry(d.Verticale);
  FAscenseurV->setVisible(parties.Verticale);
  FAscenseurH->setGeometry(d.Horizontale);
  FAscenseurH->setVisible(parties.Horizontale);
  FListe->setGeometry(d.Liste);
  FZoneLibre.Actualiser();
  for (TCurseurTri* c : FCurseurs)
    if (c) c->resize(c->width(), std::max(d.Bande.height() - 2, 0));
  // Guards against a nested call: if a notification from Valider leads back to Disposer, the inner
  // call does the layout without validating again.
  if (!FDisposition) {
    // Taking their columns again may notify, and the owner may change the list.
    FDisposition = true;
    FTris.Valider();
    FDisposition = false;
  }
  // Placed after Valider, which may have given a sort another column.
  for (int n = 1; n <= 2; ++n) PlacerCurseur(n);
  CalculerPlages();
  const TCoinsArrondis coins = d.CoinArrondi ? TCoinsArrondis(TCoin::BasDroit) : TCoinsArrondis();
  if (Arrondi()->CoinsArrondis() != coins) Arrondi()->SetCoinsArrondis(coins);
}

void TBRSkinListe::resizeEvent(QResizeEvent* evenement) {
  TBRPanelArrondi::resizeEvent(evenement);
  Disposer();
}

void TBRSkinListe::showEvent(QShowEvent* evenement) {
  TBRPanelArrondi::showEvent(evenement);
  Disposer();
}

void TBRSkinListe::MettreAJourCompteurs() {
  const TModeleGrille& m = FListe->Modele();
  // A counter whose Automatique is off keeps the caption its owner gave it.
  if (FLibelleExtraction.Visible() && FLibelleExtraction.Automatique)
    FLibelleExtraction.SetCaption(DispositionSkinListe::TexteCompteurLignes(m));
  if (FLibelleSelection.Visible() && FLibelleSelection.Automatique)
    if (const auto texte = DispositionSkinListe::TexteCompteurSelection(m, FListe->GetNombreLignesSelectionnees()))
      FLibelleSelection.SetCaption(*texte);
}

int32_t TBRSkinListe::GetLargeurNecessaire() const {
  return DispositionSkinListe::LargeurNecessaire(FListe->Modele(), FAscenseurV->Necessaire());
}

// Width at which this column would make the columns exactly fill the panel, the others keeping
// theirs. It can come out below zero when the others already overflow.
int32_t TBRSkinListe::GetLargeurColIdealeParNum(int32_t numero) const {
  return DispositionSkinListe::LargeurColIdeale(width(), FListe->Colonnes().GetLargeurColParNum(numero),
                                                GetLargeurNecessaire());
}

int32_t TBRSkinListe::GetLargeurColIdealeParNom(const QString& nom) const {
  const int32_t numero = FListe->Colonnes().GetNumColParNom(nom);
  // Column numbers start at 1, so a name that gives none yields a width of 0.
  return numero > 0 ? GetLargeurColIdealeParNum(numero) : 0;
}

// Hides the list while its columns are emptied and hands back a marker that shows it again when
// released. The caller must hold the marker until the columns are refilled; dropping the result
// shows the list at once. The marker is null when no hiding was asked for or the list was not
// visible.
IPtr<IRestaurationVisibilite> TBRSkinListe::ViderColonnes(bool masquer) {
  IPtr<IRestaurationVisibilite> marqueur;
  if (masquer && isVisible()) {
    marqueur = IPtr<IRestaurationVisibilite>(Creer<TRestaurationVisibilite>(this, true));
    hide();
  }
  FListe->Colonnes().ViderColonnes();
  return marqueur;
}

void TBRSkinListe::ChangeScale(int m, int d) {
  if (d == 0) return;
  TModeleGrille& g = FListe->Modele();
  // The product is made in 64 bits and the division truncates: 25 at 3/2 becomes 37.
  for (int32_t c = 0; c < g.ColCount(); ++c) g.SetColWidths(c, int32_t(int64_t(g.GetColWidths(c)) * m / d));
  for (int32_t r = 0; r < g.RowCount(); ++r) g.SetRowHeights(r, int32_t(int64_t(g.GetRowHeights(r)) * m / d));
}

// Sort cursors.

const QImage& TCurseurTri::Image() { return TTesselStringList::ImageCreation(QStringLiteral("TriCurseur")); }

TCurseurTri::TCurseurTri(TBRSkinListe* liste, int numero, QWidget* bande)
    : QWidget(bande), FListe(liste), FNumero(numero), FLibelle(new QLabel(this)) {
  FLibelle->hide();
  // Clicks on the text go to the cursor beneath, so it can also be dragged by its label.
  FLibelle->setAttribute(Qt::WA_TransparentForMouseEvents);
  move(0, 1);
  resize(Image().width(), std::max(bande->height() - 2, 0));
}

void TCurseurTri::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The drawn picture is the list's own copy, while widths are measured on Image(), so both must
  // keep the same width.
  const QImage& image = FListe->ImageCurseurTri();
  p.drawImage(0, (height() - image.height()) / 2, image);
}

void TCurseurTri::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  FLibelle->move(Image().width() + Ecart, (height() - FLibelle->height()) / 2);
}

// Gives the picture's centre in band coordinates for a mouse event, held within the band. With a
// picture 11 wide, a press at 3 sets FDecalage to 2; with the cursor at 40 the centre is 3 + 40 +
// 2 = 45, and the move goes back to 45 - 5 = 40, so the cursor does not jump when grabbed. At
// either edge it can also scroll the list one step, provided the horizontal bar is shown.
int TCurseurTri::Centre(QMouseEvent* evenement, bool defiler) {
  const int demi = Image().width() / 2;
  int x = int(evenement->position().x()) + this->x() + FDecalage;
  const int limite = parentWidget()->width() - width();
  const bool barre = !FListe->AscenseurH()->isHidden() && FListe->AscenseurH()->BarreVisible();
  if (x <= demi) {
    x = demi + 1;
    if (defiler && barre)
      FListe->Liste()->CommandeDefilement(DefilementListe::TAxe::Horizontal, DefilementListe::TCommande::LigneAvant);
  } else if (x - demi > limite) {
    x = limite + demi;
    if (defiler && barre)
      FListe->Liste()->CommandeDefilement(DefilementListe::TAxe::Horizontal, DefilementListe::TCommande::LigneApres);
  }
  return x;
}

void TCurseurTri::mousePressEvent(QMouseEvent* evenement) {
  // When TerminerSaisieDynamique answers true the press is dropped and no drag starts.
  if (evenement->button() != Qt::LeftButton || TerminerSaisieDynamique(false)) return;
  FDecalage = Image().width() / 2 - int(evenement->position().x());
  raise();
  setCursor(Qt::BlankCursor);
  FGlisse = true;
}

void TCurseurTri::mouseMoveEvent(QMouseEvent* evenement) {
  if (!FGlisse) return;
  move(Centre(evenement, true) - Image().width() / 2, y());
}

void TCurseurTri::mouseReleaseEvent(QMouseEvent* evenement) {
  if (!FGlisse) return;
  unsetCursor();
  // Cleared before PlacerCurseur below, which leaves a dragged cursor where it is.
  FGlisse = false;
  // The release reads the position without scrolling, so that the list stays still under the
  // mouse.
  const int x = Centre(evenement, false);
  // The flag marks the change as the user's and covers this one assignment only.
  FListe->Tris().ChoixUtilisateur = true;
  FListe->Tris().SetColonneParNom(FNumero, FListe->Colonnes().NomColParPosition(FListe->BandeVersListe(x)));
  FListe->Tris().ChoixUtilisateur = false;
  // Snaps the cursor onto the column FTris holds now, which is the former one if the choice was
  // not taken.
  FListe->PlacerCurseur(FNumero);
}

void TCurseurTri::mouseDoubleClickEvent(QMouseEvent* evenement) {
  if (evenement->button() == Qt::LeftButton) FListe->Tris().DoubleClic(FNumero);
}

// Cursors are made on first use and then kept. `n` must be 1 or 2, as it indexes the array without
// a check.
TCurseurTri* TBRSkinListe::CreerCurseur(int n) {
  if (!FCurseurs[n - 1]) FCurseurs[n - 1] = new TCurseurTri(this, n, FBandeTri);
  return FCurseurs[n - 1];
}

void TBRSkinListe::SetNombreTris(int nombre) {
  if (FTris.SetNombreTris(nombre)) {
    for (int n = 1; n <= 2; ++n) {
      if (n <= FTris.NombreTris()) CreerCurseur(n)->show();
      else if (FCurseurs[n - 1]) FCurseurs[n - 1]->hide();
    }
    SetBandeTriVisible(FTris.NombreTris() > 0);
  }
  ConstruireMenuTri();
}

void TBRSkinListe::SetNomColParNumTri(int n, const QString& nom) {
  if (n < 1 || n > 2) return;
  // Created first so that PlacerCurseur finds the cursor if the assignment calls it.
  CreerCurseur(n);
  FTris.SetColonneParNom(n, nom);
}

QString TBRSkinListe::GetLibelleParNumTri(int n) const {
  const TCurseurTri* c = CurseurTri(n);
  return c ? c->Libelle()->text() : QString();
}

void TBRSkinListe::SetLibelleParNumTri(int n, const QString& texte) {
  if (n < 1 || n > 2) return;
  TCurseurTri* c = CreerCurseur(n);
  c->Libelle()->setText(texte);
  c->Libelle()->adjustSize();
  c->Libelle()->setVisible(!texte.isEmpty());
  // The cursor's width includes its label, so a new text means a new size; the menu shows the same
  // text and is rebuilt too.
  PlacerCurseur(n);
  ConstruireMenuTri();
}

// Converts a band abscissa to one in the unscrolled list by adding the width scrolled away. Fixed
// columns do not move, so their part is returned as is. If the first scrollable column starts at
// 30 and the leftmost one shown at 210, then 50 becomes 50 + 180 = 230. Displayed ranks start at
// 1, hence the + 1 on the model's indexes.
int TBRSkinListe::BandeVersListe(int x) const {
  const TModeleGrille& m = FListe->Modele();
  const TInfosDessin d = FListe->InfosDessin();
  if (x < d.X.LimiteFixe) return x;
  const TColonnesListe& c = FListe->Colonnes();
  return x + c.PositionColParNom(c.GetNomColParRangAffiche(m.LeftCol() + 1)) -
         c.PositionColParNom(c.GetNomColParRangAffiche(m.FixedCols() + 1));
}

// Opposite conversion: with the same figures 230 becomes 50, and a column at 100 gives -80, which
// puts its cursor out of sight to the left.
int TBRSkinListe::ListeVersBande(int x) const {
  const TModeleGrille& m = FListe->Modele();
  const TInfosDessin d = FListe->InfosDessin();
  if (x < d.X.LimiteFixe) return x;
  const TColonnesListe& c = FListe->Colonnes();
  return x - (c.PositionColParNom(c.GetNomColParRangAffiche(m.LeftCol() + 1)) -
              c.PositionColParNom(c.GetNomColParRangAffiche(m.FixedCols() + 1)));
}

void TBRSkinListe::PlacerCurseur(int n) {
  TCurseurTri* c = CurseurTri(n);
  const int32_t colonne = FTris.Colonne(n);
  // A cursor being dragged stays under the mouse, and a sort without a column leaves its cursor
  // where it was.
  if (!c || colonne <= 0 || c->Glisse()) return;
  const QString nom = FListe->Colonnes().GetNomColParNum(colonne);
  const int image = TCurseurTri::Image().width();
  // Only the picture is centred on the column, the label hanging to its right. For a column at 50
  // that is 80 wide and a picture of 11, the left edge is 50 + 69 / 2 = 84.
  const int gauche = ListeVersBande(FListe->Colonnes().PositionColParNom(nom)) +
                     (FListe->Colonnes().GetLargeurColParNum(colonne) - image) / 2;
  const int largeur = image + TCurseurTri::Ecart + (c->Libelle()->isHidden() ? 0 : c->Libelle()->width());
  if (c->x() != gauche || c->width() != largeur) c->setGeometry(gauche, 1, largeur, c->height());
}

void TBRSkinListe::ConstruireMenuTri() {
  // No menu is made below two sorts, but an existing one is still refilled so that its entries
  // follow the current number and labels.
  if (FTris.NombreTris() < 2 && !FMenuTri) return;
  if (!FMenuTri) {
    FMenuTri = new TBRSkinPopupMenu(this);
    FMenuTri->SetPopupComponent(this);
    FMenuTri->SetBarWidth(10);
    TBRbsSkinData* skin = GetBRSkinData();
    ColorerMenuTri(skin ? skin->SkinJeuxCouleurs() : JeuCouleursOlive());
  }
  FMenuTri->clear();
  for (int n = 1; n <= FTris.NombreTris(); ++n) {
    const QString libelle = GetLibelleParNumTri(n);
    FMenuTri->AjouterElement(libelle.isEmpty() ? QStringLiteral("Trier") : libelle, [this, n](TBRMenuItem*) {
      FTris.ChoixUtilisateur = true;
      // FColonneBande is read when the entry is chosen, not when the menu is built. It holds the
      // column CliquerBande stored before opening the menu.
      FTris.SetColonneParNom(n, FColonneBande);
      FTris.ChoixUtilisateur = false;
    });
  }
}

// The menu must exist: both callers make sure of it first.
void TBRSkinListe::ColorerMenuTri(const TJeuxCouleurs& jeu) {
  FMenuTri->Color = jeu.CouleurMoyen1;
  FMenuTri->BarColor = jeu.CouleurMoyen1;
  FMenuTri->SelectedBorderColor = jeu.CouleurMoyen1;
  FMenuTri->SelectedColor = jeu.CouleurFoncee;
}

// With one sort a click on the band assigns the column at once. With two, the user must say which
// sort is meant, so the menu opens, or the owner's SurAfficherMenuTri takes its place.
void TBRSkinListe::CliquerBande(QPoint point) {
  FColonneBande = FListe->Colonnes().NomColParPosition(BandeVersListe(point.x()));
  if (FTris.NombreTris() == 1) {
    FTris.ChoixUtilisateur = true;
    FTris.SetColonneParNom(1, FColonneBande);
    FTris.ChoixUtilisateur = false;
  } else if (FTris.NombreTris() == 2 && FMenuTri) {
    const QPoint ecran = FBandeTri->mapToGlobal(point);
    if (SurAfficherMenuTri) SurAfficherMenuTri(ecran);
    else FMenuTri->Popup(ecran);
  }
}

// Side panels' buttons and levels.

void TBRSkinListe::SetAvecBouton(TBoutonListe bouton, bool avec) {
  TBRFlatBoutonImage* b = FAscenseurV->SetAvecBouton(bouton, avec);
  // Only a button without a handler is wired, so asking again for an existing one does not
  // overwrite a handler set meanwhile.
  if (b && !b->OnClick) {
    switch (bouton) {
      case TBoutonListe::Cle:
        b->OnClick = [this](QObject*) {
          if (OnBoutonCleClick) OnBoutonCleClick(this);
        };
        break;
      case TBoutonListe::Crayon:
        b->SetGroupIndex(1);
        b->OnClick = [this, b](QObject*) {
          if (TerminerSaisieDynamique(false)) return;
          // The owner's handler may remove this button, so the pointer is watched and tested again
          // before the button is released. It is a local, which outlives the button and the lambda
          // stored in it.
          const QPointer<TBRFlatBoutonImage> vivant(b);
          if (OnBoutonCrayonClick) OnBoutonCrayonClick(this);
          if (vivant) vivant->SetDown(false);
        };
        break;
      case TBoutonListe::Poubelle:
        b->OnClick = [this](QObject*) {
          if (OnBoutonPoubelleClick) OnBoutonPoubelleClick(this);
        };
        break;
      case TBoutonListe::Deploiement:
        b->SetGroupIndex(2);
        // The button may stay down or up; EstDeployee reads that state, so no separate flag is
        // kept.
        b->SetAllowAllUp(true);
        b->OnClick = [this](QObject*) {
          TerminerSaisieDynamique(false);
          if (OnBoutonDeploiementClick) OnBoutonDeploiementClick(this);
        };
        break;
      case TBoutonListe::Stat:
        b->SetGroupIndex(3);
        b->SetAllowAllUp(true);
        b->OnClick = [this](QObject*) {
          if (OnBoutonStatClick) OnBoutonStatClick(this);
        };
        break;
    }
  }
  // A new button carries the plain resource image, so under a skin the images have to be
  // recoloured.
  if (GetBRSkinData()) RecolorerImages();
  Disposer();
}

// Without the button the list counts as not deployed.
bool TBRSkinListe::EstDeployee() const {
  const TBRFlatBoutonImage* b = FAscenseurV->Bouton(TBoutonListe::Deploiement);
  return b && b->Down();
}

bool TBRSkinListe::EstStatistique() const {
  const TBRFlatBoutonImage* b = FAscenseurV->Bouton(TBoutonListe::Stat);
  return b && b->Down();
}

void TBRSkinListe::SetNombreNiveaux(int nombre) {
  if (!FNiveaux.SetNombre(nombre)) return;
  // TNiveauxListe has just dropped the without-cumulation state, so its button is destroyed as
  // well.
  if (nombre == 0) FAscenseurV->SetAvecBoutonSansCumul(false, false);
  FAscenseurV->CreerNiveaux(nombre);
  const QList<TBRFlatBoutonImage*>& boutons = FAscenseurV->BoutonsNiveaux();
  for (int i = 0; i < boutons.size(); ++i) {
    // With 3 levels the captions for i = 0, 1, 2 are 3, 2, 1. The handler keeps the button's index
    // and looks the level up at the click.
    boutons[i]->SetCaption(QString::number(FNiveaux.NiveauDuBouton(i)));
    boutons[i]->OnClick = [this, i](QObject*) { CliquerNiveau(i); };
  }
  if (GetBRSkinData()) RecolorerImages();
  Disposer();
}

// Changing the level from code does not call OnBoutonNiveauClick; only a click does.
void TBRSkinListe::SetNiveauCourant(int niveau) { FNiveaux.SetCourant(niveau); }

void TBRSkinListe::SetAvecBoutonSansCumul(bool avec) {
  if (!FNiveaux.SetSansCumul(avec)) return;
  // Passing true keeps the button when it is switched off, with any hint set on it.
  FAscenseurV->SetAvecBoutonSansCumul(avec, true);
  if (TBRFlatBoutonImage* b = FAscenseurV->BoutonSansCumul())
    b->OnClick = [this](QObject*) { CliquerNiveau(TNiveauxListe::BoutonSansCumul); };
  if (GetBRSkinData()) RecolorerImages();
  Disposer();
}

void TBRSkinListe::CliquerNiveau(int numero) {
  FNiveaux.SetCourant(FNiveaux.NiveauDuBouton(numero));
  // Called even when the level was already current, because SetCourant's answer is not used.
  if (OnBoutonNiveauClick) OnBoutonNiveauClick(this);
}

// Null for a level above the number, and for level 0 as long as its button has not been created.
TBRFlatBoutonImage* TBRSkinListe::BoutonNiveau(int niveau) const {
  const int numero = FNiveaux.BoutonDuNiveau(niveau);
  if (numero == TNiveauxListe::BoutonSansCumul) return FAscenseurV->BoutonSansCumul();
  return numero >= 0 && numero < FAscenseurV->BoutonsNiveaux().size() ? FAscenseurV->BoutonsNiveaux()[numero] : nullptr;
}

QString TBRSkinListe::GetHintBoutonNiveau(int niveau) const {
  const TBRFlatBoutonImage* b = BoutonNiveau(niveau);
  return b ? b->toolTip() : QString();
}

void TBRSkinListe::SetHintBoutonNiveau(int niveau, const QString& texte) {
  if (TBRFlatBoutonImage* b = BoutonNiveau(niveau)) b->setToolTip(texte);
}

TBRFlatBoutonImage* TBRSkinListe::AjouterBoutonAscenseur(bool vertical, int position) {
  TBRFlatBoutonImage* b = (vertical ? FAscenseurV : FAscenseurH)->AjouterBouton(position);
  // The side panel has already placed the button; this second pass updates the list around it.
  Disposer();
  return b;
}

// The side panels' bars.

BarresListe::TPlageBarre TBRSkinListe::PlageBarre(DefilementListe::TAxe axe) const {
  const bool h = axe == DefilementListe::TAxe::Horizontal;
  // The inner list's own size is used, so Disposer must have placed it before the range is right.
  return BarresListe::Plage(FListe->Modele(), axe, h ? FListe->width() : FListe->height());
}

// Brings the scroll position back within bounds, then refits both bars. The first step matters
// after rows or columns go or the panel grows, when the old top-left cell may lie past the last
// allowed one. The bars are read afterwards so that they show the corrected position.
void TBRSkinListe::CalculerPlages() {
  TModeleGrille& m = FListe->Modele();
  const TListCoord max = GeometrieListe::TopLeftMax(m, FListe->InfosDessin());
  if (m.LeftCol() > max.X || m.TopRow() > max.Y)
    FListe->MoveTopLeft(std::max(std::min(m.LeftCol(), max.X), m.FixedCols()),
                        std::max(std::min(m.TopRow(), max.Y), m.FixedRows()));
  for (auto [barre, axe] : {std::pair{FAscenseurH->Barre(), DefilementListe::TAxe::Horizontal},
                            std::pair{FAscenseurV->Barre(), DefilementListe::TAxe::Vertical}}) {
    const BarresListe::TPlageBarre p = PlageBarre(axe);
    // Qt can emit slider signals while the range changes; blocked, they cannot be taken for a
    // user's action.
    const QSignalBlocker bloque(barre);
    // Max 188 with Page 79 gives 1 to 110. That last value is the one CelluleDePosition treats as
    // the end. When everything fits, the range shrinks to the single value 1.
    barre->setRange(p.Min, std::max(p.Max - p.Page + 1, p.Min));
    barre->setPageStep(p.Page);
    barre->setEnabled(p.Active);
  }
  SynchroniserPositions();
}

void TBRSkinListe::SynchroniserPositions() {
  if (FGlisseBarre) return;
  for (auto [barre, axe] : {std::pair{FAscenseurH->Barre(), DefilementListe::TAxe::Horizontal},
                            std::pair{FAscenseurV->Barre(), DefilementListe::TAxe::Vertical}}) {
    // A list with a single column scrolls sideways by pixels rather than by cells, so its bar
    // shows the offset itself.
    const bool pixels = axe == DefilementListe::TAxe::Horizontal && DefilementListe::UneSeuleColonne(FListe->Modele());
    const QSignalBlocker bloque(barre);
    barre->setValue(pixels ? FListe->Modele().DecalageHorizontal() : BarresListe::PositionDeCellule(FListe->Modele(), axe));
  }
}

// Turns a step or page action into a command for the inner list. Qt emits actionTriggered before
// it updates value(), so `avant` is still the position before the action. The list decides how far
// it goes, and the bar is then set to match.
void TBRSkinListe::ActionBarre(DefilementListe::TAxe axe, int action) {
  using DefilementListe::TCommande;
  if (FListe->EditionEnCours) return;
  TCommande commande;
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: commande = TCommande::LigneApres; break;
    case QAbstractSlider::SliderSingleStepSub: commande = TCommande::LigneAvant; break;
    case QAbstractSlider::SliderPageStepAdd: commande = TCommande::PageApres; break;
    case QAbstractSlider::SliderPageStepSub: commande = TCommande::PageAvant; break;
    // Thumb moves also arrive as actions, but they are handled by GlisserBarre through
    // sliderMoved.
    default: return;
  }
  FGlisseBarre = false;
  TBRbsSkinScrollBar* barre = axe == DefilementListe::TAxe::Horizontal ? FAscenseurH->Barre() : FAscenseurV->Barre();
  const int avant = barre->value();
  const auto valeur = BarresListe::ValeurCommande(PlageBarre(axe), avant, commande);
  if (valeur) FListe->CommandeDefilement(axe, commande, *valeur);
  // The bar shows where the list went.
  SynchroniserPositions();
  // Qt applies the slider position once this handler returns. Resetting it to the value just
  // synchronised cancels the bar's own step, which could differ from what the list did.
  barre->setSliderPosition(barre->value());
}

// Follows the thumb during a drag and ignores moves outside one or during an edit. The list moves
// by whole cells while the thumb stays at the mouse; the release then aligns the thumb with the
// cell shown.
void TBRSkinListe::GlisserBarre(DefilementListe::TAxe axe, int position) {
  if (FListe->EditionEnCours || !FGlisseBarre) return;
  TModeleGrille& m = FListe->Modele();
  if (axe == DefilementListe::TAxe::Horizontal && DefilementListe::UneSeuleColonne(m)) {
    // With a single column the bar's position is already a pixel offset, so it is sent as it is.
    FListe->CommandeDefilement(axe, DefilementListe::TCommande::Suivi, position);
    return;
  }
  const int32_t cellule = BarresListe::CelluleDePosition(m, axe, PlageBarre(axe), position);
  // The other axis is passed its current value, so only the dragged direction moves.
  if (axe == DefilementListe::TAxe::Horizontal) FListe->MoveTopLeft(cellule, m.TopRow());
  else FListe->MoveTopLeft(m.LeftCol(), cellule);
}
