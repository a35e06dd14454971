/*
 * Draws a panel as nested frames around a face and a caption, and keeps its children inside those
 * frames. The bevel settings live in FBiseaux: Retrait adds up their thickness for the contents
 * margins, while paintEvent draws the same frames from the outside in, so the two must stay in
 * step. Setters that change the thickness go through Realigner, and those for colour or text only
 * repaint. Resizing calls the optional OnPreResize and OnPostResize around the base handling,
 * except during loading.
 */
#include "lists/panneaux/TesselPanel.h"

#include <QEvent>
#include <QPainter>

#include "controls/couleurs/PaletteSysteme.h"
#include "controls/fiches/Constructeurs.h"

namespace DispositionTesselPanel {

// A bevel counts only when it is not bvNone, and both share one width: a border of 3 with two
// bevels of 2 and no single frame gives 3 + 2 + 2 = 7.
int Retrait(const TBiseaux& b) {
  int retrait = b.LargeurBordure + (b.CadreSimple ? LargeurCadreSimple : 0);
  if (b.Exterieur != TBevelCut::bvNone) retrait += b.Largeur;
  if (b.Interieur != TBevelCut::bvNone) retrait += b.Largeur;
  return retrait;
}

QRect RectangleEnfants(const QRect& client, const TBiseaux& b) {
  const int r = Retrait(b);
  return client.adjusted(r, r, -r, -r);
}

// A lowered bevel swaps the two colours, putting the shadow at the top left; other cuts keep the
// light there.
TCouleursBiseau CouleursBiseau(TBevelCut coupe, TColor lumiere, TColor ombre) {
  if (coupe == TBevelCut::bvLowered) return {ombre, lumiere};
  return {lumiere, ombre};
}

// clNone as the inactive colour means that a disabled panel keeps its normal colour.
TColor CouleurFond(bool active, TColor couleur, TColor couleurInactive) {
  return !active && couleurInactive != clNone ? couleurInactive : couleur;
}

QString TexteAffiche(const QString& caption, bool doublerEtCommerciaux) {
  // Doubling makes an ampersand show as itself instead of underlining the next letter. It works on
  // a copy, as replace changes the string in place, and the 255 limit counts the doubled
  // characters.
  QString texte = doublerEtCommerciaux ? QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")) : caption;
  return texte.left(255);
}

}  // namespace DispositionTesselPanel

namespace {

// A 3-D frame `largeur` pixels wide along the edges of `r`, which shrinks by it.
void Cadre3D(QPainter& p, QRect& r, TColor hautGauche, TColor basDroite, int largeur) {
  const QColor haut = CouleurQt(PaletteSysteme::EnRGB(hautGauche));
  const QColor bas = CouleurQt(PaletteSysteme::EnRGB(basDroite));
  // Stops once the rectangle is used up: one 10 pixels high allows five turns, even for a larger
  // width.
  for (int i = 0; i < largeur && r.width() > 0 && r.height() > 0; ++i) {
    // The top and left lines stop one pixel short, so the top-right and bottom-left corners belong
    // to the second colour.
    p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), haut);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), haut);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bas);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bas);
    // The caller's rectangle shrinks with each turn, which is how the next frame starts right
    // inside this one.
    r.adjust(1, 1, -1, -1);
  }
}

Qt::Alignment AlignementQt(TAlignment a) {
  switch (a) {
    case TAlignment::taLeftJustify:
      return Qt::AlignLeft;
    case TAlignment::taRightJustify:
      return Qt::AlignRight;
    case TAlignment::taCenter:
      break;
  }
  return Qt::AlignHCenter;
}

}  // namespace

TTesselCustomPanel::TTesselCustomPanel(QWidget* parent)
    : QWidget(parent),
      FInterieurLumiere(PaletteSysteme::clBtnHighlight),
      FInterieurOmbre(PaletteSysteme::clBtnShadow),
      FExterieurLumiere(PaletteSysteme::clBtnHighlight),
      FExterieurOmbre(PaletteSysteme::clBtnShadow),
      FCouleurInactive(PaletteSysteme::clBtnFace),
      FCouleur(PaletteSysteme::clBtnFace) {
  // Qt no longer clears the background before painting, so paintEvent has to cover the whole
  // rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(185, 41);
  // Needed at creation because the setters return early on an unchanged value and would never
  // apply the margins of the default bevels.
  Realigner();
}

void TTesselCustomPanel::Realigner() {
  const int r = DispositionTesselPanel::Retrait(FBiseaux);
  setContentsMargins(r, r, r, r);
  update();
}

void TTesselCustomPanel::SetAlignment(TAlignment valeur) {
  if (valeur == FAlignment) return;
  FAlignment = valeur;
  update();
}

void TTesselCustomPanel::SetBevelInner(TBevelCut valeur) {
  if (valeur == FBiseaux.Interieur) return;
  FBiseaux.Interieur = valeur;
  Realigner();
}

void TTesselCustomPanel::SetBevelOuter(TBevelCut valeur) {
  if (valeur == FBiseaux.Exterieur) return;
  FBiseaux.Exterieur = valeur;
  Realigner();
}

