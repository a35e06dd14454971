/*
 * Builds the wait window, lays it out and links it to the task that drives it. Calls on the
 * counted holder go to the window while it exists; values pass into the progress state, which
 * answers whether the bar may be refreshed now, while new texts or options measure, resize and
 * repaint the window at once. The pieces come from virtual Creer methods, so a window is
 * constructed first, then initialised, then given its owner, as the static Create functions do.
 * Showing the window disables the program's other windows and hiding it enables them again.
 */
#include "controls/patience/MerePatience.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <limits>

#include "controls/boutons/BRbsSkinButton.h"
#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/enveloppes/GaugeSkin.h"
#include "controls/gestionskin/GestionSkin.h"
#include "controls/images/RessourcesImages.h"
#include "controls/patience/GaugeInfinie.h"
#include "foundation/noyau/ObjetInterfacable.h"

// The counted face of a wait window.
class TProgressionPatience : public TImplemente<TObjetInterfacable, IProgression> {
 public:
  explicit TProgressionPatience(TBRMerePatience* fenetre) : TImplemente(true), FFenetre(fenetre) {}
  ~TProgressionPatience() override {
    if (!FFenetre) return;
    // The window's pointer is not counted, so it is cleared here; otherwise Progression would hand
    // out a destroyed holder. deleteLater leaves the deletion to the event loop, so the release
    // may come from inside one of the window's own handlers.
    FFenetre->FDetenteur = nullptr;
    FFenetre->deleteLater();
  }

  // With the window gone this answers false, so a task that polls it runs on to its end.
  bool EstInterrompu() override { return FFenetre && FFenetre->EstInterrompu(); }
  void SetTexte(const QString& texte) override {
    if (FFenetre) FFenetre->SetTexte(texte);
  }
  void SetTexteInfoProgression(const QString& texte) override {
    if (FFenetre) FFenetre->SetTexteInfoProgression(texte);
  }
  void SetValeur(uint32_t valeur) override {
    if (FFenetre) FFenetre->SetValeur(valeur);
  }
  void SetValeurMin(uint32_t valeur) override {
    if (FFenetre) FFenetre->SetValeurMin(valeur);
  }
  void SetValeurMax(uint32_t valeur) override {
    if (FFenetre) FFenetre->SetValeurMax(valeur);
  }
  void Avancer(uint32_t pas) override {
    if (FFenetre) FFenetre->Avancer(pas);
  }
  void SetOptions(uint8_t options) override {
    if (FFenetre) FFenetre->SetOptions(options);
  }
  uint8_t GetOptions() override { return FFenetre ? FFenetre->GetOptions() : 0; }
  void Afficher() override {
    if (FFenetre) FFenetre->Afficher();
  }
  void Masquer() override {
    if (FFenetre) FFenetre->Masquer();
  }

 private:
  QPointer<TBRMerePatience> FFenetre;
};

namespace {

// Holds a 32-bit unsigned value within int for the gauge: 4294967295 becomes 2147483647, where a
// plain conversion would give −1.
int EntierPatience(uint32_t valeur) { return int(std::min<uint32_t>(valeur, uint32_t(std::numeric_limits<int>::max()))); }

}  // namespace

TBRMerePatience::TBRMerePatience() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint) {
  setObjectName(QStringLiteral("BoiteDeDialogue"));
}

TBRMerePatience::~TBRMerePatience() {
  // Needed when the window is destroyed while shown: by the time QWidget's destructor hides it,
  // this class's hideEvent is no longer called.
  FFenetresDesactivees.Reactiver();
  if (FLogo) FLogo->clear();
  if (FJauge) FJauge->SetImage(QImage());
}

// The caller must keep the returned reference. When the last one is released the holder schedules
// the window's deletion, even if the window has an owner or is still shown.
IPtr<IProgression> TBRMerePatience::Progression() {
  if (!FDetenteur) FDetenteur = Creer<TProgressionPatience>(this);
  return IPtr<IProgression>(FDetenteur);
}

// Without an owner nothing is connected, and the window lives until its holder's last release. The
// window is the context object of both connections, so they vanish if it is deleted first and it
// is not deleted twice.
void TBRMerePatience::Adopter(QObject* proprietaire) {
  if (!proprietaire) return;
  if (proprietaire == QCoreApplication::instance())
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { delete this; });
  else connect(proprietaire, &QObject::destroyed, this, [this] { delete this; });
}

