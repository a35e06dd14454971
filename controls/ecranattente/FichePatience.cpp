/*
 * Builds and runs the wait screen. CreerFichePatience has the registered builder create the
 * controls, then sets the visibility and enabled flags from which Contenu derives the size and
 * Resize the layout. While work runs, a click or a hide only raises FInterrompu, which the caller
 * can read through Interrompu(). Terminer then blocks in a nested wait that lives on its stack and
 * is published in FAttente, so that the button, the hide event and the destructor can end it.
 */
#include "controls/ecranattente/FichePatience.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>

#include "controls/boutons/BRbsSkinButton.h"
#include "controls/dialogues/RangeeBoutons.h"
#include "controls/enveloppes/BarreDefilementSkin.h"
#include "controls/enveloppes/GaugeSkin.h"
#include "controls/fiches/Constructeurs.h"
#include "controls/memo/SkinMemo.h"
#include "foundation/application/AttenteImbriquee.h"

namespace {

constexpr int LargeurBarreTrace = 19;
constexpr int BordTrace = 4;

QFont PoliceArial(int pixels, bool gras) {
  QFont police(QStringLiteral("Arial"));
  police.setPixelSize(pixels);
  police.setBold(gras);
  return police;
}

}  // namespace

void EnregistrerFichePatience() {
  EnregistrerConstructeur(QLatin1String(TFichePatience::NomClasse),
                          [](QWidget* cible) { static_cast<TFichePatience*>(cible)->CreerControles(); });
}

TFichePatience::TFichePatience(QWidget* parent) : TBRSkinFormArrondie(parent) {
  setWindowFlag(Qt::WindowStaysOnTopHint);
  OnCreate = [this](QObject*) { FormCreate(); };
}

TFichePatience::~TFichePatience() {
  // Destroyed while Terminer is still waiting: end that wait so the blocked call can return.
  if (FAttente) FAttente->Terminer();
}

void TFichePatience::CreerControles() {
  setObjectName(QStringLiteral("FichePatience"));
  SetCaption(ChargerChaine(FichePatience_RS_Titre));
  SetResizeable(true);
  SetAide(false);
  SetConfiguration(false);
  SetFermer(true);
  setFont(PoliceArial(16, true));
  SetClientWidth(587);
  SetClientHeight(450);

  FPanelPere = new QWidget(this);
  FPanelPere->setObjectName(QStringLiteral("PanelPere"));
  FPanelTexte = new QLabel(ChargerChaine(FichePatience_RS_Chargement), FPanelPere);
  FPanelTexte->setObjectName(QStringLiteral("PanelTexte"));
  FPanelTexte->setAlignment(Qt::AlignCenter);
  FPanelTexte->setFont(PoliceArial(11, true));

  FPanelBouton = new QWidget(FPanelPere);
  FPanelBouton->setObjectName(QStringLiteral("PanelBouton"));
  FBtnInterrompre = new TBRbsSkinButton(FPanelBouton);
  FBtnInterrompre->setObjectName(QStringLiteral("BtnInterrompre"));
  FBtnInterrompre->SetDefault(true);
  FBtnInterrompre->OnClick = [this](QObject*) { InterrompreClick(); };

  FPanelGauge = new QWidget(FPanelPere);
  FPanelGauge->setObjectName(QStringLiteral("PanelGauge"));
  FPanelPourcent = new QLabel(QStringLiteral("0%"), FPanelGauge);
  FPanelPourcent->setObjectName(QStringLiteral("PanelPourcent"));
  FPanelPourcent->setAlignment(Qt::AlignCenter);
  FProgressBar = new TBRbsSkinGauge(FPanelGauge);
  FProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  FProgressBar->SetMinValue(0);
  FProgressBar->SetMaxValue(100);

  FPanelTrace = new QWidget(FPanelPere);
  FPanelTrace->setObjectName(QStringLiteral("PanelTrace"));
  FMemo = new TBRSkinMemo(FPanelTrace);
  FMemo->setObjectName(QStringLiteral("Memo1"));
  FMemo->setFont(PoliceArial(11, false));
  FMemo->setReadOnly(true);
  FBarre = new TBRbsSkinScrollBar(Qt::Vertical, FPanelTrace);
  FBarre->setObjectName(QStringLiteral("BRbsSkinScrollBar1"));
  FBarre->hide();
  // The filter is in place before the memo receives the bar, so a later show or hide of the bar
  // lays the trace out again.
  FBarre->installEventFilter(this);
  FMemo->SetVScrollBar(FBarre);
}

