/*
 * Shows a small borderless window with a picture and a message while a task runs on the calling
 * thread. ExecuterAvecPatience calls the hook, which by default builds the window, paints it at
 * once, runs the task, then hides and frees it. showEvent calls Desactiver on
 * FFenetresDesactivees; hideEvent and the destructor both call Reactiver, so the pairing holds
 * however the window goes away.
 */
#include "controls/patience/Patienter.h"

#include <QApplication>
#include <QPainter>
#include <QResizeEvent>
#include <memory>

#include "controls/images/RessourcesImages.h"

TGraphicPanel::TGraphicPanel(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
  setAutoFillBackground(true);
}

void TGraphicPanel::SetCaption(const QString& caption) {
  FCaption = caption;
  update();
}

void TGraphicPanel::Peindre(QPainter&) {
  if (OnPaint) OnPaint(this);
}

void TGraphicPanel::paintEvent(QPaintEvent* evenement) {
  QFrame::paintEvent(evenement);
  QPainter peintre(this);
  peintre.setPen(palette().color(QPalette::WindowText));
  peintre.setFont(font());
  peintre.drawText(contentsRect(), Qt::AlignCenter, FCaption);
  Peindre(peintre);
}

namespace {

QFont PoliceBandePatienter() {
  QFont police(QStringLiteral("Arial"));
  police.setPointSize(10);
  police.setBold(true);
  return police;
}

}  // namespace

TPatienter::TPatienter(QWidget* parent, const QString& texte)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("Patienter"));
  setWindowTitle(QStringLiteral("Patientez"));
  QFont police(QStringLiteral("MS Sans Serif"));
  police.setPixelSize(9);
  setFont(police);
  resize(LargeurClient, HauteurClient);
  FPanel = new QFrame(this);
  FPanel->setObjectName(QStringLiteral("Panel1"));
  FPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  FPanel->setLineWidth(2);
  FPanel->setAutoFillBackground(true);
  QPalette blanc = FPanel->palette();
  blanc.setColor(QPalette::Window, Qt::white);
  FPanel->setPalette(blanc);
  FImage = new QLabel(FPanel);
  FImage->setObjectName(QStringLiteral("Image1"));
  FImage->setAlignment(Qt::AlignCenter);
  FImage->setPixmap(
      QPixmap::fromImage(ChargerGraphiqueRessource(TClasseGraphique::Jpeg, QStringLiteral("ImagePatienter")).Image()));
  FTexte = new TGraphicPanel(FPanel);
  FTexte->setObjectName(QStringLiteral("Texte"));
  FTexte->setFrameStyle(QFrame::NoFrame);
  QPalette bande = FTexte->palette();
  bande.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
  bande.setColor(QPalette::WindowText, Qt::white);
  FTexte->setPalette(bande);
  QFont policeBande(QStringLiteral("Arial"));
  policeBande.setPixelSize(13);
  policeBande.setBold(true);
  FTexte->setFont(policeBande);
  FTexte->SetCaption(QStringLiteral("Loading..."));
  // A hidden widget gets no resize event before it is shown, so the layout is run by hand; without
  // it FTexte would still have its default width when the test below reads it.
  resizeEvent(nullptr);
  // The band is measured in Arial 10 bold; a wider text widens the window.
  const int largeur = LargeurTexte(texte);
  // At the initial width of 172 the two 2-pixel borders leave a band of 168, so a text of up to
  // 164 pixels fits. One of 200 makes the window 216 wide, and the resize event delivered at show
  // lays the children out again.
  if (FTexte->width() < largeur + 4) resize(largeur + 16, height());
  FTexte->setFont(PoliceBandePatienter());
  FTexte->SetCaption(texte);
}

// hideEvent is not enough here: once this destructor has run, a hide done by ~QWidget no longer
// reaches this class's override.
TPatienter::~TPatienter() { FFenetresDesactivees.Reactiver(); }

int TPatienter::LargeurTexte(const QString& texte) const {
  return QFontMetrics(PoliceBandePatienter()).horizontalAdvance(texte);
}

void TPatienter::ViderImage() { FImage->clear(); }

void TPatienter::resizeEvent(QResizeEvent* evenement) {
  if (evenement) QWidget::resizeEvent(evenement);
  FPanel->setGeometry(rect());
  const QRect interieur = FPanel->contentsRect();
  FTexte->setGeometry(interieur.left(), interieur.bottom() + 1 - HauteurBande, interieur.width(), HauteurBande);
  FImage->setGeometry(interieur.left(), interieur.top(), interieur.width(), interieur.height() - HauteurBande);
}

void TPatienter::showEvent(QShowEvent* evenement) {
  QWidget::showEvent(evenement);
  FFenetresDesactivees.Desactiver(this);
}

void TPatienter::hideEvent(QHideEvent* evenement) {
  QWidget::hideEvent(evenement);
  FFenetresDesactivees.Reactiver();
}

TProcExecuterAvecPatience& ProcExecuterAvecPatience() {
  static TProcExecuterAvecPatience crochet;
  return crochet;
}

void ExecuterAvecPatienceParDefaut(const QString& texte, const TTraitementPatience& traitement) {
  std::unique_ptr<TPatienter> fenetre = std::make_unique<TPatienter>(nullptr, texte);
  // Centred on the main window when there is one.
  if (QWidget* principale = QApplication::activeWindow())
    fenetre->move(principale->frameGeometry().center() - fenetre->rect().center());
  fenetre->show();
  // The task starts before control returns to the event loop, so the window has to be painted now;
  // show() alone could leave it blank.
  fenetre->repaint();
  // Declared after `fenetre`, so destroyed before it: the window is hidden while it still exists,
  // on a normal return and when the task throws.
  struct TFin {
    TPatienter* Fenetre;
    ~TFin() {
      Fenetre->hide();
      Fenetre->ViderImage();
    }
  } fin{fenetre.get()};
  if (traitement) traitement();
}

void ExecuterAvecPatience(const QString& texte, const TTraitementPatience& traitement) {
  TProcExecuterAvecPatience& crochet = ProcExecuterAvecPatience();
  if (!crochet) crochet = ExecuterAvecPatienceParDefaut;
  // Called through a copy, so that a task that replaces the hook does not destroy the function
  // being run.
  const TProcExecuterAvecPatience appel = crochet;
  appel(texte, traitement);
}
