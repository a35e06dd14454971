/*
 * Recolours a picture pixel by pixel from a table of colour pairs, computing the colours that the
 * table lacks. ChangeImage builds the value and saturation curves if the value curve has no
 * points, then hands each pixel to ChangerPixel, which looks its colour up or computes it and
 * stores the result in the same table. Pairs added after the curves exist are matched exactly but
 * do not reshape them; that takes a Clear and the pairs entered again.
 */
#include "controls/images/BitmapChangeColor.h"

TBitmapChangeColor::TBitmapChangeColor() : FAssociationCouleurs(CreerPossede<TAssociationCardinalCardinal>(0u, false)) {
  FColorTransparent.Rouge = 255;
  FColorTransparent.Vert = 0;
  FColorTransparent.Bleu = 255;
}

void TBitmapChangeColor::AjouterCouleursEnCorrespondance(TColor source, TColor destination) {
  FAssociationCouleurs->SetValeur(uint32_t(source), uint32_t(destination));
}

void TBitmapChangeColor::Clear() {
  FAssociationCouleurs->Vider();
  FCourbeValeur.Clear();
  FCourbeSaturation.Clear();
}

void TBitmapChangeColor::PreparerChangementJeux(const TJeuxCouleurs& source, const TJeuxCouleurs& destination,
                                                bool changeSeulement) {
  if (TUtilitairesCouleur::EstUnNiveauDeGris(destination.CouleurSombre)) SetIgnoreNiveauxGris(false);
  SetChangeSeulementCouleursDuJeuDeCouleur(changeSeulement);
  for (int flag = fcSombre; flag >= fcLight; --flag)
    AjouterCouleursEnCorrespondance(source.GetCouleur(TypeEnumFlagCouleurs(flag)),
                                    destination.GetCouleur(TypeEnumFlagCouleurs(flag)));
}

void TBitmapChangeColor::ConstruireCourbes() {
  uint32_t cle;
  for (bool encore = FAssociationCouleurs->Premier(cle); encore; encore = FAssociationCouleurs->Suivant(cle)) {
    double hs, ss, vs, hd, sd, vd;
    TUtilitairesCouleur::RGBtoHSV(TColor(cle), hs, ss, vs);
    TUtilitairesCouleur::RGBtoHSV(TColor(FAssociationCouleurs->GetValeur(cle)), hd, sd, vd);
    FCourbeValeur.AjoutePoint(vs, vd);
    FCourbeSaturation.AjoutePoint(ss, sd);
    // Zero stands for a hue not yet set: the first destination with another hue provides it, and a
    // hue given through SetTeinte beforehand is kept.
    if (FTeinte == 0.0) FTeinte = hd;
  }
  // The end points make the curves span 0 to 100, so colours outside the listed pairs can be
  // computed too. With a single pair taking value 40 to 60, a value of 20 lies halfway along the
  // first segment and becomes 30.
  for (TDroitesParMorceaux* courbe : {&FCourbeValeur, &FCourbeSaturation}) {
    courbe->AjoutePoint(0, 0);
    courbe->AjoutePoint(100, 100);
  }
}

bool TBitmapChangeColor::ChangerPixel(QRgb& pixel) {
  const TypeCouleurRGB rgb = TypeCouleurRGB::DepuisValeur32(pixel);
  if (FTransparent && TUtilitairesCouleur::CouleursIdentique(rgb, FColorTransparent)) return false;
  if (FIgnoreGris && TUtilitairesCouleur::EstUnNiveauDeGris(rgb)) return false;
  const TColor c = TUtilitairesCouleur::SetRGB(rgb);
  const bool connue = FAssociationCouleurs->ContientCle(uint32_t(c));
  // White and black are left alone even when the table holds a pair for them.
  if ((FChangeSeulementCouleursDuJeuDeCouleur && !connue) || c == clWhite || c == clBlack) return false;
  TColor d;
  if (connue) {
    d = TColor(FAssociationCouleurs->GetValeur(uint32_t(c)));
  } else {
    double h, s, v, sd, vd;
    TUtilitairesCouleur::RGBtoHSV(c, h, s, v);
    if (!FCourbeValeur.CalculeYFromX(v, vd) || !FCourbeSaturation.CalculeYFromX(s, sd)) return false;
    // Each computed colour gets the same hue; only saturation and value follow the original pixel.
    d = TUtilitairesCouleur::HSVtoRGB(FTeinte, sd, vd);
    FAssociationCouleurs->SetValeur(uint32_t(c), uint32_t(d));
  }
  pixel = PixelCouleur(d, pixel);
  return true;
}

bool TBitmapChangeColor::ChangeImage(QImage& image) {
  if (image.isNull() || image.width() == 0 || image.height() == 0) return false;
  // The loop below reads each row as 32-bit QRgb values, which other formats would not match.
  if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (FCourbeValeur.NombrePoints() == 0) ConstruireCourbes();
  try {
    for (int y = image.height() - 1; y >= 0; --y) {
      QRgb* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) ChangerPixel(ligne[x]);
    }
  } catch (const std::exception&) {
    // Rows are done from the bottom up and not restored, so after a failure the lower part may
    // already be recoloured.
    return false;
  }
  return true;
}
