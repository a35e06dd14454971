/*
 * Qt events and setters change FEtat, and Redessiner copies the frame that FEtat selects from the
 * strip into the cached FImageEtat, which paintEvent shows with the caption on top. A null
 * FImageEtat is the signal to allocate and fill a new one, so code that changes the strip or the
 * transparency resets it. State changes that concern the group go through NotifierGroupe to the
 * siblings' RecevoirGroupe, which redraws but notifies nobody, so a notification cannot circulate.
 */
#include "controls/boutons/FlatBoutonImage.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

#include "controls/affichage/UtilitairesAffichage.h"
#include "controls/images/RessourcesImages.h"

TBRFlatBoutonImage::TBRFlatBoutonImage(QWidget* parent) : QWidget(parent) {
  resize(20, 20);
  setAttribute(Qt::WA_Hover);
}

void TBRFlatBoutonImage::SetImage(const TGraphique* graphique) {
  if (graphique && !graphique->EstVide()) {
    TGraphique bandeau(TClasseGraphique::Bitmap);
    if (graphique->Classe() == TClasseGraphique::Png && FTransparent)
      graphique->InitTransparentBitmap(bandeau, FCouleurTransparente);
    else bandeau.Assign(*graphique);
    FBandeauImages = bandeau;
    // A strip of 120 × 20 gives a button of 120 / 6 = 20 by 20. The division drops the remainder:
    // a strip 125 wide still gives 20, and its last 5 columns are never shown.
    resize(TEtatFlatBouton::TailleBouton(bandeau.Image().size()));
  } else {
    FBandeauImages.reset();
  }
  // Redessiner keeps drawing into a picture that is not null, at its old size, so the cache is
  // dropped once the new size is set.
  FImageEtat = QImage();
  Redessiner();
}

void TBRFlatBoutonImage::ChargerImageRessource(const QString& nom) {
  const TGraphique image = ChargerGraphiqueRessource(TClasseGraphique::Png, nom);
  SetImage(&image);
}

void TBRFlatBoutonImage::ChargerBitmapRessource(const QString& nom) {
  const TGraphique image = ChargerGraphiqueRessource(TClasseGraphique::Bitmap, nom);
  SetImage(&image);
}

void TBRFlatBoutonImage::Actualiser() {
  if (!FBandeauImages) return;
  // Works on a copy because SetImage overwrites FBandeauImages while it still reads its argument.
  const TGraphique bandeau = *FBandeauImages;
  SetImage(&bandeau);
}

void TBRFlatBoutonImage::SetCaption(const QString& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  Redessiner();
}

void TBRFlatBoutonImage::SetTransparent(bool valeur) {
  if (valeur == FTransparent) return;
  FTransparent = valeur;
  FImageEtat = QImage();
}

void TBRFlatBoutonImage::SetTransparentColor(TColor couleur) {
  FCouleurTransparente = couleur;
  FImageEtat = QImage();
}

void TBRFlatBoutonImage::SetAllowAllUp(bool valeur) {
  if (FEtat.SetAllowAllUp(valeur)) NotifierGroupe();
}

void TBRFlatBoutonImage::SetDown(bool bas) {
  bool notifier = false;
  if (FEtat.SetDown(bas, notifier)) Redessiner();
  if (notifier) NotifierGroupe();
}

// The group is told before OnClick, so the handler finds the siblings already updated.
void TBRFlatBoutonImage::Click() {
  FEtat.Click();
  Redessiner();
  NotifierGroupe();
  if (OnClick) OnClick(this);
}

QImage TBRFlatBoutonImage::ImageEtat() {
  if (!FBandeauImages) return {};
  // The transparency setters leave the cache null without rebuilding it; the first request
  // afterwards does that here.
  if (FImageEtat.isNull()) Redessiner();
  return FImageEtat;
}

