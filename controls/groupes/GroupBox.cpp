/*
 * Lays out and paints captioned boxes whose outline stops where the text sits. Changes of border
 * width, size, font or direction go through Disposer, which turns Mesures into contents margins;
 * paintEvent works out the caption and outline rectangles from the same H. The check-box variant
 * keeps the base caption empty and overrides Disposer and CouleurChangee so that its child follows
 * the box. The skinned variants register a callback first, then start the skin once they have a
 * parent and no loading is in progress, in the constructor or on a later ParentChange.
 */
#include "controls/groupes/GroupBox.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "controls/couleurs/JeuxCouleurs.h"
#include "controls/fiches/Constructeurs.h"

namespace {

constexpr int FormatLibelleGroupBox = Qt::TextSingleLine | Qt::TextShowMnemonic;

// `police` with what differs in the skin's font of kind `genre`.
QFont PoliceSkinGroupBox(const QFont& police, TBRbsSkinData* skinData, int genre) {
  // A skin with no font of this kind leaves the box's font as it is.
  if (genre >= skinData->NombrePolices()) return police;
  return PoliceSelonSkin(police, skinData->GetPolice(genre).Police);
}

void ContourSkinGroupBox(TBRCustomGroupBox& boite, TColor couleur) {
  if (TBRCouleurActive* contour = boite.GetCouleurBordure()) {
    // Both states get the same colour, so disabling the box leaves a skinned outline unchanged.
    contour->SetCouleurActive(couleur);
    contour->SetCouleurInactive(couleur);
  }
  boite.update();
}

}  // namespace

// ---- The group box ----

TBRCustomGroupBox::TBRCustomGroupBox(QWidget* parent)
    : QWidget(parent), TImplementeArrondissable(this), TImplementeTransmetteurActivable(this) {
  ReglerConteneur(*this, true);
  FCouleurLibelleInactif = JeuCouleursSouris().CouleurMoyen1;
  // Virtual calls from this constructor stop at the base Disposer, so a derived box must lay
  // itself out again once its own parts exist.
  SetBorderWidth(10);
}

void TBRCustomGroupBox::SetBorderWidth(int largeur) {
  // The floor uses the outline's width and radius at the moment of the call: with 1 and 8, asking
  // for 0 gives 3.
  FBorderWidth = std::max(largeur, TDispositionGroupBox::BorderWidthMinimal(int(GetLargeurBordure()), GetRayonCourbure()));
  Disposer();
}

void TBRCustomGroupBox::SetCaption(const QString& caption) {
  if (caption == FCaption) return;
  FCaption = caption;
  update();
}

void TBRCustomGroupBox::SetColor(std::optional<TColor> couleur) {
  if (couleur == FCouleur) return;
  FCouleur = couleur;
  CouleurChangee();
  update();
}

void TBRCustomGroupBox::SetCouleurLibelleInactif(TColor couleur) {
  FCouleurLibelleInactif = couleur;
  update();
}

int TBRCustomGroupBox::HauteurW() const { return QFontMetrics(font()).size(0, QStringLiteral("W")).height(); }

TMesuresGroupBox TBRCustomGroupBox::Mesures() const {
  return {FBorderWidth, HauteurW(), HauteurCase(), Arrondi() ? int(Arrondi()->LargeurBordure()) : 0};
}

void TBRCustomGroupBox::Disposer() { setContentsMargins(TDispositionGroupBox::Marges(Mesures())); }

void TBRCustomGroupBox::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  if (FCouleur) peintre.fillRect(rect(), CouleurQt(*FCouleur));
  const int H = HauteurW();
  const bool droiteAGauche = layoutDirection() == Qt::RightToLeft;
  const QFontMetrics mesure(font());
  // Measured with the same flags as the drawing, so a mnemonic's ampersand doesn't widen the gap
  // in the outline.
  const QRect libelle = TDispositionGroupBox::RectangleLibelle(
      size(), H, mesure.size(FormatLibelleGroupBox, FCaption).width(), droiteAGauche);
  // The region only; the outline is drawn here, broken by the caption.
  AppliquerArrondis(false, nullptr, FRegion, TDispositionGroupBox::RectangleContour(size(), H), false);
  if (GetBordure() && GetLargeurBordure() > 0) {
    QRegion contour = TBRCustomArrondi::Contour(FRegion, int(GetLargeurBordure()));
    if (!FCaption.isEmpty()) contour -= libelle;
    peintre.save();
    // The fill covers the whole bounding rectangle; the clip is what reduces it to the ring. It
    // must be undone before the caption is drawn, whose rectangle was cut out of it.
    peintre.setClipRegion(contour);
    peintre.fillRect(contour.boundingRect(), CouleurQt(GetCouleurBordure()->GetCouleur(isEnabled())));
    peintre.restore();
  }
  if (FCaption.isEmpty()) return;
  peintre.setFont(font());
  peintre.setPen(CouleurQt(isEnabled() ? clBlack : FCouleurLibelleInactif));
  peintre.drawText(libelle, FormatLibelleGroupBox | Qt::AlignTop | (droiteAGauche ? Qt::AlignRight : Qt::AlignLeft),
                   FCaption);
}

void TBRCustomGroupBox::resizeEvent(QResizeEvent* evenement) {
  SetMAJRegion(true);
  QWidget::resizeEvent(evenement);
  // The margins don't depend on the size, but the check box's place does when the layout runs
  // right to left.
  Disposer();
}

