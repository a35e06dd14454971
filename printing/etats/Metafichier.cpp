/*
 * Answers for the output device while a page is recorded, then replays the page pixel for pixel.
 * TMetafileCanvas keeps a painter open on the picture, and DessinerMetafile cancels the scaling Qt
 * applies on replay.
 */
#include "printing/etats/Metafichier.h"

TMetafile::TMetafile(QSize taillePixels, QSize pixelsParPouce)
    : FTaille(taillePixels), FPixelsParPouce(pixelsParPouce) {}

int TMetafile::metric(PaintDeviceMetric metrique) const {
  switch (metrique) {
    case PdmWidth:
      return FTaille.width();
    case PdmHeight:
      return FTaille.height();
    case PdmWidthMM:
      // Rounded down: 2480 pixels at 300 per inch give 629920 / 3000 = 209. The product is 64-bit,
      // and a zero resolution gives 0 rather than a division by zero.
      return FPixelsParPouce.width() > 0 ? int(FTaille.width() * 254LL / (10LL * FPixelsParPouce.width())) : 0;
    case PdmHeightMM:
      return FPixelsParPouce.height() > 0 ? int(FTaille.height() * 254LL / (10LL * FPixelsParPouce.height())) : 0;
    case PdmDpiX:
    case PdmPhysicalDpiX:
      return FPixelsParPouce.width();
    case PdmDpiY:
    case PdmPhysicalDpiY:
      return FPixelsParPouce.height();
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      return int(devicePixelRatioFScale());
    default:
      return QPicture::metric(metrique);
  }
}

TMetafileCanvas::TMetafileCanvas(TMetafile& metafile) : FPainter(&metafile), FCanvas(FPainter) {}

TMetafileCanvas::~TMetafileCanvas() { FPainter.end(); }

void DessinerMetafile(QPainter& painter, int x, int y, const TMetafile& metafile) {
  // A plain QPicture reports the resolution Qt's replay divides by. With 96 here and a 300 per
  // inch device, the scale is 0.32 and the replay's 300 / 96 brings it back to 1.
  const QPicture reference;
  QPaintDevice* device = painter.device();
  painter.save();
  painter.translate(x, y);
  if (device && device->logicalDpiX() > 0 && device->logicalDpiY() > 0)
    painter.scale(double(reference.logicalDpiX()) / device->logicalDpiX(),
                  double(reference.logicalDpiY()) / device->logicalDpiY());
  painter.drawPicture(0, 0, metafile);
  painter.restore();
}
