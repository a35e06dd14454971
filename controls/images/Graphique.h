#pragma once
// A picture of the user interface: one implicitly shared image tagged with
// its graphic class (the class name travels in cache keys).
//
//   TBitmap      RGB32 (the fourth byte stays 0xFF)
//   TIcon        ARGB32
//   TBRPngImage  ARGB32
//   TJPEGImage   RGB32, read through Qt's JPEG plugin
//
// Magenta is a colour key: a picture marked Transparent shows every pixel of
// its transparent colour as see-through (PixmapTransparente). Copying a
// TGraphique shares the image (the same picture, as a screen holds it);
// Copie() gives a detached equal one. Not for other threads while shared.

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>

#include "controls/couleurs/UtilitairesCouleur.h"

enum class TClasseGraphique { Bitmap, Icone, Png, Jpeg };

// "TBitmap", "TIcon", "TBRPngImage", "TJPEGImage".
const char* NomClasseGraphique(TClasseGraphique classe);

class TGraphique {
 public:
  explicit TGraphique(TClasseGraphique classe = TClasseGraphique::Png);
  TGraphique(TClasseGraphique classe, const QImage& image);

  TClasseGraphique Classe() const { return FClasse; }
  const char* ClassName() const { return NomClasseGraphique(FClasse); }
  // The image in the class's format (ARGB32 or RGB32); null while empty.
  const QImage& Image() const { return FImage; }
  // Writing detaches the image from the pictures that share it.
  QImage& ImageModifiable() { return FImage; }
  int Width() const { return FImage.width(); }
  int Height() const { return FImage.height(); }
  bool EstVide() const { return FImage.isNull(); }
  // A new picture of that size, filled with the transparent colour for a
  // bitmap and with transparent black for the others.
  void SetSize(int largeur, int hauteur);

  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool valeur) { FTransparent = valeur; }
  TColor TransparentColor() const { return FCouleurTransparente; }
  void SetTransparentColor(TColor couleur) { FCouleurTransparente = couleur; }

  // Takes the other picture's image (converted to this class's format) and transparency.
  void Assign(const TGraphique& source);
  TGraphique Copie() const;
  // Both hold the same image data (the same picture, not merely an equal one).
  bool PartageAvec(const TGraphique& autre) const;
  bool EgalA(const TGraphique& autre) const;

  // For drawing: the colour key made transparent when the picture is Transparent.
  QPixmap PixmapTransparente() const;

  // TBRPngImage: `bitmap` becomes a bitmap of this size filled with
  // `couleurTransparente`, this picture drawn over it, and marked transparent in that colour.
  void InitTransparentBitmap(TGraphique& bitmap, TColor couleurTransparente) const;
  // The picture as a PNG file.
  QByteArray VersPng() const;

  static QImage::Format FormatDe(TClasseGraphique classe);

 private:
  TClasseGraphique FClasse;
  QImage FImage;
  bool FTransparent = false;
  TColor FCouleurTransparente = clFuchsia;
};
