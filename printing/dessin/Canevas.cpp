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

const QFontMetrics& TCanvas::Mesures() const {
  if (!FMesures || !(FPoliceMesuree == Font)) {
    FPoliceMesuree = Font;
    FQFont = Font.VersQFont();
    FMesures.emplace(*FQFont, Device());
  }
  return *FMesures;
}

QSize TCanvas::TextExtent(const QString& texte) const {
  const QFontMetrics& mesures = Mesures();
  return QSize(mesures.horizontalAdvance(texte), mesures.height());
}

void TCanvas::TextOut(int x, int y, const QString& texte) {
  const QFontMetrics& mesures = Mesures();
  if (Font.Orientation != 0) {
    FPainter.save();
    FPainter.translate(x, y);
    FPainter.rotate(-Font.Orientation / 10.0);
    if (FPainter.brush().style() != Qt::NoBrush)
      FPainter.fillRect(QRect(0, 0, mesures.horizontalAdvance(texte), mesures.height()), FPainter.brush());
    FPainter.setFont(*FQFont);
    FPainter.setPen(CouleurQt(Font.Color));
    FPainter.drawText(0, mesures.ascent(), texte);
    FPainter.restore();
    return;
  }
  // Unturned text, the common case: the pen put back by hand; the painter's
  // own font is the canvas's business only.
  if (FPainter.brush().style() != Qt::NoBrush)
    FPainter.fillRect(QRect(x, y, mesures.horizontalAdvance(texte), mesures.height()), FPainter.brush());
  const QPen pen = FPainter.pen();
  if (!(FPainter.font() == *FQFont)) FPainter.setFont(*FQFont);
  FPainter.setPen(CouleurQt(Font.Color));
  FPainter.drawText(x, y + mesures.ascent(), texte);
  FPainter.setPen(pen);
}

void TCanvas::LineTo(int x, int y) {
  FPainter.drawLine(FPosition, QPoint(x, y));
  FPosition = QPoint(x, y);
}