QLabel* TBRMerePatience::CreerLibelle() {
  auto* libelle = new QLabel(this);
  libelle->setWordWrap(true);
  libelle->setFixedWidth(LargeurLibellesPatience);
  // Texts are shown literally: a "<" in a task's message does not start markup.
  libelle->setTextFormat(Qt::PlainText);
  libelle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return libelle;
}

// Cannot run from the constructor, since it calls pure virtual methods that the derived class
// supplies. InitialiserApparence comes first because it sets the border width that Retailler uses
// at the end.
void TBRMerePatience::Initialiser(const QString& texte, uint8_t options) {
  InitialiserApparence();
  QFont police(QStringLiteral("Arial"));
  police.setPointSize(9);
  setFont(police);
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, Qt::black);
  setPalette(palette);
  FInterrompu = false;
  // Starts again from the default range 0 to 100 and value 0, with the refresh throttle cleared.
  FEtat = TEtatProgression();
  FEtat.SetOptions(options);
  FLibelleTexte = CreerLibelle();
  FLibelleTexte->setText(texte);
  FLibelleInfo = CreerLibelle();
  FLibellePatienter = new QLabel(ChargerChaine(BRMerePatience_BRPatienceVeuillezPatienter), this);
  FBarreProgression = CreerBarreProgression();
  FJauge = CreerJaugeInfinie();
  FLogo = new QLabel(this);
  FLogo->setScaledContents(true);
  FLogo->setPixmap(
      QPixmap::fromImage(ChargerGraphiqueRessource(TClasseGraphique::Png, QStringLiteral("LogoBrenmoorFairePatienter")).Image()));
  FBoutonInterrompre = CreerBoutonInterrompre();
  // Set once all the pieces exist: Disposer uses the logo and the labels without testing them, and
  // a resize event could otherwise reach it too early.
  FInitialise = true;
  AppliquerOptions();
  RafraichirProgression();
  Retailler();
}

void TBRMerePatience::AppliquerOptions() {
  const TVisibilitesPatience v = TVisibilitesPatience::DepuisOptions(FEtat.Options());
  if (FJauge) {
    FJauge->setVisible(v.Jauge);
    // Also starts or stops the animation, so the gauge's timer does not run while the bar is shown
    // instead.
    FJauge->SetStartAuto(v.Jauge);
  }
  if (FBarreProgression) FBarreProgression->setVisible(v.Barre);
  if (FLibelleInfo) FLibelleInfo->setVisible(v.Info);
  if (FBoutonInterrompre) FBoutonInterrompre->setVisible(v.Bouton);
}

// Records the time of the refresh for the throttle. A derived class that overrides this to update
// its bar must still call it, or the delay is never counted.
void TBRMerePatience::RafraichirProgression() { FEtat.Rafraichi(); }

// A refused refresh loses no progress: the state already holds the new value, and the next
// permitted refresh reads it from there.
void TBRMerePatience::RafraichirSiPermis(bool permis) {
  if (permis) RafraichirProgression();
}

// Visibility is taken from the options, not from the widgets, because the children of a hidden
// window all report that they are not visible. An empty label still counts as one line of its
// font.
TMesuresPatience TBRMerePatience::Mesures() const {
  const TVisibilitesPatience v = TVisibilitesPatience::DepuisOptions(FEtat.Options());
  TMesuresPatience m;
  auto taille = [](const QLabel* l) {
    return l ? QSize(LargeurLibellesPatience, l->text().isEmpty() ? l->fontMetrics().height()
                                                                 : l->heightForWidth(LargeurLibellesPatience))
             : QSize();
  };
  m.Texte = taille(FLibelleTexte);
  m.Info = taille(FLibelleInfo);
  m.InfoVisible = v.Info;
  m.HauteurJauge = FJauge ? FJauge->height() : 0;
  m.JaugeVisible = v.Jauge && FJauge;
  m.HauteurBarre = FBarreProgression ? FBarreProgression->height() : 0;
  m.BarreVisible = v.Barre && FBarreProgression;
  m.Patienter = FLibellePatienter ? FLibellePatienter->sizeHint() : QSize();
  m.Bouton = FBoutonInterrompre ? FBoutonInterrompre->size() : QSize();
  m.BoutonVisible = v.Bouton && FBoutonInterrompre;
  return m;
}

TDispositionPatience TBRMerePatience::Disposition() const { return TDispositionPatience::Disposer(Mesures(), FClient); }

