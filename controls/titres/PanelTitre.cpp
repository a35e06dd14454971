/*
 * Builds and runs a title band whose setters store their value and, where sizes depend on it, go
 * through MettreEnPage, which gathers the children, has TMiseEnPageTitre compute positions and
 * applies them. Mouse positions arrive from the band's own events and from a filter on its
 * children, and meet in SuivreSouris, which keeps the hovered child and starts the hint delay;
 * FReveil then wakes TraiterMinuteries to show or remove the balloon. Standard button clicks go
 * through Cliquer to their handlers. The skinned classes build on ChargerImage and
 * InitialiserSkin, so new skin data reloads pictures, colours and fonts.
 */
#include "controls/titres/PanelTitre.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <typeinfo>

#include "controls/affichage/UtilitairesAffichage.h"
#include "controls/aide/MonsieurFiche.h"
#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/gestionskin/DemarrageSkin.h"
#include "controls/hints/GestionnaireHints.h"

namespace {

// True for the exact class only: typeid, unlike qobject_cast, turns down a class derived from
// TBRFlatBoutonImage.
bool EstBoutonPlat(const QWidget* controle) { return controle && typeid(*controle) == typeid(TBRFlatBoutonImage); }

QString HintDe(const QWidget* controle) {
  return controle ? controle->property(ProprieteHintTitre).toString() : QString();
}

// The hint manager can shorten the display but not lengthen it: a pause of 1000 gives 1000, one of
// 5000 gives 2500, as does having no manager.
int PauseCacherBulle() {
  int pause = TBRCustomPanelTitre::PauseCacherMax;
  if (THintManager* hints = GestionnaireHintsControleur()) pause = std::min(pause, hints->HintHidePause());
  return pause;
}

}  // namespace

// Rows are read by index with a TBoutonTitre, so row n must describe enum value n. MettreEnPage
// also walks them in this order, which makes it the order of the buttons from the right edge.
const std::array<TDescriptionBoutonTitre, NombreBoutonsTitre>& DescriptionsBoutonsTitre() {
  static const std::array<TDescriptionBoutonTitre, NombreBoutonsTitre> table = {{
      {btFermer, "CroixPourFermetureFenetre", false, 0},
      {btPleinEcran, "PleinEcranPourBandeauTitre", false, 5},
      {btMaximiser, "FenetreTailleMaximiser", true, 0},
      {btRestaurer, "FenetreTaillePersonnalisee", true, 0},
      {btConfiguration, "OutilsPourBandeauTitre", false, 0},
      {btAide, "MonsieurFiche", false, 0},
      {btPunaise, "PunaisePourBandeauTitre", false, 1},
      {btContact, "ContactPourBandeauTitre", false, 3},
      {btPhoto, "PhotoPourBandeauTitre", false, 2},
      {btAssistant, "AssistantSaisieAppreciation", false, 4},
      {btBasculeCours, nullptr, false, 1},
  }};
  return table;
}

TBRCustomPanelTitre::TBRCustomPanelTitre(QWidget* parent)
    : TBRCustomPanelArrondi(parent), TImplementeTransmetteurActivable(this) {
  // The label comes before the font and the colours, since AppliquerPolice, changeEvent and
  // SetCouleurPolice use it without testing for null.
  FLibelle = new QLabel(this);
  FLibelle->setObjectName(QStringLiteral("Libelle"));
  // The mouse passes through the caption to the band, which is how a double click on the text
  // reaches mouseDoubleClickEvent.
  FLibelle->setAttribute(Qt::WA_TransparentForMouseEvents);
  FLibelle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FLibelle->setWordWrap(true);
  FLibelle->setAutoFillBackground(false);
  QFont police(QStringLiteral("Arial"));
  police.setPointSize(8);
  police.setBold(true);
  AppliquerPolice(police);
  SetCouleurPolice(clWhite);
  SetColor(JeuCouleursSouris().CouleurFoncee);
  setMouseTracking(true);
  // Single shot, because ArmerReveil computes a new interval after each wake-up.
  FReveil.setSingleShot(true);
  connect(&FReveil, &QTimer::timeout, this, &TBRCustomPanelTitre::TraiterMinuteries);
  resize(185, 41);
}

// Hides the balloon while the band's members still exist, as the hint data points at
// FProprietesHint.
TBRCustomPanelTitre::~TBRCustomPanelTitre() {
  FControleSurvole = nullptr;
  FControleSousSouris = nullptr;
  LibererBulle();
}