void TTesselCustomPanel::SetBevelWidth(int valeur) {
  // Clamped before the comparison, so 0 or -3 on a panel of width 1 changes nothing. A bevel is
  // removed with bvNone, not with a zero width.
  valeur = std::max(valeur, 1);
  if (valeur == FBiseaux.Largeur) return;
  FBiseaux.Largeur = valeur;
  Realigner();
}

void TTesselCustomPanel::SetBorderWidth(int valeur) {
  // Unlike the bevel width, zero is allowed here and means no border.
  valeur = std::max(valeur, 0);
  if (valeur == FBiseaux.LargeurBordure) return;
  FBiseaux.LargeurBordure = valeur;
  Realigner();
}

void TTesselCustomPanel::SetBorderStyle(TBorderStyle valeur) {
  const bool simple = valeur == TBorderStyle::bsSingle;
  if (simple == FBiseaux.CadreSimple) return;
  FBiseaux.CadreSimple = simple;
  Realigner();
}

namespace {
void ChangerCouleur(QWidget* panneau, TColor& membre, TColor couleur) {
  if (membre == couleur) return;
  membre = couleur;
  panneau->update();
}
}  // namespace

void TTesselCustomPanel::SetBevelInnerLightColor(TColor couleur) { ChangerCouleur(this, FInterieurLumiere, couleur); }
void TTesselCustomPanel::SetBevelInnerShadowColor(TColor couleur) { ChangerCouleur(this, FInterieurOmbre, couleur); }
void TTesselCustomPanel::SetBevelOuterLightColor(TColor couleur) { ChangerCouleur(this, FExterieurLumiere, couleur); }
void TTesselCustomPanel::SetBevelOuterShadowColor(TColor couleur) { ChangerCouleur(this, FExterieurOmbre, couleur); }
void TTesselCustomPanel::SetDisabledColor(TColor couleur) { ChangerCouleur(this, FCouleurInactive, couleur); }
void TTesselCustomPanel::SetColor(TColor couleur) { ChangerCouleur(this, FCouleur, couleur); }

void TTesselCustomPanel::SetCaption(const QString& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  update();
}

void TTesselCustomPanel::SetDoublerEtCommerciaux(bool valeur) {
  if (valeur == FDoublerEtCommerciaux) return;
  FDoublerEtCommerciaux = valeur;
  update();
}

void TTesselCustomPanel::DoPreResize() {
  if (OnPreResize) OnPreResize(this);
}

void TTesselCustomPanel::DoPostResize() {
  if (OnPostResize) OnPostResize(this);
}

void TTesselCustomPanel::resizeEvent(QResizeEvent* evenement) {
  // Read once, so both notifications of a single resize are either sent or skipped together.
  const bool chargement = ChargementEnCours();
  if (!chargement) DoPreResize();
  QWidget::resizeEvent(evenement);
  update();
  if (!chargement) DoPostResize();
}

void TTesselCustomPanel::changeEvent(QEvent* evenement) {
  QWidget::changeEvent(evenement);
  if (evenement->type() != QEvent::EnabledChange) return;
  const bool active = isEnabled();
  // The panel's state is set explicitly on each direct child, so a child disabled separately is
  // enabled again with the panel. Child windows, such as dialogs, are left alone.
  for (QWidget* enfant : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!enfant->isWindow()) enfant->setEnabled(active);
  update();
}

void TTesselCustomPanel::paintEvent(QPaintEvent*) {
  using namespace DispositionTesselPanel;
  QPainter p(this);
  // Each Cadre3D call below shrinks r, so the order of the calls is the order of the frames, and
  // what remains at the end is the face.
  QRect r = rect();
  if (FBiseaux.CadreSimple) {
    Cadre3D(p, r, PaletteSysteme::clBtnShadow, PaletteSysteme::clBtnHighlight, 1);
    Cadre3D(p, r, clBlack, PaletteSysteme::clBtnFace, 1);
  }
  if (FBiseaux.Exterieur != TBevelCut::bvNone) {
    const TCouleursBiseau c = CouleursBiseau(FBiseaux.Exterieur, FExterieurLumiere, FExterieurOmbre);
    Cadre3D(p, r, c.HautGauche, c.BasDroite, FBiseaux.Largeur);
  }
  // The same colour on both sides makes a flat band between the bevels; a width of 0 draws
  // nothing.
  Cadre3D(p, r, FCouleur, FCouleur, FBiseaux.LargeurBordure);
  if (FBiseaux.Interieur != TBevelCut::bvNone) {
    const TCouleursBiseau c = CouleursBiseau(FBiseaux.Interieur, FInterieurLumiere, FInterieurOmbre);
    Cadre3D(p, r, c.HautGauche, c.BasDroite, FBiseaux.Largeur);
  }
  p.fillRect(r, CouleurQt(PaletteSysteme::EnRGB(CouleurFond(isEnabled(), FCouleur, FCouleurInactive))));
  if (FCaption.isEmpty()) return;
  p.setFont(font());
  // The Active group is named explicitly, so a disabled panel does not switch to the greyed text
  // colour.
  p.setPen(palette().color(QPalette::Active, QPalette::WindowText));
  p.setBrush(Qt::NoBrush);
  p.drawText(r, int(AlignementQt(FAlignment) | Qt::AlignVCenter) | Qt::TextSingleLine | Qt::TextExpandTabs |
                    Qt::TextShowMnemonic,
             TexteAffiche(FCaption, FDoublerEtCommerciaux));
}