void TBRMerePatience::Retailler() {
  if (!FInitialise) return;
  FClient = TDispositionPatience::TailleClient(Mesures());
  // The border is counted on both sides: a width of 8 adds 16 to the client's width and height.
  const QSize fenetre = FClient + QSize(2 * FBorderWidth, 2 * FBorderWidth);
  // A hidden window gets its resize event only when shown: placed now.
  resize(fenetre);
  // Also needed on a visible window: if the new size equals the old one no resize event comes,
  // though the pieces may have to move.
  Disposer();
}

void TBRMerePatience::Disposer() {
  if (!FInitialise) return;
  const TDispositionPatience d = Disposition();
  // The layout is in client coordinates: with a border of 8, a piece at (0, 0) goes to (8, 8) in
  // the window.
  const QPoint o = OrigineClient();
  FLogo->setGeometry(d.Logo.translated(o));
  FLibelleTexte->setGeometry(d.Texte.translated(o));
  FLibelleInfo->setGeometry(d.Info.translated(o));
  if (FJauge) {
    // Asks whether the gauge would show if the window did. isVisible would answer false while the
    // window is hidden, and the gauge would then stay hidden after Afficher.
    const bool visible = FJauge->isVisibleTo(this);
    FJauge->hide();
    FJauge->setGeometry(d.Jauge.translated(o));
    if (visible) FJauge->show();
  }
  if (FBarreProgression) FBarreProgression->setGeometry(d.Barre.translated(o));
  FLibellePatienter->setGeometry(d.Patienter.translated(o));
  // Moved without being resized: the layout was computed from the button's own size, read in
  // Mesures.
  if (FBoutonInterrompre) FBoutonInterrompre->move(d.Bouton.topLeft() + o);
}

void TBRMerePatience::Repeindre() {
  // repaint draws immediately, where update would wait for an event loop that the running task may
  // be holding up.
  if (isVisible()) repaint();
}

QString TBRMerePatience::Caption() const { return FLibelleTexte ? FLibelleTexte->text() : QString(); }

void TBRMerePatience::SetTexte(const QString& texte) {
  if (!FLibelleTexte) return;
  FLibelleTexte->setText(texte);
  // A longer text may wrap onto more lines, so the window is measured again before it is
  // repainted.
  Retailler();
  Repeindre();
}

QString TBRMerePatience::TexteInfoProgression() const { return FLibelleInfo ? FLibelleInfo->text() : QString(); }

void TBRMerePatience::SetTexteInfoProgression(const QString& texte) {
  if (!FLibelleInfo) return;
  FLibelleInfo->setText(texte);
  Retailler();
  Repeindre();
}

void TBRMerePatience::SetValeur(uint32_t valeur) { RafraichirSiPermis(FEtat.SetValeur(valeur)); }

void TBRMerePatience::SetValeurMin(uint32_t valeur) { RafraichirSiPermis(FEtat.SetValeurMin(valeur)); }

void TBRMerePatience::SetValeurMax(uint32_t valeur) { RafraichirSiPermis(FEtat.SetValeurMax(valeur)); }

void TBRMerePatience::Avancer(uint32_t pas) { RafraichirSiPermis(FEtat.Avancer(pas)); }

// The state must change first, since both the visibilities and the measures are read from it.
void TBRMerePatience::SetOptions(uint8_t options) {
  FEtat.SetOptions(options);
  AppliquerOptions();
  Retailler();
  Repeindre();
}

void TBRMerePatience::Afficher() {
  show();
  raise();
  // Draws the window before returning, so it appears even if the task starts working straight
  // away.
  repaint();
}

void TBRMerePatience::Masquer() { hide(); }

void TBRMerePatience::keyPressEvent(QKeyEvent* evenement) {
  if (evenement->key() == Qt::Key_Escape) {
    // Closing hides the window, and hideEvent gives the other windows back. It does not set the
    // interruption flag, so EstInterrompu keeps its answer and the task goes on.
    close();
    return;
  }
  QWidget::keyPressEvent(evenement);
}

void TBRMerePatience::mousePressEvent(QMouseEvent* evenement) {
  // The window has no title bar, so a left press on it starts the move. windowHandle is null until
  // the native window exists.
  if (evenement->button() == Qt::LeftButton && windowHandle()) windowHandle()->startSystemMove();
  QWidget::mousePressEvent(evenement);
}

void TBRMerePatience::showEvent(QShowEvent* evenement) {
  QWidget::showEvent(evenement);
  // A repeated show event adds no window twice, since those already disabled are skipped.
  FFenetresDesactivees.Desactiver(this);
}