// The maximise and restore buttons count as one property, true only when both exist.
bool TBRCustomPanelTitre::Bouton(TBoutonTitre bouton) const {
  if (bouton == btMaximiser || bouton == btRestaurer) return FBoutons[btMaximiser] && FBoutons[btRestaurer];
  return FBoutons[bouton] != nullptr;
}

// Creates or frees a button, the maximise and restore pair always together. Buttons that already
// exist are kept when set again. A picture that raises turns the request into a removal, so a
// failure on the second of the pair also frees the first.
void TBRCustomPanelTitre::SetBouton(TBoutonTitre bouton, bool valeur) {
  if (bouton == btRestaurer) bouton = btMaximiser;
  QList<TBoutonTitre> boutons = {bouton};
  if (bouton == btMaximiser) boutons << btRestaurer;
  if (valeur) {
    bool cree = true;
    for (TBoutonTitre b : boutons) {
      if (FBoutons[b]) continue;
      const TDescriptionBoutonTitre& d = DescriptionsBoutonsTitre()[b];
      auto* nouveau = new TBRFlatBoutonImage(this);
      nouveau->SetTransparent(true);
      nouveau->SetGroupIndex(d.Groupe);
      if (d.Groupe) nouveau->SetAllowAllUp(true);
      // Captures the enum value rather than the button's address; Cliquer looks the button up
      // again when the click comes.
      nouveau->OnClick = [this, b](QObject*) { Cliquer(b); };
      try {
        ChargerImage(b, *nouveau);
      } catch (const std::exception&) {
        delete nouveau;
        cree = false;
        break;
      }
      nouveau->resize(TMiseEnPageTitre::TailleBouton, TMiseEnPageTitre::TailleBouton);
      nouveau->show();
      FBoutons[b] = nouveau;
    }
    // A new button takes over state stored before it existed: the help hint, or the toggle's
    // position.
    if (!cree) valeur = false;
    else if (bouton == btAide) SetHintBoutonAide(FHintBoutonAide);
    else if (bouton == btBasculeCours) FBoutons[btBasculeCours]->SetDown(!FAfficherCoursSelection);
  }
  if (!valeur) {
    for (TBoutonTitre b : boutons) {
      // The balloon belongs to the hovered button, so it goes before that button does.
      if (FControleSurvole == FBoutons[b] || FControleSousSouris == FBoutons[b]) LibererBulle();
      delete FBoutons[b];
      FBoutons[b] = nullptr;
    }
  }
  MettreEnPage();
  // Both buttons of the pair were shown at creation; this leaves the maximise one. Setting the
  // property again while restore is showing also goes back to maximise.
  if (valeur && bouton == btMaximiser) AfficherBoutonMaximiser(true);
}

void TBRCustomPanelTitre::SetAfficherCoursSelection(bool valeur) {
  if (valeur != FAfficherCoursSelection) {
    FAfficherCoursSelection = valeur;
    // The toggle is down when the selection is not shown, the reverse of the property.
    if (FBoutons[btBasculeCours]) FBoutons[btBasculeCours]->SetDown(!valeur);
  }
  MettreEnPage();
}

bool TBRCustomPanelTitre::BoutonConfigurationEnabled() const {
  return FBoutons[btConfiguration] && FBoutons[btConfiguration]->isEnabled();
}

void TBRCustomPanelTitre::SetBoutonConfigurationEnabled(bool valeur) {
  if (FBoutons[btConfiguration]) FBoutons[btConfiguration]->setEnabled(valeur);
}

void TBRCustomPanelTitre::AfficherBoutonMaximiser(bool maximiser) {
  if (FBoutons[btMaximiser]) FBoutons[btMaximiser]->setVisible(maximiser);
  if (FBoutons[btRestaurer]) FBoutons[btRestaurer]->setVisible(!maximiser);
}

// The pair shares the maximise slot, here as in Cliquer, so one handler serves both buttons.
void TBRCustomPanelTitre::SetOnClick(TBoutonTitre bouton, TNotifyEvent evenement) {
  if (bouton == btRestaurer) bouton = btMaximiser;
  FEvenements[bouton] = std::move(evenement);
}

