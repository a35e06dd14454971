#pragma once
// TCanvas: a painter on its device with the font the drawing routines set
// (TFont), its pen and brush, and a current pen position. Text is placed by
// the top-left corner of its cell and turned by the font's orientation.
// TRect keeps the platform's edges: Right and Bottom are one past the last
// pixel, Width() is Right - Left.

#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

#include "controls/couleurs/UtilitairesCouleur.h"
#include "printing/utilitaires/Police.h"

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool EstVide() const { return Right <= Left || Bottom <= Top; }
  QRect VersQRect() const { return QRect(Left, Top, Width(), Height()); }
  static TRect Depuis(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

class TCanvas {
 public:
  // The painter must be active; the font takes the device's vertical resolution (8 points).
  explicit TCanvas(QPainter& painter);

  QPainter& Painter() const { return FPainter; }
  QPaintDevice* Device() const { return FPainter.device(); }

  TFont Font;

  QPen Pen() const { return FPainter.pen(); }
  void SetPen(const QPen& pen) { FPainter.setPen(pen); }
  QBrush Brush() const { return FPainter.brush(); }
  void SetBrush(const QBrush& brush) { FPainter.setBrush(brush); }
  // The brush's colour as a colour value.
  TColor BrushColor() const;

  QSize TextExtent(const QString& texte) const;
  int TextWidth(const QString& texte) const { return TextExtent(texte).width(); }
  int TextHeight(const QString& texte) const { return TextExtent(texte).height(); }
  // The text with its cell's top-left corner at (x, y), in the font's colour,
  // over the brush unless the brush is clear.
  void TextOut(int x, int y, const QString& texte);

  void MoveTo(int x, int y) { FPosition = QPoint(x, y); }
  void LineTo(int x, int y);

 private:
  // The Qt font and its metrics on the device for the current Font, built
  // again only when Font changed.
  const QFontMetrics& Mesures() const;

  QPainter& FPainter;
  QPoint FPosition;
  mutable TFont FPoliceMesuree;
  mutable std::optional<QFont> FQFont;
  mutable std::optional<QFontMetrics> FMesures;
};
