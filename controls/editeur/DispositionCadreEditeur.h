#pragma once
// The arithmetic of the rich-text editor frame, apart from its widgets:
// twips and pixels, and where its two bars go. The bars show together,
// exactly when the frame is lower than the document; the editor is then
// 18 pixels narrower and lower, the vertical bar at x = W - 18 and the
// horizontal one at y = H - 18.
//
// Conversions round as a multiplication-division does (MulDiv).

#include <QRect>
#include <QSize>

struct TPlanBarresEditeur {
  bool Barres = false;
  QSize Editeur;
  QRect BarreVerticale;
  QRect BarreHorizontale;
  // The vertical bar: page (and small change), maximum, large change.
  int PageVerticale = 0;
  int MaximumVertical = 0;
  int GrandPasVertical = 0;
  // The horizontal bar: maximum and page.
  int MaximumHorizontal = 0;
  int PageHorizontale = 0;
};

class TDispositionCadreEditeur {
 public:
  TDispositionCadreEditeur() = delete;
  static constexpr int LargeurBarre = 18;

  // a × b / c rounded to the nearest, halves away from zero; 0 when c is 0.
  static int MulDiv(int a, int b, int c);
  static int TwipsDepuisPixels(int pixels, int pointsParPouce) { return MulDiv(pixels, 1440, pointsParPouce); }
  static int PixelsDepuisTwips(int twips, int pointsParPouce) { return MulDiv(twips, pointsParPouce, 1440); }
  // For a frame of `cadre`, a document `hauteurDocument` pixels high and a
  // page `hauteurPageTwips` high.
  static TPlanBarresEditeur Plan(QSize cadre, int hauteurDocument, int hauteurPageTwips);
};
