/*
 * Draws the texts of cells and titles with the painter's own font, brush and pen. A cell is
 * filled, then its text goes through DessinerTexteDansRect; a title measures and centres its
 * wrapped text itself. Both set a transparent background for the text and put the former mode
 * back.
 */
#include "lists/liste/DessinTexte.h"

#include <QFontMetrics>

#include "controls/couleurs/PaletteSysteme.h"

void DessinerTexteDansRect(QPainter& p, const QRect& rect, const QString& texte, int alignement) {
  QRect r = rect;
  const bool coupe = alignement & Qt::TextWordWrap;
  if (alignement & Qt::AlignHCenter) {
    const int largeur = QFontMetrics(p.font()).horizontalAdvance(texte);
    // In a rectangle 60 wide, a text of 57 stays centred (61 < 61 is false) and one of 58 moves to
    // the left.
    if (r.width() + 1 < largeur + 4) {
      r.adjust(3, 0, -3, 0);
      if (!coupe) alignement = (alignement & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    }
  }
  if (!(alignement & Qt::AlignVertical_Mask)) alignement |= Qt::AlignTop;
  if (!coupe) alignement |= Qt::TextSingleLine;
  const Qt::BGMode mode = p.backgroundMode();
  p.setBackgroundMode(Qt::TransparentMode);
  p.drawText(r, alignement, texte);
  p.setBackgroundMode(mode);
}

void DessinerTexteCellule(QPainter& p, const QRect& rect, int margeH, int alignement, const QString& texte,
                          int margeV) {
  p.fillRect(rect, p.brush());
  DessinerTexteDansRect(p, rect.adjusted(margeH, margeV, -margeH, 0), texte, alignement);
}

void DessinerTitreColonne(QPainter& p, const QRect& rect, const QString& texte, bool actif) {
  p.fillRect(rect, p.brush());
  if (texte.isEmpty()) return;
  const int drapeaux = Qt::AlignHCenter | Qt::TextWordWrap;
  // Measured with the flags used for drawing, so that the lines wrap alike; the large height
  // leaves the text free to grow.
  const QRect mesure = QFontMetrics(p.font()).boundingRect(QRect(0, 0, rect.width(), 0x7FFF), drapeaux, texte);
  const int a = actif ? 1 : 0;
  QRect r = rect;
  const int libreH = rect.width() - (mesure.width() + 4);
  const int libreV = rect.height() - mesure.height();
  // With 40 pixels free, an active title is inset by 19 on each side and a disabled one by 20.
  if (libreH > 0) r.adjust((libreH - a) / 2, 0, -(libreH - a) / 2, 0);
  if (libreV > 0) r.adjust(0, (libreV - a) / 2, 0, -(libreV - a) / 2);
  const QPen stylo = p.pen();
  const Qt::BGMode mode = p.backgroundMode();
  p.setBackgroundMode(Qt::TransparentMode);
  if (!actif) {
    p.setPen(CouleurQt(PaletteSysteme::EnRGB(PaletteSysteme::clBtnHighlight)));
    // The light copy goes first, so that the shadow-coloured text lies over it.
    p.drawText(r.translated(1, 1), drapeaux | Qt::AlignTop, texte);
    p.setPen(CouleurQt(PaletteSysteme::EnRGB(PaletteSysteme::clBtnShadow)));
  }
  p.drawText(r, drapeaux | Qt::AlignTop, texte);
  p.setPen(stylo);
  p.setBackgroundMode(mode);
}
