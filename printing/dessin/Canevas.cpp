#include "printing/dessin/Canevas.h"

#include <QFontMetrics>
#include <QPaintDevice>

#include "controls/couleurs/UtilitairesCouleur.h"

TCanvas::TCanvas(QPainter& painter) : FPainter(painter) {
  if (QPaintDevice* d = painter.device()) Font.PixelsPerInch = d->logicalDpiY();
  Font.SetSize(8);
  QPen pen(Qt::black);
  pen.setWidth(1);
  pen.setCosmetic(true);
  FPainter.setPen(pen);
  FPainter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
  FPainter.setRenderHint(QPainter::Antialiasing, false);
}

TColor TCanvas::BrushColor() const { return CouleurPixel(FPainter.brush().color().rgb()); }

QSize TCanvas::TextExtent(const QString& texte) const {
  const QFontMetrics mesures(Font.VersQFont(), Device());
  return QSize(mesures.horizontalAdvance(texte), mesures.height());
}

void TCanvas::TextOut(int x, int y, const QString& texte) {
  const QFont police = Font.VersQFont();
  const QFontMetrics mesures(police, Device());
  FPainter.save();
  FPainter.translate(x, y);
  if (Font.Orientation != 0) FPainter.rotate(-Font.Orientation / 10.0);
  if (FPainter.brush().style() != Qt::NoBrush)
    FPainter.fillRect(QRect(0, 0, mesures.horizontalAdvance(texte), mesures.height()), FPainter.brush());
  FPainter.setFont(police);
  FPainter.setPen(CouleurQt(Font.Color));
  FPainter.drawText(0, mesures.ascent(), texte);
  FPainter.restore();
}

void TCanvas::LineTo(int x, int y) {
  FPainter.drawLine(FPosition, QPoint(x, y));
  FPosition = QPoint(x, y);
}
