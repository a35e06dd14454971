/*
 * Gives a scroll area the light colour of each skin data announced to it.
 */
#include "controls/enveloppes/ScrollBoxSkin.h"

TBRbsSkinScrollBox::TBRbsSkinScrollBox(QWidget* parent)
    : TEnveloppeSkin(parent, QStringLiteral("scrollbox"), FormeSkinPlateforme, 0) {
  // SetColor only changes palettes; the automatic fill is what paints their Window colour, on the
  // frame and on the viewport.
  viewport()->setAutoFillBackground(true);
  setAutoFillBackground(true);
}

void TBRbsSkinScrollBox::SetColor(TColor couleur) {
  FColor = couleur;
  for (QWidget* w : {static_cast<QWidget*>(this), viewport()}) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, CouleurQt(couleur));
    w->setPalette(palette);
  }
}

void TBRbsSkinScrollBox::SkinDataRecue(TBRbsSkinData* skinData) {
  if (skinData) SetColor(skinData->SkinJeuxCouleurs().CouleurLight);
}
