/*
 * Animates an indeterminate gauge by sliding a group of squares, or a ready-made strip of
 * pictures, across an off-screen image. Configurer sets the sizes but leaves the position alone,
 * so Recommencer is what puts the group at its start. Avancer then moves it, and Dessiner renders
 * the current position without changing it.
 */
#include "controls/patience/EtapesJauge.h"

#include <QPainter>
#include <QPainterPath>

void TEtapesJauge::Configurer(int largeurJauge, int largeurCarre, int hauteurCarre, int nombre) {
  FLargeurJauge = largeurJauge;
  FLargeurCarre = largeurCarre;
  FHauteurCarre = hauteurCarre;
  // A negative count would break the reserve in Carres() and push the start to the right.
  FNombre = qMax(nombre, 0);
}

void TEtapesJauge::Avancer() {
  ++FPosition;
  // With a gauge of 100 and three squares of 13, the position runs from 2 - 3 × 15 = -43 to 97;
  // reaching 98 sends it back to -43.
  if (FPosition >= FLargeurJauge - 2) Recommencer();
}

QVector<QRect> TEtapesJauge::Carres() const {
  QVector<QRect> carres;
  carres.reserve(FNombre);
  for (int k = 0; k < FNombre; ++k)
    carres.append(QRect(k * (FLargeurCarre + 2) + FPosition, 0, FLargeurCarre, FHauteurCarre));
  return carres;
}

namespace {

// Magenta and the like: the pixels of `source` that are not `transparente`, as a mask.
QImage SansTransparente(const QImage& source, TColor transparente) {
  QImage image = source.convertToFormat(QImage::Format_ARGB32);
  // Only the colour bits are compared, so a pixel matches whatever its alpha; a match becomes 0,
  // fully transparent.
  const QRgb cle = PixelCouleur(transparente) & 0xFFFFFFu;
  for (int y = 0; y < image.height(); ++y) {
    QRgb* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((ligne[x] & 0xFFFFFFu) == cle) ligne[x] = 0;
  }
  return image;
}

}  // namespace

void TEtapesJauge::Dessiner(QImage& image, TColor fond, TColor couleur, const QImage* bande,
                            TColor transparente) const {
  const QSize taille = TailleZone();
  if (image.size() != taille || image.format() != QImage::Format_RGB32)
    image = QImage(taille, QImage::Format_RGB32);
  image.fill(PixelCouleur(fond));
  // A painter cannot be opened on an empty image.
  if (taille.isEmpty()) return;
  QPainter p(&image);
  // A strip that is given but null leaves just the background: the squares are not a fallback for
  // it.
  if (bande) {
    if (!bande->isNull()) {
      // The strip is kept with its transparent pixels already cleared (Bande()).
      if (bande->hasAlphaChannel()) p.drawImage(FPosition, 0, *bande);
      else p.drawImage(FPosition, 0, SansTransparente(*bande, transparente));
    }
    return;
  }
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(CouleurQt(couleur));
  for (const QRect& carre : Carres()) {
    if (carre.right() < 0 || carre.left() >= taille.width()) continue;
    p.drawRoundedRect(carre, 2.5, 2.5);
  }
}

QImage TEtapesJauge::Bande(const QImage& element, int nombre, TColor transparente) {
  if (element.isNull() || nombre <= 0) return {};
  // Three pictures 13 wide make 3 × 15 - 2 = 43, with no gap after the last. The alpha format also
  // lets Dessiner skip the colour masking at each step.
  QImage bande(LargeurBande(element.width(), nombre), element.height(), QImage::Format_ARGB32);
  bande.fill(Qt::transparent);
  const QImage piece = SansTransparente(element, transparente);
  QPainter p(&bande);
  for (int k = 0; k < nombre; ++k) p.drawImage(k * (element.width() + 2), 0, piece);
  return bande;
}