// Routes a standard button's click. Help has its own path, and the course toggle changes state
// before it reports through OnBasculeCoursClick; the others call their slot in FEvenements, if one
// is set.
void TBRCustomPanelTitre::Cliquer(TBoutonTitre bouton) {
  if (bouton == btRestaurer) bouton = btMaximiser;
  if (bouton == btAide) return CliquerAide();
  if (bouton == btBasculeCours) {
    if (!BasculeCours()) return;
    // The layout below may run SurHauteurChange, whose handler could remove the button; the
    // QPointer then gives the click handler null instead of a dangling address.
    QPointer<TBRFlatBoutonImage> bascule = FBoutons[btBasculeCours];
    SetAfficherCoursSelection(!FAfficherCoursSelection);
    if (OnBasculeCoursClick) OnBasculeCoursClick(bascule);
    return;
  }
  TBRFlatBoutonImage* expediteur = FBoutons[bouton];
  // The handler receives the button the user sees. isVisibleTo(this) asks about the button
  // relative to the band, whether or not the window itself is on screen.
  if (bouton == btMaximiser && FBoutons[btRestaurer] && FBoutons[btRestaurer]->isVisibleTo(this))
    expediteur = FBoutons[btRestaurer];
  if (expediteur && FEvenements[bouton]) {
    // A copy, so that a handler calling SetOnClick does not destroy the function being run.
    const TNotifyEvent evenement = FEvenements[bouton];
    evenement(expediteur);
  }
}

// The help service comes first when there is an identifier; without an identifier or a service the
// click falls back to the btAide handler.
void TBRCustomPanelTitre::CliquerAide() {
  if (FBoutons[btAide] && !FIdentifiantAide.isEmpty()) {
    if (const IPtr<IMonsieurFiche> service = ServiceMonsieurFiche()) {
      service->Afficher(FIdentifiantAide);
      return;
    }
  }
  if (FBoutons[btAide] && FEvenements[btAide]) {
    const TNotifyEvent evenement = FEvenements[btAide];
    evenement(FBoutons[btAide]);
  }
}

// Replaces the help button's hint with the sheet's title, or with an empty text when the
// identifier is empty or there is no service. A hint of the caller's own must therefore be set
// afterwards.
void TBRCustomPanelTitre::SetIdentifiantAide(const QString& identifiant) {
  FIdentifiantAide = identifiant;
  QString titre;
  if (!identifiant.isEmpty())
    if (const IPtr<IMonsieurFiche> service = ServiceMonsieurFiche()) titre = service->GetTitre(identifiant);
  SetHintBoutonAide(titre);
}

void TBRCustomPanelTitre::SetHintBoutonAide(const QString& hint) {
  // Kept even without a button, so that SetBouton can give it to one created later.
  FHintBoutonAide = hint;
  if (FBoutons[btAide]) FBoutons[btAide]->setProperty(ProprieteHintTitre, hint);
}

// Inserts at `position` among the custom buttons; a negative or too large one appends. With two
// buttons, 1 goes between them and 2 goes last. The band is the parent and owns the button, while
// its picture and click are left to the caller. Names are not checked for duplicates.
TBRFlatBoutonImage* TBRCustomPanelTitre::AjouterBoutonPerso(int position, const QString& nom) {
  auto* bouton = new TBRFlatBoutonImage(this);
  bouton->setObjectName(nom);
  // Shown before the layout, which leaves hidden custom buttons out.
  bouton->show();
  if (!FBoutonsPerso) FBoutonsPerso = std::make_unique<QList<std::pair<QString, QPointer<TBRFlatBoutonImage>>>>();
  if (position < 0 || position >= FBoutonsPerso->size()) FBoutonsPerso->append({nom, bouton});
  else FBoutonsPerso->insert(position, {nom, bouton});
  MettreEnPage();
  return bouton;
}

// Removes the first button of that name, ignoring case; an unknown name changes nothing. The list
// itself is freed with its last entry, because ABoutonsPerso only tests the pointer.
void TBRCustomPanelTitre::SupprimerBoutonPerso(const QString& nom) {
  if (!FBoutonsPerso) return;
  for (qsizetype i = 0; i < FBoutonsPerso->size(); ++i) {
    if ((*FBoutonsPerso)[i].first.compare(nom, Qt::CaseInsensitive) != 0) continue;
    // Null when the button was already deleted elsewhere; the entry is still removed.
    TBRFlatBoutonImage* bouton = (*FBoutonsPerso)[i].second;
    if (bouton && (FControleSurvole == bouton || FControleSousSouris == bouton)) LibererBulle();
    delete bouton;
    FBoutonsPerso->removeAt(i);
    if (FBoutonsPerso->isEmpty()) FBoutonsPerso.reset();
    MettreEnPage();
    return;
  }
}