void TBRFlatBoutonImage::Redessiner() {
  if (!FBandeauImages) {
    update();
    return;
  }
  if (FImageEtat.isNull()) {
    // With no area the cache stays null, and paintEvent returns without drawing.
    if (width() <= 0 || height() <= 0) return;
    FImageEtat = QImage(size(), QImage::Format_RGB32);
    FImageEtat.fill(PixelCouleur(FCouleurTransparente));
  }
  const int largeur = FImageEtat.width();
  QPainter peintre(&FImageEtat);
  // Source mode replaces the pixels of the previous state instead of blending the new frame over
  // them.
  peintre.setCompositionMode(QPainter::CompositionMode_Source);
  // Frame n starts at n × largeur: at a width of 20, frame 4 covers columns 80 to 99. The width is
  // the widget's own, so the button must keep the size SetImage gave it.
  peintre.drawImage(FImageEtat.rect(), FBandeauImages->Image(),
                    QRect(FEtat.Image() * largeur, 0, largeur, FBandeauImages->Height()));
  peintre.end();
  update();
}

// Reaches only direct children of the same parent. Each sibling is called whatever its own group,
// with the sender's index passed along.
void TBRFlatBoutonImage::NotifierGroupe() {
  if (FEtat.GroupIndex() == 0 || !parentWidget()) return;
  const QList<TBRFlatBoutonImage*> freres =
      parentWidget()->findChildren<TBRFlatBoutonImage*>(Qt::FindDirectChildrenOnly);
  for (TBRFlatBoutonImage* frere : freres)
    if (frere != this) frere->RecevoirGroupe(FEtat.GroupIndex(), this);
}

void TBRFlatBoutonImage::RecevoirGroupe(int groupe, TBRFlatBoutonImage* expediteur) {
  if (FEtat.BoutonGroupe(groupe, expediteur->Down(), expediteur->AllowAllUp())) Redessiner();
}

void TBRFlatBoutonImage::paintEvent(QPaintEvent*) {
  const QImage image = ImageEtat();
  if (image.isNull()) return;
  TGraphique etat(TClasseGraphique::Bitmap, image);
  etat.SetTransparent(FTransparent);
  etat.SetTransparentColor(FCouleurTransparente);
  QPainter peintre(this);
  peintre.drawPixmap(0, 0, etat.PixmapTransparente());
  // The caption goes on the widget, over what shows through: drawn into the
  // state picture, its smoothed edges would blend with the transparent colour.
  if (!FCaption.isEmpty()) {
    peintre.setFont(font());
    peintre.setPen(palette().color(QPalette::WindowText));
    TBREcrireTexte::AfficherChaineDansCanvas(peintre, rect(), FCaption,
                                             Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine);
  }
}

void TBRFlatBoutonImage::enterEvent(QEnterEvent* evenement) {
  QWidget::enterEvent(evenement);
  FEtat.Entrer();
  Redessiner();
  if (OnMouseEnter) OnMouseEnter(this);
}

void TBRFlatBoutonImage::leaveEvent(QEvent* evenement) {
  QWidget::leaveEvent(evenement);
  FEtat.Sortir();
  Redessiner();
  if (OnMouseLeave) OnMouseLeave(this);
}

void TBRFlatBoutonImage::mousePressEvent(QMouseEvent* evenement) {
  evenement->accept();
  // Any new press sets this again, so pressing another button while the left one is held cancels
  // the click.
  FClic = evenement->button() == Qt::LeftButton && isEnabled();
  if (FEtat.Enfoncer(evenement->button() == Qt::LeftButton)) Redessiner();
}

void TBRFlatBoutonImage::mouseReleaseEvent(QMouseEvent* evenement) {
  evenement->accept();
  // Evaluated before FClic is cleared. Releasing outside the button ends the press without a
  // click.
  const bool clic = FClic && evenement->button() == Qt::LeftButton && rect().contains(evenement->position().toPoint());
  if (evenement->button() == Qt::LeftButton) FClic = false;
  if (FEtat.Relacher()) Redessiner();
  // Comes after Relacher, so the click acts on a button no longer pressed. Enabled is tested again
  // because it may have changed since the press.
  if (clic && isEnabled()) Click();
}

void TBRFlatBoutonImage::changeEvent(QEvent* evenement) {
  QWidget::changeEvent(evenement);
  if (evenement->type() == QEvent::EnabledChange) {
    FEtat.SetDesactive(!isEnabled());
    Redessiner();
  }
}
