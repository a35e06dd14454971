/*
 * Sizes, masks and paints the floating hint, and places it on the screen. PositionnerFantome
 * measures the text, asks TGeometrieFantome for a rectangle and a pointer side, then applies them,
 * fits a multi-line text and cuts the bubble's mask, in that order. Drapeaux, PointeADroite and
 * RegionAReconstruire are shared between placing, resizing and painting, so the flags must be set
 * before the window is placed.
 */
#include "lists/fantome/Fantome.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {

void CadreRelief(QPainter& p, const QRect& r, const QColor& hautGauche, const QColor& basDroite) {
  p.setPen(hautGauche);
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  // Drawn second, this colour takes the two corners that both pairs of lines share, bottom left
  // and top right.
  p.setPen(basDroite);
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace

TFantome::TFantome(QWidget* parent) : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
}

void TFantome::SetTexte(const QString& texte) {
  // An unchanged text costs no repaint; a new one does not resize the window, which AjusterTaille
  // or a new placement does.
  if (texte == windowTitle()) return;
  setWindowTitle(texte);
  update();
}

int TFantome::DrapeauxTexte() const { return Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop; }

QRect TFantome::RectangleTexte() const {
  if (Drapeaux.Bulle) return rect().adjusted(TGeometrieFantome::OrigineTexteBulle(PointeADroite).x(), TGeometrieFantome::OrigineTexteBulle(PointeADroite).y(), 0, 0);
  return rect().adjusted(3, 1, 0, 0);
}

void TFantome::AjusterTaille() {
  if (!Drapeaux.MultiLigne()) return;
  // The text wraps at the current width, so the width must be set before this call; the height of
  // 100000 leaves room for the lines.
  const QRect mesure = fontMetrics().boundingRect(QRect(0, 0, std::max(width(), 1), 100000), DrapeauxTexte(), Texte());
  const QSize taille = TGeometrieFantome::TailleMultiLigne(Drapeaux.Bulle, mesure.size());
  if (taille == size()) return;
  setGeometry(TGeometrieFantome::Redimensionner(geometry(), taille, Drapeaux.Bulle && PointeADroite,
                                                Drapeaux.Bulle && Drapeaux.AncreEnBas));
}

void TFantome::ReconstruireRegion() {
  if (!Drapeaux.Bulle) {
    clearMask();
    return;
  }
  setMask(TGeometrieFantome::RegionBulle(size(), Drapeaux.AvecPointe, PointeADroite));
  RegionAReconstruire = false;
}

void TFantome::resizeEvent(QResizeEvent* evenement) {
  QWidget::resizeEvent(evenement);
  // The mask still has the old size here; it is just marked, and the next paint rebuilds it.
  if (Drapeaux.Bulle) RegionAReconstruire = true;
}

void TFantome::paintEvent(QPaintEvent*) {
  if (Drapeaux.Bulle && RegionAReconstruire) ReconstruireRegion();
  QPainter p(this);
  p.fillRect(rect(), CouleurQt(CouleurFond));
  p.setPen(CouleurQt(CouleurTexte));
  const QString texte = Texte();
  const QRect client = rect();
  if (Drapeaux.MultiLigne()) {
    p.drawText(RectangleTexte(), DrapeauxTexte(), texte);
    if (!Drapeaux.Bulle) {
      const QRect cadre = client.adjusted(0, 0, -1, -1);
      if (Drapeaux.Cadre3D) CadreRelief(p, cadre, Qt::white, CouleurQt(CouleurTexte));
      else CadreRelief(p, cadre, CouleurQt(CouleurTexte), CouleurQt(CouleurTexte));
    }
  } else {
    // Two spare pixels are needed to centre: a 98 pixel text is centred in a width of 100, a 99
    // pixel one is left-aligned so that its beginning stays readable.
    const bool centre = client.width() >= fontMetrics().horizontalAdvance(texte) + 2;
    p.drawText(client, (centre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine, texte);
    if (!Drapeaux.PlacementDirect) {
      const QRect cadre = client.adjusted(0, 0, -1, -1);
      CadreRelief(p, cadre, CouleurQt(CouleurTexte), CouleurQt(CouleurTexte));
    }
  }
  if (Drapeaux.Bulle) {
    p.setClipping(false);
    // The outline comes from the same region as the mask, so the black line follows the visible
    // edge, pointer included.
    for (const QRect& r : TGeometrieFantome::Contour(TGeometrieFantome::RegionBulle(size(), Drapeaux.AvecPointe,
                                                                                     PointeADroite)))
      p.fillRect(r, Qt::black);
  }
}

void PositionnerFantome(TFantome* fantome, QPoint point, bool garderDansEcran, const QList<QRect>& moniteurs,
                        const QRect& bureau) {
  if (!fantome) return;
  const QFontMetrics metriques = fantome->fontMetrics();
  const int largeurTexte = fantome->Drapeaux.Bulle ? TGeometrieFantome::LargeurMaxLignes(&metriques, fantome->Texte())
                                                   : metriques.horizontalAdvance(fantome->Texte());
  const TPlacementFantome placement =
      TGeometrieFantome::Positionner(fantome->Drapeaux, fantome->PointeADroite, fantome->size(), largeurTexte, point,
                                     garderDansEcran, moniteurs, bureau);
  // The new side must be stored before AjusterTaille, which reads it to choose the edge that stays
  // in place.
  if (placement.PointeADroite != fantome->PointeADroite) {
    fantome->PointeADroite = placement.PointeADroite;
    fantome->RegionAReconstruire = true;
  }
  fantome->setGeometry(placement.Rectangle);
  fantome->AjusterTaille();
  // The mask comes last because it depends on the final size and pointer side.
  if (fantome->Drapeaux.Bulle) fantome->ReconstruireRegion();
}

void PositionnerFantome(TFantome* fantome, QPoint point, bool garderDansEcran) {
  QList<QRect> moniteurs;
  QRect bureau;
  for (const QScreen* ecran : QGuiApplication::screens()) {
    moniteurs << ecran->availableGeometry();
    // Uniting with an empty rectangle gives the other one, so the first screen starts the bounding
    // area.
    bureau = bureau.united(ecran->availableGeometry());
  }
  PositionnerFantome(fantome, point, garderDansEcran, moniteurs, bureau);
}

void PositionnerFantomeColore(TFantome* fantome, QPoint point, QPoint pointTest, int largeur, int hauteur) {
  if (!fantome) return;
  PositionnerFantome(fantome, point, false);
  // The right and bottom limits are excluded: with a width of 100, x runs from 0 to 99.
  const bool dedans = QRect(0, 0, largeur, hauteur).contains(pointTest);
  // TColor holds red in its low byte, hence 0x00FFFF for yellow and 0x0000FF for red.
  fantome->CouleurFond = dedans ? TColor(0x00FFFF) : TColor(0x0000FF);
  fantome->CouleurTexte = dedans ? clBlack : clWhite;
  fantome->update();
}

void LibererFantome(TFantome*& fantome) {
  // Only the caller's pointer is cleared; other copies dangle, and a window already deleted by its
  // Qt parent must not be passed.
  if (!fantome) return;
  fantome->hide();
  delete fantome;
  fantome = nullptr;
}