// With duplicate names the first in the list wins. The result can be null for a listed name too,
// once its button has been deleted.
TBRFlatBoutonImage* TBRCustomPanelTitre::GetBoutonPerso(const QString& nom) const {
  if (!FBoutonsPerso) return nullptr;
  for (const auto& [cle, bouton] : *FBoutonsPerso)
    if (cle.compare(nom, Qt::CaseInsensitive) == 0) return bouton;
  return nullptr;
}

QStringList TBRCustomPanelTitre::NomsBoutonsPerso() const {
  QStringList noms;
  if (FBoutonsPerso)
    for (const auto& entree : *FBoutonsPerso) noms << entree.first;
  return noms;
}

void TBRCustomPanelTitre::SetCaption(const QString& caption) {
  if (caption == FLibelle->text()) return;
  FLibelle->setText(caption);
  MettreEnPage();
}

void TBRCustomPanelTitre::SetVertAutoSize(bool valeur) {
  FVertAutoSize = valeur;
  MettreEnPage();
}

void TBRCustomPanelTitre::SetVerticalAlignment(TVerticalAlignment alignement) {
  FVerticalAlignment = alignement;
  MettreEnPage();
}

void TBRCustomPanelTitre::SetDegrade(bool valeur) {
  FDegrade = valeur;
  update();
}

void TBRCustomPanelTitre::SetCouleurDebutDegrade(TColor couleur) {
  FCouleurDebutDegrade = couleur;
  update();
}

void TBRCustomPanelTitre::SetCouleurFinDegrade(TColor couleur) {
  FCouleurFinDegrade = couleur;
  update();
}

void TBRCustomPanelTitre::SetCouleurPolice(TColor couleur) {
  FCouleurPolice = couleur;
  QPalette palette = FLibelle->palette();
  palette.setColor(QPalette::WindowText, CouleurQt(couleur));
  FLibelle->setPalette(palette);
}

// The label gets its font before the layout, which measures the caption with it.
void TBRCustomPanelTitre::AppliquerPolice(const QFont& police) {
  setFont(police);
  FLibelle->setFont(police);
  MettreEnPage();
}

// Keeps a copy of the source picture, so that a later change of transparent colour can rebuild
// from it rather than from the converted pixmap.
void TBRCustomPanelTitre::SetImage(const TGraphique* image) {
  if (image && !image->EstVide()) FImage = *image;
  else FImage.reset();
  ConstruireImage();
}

void TBRCustomPanelTitre::SetImageTransparentColor(TColor couleur) {
  FImageTransparentColor = couleur;
  ConstruireImage();
}

// Turns FImage into the label at the left, creating that label when first needed. Without a
// picture the label is deleted, not hidden, since the layout tests the pointer: the caption then
// starts at 8 instead of 34.
void TBRCustomPanelTitre::ConstruireImage() {
  if (!FImage) {
    delete FImageAffichee;
    FImageAffichee = nullptr;
  } else {
    TGraphique bitmap(TClasseGraphique::Bitmap);
    if (FImage->Classe() == TClasseGraphique::Png) FImage->InitTransparentBitmap(bitmap, FImageTransparentColor);
    else bitmap.Assign(*FImage);
    bitmap.SetTransparent(true);
    bitmap.SetTransparentColor(FImageTransparentColor);
    if (!FImageAffichee) {
      FImageAffichee = new QLabel(this);
      FImageAffichee->setObjectName(QStringLiteral("ImageAffichee"));
      FImageAffichee->setAttribute(Qt::WA_TransparentForMouseEvents);
      FImageAffichee->show();
    }
    FImageAffichee->setPixmap(bitmap.PixmapTransparente());
    FImageAffichee->resize(TMiseEnPageTitre::TailleBouton, TMiseEnPageTitre::TailleBouton);
  }
  MettreEnPage();
}