void TFichePatience::FormCreate() {
  // Starting state of a new screen; CreerFichePatience sets FTermine, FAjoutEnTete and, if need
  // be, the caption again afterwards.
  FInterrompu = false;
  FTermine = false;
  FAjoutEnTete = false;
  if (FProgressBar) FProgressBar->SetValue(0);
  if (FBtnInterrompre) FBtnInterrompre->SetCaption(ChargerChaine(ChainesStd_RS_Interrompre));
}

TContenuEcranAttente TFichePatience::Contenu() const {
  TContenuEcranAttente contenu;
  contenu.BoutonActif = FBtnInterrompre && FBtnInterrompre->isEnabled();
  // isHidden() is the panel's own flag, whereas isVisible() would be false for as long as the
  // window is not shown, and the size is needed before that.
  contenu.AvecGauge = FPanelGauge && !FPanelGauge->isHidden();
  contenu.AvecTrace = FPanelTrace && !FPanelTrace->isHidden();
  if (FPanelTexte) contenu.LargeurTexte = QFontMetrics(FPanelTexte->font()).horizontalAdvance(FPanelTexte->text());
  return contenu;
}

void TFichePatience::Dimensionner() {
  const QSize client = TDispositionEcranAttente::TailleClient(Contenu());
  SetClientWidth(client.width());
  SetClientHeight(client.height());
}

void TFichePatience::Resize() {
  TBRSkinFormArrondie::Resize();
  // A resize may come before CreerControles has made the panels; there is nothing to place then.
  if (!FPanelPere) return;
  FPanelPere->setGeometry(contentsRect());
  const TPlanEcranAttente plan = TDispositionEcranAttente::Plan(
      FPanelPere->size(), !FPanelBouton->isHidden(), !FPanelGauge->isHidden(), !FPanelTrace->isHidden());
  FPanelTexte->setGeometry(plan.Texte);
  // Plan leaves the rectangle of an absent panel null, and that panel keeps its old geometry.
  if (!plan.Bouton.isNull()) {
    FPanelBouton->setGeometry(plan.Bouton);
    // Anchored on every side: 4, 6, 10 and 7 pixels from the panel's edges.
    FBtnInterrompre->setGeometry(4, 6, std::max(0, plan.Bouton.width() - 14), std::max(0, plan.Bouton.height() - 13));
  }
  if (!plan.Gauge.isNull()) {
    FPanelGauge->setGeometry(plan.Gauge);
    const QRect interieur = QRect(QPoint(0, 0), plan.Gauge.size()).adjusted(BordTrace, BordTrace, -BordTrace, -BordTrace);
    FPanelPourcent->setGeometry(interieur.left(), interieur.top(), interieur.width(), 26);
    FProgressBar->setGeometry(interieur.left(), interieur.top() + 26, interieur.width(), 16);
  }
  if (!plan.Trace.isNull()) FPanelTrace->setGeometry(plan.Trace);
  DisposerTrace();
}

void TFichePatience::DisposerTrace() {
  if (!FPanelTrace || !FMemo || !FBarre) return;
  const QRect interieur = FPanelTrace->rect().adjusted(BordTrace, BordTrace, -BordTrace, -BordTrace);
  // The memo gives up 19 pixels only while the bar is shown. In a panel 570 wide the inside runs
  // from 4 to 566: with the bar, the memo is 543 wide and the bar starts at 547; without it, the
  // memo takes all 562.
  const int barre = FBarre->isHidden() ? 0 : LargeurBarreTrace;
  FBarre->setGeometry(interieur.right() + 1 - barre, interieur.top(), LargeurBarreTrace, interieur.height());
  FMemo->setGeometry(interieur.left(), interieur.top(), std::max(0, interieur.width() - barre), interieur.height());
}

bool TFichePatience::eventFilter(QObject* objet, QEvent* evenement) {
  // The ToParent events follow the bar's own show and hide calls, even while the window itself is
  // not on screen.
  if (objet == FBarre && (evenement->type() == QEvent::ShowToParent || evenement->type() == QEvent::HideToParent))
    DisposerTrace();
  return TBRSkinFormArrondie::eventFilter(objet, evenement);
}

