/*
 * Builds a picture by loading a resource and writing a text at its centre. Traitement combines the
 * settings kept by the constructors: Police makes the font, Texte gives the words and
 * PositionCentree the place. The drawing happens on an RGB32 bitmap, and another class of picture
 * gets the result back by Assign.
 */
#include "controls/images/TraitementImage.h"

#include <QFontMetrics>
#include <QPainter>

#include "controls/images/RessourcesImages.h"

TTraitementImageEcriture::TTraitementImageEcriture(TClasseGraphique classe, const QString& nomRessource,
                                                   const QString& texte, const QString& police, unsigned taillePolice,
                                                   TColor couleurPolice, unsigned stylePolice)
    : FClassGraphic(classe),
      FTexte(texte),
      FNomRessource(nomRessource),
      FFontName(police),
      FFontSize(taillePolice),
      FFontColor(couleurPolice),
      FFontStyle(stylePolice) {}

TTraitementImageEcriture::TTraitementImageEcriture(TClasseGraphique classe, const QString& nomRessource,
                                                   const TChaineRessource& texte, const QString& police,
                                                   unsigned taillePolice, TColor couleurPolice, unsigned stylePolice)
    : TTraitementImageEcriture(classe, nomRessource, QString(), police, taillePolice, couleurPolice, stylePolice) {
  // Only the address is kept, so the resource string must outlive this treatment.
  FChaineTexte = &texte;
}

QString TTraitementImageEcriture::Texte() const { return FChaineTexte ? ChargerChaine(*FChaineTexte) : FTexte; }

QPoint TTraitementImageEcriture::PositionCentree(QSize image, QSize texte) {
  // Each half is rounded down separately: a width of 20 and a text of 5 give 10 - 2 = 8, where
  // halving the difference would give 7.
  return {image.width() / 2 - texte.width() / 2, image.height() / 2 - texte.height() / 2};
}

QFont TTraitementImageEcriture::Police() const {
  QFont police(FFontName);
  police.setPointSize(int(FFontSize));
  police.setBold(FFontStyle & fsBold);
  police.setItalic(FFontStyle & fsItalic);
  police.setUnderline(FFontStyle & fsUnderline);
  police.setStrikeOut(FFontStyle & fsStrikeOut);
  // Plain pixels: blended edges would not match the colour key.
  police.setStyleStrategy(QFont::NoAntialias);
  return police;
}

TGraphique TTraitementImageEcriture::Traitement() const {
  TGraphique image = ChargerGraphiqueRessource(FClassGraphic, FNomRessource);
  const bool surLuiMeme = image.Classe() == TClasseGraphique::Bitmap;
  TGraphique toile(TClasseGraphique::Bitmap);
  // The bitmap shares its pixels with the loaded picture until ImageModifiable is painted on,
  // which detaches them.
  if (surLuiMeme) toile = image;
  else image.InitTransparentBitmap(toile, clFuchsia);
  {
    // The painter lives in this block so that it has finished before the canvas is returned or
    // assigned.
    QImage& pixels = toile.ImageModifiable();
    QPainter peintre(&pixels);
    const QFont police = Police();
    peintre.setFont(police);
    peintre.setPen(QColor::fromRgb(PixelCouleur(FFontColor)));
    peintre.setBrush(Qt::NoBrush);
    // Measuring against the image uses its 96 dots per inch, as the drawing does: 12 points are 16
    // pixels. Metrics for the screen could place the text off centre.
    const QFontMetrics mesures(police, &pixels);
    const QString texte = Texte();
    const QSize taille(mesures.horizontalAdvance(texte), mesures.height());
    const QPoint origine = PositionCentree(pixels.size(), taille);
    peintre.drawText(QRect(origine, taille), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, texte);
  }
  if (surLuiMeme) return toile;
  // Conversion from RGB32 gives every pixel alpha 0xFF, so the result is see-through by its
  // magenta key and no longer by its alpha channel.
  image.Assign(toile);
  image.SetTransparent(true);
  image.SetTransparentColor(clFuchsia);
  return image;
}