// Gathers the buttons to pack, computes the layout, then applies it. With FVertAutoSize the height
// follows the caption, so a height set from outside is replaced here.
void TBRCustomPanelTitre::MettreEnPage() {
  // The resize below can come back through resizeEvent, and so can a SurHauteurChange handler
  // through the setters; the flag turns those nested calls into no-ops.
  if (FEnMiseEnPage) return;
  FEnMiseEnPage = true;
  QList<TBRFlatBoutonImage*> places;
  for (const TDescriptionBoutonTitre& d : DescriptionsBoutonsTitre()) {
    TBRFlatBoutonImage* bouton = FBoutons[d.Bouton];
    // Maximise is packed even while hidden, to hold the place that restore copies further down.
    if (!bouton || d.Bouton == btRestaurer) continue;
    // isHidden tells an explicit hide, whereas isVisible would be false for each child as long as
    // the window is not shown.
    if (d.Bouton == btBasculeCours && bouton->isHidden()) continue;
    places << bouton;
  }
  if (FBoutonsPerso)
    for (const auto& entree : *FBoutonsPerso)
      if (entree.second && !entree.second->isHidden()) places << entree.second;

  TEntreeMiseEnPageTitre entree;
  entree.Largeur = width();
  entree.Hauteur = height();
  entree.NombreBoutons = int(places.size());
  entree.AvecImage = FImageAffichee != nullptr;
  entree.VertAutoSize = FVertAutoSize;
  entree.Alignement = FVerticalAlignment;
  // Other visible children narrow the caption: the leftmost one bounds it as a button would.
  for (QWidget* enfant : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (enfant == FLibelle || enfant == FImageAffichee || enfant->isHidden() || enfant->isWindow()) continue;
    if (places.contains(enfant) || enfant == FBoutons[btRestaurer]) continue;
    entree.AutresGauches << enfant->x();
  }
  const QFontMetrics mesure(FLibelle->font());
  const QString texte = FLibelle->text();
  // An empty caption measures one line, which keeps the band's height. The lambda refers to local
  // variables and must not outlive this call.
  entree.HauteurLibelle = [&](int largeur, bool retour) {
    if (!retour || texte.isEmpty()) return mesure.height();
    return mesure.boundingRect(QRect(0, 0, std::max(largeur, 1), 100000), Qt::TextWordWrap, texte).height();
  };
  const TMiseEnPageTitre m = TMiseEnPageTitre::Calculer(entree);

  // places and GauchesBoutons run in parallel: entry i of one belongs to entry i of the other.
  for (qsizetype i = 0; i < places.size(); ++i)
    places[i]->setGeometry(m.GauchesBoutons[i], m.HautBoutons, TMiseEnPageTitre::TailleBouton,
                           TMiseEnPageTitre::TailleBouton);
  if (FBoutons[btRestaurer] && FBoutons[btMaximiser])
    FBoutons[btRestaurer]->setGeometry(FBoutons[btMaximiser]->geometry());
  // The buttons left out of the packing (hidden ones) take the same top.
  for (TBRFlatBoutonImage* bouton : findChildren<TBRFlatBoutonImage*>(Qt::FindDirectChildrenOnly))
    if (!places.contains(bouton) && bouton != FBoutons[btRestaurer]) bouton->move(bouton->x(), m.HautBoutons);
  if (FImageAffichee)
    FImageAffichee->setGeometry(TMiseEnPageTitre::GaucheImage, m.HautBoutons, TMiseEnPageTitre::TailleBouton,
                                TMiseEnPageTitre::TailleBouton);
  FLibelle->setWordWrap(m.LibelleVisible);
  FLibelle->setVisible(m.LibelleVisible);
  FLibelle->setGeometry(m.GaucheLibelle, m.HautLibelle, m.LargeurLibelle, m.HauteurLibelle);
  const int ancienne = height();
  if (m.Hauteur != ancienne) {
    resize(width(), m.Hauteur);
    // Called after the resize with the flag still set, so height() is already the new one and a
    // layout asked for by the handler is ignored.
    if (SurHauteurChange) SurHauteurChange(this, ancienne, m.Hauteur);
  }
  FEnMiseEnPage = false;
  update();
}

void TBRCustomPanelTitre::resizeEvent(QResizeEvent* evenement) {
  TBRCustomPanelArrondi::resizeEvent(evenement);
  MettreEnPage();
}

// The order matters: plain colour, then the gradient over the same rectangle, then the rounded
// corners on what has been painted.
void TBRCustomPanelTitre::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  if (Color()) peintre.fillRect(rect(), CouleurQt(*Color()));
  if (FDegrade) TBRDessinerObjet::DrawGradient(peintre, rect(), true, {FCouleurDebutDegrade, FCouleurFinDegrade});
  AppliquerArrondis(true, &peintre, FRegionBandeau, rect(), true);
}

