/*
 * Paints a skin state as a three-by-three grid and builds the masks and focus dots of skinned
 * controls. Drawing starts from the face that Face resolves; the first DessinerEtat turns the
 * element's margins and fill modes into borders and tiling flags for the second. That one
 * validates the source, extracts a keyed copy, fits the borders and hands nine cells to
 * DessinerCellule. No state is kept between calls, so the copy is made again for each paint.
 */
#include "controls/moteurskin/DessinSkin.h"

#include <algorithm>

#include "controls/affichage/UtilitairesAffichage.h"
#include "controls/regions/RegionsArrondies.h"

namespace {

// One cell of a state, stretched or tiled into its place.
void DessinerCellule(QPainter& peintre, const QImage& partie, const QRect& source, const QRect& cible, bool carrelerX,
                     bool carrelerY) {
  // An empty cell, such as a border of zero, ends here; this also keeps the steps below from being
  // zero, which would loop forever.
  if (source.isEmpty() || cible.isEmpty()) return;
  if (!carrelerX && !carrelerY) {
    peintre.drawImage(cible, partie, source);
    return;
  }
  // An axis that is not tiled steps by the whole target, so its loop runs once. A 10-pixel source
  // tiled over 25 gives pieces of 10, 10 and 5, the last cropped rather than squeezed.
  const int pasX = carrelerX ? source.width() : cible.width();
  const int pasY = carrelerY ? source.height() : cible.height();
  for (int y = cible.top(); y < Bas(cible); y += pasY) {
    const int h = std::min(pasY, Bas(cible) - y);
    for (int x = cible.left(); x < Droite(cible); x += pasX) {
      const int w = std::min(pasX, Droite(cible) - x);
      const QRect morceau(source.left(), source.top(), carrelerX ? w : source.width(),
                          carrelerY ? h : source.height());
      peintre.drawImage(QRect(x, y, w, h), partie, morceau);
    }
  }
}

// Borders that fit both the source and the target: a pair wider than either shrinks.
void AjusterBordures(int& a, int& b, int source, int cible) {
  // The first border has priority: 7 and 6 in a source of 10 become 7 and 3, so the source slices
  // never overlap.
  a = std::clamp(a, 0, source);
  b = std::clamp(b, 0, source - a);
  if (a + b > cible) {
    const int total = a + b;
    // Shrinks in proportion: 5 and 3 in a target of 4 give 4 * 5 / 8 = 2, and the second takes the
    // remaining 2, so rounding leaves no gap.
    a = total ? cible * a / total : 0;
    b = cible - a;
  }
}

}  // namespace

TFaceSkin TDessinSkin::Face(const TSkinDataBase* skinData, const QString& nomElement) {
  TFaceSkin face;
  if (!skinData || nomElement.isEmpty()) return face;
  face.Element = skinData->Element(nomElement);
  if (face.Element) face.Image = skinData->Image(face.Element->Image);
  // An element without a picture is dropped, so callers get both pointers or neither.
  if (!face.Image) face.Element = nullptr;
  return face;
}

QRect TDessinSkin::PartieNommee(const TElementSkin& element, const QString& nom) {
  // Case matters here, and the first match wins.
  for (const auto& [n, r] : element.Rectangles)
    if (n == nom) return r;
  return {};
}

QFont TDessinSkin::Police(const TPoliceSkin& p) {
  QFont police(p.Nom);
  police.setPointSize(p.Taille);
  // Style is a set of bits: 5 gives bold and underlined.
  police.setBold(p.Style & 1);
  police.setItalic(p.Style & 2);
  police.setUnderline(p.Style & 4);
  police.setStrikeOut(p.Style & 8);
  return police;
}

bool TDessinSkin::RectangleValide(const TGraphique* image, const QRect& source) {
  return image && !image->EstVide() && !source.isEmpty() && QRect(0, 0, image->Width(), image->Height()).contains(source);
}

QImage TDessinSkin::PartieTransparente(const TGraphique& image, const QRect& source) {
  // Format_ARGB32 makes each pixel a QRgb, which the cast below relies on; the picture itself
  // stays untouched.
  QImage partie = image.Image().copy(source).convertToFormat(QImage::Format_ARGB32);
  if (!image.Transparent()) return partie;
  // Alpha is masked out on both sides, so only the colour decides the match.
  const QRgb cle = PixelCouleur(image.TransparentColor()) & 0xFFFFFFu;
  for (int y = 0; y < partie.height(); ++y) {
    auto* ligne = reinterpret_cast<QRgb*>(partie.scanLine(y));
    for (int x = 0; x < partie.width(); ++x)
      if ((ligne[x] & 0xFFFFFFu) == cle) ligne[x] = 0;
  }
  return partie;
}

