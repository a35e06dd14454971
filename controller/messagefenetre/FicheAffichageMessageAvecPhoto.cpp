/*
 * Shows one message in a modal window and reports how it was closed. The constructor builds the
 * child widgets, and Disposer gives them their places from the size of the panel that holds them,
 * again at each resize. Both ways out built here, the cross and the button, go through Fermer,
 * which records a result and hides the window; Executer reads that result once ShowModal returns.
 * SetTextes and SetImage only fill widgets the constructor has made, so they can be called at any
 * point before Executer.
 */
#include "controller/messagefenetre/FicheAffichageMessageAvecPhoto.h"

#include <QMouseEvent>
#include <QPainter>

#include "controls/boutons/BRbsSkinButton.h"

namespace {

constexpr int LargeurMessagePhoto = 420;
constexpr int HauteurMessagePhoto = 170;
constexpr int CoteImagePhoto = 96;
constexpr int CoteCroix = 16;

}  // namespace


TPetiteCroix::TPetiteCroix(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ImagePetiteCroix"));
  resize(CoteCroix, CoteCroix);
  setCursor(Qt::PointingHandCursor);
}

void TPetiteCroix::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPen crayon(QColor(0x60, 0x60, 0x60), 2);
  crayon.setCapStyle(Qt::RoundCap);
  p.setPen(crayon);
  // With a side of 16 the inset leaves a square from 4 to 12, so the round ends of the 2-pixel pen
  // stay inside the widget.
  const QRectF r = QRectF(rect()).adjusted(4, 4, -4, -4);
  p.drawLine(r.topLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomLeft());
}

void TPetiteCroix::mousePressEvent(QMouseEvent* evenement) {
  // An accepted press is not passed on to the parent widget, so closing does not also start a drag
  // of the window.
  evenement->accept();
  if (OnMouseDown) OnMouseDown();
}

TFicheAffichageMessageAvecPhoto::TFicheAffichageMessageAvecPhoto(QWidget* parent) : TBRSkinBoiteDeDialogue(parent) {
  setObjectName(QString::fromLatin1(NomClasse));
  TBRSkinBoiteDeDialogue::Initialiser(TBRBDBoutons{}, QString(), TClasseCadre{}, nullptr, nullptr);
  SetAvecTitre(false);
  SetClientWidth(LargeurMessagePhoto);
  SetClientHeight(HauteurMessagePhoto);
  // Without a rounded panel the children sit directly in the window; Disposer finds the same
  // holder again through the parent of the cross.
  QWidget* contenu = PanelArrondi() ? static_cast<QWidget*>(PanelArrondi()) : this;
  Image = new QLabel(contenu);
  Image->setObjectName(QStringLiteral("Image"));
  Image->setAlignment(Qt::AlignCenter);
  ImagePetiteCroix = new TPetiteCroix(contenu);
  ImagePetiteCroix->OnMouseDown = [this] { Fermer(Annule); };
  Label2 = new QLabel(contenu);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setStyleSheet(QStringLiteral("font-weight: bold"));
  Label2->setWordWrap(true);
  Label1 = new QLabel(contenu);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  PanelContainer = new QWidget(contenu);
  PanelContainer->setObjectName(QStringLiteral("PanelContainer"));
  BtnFermer = new TBRbsSkinButton(PanelContainer);
  BtnFermer->setObjectName(QStringLiteral("BtnFermer"));
  BtnFermer->SetCaption(ChargerChaine(FicheMessagePhoto_RS_Fermer));
  BtnFermer->OnClick = [this](QObject*) { Fermer(Ferme); };
  ImagePetiteCroix->show();
  Disposer();
}

// For a holder of 420 by 170, gauche is 118, the title ends at 394, before the cross at 400, and
// the message runs from 36 to 126, above the button strip that starts at 130.
void TFicheAffichageMessageAvecPhoto::Disposer() {
  QWidget* contenu = ImagePetiteCroix->parentWidget();
  const int w = contenu->width(), h = contenu->height();
  ImagePetiteCroix->move(w - CoteCroix - 4, 4);
  Image->setGeometry(10, 10, CoteImagePhoto, CoteImagePhoto);
  const int gauche = 10 + CoteImagePhoto + 12;
  Label2->setGeometry(gauche, 12, w - gauche - CoteCroix - 10, 20);
  Label1->setGeometry(gauche, 36, w - gauche - 10, h - 36 - 44);
  PanelContainer->setGeometry(0, h - 40, w, 40);
  BtnFermer->move(w - BtnFermer->width() - 10, 6);
}

void TFicheAffichageMessageAvecPhoto::resizeEvent(QResizeEvent* evenement) {
  TBRSkinBoiteDeDialogue::resizeEvent(evenement);
  if (ImagePetiteCroix) Disposer();
}

void TFicheAffichageMessageAvecPhoto::SetTextes(const QString& titre, const QString& message) {
  Label2->setText(titre);
  Label1->setText(message);
}

void TFicheAffichageMessageAvecPhoto::SetImage(const QPixmap& image) {
  // The proportions are kept, so a 200 by 100 picture becomes 96 by 48, centred by the label's
  // alignment. A null picture clears the label without being scaled.
  Image->setPixmap(image.isNull() ? QPixmap()
                                  : image.scaled(CoteImagePhoto, CoteImagePhoto, Qt::KeepAspectRatio,
                                                 Qt::SmoothTransformation));
}

TFicheAffichageMessageAvecPhoto::TResultat TFicheAffichageMessageAvecPhoto::Executer() {
  FResultat = Aucun;
  ShowModal();
  // A window that went away without passing through Fermer still has Aucun here and counts as
  // cancelled, so callers never receive Aucun.
  if (FResultat == Aucun) FResultat = Annule;
  return FResultat;
}

void TFicheAffichageMessageAvecPhoto::Fermer(TResultat resultat) {
  FResultat = resultat;
  hide();
}

void AfficherMessageAvecPhoto(const QString& titre, const QString& message, const QPixmap& image, QWidget* parent) {
  TFicheAffichageMessageAvecPhoto fiche(parent);
  fiche.SetTextes(titre, message);
  fiche.SetImage(image);
  fiche.Executer();
}