// Carries a plain setFont on the band to the caption; the layout is not run here.
void TBRCustomPanelTitre::changeEvent(QEvent* evenement) {
  if (evenement->type() == QEvent::FontChange) FLibelle->setFont(font());
  TBRCustomPanelArrondi::changeEvent(evenement);
}

// Qt keeps children in stacking order, so the backward search finds the topmost. Hidden or
// disabled ones are passed over, which lets the visible one of maximise and restore be found
// although both have the same rectangle.
QWidget* TBRCustomPanelTitre::ControleA(QPoint point) const {
  const QList<QWidget*> enfants = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (auto it = enfants.rbegin(); it != enfants.rend(); ++it) {
    QWidget* enfant = *it;
    if (enfant->isWindow() || enfant->isHidden() || !enfant->isEnabled()) continue;
    if (enfant->geometry().contains(point)) return enfant;
  }
  return nullptr;
}

// Moves the hover from one child to another, sending Leave and Enter itself, and restarts the hint
// delay. True means that one of the two was a flat button and the caller should repaint.
bool TBRCustomPanelTitre::SuivreSouris(QPoint point) {
  // Stored even when the child is unchanged, since the balloon opens at the latest position.
  FDernierPoint = point;
  QWidget* controle = ControleA(point);
  FControleSousSouris = controle;
  // Moves within the same child stop here and do not restart the delay.
  if (controle == FControleSurvole) return false;
  bool repeindre = false;
  if (QWidget* ancien = FControleSurvole) {
    QEvent sortie(QEvent::Leave);
    QCoreApplication::sendEvent(ancien, &sortie);
    FMinuteries.ArreterTout();
    LibererBulle();
    repeindre = EstBoutonPlat(ancien);
  }
  FControleSurvole = controle;
  if (controle) {
    const QPointF local = controle->mapFromParent(QPointF(point));
    QEnterEvent entree(local, local, controle->mapToGlobal(local));
    QCoreApplication::sendEvent(controle, &entree);
    FMinuteries.DemarrerAttente(PauseHint);
    repeindre = repeindre || EstBoutonPlat(controle);
  }
  ArmerReveil();
  return repeindre;
}

// Sets the Qt timer to the nearest deadline. A wait of 0 fires at the next pass of the event loop;
// -1 means nothing is pending.
void TBRCustomPanelTitre::ArmerReveil() {
  const int64_t attente = FMinuteries.ProchainReveil();
  if (attente < 0) FReveil.stop();
  else FReveil.start(int(attente));
}

// Loops because Echeance returns one deadline per call. A delay started at 1000 ends at 1500; if
// the clock then reads 5000, the balloon shows with an end of at most 7500 and is not removed in
// the same pass. Rearming also covers a wake-up that came too early.
void TBRCustomPanelTitre::TraiterMinuteries() {
  for (TMinuteriesBulle::TEcheance e = FMinuteries.Echeance(); e != TMinuteriesBulle::eAucune;
       e = FMinuteries.Echeance()) {
    if (e == TMinuteriesBulle::eAttente) MontrerBulle();
    else LibererBulle();
  }
  ArmerReveil();
}

// Does nothing when the child is gone, hidden or without a hint; the display timer is then not
// started either.
void TBRCustomPanelTitre::MontrerBulle() {
  QWidget* controle = FControleSousSouris;
  if (!controle || controle->isHidden()) return;
  const QString hint = HintDe(controle);
  if (hint.isEmpty()) return;
  FMinuteries.DemarrerAffichage(PauseCacherBulle());
  // Removes an earlier balloon before FBulle is overwritten, or nothing would refer to it any
  // more.
  LibererBulle();
  // The child is the balloon's parent, so deleting a button takes its balloon along.
  auto* bulle = new TBRHintBulle(controle);
  bulle->setObjectName(QStringLiteral("BulleTitre"));
  FBulle = bulle;
  auto donnees = std::make_unique<TBRHintData>();
  donnees->Proprietes = &FProprietesHint;
  donnees->HintControl = controle;
  // The data is lent for the measurement and handed over only in ActivateHintData, hence the order
  // of these calls.
  QRect rectangle = bulle->CalcHintRect(LargeurMaxBulle, hint, donnees.get());
  rectangle.moveTo(mapToGlobal(FDernierPoint));
  bulle->ActivateHintData(rectangle, hint, std::move(donnees));
}

// Hides at once but deletes from the event loop, so a call made during one of the balloon's own
// events does not destroy it there. The timers are left as they are.
void TBRCustomPanelTitre::LibererBulle() {
  if (FBulle) {
    FBulle->hide();
    FBulle->deleteLater();
  }
  FBulle = nullptr;
}

