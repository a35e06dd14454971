#pragma once
// A page kept as a recorded drawing: a QPicture that answers the
// resolution and size of the device it is meant for, so that text measured
// while recording matches the replay, and the canvas that records into it
// (the recording is closed when the canvas goes).

#include <QPainter>
#include <QPicture>
#include <QSize>

#include "printing/dessin/Canevas.h"

class TMetafile : public QPicture {
 public:
  // Size in device pixels, resolution in pixels per inch.
  TMetafile(QSize taillePixels, QSize pixelsParPouce);
  QSize TaillePixels() const { return FTaille; }
  QSize PixelsParPouce() const { return FPixelsParPouce; }

 protected:
  int metric(PaintDeviceMetric metrique) const override;

 private:
  QSize FTaille;
  QSize FPixelsParPouce;
};

// Draws the recorded page with its (0, 0) at (x, y), one recorded pixel to one
// pixel of the painter's device (Qt's replay otherwise scales it by the
// device's resolution over the screen's).
void DessinerMetafile(QPainter& painter, int x, int y, const TMetafile& metafile);

class TMetafileCanvas {
 public:
  // Starts recording; the picture must outlive the canvas.
  explicit TMetafileCanvas(TMetafile& metafile);
  ~TMetafileCanvas();
  TMetafileCanvas(const TMetafileCanvas&) = delete;
  TMetafileCanvas& operator=(const TMetafileCanvas&) = delete;
  TCanvas& Canvas() { return FCanvas; }

 private:
  QPainter FPainter;
  TCanvas FCanvas;
};
