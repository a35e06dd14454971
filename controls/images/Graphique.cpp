/*
 * Keeps a picture's pixels in the format of its class and at one fixed resolution. The image
 * constructor, SetSize, Assign and InitTransparentBitmap pass their image through Normaliser, with
 * FormatDe giving the format. Transparency by colour is held beside the pixels as a flag and a
 * colour, and becomes a mask when PixmapTransparente is called.
 */
#include "controls/images/Graphique.h"

#include <QBitmap>
#include <QBuffer>
#include <QPainter>

namespace {

// 96 dots per inch, so that font sizes in points give the same pixels everywhere.
constexpr int PointsParMetre = 3780;

// The image comes by value and Qt detaches it on writing, so the caller's image keeps its own
// format and resolution.
QImage Normaliser(QImage image, QImage::Format format) {
  if (image.isNull()) return image;
  if (image.format() != format) image.convertTo(format);
  image.setDotsPerMeterX(PointsParMetre);
  image.setDotsPerMeterY(PointsParMetre);
  return image;
}

}  // namespace

const char* NomClasseGraphique(TClasseGraphique classe) {
  switch (classe) {
    case TClasseGraphique::Bitmap: return "TBitmap";
    case TClasseGraphique::Icone: return "TIcon";
    case TClasseGraphique::Jpeg: return "TJPEGImage";
    case TClasseGraphique::Png: break;
  }
  return "TBRPngImage";
}

QImage::Format TGraphique::FormatDe(TClasseGraphique classe) {
  return classe == TClasseGraphique::Bitmap || classe == TClasseGraphique::Jpeg ? QImage::Format_RGB32
                                                                                : QImage::Format_ARGB32;
}

TGraphique::TGraphique(TClasseGraphique classe) : FClasse(classe) {}

TGraphique::TGraphique(TClasseGraphique classe, const QImage& image)
    : FClasse(classe), FImage(Normaliser(image, FormatDe(classe))) {}

void TGraphique::SetSize(int largeur, int hauteur) {
  QImage image(largeur, hauteur, FormatDe(FClasse));
  // A new QImage has uninitialised pixels, so it must be filled before use.
  image.fill(FClasse == TClasseGraphique::Bitmap ? PixelCouleur(FCouleurTransparente) : 0u);
  FImage = Normaliser(image, FormatDe(FClasse));
}

void TGraphique::Assign(const TGraphique& source) {
  FImage = Normaliser(source.FImage, FormatDe(FClasse));
  FTransparent = source.FTransparent;
  FCouleurTransparente = source.FCouleurTransparente;
}

TGraphique TGraphique::Copie() const {
  TGraphique copie(*this);
  // The copy constructor only shared the pixels; QImage::copy makes them separate, so PartageAvec
  // is false between the two.
  copie.FImage = FImage.copy();
  return copie;
}

bool TGraphique::PartageAvec(const TGraphique& autre) const {
  // Two empty pictures both have null data and would compare as shared without the first test.
  // constBits is used because bits would detach the image.
  return !FImage.isNull() && FImage.constBits() == autre.FImage.constBits();
}

bool TGraphique::EgalA(const TGraphique& autre) const {
  return FClasse == autre.FClasse && FImage == autre.FImage && FTransparent == autre.FTransparent &&
         FCouleurTransparente == autre.FCouleurTransparente;
}

QPixmap TGraphique::PixmapTransparente() const {
  QPixmap pixmap = QPixmap::fromImage(FImage);
  if (FTransparent && !FImage.isNull()) {
    const QColor cle = QColor::fromRgb(PixelCouleur(FCouleurTransparente));
    // Matching pixels become transparent. The comparison covers all 32 bits and rgb() has alpha
    // 0xFF, so in an ARGB32 picture only fully opaque pixels of the key colour match.
    pixmap.setMask(QBitmap::fromImage(FImage.createMaskFromColor(cle.rgb(), Qt::MaskInColor)));
  }
  return pixmap;
}

void TGraphique::InitTransparentBitmap(TGraphique& bitmap, TColor couleurTransparente) const {
  QImage fond(Width(), Height(), FormatDe(bitmap.FClasse));
  // The key colour goes down first: wherever this picture is fully transparent it stays exact, and
  // the mask can find it later.
  fond.fill(PixelCouleur(couleurTransparente));
  if (!FImage.isNull()) {
    QPainter peintre(&fond);
    peintre.drawImage(0, 0, FImage);
  }
  bitmap.FImage = Normaliser(fond, FormatDe(bitmap.FClasse));
  bitmap.FTransparent = true;
  bitmap.FCouleurTransparente = couleurTransparente;
}

QByteArray TGraphique::VersPng() const {
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  // A null image makes save fail and leaves the array empty.
  FImage.save(&tampon, "PNG");
  return octets;
}