void TBRCustomPanelTitre::leaveEvent(QEvent* evenement) {
  // A point outside the band, which normally finds no child and so ends the hover.
  if (SuivreSouris(QPoint(-1, -1))) update();
  TBRCustomPanelArrondi::leaveEvent(evenement);
}

void TBRCustomPanelTitre::mouseMoveEvent(QMouseEvent* evenement) {
  if (SuivreSouris(evenement->position().toPoint())) update();
  TBRCustomPanelArrondi::mouseMoveEvent(evenement);
}

// The handler takes the place of the base class's treatment. Nothing of the band is used after it
// returns.
void TBRCustomPanelTitre::mouseDoubleClickEvent(QMouseEvent* evenement) {
  if (evenement->button() == Qt::LeftButton && OnDblClick) {
    const TNotifyEvent evenementDouble = OnDblClick;
    evenementDouble(this);
    return;
  }
  TBRCustomPanelArrondi::mouseDoubleClickEvent(evenement);
}

// Filters each child widget as it is added, because moves over a button go to the button and not
// to the band.
void TBRCustomPanelTitre::childEvent(QChildEvent* evenement) {
  if (evenement->added() && evenement->child()->isWidgetType()) evenement->child()->installEventFilter(this);
  TBRCustomPanelArrondi::childEvent(evenement);
}

// Watches moves over direct children and converts them to band coordinates; the event still goes
// on to the child. The Enter and Leave sent by SuivreSouris match no case, so they do not start
// the tracking again.
bool TBRCustomPanelTitre::eventFilter(QObject* objet, QEvent* evenement) {
  auto* enfant = qobject_cast<QWidget*>(objet);
  if (enfant && enfant->parentWidget() == this) {
    switch (evenement->type()) {
      case QEvent::HoverMove:
      case QEvent::HoverEnter: {
        const auto* survol = static_cast<QHoverEvent*>(evenement);
        if (SuivreSouris(enfant->mapToParent(survol->position().toPoint()))) update();
        break;
      }
      case QEvent::MouseMove: {
        const auto* souris = static_cast<QMouseEvent*>(evenement);
        if (SuivreSouris(enfant->mapToParent(souris->position().toPoint()))) update();
        break;
      }
      default: break;
    }
  }
  return TBRCustomPanelArrondi::eventFilter(objet, evenement);
}

// Lets a loading exception through: SetBouton drops the button, RechargerImage keeps the old
// picture.
void TBRCustomPanelTitre::ChargerImage(TBoutonTitre bouton, TBRFlatBoutonImage& cible) {
  const TDescriptionBoutonTitre& d = DescriptionsBoutonsTitre()[bouton];
  if (!d.Image) return;
  if (d.Png) cible.ChargerImageRessource(QLatin1String(d.Image));
  else cible.ChargerBitmapRessource(QLatin1String(d.Image));
}

void TBRCustomPanelTitre::RechargerImage(TBoutonTitre bouton) {
  if (TBRFlatBoutonImage* cible = FBoutons[bouton]) {
    try {
      ChargerImage(bouton, *cible);
    } catch (const std::exception&) {
      // The button keeps the picture it had.
    }
    cible->resize(TMiseEnPageTitre::TailleBouton, TMiseEnPageTitre::TailleBouton);
  }
}

// Skinned bands.

TBRSkinCustomPanelTitre::TBRSkinCustomPanelTitre(QWidget* parent)
    : TBRCustomPanelTitre(parent), TImplementeSkinnable<TBRCustomSkinnable>(this) {
  // Goes through the virtual InitialiserSkin, so a derived band's version runs when the data
  // changes.
  SetOnInitialiseSkinData([this](TBRbsSkinData* skinData) { InitialiserSkin(skinData); });
  SetParentRayonCourbure(false);
  SetParentCoinsArrondis(false);
}

// Maximise, restore and the course toggle keep the base class's treatment. For the others, missing
// skin data or a missing glyph leaves the picture unchanged and raises nothing, so SetBouton still
// creates the button.
void TBRSkinCustomPanelTitre::ChargerImage(TBoutonTitre bouton, TBRFlatBoutonImage& cible) {
  if (bouton == btMaximiser || bouton == btRestaurer || bouton == btBasculeCours)
    return TBRCustomPanelTitre::ChargerImage(bouton, cible);
  TBRbsSkinData* skin = GetBRSkinData();
  if (!skin) return;
  if (TGraphique* glyphe = skin->GetImageParNom(QLatin1String(DescriptionsBoutonsTitre()[bouton].Image)))
    cible.SetImage(glyphe);
}