void TBRCustomGroupBox::changeEvent(QEvent* evenement) {
  QWidget::changeEvent(evenement);
  switch (evenement->type()) {
    case QEvent::FontChange:
    case QEvent::LayoutDirectionChange:
      SetMAJRegion(true);
      Disposer();
      update();
      break;
    case QEvent::EnabledChange:
      update();
      break;
    default:
      break;
  }
}

// ---- The check-box group box ----

void TCaseGroupBox::mouseDoubleClickEvent(QMouseEvent* evenement) { evenement->accept(); }

TBRCustomCheckBoxGroupBox::TBRCustomCheckBoxGroupBox(QWidget* parent) : TBRCustomGroupBox(parent) {
  TBRCustomGroupBox::SetCaption(QString());
  FCaseACocher = new TCaseGroupBox(this);
  FCaseACocher->setObjectName(QStringLiteral("_CaseACocher"));
  FCaseACocher->SetTabStop(false);
  FCaseACocher->SetTransparent(false);
  FCaseACocher->SetPolice(font());
  FCaseACocher->SetCaption(objectName());
  Disposer();
}

// The QPointer goes null if the check box is destroyed first; the text is then empty.
QString TBRCustomCheckBoxGroupBox::Caption() const { return FCaseACocher ? FCaseACocher->Caption() : QString(); }

void TBRCustomCheckBoxGroupBox::SetCaption(const QString& caption) {
  if (!FCaseACocher) return;
  FCaseACocher->SetCaption(caption);
  Disposer();
  update();
}

void TBRCustomCheckBoxGroupBox::SetCBChecked(bool valeur) {
  FCaseACocher->SetState(valeur ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked);
}

void TBRCustomCheckBoxGroupBox::SetCBState(TCheckBoxState valeur) { FCaseACocher->SetState(valeur); }

void TBRCustomCheckBoxGroupBox::SetTag(int tag) {
  FTag = tag;
  FCaseACocher->SetTag(tag);
}

void TBRCustomCheckBoxGroupBox::CouleurChangee() {
  if (!FCaseACocher) return;
  // Without a colour of its own, the box puts the check box back on its parent's colour.
  if (Color())
    FCaseACocher->SetColor(*Color());
  else
    FCaseACocher->SetParentColor(true);
}

void TBRCustomCheckBoxGroupBox::Disposer() {
  TBRCustomGroupBox::Disposer();
  if (!FCaseACocher) return;
  // Resized first because, right to left, the position depends on the check box's width. Box 200
  // wide, outline 1, check box 60: left is 141, so it ends one pixel past the box's edge.
  FCaseACocher->Retailler();
  FCaseACocher->move(TDispositionGroupBox::PositionCase(Mesures(), size(), FCaseACocher->width(),
                                                        layoutDirection() == Qt::RightToLeft));
  FCaseACocher->raise();
}

void TBRCustomCheckBoxGroupBox::changeEvent(QEvent* evenement) {
  // Comes before the base handler, which calls Disposer: the check box must be measured in the new
  // font.
  if (evenement->type() == QEvent::FontChange && FCaseACocher) FCaseACocher->SetPolice(font());
  TBRCustomGroupBox::changeEvent(evenement);
}

// ---- The skinned ones ----

TBRSkinGroupBox::TBRSkinGroupBox(QWidget* parent) : TBRCustomGroupBox(parent), TImplementeSkinnable(this) {
  SetOnInitialiseSkinData([this](TBRbsSkinData* skinData) {
    ContourSkinGroupBox(*this, skinData->SkinJeuxCouleurs().CouleurMoyen1);
    // A font that differs comes back through changeEvent, which redoes the margins.
    if (GetUseSkinFont()) setFont(PoliceSkinGroupBox(font(), skinData, 4));
  });
  if (parent && !ChargementEnCours()) Skinnable()->InitSiNecessaire();
}

bool TBRSkinGroupBox::event(QEvent* evenement) {
  const bool resultat = TBRCustomGroupBox::event(evenement);
  if (evenement->type() == QEvent::ParentChange && !ChargementEnCours() && Skinnable()) Skinnable()->InitSiNecessaire();
  return resultat;
}

TBRSkinCheckBoxGroupBox::TBRSkinCheckBoxGroupBox(QWidget* parent)
    : TBRCustomCheckBoxGroupBox(parent), TImplementeSkinnable(this) {
  SetOnInitialiseSkinData([this](TBRbsSkinData* skinData) {
    const TJeuxCouleurs& jeu = skinData->SkinJeuxCouleurs();
    // Reaches the check box too, through CouleurChangee.
    SetColor(jeu.CouleurLight);
    SetCouleurCoche(jeu.CouleurFoncee);
    SetCouleurEnfonce(jeu.CouleurMoyen1);
    ContourSkinGroupBox(*this, jeu.CouleurMoyen1);
    // Applied without asking GetUseSkinFont, unlike in TBRSkinGroupBox.
    setFont(PoliceSkinGroupBox(font(), skinData, 1));
  });
  if (parent && !ChargementEnCours()) Skinnable()->InitSiNecessaire();
}

bool TBRSkinCheckBoxGroupBox::event(QEvent* evenement) {
  const bool resultat = TBRCustomCheckBoxGroupBox::event(evenement);
  // A box built without a parent gets its skin here, after the base class has handled the event.
  if (evenement->type() == QEvent::ParentChange && !ChargementEnCours() && Skinnable()) Skinnable()->InitSiNecessaire();
  return resultat;
}
