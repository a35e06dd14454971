/*
 * Builds and lays out the content of a message box with choices. The labels, the choices' panel
 * and the bottom check box all sit inside FPanelMessages, so the scroll bar, a sibling of that
 * panel, scrolls them by moving it alone. A change of size sets the widths first, since wrapping
 * depends on them, then the heights and the stack of choices, and ends in Disposer, which applies
 * the plan computed by TDispositionNCheckBox; a change of text skips the widths. An element counts
 * in the plan when it is not hidden.
 */
#include "controls/messages/CadreNCheckBox.h"

#include <QLabel>

#include "controls/boutons/BRbsSkinButton.h"
#include "controls/cases/BRRadioButton.h"
#include "controls/enveloppes/BarreDefilementSkin.h"

namespace {

using D = TDispositionNCheckBox;

QFont PoliceCadreNCheckBox(bool gras) {
  QFont police(QStringLiteral("Arial"));
  police.setPointSize(9);
  police.setBold(gras);
  return police;
}

// A check box or radio button at the panel's width less its left, its height after its caption.
void ElargirCBRB(TBRCustomCBRB* controle, int largeurPanneau) {
  controle->SetAutoSize(false);
  controle->resize(largeurPanneau - controle->x(), controle->height());
  controle->SetAutoSize(true);
}

}  // namespace

TFrameNCheckBox::TFrameNCheckBox(QWidget* parent) : TBRFrame(parent) {
  FScrollBar = new TBRbsSkinScrollBar(Qt::Vertical, this);
  FScrollBar->setObjectName(QStringLiteral("FScrollBar"));
  FScrollBar->OnChange = [this](TBRbsSkinScrollBar*) { ScrollBarChange(); };
  FPanelMessages = new QWidget(this);
  FPanelMessages->setObjectName(QStringLiteral("FPanelMessages"));
  // The content shows the box's own background through.
  QPalette transparente = FPanelMessages->palette();
  transparente.setColor(QPalette::Window, Qt::transparent);
  FPanelMessages->setPalette(transparente);
  // This order is shared: Construire makes ranks 0 and 2 bold, and AfficherTextes lists its texts
  // the same way.
  const char* noms[4] = {"FLabelTitreMessage", "FLabelMessage", "FLabelTitreQuestion", "FLabelMessageQuestion"};
  for (size_t i = 0; i < FLibelles.size(); ++i) {
    auto* libelle = new QLabel(FPanelMessages);
    libelle->setObjectName(QLatin1String(noms[i]));
    libelle->setTextFormat(Qt::PlainText);
    libelle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FLibelles[i] = libelle;
  }
  FPanelCheckBox = new QWidget(FPanelMessages);
  FPanelCheckBox->setObjectName(QStringLiteral("FPanelCheckBox"));
  FCheckBoxBas = new TBRSkinCheckBox(FPanelMessages);
  FCheckBoxBas->setObjectName(QStringLiteral("FCheckBoxBas"));
  // Over whatever the box paints behind the frame.
  FCheckBoxBas->SetTransparent(true);
}

TFrameNCheckBox::~TFrameNCheckBox() = default;

void TFrameNCheckBox::Construire() {
  TBRFrame::Construire();
  // Both are hidden before AjusterLargeurs runs, which reads the bar's state: the first layout has
  // the full width. The choices' panel shows with the first choice.
  FPanelCheckBox->hide();
  FScrollBar->hide();
  for (const QPointer<QLabel>& libelle : FLibelles) libelle->setWordWrap(true);
  FPanelMessages->move(0, 0);
  for (const QPointer<QLabel>& libelle : FLibelles) libelle->move(D::GaucheLibelles, libelle->y());
  FCheckBoxBas->move(D::GaucheCaseBas, FCheckBoxBas->y());
  FPanelCheckBox->move(D::GaucheChoix, FPanelCheckBox->y());
  // FPanelCheckBox is a child without a font of its own, so it inherits this one, and AjouterChoix
  // hands it to the check boxes and radio buttons.
  FPanelMessages->setFont(PoliceCadreNCheckBox(false));
  for (size_t i = 0; i < FLibelles.size(); ++i) {
    FLibelles[i]->setFont(PoliceCadreNCheckBox(i == 0 || i == 2));
    QPalette palette = FLibelles[i]->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    FLibelles[i]->setPalette(palette);
  }
  AjusterLargeurs();
  AfficherTextes();
  EmpilerChoix();
  Disposer();
}