void TBRMerePatience::hideEvent(QHideEvent* evenement) {
  QWidget::hideEvent(evenement);
  FFenetresDesactivees.Reactiver();
}

void TBRMerePatience::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  Disposer();
}

// ---------------------------------------------------------------------------

TBRCustomPatienceSkinnable::TBRCustomPatienceSkinnable()
    : TImplementeArrondissable(this), TImplementeSkinnable<TBRCustomSkinnable>(this) {}

TBRCustomPatienceSkinnable* TBRCustomPatienceSkinnable::Create(QObject* proprietaire) {
  auto* fenetre = new TBRCustomPatienceSkinnable();
  fenetre->InitialiserAvecSkin(ChargerChaine(BRMerePatience_BRPatienceTraitementEnCours), OptionsProgression::JaugeInfinie,
                               nullptr);
  fenetre->Adopter(proprietaire);
  return fenetre;
}

void TBRCustomPatienceSkinnable::InitialiserAvecSkin(const QString& texte, uint8_t options, TBRbsSkinData* skinData) {
  Initialiser(texte, options);
  if (skinData) SetBRSkinData(skinData);
}

void TBRCustomPatienceSkinnable::InitialiserApparence() {
  {
    TEnConstruction construction(this);
    SetRayonCourbure(RayonCourbure);
  }
  ReglerContourFenetre(JeuCouleursSouris().CouleurFoncee);
  SetBorderWidth(8);
  // The 16 is twice the border width of 8 set just above; the two must change together.
  setMinimumSize(ClientMinimalPatience + QSize(16, 16));
  SetColor(JeuCouleursSouris().CouleurClaire);
}

void TBRCustomPatienceSkinnable::SetColor(TColor couleur) {
  FCouleur = couleur;
  update();
}

namespace {
QFont PolicePiecesPatience() {
  QFont police(QStringLiteral("Arial"));
  police.setPixelSize(14);
  return police;
}
}  // namespace

QWidget* TBRCustomPatienceSkinnable::CreerBarreProgression() {
  auto* barre = new TBRbsSkinGauge(this);
  // Only the height is imposed here; Mesures reads it back to lay out the window. The text and
  // percentage stay off until AppliquerOptions sets them from the options.
  barre->resize(barre->width(), 16);
  barre->setFont(PolicePiecesPatience());
  barre->SetShowProgressText(false);
  barre->SetShowPercent(false);
  barre->SetBRCouleur(CouleurGaugeDefaut);
  return barre;
}

TBRGaugeInfinie* TBRCustomPatienceSkinnable::CreerJaugeInfinie() {
  auto* jauge = new TBRGaugeInfinie(this);
  // Comes after construction, where loading the picture set the height to the picture's plus 4;
  // this 16 replaces it.
  jauge->resize(jauge->width(), 16);
  // StartAuto is true by default; turned off, the gauge stays still until AppliquerOptions asks
  // for it.
  jauge->SetStartAuto(false);
  jauge->SetCouleurFond(0xFFFFFF);
  jauge->SetNbImage(3);
  jauge->SetCouleurTransparente(0xFF00FF);
  // The picture is recoloured here, with the gauge's default colour. That is already 0x0000FF, so
  // the SetCouleur below changes nothing.
  jauge->SetChangeCouleurPicture(true);
  jauge->SetCouleur(0x0000FF);
  return jauge;
}

QWidget* TBRCustomPatienceSkinnable::CreerBoutonInterrompre() {
  auto* bouton = new TBRbsSkinButton(this);
  bouton->setFont(PolicePiecesPatience());
  bouton->setFocusPolicy(Qt::StrongFocus);
  bouton->SetCanFocused(true);
  bouton->SetDown(false);
  bouton->SetGroupIndex(0);
  bouton->SetNumGlyphs(1);
  bouton->SetSpacing(0);
  bouton->SetCaption(ChargerChaine(BRMerePatience_RS_Interrompre));
  bouton->SetCharteGraphique(true);
  bouton->SetGroupeAlignementIndex(-1);
  bouton->resize(bouton->width(), 25);
  // A click just raises a flag. The task has to poll EstInterrompu and stop by itself, and the
  // flag stays raised until Initialiser runs again.
  bouton->OnClick = [this](QObject*) { Interrompre(); };
  return bouton;
}

// The cast relies on CreerBarreProgression of this class: a subclass that overrides it must still
// return a TBRbsSkinGauge.
TBRbsSkinGauge* TBRCustomPatienceSkinnable::Barre() const { return static_cast<TBRbsSkinGauge*>(BarreProgression()); }