void TBRSkinCustomPanelTitre::InitialiserSkin(TBRbsSkinData*) {
  for (TBoutonTitre b : {btAide, btFermer, btConfiguration, btPleinEcran, btContact, btPhoto, btPunaise, btAssistant})
    RechargerImage(b);
  MettreEnPage();
}

// Applies only what differs, which spares a layout when the font is the same. The colour is taken
// only if the skin defines one.
void TBRSkinCustomPanelTitre::PrendrePolice(TBRbsSkinData* skinData, int genre, bool avecCouleur) {
  const TPolice& source = skinData->GetPolice(genre);
  const QFont police = PoliceSelonSkin(font(), source.Police);
  if (police != font()) AppliquerPolice(police);
  if (avecCouleur && source.CouleurDefinie && source.Couleur != CouleurPolice()) SetCouleurPolice(source.Couleur);
}

// The main title fades from the dark to the medium colour; the secondary one has the same colour
// at both ends, so it looks plain. Null data stops after the base class's work.
void TBRSkinPanelTitre::InitialiserSkin(TBRbsSkinData* skinData) {
  TBRSkinCustomPanelTitre::InitialiserSkin(skinData);
  if (!skinData) return;
  const TJeuxCouleurs& jeu = skinData->SkinJeuxCouleurs();
  if (FTypeTitre == TT_Principal) {
    SetColor(jeu.CouleurFoncee);
    SetCouleurDebutDegrade(jeu.CouleurFoncee);
    SetCouleurFinDegrade(jeu.CouleurMoyen1);
    PrendrePolice(skinData, 3);
  } else {
    SetColor(jeu.CouleurMoyen1);
    SetCouleurDebutDegrade(jeu.CouleurMoyen1);
    SetCouleurFinDegrade(jeu.CouleurMoyen1);
    PrendrePolice(skinData, 5);
  }
  RechargerImage(btAide);
  RechargerImage(btFermer);
}

void TBRSkinPanelTitre::SetTypeTitre(EnumTypeTitre type) {
  FTypeTitre = type;
  // Without skin data the type is only stored, and takes effect when InitialiserSkin next runs.
  if (TBRbsSkinData* skin = GetBRSkinData()) InitialiserSkin(skin);
}

TBRSkinPanelTitreDlg::TBRSkinPanelTitreDlg(QWidget* parent) : TBRSkinCustomPanelTitre(parent) { SetDegrade(false); }

void TBRSkinPanelTitreDlg::InitialiserSkin(TBRbsSkinData* skinData) {
  TBRSkinCustomPanelTitre::InitialiserSkin(skinData);
  if (!skinData) return;
  const TJeuxCouleurs& jeu = skinData->SkinJeuxCouleurs();
  if (FActive) {
    SetColor(jeu.CouleurFoncee);
    PrendrePolice(skinData, 3);
  } else {
    SetColor(jeu.CouleurMoyen1);
    // The inactive text is the skin's lightest shade, unless it already has the font's colour.
    if (CouleurPolice() != skinData->GetPolice(6).Couleur) SetCouleurPolice(jeu.CouleurLight);
    // Without the colour, which would otherwise replace the one chosen just above.
    PrendrePolice(skinData, 6, false);
  }
  // Both branches have just set the colour. Equal ends keep the band plain even if SetDegrade is
  // turned on.
  SetCouleurDebutDegrade(*Color());
  SetCouleurFinDegrade(*Color());
}

void TBRSkinPanelTitreDlg::SetActive(bool active) {
  FActive = active;
  if (TBRbsSkinData* skin = GetBRSkinData()) InitialiserSkin(skin);
  update();
}

// The parent owns the band; with a null parent the caller does. The font reaches the caption
// through changeEvent, so a later SetCaption measures at 9 points.
TBRPanelTitre* TBRPanelTitre::CreerBandeauFenetre(QWidget* parent, TColor couleur) {
  auto* bandeau = new TBRPanelTitre(parent);
  QFont police = bandeau->font();
  police.setPointSize(9);
  police.setBold(true);
  bandeau->setFont(police);
  bandeau->SetCouleurPolice(clWhite);
  bandeau->SetColor(couleur);
  return bandeau;
}
