/*
 * Animates the gauge from a timer: each tick advances the steps, draws them into an off-screen
 * picture and asks for a repaint of that area, which paintEvent copies inside the frame. Two
 * pictures feed the steps: the image of one element and the strip rebuilt from it whenever the
 * image, the count or the transparent colour changes. Size changes go through Configurer, which
 * keeps the animation's position.
 */
#include "controls/patience/GaugeInfinie.h"

#include <QPainter>
#include <QResizeEvent>
#include <QShowEvent>

#include "controls/images/RessourcesImages.h"

TBRGaugeInfinie::TBRGaugeInfinie(QWidget* parent) : QWidget(parent), TImplementeArrondissable(this) {
  {
    TEnConstruction construction(this);
    SetRayonCourbure(2);
    SetCoinsArrondis(TousLesCoins);
  }
  SetParentRayonCourbure(false);
  SetParentCoinsArrondis(false);
  SetBordure(false);
  SetMAJRegion(true);
  resize(100, 17);
  FMinuterie.setInterval(PeriodeJaugeInfinieMs);
  FMinuterie.setTimerType(Qt::PreciseTimer);
  connect(&FMinuterie, &QTimer::timeout, this, &TBRGaugeInfinie::Pas);
  const TGraphique image = ChargerGraphiqueRessource(TClasseGraphique::Png, QStringLiteral("ImageJaugeInfinie"));
  // A missing resource reads as an empty 2 × 2 picture: no picture then.
  bool trouvee = false;
  LireRessourceImage(GenreRessource(TClasseGraphique::Png), QStringLiteral("ImageJaugeInfinie"), &trouvee);
  if (trouvee && !image.EstVide()) SetImage(image.Image().convertToFormat(QImage::Format_RGB32));
  Configurer();
}

TBRGaugeInfinie::~TBRGaugeInfinie() { FMinuterie.stop(); }

void TBRGaugeInfinie::SetStartAuto(bool valeur) {
  if (valeur == FStartAuto) return;
  FStartAuto = valeur;
  if (valeur) Demarrer();
  else Arreter();
}

void TBRGaugeInfinie::SetCouleur(TColor couleur) {
  if (couleur == FCouleur) return;
  FCouleur = couleur;
  if (FChangeCouleurPicture && !FImage.isNull()) Recolorer();
  update();
}

void TBRGaugeInfinie::SetCouleurFond(TColor couleur) {
  FCouleurFond = couleur;
  update();
}

// A negative count is stored as 0. The strip depends on the count, so it is rebuilt before the
// steps are configured again.
void TBRGaugeInfinie::SetNbImage(int nombre) {
  if (nombre == FNbImage) return;
  FNbImage = qMax(nombre, 0);
  if (!FBande.isNull()) Reconstruire();
  Configurer();
}

void TBRGaugeInfinie::SetCouleurTransparente(TColor couleur) {
  if (couleur == FCouleurTransparente) return;
  FCouleurTransparente = couleur;
  if (!FBande.isNull()) Reconstruire();
}

void TBRGaugeInfinie::SetChangeCouleurPicture(bool valeur) {
  if (valeur == FChangeCouleurPicture) return;
  FChangeCouleurPicture = valeur;
  if (!FImage.isNull()) Recolorer();
}

void TBRGaugeInfinie::SetImage(const QImage& image) {
  // Recolorer walks the rows as 32-bit QRgb values, so the picture must be in a 32-bit format.
  FImage = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
  if (FImage.isNull()) {
    FBande = QImage();
  } else {
    // Two pixels above and two below are left for the frame: a picture 12 high gives a gauge 16
    // high.
    resize(width(), FImage.height() + 4);
    Reconstruire();
  }
  Configurer();
  update();
}

// Replaces the pixels that match the dominant colour exactly; near shades stay as they are. The
// change is made in FImage itself, so a later colour starts from the recoloured picture, not from
// the one first given.
void TBRGaugeInfinie::Recolorer() {
  const TColor dominante = TUtilitairesCouleur::CouleurDominante(FImage);
  if (dominante == FCouleur) return;
  // The top byte is masked off here and in the comparison, so that only red, green and blue count.
  const QRgb source = PixelCouleur(dominante) & 0xFFFFFFu;
  const QRgb cible = PixelCouleur(FCouleur);
  for (int y = 0; y < FImage.height(); ++y) {
    QRgb* ligne = reinterpret_cast<QRgb*>(FImage.scanLine(y));
    for (int x = 0; x < FImage.width(); ++x)
      if ((ligne[x] & 0xFFFFFFu) == source) ligne[x] = cible;
  }
  Reconstruire();
  update();
}

void TBRGaugeInfinie::Reconstruire() { FBande = TEtapesJauge::Bande(FImage, FNbImage, FCouleurTransparente); }

void TBRGaugeInfinie::Configurer() {
  // The position is saved and put back around the call, so a resize or a new count does not send a
  // running animation back to its start.
  const int position = FEtapes.Position();
  FEtapes.Configurer(width(), height() - 4, height() - 4, FNbImage);
  FEtapes.SetPosition(position);
}

void TBRGaugeInfinie::Demarrer() {
  Configurer();
  // Only the first start rewinds. Later ones go on from the present position, which Arreter has
  // set to 2.
  if (!FDemarree) FEtapes.Recommencer();
  FDemarree = true;
  FMinuterie.start();
}

void TBRGaugeInfinie::Arreter() {
  FMinuterie.stop();
  FEtapes.SetPosition(2);
  // With no step picture, paintEvent draws just the frame and the background.
  FImageEtape = QImage();
  update();
}

void TBRGaugeInfinie::Pas() {
  FEtapes.Avancer();
  // A null strip pointer, when there is no picture, selects the drawn squares.
  FEtapes.Dessiner(FImageEtape, FCouleurFond, FCouleur, FImage.isNull() ? nullptr : &FBande, FCouleurTransparente);
  update(QRect(QPoint(2, 2), FImageEtape.size()));
}

void TBRGaugeInfinie::paintEvent(QPaintEvent*) {
  QPainter p(this);
  AppliquerArrondis(true, &p, FRegionFenetre, rect(), true);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(CouleurQt(CouleurCadreJaugeInfinie));
  p.setBrush(CouleurQt(FCouleurFond));
  // A one-pixel pen draws on the right and bottom edges too, hence the −1: a 100 × 17 gauge has
  // its frame on columns 0 and 99 and rows 0 and 16.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  // One dot just inside each corner.
  const int w = width();
  const int h = height();
  for (const QPoint& point : {QPoint(1, 1), QPoint(1, h - 2), QPoint(w - 2, 1), QPoint(w - 2, h - 2)})
    p.drawPoint(point);
  if (!FImageEtape.isNull()) p.drawImage(2, 2, FImageEtape);
}

void TBRGaugeInfinie::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  SetMAJRegion(true);
  Configurer();
}

void TBRGaugeInfinie::showEvent(QShowEvent* evenement) {
  QWidget::showEvent(evenement);
  if (FStartAuto && !EnMarche()) Demarrer();
}