TBRbsSkinButton* TBRCustomPatienceSkinnable::Bouton() const {
  return static_cast<TBRbsSkinButton*>(BoutonInterrompre());
}

void TBRCustomPatienceSkinnable::AppliquerOptions() {
  TBRMerePatience::AppliquerOptions();
  if (TBRbsSkinGauge* barre = Barre()) {
    const TVisibilitesPatience v = TVisibilitesPatience::DepuisOptions(GetOptions());
    barre->SetShowProgressText(v.TexteBarre);
    barre->SetShowPercent(v.PourcentageBarre);
  }
}

void TBRCustomPatienceSkinnable::RafraichirProgression() {
  TBRMerePatience::RafraichirProgression();
  TBRbsSkinGauge* barre = Barre();
  if (!barre) return;
  const TEtatProgression& etat = Etat();
  // The range first, so that the value is not held by the old one.
  if (barre->MinValue() != EntierPatience(etat.ValeurMin())) barre->SetMinValue(EntierPatience(etat.ValeurMin()));
  // The setters are called just for what changed, so a refresh that moves the value alone leaves
  // the range untouched.
  if (barre->MaxValue() != EntierPatience(etat.ValeurMax())) barre->SetMaxValue(EntierPatience(etat.ValeurMax()));
  if (barre->Value() != EntierPatience(etat.Valeur())) barre->SetValue(EntierPatience(etat.Valeur()));
  barre->SetProgressText(etat.TexteProgressionBarre());
}

void TBRCustomPatienceSkinnable::Disposer() {
  SetMAJRegion(true);
  TBRMerePatience::Disposer();
  InvalidateNC();
}

void TBRCustomPatienceSkinnable::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  // Filled before AppliquerArrondis, which receives the same painter: in the other order the fill
  // would cover whatever that call draws.
  peintre.fillRect(rect(), CouleurQt(FCouleur));
  AppliquerArrondis(true, &peintre, FRegionFenetre, rect(), true);
}

// ---------------------------------------------------------------------------

TBRSkinPatience* TBRSkinPatience::Create(QObject* proprietaire) {
  return CreateAvecTexte(proprietaire, ChargerChaine(BRMerePatience_BRPatienceTraitementEnCours),
                         OptionsProgression::JaugeInfinie, nullptr);
}

TBRSkinPatience* TBRSkinPatience::CreateAvecTexte(QObject* proprietaire, const QString& texte, uint8_t options,
                                                  TBRbsSkinData* skinData) {
  auto* fenetre = new TBRSkinPatience();
  fenetre->InitialiserAvecSkin(texte, options, skinData);
  fenetre->Adopter(proprietaire);
  return fenetre;
}

// Replaces the parent's version without calling it, hence its own call to Initialiser. That call
// sets the default colours, so the skin must come after it or its colours would be overwritten.
void TBRSkinPatience::InitialiserAvecSkin(const QString& texte, uint8_t options, TBRbsSkinData* skinData) {
  Initialiser(texte, options);
  SetOnInitialiseSkinData([this](TBRbsSkinData* skin) { InitialiserSkin(skin); });
  if (skinData) {
    SetBRSkinData(skinData);
    // Called directly too, so the colours are set whether or not SetBRSkinData runs the handler. A
    // second run just sets the same colours again.
    InitialiserSkin(skinData);
  }
}

void TBRSkinPatience::InitialiserSkin(TBRbsSkinData* skinData) {
  // Without skin data the window keeps the colours given by InitialiserApparence.
  if (!skinData) return;
  SetColor(skinData->SkinJeuxCouleurs().CouleurLight);
  GetCouleurBordure()->SetCouleurActive(skinData->SkinJeuxCouleurs().CouleurFoncee);
  InvalidateNC();
}

IPtr<IProgression> CreerFichePatienceSkinnee(const QString& texte, uint8_t options, bool afficher) {
  TBRbsSkinData* skin = nullptr;
  // Without a skin manager the pointer stays null, and the window is made in its default colours.
  if (const IPtr<IGestionSkin> gestion = GetGestionSkin()) skin = gestion->GetSkinData(1);
  TBRSkinPatience* fenetre = TBRSkinPatience::CreateAvecTexte(QCoreApplication::instance(), texte, options, skin);
  // Taken before showing and returned to the caller: if the result is dropped, the window is
  // deleted at the next return to the event loop.
  IPtr<IProgression> progression = fenetre->Progression();
  if (afficher) progression->Afficher();
  return progression;
}