QLabel* TFrameNCheckBox::Libelle(int rang) const {
  return rang >= 0 && rang < int(FLibelles.size()) ? FLibelles[size_t(rang)].data() : nullptr;
}

// Choices.

void TFrameNCheckBox::AjouterCheckBox(const QString& texte, const QString& nom, TNotifyEvent onClick, bool checked,
                                      int niveau, int position) {
  auto* caseACocher = new TBRSkinCheckBox(FPanelCheckBox);
  caseACocher->SetWordWrap(true);
  caseACocher->SetUseSkinFont(false);
  AjouterChoix(caseACocher, nom, std::move(onClick), checked, texte, niveau, position);
}

void TFrameNCheckBox::AjouterRadioButton(const QString& texte, const QString& nom, TNotifyEvent onClick, bool checked,
                                         int niveau, int position) {
  auto* radio = new TBRSkinRadioButton(FPanelCheckBox);
  radio->SetWordWrap(true);
  radio->SetUseSkinFont(false);
  AjouterChoix(radio, nom, std::move(onClick), checked, texte, niveau, position);
}

void TFrameNCheckBox::AjouterBouton(const QString& titre, const QString& nom, TNotifyEvent onClick, int position) {
  auto* bouton = new TBRbsSkinButton(FPanelCheckBox);
  bouton->SetGroupeAlignement(TGroupeAlignement::gaGauche);
  AjouterChoix(bouton, nom, std::move(onClick), false, titre, 0, position);
}

// Shared end of the three adders. The control gets its indentation, width and caption before
// EmpilerChoix reads its height, and the panel is shown before Disposer, which leaves hidden
// elements out.
void TFrameNCheckBox::AjouterChoix(QWidget* controle, const QString& nom, TNotifyEvent onClick, bool checked,
                                   const QString& texte, int niveau, int position) {
  controle->setParent(FPanelCheckBox);
  // A step is 8 pixels: level 2 starts at 16, which in a panel of 373 leaves a check box 357.
  controle->move(niveau * D::PasNiveau, controle->y());
  if (auto* cbrb = qobject_cast<TBRCustomCBRB*>(controle)) {
    cbrb->SetTransparent(true);
    cbrb->SetPolice(FPanelCheckBox->font());
    // Before OnClick is set: nothing is told.
    cbrb->SetChecked(checked);
    if (onClick) cbrb->SetOnClick(std::move(onClick));
    ElargirCBRB(cbrb, FPanelCheckBox->width());
    cbrb->SetCaption(texte);
  } else if (auto* bouton = qobject_cast<TBRbsSkinButton*>(controle)) {
    bouton->SetCaption(texte);
    if (onClick) bouton->OnClick = std::move(onClick);
  }
  // An unnamed choice answers to its caption.
  FChoix.Ajouter(nom.isEmpty() ? texte : nom, controle, position);
  controle->show();
  EmpilerChoix();
  FPanelCheckBox->setVisible(FChoix.Nombre() > 0);
  Disposer();
}

void TFrameNCheckBox::SupprimerChoixParNom(const QString& nom) {
  if (const int rang = FChoix.IndexDe(nom); rang >= 0) SupprimerChoix(rang);
}

// Positions out of range are ignored. The entry leaves the list before its control is deleted, so
// no later walk meets a dead pointer.
void TFrameNCheckBox::SupprimerChoix(int position) {
  if (position < 0 || position >= FChoix.Nombre()) return;
  delete FChoix.Retirer(position);
  FPanelCheckBox->setVisible(FChoix.Nombre() > 0);
}

// An unknown name gives rank -1, for which Controle answers null; GetChoixCBRB passes that null on
// through qobject_cast.
QWidget* TFrameNCheckBox::GetChoix(const QString& nom) const { return FChoix.Controle(FChoix.IndexDe(nom)); }

TBRCustomCBRB* TFrameNCheckBox::GetChoixCBRB(const QString& nom) const {
  return qobject_cast<TBRCustomCBRB*>(GetChoix(nom));
}

// Texts and sizes.