void TFichePatience::AjouterTrace(const QString& texte) {
  if (!FMemo) return;
  FMemo->SetText(TDispositionEcranAttente::AjouterTrace(FMemo->Text(), texte, FAjoutEnTete));
  // The work may keep the thread busy without returning to the event loop, so the new text is
  // painted here.
  FMemo->repaint();
}

void TFichePatience::Terminer() {
  FTermine = true;
  // Forgets an interruption asked during the work; from here on the flag means that the closing
  // was asked.
  FInterrompu = false;
  FBtnInterrompre->setEnabled(true);
  FBtnInterrompre->SetCaption(ChargerChaine(ChainesStd_RS_Fermer));
  AjouterTrace(ChargerChaine(FichePatience_RS_FinDeTraitement) + QStringLiteral("\r\n"));
  // Interrompre called before FAttente is set has no wait to end, so starting one now would miss
  // that request.
  if (FInterrompu) return;
  TAttenteImbriquee attente;
  attente.SurveillerDestruction(this);
  // The screen can be deleted during the wait; moi tells whether its members may still be touched
  // afterwards.
  QPointer<TFichePatience> moi(this);
  FAttente = &attente;
  attente.Attendre(TAttenteImbriquee::SansDelai);
  // The wait object dies with this call, so FAttente must not keep its address: the hide event
  // that follows calls Interrompre, which would use it.
  if (moi) FAttente = nullptr;
}

void TFichePatience::InterrompreClick() { Interrompre(); }

void TFichePatience::Interrompre() {
  FInterrompu = true;
  if (FAttente) FAttente->Terminer();
}

void TFichePatience::Centrer() {
  QRect zone;
  // Centred on the program's active window, or on the screen when there is none or it is this one.
  if (QWidget* principale = QApplication::activeWindow(); principale && principale != this)
    zone = principale->frameGeometry();
  else if (QScreen* ecran = screen())
    zone = ecran->availableGeometry();
  // Both centres are subtracted to get the top left corner: a zone centred on (960, 540) and a
  // window of 590 x 351, whose centre is (294, 175), give (666, 365).
  if (zone.isValid()) move(zone.center() - rect().center());
}

void TFichePatience::showEvent(QShowEvent* evenement) {
  FFenetresDesactivees.Desactiver(this);
  // Sized before it is centred, because Centrer works from the current rect(). The content may
  // have changed since creation, for instance the button enabled by Terminer.
  Dimensionner();
  Centrer();
  TBRSkinFormArrondie::showEvent(evenement);
}

void TFichePatience::hideEvent(QHideEvent* evenement) {
  TBRSkinFormArrondie::hideEvent(evenement);
  FFenetresDesactivees.Reactiver();
  // Hiding counts as a click on the button: it raises FInterrompu and releases a Terminer still
  // waiting. The other windows have been enabled again just before.
  Interrompre();
}

TFichePatience* CreerFichePatience(TBRbsSkinData* skinData, const QString& titre, const QString& texte, bool avecGauge,
                                   bool interruptible, bool avecTrace, bool ajoutEnTete) {
  if (!AConstructeur(QLatin1String(TFichePatience::NomClasse))) EnregistrerFichePatience();
  TFichePatience* fiche = Fabriquer<TFichePatience>();
  fiche->SetBRSkinData(skinData);
  fiche->SetCaption(titre);
  fiche->FPanelTexte->setText(texte);
  // Text, visibility and enabled state must all be set before Dimensionner, which reads them back
  // through Contenu.
  fiche->FPanelGauge->setVisible(avecGauge);
  fiche->FBtnInterrompre->setEnabled(interruptible);
  fiche->FPanelBouton->setVisible(avecTrace || interruptible);
  // Work that cannot be interrupted has a button that can only close, hence FTermine from the
  // start and the closing caption; the button stays disabled until Terminer.
  fiche->FTermine = !interruptible;
  fiche->FPanelTrace->setVisible(avecTrace);
  fiche->FAjoutEnTete = ajoutEnTete;
  if (fiche->FTermine) fiche->FBtnInterrompre->SetCaption(ChargerChaine(ChainesStd_RS_Fermer));
  fiche->Dimensionner();
  // Qt holds back the resize event of a hidden window, so the panels are placed by a direct call.
  fiche->Resize();
  return fiche;
}
