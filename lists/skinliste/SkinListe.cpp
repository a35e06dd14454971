#include "lists/skinliste/SkinListe.h"

#include <QFontMetrics>
#include <QPainter>

#include "controls/couleurs/PaletteSysteme.h"

using DispositionSkinListe::EpaisseurPanneau;

TRestaurationVisibilite::TRestaurationVisibilite(QWidget* liste, bool visible)
    : TImplemente(true), FListe(liste), FVisible(visible) {}

TRestaurationVisibilite::~TRestaurationVisibilite() {
  if (FListe && FVisible) FListe->show();
}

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

void TInfosLibelle::SetWidth(int largeur) {
  if (FAutosize) return;
  FLabel->resize(largeur, FLabel->height());
  if (auto* panneau = qobject_cast<TBRAscenseurListe*>(FLabel->parentWidget())) panneau->Disposer();
}

void TInfosLibelle::SetVisible(bool visible) {
  FVisible = visible;
  FLabel->setVisible(visible);
  FListeMere->Disposer();
}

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
  FPanel->hide();
  TTesselStringList* liste = FListeMere->Liste();
  if (!FVisible || FLabel->text().isEmpty()) return;
  const int hauteur = QFontMetrics(FLabel->font()).height();
  const TZoneClient client = liste->ZoneClient();
  const auto zone = DispositionSkinListe::ZoneLibre(liste->Modele(), liste->InfosDessin(),
                                                    QSize(client.Largeur, client.Hauteur), hauteur);
  if (!zone) return;
  FPanel->setGeometry(QRect(liste->mapTo(FListeMere, zone->topLeft()), zone->size()));
  FLabel->setGeometry(FPanel->rect().adjusted(2, 2, -2, -2));
  FPanel->show();
  FPanel->raise();
}

TBRAscenseurListe::TBRAscenseurListe(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), FBarre(new TBRbsSkinScrollBar(orientation, this)) {}

void TBRAscenseurListe::SetBarreVisible(bool visible) {
  FBarreVisible = visible;
  FBarre->setVisible(visible);
}

bool TBRAscenseurListe::Necessaire() const {
  if (FBarreVisible) return true;
  for (const QLabel* l : FLibelles)
    if (!l->isHidden()) return true;
  return false;
}

void TBRAscenseurListe::Disposer() {
  const bool horizontal = FBarre->orientation() == Qt::Horizontal;
  int debut = 0;
  for (QLabel* l : FLibelles) {
    if (l->isHidden()) continue;
    l->setGeometry(debut, 0, l->width(), height());
    debut += l->width();
  }
  if (horizontal) FBarre->setGeometry(debut, 0, std::max(width() - debut, 0), height());
  else FBarre->setGeometry(0, 0, width(), height());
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

TBRSkinListe::TBRSkinListe(QWidget* parent, const TCreerListe& creerListe)
    : TBRPanelArrondi(parent),
      TImplementeSkinnable<TBRCustomSkinnable>(this),
      FListe(creerListe ? creerListe(this) : new TTesselStringList(this)),
      FBandeTri(new QWidget(this)),
      FAscenseurV(new TBRAscenseurListe(Qt::Vertical, this)),
      FAscenseurH(new TBRAscenseurListe(Qt::Horizontal, this)),
      FLabelExtraction(NouveauCompteur(FAscenseurH, 40)),
      FLabelSelection(NouveauCompteur(FAscenseurH, 40)),
      FLibelleExtraction(this, FLabelExtraction),
      FLibelleSelection(this, FLabelSelection),
      FZoneLibre(this, new QWidget(this)) {
  Arrondi()->SetParentCoinsArrondis(false);
  Arrondi()->SetParentRayonCourbure(false);
  Arrondi()->SetCoinsArrondis(TCoinsArrondis(TCoin::BasDroit));
  Arrondi()->SetRayonCourbure(DispositionSkinListe::RayonCoin);
  Skinnable()->SetOnInitialiseSkinData([this](TBRbsSkinData* skinData) { InitialiserSkin(skinData); });

  FBandeTri->setAutoFillBackground(true);
  FBandeTri->hide();

  TModeleGrille& m = FListe->Modele();
  m.SetScrollBars(TScrollStyle::ssNone);
  m.Skinne = true;
  m.SetCreateBitmap(TCreateBitmap::cbNone);
  m.SetBorderStyle(TBorderStyle::bsNone);
  FListe->setFont(font());

  FAscenseurH->AjouterLibelle(FLabelExtraction);
  FAscenseurH->AjouterLibelle(FLabelSelection);
  resize(m.TailleInitiale());

  FListe->SurAfficherInfos = [this] {
    MettreAJourCompteurs();
    if (SurAfficherInfos) SurAfficherInfos();
  };
  m.OnRowCountChanged = [this] {
    if (OnRowCountChanged) OnRowCountChanged();
    FZoneLibre.Actualiser();
  };
  FListe->OnTopLeftChanged = [this] {
    FListe->update();
    Disposer();
    if (OnTopLeftChanged) OnTopLeftChanged();
  };
  FListe->Colonnes().OnColumnMoved = [this](int32_t, int32_t) { Disposer(); };
  FListe->Colonnes().SurTailleColonneChangee = [this](int32_t) { Disposer(); };

  // Before any skin: the reference set, the creation text left black.
  AppliquerCouleurs(JeuCouleursOlive());
  m.CouleurTexteCreation = clBlack;
  Disposer();
}

void TBRSkinListe::InitialiserSkin(TBRbsSkinData* skinData) {
  if (skinData) AppliquerCouleurs(skinData->SkinJeuxCouleurs());
}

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
  if (FLibelleExtraction.Visible() && FLibelleExtraction.Automatique)
    FLibelleExtraction.SetCaption(DispositionSkinListe::TexteCompteurLignes(m));
  if (FLibelleSelection.Visible() && FLibelleSelection.Automatique)
    if (const auto texte = DispositionSkinListe::TexteCompteurSelection(m, FListe->GetNombreLignesSelectionnees()))
      FLibelleSelection.SetCaption(*texte);
}

int32_t TBRSkinListe::GetLargeurNecessaire() const {
  return DispositionSkinListe::LargeurNecessaire(FListe->Modele(), FAscenseurV->Necessaire());
}

int32_t TBRSkinListe::GetLargeurColIdealeParNum(int32_t numero) const {
  return DispositionSkinListe::LargeurColIdeale(width(), FListe->Colonnes().GetLargeurColParNum(numero),
                                                GetLargeurNecessaire());
}

int32_t TBRSkinListe::GetLargeurColIdealeParNom(const QString& nom) const {
  const int32_t numero = FListe->Colonnes().GetNumColParNom(nom);
  return numero > 0 ? GetLargeurColIdealeParNum(numero) : 0;
}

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
  for (int32_t c = 0; c < g.ColCount(); ++c) g.SetColWidths(c, int32_t(int64_t(g.GetColWidths(c)) * m / d));
  for (int32_t r = 0; r < g.RowCount(); ++r) g.SetRowHeights(r, int32_t(int64_t(g.GetRowHeights(r)) * m / d));
}