void TFrameNCheckBox::ChangerTexte(QString& texte, const QString& valeur) {
  // `texte` is the member itself, taken by reference: an equal value stops here and saves a whole
  // layout.
  if (valeur == texte) return;
  texte = valeur;
  AfficherTextes();
  Disposer();
}

void TFrameNCheckBox::SetTitreMessage(const QString& valeur) { ChangerTexte(FTitreMessage, valeur); }
void TFrameNCheckBox::SetTexteMessage(const QString& valeur) { ChangerTexte(FTexteMessage, valeur); }
void TFrameNCheckBox::SetTitreQuestion(const QString& valeur) { ChangerTexte(FTitreQuestion, valeur); }
void TFrameNCheckBox::SetTexteQuestion(const QString& valeur) { ChangerTexte(FTexteQuestion, valeur); }

void TFrameNCheckBox::SetTexteCheckBoxBas(const QString& valeur) {
  // Tested here too, so that an unchanged text leaves the font alone. The font comes before
  // ChangerTexte because the layout run there reads the box's height.
  if (valeur == FTexteCheckBoxBas) return;
  QFont police = FCheckBoxBas->font();
  police.setPointSize(9);
  FCheckBoxBas->SetPolice(police);
  ChangerTexte(FTexteCheckBoxBas, valeur);
}

bool TFrameNCheckBox::CheckBoxBasChecked() const { return FCheckBoxBas->Checked(); }

void TFrameNCheckBox::SetCheckBoxBasChecked(bool valeur) { FCheckBoxBas->SetChecked(valeur); }

void TFrameNCheckBox::ChangerDimension(int& dimension, int valeur) {
  if (valeur == dimension) return;
  dimension = valeur;
  AjusterLargeurs();
  AfficherTextes();
  Disposer();
}

void TFrameNCheckBox::SetLargeur(int valeur) { ChangerDimension(FLargeur, valeur); }
void TFrameNCheckBox::SetHauteurMin(int valeur) { ChangerDimension(FHauteurMin, valeur); }
void TFrameNCheckBox::SetHauteurMax(int valeur) { ChangerDimension(FHauteurMax, valeur); }

void TFrameNCheckBox::AfficherTextes() {
  const QString textes[4] = {FTitreMessage, FTexteMessage, FTitreQuestion, FTexteQuestion};
  for (size_t i = 0; i < FLibelles.size(); ++i) {
    FLibelles[i]->setVisible(!textes[i].isEmpty());
    FLibelles[i]->setText(textes[i]);
    AjusterLibelle(FLibelles[i]);
  }
  FCheckBoxBas->setVisible(!FTexteCheckBoxBas.isEmpty());
  FCheckBoxBas->SetCaption(FTexteCheckBoxBas);
}

void TFrameNCheckBox::AjusterLibelle(QLabel* libelle) {
  const int largeur = libelle->width();
  // An empty label gets the height of one line; otherwise it is that of the text wrapped at the
  // present width, which AjusterLargeurs has fixed.
  const int hauteur = libelle->text().isEmpty() ? libelle->fontMetrics().height() : libelle->heightForWidth(largeur);
  libelle->resize(largeur, hauteur);
}

void TFrameNCheckBox::AjusterLargeurs() {
  // isHidden, unlike isVisible, tells the bar's own state even while the box around the frame is
  // not shown yet.
  const bool barre = !FScrollBar->isHidden();
  // Its width fixed: the box fits itself to the frame, never the reverse.
  setFixedWidth(FLargeur);
  setMinimumHeight(FHauteurMin);
  // A maximum set below the minimum must not bring the widget's limit under it: 118 and 100 give
  // 118.
  setMaximumHeight(std::max(FHauteurMin, FHauteurMax));
  FPanelMessages->resize(D::LargeurPanneau(FLargeur, barre), FPanelMessages->height());
  const int largeurTextes = D::LargeurTextes(FLargeur, barre);
  for (const QPointer<QLabel>& libelle : FLibelles) {
    // A very narrow frame would give a negative width: 20 without the bar gives -10, held at 0.
    libelle->setFixedWidth(std::max(0, largeurTextes));
    AjusterLibelle(libelle);
  }
  FCheckBoxBas->resize(largeurTextes, FCheckBoxBas->height());
  // At 418 the choices get 373 without the bar (418 - 30 - 15) and 355 with it.
  FPanelCheckBox->resize(D::LargeurChoix(FLargeur, barre), FPanelCheckBox->height());
  for (const TListeChoixNCheckBox::TChoix& choix : FChoix.Choix()) {
    auto* cbrb = qobject_cast<TBRCustomCBRB*>(choix.Controle);
    if (!cbrb) continue;
    const QString caption = cbrb->Caption();
    // The caption is put back only once the width is final, as in AjouterChoix, so that the height
    // follows the wrapping at that width.
    cbrb->SetCaption(QString());
    ElargirCBRB(cbrb, FPanelCheckBox->width());
    cbrb->SetCaption(caption);
  }
  EmpilerChoix();
}

