/*
 * Paints a progress gauge from a private, recoloured copy of the skin picture, with plain drawing
 * in place of a frame or bar the skin can't supply. The setters keep the value inside the range
 * and ask for a repaint, and painting derives the bar's width and the text from that state.
 * LireImage fills the copy when a skin data is announced and checks it again at each paint.
 */
#include "controls/enveloppes/GaugeSkin.h"

#include <QPainter>
#include <algorithm>

#include "controls/affichage/UtilitairesAffichage.h"

TBRbsSkinGauge::TBRbsSkinGauge(QWidget* parent)
    : TEnveloppeSkin(parent, QStringLiteral("gauge"), FormeSkinArrondie, HauteurEnveloppeSkin) {}

void TBRbsSkinGauge::SetMinValue(int valeur) {
  FMinValue = valeur;
  // A minimum above the maximum drags the maximum along, so the clamp in SetValue gets an ordered
  // range: 150 on 0..100 gives 150..150.
  FMaxValue = std::max(FMaxValue, valeur);
  SetValue(FValue);
  update();
}

void TBRbsSkinGauge::SetMaxValue(int valeur) {
  FMaxValue = valeur;
  FMinValue = std::min(FMinValue, valeur);
  // Clamps the current value to the new range: 80 with a maximum of 50 becomes 50. The repaint
  // below is still needed, since the percentage can move when the value doesn't.
  SetValue(FValue);
  update();
}

void TBRbsSkinGauge::SetValue(int valeur) {
  valeur = std::clamp(valeur, FMinValue, FMaxValue);
  if (valeur == FValue) return;
  FValue = valeur;
  update();
}

void TBRbsSkinGauge::SetShowPercent(bool valeur) {
  FShowPercent = valeur;
  update();
}

void TBRbsSkinGauge::SetShowProgressText(bool valeur) {
  FShowProgressText = valeur;
  update();
}

void TBRbsSkinGauge::SetProgressText(const QString& texte) {
  FProgressText = texte;
  update();
}

int TBRbsSkinGauge::Pourcentage() const {
  if (FMaxValue <= FMinValue) return 0;
  // 64-bit, as the difference of two ints may not fit an int. The division truncates: 2 of 3 gives
  // 66.
  return int((int64_t(FValue) - FMinValue) * 100 / (int64_t(FMaxValue) - FMinValue));
}

QString TBRbsSkinGauge::Texte() const {
  QString texte;
  if (FShowProgressText) texte = FProgressText;
  if (FShowPercent) {
    if (!texte.isEmpty()) texte += u' ';
    texte += QString::number(Pourcentage()) + u'%';
  }
  return texte;
}

void TBRbsSkinGauge::SetBRCouleur(TColor couleur) {
  if (couleur == FBRCouleur) return;
  TBRbsSkinData* skin = SkinData();
  // The old colour is the one to replace, so FBRCouleur is overwritten only afterwards. With no
  // copy yet the colour is just stored, and LireImage applies it.
  if (!FImage.EstVide() && skin && skin->EstCharge()) skin->ChangerCouleurImage(FImage, FBRCouleur, couleur, false);
  FBRCouleur = couleur;
  update();
}

void TBRbsSkinGauge::SkinDataRecue(TBRbsSkinData*) { LireImage(); }

void TBRbsSkinGauge::LireImage() {
  TBRbsSkinData* skin = SkinData();
  if (skin == FSkinImage && !FImage.EstVide()) return;
  const TFaceSkin face = LireFace();
  if (!face) return;
  FSkinImage = skin;
  FImage = face.Image->Copie();
  const QRect barre = TDessinSkin::PartieNommee(*face.Element, QStringLiteral("progression"));
  // Without a usable bar rectangle there is no dominant colour to read, and painting fills the bar
  // flat.
  if (!TDessinSkin::RectangleValide(&FImage, barre)) return;
  FCouleurDominante = TUtilitairesCouleur::CouleurDominante(FImage.Image().copy(barre));
  if (FBRCouleur != FCouleurDominante && skin->EstCharge())
    skin->ChangerCouleurImage(FImage, FCouleurDominante, FBRCouleur, false);
}

void TBRbsSkinGauge::paintEvent(QPaintEvent*) {
  LireImage();
  QPainter p(this);
  const TFaceSkin face = LireFace();
  const QRect barre = face ? TDessinSkin::PartieNommee(*face.Element, QStringLiteral("progression")) : QRect();
  QRect contenu = rect().adjusted(1, 1, -1, -1);
  bool skinne = face && TDessinSkin::RectangleValide(&FImage, face.Element->Normal);
  if (skinne) {
    const auto& m = face.Element->Marges;
    const int bordures[4] = {m[0], m[1], m[2], m[3]};
    TDessinSkin::DessinerEtat(p, FImage, face.Element->Normal, rect(), bordures,
                              face.Element->RemplissageX == TypeRemplissageSkin::Repeter,
                              face.Element->RemplissageY == TypeRemplissageSkin::Repeter);
    // Margins 0 to 3 are the frame's borders; 4 to 7 inset the content.
    contenu = rect().adjusted(m[4], m[5], -m[6], -m[7]);
  } else {
    p.fillRect(rect(), CouleurQt(clWhite));
    p.setPen(CouleurQt(0xA0A0A0));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  const int fait = contenu.width() * Pourcentage() / 100;
  const QRect partieFaite(contenu.left(), contenu.top(), fait, contenu.height());
  if (skinne && TDessinSkin::RectangleValide(&FImage, barre)) {
    const auto& m = face.Element->Marges;
    const int bordures[4] = {m[0], m[1], m[2], m[3]};
    TDessinSkin::DessinerEtat(p, FImage, barre, partieFaite, bordures, false, false);
  } else {
    p.fillRect(partieFaite, CouleurQt(FBRCouleur));
  }
  const QString texte = Texte();
  if (texte.isEmpty()) return;
  p.setFont(font());
  p.setPen(CouleurQt(face ? face.Element->Police.Couleur : clBlack));
  p.drawText(rect(), Qt::AlignCenter, texte);
}