bool TDessinSkin::DessinerEtat(QPainter& peintre, const TFaceSkin& face, const QRect& source, const QRect& cible,
                               bool etirerTout) {
  if (!face || !RectangleValide(face.Image, source)) return false;
  if (etirerTout) {
    // With zero borders the eight outer cells are empty and the middle one covers the whole
    // target.
    const int aucune[4] = {0, 0, 0, 0};
    return DessinerEtat(peintre, *face.Image, source, cible, aucune, false, false);
  }
  const auto& m = face.Element->Marges;
  const int bordures[4] = {m[0], m[1], m[2], m[3]};
  return DessinerEtat(peintre, *face.Image, source, cible, bordures,
                      face.Element->RemplissageX == TypeRemplissageSkin::Repeter,
                      face.Element->RemplissageY == TypeRemplissageSkin::Repeter);
}

bool TDessinSkin::DessinerEtat(QPainter& peintre, const TGraphique& image, const QRect& source, const QRect& cible,
                               const int bordures[4], bool carrelerX, bool carrelerY) {
  if (!RectangleValide(&image, source)) return false;
  // Nothing to paint counts as success, so the caller does not fall back to its unskinned face.
  if (cible.isEmpty()) return true;
  const QImage partie = PartieTransparente(image, source);
  int g = bordures[0], h = bordures[1], d = bordures[2], b = bordures[3];
  AjusterBordures(g, d, partie.width(), cible.width());
  AjusterBordures(h, b, partie.height(), cible.height());
  // Cuts for a source 20 wide with borders of 5, drawn 50 wide at x = 100: 0, 5, 15, 20 map to
  // 100, 105, 145, 150. Shrunk borders are cropped to their outer pixels, not scaled.
  const int sx[4] = {0, g, partie.width() - d, partie.width()};
  const int sy[4] = {0, h, partie.height() - b, partie.height()};
  const int cx[4] = {cible.left(), cible.left() + g, Droite(cible) - d, Droite(cible)};
  const int cy[4] = {cible.top(), cible.top() + h, Bas(cible) - b, Bas(cible)};
  peintre.save();
  // Smoothing would blend neighbouring pixels and blur the keyed edges.
  peintre.setRenderHint(QPainter::SmoothPixmapTransform, false);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      DessinerCellule(peintre, partie, Rectangle(sx[i], sy[j], sx[i + 1], sy[j + 1]),
                      Rectangle(cx[i], cy[j], cx[i + 1], cy[j + 1]), i == 1 && carrelerX, j == 1 && carrelerY);
  peintre.restore();
  return true;
}

QList<QPoint> TDessinSkin::PointsCadrePointille(const QRect& rectangle, bool commencerParPoint) {
  const int g = rectangle.left(), h = rectangle.top(), d = Droite(rectangle), b = Bas(rectangle);
  QList<QPoint> perimetre;
  // Each side stops before its end corner, which the next side adds, so no corner is doubled and
  // the dots keep alternating around it.
  for (int x = g; x < d; ++x) perimetre << QPoint(x, h);
  for (int y = h; y < b; ++y) perimetre << QPoint(d, y);
  for (int x = d; x > g; --x) perimetre << QPoint(x, b);
  for (int y = b; y > h; --y) perimetre << QPoint(g, y);
  QList<QPoint> points;
  // The two phases complement each other: a 4 by 2 rectangle has 12 perimeter points, 6 in each.
  for (qsizetype i = commencerParPoint ? 0 : 1; i < perimetre.size(); i += 2) points << perimetre[i];
  return points;
}

void TDessinSkin::DessinerCadrePointille(QPainter& peintre, const QRect& rectangle, TColor couleur,
                                         bool commencerParPoint) {
  peintre.save();
  peintre.setRenderHint(QPainter::Antialiasing, false);
  peintre.setPen(QPen(CouleurQt(couleur), 1));
  const QList<QPoint> points = PointsCadrePointille(rectangle, commencerParPoint);
  peintre.drawPoints(points.constData(), int(points.size()));
  peintre.restore();
}

QRegion TDessinSkin::RegionControleSkin(const QSize& taille, int forme) {
  const int w = taille.width(), h = taille.height();
  if (forme == 0) return TConstructeurRegions::RectangleArrondi(QRect(0, 0, w + 1, h + 1), 5);
  QRegion region(0, 0, w, h);
  // The cuts on the right overlap into steps: at the top, rows 0, 1 and 2 lose 3, 2 and 1 pixels.
  // Each left corner loses 2 and 1.
  const QRect coins[10] = {Rectangle(0, 0, 2, 1),         Rectangle(0, 1, 1, 2),
                           Rectangle(0, h - 2, 1, h - 1), Rectangle(0, h - 1, 2, h),
                           Rectangle(w - 3, 0, w, 1),     Rectangle(w - 2, 0, w, 2),
                           Rectangle(w - 1, 0, w, 3),     Rectangle(w - 1, h - 3, w, h - 2),
                           Rectangle(w - 2, h - 2, w, h - 1), Rectangle(w - 3, h - 1, w, h)};
  for (const QRect& coin : coins) region -= coin;
  return region;
}

void TDessinSkin::AppliquerRegion(QWidget& controle, bool avecElement, int forme) {
  // The mask is computed from the current size and does not follow a resize, so call this again
  // after one.
  if (avecElement && !controle.size().isEmpty()) controle.setMask(RegionControleSkin(controle.size(), forme));
  else controle.clearMask();
}