// Hidden choices count too. Each keeps its x, which carries its indentation; only the tops and the
// panel's height change.
void TFrameNCheckBox::EmpilerChoix() {
  std::vector<int> hauteurs;
  for (const TListeChoixNCheckBox::TChoix& choix : FChoix.Choix()) hauteurs.push_back(choix.Controle->height());
  int hauteurPanneau = 0;
  const std::vector<int> hauts = D::Empiler(hauteurs, hauteurPanneau);
  for (int i = 0; i < FChoix.Nombre(); ++i) {
    QWidget* controle = FChoix.Controle(i);
    controle->move(controle->x(), hauts[size_t(i)]);
  }
  FPanelCheckBox->resize(FPanelCheckBox->width(), hauteurPanneau);
}

// Computes a plan from the present heights, then either toggles the bar and starts over or applies
// the plan. Passes 0 and 1 may toggle; pass 2 applies what it gets, so the recursion ends.
void TFrameNCheckBox::Disposer(int passe) {
  FPanelMessages->move(0, 0);
  TContenuNCheckBox contenu;
  for (size_t i = 0; i < FLibelles.size(); ++i)
    contenu.Libelles[i] = {!FLibelles[i]->isHidden(), FLibelles[i]->height()};
  contenu.Choix = {!FPanelCheckBox->isHidden(), FPanelCheckBox->height()};
  contenu.CaseBas = {!FCheckBoxBas->isHidden(), FCheckBoxBas->height()};
  const TPlanNCheckBox plan = D::Disposer(contenu, FHauteurMin, FHauteurMax);
  const bool barre = !FScrollBar->isHidden();
  // The bar comes or goes: the texts wrap again at the new width (once each way at most).
  if (passe < 2 && D::BasculerBarre(plan.HauteurContenu, FHauteurMax, barre)) {
    // Toggled first, since AjusterLargeurs reads it: 430 pixels of content over a maximum of 418
    // shows the bar, and the panel narrows from 418 to 400. The plan in hand is then out of date,
    // so the nested call alone places the elements.
    FScrollBar->setVisible(!barre);
    AjusterLargeurs();
    AfficherTextes();
    Disposer(passe + 1);
    return;
  }
  for (size_t i = 0; i < FLibelles.size(); ++i)
    if (contenu.Libelles[i].Visible) FLibelles[i]->move(FLibelles[i]->x(), plan.HautLibelles[i]);
  if (contenu.Choix.Visible) FPanelCheckBox->move(FPanelCheckBox->x(), plan.HautChoix);
  if (contenu.CaseBas.Visible) FCheckBoxBas->move(FCheckBoxBas->x(), plan.HautCaseBas);
  FPanelMessages->resize(FPanelMessages->width(), plan.HauteurContenu);
  resize(FLargeur, plan.HauteurCadre);
  if (!FScrollBar->isHidden()) {
    FScrollBar->setGeometry(D::GaucheBarre(FLargeur), 0, D::LargeurBarre, FHauteurMax);
    // Content of 600 under a maximum of 418 gives 0 to 182, so the end of the range brings the
    // content's bottom to the frame's.
    FScrollBar->setRange(0, std::max(0, plan.HauteurContenu - FHauteurMax));
    FScrollBar->SetPageSize(FHauteurMax);
    FScrollBar->SetSmallChange(15);
    // Goes with the panel's move to 0 at the start: each layout returns to the top.
    FScrollBar->SetPosition(0);
    // The panel was created after the bar and would be stacked over it where they overlap.
    FScrollBar->raise();
  }
}

void TFrameNCheckBox::ScrollBarChange() { FPanelMessages->move(0, -FScrollBar->Position()); }
